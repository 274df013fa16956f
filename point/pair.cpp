#include "point/pair.h"

#include <cstddef>

#include "point/angle_forms.h"
#include "point/rules.h"
#include "text/char_class.h"

namespace projkit::point {

namespace {

// More places to split than any pair of angles has ("N 40 26 46.3 W 79 58 56.0" has 7): such a
// text is no pair, and trying each place would take long on a long field.
constexpr int kMostPlaces = 16;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && BlankAt(text) > 0) {
        text.remove_prefix(BlankAt(text));
    }
    // A blank ends the text when one of its lengths, counted from the end, is one.
    for (bool trimmed = true; trimmed && !text.empty();) {
        trimmed = false;
        for (std::size_t length = 1; length <= 3 && length <= text.size(); ++length) {
            if (BlankAt(text.substr(text.size() - length)) == length) {
                text.remove_suffix(length);
                trimmed = true;
                break;
            }
        }
    }
    return text;
}

// Where the first blank in text begins; text.size() when there is none.
std::size_t FirstBlank(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && BlankAt(text.substr(at)) == 0) {
        ++at;
    }
    return at;
}

// WKT's point: "POINT (x y)", "point(x y)".
bool SplitWkt(std::string_view text, PairTexts& texts) {
    constexpr std::string_view kPoint = "POINT";
    text = Trim(text.substr(kPoint.size()));
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') {
        return false;
    }
    text = Trim(text.substr(1, text.size() - 2));
    const std::size_t blank = FirstBlank(text);
    texts.longitude = text.substr(0, blank);
    texts.latitude = Trim(text.substr(blank));
    texts.wkt = true;
    // Two coordinates, no third (a height) and no fourth.
    return !texts.longitude.empty() && !texts.latitude.empty() &&
           FirstBlank(texts.latitude) == texts.latitude.size();
}

bool IsLongitudeLetter(char letter) {
    return letter == 'E' || letter == 'W';
}

bool IsLatitudeLetter(char letter) {
    return letter == 'N' || letter == 'S';
}

// The two angles of one place to split: in the order their letters give, and how they read.
struct Trial {
    PairTexts texts;
    Refusal refusal = Refusal::kNone;
    bool latitudeRead = false;
};

Trial Try(std::string_view first, std::string_view second) {
    Trial trial;
    double angle = 0.0;
    char firstLetter = 0;
    char secondLetter = 0;
    ReadAnyAngle(first, Axis::kAngle, angle, &firstLetter);
    ReadAnyAngle(second, Axis::kAngle, angle, &secondLetter);
    const bool longitudeFirst = IsLongitudeLetter(firstLetter) || IsLatitudeLetter(secondLetter);
    trial.texts.latitude = longitudeFirst ? second : first;
    trial.texts.longitude = longitudeFirst ? first : second;
    trial.refusal = ReadAnyAngle(trial.texts.latitude, Axis::kLatitude, angle);
    trial.latitudeRead = trial.refusal == Refusal::kNone;
    if (trial.latitudeRead) {
        trial.refusal = ReadAnyAngle(trial.texts.longitude, Axis::kLongitude, angle);
    }
    return trial;
}

template <class T>
Refusal ReadSplit(std::string_view text, T& latitude, T& longitude) {
    PairTexts texts;
    if (const Refusal refusal = SplitPair(text, texts); refusal != Refusal::kNone) {
        return refusal;
    }
    const AngleForm form = texts.wkt ? AngleForm::kDecimal : AngleForm::kAny;
    T lat = 0;
    T lon = 0;
    Refusal refusal = ReadAngle(texts.latitude, form, Axis::kLatitude, lat);
    if (refusal == Refusal::kNone) {
        refusal = ReadAngle(texts.longitude, form, Axis::kLongitude, lon);
    }
    if (refusal == Refusal::kNone) {
        latitude = lat;
        longitude = lon;
    }
    return refusal;
}

}  // namespace

Refusal SplitPair(std::string_view text, PairTexts& texts) {
    text = Trim(text);
    if (text.size() >= 5 && EqualsIgnoringCase(text.substr(0, 5), "POINT")) {
        return SplitWkt(text, texts) ? Refusal::kNone : Refusal::kNotAWktPoint;
    }
    // A comma is where people split a pair: when there is one, the blanks are not tried.
    const bool commas = text.find(',') != std::string_view::npos;
    int places = 0;
    int taken = 0;
    Trial only;     // the one place that reads, or the one place there is
    Trial nearest;  // the first place whose latitude reads
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        std::size_t end = i + 1;
        if (text[i] != ',') {
            if (commas || BlankAt(text.substr(i)) == 0) {
                continue;
            }
            end = i;
            while (end < text.size() && BlankAt(text.substr(end)) > 0) {
                end += BlankAt(text.substr(end));
            }
        }
        if (++places > kMostPlaces) {
            return Refusal::kNotAPair;
        }
        const Trial trial = Try(Trim(text.substr(0, i)), Trim(text.substr(end)));
        if (trial.refusal == Refusal::kNone) {
            ++taken;
            only = trial;
        } else if (places == 1) {
            only = trial;
        }
        if (trial.latitudeRead && nearest.texts.latitude.empty()) {
            nearest = trial;
        }
        i = end - 1;
    }
    if (taken > 1) {
        return Refusal::kPairAmbiguous;
    }
    if (taken == 1) {
        texts = only.texts;
        return Refusal::kNone;
    }
    if (places == 1) {
        return only.refusal;
    }
    if (!nearest.texts.latitude.empty()) {
        return nearest.refusal;
    }
    return Refusal::kNotAPair;
}

Refusal ReadPair(std::string_view text, float& latitude, float& longitude) {
    return ReadSplit(text, latitude, longitude);
}

Refusal ReadPair(std::string_view text, double& latitude, double& longitude) {
    return ReadSplit(text, latitude, longitude);
}

}  // namespace projkit::point
