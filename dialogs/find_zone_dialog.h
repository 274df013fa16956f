// The Find UTM zone dialog: takes a latitude and a longitude in decimal degrees, tests them and
// shows the UTM zone of the place ("18S").
//
// Use: construct, set m_lat and m_long, DoModal(); on IDOK read m_zoneText. OK checks only that
// both angles lie within -180..180 and that the zone has at most 3 characters; Find also
// requires -180..180 for the longitude and -80..84 for the latitude before it asks for the zone.
#pragma once

#include "platform/dialog.h"

#include <QString>

class CFindZoneDlg : public platform::CDialog {
  public:
    // Without a parent the dialog is owned, when it runs, by the window open at that moment.
    explicit CFindZoneDlg(QWidget* parent = nullptr);
    ~CFindZoneDlg() override;

    float m_lat = 0.0f;   // degrees, north positive, single precision
    float m_long = 0.0f;  // degrees, east positive, single precision
    QString m_zoneText;   // the zone found, or typed; empty until then

  protected:
    void DoDataExchange(platform::CDataExchange& dx) override;

    // The Find button: takes the fields, checks the angles and shows the zone of the place.
    void OnFind();
};
