/*
 * Turns a user's CSV table into a WeatherFile, guided by a map from known quantities to the
 * table's column names. ParseColumnMap checks the map's text; ReadWeatherTable finds the columns
 * in the header, makes each line a checked record with a UTC stamp, then works on the whole
 * series. That second stage depends on its order: the steps are checked before the sun's instants
 * are shifted by half a step, and the sun is computed after that. The first fault ends the reading
 * with a message and no file.
 */
#include "weather/table_reader.h"

#include <algorithm>
#include <cmath>

#include "project/table_text.h"
#include "project/text.h"
#include "weather/lit_middle.h"
#include "weather/record_checks.h"
#include "weather/run_options.h"
#include "weather/satellite_readers.h"

using namespace record_checks;

namespace {

constexpr FieldNames kTableFields{"ghi", "dni", "dhi", "temp_air", "wind_speed"};
// The most a measured irradiance may lie below 0 as a thermopile's offset in the dark, W/m²
// (the night offsets of thermopile pyranometers reach about −10 W/m²).
constexpr double kSensorOffset = 15;

// "YYYY-MM-DD[T ]HH:MM[:SS][Z]" or "MM/DD/YYYY HH:MM[:SS]" into the label (seconds kept apart).
bool TableTime(std::string text, RecordLabel& label, double& second) {
    // The Z is only dropped: the zone comes from TableReading::zoneHours, so a table stamped in
    // UTC needs 0 there.
    if (!text.empty() && text.back() == 'Z') text.pop_back();
    second = 0;
    std::string date, time;
    // ISO's T and the space that joins a date column and a time column both split here; a date
    // without a time is refused.
    const size_t space = text.find_first_of(" T");
    if (space == std::string::npos) return false;
    date = text.substr(0, space);
    time = text.substr(space + 1);
    bool ok = false;
    // The places of the separators decide the form: 03/04/2021 has slashes at 2 and 5 and is read
    // month first, as 4 March.
    if (date.size() == 10 && date[4] == '-' && date[7] == '-')
        ok = ParseInteger(date.substr(0, 4), label.year) && ParseInteger(date.substr(5, 2), label.month) &&
             ParseInteger(date.substr(8, 2), label.day);
    else if (date.size() == 10 && date[2] == '/' && date[5] == '/')
        ok = ParseInteger(date.substr(0, 2), label.month) && ParseInteger(date.substr(3, 2), label.day) &&
             ParseInteger(date.substr(6, 4), label.year);
    // The hour needs two digits: 09:05 passes, 9:05 is too short.
    ok = ok && time.size() >= 5 && time[2] == ':' && ParseInteger(time.substr(0, 2), label.hour) &&
         ParseInteger(time.substr(3, 2), label.minute);
    if (ok && time.size() > 5) ok = time[5] == ':' && ParseTableNumber(time.substr(6), false, second);
    // Hour 24 is let through, since a table may write the midnight that ends a day so.
    return ok && label.hour >= 0 && label.hour <= 24 && label.minute >= 0 && label.minute <= 59 && second >= 0 &&
           second < 60;
}

}  // namespace

std::optional<std::map<std::string, std::string>> ParseColumnMap(const std::string& text, std::string& error) {
    const char* const known[] = {"time", "ghi", "dni", "dhi", "temp_air", "wind_speed", "albedo"};
    std::map<std::string, std::string> columns;
    for (const std::string& pair : CommaFields(text)) {
        // Without '=' the name is the whole pair, which the test below refuses. The first '='
        // splits, so a column's own name may hold another: ghi=A=B names the column A=B.
        const size_t equals = pair.find('=');
        const std::string name = pair.substr(0, equals);
        if (equals == std::string::npos || equals + 1 == pair.size() ||
            std::find(std::begin(known), std::end(known), name) == std::end(known) || columns.count(name)) {
            error = "--columns takes time=COLUMN,ghi=COLUMN,… (time, ghi, dni, dhi, temp_air, wind_speed, albedo, each once), "
                    "not '" + pair + "'";
            return std::nullopt;
        }
        columns[name] = pair.substr(equals + 1);
    }
    // dni and dhi are not asked for here: ReadWeatherTable refuses a map without them, with a
    // message of its own.
    if (!columns.count("time") || !columns.count("ghi")) {
        error = "--columns names the time and the ghi columns at least";
        return std::nullopt;
    }
    return columns;
}

std::optional<WeatherFile> ReadWeatherTable(const std::string& content, const TableReading& reading,
                                            std::u16string& error) {
    WeatherFile file;
    file.m_strFormat = u"table";
    file.m_strLabel = FromUtf8(reading.label);
    file.m_dLatitude = reading.latitude;
    file.m_dLongitude = reading.longitude;
    file.m_dElevation = reading.elevation;
    file.m_optZoneHours = reading.zoneHours;
    const std::vector<std::string_view> lines = TextLines(content);
    const size_t first = FirstNonBlankLine(lines);
    if (first == lines.size()) {
        error = u"The table is empty.";
        return std::nullopt;
    }
    // The header alone decides the separator for the whole table, and a ';' also sets the flag
    // that ParseTableNumber gets for the number columns.
    const char separator = CsvSeparatorOf(lines[first]);
    const std::vector<std::string> header = SplitFields(lines[first], separator);
    // Each of Heliora's columns at its place in the table, or none.
    std::map<std::string, std::vector<size_t>> at;
    for (const auto& [name, columns] : reading.columns) {
        // Only the time is split at '+'; in another column's name a '+' stays part of it.
        const std::vector<std::string> parts = name == "time" ? SplitFields(columns, '+') : std::vector{columns};
        for (const std::string& part : parts) {
            const auto found = std::find(header.begin(), header.end(), part);
            if (found == header.end()) {
                error = LineError(static_cast<int>(first) + 1,
                                  FormatUtf8("The table's header names no column %s (for %s).", part.c_str(),
                                             name.c_str()).c_str());
                return std::nullopt;
            }
            // Places are kept in the order of the map: for DATE+TIME the date's is at 0, the
            // time's at 1.
            at[name].push_back(static_cast<size_t>(found - header.begin()));
        }
    }
    // time and ghi have to be in the map already, as ParseColumnMap requires: the field lambda
    // below takes their first place without asking.
    for (const char* needed : {"dni", "dhi"})
        if (!at.count(needed)) {
            error = FromUtf8(std::string("The table gives no ") + needed +
                             " column: a table of global light only needs a decomposition into direct and diffuse.");
            return std::nullopt;
        }
    const RecordChecks checks(RecordPlace::kLine, 0, kTableFields);
    std::vector<RecordLabel> labels;
    size_t offsets = 0;  // the irradiances a sensor's offset put a little below 0
    for (size_t i = first + 1; i < lines.size(); ++i) {
        if (IsBlankLine(lines[i])) continue;
        const std::vector<std::string> fields = SplitFields(lines[i], separator);
        if (error = FieldCountError(static_cast<int>(i) + 1, fields.size(), header.size()); !error.empty())
            return std::nullopt;
        RecordLabel label;
        label.number = static_cast<int>(i) + 1;
        WeatherRecord record;
        // at[name] would add an empty entry for a column that is not there, so the optional
        // columns are looked up with at.count first.
        const auto field = [&](const std::string& name, size_t part = 0) -> std::string {
            const size_t c = at[name][part];
            return c < fields.size() ? fields[c] : std::string();
        };
        std::string time = field("time");
        if (at["time"].size() == 2) time += ' ' + field("time", 1);
        double second = 0, ghi = 0, dni = 0, dhi = 0;
        bool ok = TableTime(time, label, second) && ParseTableNumber(field("ghi"), separator == ';', ghi) &&
                  ParseTableNumber(field("dni"), separator == ';', dni) &&
                  ParseTableNumber(field("dhi"), separator == ';', dhi);
        // A thermopile's offset gives a few W/m² below 0 in the dark: those count as 0 (told).
        for (double* value : {&ghi, &dni, &dhi})
            if (ok && *value < 0 && *value >= -kSensorOffset) {
                *value = 0;
                // Counts values, not records: -3 in all three columns adds 3. -15 still becomes 0,
                // while -20 is left for the check that follows.
                ++offsets;
            }
        ok = ok && Irradiance(ghi, record.ghi) && Irradiance(dni, record.dni) && Irradiance(dhi, record.dhi);
        // A missing column takes the user's value, else the default; a column that is there has to
        // give a number in each record.
        const auto optional = [&](const char* name, std::optional<double> given, double fallback, double& value) {
            if (!at.count(name)) {
                value = given.value_or(fallback);
                return true;
            }
            return ParseTableNumber(field(name), separator == ';', value);
        };
        ok = ok && optional("temp_air", reading.airTemperature, kDefaultAirTemperature, record.airTemperature) &&
             optional("wind_speed", reading.windSpeed, kDefaultWindSpeed, record.windSpeed);
        // The ground's albedo, 0 … 1, where the column gives one (an empty field: none).
        if (ok && at.count("albedo") && !field("albedo").empty())
            ok = ParseTableNumber(field("albedo"), separator == ';', record.albedo) && record.albedo >= 0 &&
                 record.albedo <= 1;
        if (!ok) {
            error = LineError(label.number, "A record needs its time (YYYY-MM-DD HH:MM[:SS], ISO 8601 or MM/DD/YYYY "
                                            "HH:MM[:SS]) and the numbers of its columns, the irradiance at least 0 "
                                            "and the albedo 0 … 1.");
            return std::nullopt;
        }
        // Local time less the zone: 12:00 in a zone of 2 hours is 10:00 UTC.
        record.stamp =
            CivilToSeconds(label.year, label.month, label.day, label.hour, label.minute, second) - reading.zoneHours * 3600;
        // Comes after the stamp, which is made from the label as the table writes it.
        HourOfNextDay(label);
        if (error = TakeChecked(checks, label, record, file, labels); !error.empty()) return std::nullopt;
    }
    error = CheckSeriesSteps(checks, file, labels);
    if (!error.empty()) return std::nullopt;
    // Half a step in seconds: 60 minutes × 30 = 1800. A record stamped 10:00 gets its sun at 10:30
    // for the label start, 9:30 for end and 10:00 for middle, before TakeSunAtLitMiddles.
    const double half = file.m_dStepMinutes * 30;
    const double shift = reading.label == "start" ? half : reading.label == "end" ? -half : 0;
    for (WeatherRecord& record : file.m_aRecords) record.sun = record.stamp + shift;
    // Works on the shifted instants, so it follows the loop. Where the stamps label the middle,
    // they stay the sun's instants.
    if (reading.label != "middle") TakeSunAtLitMiddles(file);
    // Warned of only where neither a column nor the user gives the value, so that the default was
    // taken.
    const bool air = !at.count("temp_air") && !reading.airTemperature, wind = !at.count("wind_speed") && !reading.windSpeed;
    if (air || wind)
        file.m_aWarnings.push_back(air && wind ? FormatText("The table gives no air temperature and no wind speed: the "
                                                            "runs take %g °C and %g m/s.",
                                                            kDefaultAirTemperature, kDefaultWindSpeed)
                                   : air ? FormatText("The table gives no air temperature: the runs take %g °C.",
                                                      kDefaultAirTemperature)
                                         : FormatText("The table gives no wind speed: the runs take %g m/s.",
                                                      kDefaultWindSpeed));
    if (offsets > 0)
        file.m_aWarnings.push_back(FormatText("The table holds %zu irradiances below 0 by at most %g W/m² (a sensor's "
                                              "offset in the dark): the runs take them as 0.",
                                              offsets, kSensorOffset));
    error = LocationRefusal(file);
    if (!error.empty()) return std::nullopt;
    // Needs the location and the final instants of the sun, both settled above.
    file.m_sun = SunOfRecords(file);
    for (std::u16string& warning : DoubtfulRecords(file)) file.m_aWarnings.push_back(std::move(warning));
    return file;
}
