#include "platform/message_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

namespace platform {

namespace {
Prompter* g_prompter = nullptr;
}  // namespace

QString ApplicationTitle() {
    const QString path = QCoreApplication::applicationFilePath();
    if (!path.isEmpty()) {
        return QFileInfo(path).completeBaseName();
    }
    return QStringLiteral("projkit");
}

Prompter* SetPrompter(Prompter* prompter) {
    Prompter* previous = g_prompter;
    g_prompter = prompter;
    return previous;
}

void ShowMessage(const QString& text, QWidget* owner) {
    const QString caption = ApplicationTitle();
    if (g_prompter != nullptr) {
        g_prompter->Prompt(caption, text);
        return;
    }
    if (owner == nullptr) {
        owner = QApplication::activeModalWidget();
    }
    if (owner == nullptr) {
        owner = QApplication::activeWindow();
    }
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

}  // namespace platform
