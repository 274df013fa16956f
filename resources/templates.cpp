/*
 * Builds the descriptions of two dialogs as plain data: a shared helper fills in the frame, and
 * each public function adds its own control list and the accessible names that refer to it. Each
 * description is built on the first call and kept in a function-local static, so later calls
 * return a reference to the same object. The functions share no other state and can be called in
 * either order.
 */
#include "resources/templates.h"

#include "resources/resource_ids.h"
#include "resources/version.h"

namespace projkit::resources {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;
using namespace platform;  // the style constants

namespace {

// A modal dialog with caption and system menu, placed by the platform (position 0, 0).
DialogTemplate ModalDialog(const char* caption, int cx, int cy) {
    // Position and font are not assigned here, so they keep whatever a default-constructed
    // DialogTemplate holds.
    DialogTemplate t;
    t.caption = QString::fromLatin1(caption);
    t.cx = cx;
    t.cy = cy;
    t.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    return t;
}

// ES_AUTOHSCROLL lets an entry run past the visible width of its field; without WS_TABSTOP, Tab
// would skip the field.
constexpr std::uint32_t kEditStyle = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;

}  // namespace

const DialogTemplate& AboutBoxTemplate() {
    static const DialogTemplate t = [] {
        DialogTemplate d = ModalDialog("About projkit", 239, 66);
        // The accessible entry below finds the icon by its position, 0, so the icon must stay
        // first; its -1 stands where other entries give a label's position.
        d.controls = {
            {IDC_STATIC, ControlKind::Icon, QString(), 7, 7, 21, 20, SS_ICON, IDR_MAINFRAME},
            {IDC_STATIC, ControlKind::StaticText, QStringLiteral("projkit Version 1.0"), 40, 10,
             119, 8, SS_LEFT | SS_NOPREFIX | WS_GROUP},
            {IDC_STATIC, ControlKind::StaticText, QString::fromLatin1(kLegalCopyright), 40, 25, 119,
             8, SS_LEFT | WS_GROUP},
            {IDOK, ControlKind::PushButton, QStringLiteral("OK"), 182, 7, 50, 14,
             BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
        };
        // The icon is the program's: a screen reader names it rather than reading "image".
        d.accessible = {{0, -1, QStringLiteral("projkit icon"), {}}};
        return d;
    }();
    return t;
}

const DialogTemplate& FindZoneTemplate() {
    static const DialogTemplate t = [] {
        DialogTemplate d = ModalDialog("Find UTM", 261, 138);
        // Row order matters twice: Tab visits OK, Cancel, Lat, Long, zone and then Find, and the
        // accessible entries below address rows by zero-based position. For example, {7, 6} ties
        // the zone edit to "UTM Zone:". Inserting or moving a row means renumbering those pairs;
        // ids could not replace them, because the labels all share IDC_STATIC.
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
            {IDC_FIND, ControlKind::PushButton, QStringLiteral("&Find"), 41, 78, 50, 14,
             BS_PUSHBUTTON | WS_TABSTOP},
        };
        // The fields' labels stand before both edits in template order.
        d.accessible = {{4, 2, {}, {}}, {5, 3, {}, {}}, {7, 6, {}, {}}};
        return d;
    }();
    return t;
}

}  // namespace projkit::resources
