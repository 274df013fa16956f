// Resources by number, as the templates refer to them. They live in the program's Qt
// resources, where the resource library puts them:
//   icon n    every image file under ":/icons/<n>/" (one per size)
//   string n  the UTF-8 text of ":/strings/<n>.txt" without its final line break
#pragma once

#include <QIcon>
#include <QString>

namespace projkit::platform {

// The icon resource id; a null icon when there is none.
QIcon LoadIcon(int id);

// The string resource id; an empty text when there is none.
QString LoadString(int id);

}  // namespace projkit::platform
