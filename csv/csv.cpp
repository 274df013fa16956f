#include "csv/csv.h"

#include <cstring>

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
                if (data[i] == '"') {
                    state_ = State::kQuoted;
                    ++i;
                    break;
                }
                state_ = State::kUnquoted;
                [[fallthrough]];
            case State::kUnquoted:
                for (; i < size; ++i) {
                    const char c = data[i];
                    if (c == '\n') {
                        state_ = State::kFieldStart;
                        return i;
                    }
                    if (c == delimiter_) {
                        state_ = State::kFieldStart;
                        ++i;
                        break;
                    }
                }
                break;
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

bool NeedsQuotes(std::string_view field, char delimiter) {
    for (const char c : field) {
        if (c == delimiter || c == '"' || c == '\n' || c == '\r') {
            return true;
        }
    }
    return false;
}

void AppendField(std::string& out, std::string_view field, char delimiter) {
    if (!NeedsQuotes(field, delimiter)) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (const char c : field) {
        if (c == '"') {
            out.push_back('"');
        }
        out.push_back(c);
    }
    out.push_back('"');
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
