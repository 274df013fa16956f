#include "csv/csv.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace projkit::csv {

std::size_t RecordScanner::FindEnd(std::string_view text) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        switch (state_) {
            case State::kQuoted: {
                const void* quote = std::memchr(data + i, '"', size - i);
                if (quote == nullptr) {
                    return std::string_view::npos;
                }
                i = static_cast<std::size_t>(static_cast<const char*>(quote) - data) + 1;
                state_ = State::kQuoteInQuoted;
                break;
            }
            case State::kQuoteInQuoted:
                // A doubled quote stays inside; anything else follows a closing quote.
                if (data[i] == '"') {
                    state_ = State::kQuoted;
                    ++i;
                } else {
                    state_ = State::kUnquoted;
                }
                break;
            case State::kFieldStart:
            case State::kUnquoted: {
                // The line end, unless a quote before it opens a quoted field.
                const void* newline = std::memchr(data + i, '\n', size - i);
                const std::size_t limit =
                    newline == nullptr
                        ? size
                        : static_cast<std::size_t>(static_cast<const char*>(newline) - data);
                const void* quote = std::memchr(data + i, '"', limit - i);
                if (quote == nullptr) {
                    if (newline != nullptr) {
                        state_ = State::kFieldStart;
                        return limit;
                    }
                    const char last = data[size - 1];
                    if (size - 1 >= i && last == delimiter_) {
                        state_ = State::kFieldStart;
                    } else if (size > i) {
                        state_ = State::kUnquoted;
                    }
                    return std::string_view::npos;
                }
                const std::size_t at =
                    static_cast<std::size_t>(static_cast<const char*>(quote) - data);
                const bool fieldStart =
                    at == i ? state_ == State::kFieldStart : data[at - 1] == delimiter_;
                state_ = fieldStart ? State::kQuoted : State::kUnquoted;
                i = at + 1;
                break;
            }
        }
    }
    return std::string_view::npos;
}

std::size_t RecordScanner::FindLastEnd(std::string_view text) {
    if (text.empty()) {
        return std::string_view::npos;
    }
    // Outside quotes and without a quote ahead, the last '\n' is the last record end: the
    // common case of a file of numbers and plain names.
    if ((state_ == State::kFieldStart || state_ == State::kUnquoted) &&
        std::memchr(text.data(), '"', text.size()) == nullptr) {
        const char c = text.back();
        state_ = (c == '\n' || c == delimiter_) ? State::kFieldStart : State::kUnquoted;
        return text.rfind('\n');
    }
    std::size_t last = std::string_view::npos;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = FindEnd(text.substr(from));
        if (end == std::string_view::npos) {
            return last;
        }
        last = from + end;
        from = last + 1;
    }
}

std::size_t FindLastRecordEnd(std::string_view text, char delimiter) {
    RecordScanner scanner(delimiter);
    return scanner.FindLastEnd(text);
}

std::string_view FirstRecord(std::string_view text, char delimiter) {
    RecordScanner scanner(delimiter);
    std::string_view record = text.substr(0, scanner.FindEnd(text));
    if (!record.empty() && record.back() == '\r') {
        record.remove_suffix(1);
    }
    return record;
}

const char* RecordStatusText(RecordStatus status) {
    switch (status) {
        case RecordStatus::kOk:
            return "";
        case RecordStatus::kUnterminatedQuote:
            return "quoted field not closed";
        case RecordStatus::kStrayQuote:
            return "quote inside a field that is not quoted";
    }
    return "";
}

RecordStatus SplitRecord(std::string_view record, char delimiter,
                         std::vector<std::string_view>& fields, std::string& scratch) {
    fields.clear();
    RecordStatus status = RecordStatus::kOk;
    // Unquoted text is never longer than the record, so views into scratch stay valid.
    scratch.resize(record.size());
    char* const store = scratch.data();
    std::size_t stored = 0;
    const std::size_t size = record.size();
    std::size_t i = 0;
    for (;;) {
        if (i < size && record[i] == '"') {
            const std::size_t start = stored;
            ++i;
            bool closed = false;
            while (i < size) {
                const char c = record[i++];
                if (c != '"') {
                    store[stored++] = c;
                } else if (i < size && record[i] == '"') {
                    store[stored++] = '"';
                    ++i;
                } else {
                    closed = true;
                    break;
                }
            }
            if (!closed) {
                status = RecordStatus::kUnterminatedQuote;
            }
            // Text after the closing quote stays with the field, as read.
            while (i < size && record[i] != delimiter) {
                if (status == RecordStatus::kOk) {
                    status = RecordStatus::kStrayQuote;
                }
                store[stored++] = record[i++];
            }
            fields.emplace_back(store + start, stored - start);
        } else {
            const std::size_t start = i;
            while (i < size && record[i] != delimiter) {
                if (record[i] == '"' && status == RecordStatus::kOk) {
                    status = RecordStatus::kStrayQuote;
                }
                ++i;
            }
            fields.push_back(record.substr(start, i - start));
        }
        if (i >= size) {
            return status;
        }
        ++i;  // the delimiter
        if (i == size) {
            fields.emplace_back();  // a delimiter at the end: an empty last field
            return status;
        }
    }
}

namespace {

#if defined(__SSE2__)
// The bytes that end a run of plain characters, sixteen at a time: the delimiter, and the quote
// and line-end characters.
class SpecialBytes {
  public:
    explicit SpecialBytes(char delimiter)
        : delimiters_(_mm_set1_epi8(delimiter)),
          newlines_(_mm_set1_epi8('\n')),
          returns_(_mm_set1_epi8('\r')),
          quotes_(_mm_set1_epi8('"')) {}

    static __m128i Load(const char* data) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
    }
    // A bit a byte: the delimiters among the sixteen.
    unsigned Delimiters(__m128i bytes) const {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, delimiters_)));
    }
    // A bit a byte: the quotes, '\n's and '\r's among the sixteen.
    unsigned QuotesAndLineEnds(__m128i bytes) const {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, newlines_), _mm_cmpeq_epi8(bytes, returns_)),
            _mm_cmpeq_epi8(bytes, quotes_))));
    }

  private:
    __m128i delimiters_;
    __m128i newlines_;
    __m128i returns_;
    __m128i quotes_;
};
#endif

// The first byte at or after i that is not a plain character, or size. Sixteen bytes at a time
// where the processor has SSE2 (every x86-64), a byte at a time otherwise.
inline std::size_t NextSpecial(const char* data, std::size_t i, std::size_t size, char delimiter) {
#if defined(__SSE2__)
    const SpecialBytes special(delimiter);
    while (i + 16 <= size) {
        const __m128i bytes = SpecialBytes::Load(data + i);
        const unsigned mask = special.Delimiters(bytes) | special.QuotesAndLineEnds(bytes);
        if (mask != 0) {
            return i + static_cast<std::size_t>(__builtin_ctz(mask));
        }
        i += 16;
    }
#endif
    for (; i < size; ++i) {
        const char c = data[i];
        if (c == delimiter || c == '\n' || c == '\r' || c == '"') {
            break;
        }
    }
    return i;
}

// One record read field by field from the start of a text that may run on beyond it.
class RecordParser {
  public:
    RecordParser(std::string_view text, char delimiter, std::vector<std::string_view>& fields,
                 std::string& scratch)
        : text_(text),
          data_(text.data()),
          size_(text.size()),
          delimiter_(delimiter),
          fields_(fields),
          scratch_(scratch) {}

    RecordStatus Parse(std::size_t& end) {
        fields_.clear();
        for (;;) {
            if (const std::size_t at = PlainQuotedEnd(); at != std::string_view::npos) {
                // The field is the text between the quotes, with nothing copied.
                fields_.push_back(text_.substr(i_ + 1, at - i_ - 1));
                i_ = at + 1;
            } else if (i_ < size_ && data_[i_] == '"') {
                if (!ReadQuoted()) {
                    end = std::string_view::npos;
                    return RecordStatus::kUnterminatedQuote;
                }
            } else if (!ReadUnquoted()) {
                continue;  // a quoted field starts here
            }
            if (i_ < size_ && data_[i_] == '\r') {
                ++i_;  // the '\r' of a line end
            }
            if (i_ >= size_) {
                end = std::string_view::npos;
                return status_;
            }
            if (data_[i_] == '\n') {
                end = i_;
                return status_;
            }
            ++i_;  // the delimiter
        }
    }

  private:
    // A '\r' ends the record when the '\n' follows it, or when it is the last character.
    bool LineEndAt(std::size_t i) const {
        return data_[i] == '\n' || (data_[i] == '\r' && (i + 1 == size_ || data_[i + 1] == '\n'));
    }

    // Most quoted fields hold no quote of their own and end at their closing quote: where the
    // field starting here is one, where its closing quote is; npos for any other field.
    std::size_t PlainQuotedEnd() const {
        if (i_ >= size_ || data_[i_] != '"') {
            return std::string_view::npos;
        }
        const void* quote = std::memchr(data_ + i_ + 1, '"', size_ - i_ - 1);
        if (quote == nullptr) {
            return std::string_view::npos;
        }
        const auto at = static_cast<std::size_t>(static_cast<const char*>(quote) - data_);
        const std::size_t next = at + 1;
        return next == size_ || data_[next] == delimiter_ || LineEndAt(next)
                   ? at
                   : std::string_view::npos;
    }

    // A quoted field with doubled quotes or text after its closing quote, unquoted into
    // scratch; false when its quote is not closed.
    bool ReadQuoted() {
        if (!scratchReady_) {
            // No view into scratch exists yet; after this no reallocation moves them.
            scratch_.clear();
            scratch_.reserve(size_);
            scratchReady_ = true;
        }
        const std::size_t start = scratch_.size();
        ++i_;
        bool closed = false;
        while (i_ < size_ && !closed) {
            const void* quote = std::memchr(data_ + i_, '"', size_ - i_);
            const std::size_t at =
                quote == nullptr
                    ? size_
                    : static_cast<std::size_t>(static_cast<const char*>(quote) - data_);
            scratch_.append(data_ + i_, at - i_);
            i_ = quote == nullptr ? size_ : at + 1;
            if (quote != nullptr && i_ < size_ && data_[i_] == '"') {
                scratch_.push_back('"');
                ++i_;
            } else {
                closed = quote != nullptr;
            }
        }
        if (!closed) {
            // A '\r' that ends the input ends the line, even inside an open quote.
            if (data_[size_ - 1] == '\r' && scratch_.size() > start) {
                scratch_.pop_back();
            }
            fields_.emplace_back(scratch_.data() + start, scratch_.size() - start);
            return false;
        }
        // Text after the closing quote stays with the field, as read.
        while (i_ < size_ && data_[i_] != delimiter_ && !LineEndAt(i_)) {
            status_ = RecordStatus::kStrayQuote;
            scratch_.push_back(data_[i_++]);
        }
        fields_.emplace_back(scratch_.data() + start, scratch_.size() - start);
        return true;
    }

    // Unquoted fields up to the next delimiter, quote or line end; false when they end at the
    // quote that opens the next field.
    bool ReadUnquoted() {
        std::size_t start = i_;
#if defined(__SSE2__)
        if (!SkipPlainRuns(start)) {
            return false;
        }
#endif
        for (;;) {
            i_ = NextSpecial(data_, i_, size_, delimiter_);
            if (i_ == size_) {
                break;
            }
            const char c = data_[i_];
            if (c == delimiter_ || c == '\n') {
                break;
            }
            if (c == '"') {
                status_ = RecordStatus::kStrayQuote;
            } else if (LineEndAt(i_)) {
                break;  // the '\r' of a line end
            }
            ++i_;
        }
        fields_.push_back(text_.substr(start, i_ - start));
        return true;
    }

#if defined(__SSE2__)
    // Runs of unquoted fields sixteen bytes at a time: each delimiter before the first quote or
    // line-end character ends a field, and `start` moves past it. False when a quoted field
    // starts where the last of them ended.
    bool SkipPlainRuns(std::size_t& start) {
        const SpecialBytes special(delimiter_);
        while (i_ + 16 <= size_) {
            const __m128i bytes = SpecialBytes::Load(data_ + i_);
            unsigned delimiterBits = special.Delimiters(bytes);
            const unsigned specialBits = special.QuotesAndLineEnds(bytes);
            const unsigned stop =
                specialBits != 0 ? static_cast<unsigned>(__builtin_ctz(specialBits)) : 16u;
            delimiterBits &= (1u << stop) - 1u;
            while (delimiterBits != 0) {
                const std::size_t at = i_ + static_cast<std::size_t>(__builtin_ctz(delimiterBits));
                fields_.push_back(text_.substr(start, at - start));
                start = at + 1;
                delimiterBits &= delimiterBits - 1;
            }
            i_ += stop;
            if (specialBits != 0) {
                break;
            }
        }
        return !(i_ == start && i_ < size_ && data_[i_] == '"');
    }
#endif

    std::string_view text_;
    const char* data_;
    std::size_t size_;
    char delimiter_;
    std::vector<std::string_view>& fields_;
    std::string& scratch_;
    RecordStatus status_ = RecordStatus::kOk;
    bool scratchReady_ = false;
    std::size_t i_ = 0;
};

}  // namespace

RecordStatus ParseRecord(std::string_view text, char delimiter,
                         std::vector<std::string_view>& fields, std::string& scratch,
                         std::size_t& end) {
    return RecordParser(text, delimiter, fields, scratch).Parse(end);
}

bool NeedsQuotes(std::string_view field, char delimiter) {
    for (const char c : field) {
        if (c == delimiter || c == '"' || c == '\n' || c == '\r') {
            return true;
        }
    }
    return false;
}

void AppendField(std::string& out, std::string_view field, char delimiter) {
    WriteField(field, delimiter, [&out](std::string_view piece) { out.append(piece); });
}

void AppendRow(std::string& out, const std::vector<std::string_view>& fields, char delimiter) {
    if (fields.size() == 1 && fields[0].empty()) {
        out.append("\"\"");
        return;
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            out.push_back(delimiter);
        }
        AppendField(out, fields[i], delimiter);
    }
}

}  // namespace projkit::csv
