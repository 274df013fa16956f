/*
 * Moves the written text into a larger block, which leaves pointers from earlier Reserve calls
 * dangling.
 */
#include "batch/output.h"

#include <algorithm>

namespace projkit::batch {

void Output::Grow(std::size_t n) {
    const std::size_t capacity = std::max({capacity_ * 2, size_ + n, std::size_t{4096}});
    std::unique_ptr<char[]> data(new char[capacity]);
    // Before the first growth data_ is null, which memcpy forbids.
    if (size_ > 0) {
        std::memcpy(data.get(), data_.get(), size_);
    }
    data_ = std::move(data);
    capacity_ = capacity;
}

}  // namespace projkit::batch
