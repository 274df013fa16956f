#include "settings/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/projection.h"
#include "point/refusal.h"
#include "point/zone.h"
#include "text/char_class.h"

namespace projkit {

namespace {

// A cursor over the file's text that reads items as scanf's "%s" and "%i" do. The first item
// that cannot be read stops the cursor, so every later item fails as well.
class ItemReader {
  public:
    explicit ItemReader(std::string_view text) : text_(text) {}

    // "%s": one word after white space of any kind, line breaks included.
    bool ReadWord(std::string& word) {
        if (failed_) {
            return false;
        }
        SkipSpace();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !IsSpace(text_[pos_])) {
            ++pos_;
        }
        if (pos_ == start) {
            return Fail();
        }
        word.assign(text_.substr(start, pos_ - start));
        return true;
    }

    // "%i": an optional sign, then a hexadecimal number after 0x, an octal one after 0, or a
    // decimal one. Values beyond the int range stop at its ends.
    bool ReadInt(int& value) {
        if (failed_) {
            return false;
        }
        SkipSpace();
        std::size_t p = pos_;
        bool negative = false;
        if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) {
            negative = text_[p] == '-';
            ++p;
        }
        int base = 10;
        if (p < text_.size() && text_[p] == '0') {
            base = 8;
            if (p + 2 < text_.size() && (text_[p + 1] == 'x' || text_[p + 1] == 'X') &&
                DigitValue(text_[p + 2], 16) >= 0) {
                base = 16;
                p += 2;
            }
        }
        long long magnitude = 0;
        const std::size_t digitsStart = p;
        while (p < text_.size()) {
            const int digit = DigitValue(text_[p], base);
            if (digit < 0) {
                break;
            }
            if (magnitude <= static_cast<long long>(INT_MAX) + 1) {
                magnitude = magnitude * base + digit;
            }
            ++p;
        }
        if (p == digitsStart) {
            return Fail();
        }
        long long signedValue = negative ? -magnitude : magnitude;
        if (signedValue > INT_MAX) {
            signedValue = INT_MAX;
        } else if (signedValue < INT_MIN) {
            signedValue = INT_MIN;
        }
        value = static_cast<int>(signedValue);
        pos_ = p;
        return true;
    }

  private:
    static int DigitValue(char c, int base) {
        int digit = -1;
        if (IsDigit(c)) {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        return digit < base ? digit : -1;
    }

    void SkipSpace() {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) {
            ++pos_;
        }
    }

    bool Fail() {
        failed_ = true;
        return false;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

// Four short items never need more than this; a larger file is read only this far, so that a
// huge or endless file cannot take the memory or the time of the program's start.
constexpr std::size_t kReadLimit = 1 << 20;

// Reads the settings file, which must be a regular file: a FIFO would block the start until a
// writer came, and a device such as /dev/zero never ends.
bool ReadSettingsText(const std::filesystem::path& file, std::string& text) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    text.clear();
    while (ok && text.size() < kReadLimit) {
        char buffer[4096];
        const std::size_t want = std::min(sizeof buffer, kReadLimit - text.size());
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool IsRegularFile(const char* path) {
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

void AppendInt(std::string& out, int value) {
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    out.push_back('\n');
}

}  // namespace

std::string GetModuleDir() {
    std::string path(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) {
            return ".";  // no /proc: the working directory is the best guess left
        }
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    path.resize(slash);  // a program in "/" gives "", so the file is "/projkit.ini"
    return path;
}

std::filesystem::path SettingsFilePathFor(const std::string& moduleDir, const char* xdgConfigHome,
                                          const char* home) {
    const std::filesystem::path besideProgram = moduleDir + "/" + kSettingsFileName;
    const std::string marker = moduleDir + "/" + kBuildTreeMarkerName;
    if (IsRegularFile(marker.c_str()) || IsRegularFile(besideProgram.c_str())) {
        return besideProgram;  // a build tree, or a portable copy with its settings
    }
    std::filesystem::path config;
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        config = xdgConfigHome;  // a relative value does not count
    } else if (home != nullptr && home[0] != '\0') {
        config = std::filesystem::path(home) / ".config";
    } else {
        return {};  // nowhere to keep them: never beside an installed program
    }
    return config / "projkit" / kSettingsFileName;
}

std::filesystem::path SettingsFilePath() {
    return SettingsFilePathFor(GetModuleDir(), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

void LoadSettings(const std::filesystem::path& file, std::string& zoneText, int& spheroid,
                  int& angleFormat, int& direction) {
    std::string text;
    if (!ReadSettingsText(file, text)) {
        return;
    }
    ItemReader reader(text);
    std::string word;
    if (reader.ReadWord(word)) {
        zoneText = word;
    }
    for (int* item : {&spheroid, &angleFormat, &direction}) {
        int value = 0;
        if (!reader.ReadInt(value)) {
            break;
        }
        *item = value;
    }
}

SettingsReading ReadSettings(const std::filesystem::path& file, const Settings& defaults) {
    SettingsReading reading;
    reading.values = defaults;
    std::string text;
    if (!ReadSettingsText(file, text)) {
        return reading;  // no file: a first start
    }
    ItemReader reader(text);
    std::string word;
    point::Zone zone;
    if (reader.ReadWord(word) &&
        point::ReadZone(word, point::ZoneReading{}, zone) == point::Refusal::kNone) {
        reading.values.zone = std::string(zone.text().view());
    } else {
        reading.damaged = true;
    }
    const auto take = [&](int& value, int count) {
        int read = 0;
        if (reader.ReadInt(read) && read >= 0 && read < count) {
            value = read;
        } else {
            reading.damaged = true;
        }
    };
    take(reading.values.spheroid, kSpheroidCount);
    take(reading.values.angleFormat, 2);
    take(reading.values.direction, 2);
    return reading;
}

void LoadSettings(std::string& zoneText, int& spheroid, int& angleFormat, int& direction) {
    LoadSettings(SettingsFilePath(), zoneText, spheroid, angleFormat, direction);
}

std::error_code SaveSettings(const std::filesystem::path& file, std::string_view zoneText,
                             int spheroid, int angleFormat, int direction) {
    if (file.empty()) {
        return {};  // nowhere to save
    }
    // A settings file the user has made read-only stays as it is.
    if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0) {
        return std::make_error_code(std::errc::permission_denied);
    }
    std::string content(zoneText);
    content.push_back('\n');
    AppendInt(content, spheroid);
    AppendInt(content, angleFormat);
    AppendInt(content, direction);

    // Written beside the file under another name and renamed over it, so that the file is
    // always either the old one or the new one, never a part of either.
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = file;
        temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return {errno, std::generic_category()};  // the directory cannot be written
        }
    }
    if (fd < 0) {
        return std::make_error_code(std::errc::file_exists);
    }
    std::error_code error;
    if (!WriteAll(fd, content) || ::fsync(fd) != 0) {
        error.assign(errno, std::generic_category());
    }
    if (::close(fd) != 0 && !error) {
        error.assign(errno, std::generic_category());
    }
    if (!error && std::rename(temp.c_str(), file.c_str()) != 0) {
        error.assign(errno, std::generic_category());
    }
    if (error) {
        ::unlink(temp.c_str());
        return error;
    }
    // The rename itself lives in the directory: flush it too, so that after a power cut the
    // name points at the new file rather than at nothing.
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

std::error_code SaveSettings(std::string_view zoneText, int spheroid, int angleFormat,
                             int direction) {
    const std::filesystem::path file = SettingsFilePath();
    if (!file.empty() && file.parent_path() != std::filesystem::path(GetModuleDir())) {
        std::error_code ignored;  // a failure shows as the failed save below
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    return SaveSettings(file, zoneText, spheroid, angleFormat, direction);
}

}  // namespace projkit
