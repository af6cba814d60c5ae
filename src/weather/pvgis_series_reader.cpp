#include "weather/pvgis_series_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "project/table_text.h"
#include "project/text.h"
#include "weather/record_checks.h"

using namespace record_checks;

namespace {

constexpr FieldNames kSeriesFields{"Gb(i) + Gd(i)", "Gb(i) / cos z", "Gd(i)", "T2m", "WS10m"};

// The number after "name:" on a head line of the file, or nothing.
std::optional<double> HeadNumber(std::string_view line, std::string_view name) {
    if (!line.starts_with(name)) return std::nullopt;
    double value = 0;
    std::string rest(line.substr(line.find(':') + 1));
    std::erase_if(rest, [](char c) { return c == '\t'; });
    if (const size_t unit = rest.find("deg"); unit != std::string::npos) rest.resize(unit);
    return ParseTableNumber(rest, false, value) ? std::optional<double>(value) : std::nullopt;
}

// "YYYYMMDD:HHMM" into the label.
bool SeriesStamp(std::string_view text, RecordLabel& label) {
    return text.size() == 13 && text[8] == ':' && ParseInteger(text.substr(0, 4), label.year) &&
           ParseInteger(text.substr(4, 2), label.month) && ParseInteger(text.substr(6, 2), label.day) &&
           ParseInteger(text.substr(9, 2), label.hour) && ParseInteger(text.substr(11, 2), label.minute) &&
           label.hour >= 0 && label.hour <= 23 && label.minute >= 0 && label.minute <= 59;
}

// A record's light from Gb(i), Gd(i) and H_sun of a horizontal plane (v[0 … 2]) and T2m and
// WS10m (v[3], v[4]); false where the light is negative or the sun's height no angle.
bool TakeSeriesValues(const double (&v)[5], WeatherRecord& record) {
    double beam = 0;
    if (!Irradiance(v[0], beam) || !Irradiance(v[1], record.dhi) || !(std::fabs(v[2]) <= 90)) return false;
    record.ghi = beam + record.dhi;
    record.dni = v[2] > 0 ? beam / std::sin(v[2] * std::numbers::pi / 180) : 0;
    record.airTemperature = v[3];
    record.windSpeed = v[4];
    return true;
}

// The refusal of a series of an inclined plane's light, naming its slope and azimuth.
std::u16string InclinedRefusal(double slope, double azimuth) {
    return FormatText("The PVGIS series holds the light of a plane of %g° slope and %g° azimuth only, no global, "
                      "direct and diffuse light of the site: download it for a horizontal plane (slope 0).",
                      slope, azimuth);
}

}  // namespace

bool IsPvgisSeries(const std::vector<std::string_view>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](std::string_view l) { return l.starts_with("time,Gb(i),Gd(i)"); });
}

// PVGIS's hourly series ("Hourly radiation data", PVGIS user manual, EU JRC): the site lines,
// the plane's slope and azimuth, the table time,Gb(i),Gd(i),Gr(i),H_sun,T2m,WS10m in UTC, each
// the instant of its stamp, the legend after a blank line. On a horizontal plane its
// components are the horizontal beam and diffuse light: GHI = Gb + Gd, DHI = Gd and DNI =
// Gb / cos z at the file's own sun height H_sun (0 where the sun is not above the horizon).
// A plane of another slope holds its own light only: no global, direct and diffuse light of
// the site can be had from it.
std::optional<WeatherFile> ReadPvgisSeries(const std::vector<std::string_view>& lines, std::u16string& error) {
    WeatherFile file;
    file.m_strFormat = u"PVGIS series";
    file.m_strLabel = u"instant";
    std::optional<double> latitude, longitude, elevation, slope, azimuth;
    size_t header = lines.size();
    for (size_t i = 0; i < lines.size() && header == lines.size(); ++i) {
        const std::string_view line = lines[i];
        for (auto [name, into] : {std::pair{"Latitude", &latitude}, std::pair{"Longitude", &longitude},
                                  std::pair{"Elevation", &elevation}, std::pair{"Slope", &slope},
                                  std::pair{"Azimuth", &azimuth}})
            if (const std::optional<double> v = HeadNumber(line, name)) *into = v;
        if (line.starts_with("time,")) header = i;
    }
    if (!latitude || !longitude || !elevation || !slope || !azimuth) {
        error = u"The PVGIS series names no latitude, longitude, elevation, slope and azimuth.";
        return std::nullopt;
    }
    if (*slope != 0) {
        error = InclinedRefusal(*slope, *azimuth);
        return std::nullopt;
    }
    file.m_dLatitude = *latitude;
    file.m_dLongitude = *longitude;
    file.m_dElevation = *elevation;
    const std::vector<std::string> names = SplitFields(lines[header], ',');
    const auto column = [&](const char* name) {
        return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    const size_t b = column("Gb(i)"), d = column("Gd(i)"), h = column("H_sun"), t = column("T2m"), w = column("WS10m");
    if (std::max({b, d, h, t, w}) >= names.size()) {
        error = LineError(static_cast<int>(header) + 1, "The table must name Gb(i), Gd(i), H_sun, T2m and WS10m.");
        return std::nullopt;
    }
    const RecordChecks checks(RecordPlace::kLine, 0, kSeriesFields);
    std::vector<RecordLabel> labels;
    for (size_t i = header + 1; i < lines.size() && !IsBlankLine(lines[i]); ++i) {
        const std::vector<std::string> fields = SplitFields(lines[i], ',');
        if (error = FieldCountError(static_cast<int>(i) + 1, fields.size(), names.size()); !error.empty())
            return std::nullopt;
        RecordLabel label;
        label.number = static_cast<int>(i) + 1;
        WeatherRecord record;
        double v[5];
        bool ok = !fields.empty() && SeriesStamp(fields[0], label) && std::max({b, d, h, t, w}) < fields.size();
        for (int k = 0; k < 5 && ok; ++k) ok = ParseTableNumber(fields[std::array{b, d, h, t, w}[k]], false, v[k]);
        if (!ok || !TakeSeriesValues(v, record)) {
            error = LineError(label.number, "A record needs its time YYYYMMDD:HHMM and the numbers Gb(i), Gd(i) (at "
                                            "least 0), H_sun (-90 … 90), T2m and WS10m.");
            return std::nullopt;
        }
        record.stamp = record.sun = CivilToSeconds(label.year, label.month, label.day, label.hour, label.minute, 0);
        if (error = TakeChecked(checks, label, record, file, labels); !error.empty()) return std::nullopt;
    }
    error = CheckSeriesSteps(checks, file, labels);
    if (!error.empty()) return std::nullopt;
    return file;
}

bool IsPvgisSeriesJson(const nlohmann::json& document) {
    return document.is_object() && document.contains("outputs") && document["outputs"].is_object() &&
           document["outputs"].contains("hourly");
}

// The same series as JSON: inputs.location, inputs.mounting_system.fixed.slope and azimuth
// (each its "value"), outputs.hourly entries with time, Gb(i), Gd(i), H_sun, T2m and WS10m.
std::optional<WeatherFile> ReadPvgisSeriesJson(const nlohmann::json& document, std::u16string& error) {
    const auto at = [](const nlohmann::json& object, std::initializer_list<const char*> path) -> const nlohmann::json* {
        const nlohmann::json* node = &object;
        for (const char* key : path) {
            if (!node->is_object() || !node->contains(key)) return nullptr;
            node = &(*node)[key];
        }
        return node;
    };
    const auto number = [&](const nlohmann::json& object, std::initializer_list<const char*> path) -> std::optional<double> {
        const nlohmann::json* node = at(object, path);
        if (!node || !node->is_number() || !std::isfinite(node->get<double>())) return std::nullopt;
        return node->get<double>();
    };
    const std::optional<double> latitude = number(document, {"inputs", "location", "latitude"}),
                                longitude = number(document, {"inputs", "location", "longitude"}),
                                elevation = number(document, {"inputs", "location", "elevation"}),
                                slope = number(document, {"inputs", "mounting_system", "fixed", "slope", "value"}),
                                azimuth = number(document, {"inputs", "mounting_system", "fixed", "azimuth", "value"});
    const nlohmann::json* hourly = at(document, {"outputs", "hourly"});
    if (!latitude || !longitude || !elevation || !slope || !azimuth || !hourly || !hourly->is_array()) {
        error = u"The PVGIS series names no inputs.location (latitude, longitude, elevation), "
                u"inputs.mounting_system.fixed slope and azimuth, or outputs.hourly.";
        return std::nullopt;
    }
    if (*slope != 0) {
        error = InclinedRefusal(*slope, *azimuth);
        return std::nullopt;
    }
    WeatherFile file;
    file.m_strFormat = u"PVGIS series";
    file.m_strLabel = u"instant";
    file.m_dLatitude = *latitude;
    file.m_dLongitude = *longitude;
    file.m_dElevation = *elevation;
    const RecordChecks checks(RecordPlace::kJsonEntry, 0, kSeriesFields);
    std::vector<RecordLabel> labels;
    for (const nlohmann::json& item : *hourly) {
        RecordLabel label;
        label.number = static_cast<int>(labels.size()) + 1;
        WeatherRecord record;
        double v[5] = {};
        bool ok = item.is_object() && item.contains("time") && item["time"].is_string() &&
                  SeriesStamp(item["time"].get<std::string>(), label);
        const char* const keys[5] = {"Gb(i)", "Gd(i)", "H_sun", "T2m", "WS10m"};
        for (int k = 0; k < 5 && ok; ++k) {
            const std::optional<double> value = number(item, {keys[k]});
            ok = value.has_value();
            v[k] = value.value_or(0);
        }
        if (!ok || !TakeSeriesValues(v, record)) {
            error = checks.Error(label.number, u"A record needs its time YYYYMMDD:HHMM and the numbers Gb(i), Gd(i) (at "
                                               u"least 0), H_sun (-90 … 90), T2m and WS10m.");
            return std::nullopt;
        }
        record.stamp = record.sun = CivilToSeconds(label.year, label.month, label.day, label.hour, label.minute, 0);
        if (error = TakeChecked(checks, label, record, file, labels); !error.empty()) return std::nullopt;
    }
    error = CheckSeriesSteps(checks, file, labels);
    if (!error.empty()) return std::nullopt;
    return file;
}
