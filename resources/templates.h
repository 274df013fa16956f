// The dialog templates of the program's windows, as data. Positions and sizes are dialog
// units of the template's font; control order is the tab order.
#pragma once

#include "platform/dialog_template.h"

namespace projkit::resources {

// Template 100: the About box.
const platform::DialogTemplate& AboutBoxTemplate();

// Template 129: the Find UTM zone dialog.
const platform::DialogTemplate& FindZoneTemplate();

}  // namespace projkit::resources
