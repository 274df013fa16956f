// The numbers by which the program's windows, controls and resources know each other.
#pragma once

namespace projkit::resources {

// Dialog templates.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_CONVERTER = 102;
inline constexpr int IDD_FINDZONE = 129;

// The program icon (16, 32, 48 and 64 pixels square, 16 colours) and the About item's text.
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr int IDS_ABOUTBOX = 101;

// The About item of the converter's system menu.
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;
// The Convert a file item of the same menu.
inline constexpr unsigned IDM_CONVERTFILE = 0x0020;

// Controls. The Find dialog reuses the converter's numbers for the fields it shares with it.
inline constexpr int IDC_SPHEROID = 1000;
inline constexpr int IDC_ZONE = 1001;
inline constexpr int IDC_FIND_ZONE = 1002;
inline constexpr int IDC_LL_TO_UTM = 1003;
inline constexpr int IDC_UTM_TO_LL = 1004;
inline constexpr int IDC_LAT = 1005;
inline constexpr int IDC_LONG = 1006;
inline constexpr int IDC_GRID_X = 1007;
inline constexpr int IDC_GRID_Y = 1008;
inline constexpr int IDC_CONVERT = 1009;
inline constexpr int IDC_FIND = 1011;
inline constexpr int IDC_LINK = 1016;
inline constexpr int IDC_DEG_MIN_SEC = 1018;
inline constexpr int IDC_DECIMAL = 1019;

}  // namespace projkit::resources
