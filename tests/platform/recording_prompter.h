// A prompter for tests: records every message box and answers it with OK, and every question
// with `answer`, optionally running a check while the box would be open.
#pragma once

#include "platform/message_box.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace projkit::platform::testing {

class RecordingPrompter : public Prompter {
  public:
    RecordingPrompter() : previous_(SetPrompter(this)) {}
    ~RecordingPrompter() override { SetPrompter(previous_); }
    RecordingPrompter(const RecordingPrompter&) = delete;
    RecordingPrompter& operator=(const RecordingPrompter&) = delete;

    void Prompt(const QString& caption, const QString& text) override {
        captions.append(caption);
        texts.append(text);
        if (whileOpen) {
            whileOpen();
        }
    }

    bool Ask(const QString& caption, const QString& text) override {
        questions.append(text);
        Prompt(caption, text);
        return answer;
    }

    QStringList captions;
    QStringList texts;      // messages and questions, in order
    QStringList questions;  // the questions alone
    bool answer = false;
    std::function<void()> whileOpen;

  private:
    Prompter* previous_;
};

}  // namespace projkit::platform::testing
