// What the converter window's tests share: a settings file of their own in a temporary
// directory, the window's controls by id, typing as a user types, and answering the dialogs that
// a command opens while it waits for them.
#pragma once

#include "recording_prompter.h"

#include "dialogs/converter_dlg.h"
#include "resources/converter_template.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '[' << texts.join(QStringLiteral("|")).toStdString() << ']';
}

namespace projkit::dialogs::testing {

using namespace resources;

class ConverterTest : public ::testing::Test {
  protected:
    std::filesystem::path SettingsFile() const {
        return dir_.filePath(QStringLiteral("projkit.ini")).toStdString();
    }

    void WriteSettings(const QByteArray& content) const {
        QFile file(QString::fromStdString(SettingsFile().string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The settings file's content; "(none)" when it does not exist.
    QByteArray ReadSettings() const {
        QFile file(QString::fromStdString(SettingsFile().string()));
        if (!file.open(QIODevice::ReadOnly)) {
            return "(none)";
        }
        return file.readAll();
    }

    // Creates the window on this test's settings file and shows it, as the program does before
    // the user can touch it.
    void Open(CConverterDlg& dialog) const {
        dialog.SetSettingsFile(SettingsFile());
        dialog.Create();
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    platform::testing::RecordingPrompter prompter;

  private:
    QTemporaryDir dir_;
};

inline QLineEdit* Edit(const CConverterDlg& dialog, int id) {
    return qobject_cast<QLineEdit*>(dialog.GetDlgItem(id));
}
inline QPushButton* Button(const platform::CDialog& dialog, int id) {
    return qobject_cast<QPushButton*>(dialog.GetDlgItem(id));
}
inline QRadioButton* Radio(const CConverterDlg& dialog, int id) {
    return qobject_cast<QRadioButton*>(dialog.GetDlgItem(id));
}
inline QComboBox* Spheroids(const CConverterDlg& dialog) {
    return qobject_cast<QComboBox*>(dialog.GetDlgItem(IDC_SPHEROID));
}
inline QString Text(const CConverterDlg& dialog, int id) {
    return Edit(dialog, id)->text();
}

// Replaces the whole text of an edit by typing, as a user does.
inline void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(edit, c.toLatin1());
        } else {
            // A key without a Latin-1 name, as a keyboard layout delivers it.
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}
inline void Type(const CConverterDlg& dialog, int id, const QString& text) {
    Type(Edit(dialog, id), text);
}

inline void Click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Chooses a spheroid with the arrow keys, as a user does in a closed drop-down list: each step
// is a choice of its own.
inline void ChooseSpheroid(const CConverterDlg& dialog, int index) {
    QComboBox* list = Spheroids(dialog);
    list->setFocus(Qt::MouseFocusReason);
    while (list->currentIndex() != index) {
        const int before = list->currentIndex();
        QTest::keyClick(list, list->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
        if (list->currentIndex() == before) {
            break;
        }
    }
}

// While a command runs a window of its own (a modal dialog, a menu), watches the event loop and
// hands each window that comes on top to `step`, once each time it comes on top, until step
// returns true. The step runs from the event loop, not from inside the watch, so that a window it
// opens is watched in turn. Stops when destroyed.
class WhileOpen {
  public:
    explicit WhileOpen(std::function<bool(QWidget* top)> step) : step_(std::move(step)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* top = QApplication::activePopupWidget();
            if (top == nullptr) {
                top = QApplication::activeModalWidget();
            }
            if (top == lastTop_) {
                return;
            }
            lastTop_ = top;
            if (top == nullptr) {
                return;
            }
            QTimer::singleShot(0, &timer_, [this, window = QPointer<QWidget>(top)] {
                if (window != nullptr && timer_.isActive() && step_(window)) {
                    timer_.stop();
                }
            });
        });
        timer_.start();
    }

  private:
    std::function<bool(QWidget*)> step_;
    QPointer<QWidget> lastTop_;
    QTimer timer_;
};

}  // namespace projkit::dialogs::testing
