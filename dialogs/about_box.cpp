/*
 * Builds the About box as a dialog from a ready-made resource template.
 */
#include "dialogs/about_box.h"

#include "resources/templates.h"

namespace projkit::dialogs {

CAboutBox::CAboutBox(QWidget* parent) : CDialog(resources::AboutBoxTemplate(), parent) {}

CAboutBox::~CAboutBox() = default;

}  // namespace projkit::dialogs
