/*
 * Turns typed words into enum values by position: an index found in a name table is cast straight
 * to the enum, so "dms-hemisphere" at index 2 gives AngleOutput::kDmsHemisphere. Reordering a
 * table or its enum alone would silently change meanings.
 */
#include "point/form_names.h"

#include "text/char_class.h"

namespace projkit::point {

namespace {

// The position of name in names, in any case.
template <std::size_t N>
std::optional<std::size_t> Find(const std::string_view (&names)[N], std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (EqualsIgnoringCase(name, names[i])) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<AngleForm> AngleFormNamed(std::string_view name) {
    const std::optional<std::size_t> i = Find(kAngleFormNames, name);
    return i ? std::optional(static_cast<AngleForm>(*i)) : std::nullopt;
}

std::optional<AngleOutput> AngleOutputNamed(std::string_view name) {
    const std::optional<std::size_t> i = Find(kAngleOutputNames, name);
    return i ? std::optional(static_cast<AngleOutput>(*i)) : std::nullopt;
}

std::optional<char> HemisphereNamed(std::string_view text) {
    for (const HemisphereName& hemisphere : {kNorthern, kSouthern}) {
        // The size test keeps text[0] off an empty text; "s" matches by letter, "South" by word.
        if ((text.size() == 1 && ToUpperAscii(text[0]) == hemisphere.letter) ||
            EqualsIgnoringCase(text, hemisphere.word)) {
            return hemisphere.letter;
        }
    }
    return std::nullopt;
}

}  // namespace projkit::point
