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
        : answer_(std::move(answer)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) {
                return;
            }
            timer_.stop();
            answer_(*box);
        });
        timer_.start();
    }

  private:
    std::function<void(QMessageBox&)> answer_;
    QTimer timer_;
};

}  // namespace projkit::platform::testing
