/*
 * Handles what must be settled before the window exists: help and version requests, and a missing
 * display. BeforeTheWindow goes through the arguments and the environment and returns an exit
 * status, or nothing when the window may start. A display variable that is set does not prove that
 * Qt can use it, so a message handler covers the later failure: it turns Qt's fatal platform
 * plugin message into one plain line and status 1. Other messages go on to the handler that was
 * installed before it.
 */
#include "app/command_line.h"

#include "resources/project_version.h"

#include <QString>
#include <QtGlobal>

#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace projkit::app {

namespace {

// Qt platforms that draw without a display server; naming one (QT_QPA_PLATFORM or -platform)
// is the caller's own choice, and the window starts.
bool DrawsWithoutDisplay(std::string_view platform) {
    // Qt allows options after a colon, so "vnc:size=800x600" is compared as "vnc"; without a colon
    // the whole text is the name.
    const std::string_view name = platform.substr(0, platform.find(':'));
    for (const std::string_view known :
         {"offscreen", "minimal", "minimalegl", "vnc", "linuxfb", "eglfs", "vkkhrdisplay"}) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

// A variable set to an empty text counts as not set.
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// Qt's handler is a plain function with no argument for own data, so the one to forward to is kept
// here.
QtMessageHandler g_previousHandler = nullptr;

void NoPlatformHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Both tests are needed: other fatal messages, and milder ones that mention the plugin, are
    // passed on below.
    if (type == QtFatalMsg && message.contains(QLatin1String("platform plugin"))) {
        std::fputs(kNoPlatformLine, stderr);
        // _exit does not flush stdio buffers, so the line is flushed by hand first.
        std::fflush(stderr);
        ::_exit(1);  // the half-started GUI is not taken down: nothing of it is the user's
    }
    if (g_previousHandler != nullptr) {
        g_previousHandler(type, context, message);
    }
}

}  // namespace

const char* HelpText() {
    return "Usage: projkit [OPTION]... [FILE]\n"
           "Converts latitude and longitude into UTM grid coordinates and back, in a window.\n"
           "A FILE (a .csv or .txt table of points) opens the Convert file dialog with it.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "\n"
           "Other arguments are Qt's own (-platform NAME, -style NAME, ...).\n"
           "\n"
           "The window needs a display: DISPLAY or WAYLAND_DISPLAY, or a Qt platform that draws\n"
           "without one named in QT_QPA_PLATFORM (offscreen, vnc, ...). Without one it says so\n"
           "and ends with status 1.\n"
           "\n"
           "Settings (zone, spheroid, angle format, direction) are kept in\n"
           "$XDG_CONFIG_HOME/projkit/projkit.ini (~/.config/projkit/projkit.ini without that\n"
           "variable). A projkit.ini beside the program is used instead where one already stands\n"
           "there (a portable copy) and where the program runs from its build tree.\n"
           "\n"
           "F1 opens the help page projkit.html: beside the program, else in\n"
           "../share/doc/projkit/ relative to the program's folder.\n"
           "\n"
           "The command-line converter over the same engine is projkit-cli.\n";
}

// Arguments are taken in order and the first help or version request ends the run, before the
// display test, so both work without a display.
std::optional<int> BeforeTheWindow(int argc, char** argv, std::FILE* out, std::FILE* err) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            std::fputs(HelpText(), out);
            // A failed write, such as to a full disk, shows up in the flush and gives status 1.
            return std::fflush(out) == 0 ? 0 : 1;
        }
        if (argument == "--version") {
            std::fprintf(out, "projkit %s\n", projkit::kVersion);
            return std::fflush(out) == 0 ? 0 : 1;
        }
        // The value is skipped along with the option, so "-platform --help" shows no help. A last
        // "-platform" with no value is left to Qt, and of several the last one counts.
        if ((argument == "-platform" || argument == "--platform") && i + 1 < argc) {
            platform =
                argv[++i];  // Qt's option, read the way Qt reads it; it wins over the variable
        }
    }
    // A platform such as "xcb" is not in the list and still needs one of the two display
    // variables.
    const bool drawsAlone = platform != nullptr && DrawsWithoutDisplay(platform);
    if (!drawsAlone && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        std::fputs(kNoDisplayLine, err);
        return 1;
    }
    return std::nullopt;
}

void InstallNoPlatformHandler() {
    // Call this once, before the Qt application object is made, as the plugin failure is raised
    // while that is constructed. A second call would store NoPlatformHandler as its own
    // predecessor, and a forwarded message would then recurse without end.
    g_previousHandler = qInstallMessageHandler(NoPlatformHandler);
}

}  // namespace projkit::app
