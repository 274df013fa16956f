// Message boxes of the program: one OK button, the exclamation icon, and the program's title
// (the executable's file name without its extension) as caption; and questions, with Yes and
// No, No the default, for a step that cannot be undone. Tests install a Prompter to see and
// answer every box without a person.
#pragma once

#include <QString>

class QWidget;

namespace projkit::platform {

// The executable's file name without its extension ("projkit").
QString ApplicationTitle();

// Sees every message box while installed, in place of the real one.
class Prompter {
  public:
    virtual ~Prompter() = default;
    // Called where the box would open; the box counts as answered with OK when this returns.
    virtual void Prompt(const QString& caption, const QString& text) = 0;
    // Called where a question would open; true answers Yes. Unless a prompter says otherwise,
    // it sees the question as a message and answers No, the answer that changes nothing.
    virtual bool Ask(const QString& caption, const QString& text) {
        Prompt(caption, text);
        return false;
    }
};

// Installs a prompter (nullptr brings back the real boxes); returns the one it replaces.
Prompter* SetPrompter(Prompter* prompter);

// Shows text in a modal box owned by owner (or by the active window) and returns when it is
// closed.
void ShowMessage(const QString& text, QWidget* owner = nullptr);

// Asks text with Yes and No (No the default, as Esc answers) in a modal box owned by owner (or
// by the active window); true when the answer is Yes.
bool AskYesNo(const QString& text, QWidget* owner = nullptr);

}  // namespace projkit::platform
