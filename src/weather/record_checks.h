#pragma once

// The checks every weather reader holds its records to: the physical ranges of their values,
// their dates and their sequence, with the messages that name the line at fault.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "project/civil_time.h"
#include "project/text.h"
#include "weather/sky_model.h"
#include "weather/weather_file.h"

namespace record_checks {

constexpr size_t kMinRecords = 24;
constexpr size_t kMaxRecords = kMaxWeatherRecords;
constexpr double kRoundingFloor = -0.5;  // W/m²: a little below 0 is the rounding of 0
constexpr double kMaxIrradiance = 1500;  // W/m², global and diffuse: more is no reading
constexpr double kMinTemperature = -90, kMaxTemperature = 65;  // °C, the air's
constexpr double kMaxWindSpeed = 75;                           // m/s
constexpr double kMaxTimeOffset = 1;                           // hours, the irradiance's
constexpr double kMaxTimeZone = 14;                            // hours from UTC
constexpr int kFirstYear = -2000, kLastYear = 6000;            // the years the sun is computed for

inline std::u16string LineError(int line, const char* reason) { return FormatText("Error in line %d:\n%s", line, reason); }

// A record of another count of fields than its header names: a line cut short or columns
// shifted; empty where the counts agree.
inline std::u16string FieldCountError(int line, size_t fields, size_t header) {
    if (fields == header) return {};
    return LineError(line, FormatUtf8("The record holds %zu fields where its header names %zu: the line is cut or its "
                                      "columns shifted.",
                                      fields, header)
                               .c_str());
}

// The irradiance of a field: a finite number, at least 0 (−0.4 from rounding reads as 0).
inline bool Irradiance(double value, double& out) {
    if (!std::isfinite(value) || value < kRoundingFloor) return false;
    out = std::max(value, 0.0);
    return true;
}

// Where a record stands in its file ("Error in line 12:", "Error in entry 3 of
// outputs.tmy_hourly:") and the date and hour its file gives it, on the file's own clock:
// hours 0 … 23 (PVGIS) or 1 … 24 (EPW, the hour ending then).
struct RecordLabel {
    int number = 0;  // line, or entry of a JSON list
    int year = 0, month = 1, day = 1, hour = 0, minute = 0;
};

// The names of a format's fields in its messages.
struct FieldNames {
    const char* ghi;
    const char* dni;
    const char* dhi;
    const char* temperature;
    const char* wind;
};
constexpr FieldNames kPvgisFields{"G(h)", "Gb(n)", "Gd(h)", "T2m", "WS10m"};
constexpr FieldNames kEpwFields{"Global Horizontal Radiation", "Direct Normal Radiation",
                                "Diffuse Horizontal Radiation", "Dry Bulb Temperature", "Wind Speed"};

constexpr FieldNames kArrayFields{"ghi", "dni", "dhi", "temp_air", "wind_speed"};

// Where a record's number points: a file's line, an entry of PVGIS's JSON list, or a record
// given as arrays (counted from 1).
enum class RecordPlace { kLine, kJsonEntry, kArray };

class RecordChecks {
public:
    RecordChecks(RecordPlace place, int firstHour, const FieldNames& names)
        : m_place(place), m_nFirstHour(firstHour), m_names(names) {}

    // The message of a fault of the record at the number, with its reason.
    std::u16string Error(int number, const std::u16string& reason) const {
        switch (m_place) {
            case RecordPlace::kJsonEntry: return FormatText("Error in entry %d of outputs.tmy_hourly:\n", number) + reason;
            case RecordPlace::kArray: return FormatText("Error in record %d:\n", number) + reason;
            default: return LineError(number, ToUtf8(reason).c_str());
        }
    }

    // The label's date, then the record's values against their physical ranges; an empty
    // text when they hold.
    std::u16string Check(const RecordLabel& label, const WeatherRecord& record) const {
        using namespace std::chrono;
        const year_month_day date{year{label.year}, month{static_cast<unsigned>(label.month)},
                                  day{static_cast<unsigned>(label.day)}};
        if (label.year < kFirstYear || label.year > kLastYear)
            return Error(label.number, FormatText("The year %d lies outside %d … %d, the years the sun's position is "
                                                  "computed for.",
                                                  label.year, kFirstYear, kLastYear));
        if (!date.ok())
            return Error(label.number, FormatText("%04d-%02d-%02d is no date.", label.year, label.month, label.day));
        const int dayOfYear = DayOfYear(CivilToSeconds(label.year, label.month, label.day, 0, 0, 0));
        const auto above = [this, &label](const char* field, double value, double limit, const char* unit) {
            return Error(label.number, FormatText("The field %s holds %g %s, above %g %s.", field, value, unit, limit, unit));
        };
        if (record.ghi > kMaxIrradiance) return above(m_names.ghi, record.ghi, kMaxIrradiance, "W/m²");
        if (record.dhi > kMaxIrradiance) return above(m_names.dhi, record.dhi, kMaxIrradiance, "W/m²");
        const double extraterrestrial = ExtraterrestrialIrradiance(dayOfYear);
        if (record.dni > extraterrestrial)
            return Error(label.number, FormatText("The field %s holds %g W/m², above the %.0f W/m² outside the "
                                                  "atmosphere that day.",
                                                  m_names.dni, record.dni, extraterrestrial));
        if (!(record.airTemperature >= kMinTemperature && record.airTemperature <= kMaxTemperature))
            return Error(label.number, FormatText("The field %s holds %g °C, outside %g … %g °C.", m_names.temperature,
                                                  record.airTemperature, kMinTemperature, kMaxTemperature));
        if (!(record.windSpeed >= 0 && record.windSpeed <= kMaxWindSpeed))
            return Error(label.number, FormatText("The field %s holds %g m/s, outside 0 … %g m/s.", m_names.wind,
                                                  record.windSpeed, kMaxWindSpeed));
        return {};
    }

    // The count of the records, and that they run hour after hour: within a month each
    // record is the hour after the one before; a typical year's months may come from
    // different years, so a new month begins at its first hour after the last hour of the
    // month before (February may end on the 28th of a leap year: typical years leave its
    // 29th out).
    std::u16string CheckSequence(const std::vector<RecordLabel>& labels) const {
        if (labels.size() < kMinRecords || labels.size() > kMaxRecords)
            return FormatText("The weather file holds %zu hourly records: from %zu to %zu are read.", labels.size(),
                              kMinRecords, kMaxRecords);
        for (size_t i = 1; i < labels.size(); ++i) {
            const RecordLabel &before = labels[i - 1], &label = labels[i];
            bool follows;
            if (label.year == before.year && label.month == before.month) {
                follows = HourOfMonth(label) == HourOfMonth(before) + 1 && label.minute == before.minute;
            } else {
                const bool leapFebruary = before.month == 2 && HourOfMonth(before) == 28 * 24 - 1;
                follows = label.month == before.month % 12 + 1 && HourOfMonth(label) == 0 &&
                          label.minute == before.minute &&
                          (HourOfMonth(before) == HoursOfMonth(before) - 1 || leapFebruary);
            }
            if (!follows) return Error(label.number, u"The records must follow each other hour by hour.");
        }
        return {};
    }

private:
    int HourOfMonth(const RecordLabel& label) const { return (label.day - 1) * 24 + label.hour - m_nFirstHour; }
    static int HoursOfMonth(const RecordLabel& label) {
        using namespace std::chrono;
        const year_month_day_last last{year{label.year}, month_day_last{month{static_cast<unsigned>(label.month)}}};
        return static_cast<int>(static_cast<unsigned>(last.day())) * 24;
    }

    RecordPlace m_place;
    int m_nFirstHour;
    FieldNames m_names;
};

// Each record's date and values, then their sequence; an empty text when all hold.
inline std::u16string CheckRecords(const RecordChecks& checks, const std::vector<WeatherRecord>& records,
                            const std::vector<RecordLabel>& labels) {
    for (size_t i = 0; i < records.size(); ++i)
        if (std::u16string fault = checks.Check(labels[i], records[i]); !fault.empty()) return fault;
    return checks.CheckSequence(labels);
}

// The step of a file's records, established on them: a series at a constant step of 1 … 60
// minutes that divides the hour (its years one after another; where whole steps are missing,
// a gap kept in the file's m_aGaps), or a typical year of hourly records whose months come
// from different years (RecordChecks::CheckSequence). The step and the kind into the file;
// the message at the first record that breaks both, empty when one holds.
inline std::u16string CheckSeriesSteps(const RecordChecks& checks, WeatherFile& file,
                                       const std::vector<RecordLabel>& labels) {
    const std::vector<WeatherRecord>& records = file.m_aRecords;
    if (records.size() < 2)
        return FormatText("The weather file holds %zu records: a series needs two at least.", records.size());
    if (records.size() > kMaxSeriesRecords)
        return FormatText("The weather file holds %zu records: at most %zu are read.", records.size(), kMaxSeriesRecords);
    // The step: the most common time from a record to the next after it (a record out of
    // step then breaks the series, not the step).
    std::map<double, size_t> intervals;
    for (size_t i = 1; i < records.size(); ++i)
        if (const double interval = records[i].stamp - records[i - 1].stamp; interval > 0) ++intervals[interval];
    double step = 0;
    size_t most = 0;
    for (const auto& [interval, count] : intervals)
        if (count > most) std::tie(step, most) = std::pair{interval, count};
    // The first record not a step after the one before; the first not whole steps after it
    // (a repeated or earlier one among them).
    size_t broken = 0, uneven = 0;
    for (size_t i = 1; i < records.size(); ++i) {
        const double interval = records[i].stamp - records[i - 1].stamp;
        if (interval != step && !broken) broken = i;
        if ((!(interval > 0) || !(step > 0) || std::fmod(interval, step) != 0) && !uneven) uneven = i;
    }
    const bool minutes = step >= 60 && step <= 3600 && std::fmod(3600, step) == 0;
    file.m_aGaps.clear();
    if (!broken && minutes) {
        file.m_dStepMinutes = step / 60;
        file.m_bTypical = false;
        return {};
    }
    // An hourly typical year: its months in order, each from the year it was taken from.
    if (step == 3600 && checks.CheckSequence(labels).empty()) {
        file.m_bTypical = true;
        return {};
    }
    // A series with whole steps missing: each gap kept.
    if (minutes && !uneven) {
        file.m_dStepMinutes = step / 60;
        file.m_bTypical = false;
        for (size_t i = 1; i < records.size(); ++i)
            if (records[i].stamp - records[i - 1].stamp != step)
                file.m_aGaps.push_back({records[i - 1].stamp + step, records[i].stamp - step});
        return {};
    }
    // Out of step within a month: that record; at a month's change, the typical year's order.
    if (step == 3600 && (!uneven || labels[uneven].month != labels[uneven - 1].month)) return checks.CheckSequence(labels);
    const size_t at = uneven ? uneven : broken ? broken : 1;
    return checks.Error(labels[at].number, minutes ? FormatText("The records must follow each other every %g minutes.",
                                                                step / 60)
                                                   : u"The records' step must be 1 … 60 minutes, a whole part of the hour.");
}

// The record and its label taken into the file where Check holds; its fault otherwise.
inline std::u16string TakeChecked(const RecordChecks& checks, const RecordLabel& label, const WeatherRecord& record,
                                  WeatherFile& file, std::vector<RecordLabel>& labels) {
    if (std::u16string fault = checks.Check(label, record); !fault.empty()) return fault;
    file.m_aRecords.push_back(record);
    labels.push_back(label);
    return {};
}

// A label of hour 24 as the next day's 0:00 (whose date the checks then name).
inline void HourOfNextDay(RecordLabel& label) {
    if (label.hour != 24) return;
    const CivilTime next = SecondsToCivil(CivilToSeconds(label.year, label.month, label.day, 24, 0, 0));
    label = {label.number, next.year, next.month, next.day, 0, label.minute};
}

// An irradiance time offset, hours: a finite number within ±1 h.
inline bool TimeOffset(double hours) { return std::fabs(hours) <= kMaxTimeOffset; }
constexpr const char* kTimeOffsetReason = "The irradiance time offset must lie within -1 … 1 h.";

}  // namespace record_checks
