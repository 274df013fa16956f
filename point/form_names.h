// The words every front end uses for the forms of angles and for the hemispheres: projkit-cli's
// --angles, --angle-format and --hemisphere, the Python module's form=, the page's lists, the
// Convert file dialog's command line. Each name lives here once, in the order of its enum.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "point/angle_forms.h"
#include "point/rules.h"

namespace projkit::point {

// How angles are read, indexed by AngleForm.
inline constexpr std::string_view kAngleFormNames[] = {"decimal", "dms", "any"};
// How angles are written, indexed by AngleOutput.
inline constexpr std::string_view kAngleOutputNames[] = {"decimal", "dms", "dms-hemisphere",
                                                         "decimal-hemisphere", "dm-hemisphere"};

constexpr std::string_view NameOf(AngleForm form) {
    return kAngleFormNames[static_cast<std::size_t>(form)];
}
constexpr std::string_view NameOf(AngleOutput form) {
    return kAngleOutputNames[static_cast<std::size_t>(form)];
}

// A form by its name, in any case; empty for an unknown name.
std::optional<AngleForm> AngleFormNamed(std::string_view name);
std::optional<AngleOutput> AngleOutputNamed(std::string_view name);

// The two hemispheres: the letter a zone or angle text carries and the word people write.
struct HemisphereName {
    char letter;
    std::string_view word;
};
inline constexpr HemisphereName kNorthern{'N', "north"};
inline constexpr HemisphereName kSouthern{'S', "south"};

// 'N' or 'S' for a hemisphere's letter or word, in any case and without blanks around it ("n",
// "North"); empty for any other text.
std::optional<char> HemisphereNamed(std::string_view text);

}  // namespace projkit::point
