#include "dialogs/about_box.h"

#include "resources/templates.h"

CAboutBox::CAboutBox(QWidget* parent) : CDialog(resources::AboutBoxTemplate(), parent) {}

CAboutBox::~CAboutBox() = default;
