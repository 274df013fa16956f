// The settings file: four lines beside the program, "projkit.ini" in its directory:
//   zone text         (one word, "18S")
//   spheroid index    (-1 when nothing is selected)
//   angle format      (0 deg,min,sec; 1 decimal)
//   direction         (0 LL to UTM; 1 UTM to LL)
// Read as by scanf "%s %i %i %i": white space of any kind (line breaks included, CR LF as well)
// separates the items; the integers take a sign and are octal after a leading 0 and hexadecimal
// after 0x. Each item the file supplies replaces the caller's default; the first item that
// cannot be read ends the reading, and it and every later item keep their defaults. Nothing is
// range-checked. Missing or unreadable files, and files that cannot be written, are not reported:
// the program goes on with its defaults or loses this run's settings.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace projkit {

inline constexpr const char* kSettingsFileName = "projkit.ini";

// The directory of the running program, without a trailing '/' ("" for a program in "/").
std::string GetModuleDir();

// Where the settings file lives: "projkit.ini" beside the program when the program's directory
// can be written; otherwise (an installed program, say under /usr/local/bin) the user's
// configuration directory, $XDG_CONFIG_HOME/projkit/projkit.ini or, without that variable,
// ~/.config/projkit/projkit.ini, so that the settings are not lost at every close.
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

// Writes the four values, one a line. The file is replaced as a whole (written beside it under
// another name, flushed, then renamed over it), so a crash or a full disk never leaves a
// truncated file, and the directory is flushed after the rename; when the directory cannot be
// written, or the file is read-only, nothing changes. The variant without a path creates the
// configuration directory when it is the one SettingsFilePath chose.
void SaveSettings(std::string_view zoneText, int spheroid, int angleFormat, int direction);
void SaveSettings(const std::filesystem::path& file, std::string_view zoneText, int spheroid,
                  int angleFormat, int direction);

}  // namespace projkit
