#pragma once

#include <optional>
#include <string>
#include <vector>

// Horizon profiles written by other tools, converted to the program's convention (azimuth
// from north through east, elevation above the horizontal, both in degrees):
// - PVGIS's horizon profile as JSON: the list outputs.horizon_profile of {"A": azimuth,
//   "H_hor": height}, azimuth from south (0 south, −90 east, 90 west);
// - PVGIS's horizon profile as text: a tab-separated table whose header names the columns
//   A and H_hor, site information before it and notes after it, azimuth from south;
// - PVGIS's basic output: the lines "A<TAB>H_hor" without a header, azimuth from south,
//   told from the program's own lines by its azimuths ascending from −180 on the first
//   line to 180 on the last;
// - CSV: a header naming an azimuth and an elevation column (pvlib's horizon_azimuth and
//   horizon_elevation or horizon_angles among others; an unnamed or index column is
//   skipped), azimuth from north; PVGIS's own names A and H_hor mean azimuth from south.
//   Comma or semicolon separated (a semicolon file may write decimal commas).
enum class HorizonFormat { kOwn, kPvgisJson, kPvgisText, kPvgisBasic, kCsv };

// The format of a file's content; kOwn (the program's .hor lines) for a file named *.hor
// and where no other fits.
HorizonFormat DetectHorizonFormat(const std::string& content, const std::string& path);

struct HorizonFilePoint {
    double azimuth = 0;    // degrees from north through east
    double elevation = 0;  // degrees
    int line = 0;          // the line it came from (for JSON: the list entry, from 1)
};

// The points of a file in one of the other tools' formats, in the file's order; nothing and
// a message naming the line where the file cannot be read so.
std::optional<std::vector<HorizonFilePoint>> ParseForeignHorizon(HorizonFormat format, const std::string& content,
                                                                  std::u16string& error);
