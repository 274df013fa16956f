// The Find UTM zone dialog: takes a latitude and a longitude in decimal degrees, tests them and
// shows the UTM zone of the place ("18S").
//
// Use: construct, set m_lat and m_long, DoModal(); on IDOK read m_zoneText, which is empty when
// no zone was found or typed (the caller then keeps the zone it had). OK checks only that both
// angles lie within -180..180 and that the zone has at most 3 characters; Find also requires
// -180..180 for the longitude and -80..84 for the latitude before it asks for the zone.
//
// Find is the default button until it has found a zone: Enter in a field runs Find, not OK, so
// that typing a place and pressing Enter shows its zone instead of closing the dialog without
// one. Once a zone is shown, OK is the default button again. The focus starts on Find when Lat
// and Long hold a place, else in Lat; Tab goes Lat, Long, Find, UTM Zone, OK, Cancel.
#pragma once

#include "platform/dialog.h"

#include <QString>

namespace projkit::dialogs {

class CFindZoneDlg : public platform::CDialog {
  public:
    // Without a parent the dialog is owned, when it runs, by the window open at that moment.
    explicit CFindZoneDlg(QWidget* parent = nullptr);
    ~CFindZoneDlg() override;

    float m_lat = 0.0f;   // degrees, north positive, single precision
    float m_long = 0.0f;  // degrees, east positive, single precision
    QString m_zoneText;   // the zone found, or typed; empty until then

    // Whether Find has shown a zone since the dialog opened.
    bool ZoneFound() const { return m_zoneFound; }

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::CDataExchange& dx) override;

    // The Find button: takes the fields, checks the angles and shows the zone of the place.
    void OnFind();

  private:
    // Makes the button id the one that Enter runs in the fields.
    void SetDefaultButton(int id);

    bool m_zoneFound = false;
};

}  // namespace projkit::dialogs
