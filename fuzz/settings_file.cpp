// The settings file: any bytes as its content, and files written by SaveSettings.
//
// Properties:
// - any content loads without harm, and each value is what sscanf(text, "%s %lli %lli %lli")
//   makes of it (integers held to the int range), or the caller's default where sscanf reads no
//   such item; where the two readings cannot be compared (a NUL in the text ends sscanf's, and
//   glibc takes "0x" without a hexadecimal digit for a zero where the reader stops at the 'x'), a
//   loaded zone is still one word of the text;
// - a file written by SaveSettings, from a zone of one word (as the window saves it) and any
//   three integers, loads back to the same four values, and no other file is left beside it.
//
// Files go to a directory of this process's own under $TMPDIR (or /tmp), removed at exit.
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz/fuzz_check.h"
#include "settings/settings_file.h"

namespace {

using namespace projkit;
using projkit::fuzz::IsCSpace;
using projkit::fuzz::Show;
namespace fs = std::filesystem;

constexpr bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

fs::path g_dir;

void RemoveDir() {
    std::error_code ignored;
    fs::remove_all(g_dir, ignored);
}

const fs::path& Dir() {
    if (g_dir.empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") +
                              "/projkit-fuzz-settings-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        g_dir = pattern;
        std::atexit(RemoveDir);
    }
    return g_dir;
}

void WriteFile(const fs::path& file, std::string_view content) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FUZZ_CHECK(fd >= 0, "cannot write " + file.string());
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        FUZZ_CHECK(n > 0, "cannot write " + file.string());
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(fd);
}

struct Values {
    std::string zone = "default";
    int spheroid = 111;
    int angleFormat = 222;
    int direction = 333;
    bool operator==(const Values&) const = default;
};

std::string Describe(const Values& v) {
    return Show(v.zone) + " " + std::to_string(v.spheroid) + " " + std::to_string(v.angleFormat) +
           " " + std::to_string(v.direction);
}

Values Load(const fs::path& file) {
    Values v;
    LoadSettings(file, v.zone, v.spheroid, v.angleFormat, v.direction);
    return v;
}

// Whether sscanf is a fair model of the text (see the top of the file).
bool ComparableWithScanf(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
            (i + 2 >= text.size() || !IsHexDigit(text[i + 2]))) {
            return false;
        }
    }
    return true;
}

Values ScanfModel(const std::string& text) {
    Values v;
    std::string word(text.size() + 1, '\0');
    long long items[3] = {};
    const int n = std::sscanf(text.c_str(), "%s %lli %lli %lli", word.data(), &items[0], &items[1],
                              &items[2]);
    if (n >= 1) {
        v.zone = word.c_str();
    }
    int* const targets[3] = {&v.spheroid, &v.angleFormat, &v.direction};
    for (int i = 0; i < n - 1; ++i) {  // n is -1 (EOF) or the count of items read
        const long long held = items[i] < INT_MIN   ? INT_MIN
                               : items[i] > INT_MAX ? INT_MAX
                                                    : items[i];
        *targets[i] = static_cast<int>(held);
    }
    return v;
}

bool IsWordOf(std::string_view word, std::string_view text) {
    if (word.empty() || text.find(word) == std::string_view::npos) {
        return false;
    }
    for (const char c : word) {
        if (IsCSpace(c)) {
            return false;
        }
    }
    return true;
}

void CheckArbitraryContent(std::string_view content) {
    const fs::path file = Dir() / "loaded.ini";
    WriteFile(file, content);
    const Values loaded = Load(file);
    fs::remove(file);
    if (ComparableWithScanf(content)) {
        const Values expected = ScanfModel(std::string(content));
        FUZZ_CHECK(loaded == expected, "loaded " + Describe(loaded) + ", sscanf reads " +
                                           Describe(expected) + ", from " + Show(content));
    } else if (loaded.zone != Values{}.zone) {
        FUZZ_CHECK(IsWordOf(loaded.zone, content),
                   "zone " + Show(loaded.zone) + " is no word of " + Show(content));
    }
}

// The values to save, from the input: three integers from its first twelve bytes, and the rest,
// without its white space, as the zone word.
bool ValuesToSave(std::string_view data, Values& v) {
    if (data.size() <= 3 * sizeof(int)) {
        return false;
    }
    std::memcpy(&v.spheroid, data.data(), sizeof(int));
    std::memcpy(&v.angleFormat, data.data() + sizeof(int), sizeof(int));
    std::memcpy(&v.direction, data.data() + 2 * sizeof(int), sizeof(int));
    v.zone.clear();
    for (const char c : data.substr(3 * sizeof(int))) {
        if (!IsCSpace(c)) {
            v.zone.push_back(c);
        }
    }
    return !v.zone.empty();
}

void CheckSavedLoadsBack(std::string_view data) {
    Values saved;
    if (!ValuesToSave(data, saved)) {
        return;
    }
    const fs::path file = Dir() / kSettingsFileName;
    SaveSettings(file, saved.zone, saved.spheroid, saved.angleFormat, saved.direction);
    const Values loaded = Load(file);
    FUZZ_CHECK(loaded == saved, "saved " + Describe(saved) + ", loaded " + Describe(loaded));
    for (const fs::directory_entry& entry : fs::directory_iterator(Dir())) {
        FUZZ_CHECK(entry.path().filename() == kSettingsFileName,
                   "left beside the settings: " + entry.path().filename().string());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckArbitraryContent(input);
    CheckSavedLoadsBack(input);
    return 0;
}
