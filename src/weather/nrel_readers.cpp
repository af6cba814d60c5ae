#include "weather/nrel_readers.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "project/table_text.h"
#include "project/text.h"
#include "weather/extra_columns.h"
#include "weather/lit_middle.h"
#include "weather/record_checks.h"

using namespace record_checks;

namespace {

constexpr FieldNames kTmy3Fields{"GHI", "DNI", "DHI", "Dry-bulb", "Wspd"};
constexpr FieldNames kTmy2Fields{"Global Horizontal Radiation", "Direct Normal Radiation",
                                 "Diffuse Horizontal Radiation", "Dry Bulb Temperature", "Wind Speed"};
constexpr FieldNames kNsrdbFields{"GHI", "DNI", "DHI", "Temperature", "Wind Speed"};

// A record labelled by the hour 1 … 24 that ends its interval, in local standard time of the
// zone (hours east of UTC): its stamp that end in UTC, its sun at the hour's middle.
void HourEnding(const RecordLabel& label, double zoneHours, WeatherRecord& record) {
    record.stamp = CivilToSeconds(label.year, label.month, label.day, 0, 0, 0) + label.hour * 3600.0 - zoneHours * 3600;
    record.sun = record.stamp - 1800;
}

// The column of each name in a header, the first found for each; names.size() where absent.
std::vector<size_t> Columns(const std::vector<std::string>& header, const std::vector<std::string_view>& names) {
    std::vector<size_t> at;
    for (const std::string_view name : names)
        at.push_back(static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin()));
    return at;
}

// A field's number into `value`; false where it is none.
bool Number(const std::vector<std::string>& fields, size_t at, double& value) {
    return at < fields.size() && ParseTableNumber(fields[at], false, value);
}

// A whole number of a fixed-width field (TMY2): its characters from `first` (1-based) to `last`.
bool FixedNumber(std::string_view line, size_t first, size_t last, double& value) {
    if (line.size() < last) return false;
    std::string text(line.substr(first - 1, last - first + 1));
    return ParseTableNumber(text, false, value) && value == std::floor(value);
}

}  // namespace

bool IsTmy3(const std::vector<std::string_view>& lines) {
    return lines.size() > 2 && lines[1].starts_with("Date (MM/DD/YYYY),Time (HH:MM),");
}

// NREL's TMY3 (Wilcox and Marion, "Users manual for TMY3 data sets", NREL/TP-581-43156, 2008):
// a site line (station, name, state, time zone, latitude, longitude, elevation), the header,
// then the hours labelled at their end, 01:00 … 24:00, in local standard time; the months'
// years differ (a typical year).
std::optional<WeatherFile> ReadTmy3(const std::vector<std::string_view>& lines, std::u16string& error) {
    WeatherFile file;
    file.m_strFormat = u"TMY3";
    const std::vector<std::string> site = SplitFields(lines[0], ',');
    double zone = 0;
    if (site.size() < 7 || !Number(site, 3, zone) || !Number(site, 4, file.m_dLatitude) ||
        !Number(site, 5, file.m_dLongitude) || !Number(site, 6, file.m_dElevation) || std::fabs(zone) > kMaxTimeZone) {
        error = LineError(1, "The site line must give the time zone (-14 … 14 h), latitude, longitude and elevation.");
        return std::nullopt;
    }
    file.m_optZoneHours = zone;
    const std::vector<std::string> header = SplitFields(lines[1], ',');
    const std::vector<size_t> at = Columns(header, {"Date (MM/DD/YYYY)", "Time (HH:MM)", "GHI (W/m^2)", "DNI (W/m^2)",
                                                    "DHI (W/m^2)", "Dry-bulb (C)", "Wspd (m/s)"});
    const ExtraColumnReader extras = ExtraColumnReader::OfHeader(
        header, {{EXTRA_ALBEDO, "Alb (unitless)"}, {EXTRA_PRESSURE, "Pressure (mbar)"}, {EXTRA_PRECIPITABLE_WATER, "Pwat (cm)"},
                 {EXTRA_RELATIVE_HUMIDITY, "RHum (%)"}, {EXTRA_DEW_POINT, "Dew-point (C)"},
                 {EXTRA_PRECIPITATION, "Lprecip depth (mm)"}});
    const RecordChecks checks(RecordPlace::kLine, 1, kTmy3Fields);
    std::vector<RecordLabel> labels;
    for (size_t i = 2; i < lines.size(); ++i) {
        if (IsBlankLine(lines[i])) continue;
        const std::vector<std::string> fields = SplitFields(lines[i], ',');
        if (error = FieldCountError(static_cast<int>(i) + 1, fields.size(), header.size()); !error.empty())
            return std::nullopt;
        RecordLabel label;
        label.number = static_cast<int>(i) + 1;
        WeatherRecord record;
        double g = 0, b = 0, d = 0, t = 0, w = 0, hh = 0, mm = 0;
        const std::string date = at[0] < fields.size() ? fields[at[0]] : "";
        const std::string time = at[1] < fields.size() ? fields[at[1]] : "";
        bool ok = date.size() == 10 && date[2] == '/' && date[5] == '/' && time.size() == 5 && time[2] == ':' &&
                  ParseInteger(date.substr(0, 2), label.month) && ParseInteger(date.substr(3, 2), label.day) &&
                  ParseInteger(date.substr(6, 4), label.year) && ParseTableNumber(time.substr(0, 2), false, hh) &&
                  ParseTableNumber(time.substr(3, 2), false, mm) && hh >= 1 && hh <= 24 && mm == 0;
        ok = ok && Number(fields, at[2], g) && Number(fields, at[3], b) && Number(fields, at[4], d) &&
             Number(fields, at[5], t) && Number(fields, at[6], w) && Irradiance(g, record.ghi) &&
             Irradiance(b, record.dni) && Irradiance(d, record.dhi);
        if (!ok) {
            error = LineError(label.number, "A record needs its date MM/DD/YYYY, its hour HH:00 (01 … 24), and the "
                                            "numbers GHI, DNI, DHI (at least 0), Dry-bulb and Wspd.");
            return std::nullopt;
        }
        label.hour = static_cast<int>(hh);
        HourEnding(label, zone, record);
        record.airTemperature = t;
        record.windSpeed = w;
        extras.Take(fields, record, file);
        file.m_aRecords.push_back(record);
        labels.push_back(label);
    }
    error = CheckRecords(checks, file.m_aRecords, labels);
    if (!error.empty()) return std::nullopt;
    TakeSunAtLitMiddles(file);
    return file;
}

bool IsTmy2(const std::vector<std::string_view>& lines) {
    if (lines.size() < 3 || lines[1].size() < 100 || lines[1][0] != ' ') return false;
    const std::vector<std::string> header = SplitFields(std::string(lines[0]), ' ');
    int wban = 0;
    return !header.empty() && ParseInteger(lines[0].substr(0, 6), wban);
}

// NREL's TMY2 (Marion and Urban, "User's manual for TMY2s", NREL, 1995): a header line
// (WBAN, city, state, time zone, latitude and longitude in degrees and minutes, elevation),
// then fixed columns: the year's last two digits, month, day and the hour 1 … 24 that ends
// the interval in local standard time; the hour's global, direct and diffuse irradiation in
// Wh/m² (the mean irradiance in W/m²), the dry-bulb temperature in tenths of °C and the wind
// speed in tenths of m/s.
std::optional<WeatherFile> ReadTmy2(const std::vector<std::string_view>& lines, std::u16string& error) {
    WeatherFile file;
    file.m_strFormat = u"TMY2";
    std::vector<std::string> head;
    for (const std::string& token : SplitFields(std::string(lines[0]), ' '))
        if (!token.empty()) head.push_back(token);
    const size_t n = head.size();
    double zone = 0, latDegrees = 0, latMinutes = 0, lonDegrees = 0, lonMinutes = 0;
    const bool site = n >= 9 && ParseTableNumber(head[n - 8], false, zone) && (head[n - 7] == "N" || head[n - 7] == "S") &&
                      ParseTableNumber(head[n - 6], false, latDegrees) && ParseTableNumber(head[n - 5], false, latMinutes) &&
                      (head[n - 4] == "E" || head[n - 4] == "W") && ParseTableNumber(head[n - 3], false, lonDegrees) &&
                      ParseTableNumber(head[n - 2], false, lonMinutes) &&
                      ParseTableNumber(head[n - 1], false, file.m_dElevation) && std::fabs(zone) <= kMaxTimeZone;
    if (!site) {
        error = LineError(1, "The header must give the time zone, the latitude and longitude in degrees and minutes, "
                             "and the elevation.");
        return std::nullopt;
    }
    file.m_dLatitude = (head[n - 7] == "S" ? -1 : 1) * (latDegrees + latMinutes / 60);
    file.m_dLongitude = (head[n - 4] == "W" ? -1 : 1) * (lonDegrees + lonMinutes / 60);
    file.m_optZoneHours = zone;
    const RecordChecks checks(RecordPlace::kLine, 1, kTmy2Fields);
    // The fixed columns of the dew point (tenths of °C), relative humidity (%), pressure
    // (mbar), precipitable water (mm) and snow depth (cm), first and last place.
    constexpr size_t kExtraPlaces[][2] = {{74, 77}, {80, 82}, {85, 88}, {124, 126}, {134, 136}};
    ExtraColumnReader extras;
    extras.Map(EXTRA_DEW_POINT, 0, 0.1);
    extras.Map(EXTRA_RELATIVE_HUMIDITY, 1);
    extras.Map(EXTRA_PRESSURE, 2);
    extras.Map(EXTRA_PRECIPITABLE_WATER, 3, 0.1);
    extras.Map(EXTRA_SNOW_DEPTH, 4);
    std::vector<RecordLabel> labels;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (IsBlankLine(lines[i])) continue;
        const std::string_view line = lines[i];
        RecordLabel label;
        label.number = static_cast<int>(i) + 1;
        WeatherRecord record;
        double yy = 0, month = 0, day = 0, hour = 0, g = 0, b = 0, d = 0, t = 0, w = 0;
        const bool ok = FixedNumber(line, 2, 3, yy) && FixedNumber(line, 4, 5, month) && FixedNumber(line, 6, 7, day) &&
                        FixedNumber(line, 8, 9, hour) && FixedNumber(line, 18, 21, g) && FixedNumber(line, 24, 27, b) &&
                        FixedNumber(line, 30, 33, d) && FixedNumber(line, 68, 71, t) && FixedNumber(line, 96, 98, w) &&
                        hour >= 1 && hour <= 24 && month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
                        Irradiance(g, record.ghi) && Irradiance(b, record.dni) && Irradiance(d, record.dhi);
        if (!ok) {
            error = LineError(label.number, "A record needs the fixed columns of TMY2: year, month, day, hour 1 … 24, "
                                            "global, direct and diffuse irradiation, dry-bulb temperature and wind speed.");
            return std::nullopt;
        }
        label.year = 1900 + static_cast<int>(yy);
        label.month = static_cast<int>(month);
        label.day = static_cast<int>(day);
        label.hour = static_cast<int>(hour);
        HourEnding(label, zone, record);
        record.airTemperature = t / 10;
        record.windSpeed = w / 10;
        std::vector<std::string> fields;
        for (const auto& [first, last] : kExtraPlaces)
            fields.emplace_back(line.size() >= last ? line.substr(first - 1, last - first + 1) : std::string_view());
        extras.Take(fields, record, file);
        file.m_aRecords.push_back(record);
        labels.push_back(label);
    }
    error = CheckRecords(checks, file.m_aRecords, labels);
    if (!error.empty()) return std::nullopt;
    TakeSunAtLitMiddles(file);
    return file;
}

bool IsNsrdb(const std::vector<std::string_view>& lines) {
    return lines.size() > 3 && lines[0].substr(0, 7) == "Source," && lines[1].substr(0, 6) == "NSRDB," &&
           lines[2].substr(0, 27) == "Year,Month,Day,Hour,Minute,";
}

// The NSRDB's PSM downloads (Sengupta et al., "The National Solar Radiation Data Base",
// Renew. Sust. Energy Rev. 89 (2018) 51–60): the names and values of the site (Latitude,
// Longitude, Time Zone, Elevation), the header, then the records at a constant step of 5 …
// 60 minutes in the file's fixed offset, each the instant of its stamp (the closure of GHI −
// DNI cos z − DHI is least there: 0.4 W/m², against 19 W/m² half a step after);
// several years one after another, or a typical year whose months come from several years.
std::optional<WeatherFile> ReadNsrdb(const std::vector<std::string_view>& lines, std::u16string& error) {
    WeatherFile file;
    file.m_strFormat = u"NSRDB PSM";
    file.m_strLabel = u"instant";
    const std::vector<std::string> names = SplitFields(lines[0], ','), values = SplitFields(lines[1], ',');
    const std::vector<size_t> site = Columns(names, {"Latitude", "Longitude", "Time Zone", "Elevation"});
    double zone = 0;
    if (!Number(values, site[0], file.m_dLatitude) || !Number(values, site[1], file.m_dLongitude) ||
        !Number(values, site[2], zone) || !Number(values, site[3], file.m_dElevation) || std::fabs(zone) > kMaxTimeZone) {
        error = LineError(2, "The site line must give Latitude, Longitude, Time Zone (-14 … 14 h) and Elevation.");
        return std::nullopt;
    }
    file.m_optZoneHours = zone;
    const std::vector<size_t> at = Columns(SplitFields(lines[2], ','), {"Year", "Month", "Day", "Hour", "Minute", "GHI",
                                                                        "DNI", "DHI", "Temperature", "Wind Speed"});
    const ExtraColumnReader extras = ExtraColumnReader::OfHeader(
        SplitFields(lines[2], ','), {{EXTRA_ALBEDO, "Surface Albedo"}, {EXTRA_PRESSURE, "Pressure"},
                                     {EXTRA_PRECIPITABLE_WATER, "Precipitable Water"},
                                     {EXTRA_RELATIVE_HUMIDITY, "Relative Humidity"}, {EXTRA_DEW_POINT, "Dew Point"}});
    if (std::any_of(at.begin(), at.end(), [&](size_t c) { return c >= SplitFields(lines[2], ',').size(); })) {
        error = LineError(3, "The header must name Year, Month, Day, Hour, Minute, GHI, DNI, DHI, Temperature and Wind Speed.");
        return std::nullopt;
    }
    const size_t columns = SplitFields(lines[2], ',').size();
    const RecordChecks checks(RecordPlace::kLine, 0, kNsrdbFields);
    std::vector<RecordLabel> labels;
    for (size_t i = 3; i < lines.size(); ++i) {
        if (IsBlankLine(lines[i])) continue;
        // Downloads of several years joined: each year's site lines and header again, of the
        // same site and columns.
        if (lines[i].starts_with("Source,")) {
            const std::vector<std::string> again = i + 1 < lines.size() ? SplitFields(lines[i + 1], ',') : values;
            double same[4] = {};
            bool ok = i + 2 < lines.size() && lines[i] == lines[0] && lines[i + 2] == lines[2];
            for (int k = 0; k < 4 && ok; ++k) ok = Number(again, site[k], same[k]);
            if (!ok || same[0] != file.m_dLatitude || same[1] != file.m_dLongitude || same[2] != zone ||
                same[3] != file.m_dElevation) {
                error = LineError(static_cast<int>(i) + 1, "A joined download must repeat the first one's site lines "
                                                           "and header: the same site and columns.");
                return std::nullopt;
            }
            i += 2;
            continue;
        }
        const std::vector<std::string> fields = SplitFields(lines[i], ',');
        if (error = FieldCountError(static_cast<int>(i) + 1, fields.size(), columns); !error.empty()) return std::nullopt;
        RecordLabel label;
        label.number = static_cast<int>(i) + 1;
        WeatherRecord record;
        double v[10];
        bool ok = true;
        for (int k = 0; k < 10 && ok; ++k) ok = Number(fields, at[k], v[k]);
        for (int k = 0; k < 5 && ok; ++k) ok = v[k] == std::floor(v[k]);
        ok = ok && v[1] >= 1 && v[1] <= 12 && v[2] >= 1 && v[2] <= 31 && v[3] >= 0 && v[3] <= 23 && v[4] >= 0 &&
             v[4] <= 59 && Irradiance(v[5], record.ghi) && Irradiance(v[6], record.dni) && Irradiance(v[7], record.dhi);
        if (!ok) {
            error = LineError(label.number, "A record needs whole Year, Month, Day, Hour (0 … 23) and Minute, and the "
                                            "numbers GHI, DNI, DHI (at least 0), Temperature and Wind Speed.");
            return std::nullopt;
        }
        label = {label.number, static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                 static_cast<int>(v[3]), static_cast<int>(v[4])};
        record.stamp = CivilToSeconds(label.year, label.month, label.day, label.hour, label.minute, 0) - zone * 3600;
        record.airTemperature = v[8];
        record.windSpeed = v[9];
        extras.Take(fields, record, file);
        if (error = TakeChecked(checks, label, record, file, labels); !error.empty()) return std::nullopt;
    }
    error = CheckSeriesSteps(checks, file, labels);
    if (!error.empty()) return std::nullopt;
    for (WeatherRecord& record : file.m_aRecords) record.sun = record.stamp;
    return file;
}
