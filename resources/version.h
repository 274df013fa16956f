// The program's identity: its version record and the maker's notice.
#pragma once

namespace resources {

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionPatch = 0;
inline constexpr int kVersionBuild = 1;

inline constexpr char kFileVersion[] = "1, 0, 0, 1";
inline constexpr char kProductVersion[] = "1, 0, 0, 1";
inline constexpr char kFileDescription[] = "UTM Projection Utility";
inline constexpr char kInternalName[] = "projkit";
inline constexpr char kProductName[] = "Tessivon UTM";
inline constexpr char kCompanyName[] = "Tessivon";
// The maker's notice: one line, short enough for the About box's line.
inline constexpr char kLegalCopyright[] = "Copyright (C) Tessivon";

// The strings of the record are English (United States), Unicode: language 1033, code page
// 1200.
inline constexpr int kLanguage = 1033;
inline constexpr int kCodePage = 1200;

}  // namespace resources
