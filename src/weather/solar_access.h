#pragma once

#include <array>
#include <optional>
#include <string>

#include "weather/weather_run.h"

// Solar access figures of a panel field as installers and incentive programmes use them
// (Solmetric's definitions, "SunEye user's guide"): per month and for the year,
// - solar access: the share of the plane's direct irradiation that the horizon profile (when
//   the project applies it) and the rows (with row shading on) let through;
// - TOF, the tilt and orientation factor: the plane's irradiation (direct, sky and ground,
//   unshaded) over that of the unshaded fixed plane of the best tilt and azimuth for the
//   site over the year (on trackers it may pass 1);
// - TSRF, the total solar resource fraction: solar access × TOF.
struct AccessFigures {
    std::optional<double> solarAccess;  // none without direct light (a polar night)
    std::optional<double> tof;          // none without light
    std::optional<double> Tsrf() const;
};

struct SolarAccessResult {
    bool fromWeather = false;  // a weather file's records, or the clear-sky model
    double bestTilt = 0, bestAzimuth = 0;  // degrees: the best fixed plane of the year
    std::array<AccessFigures, 12> months;
    AccessFigures year;
    std::u16string refusal;  // why the weather file cannot give a year; nothing computed
};

// From a weather file's year of records: each record's exact sun at the project's site, its
// direct light and its sky (by the options' model) and ground light on the planes; the
// month of a record is that of its sun's instant in the project's local standard time. The
// best plane is searched on the year's irradiation: every 5° of tilt (0 … 90) and azimuth,
// then every 1° and every 0.1° around the best so far, the field's own plane a candidate too.
SolarAccessResult WeatherSolarAccess(const YieldInputs& inputs, const WeatherFile& file, const WeatherOptions& options);

// From the clear-sky model: the sun every 10 minutes of local standard time of every day of
// the project's year, its direct light weighted by the month's relative sunshine hours as
// the clear-sky yield weighs it (no sky or ground light: the model has none), the best
// plane searched as above.
SolarAccessResult ClearSkySolarAccess(const YieldInputs& inputs, const FieldMount& mount);
