// The settings file, "projkit.ini": four lines,
//   zone text         (one word, "18S")
//   spheroid index    (-1 when nothing is selected)
//   angle format      (0 deg,min,sec; 1 decimal)
//   direction         (0 LL to UTM; 1 UTM to LL)
// Read as by scanf "%s %i %i %i": white space of any kind (line breaks included, CR LF as well)
// separates the items; the integers take a sign and are octal after a leading 0 and hexadecimal
// after 0x. Each item the file supplies replaces the caller's default; the first item that
// cannot be read ends the reading, and it and every later item keep their defaults.
// LoadSettings takes the items as they stand; ReadSettings checks each value against its range
// and kind, which is what the window uses. SaveSettings says why a file could not be written.
// The zone word is bytes in no particular encoding, read and written back byte for byte by
// LoadSettings and SaveSettings.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace projkit {

inline constexpr const char* kSettingsFileName = "projkit.ini";

// The file the build writes beside the programs it builds (never installed): a program that
// finds it beside itself runs from its build tree.
inline constexpr const char* kBuildTreeMarkerName = "projkit-build-tree.txt";

// The directory of the running program, without a trailing '/' ("" for a program in "/").
std::string GetModuleDir();

// Where the settings file lives (docs/window.md's Settings section says it for users):
// - "projkit.ini" beside the program when the program runs from its build tree (the marker
//   kBuildTreeMarkerName stands beside it) or when a projkit.ini already stands beside it (a
//   portable copy), so that a build or a copy keeps its own settings;
// - otherwise, for an installed program, in the user's configuration directory:
//   $XDG_CONFIG_HOME/projkit/projkit.ini or, without that variable (or with a relative value),
//   ~/.config/projkit/projkit.ini. An installed program never writes beside itself, into bin/;
// - without HOME either, nowhere: the empty path, and the settings are neither read nor saved.
std::filesystem::path SettingsFilePath();

// The choice of SettingsFilePath for a given program directory and environment (null or empty
// variables count as unset).
std::filesystem::path SettingsFilePathFor(const std::string& moduleDir, const char* xdgConfigHome,
                                          const char* home);

// Loads the four values from the settings file; each keeps its default where the file does not
// supply it. Only a regular file counts, and only its first 1 MiB is read.
void LoadSettings(std::string& zoneText, int& spheroid, int& angleFormat, int& direction);
void LoadSettings(const std::filesystem::path& file, std::string& zoneText, int& spheroid,
                  int& angleFormat, int& direction);

// The four values as the window uses them.
struct Settings {
    std::string zone = "18S";  // a zone in its canonical form ("18S")
    int spheroid = 2;          // 0..kSpheroidCount-1 (Clarke 1866)
    int angleFormat = 1;       // 0 deg,min,sec; 1 decimal
    int direction = 0;         // 0 LL to UTM; 1 UTM to LL
};

struct SettingsReading {
    Settings values;
    // The file stood there but one of its values was missing, not of its kind or out of its
    // range, and took its default.
    bool damaged = false;
};

// Loads the settings file and checks each value on its own: a zone that is no zone (the forms
// of point::ReadZone, "18 S" and "018S" too; kept in the canonical form), a spheroid outside
// the list, an angle format or direction other than 0 and 1, or an item that is missing or
// cannot be read falls back to its value in defaults, and the other values are kept. A missing
// file gives the defaults and is not damaged.
SettingsReading ReadSettings(const std::filesystem::path& file, const Settings& defaults);

// Writes the four values, one a line. The file is replaced as a whole (written beside it under
// another name, flushed, then renamed over it), so a crash or a full disk never leaves a
// truncated file, and the directory is flushed after the rename; when the directory cannot be
// written, or the file is read-only, nothing changes. The variant without a path creates the
// configuration directory when it is the one SettingsFilePath chose. An empty path saves nothing.
// Returns the reason when the file was not written (a read-only file: permission denied), and
// no error when it was or when there is nowhere to save.
std::error_code SaveSettings(std::string_view zoneText, int spheroid, int angleFormat,
                             int direction);
std::error_code SaveSettings(const std::filesystem::path& file, std::string_view zoneText,
                             int spheroid, int angleFormat, int direction);

}  // namespace projkit
