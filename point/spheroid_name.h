// Spheroids named as people name them: the one reader of every front end (projkit-cli's -e, the
// Python module's spheroid=, the C++ library's SpheroidFromName) and the words of its refusal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/projection.h"

namespace projkit::point {

// A spheroid by its name or its position as one digit ("6"). A name is the list's text or one of
// the usual spellings of the same spheroid: any case, and blanks, hyphens and underscores
// ignored ("WGS 84", "wgs84", "WGS-84"), and the names the list writes otherwise ("Airy 1830"
// beside the list's "Ariy 1830", "Sphere", "International" and "Hayford" for International
// 1924, "Clarke 1880 (RGS)"). Empty when there is no such spheroid.
std::optional<SpheroidIndex> ReadSpheroid(std::string_view text);

// The refusal of a spheroid that ReadSpheroid does not know: `shown` is the text as the front
// end quotes it, `list` where that front end lists the names ("--help", "projkit.SPHEROIDS").
std::string UnknownSpheroid(std::string_view shown, std::string_view list);

}  // namespace projkit::point
