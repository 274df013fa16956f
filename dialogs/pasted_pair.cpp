#include "dialogs/pasted_pair.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <memory>

namespace projkit::dialogs {

namespace {

// The Paste item of an edit's standard menu: by its name where Qt gives one, else by its text
// (in the edit's own words, before the tab and the shortcut).
bool IsPaste(const QAction* action) {
    return action->objectName() == QLatin1String("edit-paste") ||
           action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste");
}

}  // namespace

PastedPair::PastedPair(QLineEdit* edit, Take take)
    : QObject(edit), edit_(edit), take_(std::move(take)) {
    edit->installEventFilter(this);
}

bool PastedPair::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_ || edit_->isReadOnly() || !edit_->isEnabled()) {
        return false;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
                return take_(clipboard->text(QClipboard::Clipboard));
            }
            return false;
        case QEvent::MouseButtonRelease:
            // The X selection, pasted by the middle button where the desktop has one.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
                clipboard->supportsSelection()) {
                return take_(clipboard->text(QClipboard::Selection));
            }
            return false;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (drop->mimeData()->hasText() && take_(drop->mimeData()->text())) {
                drop->acceptProposedAction();
                return true;
            }
            return false;
        }
        case QEvent::ContextMenu: {
            // The edit's own menu, with its Paste taking a pair first.
            const std::unique_ptr<QMenu> menu(edit_->createStandardContextMenu());
            for (QAction* action : menu->actions()) {
                if (IsPaste(action)) {
                    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
                    QObject::connect(action, &QAction::triggered, this, [this, clipboard] {
                        if (!take_(clipboard->text(QClipboard::Clipboard))) {
                            edit_->paste();
                        }
                    });
                }
            }
            menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        default:
            return false;
    }
}

}  // namespace projkit::dialogs
