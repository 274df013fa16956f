#include "resources/templates.h"

#include "resources/resource_ids.h"
#include "resources/version.h"

namespace resources {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
using namespace platform;  // the style constants

namespace {

// A modal dialog with caption and system menu, placed by the platform (position 0, 0).
DialogTemplate ModalDialog(const char* caption, int cx, int cy) {
    DialogTemplate t;
    t.caption = QString::fromLatin1(caption);
    t.cx = cx;
    t.cy = cy;
    t.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    return t;
}

constexpr std::uint32_t kEditStyle = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;

}  // namespace

const DialogTemplate& AboutBoxTemplate() {
    static const DialogTemplate t = [] {
        DialogTemplate d = ModalDialog("About projkit", 239, 66);
        d.controls = {
            {IDC_STATIC, ControlKind::Icon, QString(), 7, 7, 21, 20, SS_ICON, IDR_MAINFRAME},
            {IDC_STATIC, ControlKind::StaticText, QStringLiteral("projkit Version 1.0"), 40, 10,
             119, 8, SS_LEFT | SS_NOPREFIX | WS_GROUP},
            {IDC_STATIC, ControlKind::StaticText, QString::fromLatin1(kLegalCopyright), 40, 25, 119,
             8, SS_LEFT | WS_GROUP},
            {IDOK, ControlKind::PushButton, QStringLiteral("OK"), 182, 7, 50, 14,
             BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
        };
        return d;
    }();
    return t;
}

const DialogTemplate& FindZoneTemplate() {
    static const DialogTemplate t = [] {
        DialogTemplate d = ModalDialog("Find UTM", 261, 138);
        d.controls = {
            {IDOK, ControlKind::PushButton, QStringLiteral("OK"), 128, 117, 50, 14,
             BS_DEFPUSHBUTTON | WS_TABSTOP},
            {IDCANCEL, ControlKind::PushButton, QStringLiteral("Cancel"), 183, 117, 50, 14,
             WS_TABSTOP},
            {IDC_STATIC, ControlKind::StaticText, QStringLiteral("Lat:"), 31, 52, 13, 8,
             SS_LEFT | WS_GROUP},
            {IDC_STATIC, ControlKind::StaticText, QStringLiteral("Long:"), 129, 52, 19, 8,
             SS_LEFT | WS_GROUP},
            {IDC_LAT, ControlKind::Edit, QString(), 61, 49, 52, 14, kEditStyle},
            {IDC_LONG, ControlKind::Edit, QString(), 159, 49, 52, 14, kEditStyle},
            {IDC_STATIC, ControlKind::StaticText, QStringLiteral("UTM Zone:"), 100, 81, 38, 8,
             SS_LEFT | WS_GROUP},
            {IDC_ZONE, ControlKind::Edit, QString(), 147, 78, 40, 14, kEditStyle},
            {IDC_STATIC, ControlKind::StaticText,
             QStringLiteral("Enter a lat. long. near the center of the area of interest and "
                            "click Find."),
             13, 15, 146, 22, SS_LEFT | WS_GROUP},
            {IDC_FIND, ControlKind::PushButton, QStringLiteral("Find"), 41, 78, 50, 14,
             BS_PUSHBUTTON | WS_TABSTOP},
        };
        // The fields' labels stand before both edits in template order.
        d.accessible = {{4, 2, {}, {}}, {5, 3, {}, {}}, {7, 6, {}, {}}};
        return d;
    }();
    return t;
}

const DialogTemplate& ConvertFileTemplate() {
    static const DialogTemplate t = [] {
        DialogTemplate d = ModalDialog("Convert file", 340, 275);
        constexpr std::uint32_t kLabel = SS_LEFT | WS_GROUP;
        constexpr std::uint32_t kButton = BS_PUSHBUTTON | WS_TABSTOP;
        constexpr std::uint32_t kRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
        constexpr std::uint32_t kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
        d.controls = {
            // The files: the input first, where the keyboard starts.
            {IDC_STATIC, ControlKind::StaticText, QStringLiteral("&Input file:"), 7, 10, 46, 8,
             kLabel},
            {IDC_INPUT_FILE, ControlKind::Edit, QString(), 56, 7, 216, 14, kEditStyle},
            {IDC_BROWSE_INPUT, ControlKind::PushButton, QStringLiteral("&Browse..."), 277, 7, 56,
             14, kButton},
            {IDC_STATIC, ControlKind::StaticText, QStringLiteral("&Output file:"), 7, 28, 46, 8,
             kLabel},
            {IDC_OUTPUT_FILE, ControlKind::Edit, QString(), 56, 25, 216, 14, kEditStyle},
            {IDC_BROWSE_OUTPUT, ControlKind::PushButton, QStringLiteral("Bro&wse..."), 277, 25, 56,
             14, kButton},
            // The conversion, as the converter window's choices.
            {IDC_LL_TO_UTM, ControlKind::RadioButton, QStringLiteral("LL to UTM"), 14, 56, 52, 10,
             kRadio | WS_GROUP},
            {IDC_UTM_TO_LL, ControlKind::RadioButton, QStringLiteral("UTM to LL"), 70, 56, 52, 10,
             kRadio},
            {IDC_DEG_MIN_SEC, ControlKind::RadioButton, QStringLiteral("deg,min,sec"), 160, 56, 56,
             10, kRadio | WS_GROUP},
            {IDC_DECIMAL, ControlKind::RadioButton, QStringLiteral("decimal"), 220, 56, 44, 10,
             kRadio},
            {IDC_STATIC, ControlKind::StaticText, QStringLiteral("S&pheroid:"), 14, 77, 34, 8,
             kLabel},
            {IDC_SPHEROID, ControlKind::ComboBox, QString(), 50, 74, 100, 100, kList},
            {IDC_STATIC, ControlKind::StaticText, QStringLiteral("UTM &Zone:"), 160, 77, 38, 8,
             kLabel},
            {IDC_ZONE, ControlKind::Edit, QString(), 200, 74, 36, 14, kEditStyle},
            {IDC_STATIC, ControlKind::StaticText, QStringLiteral("empty: each row's own"), 242, 77,
             86, 8, kLabel},
            // The columns the coordinates are read from.
            {IDC_FIRST_COLUMN_LABEL, ControlKind::StaticText, QStringLiteral("&Latitude:"), 14, 117,
             36, 8, kLabel},
            {IDC_FIRST_COLUMN, ControlKind::ComboBox, QString(), 52, 114, 72, 100, kList},
            {IDC_SECOND_COLUMN_LABEL, ControlKind::StaticText, QStringLiteral("Lon&gitude:"), 132,
             117, 38, 8, kLabel},
            {IDC_SECOND_COLUMN, ControlKind::ComboBox, QString(), 172, 114, 72, 100, kList},
            {IDC_STATIC, ControlKind::StaticText, QStringLiteral("Zo&ne:"), 252, 117, 22, 8,
             kLabel},
            {IDC_ZONE_COLUMN, ControlKind::ComboBox, QString(), 276, 114, 50, 100, kList},
            // The first rows of the input, then the run.
            {IDC_STATIC, ControlKind::StaticText, QStringLiteral("Pre&view:"), 7, 140, 60, 8,
             kLabel},
            {IDC_PREVIEW, ControlKind::ListView, QString(), 7, 150, 326, 64,
             WS_BORDER | WS_TABSTOP},
            {IDC_PROGRESS, ControlKind::ProgressBar, QString(), 7, 220, 326, 10, 0},
            {IDC_STATUS, ControlKind::StaticText, QString(), 7, 234, 326, 16,
             SS_LEFT | SS_NOPREFIX | WS_GROUP},
            {IDC_OPEN_FOLDER, ControlKind::PushButton, QStringLiteral("Open &folder"), 7, 254, 64,
             14, kButton},
            {IDOK, ControlKind::PushButton, QStringLiteral("Convert"), 217, 254, 55, 14,
             BS_DEFPUSHBUTTON | WS_TABSTOP},
            {IDCANCEL, ControlKind::PushButton, QStringLiteral("Cancel"), 278, 254, 55, 14,
             kButton},
            {IDC_STATIC, ControlKind::GroupBox, QStringLiteral("Conversion"), 7, 44, 326, 54,
             WS_GROUP},
            {IDC_STATIC, ControlKind::GroupBox, QStringLiteral("Columns"), 7, 102, 326, 32,
             WS_GROUP},
        };
        // The two Browse buttons look alike; a screen reader tells them apart. The table and
        // the bar have no label of their own that assistive technology would read.
        d.accessible = {
            {2, -1, QStringLiteral("Browse for the input file"), {}},
            {5, -1, QStringLiteral("Browse for the output file"), {}},
            {22, 21, {}, {}},
            {23, -1, QStringLiteral("Progress"), {}},
        };
        return d;
    }();
    return t;
}

}  // namespace resources
