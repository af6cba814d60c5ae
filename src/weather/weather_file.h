#pragma once

#include <array>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "project/civil_time.h"
#include "solar/spa.h"

// One hour of a typical-year weather file.
struct WeatherRecord {
    UtcSeconds stamp = 0;  // the record's time, in UTC
    UtcSeconds sun = 0;    // the instant its irradiance holds for (the sun's position), UTC
    double ghi = 0;        // global horizontal irradiance, W/m²
    double dni = 0;        // direct normal irradiance, W/m²
    double dhi = 0;        // diffuse horizontal irradiance, W/m²
    double airTemperature = 0;  // °C
    double windSpeed = 0;       // m/s
    double albedo = std::numeric_limits<double>::quiet_NaN();  // the ground's, 0 … 1, where the file gives it
};

struct WeatherSun;

// The optional columns a file may carry beside its light, temperature and wind, numbered as
// the normalised table orders them: the ground's albedo (kept in each record, as the runs
// use it), then the others (kept in the file's m_aExtras, at the index less one).
enum {
    EXTRA_ALBEDO,
    EXTRA_PRESSURE = 1,       // hPa
    EXTRA_PRECIPITABLE_WATER,  // cm
    EXTRA_RELATIVE_HUMIDITY,   // %
    EXTRA_DEW_POINT,           // °C
    EXTRA_PRECIPITATION,       // mm an interval
    EXTRA_SNOW_DEPTH,          // cm
    EXTRA_SNOWFALL,            // cm an interval
    EXTRA_COUNT = EXTRA_SNOWFALL  // the columns beside the albedo
};

// A typical-year weather file, read. Formats, recognised by their content:
// - PVGIS typical year as JSON (inputs.location, outputs.tmy_hourly) or as CSV (site lines,
//   a month/year table, the "time(UTC)," table): stamps in UTC; the irradiance holds at the
//   stamp plus the file's irradiance time offset (0 when it gives none);
// - EPW (EnergyPlus): hours 1 … 24 of local standard time of the LOCATION line's zone, each
//   value integrating the hour that ends at the stamp: the sun at the middle of that hour.
//   An EPW that PVGIS wrote (COMMENTS 2 "Irradiance Time Offset (h):X") counts its hours in
//   UTC and its values hold at the stamp plus X hours.
struct WeatherFile {
    std::u16string m_strFormat;  // "PVGIS JSON", "PVGIS CSV" or "EPW"
    double m_dLatitude = 0;      // degrees, negative south
    double m_dLongitude = 0;     // degrees, negative west
    double m_dElevation = 0;     // metres
    std::vector<WeatherRecord> m_aRecords;  // one an hour
    // The geocentric sun of the records, made once when the file is read, for every run of
    // it (a batch's sites, the window's runs); a run of records given another way makes its own.
    std::shared_ptr<const WeatherSun> m_sun;
    std::optional<double> m_optZoneHours;    // the file's own time zone (EPW, TMY), hours east of UTC
    double m_dStepMinutes = 60;              // the records' step, 1 … 60 minutes
    // A typical year's months come from different years; a series runs on one year of it.
    bool m_bTypical = true;
    std::u16string m_strLabel = u"end";       // what its stamps label: start, middle, end or instant
    std::vector<std::u16string> m_aWarnings;  // what the file holds that no sky gives, with counts
    // Each optional column beside the albedo (EXTRA_PRESSURE − 1 …): a value a record (NaN:
    // none), or empty where the file has no such column.
    std::array<std::vector<double>, EXTRA_COUNT> m_aExtras;
    // The series' gaps: the stamps (UTC) of each one's first and last missing record.
    std::vector<std::pair<UtcSeconds, UtcSeconds>> m_aGaps;
};

// The elevations a weather file's site may have, metres.
inline constexpr double kMinElevation = -500, kMaxElevation = 10000;

// Why the file's own site is none on the globe (latitude −90 … 90°, longitude −180 … 180°,
// elevation kMinElevation … kMaxElevation), empty where it is one.
std::u16string LocationRefusal(const WeatherFile& file);

// The file's records that a real file may hold but no sky gives, a warning each kind with
// their count and the first's time: global light with the sun well below the horizon,
// diffuse light above the global by more than 5 % + 10 W/m²; and an EPW's time zone more
// than 2 h from its longitude's.
std::vector<std::u16string> DoubtfulRecords(const WeatherFile& file);

// The geocentric sun of a file's records: its span over their instants (no ΔT, as every
// weather run takes the sun) and its values at each record's instant, in the records' order.
struct WeatherSun {
    SpaGeocentricSpan span;
    std::vector<UtcSeconds> instants;  // each record's sun instant, UTC
    SpaGeocentricInstants atInstants;
    // Whether it was made for the file's records as they stand.
    bool Holds(const WeatherFile& file) const;
    // Each record's instant in the local standard time of the zone (hours east of UTC), made
    // the first time a zone is asked for (on any thread) and kept for the runs after.
    const std::vector<CivilTime>& LocalTimes(double zoneHours) const;

private:
    mutable std::mutex m_mutex;
    mutable std::map<double, std::vector<CivilTime>> m_localTimes;
};
// Nothing for a file without records.
std::shared_ptr<const WeatherSun> SunOfRecords(const WeatherFile& file);

// The most records a typical year (and the records given as arrays) hold.
inline constexpr size_t kMaxWeatherRecords = 8784;
// The most records a series holds: 30 years of 15-minute records.
inline constexpr size_t kMaxSeriesRecords = 30 * 8784 * 4;

// The whole content read (its geocentric span made), or nothing and the message naming the
// line (or JSON entry) and
// the field at fault. Refused: missing columns, numbers that are not numbers, irradiance
// that is not finite or below 0 (beyond rounding), global or diffuse irradiance above
// 1500 W/m², direct above the extraterrestrial irradiance of the day, air temperature
// outside −90 … 65 °C, wind speed outside 0 … 75 m/s, EPW's missing-value codes, dates
// that do not exist or lie outside the years −2000 … 6000, an irradiance time offset
// outside ±1 h, fewer than 24 or more than 8784 records, records that do not run hour
// after hour (within each month; each month after the last hour of the one before), and a
// PVGIS table cut by a blank line.
std::optional<WeatherFile> ReadWeatherFile(const std::string& content, std::u16string& error);

// Records given as arrays (the Python module's): each one's times and values finite, its
// irradiance at least 0, its time within the years −2000 … 6000 and its sun's instant within
// two hours of it, its values within the ranges a file's are held to; their count, and that
// they run hour after hour. The message naming the record (from 1) at fault; empty when all hold.
std::u16string CheckWeatherRecords(const std::vector<WeatherRecord>& records);
// The same for a file's records; a series (not `typical`) at any constant step of 1 … 60
// minutes, up to kMaxSeriesRecords, its step and kind into the file.
std::u16string CheckWeatherRecords(WeatherFile& file, bool typical);
