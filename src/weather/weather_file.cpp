#include "weather/weather_file.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "project/table_text.h"
#include "project/text.h"

namespace {

constexpr size_t kMinRecords = 24;
constexpr size_t kMaxRecords = 8784;
constexpr double kRoundingFloor = -0.5;  // W/m²: a little below 0 is the rounding of 0

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant, "chrono-compatible
// low-level date algorithms", days_from_civil).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

std::u16string LineError(int line, const char* reason) { return FormatText("Error in line %d:\n%s", line, reason); }

// The irradiance of a field: a finite number, at least 0 (−0.4 from rounding reads as 0).
bool Irradiance(double value, double& out) {
    if (!std::isfinite(value) || value < kRoundingFloor) return false;
    out = std::max(value, 0.0);
    return true;
}

// The count, the spacing (one hour of the day after the other) and the irradiance of the
// records; a message naming the line of the first fault.
bool CheckRecords(const std::vector<WeatherRecord>& records, const std::vector<int>& lines, std::u16string& error) {
    if (records.size() < kMinRecords || records.size() > kMaxRecords) {
        error = FormatText("The weather file holds %zu hourly records: from %zu to %zu are read.", records.size(),
                           kMinRecords, kMaxRecords);
        return false;
    }
    for (size_t i = 1; i < records.size(); ++i) {
        // Typical years mix years from month to month: the hour of the day goes on by one.
        const double step = std::fmod(std::fmod(records[i].stamp - records[i - 1].stamp, 86400.0) + 86400.0, 86400.0);
        if (step != 3600) {
            error = LineError(lines[i], "The records must follow each other hour by hour.");
            return false;
        }
    }
    return true;
}

// "YYYYMMDD:HHMM", UTC.
bool PvgisStamp(const std::string& text, UtcSeconds& seconds) {
    if (text.size() != 13 || text[8] != ':') return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != 8 && (text[i] < '0' || text[i] > '9')) return false;
    const auto number = [&text](size_t at, size_t count) { return std::stoi(text.substr(at, count)); };
    const int month = number(4, 2), day = number(6, 2), hour = number(9, 2), minute = number(11, 2);
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59) return false;
    seconds = CivilToSeconds(number(0, 4), month, day, hour, minute, 0);
    return true;
}

std::optional<WeatherFile> ReadPvgisJson(const std::string& content, std::u16string& error) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(content);
    } catch (const nlohmann::json::exception&) {
        error = u"The weather file is not valid JSON.";
        return std::nullopt;
    }
    const auto number = [](const nlohmann::json& object, const char* key) -> std::optional<double> {
        if (!object.is_object() || !object.contains(key) || !object[key].is_number()) return std::nullopt;
        const double value = object[key].get<double>();
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    };
    const nlohmann::json* location = nullptr;
    if (document.is_object() && document.contains("inputs") && document["inputs"].is_object() &&
        document["inputs"].contains("location"))
        location = &document["inputs"]["location"];
    const nlohmann::json* hourly = nullptr;
    if (document.is_object() && document.contains("outputs") && document["outputs"].is_object() &&
        document["outputs"].contains("tmy_hourly"))
        hourly = &document["outputs"]["tmy_hourly"];
    if (!location || !hourly || !hourly->is_array() || !number(*location, "latitude") ||
        !number(*location, "longitude") || !number(*location, "elevation")) {
        error = u"The JSON file holds no inputs.location and outputs.tmy_hourly of a PVGIS typical year.";
        return std::nullopt;
    }
    WeatherFile file;
    file.m_strFormat = u"PVGIS JSON";
    file.m_dLatitude = *number(*location, "latitude");
    file.m_dLongitude = *number(*location, "longitude");
    file.m_dElevation = *number(*location, "elevation");
    const double offset = number(*location, "irradiance_time_offset").value_or(0);
    std::vector<int> entries;
    for (const nlohmann::json& item : *hourly) {
        const int entry = static_cast<int>(entries.size()) + 1;
        WeatherRecord record;
        const std::optional<double> t = number(item, "T2m"), g = number(item, "G(h)"), b = number(item, "Gb(n)"),
                                    d = number(item, "Gd(h)"), w = number(item, "WS10m");
        const bool stamped = item.is_object() && item.contains("time(UTC)") && item["time(UTC)"].is_string() &&
                             PvgisStamp(item["time(UTC)"].get<std::string>(), record.stamp);
        if (!stamped || !t || !w || !g || !b || !d || !Irradiance(*g, record.ghi) || !Irradiance(*b, record.dni) ||
            !Irradiance(*d, record.dhi)) {
            error = FormatText("Error in entry %d of outputs.tmy_hourly:\nA record needs time(UTC), T2m, G(h), "
                               "Gb(n), Gd(h) and WS10m, the irradiance at least 0.",
                               entry);
            return std::nullopt;
        }
        record.airTemperature = *t;
        record.windSpeed = *w;
        record.sun = record.stamp + offset * 3600;
        file.m_aRecords.push_back(record);
        entries.push_back(entry);
    }
    if (!CheckRecords(file.m_aRecords, entries, error)) return std::nullopt;
    return file;
}

// The value after "name:" on a line of PVGIS's CSV head, or nothing.
std::optional<double> HeadValue(std::string_view line, std::string_view name) {
    if (line.substr(0, name.size()) != name) return std::nullopt;
    const size_t colon = line.find(':');
    double value;
    if (colon == std::string_view::npos || !ParseTableNumber(line.substr(colon + 1), false, value)) return std::nullopt;
    return value;
}

std::optional<WeatherFile> ReadPvgisCsv(const std::vector<std::string_view>& lines, std::u16string& error) {
    WeatherFile file;
    file.m_strFormat = u"PVGIS CSV";
    std::optional<double> latitude, longitude, elevation;
    double offset = 0;
    size_t header = lines.size();
    for (size_t i = 0; i < lines.size() && header == lines.size(); ++i) {
        if (auto v = HeadValue(lines[i], "Latitude")) latitude = v;
        if (auto v = HeadValue(lines[i], "Longitude")) longitude = v;
        if (auto v = HeadValue(lines[i], "Elevation")) elevation = v;
        if (auto v = HeadValue(lines[i], "Irradiance Time Offset")) offset = *v;
        if (lines[i].substr(0, 10) == "time(UTC),") header = i;
    }
    if (!latitude || !longitude || !elevation || header == lines.size()) {
        error = u"The CSV file names no latitude, longitude and elevation and no time(UTC) table of a PVGIS typical year.";
        return std::nullopt;
    }
    file.m_dLatitude = *latitude;
    file.m_dLongitude = *longitude;
    file.m_dElevation = *elevation;
    const std::vector<std::string> names = SplitFields(lines[header], ',');
    const auto column = [&names](const char* name) {
        return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    const size_t time = column("time(UTC)"), t = column("T2m"), g = column("G(h)"), b = column("Gb(n)"),
                 d = column("Gd(h)"), w = column("WS10m");
    if (std::max({t, g, b, d, w}) >= names.size()) {
        error = LineError(static_cast<int>(header) + 1, "The table must name the columns T2m, G(h), Gb(n), Gd(h) and WS10m.");
        return std::nullopt;
    }
    std::vector<int> numbers;
    // The records run to the first blank line; the legend follows.
    for (size_t i = header + 1; i < lines.size() && !IsBlankLine(lines[i]); ++i) {
        const std::vector<std::string> fields = SplitFields(lines[i], ',');
        WeatherRecord record;
        double values[5];
        const size_t at[5] = {t, g, b, d, w};
        bool ok = std::max({time, t, g, b, d, w}) < fields.size() && PvgisStamp(fields[time], record.stamp);
        for (int k = 0; ok && k < 5; ++k) ok = ParseTableNumber(fields[at[k]], false, values[k]);
        if (!ok || !Irradiance(values[1], record.ghi) || !Irradiance(values[2], record.dni) ||
            !Irradiance(values[3], record.dhi)) {
            error = LineError(static_cast<int>(i) + 1,
                              "A record needs time(UTC) and the numbers T2m, G(h), Gb(n), Gd(h) and WS10m, "
                              "the irradiance at least 0.");
            return std::nullopt;
        }
        record.airTemperature = values[0];
        record.windSpeed = values[4];
        record.sun = record.stamp + offset * 3600;
        file.m_aRecords.push_back(record);
        numbers.push_back(static_cast<int>(i) + 1);
    }
    if (!CheckRecords(file.m_aRecords, numbers, error)) return std::nullopt;
    return file;
}

std::optional<WeatherFile> ReadEpw(const std::vector<std::string_view>& lines, std::u16string& error) {
    WeatherFile file;
    file.m_strFormat = u"EPW";
    const std::vector<std::string> location = SplitFields(lines[0], ',');
    double zone = 0;
    if (location.size() < 10 || !ParseTableNumber(location[6], false, file.m_dLatitude) ||
        !ParseTableNumber(location[7], false, file.m_dLongitude) || !ParseTableNumber(location[8], false, zone) ||
        !ParseTableNumber(location[9], false, file.m_dElevation)) {
        error = LineError(1, "The LOCATION line must give latitude, longitude, time zone and elevation.");
        return std::nullopt;
    }
    // PVGIS writes its EPW in UTC and says so in the second comment line.
    std::optional<double> pvgisOffset;
    size_t first = lines.size();
    for (size_t i = 1; i < lines.size() && i < 8; ++i) {
        if (lines[i].substr(0, 11) == "COMMENTS 2,") {
            const size_t at = lines[i].find("Irradiance Time Offset (h):");
            double offset;
            if (at != std::string_view::npos &&
                ParseTableNumber(lines[i].substr(at + 27, lines[i].find_first_of(",; ", at + 27) - (at + 27)), false, offset))
                pvgisOffset = offset;
        }
        if (lines[i].substr(0, 12) == "DATA PERIODS") first = i + 1;
    }
    if (first != 8) {
        error = LineError(static_cast<int>(std::min(first, lines.size())), "The eighth line must be the DATA PERIODS line.");
        return std::nullopt;
    }
    std::vector<int> numbers;
    for (size_t i = first; i < lines.size(); ++i) {
        if (IsBlankLine(lines[i])) continue;
        const std::vector<std::string> fields = SplitFields(lines[i], ',');
        double v[22];
        const int needed[] = {0, 1, 2, 3, 6, 13, 14, 15, 21};  // fields 1 … 4, 7, 14 … 16, 22
        bool ok = fields.size() >= 22;
        for (const int k : needed) ok = ok && ParseTableNumber(fields[k], false, v[k]);
        WeatherRecord record;
        ok = ok && v[1] >= 1 && v[1] <= 12 && v[2] >= 1 && v[2] <= 31 && v[3] >= 1 && v[3] <= 24 && v[0] > 0 &&
             v[0] < 10000 && Irradiance(v[13], record.ghi) && Irradiance(v[14], record.dni) &&
             Irradiance(v[15], record.dhi);
        if (!ok) {
            error = LineError(static_cast<int>(i) + 1,
                              "A record needs year, month, day, hour 1 … 24, dry-bulb temperature, global, direct and "
                              "diffuse irradiance (at least 0) and wind speed.");
            return std::nullopt;
        }
        // Hour h ends at h:00 (24:00 is the next day's 00:00).
        const UtcSeconds clock = CivilToSeconds(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), 0,
                                                0, 0) + v[3] * 3600;
        if (pvgisOffset) {
            record.stamp = clock;
            record.sun = clock + *pvgisOffset * 3600;
        } else {
            record.stamp = clock - zone * 3600;
            record.sun = record.stamp - 1800;  // the middle of the hour that ends at the stamp
        }
        record.airTemperature = v[6];
        record.windSpeed = v[21];
        file.m_aRecords.push_back(record);
        numbers.push_back(static_cast<int>(i) + 1);
    }
    if (!CheckRecords(file.m_aRecords, numbers, error)) return std::nullopt;
    return file;
}

}  // namespace

UtcSeconds CivilToSeconds(int year, int month, int day, int hour, int minute, double second) {
    return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day))) * 86400 +
           hour * 3600.0 + minute * 60.0 + second;
}

CivilTime SecondsToCivil(UtcSeconds seconds) {
    // H. Hinnant's civil_from_days.
    const long long days = static_cast<long long>(std::floor(seconds / 86400));
    const double rest = seconds - static_cast<double>(days) * 86400;
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    CivilTime time;
    time.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    time.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    time.year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (time.month <= 2));
    time.hour = static_cast<int>(rest / 3600);
    time.minute = static_cast<int>((rest - time.hour * 3600.0) / 60);
    time.second = rest - time.hour * 3600.0 - time.minute * 60.0;
    return time;
}

std::optional<WeatherFile> ReadWeatherFile(const std::string& content, std::u16string& error) {
    const std::vector<std::string_view> lines = TextLines(content);
    const size_t first = FirstNonBlankLine(lines);
    if (first < lines.size() && lines[first].find_first_not_of(" \t") == lines[first].find('{'))
        return ReadPvgisJson(content, error);
    if (!lines.empty() && lines[0].substr(0, 9) == "LOCATION,") return ReadEpw(lines, error);
    if (std::any_of(lines.begin(), lines.end(), [](std::string_view l) { return l.substr(0, 10) == "time(UTC),"; }))
        return ReadPvgisCsv(lines, error);
    error = LineError(static_cast<int>(std::min(first, lines.size() - (lines.empty() ? 0 : 1))) + 1,
                      "Not a weather file: PVGIS typical year (JSON or CSV) or EPW.");
    return std::nullopt;
}
