#include "dialogs/converter_dlg.h"

#include "dialogs/about_box.h"
#include "dialogs/close_on_signal.h"
#include "dialogs/convert_file_dialog.h"
#include "dialogs/find_zone_dialog.h"
#include "dialogs/pasted_pair.h"
#include "engine/projection.h"
#include "platform/announce.h"
#include "platform/data_exchange.h"
#include "platform/message_box.h"
#include "platform/resource.h"
#include "point/pair.h"
#include "point/refusal.h"
#include "point/rules.h"
#include "point/zone.h"
#include "resources/converter_template.h"
#include "settings/settings_file.h"
#include "text/coordinate_text.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

namespace projkit::dialogs {

using namespace resources;

namespace {

// The settings a first start shows.
constexpr int kDefaultSpheroid = 2;  // Clarke 1866
// Until a Convert sets the record up for the selected spheroid, it is set up for this one.
constexpr projkit::SpheroidIndex kStartSpheroid = 2;

constexpr projkit::point::Zone kDefaultZone{18, 'S'};

QString ZonePrompt() {
    return QStringLiteral(
        "Please enter a UTM zone such as 18S: a zone number and a latitude band letter.");
}

QString AnglePrompt(int angleFormat) {
    if (angleFormat == projkit::kAngleDms) {
        return QStringLiteral("Please enter the angle as deg,min,sec, for example 34,12,33.55.");
    }
    return QStringLiteral("Please enter a number.");
}

// The zone of a zone field's text in any form the point service reads ("18S", "18 S", "018s";
// a character outside ASCII is never part of a zone, and its UTF-8 bytes are none of a zone's
// characters either).
std::optional<projkit::point::Zone> ReadZone(const QString& text) {
    projkit::point::Zone zone;
    if (projkit::point::ReadZone(text.toStdString(), projkit::point::ZoneReading{}, zone) !=
        projkit::point::Refusal::kNone) {
        return std::nullopt;
    }
    return zone;
}

QString CanonicalZone(const projkit::point::Zone& zone) {
    return QString::fromLatin1(zone.text().view());
}

// The control of the field a refusal names.
int FieldId(projkit::point::Field field) {
    switch (field) {
        case projkit::point::Field::kZone:
            return IDC_ZONE;
        case projkit::point::Field::kLongitude:
            return IDC_LONG;
        case projkit::point::Field::kUtmX:
            return IDC_GRID_X;
        case projkit::point::Field::kUtmY:
            return IDC_GRID_Y;
        case projkit::point::Field::kLatitude:
        case projkit::point::Field::kNone:
            break;
    }
    return IDC_LAT;
}

// A refused point's prompt: a number's range as the dialog layer words it, anything else in the
// converter's own words as a sentence.
QString PointPrompt(const projkit::point::Outcome& outcome) {
    projkit::point::Bounds bounds{};
    if (projkit::point::RangeOf(outcome.refusal, bounds)) {
        return platform::RangePrompt(bounds.lowest, bounds.highest);
    }
    QString words = QString::fromStdString(projkit::point::Describe(outcome));
    if (!words.isEmpty()) {
        words[0] = words[0].toUpper();
    }
    return words + QLatin1Char('.');
}

// The one table file (.csv or .txt) that a drag brings, or empty.
QString DroppedTable(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().front().isLocalFile()) {
        return {};
    }
    const QString path = data->urls().front().toLocalFile();
    if (!path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) &&
        !path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) {
        return {};
    }
    return path;
}

}  // namespace

CConverterDlg::CConverterDlg(QWidget* parent)
    : platform::CDialog(ConverterTemplate(), parent),
      m_projection(projkit::Engine::kLegacy, kStartSpheroid, kDefaultZone),
      m_zoneText(CanonicalZone(kDefaultZone)),
      m_latText(QStringLiteral("34.0")),
      m_longText(QStringLiteral("-75.0")),
      m_icon(platform::LoadIcon(IDR_MAINFRAME)) {
    MapCommand(IDC_CONVERT, [this] { OnConvert(); });
    MapCommand(IDC_FIND_ZONE, [this] { OnFindUtmZone(); });
    MapNotification(IDC_SPHEROID, platform::CBN_SELCHANGE, [this] { OnSelchangeSpheroid(); });
    MapCommand(platform::IDCANCEL, [this] { OnExit(); });
    setAcceptDrops(true);
}

CConverterDlg::~CConverterDlg() = default;

bool CConverterDlg::OnInitDialog() {
    // The base shows the members as constructed and attaches the link label and the list.
    platform::CDialog::OnInitDialog();

    if (platform::CSystemMenu* menu = GetSystemMenu()) {
        menu->AppendItem(IDM_CONVERTFILE, QStringLiteral("Convert a &file..."));
        const QString about = platform::LoadString(IDS_ABOUTBOX);
        if (!about.isEmpty()) {
            menu->AppendSeparator();
            menu->AppendItem(IDM_ABOUTBOX, about);
        }
    }
    SetIcon(m_icon, true);
    SetIcon(m_icon, false);

    if (!m_pairWatched) {
        m_pairWatched = true;
        for (const int id : {IDC_LAT, IDC_LONG}) {
            if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(id))) {
                new PastedPair(edit, [this](const QString& text) { return TakePair(text); });
            }
        }
    }

    // Each value of the file is checked on its own: one that is damaged starts with its default
    // (the list never empty, each group with a button checked), and the next save writes the
    // values the window shows.
    projkit::Settings defaults;
    defaults.zone = m_zoneText.toStdString();
    defaults.spheroid = kDefaultSpheroid;
    defaults.angleFormat = m_angleFormat;
    defaults.direction = m_direction;
    const projkit::Settings settings = projkit::ReadSettings(SettingsFile(), defaults).values;
    m_zoneText = QString::fromStdString(settings.zone);
    m_angleFormat = settings.angleFormat;
    m_direction = settings.direction;

    for (const char* name : projkit::kSpheroidNames) {
        m_spheroidCombo.AddString(QString::fromLatin1(name));
    }
    m_spheroidCombo.SetCurSel(settings.spheroid);

    if (const std::optional<projkit::point::Zone> zone = ReadZone(m_zoneText)) {
        m_projection = projkit::Projection(projkit::Engine::kLegacy, kStartSpheroid, *zone);
    }

    m_link.SetAddress(QString::fromLatin1(kMakerWebAddress));

    UpdateData(false);
    return true;
}

void CConverterDlg::DoDataExchange(platform::CDataExchange& dx) {
    using namespace platform;
    DDX_Control(dx, IDC_LINK, m_link);
    DDX_Control(dx, IDC_SPHEROID, m_spheroidCombo);
    DDX_Text(dx, IDC_GRID_X, m_gridX);
    DDX_Text(dx, IDC_GRID_Y, m_gridY);
    DDX_Text(dx, IDC_ZONE, m_zoneText);
    DDX_Radio(dx, IDC_LL_TO_UTM, m_direction);
    DDX_Radio(dx, IDC_DEG_MIN_SEC, m_angleFormat);
    DDX_Text(dx, IDC_LAT, m_latText);
    DDV_MaxChars(dx, m_latText, kAngleTextMax);
    DDX_Text(dx, IDC_LONG, m_longText);
    DDV_MaxChars(dx, m_longText, kAngleTextMax);
}

void CConverterDlg::OnConvert() {
    // A refused UTM X or UTM Y has been shown; the conversion runs on the previous values.
    const bool exchanged = UpdateData(true);

    const std::optional<projkit::point::Zone> zone = ReadZone(m_zoneText);
    if (!zone) {
        Refuse(IDC_ZONE, ZonePrompt(), exchanged);
        return;
    }
    // The field shows the zone as the window writes it ("18 S" becomes "18S").
    m_zoneText = CanonicalZone(*zone);
    platform::SetWindowText(GetDlgItem(IDC_ZONE), m_zoneText);
    const bool toGrid = m_direction == 0;
    float latitude = 0.0f;
    float longitude = 0.0f;
    if (toGrid && !ReadAngles(latitude, longitude, exchanged)) {
        return;
    }

    m_projection = projkit::Projection(
        projkit::Engine::kLegacy, projkit::EngineSpheroidOf(m_spheroidCombo.GetCurSel()), *zone);
    // A point the converter refuses changes no member: its field is shown selected.
    const auto refuse = [&](const projkit::point::Outcome& outcome) {
        Refuse(FieldId(projkit::point::FieldOf(outcome.refusal)), PointPrompt(outcome), exchanged);
    };
    if (toGrid) {
        const projkit::Projection::GridAnswer grid = m_projection.Forward(latitude, longitude);
        if (!grid.ok()) {
            refuse(grid.refusal());
            return;
        }
        m_gridX = grid.value().eastingMetres;
        m_gridY = grid.value().northingMetres;
    } else {
        const projkit::Projection::GeographicAnswer angles = m_projection.Inverse(m_gridX, m_gridY);
        if (!angles.ok()) {
            refuse(angles.refusal());
            return;
        }
        // The legacy engine's angles are single precision: their texts are the window's.
        const auto text = [this](double angle) {
            return QString::fromStdString(
                projkit::FormatCoordinate(m_angleFormat, static_cast<float>(angle)));
        };
        m_latText = text(angles.value().latitudeDegrees);
        m_longText = text(angles.value().longitudeDegrees);
    }
    UpdateData(false);
    AnnounceFields(toGrid ? std::initializer_list<int>{IDC_GRID_X, IDC_GRID_Y}
                          : std::initializer_list<int>{IDC_LAT, IDC_LONG});
}

void CConverterDlg::AnnounceFields(std::initializer_list<int> ids) {
    // The results change where the user is not: a screen reader hears them as shown.
    QStringList parts;
    for (const int id : ids) {
        const QWidget* field = GetDlgItem(id);
        if (field != nullptr) {
            parts << field->accessibleName() + QLatin1Char(' ') + platform::GetWindowText(field);
        }
    }
    platform::Announce(this, parts.join(QStringLiteral(", ")));
}

void CConverterDlg::OnFindUtmZone() {
    CFindZoneDlg find;
    const bool exchanged = UpdateData(true);
    float latitude = 0.0f;
    float longitude = 0.0f;
    if (!ReadAngles(latitude, longitude, exchanged)) {
        return;
    }
    find.m_lat = latitude;
    find.m_long = longitude;
    // OK with no zone found or typed leaves the window's zone as it was.
    if (find.DoModal() == platform::IDOK && !find.m_zoneText.trimmed().isEmpty()) {
        // The record takes the new zone at the next Convert.
        m_zoneText = find.m_zoneText;
        UpdateData(false);
        AnnounceFields({IDC_ZONE});
    }
}

void CConverterDlg::OnSelchangeSpheroid() {
    // The zone stays the one of the last Convert (or of the start); no field changes.
    m_projection = projkit::Projection(projkit::Engine::kLegacy,
                                       projkit::EngineSpheroidOf(m_spheroidCombo.GetCurSel()),
                                       m_projection.bandedZone());
}

std::filesystem::path CConverterDlg::SettingsFile() const {
    return m_settingsFile ? *m_settingsFile : projkit::SettingsFilePath();
}

void CConverterDlg::OnExit() {
    // Nothing keeps the window open: a field without a valid value keeps its last valid one,
    // silently, and the window closes.
    SaveValidData();
    const std::string zone = ZoneTextToSave().toStdString();
    const int spheroid = std::max(m_spheroidCombo.GetCurSel(), 0);
    std::error_code error;
    std::filesystem::path file;
    if (m_settingsFile) {
        file = *m_settingsFile;
        error = projkit::SaveSettings(file, zone, spheroid, m_angleFormat, m_direction);
    } else {
        file = projkit::SettingsFilePath();
        error = projkit::SaveSettings(zone, spheroid, m_angleFormat, m_direction);
    }
    if (error) {
        const QString text = QStringLiteral("The settings could not be saved in %1: %2.")
                                 .arg(QString::fromStdString(file.string()),
                                      QString::fromStdString(error.message()));
        // Nobody is there to read a box when the session ends: the terminal hears it.
        if (property(CloseOnSignal::kRequestProperty).toBool()) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        } else {
            platform::ShowMessage(text, this);
        }
    }
    EndDialog(platform::IDOK);
}

QString CConverterDlg::ZoneTextToSave() const {
    if (const std::optional<projkit::point::Zone> zone = ReadZone(m_zoneText)) {
        return CanonicalZone(*zone);
    }
    // The zone the projection was last set up with: the start's or the last Convert's.
    return CanonicalZone(m_projection.bandedZone());
}

void CConverterDlg::OnSysCommand(unsigned commandId) {
    if ((commandId & 0xFFF0u) == IDM_ABOUTBOX) {
        CAboutBox about;
        about.DoModal();
        return;
    }
    if ((commandId & 0xFFF0u) == IDM_CONVERTFILE) {
        OnConvertFile();
        return;
    }
    platform::CDialog::OnSysCommand(commandId);
}

void CConverterDlg::keyPressEvent(QKeyEvent* event) {
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    // In a field the keys open the field's own menu (cut, copy, paste), as a right click there
    // does.
    if ((menuKey || shiftF10) && qobject_cast<QLineEdit*>(focusWidget()) != nullptr) {
        QWidget* const field = focusWidget();
        const QPoint at(0, field->height());
        QContextMenuEvent request(QContextMenuEvent::Keyboard, at, field->mapToGlobal(at));
        QCoreApplication::sendEvent(field, &request);
        return;
    }
    platform::CSystemMenu* menu = GetSystemMenu();
    if ((menuKey || shiftF10) && menu != nullptr) {
        // Opens at the control that has the focus, where the user is looking.
        const QWidget* focus = focusWidget() != nullptr ? focusWidget() : this;
        menu->Menu()->exec(focus->mapToGlobal(QPoint(0, focus->height())));
        return;
    }
    platform::CDialog::keyPressEvent(event);
}

void CConverterDlg::OnConvertFile(const QString& input) {
    // The window's choices as its controls show them now; the dialog changes none of them.
    const auto checked = [this](int id) {
        const auto* button = qobject_cast<const QAbstractButton*>(GetDlgItem(id));
        return button != nullptr && button->isChecked();
    };
    filejob::FormChoices opening;
    opening.input = input;
    opening.conversion.direction =
        checked(IDC_UTM_TO_LL) ? batch::Direction::kInverse : batch::Direction::kForward;
    batch::SetWindowAngles(opening.conversion, checked(IDC_DEG_MIN_SEC));
    opening.conversion.spheroid = m_spheroidCombo.GetCurSel();
    if (const auto* zone = qobject_cast<const QLineEdit*>(GetDlgItem(IDC_ZONE))) {
        opening.conversion.zone = zone->text().trimmed().toStdString();
    }
    ConvertFileDialog file(opening, this);
    file.exec();
}

void CConverterDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedTable(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void CConverterDlg::dropEvent(QDropEvent* event) {
    const QString path = DroppedTable(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // The dialog runs a loop of its own: it opens after the drop has ended.
    QTimer::singleShot(0, this, [this, path] { OnConvertFile(path); });
}

bool CConverterDlg::TakePair(const QString& text) {
    // The window's format as its buttons show it now, not as the last exchange left it.
    const auto* dms = qobject_cast<const QAbstractButton*>(GetDlgItem(IDC_DEG_MIN_SEC));
    const int format =
        dms != nullptr && dms->isChecked() ? projkit::kAngleDms : projkit::kAngleDecimal;
    const std::string bytes = text.trimmed().toStdString();
    // A text that is wholly one angle of the window's format is the field's, as pasted
    // ("34,12,33.55", "34,12").
    const projkit::point::AngleForm form = format == projkit::kAngleDms
                                               ? projkit::point::AngleForm::kDms
                                               : projkit::point::AngleForm::kDecimal;
    float angle = 0.0f;
    if (bytes.empty() || projkit::point::ReadAngle(bytes, form, projkit::point::Axis::kAngle,
                                                   angle) == projkit::point::Refusal::kNone) {
        return false;
    }
    float latitude = 0.0f;
    float longitude = 0.0f;
    if (projkit::point::ReadPair(bytes, latitude, longitude) != projkit::point::Refusal::kNone) {
        return false;
    }
    auto* lat = qobject_cast<QLineEdit*>(GetDlgItem(IDC_LAT));
    auto* lon = qobject_cast<QLineEdit*>(GetDlgItem(IDC_LONG));
    if (lat == nullptr || lon == nullptr) {
        return false;
    }
    // Both in the window's format, with the digits that keep the pasted point: the shortest
    // decimal text of the single-precision value Convert will read, or seconds to 1/100 (15 cm
    // at most). The window's six significant digits would move it by up to a metre.
    const auto fieldText = [format](float angle) {
        char chars[projkit::kCoordinateTextMax + 8];
        char* const last = chars + sizeof chars;
        char* const end = format == projkit::kAngleDms
                              ? projkit::FormatCoordinateTo(chars, last, format, angle, 2)
                              : std::to_chars(chars, last, angle).ptr;
        return QString::fromLatin1(chars, static_cast<int>(end - chars));
    };
    lat->setText(fieldText(latitude));
    lon->setText(fieldText(longitude));
    return true;
}

bool CConverterDlg::ReadAngles(float& latitude, float& longitude, bool exchanged) {
    // Each field is read whole: "34,5", "35x" or "34 12 33.55" would otherwise convert as 34 or
    // 35, with the field still showing what was typed. The window's own texts, its uncarried
    // seconds of 60 among them, read back to the same angles as ever.
    using projkit::point::Axis;
    const projkit::point::AngleForm form = m_angleFormat == projkit::kAngleDms
                                               ? projkit::point::AngleForm::kDms
                                               : projkit::point::AngleForm::kDecimal;
    const auto read = [form](const QString& text, Axis axis, float& angle) {
        return projkit::point::ReadAngle(text.toStdString(), form, axis, angle,
                                         projkit::point::Seconds::kUpToSixty) ==
               projkit::point::Refusal::kNone;
    };
    if (!read(m_latText, Axis::kLatitude, latitude)) {
        Refuse(IDC_LAT, AnglePrompt(m_angleFormat), exchanged);
        return false;
    }
    if (!read(m_longText, Axis::kLongitude, longitude)) {
        Refuse(IDC_LONG, AnglePrompt(m_angleFormat), exchanged);
        return false;
    }
    return true;
}

void CConverterDlg::Refuse(int id, const QString& message, bool exchanged) {
    if (!exchanged) {
        // The exchange refused UTM X or UTM Y, whose field still shows the refused text: the
        // members are shown back first (the display a command closes with), which puts back
        // only that field, every other field having been taken.
        UpdateData(false);
    }
    QWidget* const field = GetDlgItem(id);
    platform::ShowMessage(platform::NamedPrompt(field, message), this);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
}

}  // namespace projkit::dialogs
