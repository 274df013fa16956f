#include "resources/converter_template.h"

namespace projkit::resources {

using namespace platform;

namespace {

// Template indices of the controls that the accessible names join.
enum : int {
    kSpheroidList = 2,
    kSpheroidLabel = 3,
    kZoneLabel = 4,
    kZoneEdit = 5,
    kLatLabel = 7,
    kLongLabel = 8,
    kGridXLabel = 9,
    kGridYLabel = 10,
    kLatEdit = 13,
    kLongEdit = 14,
    kGridXEdit = 15,
    kGridYEdit = 16,
    kNote = 19,
    kAngleFormatFrame = 22,
    kDirectionFrame = 23,
};

}  // namespace

const DialogTemplate& ConverterTemplate() {
    static const DialogTemplate dialogTemplate = [] {
        constexpr std::uint32_t kStatic = SS_LEFT | WS_GROUP;
        constexpr std::uint32_t kEdit = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;
        using K = ControlKind;

        DialogTemplate t;
        t.caption = QStringLiteral("Tessivon UTM Projection Utility");
        // Position 0, 0: the window opens centred in the screen's work area.
        t.x = 0;
        t.y = 0;
        t.cx = 295;
        t.cy = 223;
        t.fontName = QStringLiteral("MS Sans Serif");
        t.pointSize = 8;
        t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        t.exStyle = WS_EX_APPWINDOW;
        t.controls = {
            {IDC_CONVERT, K::PushButton, QStringLiteral("&Convert"), 150, 167, 60, 14,
             BS_DEFPUSHBUTTON | WS_TABSTOP},
            {IDCANCEL, K::PushButton, QStringLiteral("E&xit"), 222, 167, 36, 14,
             BS_PUSHBUTTON | WS_TABSTOP},
            // The height includes the dropped list.
            {IDC_SPHEROID, K::ComboBox, QString(), 65, 27, 172, 100,
             CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
            {IDC_STATIC, K::StaticText, QStringLiteral("Spheroid:"), 21, 29, 31, 8, kStatic},
            {IDC_STATIC, K::StaticText, QStringLiteral("UTM Zone:"), 21, 51, 38, 8, kStatic},
            {IDC_ZONE, K::Edit, QString(), 65, 48, 40, 14, kEdit},
            {IDC_FIND_ZONE, K::PushButton, QStringLiteral("Find UTM Zone ..."), 121, 48, 75, 14,
             BS_PUSHBUTTON | WS_TABSTOP},
            {IDC_STATIC, K::StaticText, QStringLiteral("Lat:"), 22, 119, 13, 8, kStatic},
            {IDC_STATIC, K::StaticText, QStringLiteral("Long:"), 22, 141, 19, 8, kStatic},
            {IDC_STATIC, K::StaticText, QStringLiteral("UTM X:"), 126, 119, 26, 8, kStatic},
            {IDC_STATIC, K::StaticText, QStringLiteral("UTM Y:"), 127, 141, 26, 8, kStatic},
            // Direction group: its buttons are reached by mouse, by their mnemonics (Alt+L, Alt+U)
            // or by the arrow keys, not Tab.
            {IDC_LL_TO_UTM, K::RadioButton, QStringLiteral("&LL to UTM"), 162, 89, 51, 10,
             BS_AUTORADIOBUTTON | WS_GROUP},
            {IDC_UTM_TO_LL, K::RadioButton, QStringLiteral("&UTM to LL"), 216, 89, 50, 10,
             BS_AUTORADIOBUTTON},
            // WS_GROUP on the Lat edit ends the direction group.
            {IDC_LAT, K::Edit, QString(), 52, 116, 52, 14, kEdit | WS_GROUP},
            {IDC_LONG, K::Edit, QString(), 52, 138, 52, 14, kEdit},
            {IDC_GRID_X, K::Edit, QString(), 163, 116, 87, 14, kEdit},
            {IDC_GRID_Y, K::Edit, QString(), 163, 138, 87, 14, kEdit},
            // The link label, the last tab stop: Enter or Space opens it.
            {IDC_LINK, K::StaticText, QString::fromLatin1(kMakerWebAddress), 176, 8, 84, 8,
             kStatic | WS_TABSTOP},
            {IDC_STATIC, K::StaticText, QStringLiteral("For more goodies, please visit us at"), 62,
             8, 112, 8, kStatic},
            // The blanks are the note's own: they break it into two lines at the "(".
            {IDC_STATIC, K::StaticText,
             QStringLiteral("Note: To entre in deg,min,sec,  use comma (,) to separate digits   "
                            "     ( e.g.  34 deg. 12 min. and 33.55 sec. is 34,12,33.55 )"),
             27, 193, 216, 19, kStatic},
            // Angle-format group, with the mnemonics Alt+D and Alt+E.
            {IDC_DEG_MIN_SEC, K::RadioButton, QStringLiteral("&deg,min,sec"), 32, 89, 54, 10,
             BS_AUTORADIOBUTTON | WS_GROUP},
            {IDC_DECIMAL, K::RadioButton, QStringLiteral("d&ecimal"), 88, 89, 40, 10,
             BS_AUTORADIOBUTTON},
            // WS_GROUP on the first frame ends the angle-format group.
            {IDC_STATIC, K::GroupBox, QString(), 24, 78, 108, 25, BS_GROUPBOX | WS_GROUP},
            {IDC_STATIC, K::GroupBox, QString(), 155, 78, 116, 25, BS_GROUPBOX},
        };
        // The labels stand apart from their fields in template order; the frames have no title.
        // The note on the angle format describes the two angle fields.
        const QString note = t.controls[kNote].text.simplified();
        t.accessible = {
            {kSpheroidList, kSpheroidLabel, {}, {}},
            {kZoneEdit, kZoneLabel, {}, {}},
            {kLatEdit, kLatLabel, {}, note},
            {kLongEdit, kLongLabel, {}, note},
            {kGridXEdit, kGridXLabel, {}, {}},
            {kGridYEdit, kGridYLabel, {}, {}},
            {kAngleFormatFrame, -1, QStringLiteral("Angle format"), {}},
            {kDirectionFrame, -1, QStringLiteral("Direction"), {}},
        };
        return t;
    }();
    return dialogTemplate;
}

}  // namespace projkit::resources
