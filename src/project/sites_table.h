#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "project/aparam.h"
#include "project/yparam.h"

// A site of a sites table, as read.
struct SiteRow {
    int line = 0;              // the line of the table it came from
    std::u16string name;
    std::u16string error;      // why the line cannot be read; empty when it can
    double latitude = 0;       // decimal degrees, negative south
    double longitude = 0;      // decimal degrees, negative west
    double elevation = 0;      // metres above sea level
    double timeZone = 0;       // hours from Greenwich, negative west
    std::optional<double> panelAzimuth;    // degrees from north through east
    std::optional<double> panelElevation;  // tilt, degrees
    // The field's own where the row gives them (empty or nothing: the project's).
    std::u16string weather;          // the weather file: a name under the batch's folder, or a path
    std::optional<double> pitch;     // metres between the rows
    std::optional<int> rows, panels;  // rows, and panels per row
    std::optional<int> pmpp;         // W, a panel's rated power
    std::u16string horizon;          // a horizon file
    std::u16string tracker;          // fixed, single or dual
};

// At most this many sites are read from one table (each takes some 300 bytes).
inline constexpr size_t kMaxSites = 1'000'000;

// How a sites table is read beyond its content.
struct SitesReading {
    std::function<bool(int line)> keep;  // the lines to read (a shard's); every line without it
    std::u16string* warning = nullptr;   // receives a note of the header's unknown columns
};

// Reads a sites table: a CSV (comma or semicolon; a semicolon table may write decimal
// commas) whose header names the columns name, latitude, longitude, elevation and time
// zone, and optionally panel azimuth (azimuth) and panel elevation (tilt), weather, pitch,
// rows, panels, pmpp, horizon and tracker, in any order. The panel's angles are whole
// degrees, or any degrees with `decimalAngles`; rows, panels and pmpp whole numbers. Every
// line after the header gives a row; a line that cannot be read gives a row with its error.
// Nothing and the message when the header is not such a header (a column named twice, such
// as both lat and latitude, or a required one missing) or the table holds more than
// kMaxSites sites; the header's unknown columns are left out with a warning.
std::optional<std::vector<SiteRow>> ReadSitesTable(const std::string& content, std::u16string& error,
                                                   bool decimalAngles = false, const SitesReading& reading = {});

// The row's site into the records: name, the angles to whole minutes, elevation, time zone,
// and the panel's angles (to whole degrees), the rows, the panels and their rated power
// where the row gives them.
void ApplySiteRow(const SiteRow& row, CAParam& site, CYParam& yield);
