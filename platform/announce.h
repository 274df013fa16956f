// Results said to a screen reader without moving the focus. A command that fills in fields the
// user is not in (Convert's results, the zone Find shows) announces them: for a moment the text
// becomes the accessible description of the control that has the focus in the window, and
// screen readers read a change of the focused control's description aloud. The control's own
// description comes back when the focus leaves it, or at the next announcement.
#pragma once

#include <QString>

class QWidget;

namespace projkit::platform {

// Announces text once at the control with the focus in window (the window itself when no
// control has it).
void Announce(QWidget* window, const QString& text);

}  // namespace projkit::platform
