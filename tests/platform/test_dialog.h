// A small dialog that uses every part of the dialog layer, for the platform tests.
#pragma once

#include "platform/combo_box.h"
#include "platform/data_exchange.h"
#include "platform/dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <vector>

namespace projkit::platform::testing {

inline constexpr int kIdName = 100;    // text, at most 3 characters
inline constexpr int kIdGrid = 101;    // double
inline constexpr int kIdAngle = 102;   // float, -180..180
// The ids of a group must stay consecutive: the template makes the second button kIdFirstA + 1, so
// 104 and 106 are taken although no constant names them.
inline constexpr int kIdFirstA = 103;  // radio group A: 103, 104
inline constexpr int kIdFirstB = 105;  // radio group B: 105, 106
inline constexpr int kIdList = 107;    // drop-down list
inline constexpr int kIdApply = 108;   // a push button with a handler
inline constexpr int kIdLink = 109;    // a static text attached to a control object

// The template is built on the first call and then shared, so the reference stays valid for later
// dialogs.
inline const DialogTemplate& ExchangeTemplate() {
    static const DialogTemplate dialogTemplate = [] {
        DialogTemplate t;
        t.caption = QStringLiteral("Exchange");
        t.cx = 200;
        t.cy = 120;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        using K = ControlKind;
        // Order matters here: WS_GROUP opens a group that runs up to the next control carrying it.
        // A0 and A1 are thus one radio group, B0 ends it and starts the second, and the list ends
        // that one.
        t.controls = {
            {IDOK, K::PushButton, QStringLiteral("OK"), 140, 100, 50, 14,
             BS_DEFPUSHBUTTON | WS_TABSTOP},
            {IDCANCEL, K::PushButton, QStringLiteral("Cancel"), 85, 100, 50, 14, WS_TABSTOP},
            {IDC_STATIC, K::StaticText, QStringLiteral("Name:"), 7, 9, 30, 8, WS_GROUP},
            {kIdName, K::Edit, QString(), 40, 7, 40, 14, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP},
            {kIdGrid, K::Edit, QString(), 40, 25, 60, 14, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP},
            {kIdAngle, K::Edit, QString(), 40, 43, 60, 14, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP},
            {kIdFirstA, K::RadioButton, QStringLiteral("A0"), 110, 7, 30, 10,
             BS_AUTORADIOBUTTON | WS_GROUP},
            {kIdFirstA + 1, K::RadioButton, QStringLiteral("A1"), 145, 7, 30, 10,
             BS_AUTORADIOBUTTON},
            {kIdFirstB, K::RadioButton, QStringLiteral("B0"), 110, 25, 30, 10,
             BS_AUTORADIOBUTTON | WS_GROUP},
            {kIdFirstB + 1, K::RadioButton, QStringLiteral("B1"), 145, 25, 30, 10,
             BS_AUTORADIOBUTTON},
            {kIdList, K::ComboBox, QString(), 110, 43, 80, 60,
             CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP},
            {kIdApply, K::PushButton, QStringLiteral("&Apply"), 7, 100, 50, 14, WS_TABSTOP},
            {kIdLink, K::StaticText, QStringLiteral("www.example.org"), 7, 70, 90, 8,
             SS_RIGHT | SS_CENTERIMAGE},
            {IDC_STATIC, K::GroupBox, QString(), 105, 2, 90, 36, WS_GROUP},
        };
        return t;
    }();
    return dialogTemplate;
}

// Stands for a control class that takes over a dialog's control, as a link label does.
class FakeAttachable {
  public:
    bool IsAttached() const { return widget != nullptr; }
    void Attach(QWidget* w) {
        widget = w;
        // DoDataExchange passes m_link to DDX_Control on each run, so the count tells a single
        // attachment from repeated ones, which IsAttached cannot.
        ++attachCount;
    }
    QWidget* widget = nullptr;
    int attachCount = 0;
};

class ExchangeDialog : public CDialog {
  public:
    ExchangeDialog() : CDialog(ExchangeTemplate()) {
        MapCommand(kIdApply, [this] { ++applyCount; });
        MapNotification(kIdList, CBN_SELCHANGE, [this] { ++selectionChanges; });
    }

    // Each DDV call follows the DDX_Text of its field because it tests the member, which has its
    // new value only after the transfer from the edit. An angle of 200 lies outside -180..180, and
    // "abcd" is one character over the limit.
    void DoDataExchange(CDataExchange& dx) override {
        DDX_Control(dx, kIdLink, m_link);
        DDX_Control(dx, kIdList, m_list);
        DDX_Text(dx, kIdGrid, m_grid);
        DDX_Text(dx, kIdAngle, m_angle);
        DDV_MinMaxFloat(dx, m_angle, -180.0f, 180.0f);
        DDX_Radio(dx, kIdFirstA, m_choiceA);
        DDX_Radio(dx, kIdFirstB, m_choiceB);
        DDX_Text(dx, kIdName, m_name);
        DDV_MaxChars(dx, m_name, 3);
    }

    // The id is stored before the base class acts on it, so sysCommands has it even if the base
    // closes the dialog.
    void OnSysCommand(unsigned commandId) override {
        sysCommands.push_back(commandId);
        CDialog::OnSysCommand(commandId);
    }

    using CDialog::MapCommand;

    FakeAttachable m_link;
    CComboBox m_list;
    double m_grid = 0.0;
    float m_angle = 0.0f;
    // An index into the group, not a control id: 0 stands for A0 and 1 for A1. Group B starts at
    // -1, with neither button chosen.
    int m_choiceA = 0;
    int m_choiceB = -1;
    QString m_name;

    int applyCount = 0;
    int selectionChanges = 0;
    std::vector<unsigned> sysCommands;
};

// Gives null when the widget with this id is not of the requested class, so the id and Widget must
// match the template.
template <typename Widget>
Widget* Control(const CDialog& dialog, int id) {
    return qobject_cast<Widget*>(dialog.GetDlgItem(id));
}

inline QLineEdit* Edit(const CDialog& dialog, int id) {
    return Control<QLineEdit>(dialog, id);
}

}  // namespace projkit::platform::testing
