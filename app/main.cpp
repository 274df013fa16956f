// The converter program: one application object, whose start routine runs the converter window.
// Its own options and the check for a display come first, before Qt's GUI is started.
#include "app/command_line.h"
#include "dialogs/converter_app.h"
#include "resources/project_version.h"

#include <QGuiApplication>
#include <QString>

#include <cstdio>

namespace {
projkit::dialogs::CConverterApp theApp;
}  // namespace

int main(int argc, char** argv) {
    if (const auto status = projkit::app::BeforeTheWindow(argc, argv, stdout, stderr)) {
        return *status;
    }
    projkit::app::InstallNoPlatformHandler();
    // The name the desktop knows the window by: its desktop entry, and Wayland's app id.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(projkit::kAppId));
    return theApp.Run(argc, argv);
}
