// The About box: the program icon, name and version, and the maker's notice; OK, Enter, Esc and
// the close box close it.
#pragma once

#include "platform/dialog.h"

namespace projkit::dialogs {

class CAboutBox : public platform::CDialog {
  public:
    // Without a parent the box is owned, when it runs, by the window open at that moment.
    explicit CAboutBox(QWidget* parent = nullptr);
    ~CAboutBox() override;
};

}  // namespace projkit::dialogs
