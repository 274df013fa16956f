// What the projkit program does before its window exists: its own options (--help, --version)
// and the check that there is a display to show the window on. Both work without a display and
// without Qt's GUI, so that `projkit --version` answers on a server and a start without a
// display ends with one line and status 1 rather than Qt's abort.
#pragma once

#include <cstdio>
#include <optional>

namespace projkit::app {

// The help text of `projkit --help`; the manual page projkit(1) is generated from it.
const char* HelpText();

// Reads the program's own options and checks for a display. Returns the exit status when the
// program ends here (after --help or --version, or without a display, having written what
// it has to say to out or err), or nothing when the window is to be started. Arguments that
// are not the program's own are Qt's (-platform NAME, -style NAME, ...) and left to it.
std::optional<int> BeforeTheWindow(int argc, char** argv, std::FILE* out, std::FILE* err);

// The line a start without a display writes.
inline constexpr char kNoDisplayLine[] =
    "projkit needs a graphical display, but neither DISPLAY nor WAYLAND_DISPLAY is set "
    "(run it from a desktop session, or under xvfb-run).\n";

// The line written when Qt finds no platform to start on although one was named (a display that
// does not answer, a platform plugin that is missing).
inline constexpr char kNoPlatformLine[] =
    "projkit could not open its window: no display or Qt platform could be started.\n";

// Installs a Qt message handler that turns Qt's fatal "no platform plugin could be initialized"
// into kNoPlatformLine and exit status 1 instead of an abort; every other message goes to the
// handler that was installed before.
void InstallNoPlatformHandler();

}  // namespace projkit::app
