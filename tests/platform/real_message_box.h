// Answers the next real message box from inside its own modal loop, as a user would: once a
// visible QMessageBox is the active modal window, `answer` sees it (and must close it).
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

namespace projkit::platform::testing {

class RealMessageBoxAnswer {
  public:
    explicit RealMessageBoxAnswer(std::function<void(QMessageBox&)> answer)
        : m_answer(std::move(answer)) {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) {
                return;
            }
            m_timer.stop();
            m_answer(*box);
        });
        m_timer.start();
    }

  private:
    std::function<void(QMessageBox&)> m_answer;
    QTimer m_timer;
};

}  // namespace projkit::platform::testing
