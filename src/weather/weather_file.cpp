/*
 * Turns the text of a weather file into checked records with a site, an instant of the sun for
 * each record and warnings, or into one error message. The content is first matched to a format,
 * whose reader fills a WeatherFile and a parallel list of labels that say where each record
 * stands, so that a message can point at it. After the reader succeeds, the site is checked, the
 * sun is computed for the records' instants and doubtful values are noted, in that order, because
 * the warnings use the computed sun. Records that come as an array instead of a file have their
 * own entry, which runs similar checks without any parsing.
 */
#include "weather/weather_file.h"

#include "solar/sun_at_instants.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "project/table_text.h"
#include "project/text.h"
#include "weather/extra_columns.h"
#include "weather/nrel_readers.h"
#include "weather/pvgis_series_reader.h"
#include "weather/record_checks.h"
#include "weather/satellite_readers.h"
#include "weather/sky_model.h"

using namespace record_checks;

namespace {

// "YYYYMMDD:HHMM", UTC: its date and time into the label (the date is checked with the
// record's values), its instant into the record.
bool PvgisStamp(std::string_view text, RecordLabel& label, WeatherRecord& record) {
    // The length is settled before any index is used, so "20050101:0010" (13 characters, colon at
    // index 8) passes and a shorter text is never read beyond its end.
    if (text.size() != 13 || text[8] != ':') return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != 8 && (text[i] < '0' || text[i] > '9')) return false;
    // Takes the characters as digits without a check, which holds only because the loop above has
    // refused anything else; at most four digits are read, so the int cannot overflow.
    const auto number = [&text](size_t at, size_t count) {
        int value = 0;
        for (size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    // For "20050101:0010" this gives year 2005, month 1, day 1, hour 0 and minute 10.
    label.year = number(0, 4);
    label.month = number(4, 2);
    label.day = number(6, 2);
    label.hour = number(9, 2);
    label.minute = number(11, 2);
    // Only coarse ranges: a 31 February passes here. On a refusal the label is already overwritten
    // while the record's stamp is untouched, so a caller must use neither after false.
    if (label.month < 1 || label.month > 12 || label.day < 1 || label.day > 31 || label.hour > 23 || label.minute > 59)
        return false;
    record.stamp = CivilToSeconds(label.year, label.month, label.day, label.hour, label.minute, 0);
    return true;
}

// Finds the site and the hourly array, then turns each entry into a record. The first bad entry
// refuses the whole file; no entry is skipped, since a typical year may have no gaps.
std::optional<WeatherFile> ReadPvgisJson(const std::string& content, std::u16string& error) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(content);
    } catch (const nlohmann::json::exception&) {
        error = u"The weather file is not valid JSON.";
        return std::nullopt;
    }
    // Decided before the typical year's own keys are asked for, so a document recognised as a
    // series never meets the refusal below.
    if (IsPvgisSeriesJson(document)) return ReadPvgisSeriesJson(document, error);
    // Missing key, wrong kind and non-finite number all give nothing. The contains test must come
    // before the index: on a const object, nlohmann's operator[] requires that the key exists.
    const auto number = [](const nlohmann::json& object, const char* key) -> std::optional<double> {
        if (!object.is_object() || !object.contains(key) || !object[key].is_number()) return std::nullopt;
        const double value = object[key].get<double>();
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    };
    const nlohmann::json* location = nullptr;
    // The document is not const, so indexing a missing key would insert a null there; each
    // contains test prevents that. The pointer refers into the document and lives only as long as
    // it does.
    if (document.is_object() && document.contains("inputs") && document["inputs"].is_object() &&
        document["inputs"].contains("location"))
        location = &document["inputs"]["location"];
    const nlohmann::json* hourly = nullptr;
    if (document.is_object() && document.contains("outputs") && document["outputs"].is_object() &&
        document["outputs"].contains("tmy_hourly"))
        hourly = &document["outputs"]["tmy_hourly"];
    // The null tests come first, as the later terms dereference both pointers. Once past this
    // line, the latitude, longitude and elevation can be read without a further test.
    if (!location || !hourly || !hourly->is_array() || !number(*location, "latitude") ||
        !number(*location, "longitude") || !number(*location, "elevation")) {
        error = u"The JSON file holds no inputs.location and outputs.tmy_hourly of a PVGIS typical year.";
        return std::nullopt;
    }
    WeatherFile file;
    file.m_strFormat = u"PVGIS JSON";
    file.m_strLabel = u"instant";
    file.m_dLatitude = *number(*location, "latitude");
    file.m_dLongitude = *number(*location, "longitude");
    file.m_dElevation = *number(*location, "elevation");
    // Tells an offset that is present but unreadable, which is refused, from one that is absent,
    // which counts as 0 h on the next step.
    if (location->is_object() && location->contains("irradiance_time_offset") &&
        !number(*location, "irradiance_time_offset")) {
        error = u"inputs.location.irradiance_time_offset holds no number of hours.";
        return std::nullopt;
    }
    const double offset = number(*location, "irradiance_time_offset").value_or(0);
    if (!TimeOffset(offset)) {
        error = FormatText("inputs.location.irradiance_time_offset holds %g h.\n%s", offset, kTimeOffsetReason);
        return std::nullopt;
    }
    const RecordChecks checks(RecordPlace::kJsonEntry, 0, kPvgisFields);
    std::vector<RecordLabel> labels;
    for (const nlohmann::json& item : *hourly) {
        RecordLabel label;
        // Counted from 1, for the messages; it is the entry's place in the array, as no entry is
        // skipped.
        label.number = static_cast<int>(labels.size()) + 1;
        WeatherRecord record;
        const std::optional<double> t = number(item, "T2m"), g = number(item, "G(h)"), b = number(item, "Gb(n)"),
                                    d = number(item, "Gd(h)"), w = number(item, "WS10m");
        // The kind is tested before get, which would throw for a time that is not a string.
        const bool stamped = item.is_object() && item.contains("time(UTC)") && item["time(UTC)"].is_string() &&
                             PvgisStamp(item["time(UTC)"].get<std::string>(), label, record);
        // The optionals are tested before they are dereferenced, and each Irradiance call also
        // fills its field of the record.
        if (!stamped || !t || !w || !g || !b || !d || !Irradiance(*g, record.ghi) || !Irradiance(*b, record.dni) ||
            !Irradiance(*d, record.dhi)) {
            error = checks.Error(label.number, u"A record needs time(UTC), T2m, G(h), Gb(n), Gd(h) and WS10m, the "
                                               u"irradiance at least 0.");
            return std::nullopt;
        }
        record.airTemperature = *t;
        record.windSpeed = *w;
        // The stamp stays the file's own time and only the sun's instant moves: with an offset of
        // 0.5 h, a record stamped 12:00 UTC has its sun at 12:30.
        record.sun = record.stamp + offset * 3600;
        file.m_aRecords.push_back(record);
        labels.push_back(label);
    }
    // An empty text means that the checks passed. Record and label with the same index belong
    // together, so the two lists must grow in step.
    error = CheckRecords(checks, file.m_aRecords, labels);
    if (!error.empty()) return std::nullopt;
    return file;
}

// The value after "name:" on a line of PVGIS's CSV head, or nothing; `malformed` set where the
// line names it without a number after its colon.
std::optional<double> HeadValue(std::string_view line, std::string_view name, bool& malformed) {
    // The name need only begin the line, so a unit may stand between it and the colon. The flag is
    // set but never cleared here, which lets one flag serve several calls on the same line.
    if (line.substr(0, name.size()) != name) return std::nullopt;
    const size_t colon = line.find(':');
    double value;
    if (colon == std::string_view::npos || !ParseTableNumber(line.substr(colon + 1), false, value)) {
        malformed = true;
        return std::nullopt;
    }
    return value;
}

// Works in three passes over the lines: the head up to the table's header, the records up to the
// first blank line, then the rest, searched for records that a stray blank line cut off.
std::optional<WeatherFile> ReadPvgisCsv(const std::vector<std::string_view>& lines, std::u16string& error) {
    WeatherFile file;
    file.m_strFormat = u"PVGIS CSV";
    file.m_strLabel = u"instant";
    std::optional<double> latitude, longitude, elevation;
    double offset = 0;
    // The number of lines stands for "not found"; the loop below also ends as soon as this
    // changes, so site values are taken only from lines up to the header.
    size_t header = lines.size();
    for (size_t i = 0; i < lines.size() && header == lines.size(); ++i) {
        bool malformed = false;
        if (auto v = HeadValue(lines[i], "Latitude", malformed)) latitude = v;
        if (auto v = HeadValue(lines[i], "Longitude", malformed)) longitude = v;
        if (auto v = HeadValue(lines[i], "Elevation", malformed)) elevation = v;
        if (auto v = HeadValue(lines[i], "Irradiance Time Offset", malformed)) offset = *v;
        // One test after all four names: a line that matches none of them leaves the flag false
        // and is passed over, so other head lines may hold anything.
        if (malformed) {
            error = LineError(static_cast<int>(i) + 1, "The line names a value of the site but gives no number.");
            return std::nullopt;
        }
        if (lines[i].substr(0, 10) == "time(UTC),") header = i;
    }
    // The offset is not demanded here: a file without that line keeps 0 h.
    if (!latitude || !longitude || !elevation || header == lines.size()) {
        error = u"The CSV file names no latitude, longitude and elevation and no time(UTC) table of a PVGIS typical year.";
        return std::nullopt;
    }
    if (!TimeOffset(offset)) {
        error = FormatText("The file's Irradiance Time Offset holds %g h.\n%s", offset, kTimeOffsetReason);
        return std::nullopt;
    }
    file.m_dLatitude = *latitude;
    file.m_dLongitude = *longitude;
    file.m_dElevation = *elevation;
    const std::vector<std::string> names = SplitFields(lines[header], ',');
    // The column search below returns the first match, so a repeated name would leave it to chance
    // which of the two columns is meant.
    for (size_t k = 0; k < names.size(); ++k)
        if (std::find(names.begin() + k + 1, names.end(), names[k]) != names.end()) {
            error = LineError(static_cast<int>(header) + 1,
                              FormatUtf8("The table names the column %s twice.", names[k].c_str()).c_str());
            return std::nullopt;
        }
    // Gives the number of names for a column that is absent, an index beyond the table that the
    // next test catches.
    const auto column = [&names](const char* name) {
        return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    const size_t time = column("time(UTC)"), t = column("T2m"), g = column("G(h)"), b = column("Gb(n)"),
                 d = column("Gd(h)"), w = column("WS10m");
    // The time column is left out of the test because the header line was recognised by beginning
    // with it.
    if (std::max({t, g, b, d, w}) >= names.size()) {
        error = LineError(static_cast<int>(header) + 1, "The table must name the columns T2m, G(h), Gb(n), Gd(h) and WS10m.");
        return std::nullopt;
    }
    const RecordChecks checks(RecordPlace::kLine, 0, kPvgisFields);
    std::vector<RecordLabel> labels;
    // The records run to the first blank line; the legend follows.
    size_t i = header + 1;
    // The index lives on after the loop: it then stands at the blank line, or at the end of the
    // lines if there is none, and in that case the search for cut-off records has nothing to do.
    for (; i < lines.size() && !IsBlankLine(lines[i]); ++i) {
        const std::vector<std::string> fields = SplitFields(lines[i], ',');
        RecordLabel label;
        label.number = static_cast<int>(i) + 1;
        WeatherRecord record;
        double values[5];
        const size_t at[5] = {t, g, b, d, w};
        // The largest index is compared with the field count before any field is read, so a short
        // line fails instead of reaching beyond its fields.
        bool ok = std::max({time, t, g, b, d, w}) < fields.size() && PvgisStamp(fields[time], label, record);
        // Stops at the first field that is no number, leaving the later values unset; hence the
        // test of ok must stay first in the next condition.
        for (int k = 0; ok && k < 5; ++k) ok = ParseTableNumber(fields[at[k]], false, values[k]);
        // The values follow the order of the index array: 0 temperature, 1 global, 2 direct, 3
        // diffuse, 4 wind. Reordering one means reordering the other.
        if (!ok || !Irradiance(values[1], record.ghi) || !Irradiance(values[2], record.dni) ||
            !Irradiance(values[3], record.dhi)) {
            error = LineError(label.number,
                              "A record needs time(UTC) and the numbers T2m, G(h), Gb(n), Gd(h) and WS10m, "
                              "the irradiance at least 0.");
            return std::nullopt;
        }
        record.airTemperature = values[0];
        record.windSpeed = values[4];
        record.sun = record.stamp + offset * 3600;
        file.m_aRecords.push_back(record);
        labels.push_back(label);
    }
    // A record after the blank line: the table was cut, not ended.
    const size_t blank = i;
    for (; i < lines.size(); ++i) {
        RecordLabel label;
        WeatherRecord record;
        const std::string_view line = lines[i];
        // Legend lines fail the strict stamp test and are passed over. A line without a comma is
        // tested whole, as substr cuts the count at its end.
        if (PvgisStamp(line.substr(0, line.find(',')), label, record)) {
            // Names the blank line, not the record found after it, since the blank line is what
            // has to go.
            error = LineError(static_cast<int>(blank) + 1, "A blank line cuts the table before its last record.");
            return std::nullopt;
        }
    }
    error = CheckRecords(checks, file.m_aRecords, labels);
    if (!error.empty()) return std::nullopt;
    return file;
}

std::optional<WeatherFile> ReadEpw(const std::vector<std::string_view>& lines, std::u16string& error) {
    WeatherFile file;
    file.m_strFormat = u"EPW";
    file.m_optZoneHours.emplace();
    const std::vector<std::string> location = SplitFields(lines[0], ',');
    // A reference into the file's own optional, so parsing into it stores the zone in the result;
    // the optional must hold a value before this.
    double& zone = *file.m_optZoneHours;
    if (location.size() < 10 || !ParseTableNumber(location[6], false, file.m_dLatitude) ||
        !ParseTableNumber(location[7], false, file.m_dLongitude) || !ParseTableNumber(location[8], false, zone) ||
        !ParseTableNumber(location[9], false, file.m_dElevation)) {
        error = LineError(1, "The LOCATION line must give latitude, longitude, time zone and elevation.");
        return std::nullopt;
    }
    if (std::fabs(zone) > kMaxTimeZone) {
        error = LineError(1, "The LOCATION line's time zone must lie within -14 … 14 h.");
        return std::nullopt;
    }
    // PVGIS writes its EPW in UTC and says so in the second comment line.
    std::optional<double> pvgisOffset;
    size_t first = lines.size();
    for (size_t i = 1; i < lines.size() && i < 8; ++i) {
        if (lines[i].substr(0, 11) == "COMMENTS 2,") {
            const size_t at = lines[i].find("Irradiance Time Offset (h):");
            double offset;
            if (at != std::string_view::npos) {
                // 27 is the length of the searched text, so the number is taken from just after
                // its colon up to a comma, semicolon or space. With none of these, npos less the
                // start still exceeds what is left, and substr takes the rest of the line.
                if (!ParseTableNumber(lines[i].substr(at + 27, lines[i].find_first_of(",; ", at + 27) - (at + 27)), false,
                                      offset)) {
                    error = LineError(static_cast<int>(i) + 1, "The Irradiance Time Offset (h) holds no number of hours.");
                    return std::nullopt;
                }
                pvgisOffset = offset;
            }
        }
        // Stores the index of the line after it: found at index 7, the eighth line, it gives 8.
        if (lines[i].substr(0, 12) == "DATA PERIODS") first = i + 1;
    }
    if (first != 8) {
        error = LineError(static_cast<int>(std::min(first, lines.size())), "The eighth line must be the DATA PERIODS line.");
        return std::nullopt;
    }
    if (pvgisOffset && !TimeOffset(*pvgisOffset)) {
        error = FormatText("COMMENTS 2 gives an Irradiance Time Offset of %g h.\n%s", *pvgisOffset, kTimeOffsetReason);
        return std::nullopt;
    }
    const RecordChecks checks(RecordPlace::kLine, 1, kEpwFields);
    // Fields 31, 33 and 34: the snow's depth (cm), the albedo and the liquid precipitation (mm).
    ExtraColumnReader extras;
    // Indices count from 0, so field 31 is index 30.
    extras.Map(EXTRA_SNOW_DEPTH, 30);
    extras.Map(EXTRA_ALBEDO, 32);
    extras.Map(EXTRA_PRECIPITATION, 33);
    std::vector<RecordLabel> labels;
    for (size_t i = first; i < lines.size(); ++i) {
        // Blank lines are merely skipped here, unlike in the PVGIS CSV, where the first one ends
        // the table.
        if (IsBlankLine(lines[i])) continue;
        const std::vector<std::string> fields = SplitFields(lines[i], ',');
        // Only the entries listed in needed are ever filled; a further field must be added to that
        // list before its value is read, and one beyond index 21 needs a larger array and field
        // count too.
        double v[22];
        const int needed[] = {0, 1, 2, 3, 6, 13, 14, 15, 21};  // fields 1 … 4, 7, 14 … 16, 22
        bool ok = fields.size() >= 22;
        // Once ok is false nothing more is parsed, which also keeps a line with fewer than 22
        // fields from being indexed.
        for (const int k : needed) ok = ok && ParseTableNumber(fields[k], false, v[k]);
        RecordLabel label;
        label.number = static_cast<int>(i) + 1;
        // The ranges are settled while the values are doubles, so the casts to int further down
        // cannot overflow.
        ok = ok && v[1] >= 1 && v[1] <= 12 && v[2] >= 1 && v[2] <= 31 && v[3] >= 1 && v[3] <= 24 && v[0] > 0 &&
             v[0] < 10000;
        for (int k = 0; k < 4; ++k) ok = ok && v[k] == std::floor(v[k]);  // no year, month, day or hour 13.5
        if (!ok) {
            error = LineError(label.number,
                              "A record needs a whole year, month, day and hour 1 … 24, dry-bulb temperature, global, direct and "
                              "diffuse irradiance (at least 0) and wind speed.");
            return std::nullopt;
        }
        // EnergyPlus's codes of a value that was not measured: a typical year has no gaps.
        const struct {
            int field;
            double code;
            const char* name;
        } missing[] = {{13, 9999, kEpwFields.ghi}, {14, 9999, kEpwFields.dni}, {15, 9999, kEpwFields.dhi},
                       {6, 99.9, kEpwFields.temperature}, {21, 999, kEpwFields.wind}};
        // The comparison is exact: 9999 in the global irradiance is refused as a gap, 9998 is not
        // caught here.
        for (const auto& m : missing)
            if (v[m.field] == m.code) {
                error = LineError(label.number, FormatUtf8("The field %s holds %g, the code of a missing value: a "
                                                           "typical year has none.",
                                                           m.name, m.code).c_str());
                return std::nullopt;
            }
        WeatherRecord record;
        if (!Irradiance(v[13], record.ghi) || !Irradiance(v[14], record.dni) || !Irradiance(v[15], record.dhi)) {
            error = LineError(label.number, "The global, direct and diffuse irradiance must be at least 0.");
            return std::nullopt;
        }
        // The label keeps the date and hour as the file writes them, hour 24 included, while the
        // record's stamp is in UTC.
        label.year = static_cast<int>(v[0]);
        label.month = static_cast<int>(v[1]);
        label.day = static_cast<int>(v[2]);
        label.hour = static_cast<int>(v[3]);
        // Hour h ends at h:00 (24:00 is the next day's 00:00).
        const UtcSeconds clock = CivilToSeconds(label.year, label.month, label.day, 0, 0, 0) + v[3] * 3600;
        // With the offset given, the clock is already UTC and the zone is not applied: hour 13 and
        // 0.5 h give the stamp 13:00 and the sun at 13:30. Without it, hour 13 in zone +1 gives
        // the stamp 12:00 UTC and the sun at 11:30.
        if (pvgisOffset) {
            record.stamp = clock;
            record.sun = clock + *pvgisOffset * 3600;
        } else {
            record.stamp = clock - zone * 3600;
            record.sun = record.stamp - 1800;  // the middle of the hour that ends at the stamp
        }
        record.airTemperature = v[6];
        record.windSpeed = v[21];
        extras.Take(fields, record, file);
        file.m_aRecords.push_back(record);
        labels.push_back(label);
    }
    error = CheckRecords(checks, file.m_aRecords, labels);
    if (!error.empty()) return std::nullopt;
    // An albedo of 0 at every hour is a field the writer left unfilled, no ground of the year.
    if (std::all_of(file.m_aRecords.begin(), file.m_aRecords.end(), [](const WeatherRecord& r) { return !(r.albedo > 0); }))
        for (WeatherRecord& record : file.m_aRecords) record.albedo = std::nan("");
    return file;
}

}  // namespace

// Computes the sun's geocentric values once for all records, independent of the site. Null when
// there are no records or the computation fails, so callers must test it.
std::shared_ptr<const WeatherSun> SunOfRecords(const WeatherFile& file) {
    if (file.m_aRecords.empty()) return nullptr;
    // The records' Julian days in order, in runs without a gap of a piece's length: a typical
    // year's months may come from different years, and only the days with records count.
    std::vector<double> days;
    for (const WeatherRecord& record : file.m_aRecords) days.push_back(CSpa::JulianDayOfInstant(record.sun));
    // The runs below are built by looking only at the last one, which works only on days in
    // ascending order.
    std::sort(days.begin(), days.end());
    // (A minute beyond both ends of each run.)
    constexpr double kMargin = 1.0 / 1440;
    std::vector<std::pair<double, double>> ranges = {{days.front() - kMargin, days.front() + kMargin}};
    for (const double day : days) {
        // The new run's end is provisional; the next statement sets it, as it then refers to the
        // run just added. If a piece were one day long, the days 100.0, 100.5 and 130.0 would give
        // two runs, 100.0 to 100.5 and 130.0 alone, each widened by the margin.
        if (day - ranges.back().second > SpaGeocentricSpan::kPieceDays) ranges.push_back({day - kMargin, day});
        ranges.back().second = day + kMargin;
    }
    SpaData inputs;
    SetSpaInstant(inputs, file.m_aRecords.front().sun);
    auto sun = std::make_shared<WeatherSun>();
    if (CSpa::GeocentricSpan(inputs, ranges, sun->span) != 0) return nullptr;
    // In the records' order, not the sorted one: the index of an instant is the index of its
    // record, which Holds and DoubtfulRecords rely on.
    for (const WeatherRecord& record : file.m_aRecords) sun->instants.push_back(record.sun);
    if (CSpa::GeocentricAtInstants(sun->span, sun->instants.data(), static_cast<int>(sun->instants.size()),
                                   sun->atInstants) != 0)
        return nullptr;
    return sun;
}

// Converts the instants once per zone and keeps the result. The returned reference is used after
// the lock is released, so an entry must not be changed or removed once it is filled.
const std::vector<CivilTime>& WeatherSun::LocalTimes(double zoneHours) const {
    std::lock_guard lock(m_mutex);
    auto [entry, made] = m_localTimes.try_emplace(zoneHours);
    // Only a newly made entry is filled; filling it again would append the times twice. For zone
    // +1 each instant is moved by 3600 s before it is split into date and time.
    if (made)
        for (const UtcSeconds instant : instants) entry->second.push_back(SecondsToCivil(instant + zoneHours * 3600));
    return entry->second;
}

// Compares the sun's instants exactly and in order, so changed irradiance or temperature leaves
// the answer true, while a moved, added or reordered record makes it false.
bool WeatherSun::Holds(const WeatherFile& file) const {
    if (instants.size() != file.m_aRecords.size()) return false;
    for (size_t r = 0; r < instants.size(); ++r)
        if (instants[r] != file.m_aRecords[r].sun) return false;
    return true;
}

namespace {

std::optional<WeatherFile> ReadRecords(const std::string& content, std::u16string& error) {
    const std::vector<std::string_view> lines = TextLines(content);
    const size_t first = FirstNonBlankLine(lines);
    // The two positions agree only if the brace is the first character other than a space or tab.
    if (first < lines.size() && lines[first].find_first_not_of(" \t") == lines[first].find('{'))
        return ReadPvgisJson(content, error);
    // Asks for the very first line, not the first that is not blank, since ReadEpw reads the site
    // from it and counts the header lines from there.
    if (!lines.empty() && lines[0].substr(0, 9) == "LOCATION,") return ReadEpw(lines, error);
    if (IsTmy3(lines)) return ReadTmy3(lines, error);
    if (IsNsrdb(lines)) return ReadNsrdb(lines, error);
    if (IsTmy2(lines)) return ReadTmy2(lines, error);
    if (IsSolarAnywhere(lines)) return ReadSolarAnywhere(lines, error);
    if (IsCams(lines)) return ReadCams(lines, error);
    if (IsPvgisSeries(lines)) return ReadPvgisSeries(lines, error);
    // Searches every line, since the table may begin at any depth below the head.
    if (std::any_of(lines.begin(), lines.end(), [](std::string_view l) { return l.substr(0, 10) == "time(UTC),"; }))
        return ReadPvgisCsv(lines, error);
    // What each format begins with, none of which the content does.
    error = LineError(static_cast<int>(std::min(first, lines.size() - (lines.empty() ? 0 : 1))) + 1,
                      "Not a weather file: PVGIS typical year (JSON or CSV), EPW, TMY3, TMY2, NSRDB PSM, "
                      "SolarAnywhere, CAMS radiation or PVGIS series.\n"
                      "It lacks what each begins with: PVGIS JSON a JSON object; PVGIS CSV a time(UTC), table; EPW "
                      "its LOCATION line first; TMY3 the header Date (MM/DD/YYYY),Time (HH:MM),… in line 2; TMY2 a "
                      "WBAN number at the start of line 1 and fixed columns; NSRDB PSM lines 1 … 3 beginning "
                      "Source, NSRDB and Year,Month,Day,Hour,Minute; SolarAnywhere ObservationTime( in line 2; "
                      "CAMS radiation a # line naming CAMS in lines 1 … 5; PVGIS series a time,Gb(i),Gd(i) table.");
    return std::nullopt;
}

}  // namespace

// On success the error is empty and the file may still carry warnings; on a refusal nothing is
// returned and the error says why.
std::optional<WeatherFile> ReadWeatherFile(const std::string& content, std::u16string& error) {
    std::optional<WeatherFile> file = ReadRecords(content, error);
    if (!file) return file;
    // One check for the sites of all formats, made before the sun is computed.
    error = LocationRefusal(*file);
    if (!error.empty()) return std::nullopt;
    // A null sun does not refuse the file; it only drops the warning about light below the
    // horizon.
    file->m_sun = SunOfRecords(*file);
    for (std::u16string& warning : DoubtfulRecords(*file)) file->m_aWarnings.push_back(std::move(warning));
    return file;
}

// Returns a message for the first coordinate outside its range, or an empty text. The limits
// themselves are allowed: latitude 90 passes, 90.5 does not.
std::u16string LocationRefusal(const WeatherFile& file) {
    const struct {
        const char* name;
        double value, lo, hi;
        const char* unit;
    } coordinates[] = {{"latitude", file.m_dLatitude, -90, 90, "°"},
                       {"longitude", file.m_dLongitude, -180, 180, "°"},
                       {"elevation", file.m_dElevation, kMinElevation, kMaxElevation, " m"}};
    // Written as "not within" so that a NaN, which fails both comparisons, is refused as well.
    for (const auto& c : coordinates)
        if (!(c.value >= c.lo && c.value <= c.hi))
            return FormatText("The weather file's %s %g lies outside %g … %g%s.", c.name, c.value, c.lo, c.hi, c.unit);
    return {};
}

// Collects remarks that never refuse the file, at most one per kind, each with a count and the
// first record's time. The zone is compared with 15° of longitude per hour: longitude 75° stands
// for 5 h, so a zone of +8 h is 3 h off and noted, while +7 h, exactly 2 h off, is not.
std::vector<std::u16string> DoubtfulRecords(const WeatherFile& file) {
    std::vector<std::u16string> warnings;
    const std::vector<WeatherRecord>& records = file.m_aRecords;
    const auto when = [&](size_t r) {
        const CivilTime t = SecondsToCivil(records[r].stamp);
        return FormatUtf8("%04d-%02d-%02d %02d:%02d UTC", t.year, t.month, t.day, t.hour, t.minute);
    };
    // The time is looked up only when something was counted, so the unused first index 0 does no
    // harm with an empty list.
    const auto note = [&](size_t count, size_t first, const char* what) {
        if (count > 0)
            warnings.push_back(FormatText("The weather file holds %zu %s %s (the first at %s).", count,
                                          count == 1 ? "record" : "records", what, when(first).c_str()));
    };
    // Global light with the sun below the horizon by more than the refraction and the sun's
    // semidiameter (0.833°) and the half-hour a record's light may come from (7.5°) allow.
    std::vector<double> zenith, azimuth;
    std::vector<size_t> lit;
    for (size_t r = 0; r < records.size(); ++r)
        if (records[r].ghi > 0) lit.push_back(r);
    // A lit record implies that there is a first one, so front is valid inside.
    if (file.m_sun && !lit.empty()) {
        SpaData site;
        SetSpaInstant(site, records.front().sun);
        site.latitude = file.m_dLatitude;
        site.longitude = file.m_dLongitude;
        site.elevation = file.m_dElevation;
        site.pressure = 1013.25;
        site.temperature = 15;
        site.horizon_refraction = 0.5667;
        zenith.resize(lit.size());
        azimuth.resize(lit.size());
        // Entry k of both results belongs to record lit[k], not to record k.
        if (CSpa::SunAtGeocentric(site, file.m_sun->atInstants, lit.data(), static_cast<int>(lit.size()), zenith.data(),
                                  azimuth.data()) == 0) {
            size_t count = 0, first = 0;
            // The limit is a zenith of 98.333°: 98° passes, 99° is counted. The count is raised
            // only after the angle test holds, so first is set at the first hit alone.
            for (size_t k = 0; k < lit.size(); ++k)
                if (zenith[k] > 90 + 0.833 + 7.5 && count++ == 0) first = lit[k];
            note(count, first, "of global light with the sun below the horizon");
        }
    }
    // Diffuse light above the global beyond what rounding and the sensors' spread give.
    size_t count = 0, first = 0;
    // With a global of 100 W/m² the limit is 115, so a diffuse of 116 is counted; with a global of
    // 0 it is 10.
    for (size_t r = 0; r < records.size(); ++r)
        if (records[r].dhi > records[r].ghi * 1.05 + 10 && count++ == 0) first = r;
    note(count, first, "of diffuse light above the global by more than 5 % + 10 W/m²");
    // An EPW's time zone far from its longitude's mean solar time: a file's hours may be read
    // in the wrong zone (a few real zones are that far, western China's among them).
    if (file.m_optZoneHours && std::fabs(*file.m_optZoneHours - file.m_dLongitude / 15) > 2)
        warnings.push_back(FormatText("The weather file's time zone %+g h is %.1f h from its longitude's %+.1f h: are "
                                      "its hours in that zone?",
                                      *file.m_optZoneHours, std::fabs(*file.m_optZoneHours - file.m_dLongitude / 15),
                                      file.m_dLongitude / 15));
    return warnings;
}

// Works on a copy of the records and checks them as a typical year, without a site.
std::u16string CheckWeatherRecords(const std::vector<WeatherRecord>& records) {
    WeatherFile file;
    file.m_aRecords = records;
    return CheckWeatherRecords(file, true);
}

// Checks every record by itself, then the sequence as a whole, and returns the first fault or an
// empty text. The flag chooses the rule for the sequence: a typical year's, or the steps of a
// series.
std::u16string CheckWeatherRecords(WeatherFile& file, bool typical) {
    const std::vector<WeatherRecord>& records = file.m_aRecords;
    const RecordChecks checks(RecordPlace::kArray, 0, kArrayFields);
    std::vector<RecordLabel> labels;
    for (size_t i = 0; i < records.size(); ++i) {
        const WeatherRecord& r = records[i];
        const int number = static_cast<int>(i) + 1;
        // Comes first because the year limits and the split into a civil date below need finite
        // times.
        for (const double value : {r.stamp, r.sun, r.airTemperature, r.windSpeed})
            if (!std::isfinite(value)) return checks.Error(number, u"A time or value is not a finite number.");
        for (const double value : {r.ghi, r.dni, r.dhi})
            if (!(std::isfinite(value) && value >= 0)) return checks.Error(number, u"An irradiance is not a number of at least 0.");
        // The upper limit is exclusive, the first instant after the last year. The sun may stand
        // off its stamp by the largest offset plus one hour, in either direction.
        if (r.stamp < CivilToSeconds(kFirstYear, 1, 1, 0, 0, 0) || r.stamp >= CivilToSeconds(kLastYear + 1, 1, 1, 0, 0, 0) ||
            std::fabs(r.sun - r.stamp) > kMaxTimeOffset * 3600 + 3600)
            return checks.Error(number, u"The record's time lies outside the years -2000 … 6000, or its sun's instant "
                                        u"more than two hours from it.");
        const CivilTime t = SecondsToCivil(r.stamp);
        // Adds one label per record, so that both lists keep the same indices for the sequence
        // check.
        RecordLabel& label = labels.emplace_back();
        label = {number, t.year, t.month, t.day, t.hour, t.minute};
        if (std::u16string fault = checks.Check(label, r); !fault.empty()) return fault;
    }
    return typical ? checks.CheckSequence(labels) : CheckSeriesSteps(checks, file, labels);
}
