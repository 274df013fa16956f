#include "point/angle_forms.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>

#include "text/char_class.h"
#include "text/coordinate_text.h"
#include "text/float_chars.h"
#include "text/text_range.h"

namespace projkit::point {

namespace {

Refusal NotAnAngle(Axis axis) {
    return detail::ByAxis(axis, Refusal::kLatitudeNotAngle, Refusal::kLongitudeNotAngle,
                          Refusal::kAngleNotAngle);
}

// What a part of an angle text is; the UTF-8 characters are matched whole.
enum class Mark { kNone, kBlank, kMinus, kPlus, kDegrees, kMinutes, kSeconds, kColon };

struct Symbol {
    std::string_view text;
    Mark mark;
};

// Blanks include the no-break spaces that word processors and web pages put between a number
// and its unit; the Unicode minus is what typeset text and spreadsheets write for "-".
constexpr Symbol kSymbols[] = {
    {" ", Mark::kBlank},
    {"\t", Mark::kBlank},
    {"\xC2\xA0", Mark::kBlank},
    {"\xE2\x80\xAF", Mark::kBlank},
    {"-", Mark::kMinus},
    {"\xE2\x88\x92", Mark::kMinus},
    {"+", Mark::kPlus},
    {"\xC2\xB0", Mark::kDegrees},
    {"d", Mark::kDegrees},
    {"'", Mark::kMinutes},
    {"\xE2\x80\xB2", Mark::kMinutes},
    {"m", Mark::kMinutes},
    {"\"", Mark::kSeconds},
    {"\xE2\x80\xB3", Mark::kSeconds},
    {"s", Mark::kSeconds},
    {":", Mark::kColon},
};

// The symbol at the front of text, and its length.
Mark MarkAt(std::string_view text, std::size_t& length) {
    for (const Symbol& symbol : kSymbols) {
        if (text.substr(0, symbol.text.size()) == symbol.text) {
            length = symbol.text.size();
            return symbol.mark;
        }
    }
    length = 0;
    return Mark::kNone;
}

bool IsHemisphere(char c) {
    return c == 'N' || c == 'S' || c == 'E' || c == 'W';
}

class Scanner {
  public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    void Advance(std::size_t n) { pos_ += n; }

    Mark PeekMark(std::size_t& length) const { return MarkAt(text_.substr(pos_), length); }

    void SkipBlanks() {
        std::size_t length = 0;
        while (PeekMark(length) == Mark::kBlank) {
            pos_ += length;
        }
    }

    // Digits with an optional fraction, or a fraction alone ("40", "26.767", "40.", ".5").
    std::string_view Number() {
        const std::size_t start = pos_;
        std::size_t digits = 0;
        while (!AtEnd() && IsDigit(text_[pos_])) {
            ++pos_;
            ++digits;
        }
        if (!AtEnd() && text_[pos_] == '.') {
            ++pos_;
            while (!AtEnd() && IsDigit(text_[pos_])) {
                ++pos_;
                ++digits;
            }
        }
        if (digits == 0) {
            pos_ = start;
            return {};
        }
        return text_.substr(start, pos_ - start);
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The parts of an angle text as the plain forms would hold them.
struct Parts {
    std::string_view numbers[3];
    int count = 0;
    bool negative = false;
    char letter = 0;
};

// A hemisphere letter and the blanks after it, or 0 where the text has none here.
char TakeHemisphere(Scanner& in) {
    const char letter = in.Peek();
    if (!IsHemisphere(letter)) {
        return 0;
    }
    in.Advance(1);
    in.SkipBlanks();
    return letter;
}

// The numbers of an angle, up to three, each with its unit mark or a colon after it.
Refusal ReadNumbers(Scanner& in, Axis axis, Parts& parts) {
    for (;;) {
        const std::string_view number = in.Number();
        if (number.empty()) {
            return parts.count == 0 ? NotAnAngle(axis) : Refusal::kNone;
        }
        // "40.26.46": dots between the parts, which read one way as a fraction would read
        // another; and a fraction before another part ("40.5°30'") says two things at once.
        if (in.Peek() == '.') {
            return detail::ByAxis(axis, Refusal::kLatitudeTwoPoints, Refusal::kLongitudeTwoPoints,
                                  Refusal::kAngleTwoPoints);
        }
        if (parts.count > 0 && parts.numbers[parts.count - 1].find('.') != std::string_view::npos) {
            return detail::ByAxis(axis, Refusal::kLatitudePointNotLast,
                                  Refusal::kLongitudePointNotLast, Refusal::kAnglePointNotLast);
        }
        parts.numbers[parts.count] = number;
        in.SkipBlanks();
        std::size_t length = 0;
        const Mark mark = in.PeekMark(length);
        const int unit = mark == Mark::kDegrees   ? 0
                         : mark == Mark::kMinutes ? 1
                         : mark == Mark::kSeconds ? 2
                                                  : -1;
        if (unit >= 0) {
            // A unit names the part: "40°26'" but not "26'40°".
            if (unit != parts.count) {
                return NotAnAngle(axis);
            }
            in.Advance(length);
        } else if (mark == Mark::kColon) {
            in.Advance(length);
            in.SkipBlanks();
            if (!IsDigit(in.Peek()) && in.Peek() != '.') {
                return NotAnAngle(axis);
            }
        }
        ++parts.count;
        in.SkipBlanks();
        if (parts.count == 3 || !(IsDigit(in.Peek()) || in.Peek() == '.')) {
            return Refusal::kNone;
        }
    }
}

// The hemisphere letter against the sign and the axis; the letter's sign taken.
Refusal TakeLetter(Axis axis, bool sign, Parts& parts) {
    if (parts.letter == 0) {
        return Refusal::kNone;
    }
    if (sign) {
        return detail::ByAxis(axis, Refusal::kLatitudeSignAndLetter,
                              Refusal::kLongitudeSignAndLetter, Refusal::kAngleSignAndLetter);
    }
    const bool northSouth = parts.letter == 'N' || parts.letter == 'S';
    if (axis == Axis::kLatitude && !northSouth) {
        return Refusal::kLatitudeEastWest;
    }
    if (axis == Axis::kLongitude && northSouth) {
        return Refusal::kLongitudeNorthSouth;
    }
    parts.negative = parts.letter == 'S' || parts.letter == 'W';
    return Refusal::kNone;
}

Refusal Split(std::string_view text, Axis axis, Parts& parts) {
    Scanner in(text);
    in.SkipBlanks();
    const char before = TakeHemisphere(in);
    std::size_t length = 0;
    const Mark signMark = in.PeekMark(length);
    const bool sign = signMark == Mark::kMinus || signMark == Mark::kPlus;
    if (sign) {
        parts.negative = signMark == Mark::kMinus;
        in.Advance(length);
        in.SkipBlanks();
    }
    if (const Refusal refusal = ReadNumbers(in, axis, parts); refusal != Refusal::kNone) {
        return refusal;
    }
    const char after = TakeHemisphere(in);
    const Refusal twoLetters =
        detail::ByAxis(axis, Refusal::kLatitudeTwoLetters, Refusal::kLongitudeTwoLetters,
                       Refusal::kAngleTwoLetters);
    if (before != 0 && after != 0) {
        return twoLetters;
    }
    if (!in.AtEnd()) {
        if (IsHemisphere(in.Peek()) && (before != 0 || after != 0)) {
            return twoLetters;
        }
        return detail::ByAxis(axis, Refusal::kLatitudeLeftOver, Refusal::kLongitudeLeftOver,
                              Refusal::kAngleLeftOver);
    }
    parts.letter = before != 0 ? before : after;
    return TakeLetter(axis, sign, parts);
}

// The angle as the plain forms read it: the number alone in the decimal form, the parts joined
// by commas in the deg,min,sec form; the sign or the letter's then applies to the whole.
template <class T>
Refusal ReadParts(std::string_view text, Axis axis, T& angle, char* letter) {
    Parts parts;
    if (const Refusal refusal = Split(text, axis, parts); refusal != Refusal::kNone) {
        return refusal;
    }
    T value = 0;
    Refusal refusal = Refusal::kNone;
    if (parts.count == 1) {
        refusal = ReadAngle(parts.numbers[0], AngleForm::kDecimal, axis, value);
    } else {
        std::string dms(parts.numbers[0]);
        for (int i = 1; i < parts.count; ++i) {
            dms += ',';
            dms += parts.numbers[i];
        }
        // Minutes and seconds below 60 as written: "59.9999994" is 60 in single precision,
        // and the writer writes such minutes for an angle just below a whole degree.
        double exact = 0.0;
        refusal = ReadAngle(dms, AngleForm::kDms, axis, exact);
        if constexpr (sizeof(T) == sizeof(float)) {
            if (refusal == Refusal::kNone && !ParseAngle(kAngleDms, dms, value)) {
                refusal = NotAnAngle(axis);
            }
        } else {
            value = exact;
        }
    }
    if (refusal != Refusal::kNone) {
        // The parts are plain numbers: only minutes or seconds of 60 or more are refused here.
        return refusal;
    }
    angle = parts.negative ? -value : value;
    if (letter != nullptr) {
        *letter = parts.letter;
    }
    return Refusal::kNone;
}

// Writes minutes or seconds (0 <= value < 60) with `decimals` digits after the point and at
// least two before it; returns false (writing nothing) when they round to 60.
bool WritePart(char*& p, char* last, double value, int decimals) {
    char text[64];
    char* end = WriteFloating(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    const std::string_view written(text, static_cast<std::size_t>(end - text));
    if (written.starts_with("60")) {
        return false;
    }
    if (written.size() == 1 || written[1] == '.') {
        p = PutChar(p, last, '0');
    }
    p = PutText(p, last, written);
    return true;
}

constexpr std::string_view kDegreeSign = "\xC2\xB0";
constexpr double kLargestWritten = 1e15;

}  // namespace

Refusal ReadAnyAngle(std::string_view text, Axis axis, float& angle, char* letter) {
    return ReadParts(text, axis, angle, letter);
}

Refusal ReadAnyAngle(std::string_view text, Axis axis, double& angle, char* letter) {
    return ReadParts(text, axis, angle, letter);
}

std::size_t BlankAt(std::string_view text) noexcept {
    std::size_t length = 0;
    return MarkAt(text, length) == Mark::kBlank ? length : 0;
}

int DefaultDecimals(AngleOutput form) noexcept {
    switch (form) {
        case AngleOutput::kDmsHemisphere:
            return 2;
        case AngleOutput::kDmHemisphere:
            return 4;
        case AngleOutput::kDecimal:
        case AngleOutput::kDms:
        case AngleOutput::kDecimalHemisphere:
            break;
    }
    return 6;
}

char* WriteAngle(char* first, char* last, double angle, AngleOutput form, Axis axis, int decimals) {
    if (decimals < 0) {
        decimals = DefaultDecimals(form);
    }
    const double size = std::fabs(angle);
    if (!(size <= kLargestWritten)) {
        return WriteFloating(first, last, angle, std::chars_format::general, 17);
    }
    const bool negative = angle < 0.0;
    char* p = first;
    if (axis == Axis::kAngle && negative) {
        p = PutChar(p, last, '-');
    }
    double degrees = std::floor(size);
    const double minutes = (size - degrees) * 60.0;  // the subtraction is exact
    if (form == AngleOutput::kDmsHemisphere) {
        double wholeMinutes = std::floor(minutes);
        const double seconds = (minutes - wholeMinutes) * 60.0;
        char text[128];
        char* q = text;
        if (!WritePart(q, text + sizeof text, seconds, decimals)) {
            // The seconds round up to a whole minute, and the minutes perhaps to a degree.
            q = text;
            WritePart(q, text + sizeof text, 0.0, decimals);
            if (++wholeMinutes == 60.0) {
                wholeMinutes = 0.0;
                ++degrees;
            }
        }
        p = PutChars(p, last, static_cast<long long>(degrees));
        p = PutText(p, last, kDegreeSign);
        const auto whole = static_cast<int>(wholeMinutes);
        p = PutChar(p, last, static_cast<char>('0' + whole / 10));
        p = PutChar(p, last, static_cast<char>('0' + whole % 10));
        p = PutChar(p, last, '\'');
        p = PutText(p, last, std::string_view(text, static_cast<std::size_t>(q - text)));
        p = PutChar(p, last, '"');
    } else if (form == AngleOutput::kDmHemisphere) {
        char text[128];
        char* q = text;
        if (!WritePart(q, text + sizeof text, minutes, decimals)) {
            q = text;
            WritePart(q, text + sizeof text, 0.0, decimals);
            ++degrees;
        }
        p = PutChars(p, last, static_cast<long long>(degrees));
        p = PutText(p, last, kDegreeSign);
        p = PutText(p, last, std::string_view(text, static_cast<std::size_t>(q - text)));
        p = PutChar(p, last, '\'');
    } else {
        p = WriteFloating(p, last, size, std::chars_format::fixed, decimals);
        p = PutText(p, last, kDegreeSign);
    }
    if (axis != Axis::kAngle) {
        const bool latitude = axis == Axis::kLatitude;
        p = PutChar(p, last, latitude ? (negative ? 'S' : 'N') : (negative ? 'W' : 'E'));
    }
    return p;
}

}  // namespace projkit::point
