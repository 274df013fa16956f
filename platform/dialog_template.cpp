#include "platform/dialog_template.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace projkit::platform {

int DialogPointSize(const DialogTemplate& dialogTemplate) {
    // The desktop's font, as the application took it from the desktop's settings.
    const QFont desktop = QGuiApplication::font();
    const int desktopPoints = desktop.pointSize() > 0
                                  ? desktop.pointSize()
                                  : static_cast<int>(std::lround(desktop.pointSizeF()));
    return std::max(dialogTemplate.pointSize, desktopPoints);
}

QFont DialogFont(const DialogTemplate& dialogTemplate) {
    return DialogFontAt(dialogTemplate, DialogPointSize(dialogTemplate));
}

QSize DialogLayoutUnits(const DialogTemplate& dialogTemplate) {
    const int points = DialogPointSize(dialogTemplate);
    const QSize own = DialogBaseUnits(DialogFontAt(dialogTemplate, points));
    if (points <= dialogTemplate.pointSize || dialogTemplate.pointSize <= 0) {
        return own;
    }
    // The template's layout scaled with the font, where that is roomier: the base units are
    // whole pixels, and a rounding down at the larger size would make every rectangle a little
    // narrower than its text, which then wraps or is cut.
    const QSize designed = DialogBaseUnits(DialogFontAt(dialogTemplate, dialogTemplate.pointSize));
    const QSize scaled(DialogUnitsToPixels(designed.width(), points, dialogTemplate.pointSize),
                       DialogUnitsToPixels(designed.height(), points, dialogTemplate.pointSize));
    return own.expandedTo(scaled);
}

QFont DialogFontAt(const DialogTemplate& dialogTemplate, int points) {
    // Whether the family is installed, from the font database's list of families. Asking the
    // font matcher (QFontInfo) instead makes it search every font for a substitute of a family
    // that is not there (a millisecond of the window's start), a search the stand-in's own
    // match then repeats.
    if (QFontDatabase::hasFamily(dialogTemplate.fontName)) {
        return {dialogTemplate.fontName, points};
    }
    QFont standIn;
    standIn.setFamily(QStringLiteral("sans-serif"));
    standIn.setStyleHint(QFont::SansSerif);
    standIn.setPointSize(points);
    return standIn;
}

QSize DialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average of 52 advances, rounded to the nearest pixel in integers.
    const int horizontal = (letters / 26 + 1) / 2;
    return {horizontal, metrics.height()};
}

int DialogUnitsToPixels(int units, int base, int divisor) {
    const long long product = static_cast<long long>(units) * base;
    const long long half = divisor / 2;
    const long long rounded =
        product >= 0 ? (product + half) / divisor : -((-product + half) / divisor);
    return static_cast<int>(rounded);
}

QRect MapDialogRect(const QRect& units, const QSize& baseUnits) {
    const int left = DialogUnitsToPixels(units.x(), baseUnits.width(), 4);
    const int top = DialogUnitsToPixels(units.y(), baseUnits.height(), 8);
    const int right = DialogUnitsToPixels(units.x() + units.width(), baseUnits.width(), 4);
    const int bottom = DialogUnitsToPixels(units.y() + units.height(), baseUnits.height(), 8);
    return {left, top, right - left, bottom - top};
}

}  // namespace projkit::platform
