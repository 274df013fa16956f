// A check for writers into a range [first, last) (text/text_range.h): given every room from
// none to the whole text, a writer never touches a byte at or past last, returns a pointer
// inside the range, and returns last when the text did not fit; with room for the whole text it
// writes exactly that text.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace projkit::testing_support {

template <class Writer>
void ExpectWritesWithinRange(std::string_view name, std::string_view whole, Writer write) {
    constexpr std::size_t kGuard = 64;
    constexpr char kUntouched = '\x7f';
    for (std::size_t room = 0; room <= whole.size(); ++room) {
        std::vector<char> buffer(room + kGuard, kUntouched);
        char* const first = buffer.data();
        char* const last = first + room;
        const char* end = write(first, last);
        ASSERT_GE(end, first) << name << ", room " << room;
        ASSERT_LE(end, last) << name << ", room " << room;
        for (std::size_t i = room; i < buffer.size(); ++i) {
            ASSERT_EQ(buffer[i], kUntouched)
                << name << ": written at last + " << i - room << " with room " << room;
        }
        if (room < whole.size()) {
            EXPECT_EQ(end, last) << name << ": a cut text must end at last, room " << room;
        } else {
            EXPECT_EQ(std::string_view(first, static_cast<std::size_t>(end - first)), whole)
                << name;
        }
    }
}

}  // namespace projkit::testing_support
