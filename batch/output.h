// A growing buffer of output text with room reserved ahead, so that a result is written with
// plain pointer stores and committed in one step.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace projkit::batch {

class Output {
  public:
    Output() = default;
    Output(Output&&) = default;
    Output& operator=(Output&&) = default;

    // Room for at least n characters at the cursor.
    char* Reserve(std::size_t n) {
        if (capacity_ - size_ < n) {
            Grow(n);
        }
        return data_.get() + size_;
    }
    // Marks the characters up to end (from a pointer that Reserve gave) as written.
    void Commit(char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }

    void Append(std::string_view text) {
        char* p = Reserve(text.size());
        if (!text.empty()) {
            std::memcpy(p, text.data(), text.size());
        }
        size_ += text.size();
    }
    void Append(char c) {
        *Reserve(1) = c;
        ++size_;
    }

    std::string_view view() const { return {data_.get(), size_}; }
    char* data() { return data_.get(); }
    std::size_t size() const { return size_; }
    void Clear() { size_ = 0; }
    // Drops everything from size on (size not beyond size()).
    void Truncate(std::size_t size) { size_ = size; }

  private:
    void Grow(std::size_t n);

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace projkit::batch
