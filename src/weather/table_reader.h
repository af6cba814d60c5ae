#pragma once

#include <map>
#include <optional>
#include <string>

#include "weather/weather_file.h"

// A measured table of the user's: any CSV with a header, its columns named by a map.
struct TableReading {
    // Heliora's names (time, ghi, dni, dhi, temp_air, wind_speed) to the table's; the time in
    // one column, or in two joined by a space ("DATE+TIME").
    std::map<std::string, std::string> columns;
    double zoneHours = 0;    // the time's zone, hours east of UTC
    std::string label;       // what the stamps label: start, middle or end of the interval
    double latitude = 0, longitude = 0, elevation = 0;  // the site: a table has none of its own
    std::optional<double> airTemperature, windSpeed;    // where the table has no such column
};

// "time=TIMESTAMP,ghi=GHI_Avg,…" into the map; nothing and the message where it is no such list.
std::optional<std::map<std::string, std::string>> ParseColumnMap(const std::string& text, std::string& error);

// The table read by its map: its times (ISO 8601, YYYY-MM-DD HH:MM[:SS] or MM/DD/YYYY
// HH:MM[:SS]) in the zone, each record's sun at the instant its label gives (the interval's
// middle for its start or end), its values checked as a file's; without temperature or wind
// the given values or 20 °C and 1 m/s, said. Nothing and the message naming the line at fault.
std::optional<WeatherFile> ReadWeatherTable(const std::string& content, const TableReading& reading,
                                            std::u16string& error);
