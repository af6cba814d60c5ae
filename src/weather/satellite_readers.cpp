/*
 * Recognises two text formats of satellite irradiance series and reads each into a WeatherFile. A
 * reader takes the site and the column positions from the head lines, then turns each non-blank
 * line into a record and a label, which TakeChecked tests and appends. CheckSeriesSteps then
 * settles the step from the stamps, and the records' sun times are set half a step from them,
 * before TakeSunAtLitMiddles runs. The first failure leaves its message in `error` and returns
 * nothing. IsSolarAnywhere must hold before ReadSolarAnywhere is called, since that reader indexes
 * the first two lines unchecked.
 */
#include "weather/satellite_readers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "project/table_text.h"
#include "project/text.h"
#include "weather/lit_middle.h"
#include "weather/extra_columns.h"
#include "weather/record_checks.h"

using namespace record_checks;

namespace {

// The names stand in the order of FieldNames (global, direct, diffuse, temperature, wind); the
// range messages of RecordChecks pick them by that position.
constexpr FieldNames kSolarAnywhereFields{"Global Horizontal Irradiance", "Direct Normal Irradiance",
                                          "Diffuse Horizontal Irradiance", "AmbientTemperature", "WindSpeed"};
constexpr FieldNames kCamsFields{"GHI", "BNI", "DHI", "temperature", "wind speed"};

// The warning of a file that gives no air temperature or wind speed, for the values taken.
std::u16string DefaultsNote(bool air, bool wind) {
    // Called with at least one of the two true: the last return takes it for granted that the wind
    // is what is missing.
    if (air && wind)
        return FormatText("The weather file gives no air temperature and no wind speed: the runs take %g °C and %g m/s.",
                          kDefaultAirTemperature, kDefaultWindSpeed);
    if (air) return FormatText("The weather file gives no air temperature: the runs take %g °C.", kDefaultAirTemperature);
    return FormatText("The weather file gives no wind speed: the runs take %g m/s.", kDefaultWindSpeed);
}

// "MM/DD/YYYY HH:MM" into the label's date and time.
bool UsDateTime(const std::string& text, RecordLabel& label) {
    // The length is tested first, which keeps the fixed positions within the text. Hour 24 is let
    // through for HourOfNextDay to turn; whether month and day form a date is left to
    // RecordChecks::Check.
    return text.size() == 16 && text[2] == '/' && text[5] == '/' && text[10] == ' ' && text[13] == ':' &&
           ParseInteger(text.substr(0, 2), label.month) && ParseInteger(text.substr(3, 2), label.day) &&
           ParseInteger(text.substr(6, 4), label.year) && ParseInteger(text.substr(11, 2), label.hour) &&
           ParseInteger(text.substr(14, 2), label.minute) && label.hour >= 0 && label.hour <= 24 &&
           label.minute >= 0 && label.minute <= 59;
}

// "YYYY-MM-DDTHH:MM:SS[.s]" into the label's date and time.
bool IsoDateTime(std::string_view text, RecordLabel& label) {
    double second = 0;
    // Seconds may have a fraction but must come to 0: "2020-01-01T00:15:00.0" is taken,
    // "2020-01-01T00:15:30" is not. Hour 24 is refused here, unlike in UsDateTime.
    return text.size() >= 19 && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' &&
           text[16] == ':' && ParseInteger(text.substr(0, 4), label.year) && ParseInteger(text.substr(5, 2), label.month) &&
           ParseInteger(text.substr(8, 2), label.day) && ParseInteger(text.substr(11, 2), label.hour) &&
           ParseInteger(text.substr(14, 2), label.minute) && ParseTableNumber(text.substr(17), false, second) &&
           second == 0 && label.hour >= 0 && label.hour <= 23 && label.minute >= 0 && label.minute <= 59;
}

}  // namespace

bool IsSolarAnywhere(const std::vector<std::string_view>& lines) {
    // More than two lines means a site line, a header and at least one line after them, so the
    // reader's use of the first two stays in bounds.
    return lines.size() > 2 && lines[1].starts_with("ObservationTime(");
}

// SolarAnywhere's downloads (Clean Power Research, "SolarAnywhere data", the SA format): a
// site line (its id, name, state, time zone, latitude, longitude, elevation and a note whose
// "Averaging Method" tells what the stamps label), the header, then the records stamped in
// local standard time (ObservationTime(LST)) or UTC (ObservationTime(GMT)), each the mean of
// its interval: its sun at the interval's middle.
std::optional<WeatherFile> ReadSolarAnywhere(const std::vector<std::string_view>& lines, std::u16string& error) {
    WeatherFile file;
    file.m_strFormat = u"SolarAnywhere";
    const std::vector<std::string> site = SplitFields(lines[0], ',');
    double zone = 0;
    // The site's values are found by position alone: 3 the zone, 4 the latitude, 5 the longitude,
    // 6 the elevation. Eight fields are required because the note is read at 7.
    if (site.size() < 8 || !ParseTableNumber(site[3], false, zone) || !ParseTableNumber(site[4], false, file.m_dLatitude) ||
        !ParseTableNumber(site[5], false, file.m_dLongitude) || !ParseTableNumber(site[6], false, file.m_dElevation) ||
        std::fabs(zone) > kMaxTimeZone) {
        error = LineError(1, "The site line must give the time zone (-14 … 14 h), latitude, longitude and elevation.");
        return std::nullopt;
    }
    file.m_optZoneHours = zone;
    // The stamps label the interval's end or its start.
    const std::string& note = site[7];
    const bool end = note.find("Averaging Method: End of Period") != std::string::npos;
    // A note with neither phrase is refused, since the sun would otherwise be put on a guessed
    // side of the stamp, a whole step off if wrong.
    if (!end && note.find("Averaging Method: Beginning of Period") == std::string::npos) {
        error = LineError(1, "The site line's note must give the Averaging Method: End of Period or Beginning of Period.");
        return std::nullopt;
    }
    file.m_strLabel = end ? u"end" : u"start";
    const std::vector<std::string> header = SplitFields(lines[1], ',');
    // The name must match in full to count as UTC; with any other the stamps are shifted by the
    // site's zone.
    const bool utc = header[0] == "ObservationTime(GMT)";
    // Matches the start of a name, so a unit after it does not matter. The first match wins, and a
    // name not found gives the header's size, which the test below relies on.
    const auto column = [&](std::string_view prefix) {
        return static_cast<size_t>(std::find_if(header.begin(), header.end(),
                                                [&](const std::string& h) { return h.starts_with(prefix); }) -
                                   header.begin());
    };
    const size_t g = column("Global Horizontal Irradiance"), b = column("Direct Normal Irradiance"),
                 d = column("Diffuse Horizontal Irradiance"), t = column("AmbientTemperature ("), w = column("WindSpeed (");
    // Liquid precipitation in kg/m² is mm of water; the snow's depth in m.
    const ExtraColumnReader extras = ExtraColumnReader::OfHeader(
        header, {{EXTRA_ALBEDO, "Albedo"}, {EXTRA_RELATIVE_HUMIDITY, "Relative Humidity (%)"},
                 {EXTRA_PRECIPITATION, "Liquid Precipitation (kg/m2)"}, {EXTRA_SNOW_DEPTH, "Snow Depth (m)", 100}});
    // A missing column has the largest index possible, so one test of the maximum covers all five.
    if (std::max({g, b, d, t, w}) >= header.size()) {
        error = LineError(2, "The header must name the global, direct and diffuse irradiance, the AmbientTemperature and "
                             "the WindSpeed.");
        return std::nullopt;
    }
    // The first hour is 0, because hour 24 has become the next day's 0 by the time a label is
    // checked.
    const RecordChecks checks(RecordPlace::kLine, 0, kSolarAnywhereFields);
    std::vector<RecordLabel> labels;
    // Gathered over the whole file, so that many empty fields lead to one warning.
    bool noAir = false, noWind = false;
    for (size_t i = 2; i < lines.size(); ++i) {
        if (IsBlankLine(lines[i])) continue;
        const std::vector<std::string> fields = SplitFields(lines[i], ',');
        // Tested before any field is read: a shifted line could still hold plausible numbers in
        // the wrong columns.
        if (error = FieldCountError(static_cast<int>(i) + 1, fields.size(), header.size()); !error.empty())
            return std::nullopt;
        RecordLabel label;
        label.number = static_cast<int>(i) + 1;
        WeatherRecord record;
        double v[3];
        // From here `ok` carries the first failure on: later steps are skipped once it is false,
        // so `v` is read only after all three numbers were parsed.
        bool ok = !fields.empty() && UsDateTime(fields[0], label) && std::max({g, b, d}) < fields.size();
        for (int k = 0; k < 3 && ok; ++k) ok = ParseTableNumber(fields[std::array{g, b, d}[k]], false, v[k]);
        ok = ok && Irradiance(v[0], record.ghi) && Irradiance(v[1], record.dni) && Irradiance(v[2], record.dhi);
        // An empty temperature or wind: the file gives none.
        const auto optional = [&](size_t at, double fallback, double& value, bool& missing) {
            // An empty field is no fault: the record takes the default and the flag is raised. A
            // field with text that is no number still fails the record.
            if (at >= fields.size() || fields[at].empty()) {
                value = fallback;
                missing = true;
                return true;
            }
            return ParseTableNumber(fields[at], false, value);
        };
        ok = ok && optional(t, kDefaultAirTemperature, record.airTemperature, noAir) &&
             optional(w, kDefaultWindSpeed, record.windSpeed, noWind);
        // Must come before TakeChecked, which puts a copy of the record into the file: anything
        // set on `record` after that would be lost.
        extras.Take(fields, record, file);
        if (!ok) {
            error = LineError(label.number, "A record needs its time MM/DD/YYYY HH:MM and the numbers of the global, "
                                            "direct and diffuse irradiance (at least 0), AmbientTemperature and WindSpeed "
                                            "(or none).");
            return std::nullopt;
        }
        // Local time less the zone is UTC: with a zone of -8, 12:00 becomes 20:00. A GMT file is
        // not shifted, though its site line still gives a zone.
        record.stamp = CivilToSeconds(label.year, label.month, label.day, label.hour, label.minute, 0) -
                       (utc ? 0 : zone * 3600);
        // The sequence check counts a month's hours from 0, so 01/31 24:00 has to become 02/01
        // 0:00; left as it is, it would count as hour 744 of a month whose last is 743.
        HourOfNextDay(label);
        if (error = TakeChecked(checks, label, record, file, labels); !error.empty()) return std::nullopt;
    }
    // Has to precede the sun times, which need the step it stores in the file.
    error = CheckSeriesSteps(checks, file, labels);
    if (!error.empty()) return std::nullopt;
    // Half a step in seconds: minutes times 60, halved. 60 minutes give 1800 s.
    const double half = file.m_dStepMinutes * 30;
    // The same hour gives the same sun under both labels: stamped 13:00 at its end or 12:00 at its
    // start, its middle is 12:30.
    for (WeatherRecord& record : file.m_aRecords) record.sun = record.stamp + (end ? -half : half);
    TakeSunAtLitMiddles(file);
    if (noAir || noWind) file.m_aWarnings.push_back(DefaultsNote(noAir, noWind));
    return file;
}

bool IsCams(const std::vector<std::string_view>& lines) {
    // Looks at five lines at most, fewer where the content is shorter, so the iterator never
    // passes the end.
    return std::any_of(lines.begin(), lines.begin() + std::min<size_t>(lines.size(), 5), [](std::string_view line) {
        return line.find("CAMS") != std::string_view::npos && line.starts_with("#");
    });
}

// The CAMS radiation service's CSV (Qu et al., "Fast radiative transfer parameterisation for
// assessing the surface solar irradiance: the Heliosat-4 method", Meteorol. Z. 26 (2017)
// 33–57): "#" lines with the latitude, longitude and altitude and the time reference
// (Universal time), then records of "start/end" periods with the irradiations of the period
// in Wh/m², turned into its mean irradiances (W/m²): its sun at the period's middle. The
// file has no temperature and no wind.
std::optional<WeatherFile> ReadCams(const std::vector<std::string_view>& lines, std::u16string& error) {
    WeatherFile file;
    file.m_strFormat = u"CAMS radiation";
    file.m_strLabel = u"start";
    std::optional<double> latitude, longitude, altitude;
    bool universal = false;
    // The line count stands for "not found" and also keeps the loop running; once the header is
    // met the search stops, so the place and time reference must come before it.
    size_t header = lines.size();
    for (size_t i = 0; i < lines.size() && header == lines.size(); ++i) {
        const std::string_view line = lines[i];
        const auto value = [&](std::string_view name, std::optional<double>& into) {
            if (!line.starts_with(name)) return;
            double v = 0;
            // A value that does not parse leaves the optional empty, so the test after the loop
            // catches an unreadable latitude as well as an absent one.
            if (ParseTableNumber(line.substr(line.find(':') + 1), false, v)) into = v;
        };
        value("# Latitude", latitude);
        value("# Longitude", longitude);
        value("# Altitude (m)", altitude);
        universal = universal || line.starts_with("# Time reference: Universal time");
        if (line.starts_with("# Observation period;")) header = i;
    }
    if (!latitude || !longitude || !altitude || !universal || header == lines.size()) {
        error = u"The CAMS file names no latitude, longitude and altitude, no Universal time reference or no "
                u"\"# Observation period;\" header.";
        return std::nullopt;
    }
    file.m_dLatitude = *latitude;
    file.m_dLongitude = *longitude;
    file.m_dElevation = *altitude;
    // Drops the "# " so that the first name is that of the period column and the names line up
    // with the records' fields.
    std::vector<std::string> names = SplitFields(lines[header].substr(2), ';');
    // Compares whole names, unlike the SolarAnywhere reader: a column called "Clear sky GHI" is
    // not taken for "GHI". A name not found gives the count of names.
    const auto column = [&](const char* name) {
        return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    const size_t g = column("GHI"), b = column("BNI"), d = column("DHI");
    // The total column of water vapour in kg/m² is mm of precipitable water.
    const ExtraColumnReader extras =
        ExtraColumnReader::OfHeader(names, {{EXTRA_ALBEDO, "albedo"}, {EXTRA_PRECIPITABLE_WATER, "tcwv", 0.1}});
    if (std::max({g, b, d}) >= names.size()) {
        error = LineError(static_cast<int>(header) + 1, "The header must name GHI, BNI and DHI.");
        return std::nullopt;
    }
    const RecordChecks checks(RecordPlace::kLine, 0, kCamsFields);
    std::vector<RecordLabel> labels;
    for (size_t i = header + 1; i < lines.size(); ++i) {
        if (IsBlankLine(lines[i])) continue;
        const std::vector<std::string> fields = SplitFields(lines[i], ';');
        if (error = FieldCountError(static_cast<int>(i) + 1, fields.size(), names.size()); !error.empty())
            return std::nullopt;
        // `label` is the period's start and dates the record; `last` is its end and serves only to
        // measure the length.
        RecordLabel label, last;
        label.number = last.number = static_cast<int>(i) + 1;
        WeatherRecord record;
        const size_t slash = fields.empty() ? std::string::npos : fields[0].find('/');
        double v[3];
        // The slash is tested first, as the substrings on both sides depend on its position.
        bool ok = slash != std::string::npos && IsoDateTime(std::string_view(fields[0]).substr(0, slash), label) &&
                  IsoDateTime(std::string_view(fields[0]).substr(slash + 1), last) && std::max({g, b, d}) < fields.size();
        const double start = ok ? CivilToSeconds(label.year, label.month, label.day, label.hour, label.minute, 0) : 0;
        // The period's length turns energy into mean power: 00:00 to 00:15 is 0.25 h, so 50 Wh/m²
        // become 200 W/m².
        const double hours = ok ? (CivilToSeconds(last.year, last.month, last.day, last.hour, last.minute, 0) - start) / 3600 : 0;
        // A period that ends at or before its start is refused here, which also keeps the
        // divisions below from a zero or negative length.
        ok = ok && hours > 0 && hours <= 1;
        for (int k = 0; k < 3 && ok; ++k) ok = ParseTableNumber(fields[std::array{g, b, d}[k]], false, v[k]);
        // Wh/m² over the period: its mean irradiance.
        ok = ok && Irradiance(v[0] / hours, record.ghi) && Irradiance(v[1] / hours, record.dni) &&
             Irradiance(v[2] / hours, record.dhi);
        if (!ok) {
            error = LineError(label.number, "A record needs its period start/end (ISO 8601, at most an hour) and the "
                                            "numbers GHI, BNI and DHI in Wh/m², at least 0 (nan is a missing value).");
            return std::nullopt;
        }
        // No zone is applied: the head was accepted only with Universal time as its reference.
        record.stamp = start;
        extras.Take(fields, record, file);
        // Check holds each record to the temperature and wind ranges, so both are filled before
        // TakeChecked; they are the values the closing warning names.
        record.airTemperature = kDefaultAirTemperature;
        record.windSpeed = kDefaultWindSpeed;
        if (error = TakeChecked(checks, label, record, file, labels); !error.empty()) return std::nullopt;
    }
    error = CheckSeriesSteps(checks, file, labels);
    if (!error.empty()) return std::nullopt;
    // The stamp is the period's start, so the middle lies after it: a 15 minute step gives 15 × 30
    // = 450 s.
    for (WeatherRecord& record : file.m_aRecords) record.sun = record.stamp + file.m_dStepMinutes * 30;
    TakeSunAtLitMiddles(file);
    file.m_aWarnings.push_back(DefaultsNote(true, true));
    return file;
}
