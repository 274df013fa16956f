#include "dialogs/find_zone_dialog.h"

#include "engine/zone_finder.h"
#include "platform/announce.h"
#include "platform/data_exchange.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"

#include <QLineEdit>
#include <QPushButton>

namespace projkit::dialogs {

using namespace platform;
using namespace resources;

namespace {

// The fields take any angle of a full turn either way; the latitude's narrower band is Find's
// own test, so that OK can hand back a zone typed for any latitude.
constexpr float kAngleLimit = 180.0f;
// The longest zone text: a two-digit zone number and its band letter.
constexpr int kZoneTextChars = 3;

}  // namespace

CFindZoneDlg::CFindZoneDlg(QWidget* parent) : CDialog(FindZoneTemplate(), parent) {
    MapCommand(IDC_FIND, [this] { OnFind(); });
}

CFindZoneDlg::~CFindZoneDlg() = default;

bool CFindZoneDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_zoneFound = false;
    SetDefaultButton(IDC_FIND);
    if (auto* find = qobject_cast<QPushButton*>(GetDlgItem(IDC_FIND))) {
        find->setAutoDefault(true);
    }
    // Tab goes in reading order: the place, then Find and the zone it fills in, then the
    // buttons that close the dialog.
    QWidget* previous = nullptr;
    for (const int id : {IDC_LAT, IDC_LONG, IDC_FIND, IDC_ZONE, IDOK, IDCANCEL}) {
        QWidget* control = GetDlgItem(id);
        if (previous != nullptr && control != nullptr) {
            QWidget::setTabOrder(previous, control);
        }
        previous = control != nullptr ? control : previous;
    }
    // The focus starts where the user goes on: on Find when the place is there, else in Lat.
    const auto filled = [this](int id) {
        const auto* edit = qobject_cast<const QLineEdit*>(GetDlgItem(id));
        return edit != nullptr && !edit->text().trimmed().isEmpty();
    };
    const int first = filled(IDC_LAT) && filled(IDC_LONG) ? IDC_FIND : IDC_LAT;
    if (QWidget* control = GetDlgItem(first)) {
        control->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->selectAll();
        }
    }
    return false;
}

void CFindZoneDlg::SetDefaultButton(int id) {
    if (auto* button = qobject_cast<QPushButton*>(GetDlgItem(id))) {
        // The dialog takes the default from the button that had it.
        button->setDefault(true);
    }
}

void CFindZoneDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Text(dx, IDC_LAT, m_lat);
    DDV_MinMaxFloat(dx, m_lat, -kAngleLimit, kAngleLimit);
    DDX_Text(dx, IDC_LONG, m_long);
    DDV_MinMaxFloat(dx, m_long, -kAngleLimit, kAngleLimit);
    DDX_Text(dx, IDC_ZONE, m_zoneText);
    DDV_MaxChars(dx, m_zoneText, kZoneTextChars);
}

void CFindZoneDlg::OnFind() {
    // A refused field has been reported already; the tests below run on what the members hold.
    UpdateData(true);
    if (!projkit::IsValidLongitude(m_long)) {
        ShowMessage(QStringLiteral("Longitude must be between -180 and 180."), this);
        return;
    }
    if (!projkit::IsValidLatitude(m_lat)) {
        ShowMessage(QStringLiteral("Latitude must be between -80 and 84"), this);
        return;
    }
    char zone[projkit::kZoneTextCapacity] = {};
    projkit::FindUtmZone(zone, m_lat, m_long);
    m_zoneText = QString::fromLatin1(zone);
    UpdateData(false);
    // The zone appears where the user is not: a screen reader hears it.
    Announce(this, QStringLiteral("UTM Zone ") + m_zoneText);
    if (!m_zoneFound) {
        m_zoneFound = true;
        SetDefaultButton(IDOK);
        // Enter on the focused Find button now goes to OK as well: the zone is there to take.
        if (auto* find = qobject_cast<QPushButton*>(GetDlgItem(IDC_FIND))) {
            find->setAutoDefault(false);
        }
    }
}

}  // namespace projkit::dialogs
