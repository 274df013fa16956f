// CConverterDlg, the converter window: the program's one main window, in which the user picks a
// spheroid, types a UTM zone, chooses the direction and the angle format, types coordinates and
// presses Convert.
//
// Commands (the dialog's message map):
//   Convert (also Enter)        OnConvert
//   Find UTM Zone ...           OnFindUtmZone
//   a choice in the spheroid list  OnSelchangeSpheroid
//   Exit, Esc, the close box, the context menu's Close, a termination request
//                               OnExit: saves the settings (a field without a valid value
//                               keeps its last valid one), says once where and why they could
//                               not be saved, and always closes
//   About (the window menu: a right click on the background, the context-menu key or
//   Shift+F10)                  opens the About box
//   Convert a file... (the window menu), a .csv or .txt file dropped on the window
//                               OnConvertFile: the Convert file dialog, with the window's
//                               direction, angle format, spheroid and zone
//
// Every command starts by taking the fields into the members (UpdateData(true)). A UTM X or
// UTM Y text that is not a number is refused there ("UTM X: Please enter a number.") and the
// command goes on with the previous value of that field alone, which its closing display then
// shows again; every other field is taken as typed. Two refusals are the converter's own and
// stop the command with nothing changed but the focus: a Lat or Long text that gives no angle
// (Convert from latitude and longitude, Find UTM Zone), and a zone text that is not a zone
// (Convert). Every prompt starts with the name of the field it is about. The zone field reads
// the forms the point service reads ("18 S", "018S") and Convert writes its canonical form back.
#pragma once

#include "engine/projection.h"
#include "link/link_label.h"
#include "platform/combo_box.h"
#include "platform/dialog.h"
#include "point/zone.h"
#include "projkit/projection.h"

#include <QIcon>
#include <QString>

#include <filesystem>
#include <initializer_list>
#include <optional>

namespace projkit::dialogs {

class CConverterDlg : public platform::CDialog {
  public:
    // Longest Lat or Long text.
    static constexpr int kAngleTextMax = 32;

    // The icon is loaded here; the settings are read when the window is created.
    explicit CConverterDlg(QWidget* parent = nullptr);
    ~CConverterDlg() override;

    // Reads and writes the settings in file instead of the program's own settings file
    // (tests, and the screenshots, which must not touch the user's settings). Call before the
    // window is created.
    void SetSettingsFile(std::filesystem::path file) { m_settingsFile = std::move(file); }

    void OnConvert();
    void OnFindUtmZone();
    void OnSelchangeSpheroid();
    void OnExit();
    // Opens the Convert file dialog on input (none: the user types or browses for it).
    void OnConvertFile(const QString& input = QString());

    // The record as the last start, Convert or spheroid change set it up.
    const projkit::ProjectionParams& Projection() const { return m_projection.record(); }
    // The selected position of the spheroid list, -1 when nothing is selected.
    int SelectedSpheroid() const { return m_spheroidCombo.GetCurSel(); }
    link::LinkLabel& Link() { return m_link; }

    // The members the fields show (read by tests; the commands own them).
    double GridX() const { return m_gridX; }
    double GridY() const { return m_gridY; }
    const QString& ZoneText() const { return m_zoneText; }
    int Direction() const { return m_direction; }
    int AngleFormat() const { return m_angleFormat; }
    const QString& LatText() const { return m_latText; }
    const QString& LongText() const { return m_longText; }

    // The zone text that the settings file gets, in its canonical form: the typed one when it
    // is a zone; otherwise the zone of the last conversion (or of the start).
    QString ZoneTextToSave() const;
    // The settings file this window reads and writes.
    std::filesystem::path SettingsFile() const;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::CDataExchange& dx) override;
    void OnSysCommand(unsigned commandId) override;
    // The keyboard's context-menu key and Shift+F10 open the focused field's own menu, or the
    // window menu elsewhere, as a right click does.
    void keyPressEvent(QKeyEvent* event) override;
    // One .csv or .txt file dropped on the window opens the Convert file dialog with it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Reads m_latText and m_longText in the chosen angle format; when one gives no angle,
    // refuses its field (Refuse) and returns false. exchanged: what UpdateData(true) returned.
    bool ReadAngles(float& latitude, float& longitude, bool exchanged);
    // A latitude and longitude pasted (or dropped) into Lat or Long as one text: both fields
    // get them, in the window's format; false, and nothing changed, for any other text.
    bool TakePair(const QString& text);
    // Refuses the member of edit id: the message, then the focus on the edit, text selected.
    // When the command's exchange was stopped by a refused UTM X or UTM Y (exchanged false),
    // the members are shown back first, so that the edit shows the member's refused text
    // rather than a correction the exchange never reached.
    void Refuse(int id, const QString& message, bool exchanged);
    // Says the fields' names and texts to a screen reader ("UTM X 500000, UTM Y 3762156").
    void AnnounceFields(std::initializer_list<int> ids);

    // The window's engine in the zone of the start or the last Convert.
    projkit::Projection m_projection;
    link::LinkLabel m_link;
    platform::CComboBox m_spheroidCombo;
    double m_gridX = 0.0;
    double m_gridY = 0.0;
    QString m_zoneText;
    int m_direction = 0;
    int m_angleFormat = 1;
    QString m_latText;
    QString m_longText;
    QIcon m_icon;
    std::optional<std::filesystem::path> m_settingsFile;
    bool m_pairWatched = false;  // Lat and Long take a pasted pair
};

}  // namespace projkit::dialogs
