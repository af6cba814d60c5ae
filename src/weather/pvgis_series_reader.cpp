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
        error = FormatText("The PVGIS series holds the light of a plane of %g° slope and %g° azimuth only, no global, "
                           "direct and diffuse light of the site: download it for a horizontal plane (slope 0).",
                           *slope, *azimuth);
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
        RecordLabel label;
        label.number = static_cast<int>(i) + 1;
        WeatherRecord record;
        double v[5];
        bool ok = !fields.empty() && SeriesStamp(fields[0], label) && std::max({b, d, h, t, w}) < fields.size();
        for (int k = 0; k < 5 && ok; ++k) ok = ParseTableNumber(fields[std::array{b, d, h, t, w}[k]], false, v[k]);
        double beam = 0;
        ok = ok && Irradiance(v[0], beam) && Irradiance(v[1], record.dhi) && std::fabs(v[2]) <= 90;
        if (!ok) {
            error = LineError(label.number, "A record needs its time YYYYMMDD:HHMM and the numbers Gb(i), Gd(i) (at "
                                            "least 0), H_sun (-90 … 90), T2m and WS10m.");
            return std::nullopt;
        }
        record.ghi = beam + record.dhi;
        record.dni = v[2] > 0 ? beam / std::sin(v[2] * std::numbers::pi / 180) : 0;
        record.airTemperature = v[3];
        record.windSpeed = v[4];
        record.stamp = record.sun = CivilToSeconds(label.year, label.month, label.day, label.hour, label.minute, 0);
        if (const std::u16string fault = checks.Check(label, record); !fault.empty()) {
            error = fault;
            return std::nullopt;
        }
        file.m_aRecords.push_back(record);
        labels.push_back(label);
    }
    error = CheckSeriesSteps(checks, file, labels);
    if (!error.empty()) return std::nullopt;
    return file;
}
