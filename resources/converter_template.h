// Dialog template 102, the converter window (its control ids are in resource_ids.h), and the
// maker's web site address that its link label shows and opens.
#pragma once

#include "platform/dialog_template.h"
#include "resources/project_version.h"
#include "resources/resource_ids.h"

#include <QString>

namespace projkit::resources {

// The maker's web site: the text of the link label in the template and the address it opens,
// the project's home page (CMakeLists.txt).
inline constexpr const char* kMakerWebAddress = projkit::kHomepageUrl;

// Template 102 (IDD_CONVERTER): the converter window, 295 x 223 dialog units, controls in tab
// order.
const platform::DialogTemplate& ConverterTemplate();

}  // namespace projkit::resources
