// Dialog templates as data, and the dialog units they are measured in.
//
// A template is what a dialog looks like before it exists: caption, client size, font and the
// controls in template order. Template order is also the tab order, and it delimits radio
// groups: a group runs from a control with WS_GROUP up to, not including, the next control with
// WS_GROUP. Positions and sizes are dialog units, which scale with the dialog's font:
//
//   horizontal base = average width of the 52 letters A-Z a-z, rounded to the nearest pixel
//   vertical base   = the font's height in pixels
//   x pixels = x units * horizontal base / 4,  y pixels = y units * vertical base / 8
//
// each product rounded to the nearest pixel (halves away from zero), as the classic MulDiv does.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

namespace projkit::platform {

// Window styles, with their classic values so that a template reads as it always has.
inline constexpr std::uint32_t WS_POPUP = 0x80000000u;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000u;
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000u;
inline constexpr std::uint32_t WS_BORDER = 0x00800000u;
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000u;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000u;
inline constexpr std::uint32_t WS_GROUP = 0x00020000u;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000u;
inline constexpr std::uint32_t DS_MODALFRAME = 0x00000080u;
inline constexpr std::uint32_t DS_SETFONT = 0x00000040u;
inline constexpr std::uint32_t DS_CENTER = 0x00000800u;
inline constexpr std::uint32_t WS_EX_APPWINDOW = 0x00040000u;

// Static text and picture styles (the low bits select the kind of static).
inline constexpr std::uint32_t SS_LEFT = 0x0000u;
inline constexpr std::uint32_t SS_CENTER = 0x0001u;
inline constexpr std::uint32_t SS_RIGHT = 0x0002u;
inline constexpr std::uint32_t SS_ICON = 0x0003u;
inline constexpr std::uint32_t SS_NOPREFIX = 0x0080u;
inline constexpr std::uint32_t SS_NOTIFY = 0x0100u;
inline constexpr std::uint32_t SS_CENTERIMAGE = 0x0200u;

// Button styles.
inline constexpr std::uint32_t BS_PUSHBUTTON = 0x0000u;
inline constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x0001u;
inline constexpr std::uint32_t BS_AUTORADIOBUTTON = 0x0009u;
inline constexpr std::uint32_t BS_GROUPBOX = 0x0007u;

// Edit and combo box styles.
inline constexpr std::uint32_t ES_AUTOHSCROLL = 0x0080u;
inline constexpr std::uint32_t CBS_DROPDOWNLIST = 0x0003u;

// The id of a control that is never addressed (static texts, group boxes, icons).
inline constexpr int IDC_STATIC = -1;
// The standard buttons; their ids are also the results of a modal run.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

enum class ControlKind {
    PushButton,   // BS_DEFPUSHBUTTON in its style makes it the dialog's default button
    RadioButton,  // automatic: checking one unchecks the others of its group
    GroupBox,     // a frame with an optional title
    Edit,         // one line of text
    StaticText,   // SS_LEFT, SS_CENTER or SS_RIGHT; word-wrapped within its rectangle
    Icon,         // shows the icon resource named by iconId at its natural size
    ComboBox,     // a drop-down list (CBS_DROPDOWNLIST); its height includes the dropped list
    ProgressBar,  // a bar from 0 to 100 percent; never takes the focus
    ListView,     // a read-only table of rows under column titles; scrolls with the arrow keys
};

struct ControlTemplate {
    int id = IDC_STATIC;
    ControlKind kind = ControlKind::StaticText;
    QString text;
    int x = 0;  // position and size in dialog units
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::uint32_t style = 0;  // WS_*, and the kind's own style bits (SS_*, BS_*, ES_*, CBS_*)
    int iconId = 0;           // for ControlKind::Icon: the icon resource shown
};

// What assistive technology (a screen reader) reads for a control whose own text does not name
// it: the static text that labels it (its buddy, which may stand anywhere in the template), a
// name of its own where no static text names it (a frame without a title, a table), and a
// description. Controls are named by their template index. A name that is empty takes the
// label's text without its ampersands and its final colon.
struct AccessibleText {
    int control = 0;
    int label = -1;
    QString name;
    QString description;
};

struct DialogTemplate {
    QString caption;
    int x = 0;  // position in dialog units; 0, 0 asks to be centred over the owner or screen
    int y = 0;
    int cx = 0;  // client size in dialog units
    int cy = 0;
    QString fontName = QStringLiteral("MS Sans Serif");
    int pointSize = 8;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::vector<ControlTemplate> controls;  // template order = tab order
    std::vector<AccessibleText> accessible;
};

// The point size a dialog is laid out in: the template's, or the desktop's font size (the
// application font) where that is larger, so that a user who asked the desktop for larger text
// gets larger dialogs; the layout grows with it, since it is in dialog units.
int DialogPointSize(const DialogTemplate& dialogTemplate);

// The font a template asks for, at DialogPointSize. Where its family is not installed, the
// system's sans-serif face at that point size stands in, and every measurement follows the
// stand-in's metrics.
QFont DialogFont(const DialogTemplate& dialogTemplate);
// The template's font at the given point size, with the same stand-in.
QFont DialogFontAt(const DialogTemplate& dialogTemplate, int points);

// The base units a dialog is laid out in: DialogBaseUnits of DialogFont, and, for a font grown
// past the template's size, at least the template's own base units scaled by the growth, so that
// no text is cut by the rounding of the base units to whole pixels.
QSize DialogLayoutUnits(const DialogTemplate& dialogTemplate);

// Pixels per 4 horizontal and per 8 vertical dialog units for a font (see the top of this file).
QSize DialogBaseUnits(const QFont& font);

// One coordinate from dialog units to pixels: units * base / divisor, rounded to nearest.
int DialogUnitsToPixels(int units, int base, int divisor);

// A rectangle in dialog units (left, top, width, height) to pixels for the given base units.
// Its four edges are converted, not its size, so that neighbouring controls stay flush: the
// pixel width is DialogUnitsToPixels(x + cx) - DialogUnitsToPixels(x).
QRect MapDialogRect(const QRect& units, const QSize& baseUnits);

}  // namespace projkit::platform
