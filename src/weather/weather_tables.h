#pragma once

#include <string>
#include <utility>
#include <vector>

#include "weather/weather_run.h"

// A weather run's results as heliora-cli's JSON and hourly CSV and the Python module give
// them, named once for all.

// The run's totals after its bars, in order: ghi_kwh_m2 … performance_ratio.
std::vector<std::pair<const char*, double>> WeatherTotals(const WeatherResult& result);

// A column of the hourly table: a record's UTC instant (seconds), a number (NaN where it has
// none: a tracker's rotation with the sun down, fixed rows), or the group's letter.
struct HourColumn {
    enum Kind { kTime, kNumber, kGroup };
    const char* name;
    Kind kind;
    double (*value)(const WeatherHour& hour);  // the time's or the number's
};
// The columns of --hourly in their order: time_utc, sun_time_utc, zenith … p_dc_kwh, p_ac_kwh.
const std::vector<HourColumn>& WeatherHourColumns();
