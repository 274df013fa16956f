/*
 * Opens modal boxes, or passes caption and text to an installed prompter instead. Both entry
 * points test the same global pointer before building a box, so a prompter must be set beforehand
 * to divert it, and the owner then plays no part.
 */
#include "platform/message_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

namespace projkit::platform {

namespace {
// Not owned: nothing here deletes it, so it must outlive its installation.
Prompter* g_prompter = nullptr;
}  // namespace

QString ApplicationTitle() {
    const QString path = QCoreApplication::applicationFilePath();
    if (!path.isEmpty()) {
        // Only the last suffix goes: "tool.v2.exe" gives "tool.v2".
        return QFileInfo(path).completeBaseName();
    }
    return QStringLiteral("projkit");
}

Prompter* SetPrompter(Prompter* prompter) {
    Prompter* previous = g_prompter;
    g_prompter = prompter;
    return previous;
}

namespace {

QWidget* BoxOwner(QWidget* owner) {
    if (owner == nullptr) {
        owner = QApplication::activeModalWidget();
    }
    if (owner == nullptr) {
        owner = QApplication::activeWindow();
    }
    return owner;
}

}  // namespace

void ShowMessage(const QString& text, QWidget* owner) {
    const QString caption = ApplicationTitle();
    if (g_prompter != nullptr) {
        g_prompter->Prompt(caption, text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, BoxOwner(owner));
    box.exec();
}

bool AskYesNo(const QString& text, QWidget* owner) {
    const QString caption = ApplicationTitle();
    if (g_prompter != nullptr) {
        return g_prompter->Ask(caption, text);
    }
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    BoxOwner(owner));
    box.setDefaultButton(QMessageBox::No);
    // Escape then makes exec() return No, so the comparison below yields false.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace projkit::platform
