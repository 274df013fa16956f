/*
 * Finds a spheroid's index from a text by trying a single digit, then the list's own names, then
 * the aliases, and words the refusal for a text that matches none of them.
 */
#include "point/spheroid_name.h"

#include <cstddef>

#include "text/char_class.h"

namespace projkit::point {

namespace {

// The index is a position in kSpheroidNames, so reordering that list means changing the alias
// table too.
struct Alias {
    std::string_view name;
    SpheroidIndex index;
};

// The names people use that the list writes otherwise.
constexpr Alias kAliases[] = {
    {"Sphere", 0},        {"Airy 1830", 1}, {"Airy", 1},         {"Clarke 1880 (RGS)", 3},
    {"International", 4}, {"Hayford", 4},   {"Hayford 1909", 4}, {"International 1909", 4},
};

// The same letters and digits in the same order, whatever the case and separators.
bool SameName(std::string_view a, std::string_view b) {
    const auto skip = [](char c) { return c == ' ' || c == '-' || c == '_'; };
    std::size_t i = 0;
    std::size_t k = 0;
    for (;;) {
        while (i < a.size() && skip(a[i])) {
            ++i;
        }
        while (k < b.size() && skip(b[k])) {
            ++k;
        }
        // Separators are skipped before this test, so trailing ones do not matter. Both names must
        // end together, or "Airy" would match "Airy 1830".
        if (i == a.size() || k == b.size()) {
            return i == a.size() && k == b.size();
        }
        if (ToLowerAscii(a[i++]) != ToLowerAscii(b[k++])) {
            return false;
        }
    }
}

}  // namespace

std::optional<SpheroidIndex> ReadSpheroid(std::string_view text) {
    // A position is one character, which holds for at most ten spheroids; UnknownSpheroid writes
    // the last position under the same limit.
    if (text.size() == 1 && IsDigit(text[0]) && text[0] < '0' + kSpheroidCount) {
        return static_cast<SpheroidIndex>(text[0] - '0');
    }
    for (int i = 0; i < kSpheroidCount; ++i) {
        if (SameName(kSpheroidNames[i], text)) {
            return static_cast<SpheroidIndex>(i);
        }
    }
    for (const Alias& alias : kAliases) {
        if (SameName(alias.name, text)) {
            return alias.index;
        }
    }
    return std::nullopt;
}

std::string UnknownSpheroid(std::string_view shown, std::string_view list) {
    std::string words = "unknown spheroid ";
    words += shown;
    words += " (give 0..";
    words += static_cast<char>('0' + kSpheroidCount - 1);
    words += " or a name from ";
    words += list;
    words += ')';
    return words;
}

}  // namespace projkit::point
