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
    // Without a quote the last '\n' is the last record end; this is the common case of a file
    // of numbers and plain names.
    if (std::memchr(text.data(), '"', text.size()) == nullptr) {
        return text.rfind('\n');
    }
    RecordScanner scanner(delimiter);
    std::size_t last = std::string_view::npos;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = scanner.FindEnd(text.substr(from));
        if (end == std::string_view::npos) {
            return last;
        }
        last = from + end;
        from = last + 1;
    }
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

// The first byte at or after i that is not a plain character, or size. Sixteen bytes at a time
// where the processor has SSE2 (every x86-64), a byte at a time otherwise.
inline std::size_t NextSpecial(const char* data, std::size_t i, std::size_t size, char delimiter) {
#if defined(__SSE2__)
    const __m128i delimiters = _mm_set1_epi8(delimiter);
    const __m128i newlines = _mm_set1_epi8('\n');
    const __m128i returns = _mm_set1_epi8('\r');
    const __m128i quotes = _mm_set1_epi8('"');
    while (i + 16 <= size) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, delimiters), _mm_cmpeq_epi8(bytes, newlines)),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, returns), _mm_cmpeq_epi8(bytes, quotes)));
        const int mask = _mm_movemask_epi8(special);
        if (mask != 0) {
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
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

}  // namespace

RecordStatus ParseRecord(std::string_view text, char delimiter,
                         std::vector<std::string_view>& fields, std::string& scratch,
                         std::size_t& end) {
    fields.clear();
    const char* const data = text.data();
    const std::size_t size = text.size();
    // A '\r' ends the record when the '\n' follows it, or when it is the last character.
    auto lineEndAt = [&](std::size_t i) {
        return data[i] == '\n' || (data[i] == '\r' && (i + 1 == size || data[i + 1] == '\n'));
    };
    RecordStatus status = RecordStatus::kOk;
    bool scratchReady = false;
    std::size_t i = 0;
    // Most quoted fields hold no quote of their own and end at their closing quote: where the
    // field starting at i is one, where its closing quote is; npos for any other field.
    auto plainQuotedEnd = [&](std::size_t i) {
        if (i >= size || data[i] != '"') {
            return std::string_view::npos;
        }
        const void* quote = std::memchr(data + i + 1, '"', size - i - 1);
        if (quote == nullptr) {
            return std::string_view::npos;
        }
        const auto at = static_cast<std::size_t>(static_cast<const char*>(quote) - data);
        const std::size_t next = at + 1;
        return next == size || data[next] == delimiter || lineEndAt(next) ? at
                                                                          : std::string_view::npos;
    };
    for (;;) {
        if (const std::size_t at = plainQuotedEnd(i); at != std::string_view::npos) {
            // The field is the text between the quotes, with nothing copied.
            fields.push_back(text.substr(i + 1, at - i - 1));
            i = at + 1;
        } else if (i < size && data[i] == '"') {
            if (!scratchReady) {
                // No view into scratch exists yet; after this no reallocation moves them.
                scratch.clear();
                scratch.reserve(size);
                scratchReady = true;
            }
            const std::size_t start = scratch.size();
            ++i;
            bool closed = false;
            while (i < size) {
                const void* quote = std::memchr(data + i, '"', size - i);
                const std::size_t at =
                    quote == nullptr
                        ? size
                        : static_cast<std::size_t>(static_cast<const char*>(quote) - data);
                scratch.append(data + i, at - i);
                i = at + 1;
                if (quote == nullptr) {
                    i = size;
                } else if (i < size && data[i] == '"') {
                    scratch.push_back('"');
                    ++i;
                } else {
                    closed = true;
                    break;
                }
            }
            if (!closed) {
                // A '\r' that ends the input ends the line, even inside an open quote.
                if (data[size - 1] == '\r' && scratch.size() > start) {
                    scratch.pop_back();
                }
                fields.emplace_back(scratch.data() + start, scratch.size() - start);
                end = std::string_view::npos;
                return RecordStatus::kUnterminatedQuote;
            }
            // Text after the closing quote stays with the field, as read.
            while (i < size && data[i] != delimiter && !lineEndAt(i)) {
                status = RecordStatus::kStrayQuote;
                scratch.push_back(data[i++]);
            }
            fields.emplace_back(scratch.data() + start, scratch.size() - start);
        } else {
            std::size_t start = i;
#if defined(__SSE2__)
            // Runs of unquoted fields sixteen bytes at a time: each delimiter before the first
            // quote or line-end character ends a field.
            const __m128i delimiters = _mm_set1_epi8(delimiter);
            const __m128i newlines = _mm_set1_epi8('\n');
            const __m128i returns = _mm_set1_epi8('\r');
            const __m128i quotes = _mm_set1_epi8('"');
            while (i + 16 <= size) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
                auto delimiterBits =
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, delimiters)));
                const auto specialBits = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(bytes, newlines), _mm_cmpeq_epi8(bytes, returns)),
                    _mm_cmpeq_epi8(bytes, quotes))));
                const unsigned stop =
                    specialBits != 0 ? static_cast<unsigned>(__builtin_ctz(specialBits)) : 16u;
                delimiterBits &= (1u << stop) - 1u;
                while (delimiterBits != 0) {
                    const std::size_t at =
                        i + static_cast<std::size_t>(__builtin_ctz(delimiterBits));
                    fields.push_back(text.substr(start, at - start));
                    start = at + 1;
                    delimiterBits &= delimiterBits - 1;
                }
                i += stop;
                if (specialBits != 0) {
                    break;
                }
            }
            if (i == start && i < size && data[i] == '"') {
                continue;  // a quoted field starts here
            }
#endif
            for (;;) {
                i = NextSpecial(data, i, size, delimiter);
                if (i == size) {
                    break;
                }
                const char c = data[i];
                if (c == delimiter || c == '\n') {
                    break;
                }
                if (c == '"') {
                    status = RecordStatus::kStrayQuote;
                } else if (lineEndAt(i)) {
                    break;  // the '\r' of a line end
                }
                ++i;
            }
            fields.push_back(text.substr(start, i - start));
        }
        if (i < size && data[i] == '\r') {
            ++i;  // the '\r' of a line end
        }
        if (i >= size) {
            end = std::string_view::npos;
            return status;
        }
        if (data[i] == '\n') {
            end = i;
            return status;
        }
        ++i;  // the delimiter
    }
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
