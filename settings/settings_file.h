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

// GetModuleDir() + "/projkit.ini".
std::filesystem::path SettingsFilePath();

// Loads the four values from the settings file; each keeps its default where the file does not
// supply it.
void LoadSettings(std::string& zoneText, int& spheroid, int& angleFormat, int& direction);
void LoadSettings(const std::filesystem::path& file, std::string& zoneText, int& spheroid,
                  int& angleFormat, int& direction);

// Writes the four values, one a line. The file is replaced as a whole (written beside it under
// another name, flushed, then renamed over it), so a crash or a full disk never leaves a
// truncated file; when the directory cannot be written nothing changes.
void SaveSettings(std::string_view zoneText, int spheroid, int angleFormat, int direction);
void SaveSettings(const std::filesystem::path& file, std::string_view zoneText, int spheroid,
                  int angleFormat, int direction);

}  // namespace projkit
