/*
 * Lends the text of an announcement to a control as its accessible description and puts the
 * control's own description back afterwards. One static Carrier remembers the borrowed control and
 * what to restore; Announce fills it, and GiveBack empties it when the focus leaves or another
 * control takes over.
 */
#include "platform/announce.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace projkit::platform {

namespace {

// The control that carries an announcement, and its own description.
struct Carrier {
    // A QPointer, so a control destroyed during an announcement reads as null and GiveBack skips
    // it.
    QPointer<QWidget> control;
    QString description;
    bool watching = false;
};

Carrier& TheCarrier() {
    static Carrier carrier;
    return carrier;
}

void GiveBack() {
    Carrier& carrier = TheCarrier();
    if (carrier.control != nullptr) {
        carrier.control->setAccessibleDescription(carrier.description);
    }
    carrier.control = nullptr;
}

}  // namespace

void Announce(QWidget* window, const QString& text) {
    if (window == nullptr || text.isEmpty()) {
        return;
    }
    Carrier& carrier = TheCarrier();
    if (!carrier.watching && qApp != nullptr) {
        carrier.watching = true;
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget*) {
            if (old != nullptr && old == TheCarrier().control) {
                GiveBack();
            }
        });
    }
    QWidget* control = window->focusWidget() != nullptr ? window->focusWidget() : window;
    // Only a change of control saves a description. On a repeat at the same control, the current
    // description is the previous announcement and must not replace the saved one.
    if (control != carrier.control) {
        GiveBack();
        carrier.control = control;
        carrier.description = control->accessibleDescription();
    }
    if (control->accessibleDescription() == text) {
        // The same result again is said again.
        QAccessibleEvent event(control, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    } else {
        control->setAccessibleDescription(text);
    }
}

}  // namespace projkit::platform
