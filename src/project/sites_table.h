#pragma once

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
    std::optional<int> panelAzimuth;    // degrees from north through east
    std::optional<int> panelElevation;  // tilt, degrees
};

// Reads a sites table: a CSV (comma or semicolon; a semicolon table may write decimal
// commas) whose header names the columns name, latitude, longitude, elevation and time
// zone, and optionally panel azimuth and panel elevation, in any order. Every line after the
// header gives a row; a line that cannot be read gives a row with its error. Nothing and the
// message when the header is not such a header.
std::optional<std::vector<SiteRow>> ReadSitesTable(const std::string& content, std::u16string& error);

// The row's site into the records: name, the angles to whole minutes, elevation, time zone,
// and the panel's angles where the row gives them.
void ApplySiteRow(const SiteRow& row, CAParam& site, CYParam& yield);
