// A prompter for tests: records every message box and answers it with OK, optionally running
// a check while the box would be open.
#pragma once

#include "platform/message_box.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform::testing {

class RecordingPrompter : public Prompter {
  public:
    RecordingPrompter() : m_previous(SetPrompter(this)) {}
    ~RecordingPrompter() override { SetPrompter(m_previous); }
    RecordingPrompter(const RecordingPrompter&) = delete;
    RecordingPrompter& operator=(const RecordingPrompter&) = delete;

    void Prompt(const QString& caption, const QString& text) override {
        captions.append(caption);
        texts.append(text);
        if (whileOpen) {
            whileOpen();
        }
    }

    QStringList captions;
    QStringList texts;
    std::function<void()> whileOpen;

  private:
    Prompter* m_previous;
};

}  // namespace platform::testing
