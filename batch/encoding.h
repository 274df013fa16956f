// The encoding of an input told from its first bytes, so that a file in UTF-16 or UTF-32 is
// refused before any of it is read as text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace projkit::batch {

// The bytes at the start of an input that tell its encoding.
inline constexpr std::size_t kEncodingBytes = 4;
// The name of the encoding of a text that is not UTF-8 (or ASCII), told from its first
// kEncodingBytes bytes: "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE", told by a byte-order
// mark, or by ASCII characters with the NUL bytes those encodings write beside them. Empty for
// any other text.
std::string ForeignEncoding(std::string_view start);

}  // namespace projkit::batch
