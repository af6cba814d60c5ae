// Typical-year weather: the readers' time conventions (checked by the closure of global,
// direct and diffuse light), the sky models, the ground, the optics, the cell temperature
// and the energy on hand-computed hours.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <functional>
#include <vector>

#include "project/project_data.h"
#include "project/text.h"
#include "solar/spa.h"
#include "weather/site_sun.h"
#include "weather/sky_model.h"
#include "weather/weather_choices.h"
#include "weather/weather_file.h"
#include "solar/sun_at_instants.h"
#include "weather/weather_run.h"
#include "yield/field_optics.h"
#include "yield/panel_field.h"

namespace {

constexpr double kLatitude = 45.0, kLongitude = 8.0, kElevation = 200.0;

// The sun's zenith angle (refraction included) at the site at the UTC instant.
double Zenith(UtcSeconds instant) {
    SpaData spa;
    SetSpaInstant(spa, instant);
    spa.latitude = kLatitude;
    spa.longitude = kLongitude;
    spa.elevation = kElevation;
    spa.pressure = 1020;
    spa.temperature = 15;
    spa.horizon_refraction = 0.5667;
    spa.function = SPA_ZENITH_AZIMUTH;
    EXPECT_EQ(CSpa::Calculate(spa), 0);
    return spa.zenith;
}

struct Light {
    double ghi = 0, dni = 0, dhi = 0;
};

// A clear sky whose global light is exactly direct × cos(zenith) + diffuse, for the sun's
// zenith angle, or at the instant.
Light ClearSkyAt(double zenithDegrees) {
    const double cosZenith = std::cos(zenithDegrees * 3.141592653589793 / 180);
    if (cosZenith <= 0) return {};
    Light light;
    light.dni = 900 * std::exp(-0.15 / cosZenith);
    light.dhi = 40 + 60 * cosZenith;
    light.ghi = light.dni * cosZenith + light.dhi;
    return light;
}
Light ClearSky(UtcSeconds instant) { return ClearSkyAt(Zenith(instant)); }

// The root-mean-square of global − direct × cos(zenith) − diffuse over the hours with
// global above 50 W/m² and the sun above 3°, the sun taken at each record's instant.
double ClosureRms(const WeatherFile& file) {
    double sum = 0;
    int hours = 0;
    for (const WeatherRecord& r : file.m_aRecords) {
        const double zenith = Zenith(r.sun);
        if (r.ghi <= 50 || zenith >= 87) continue;
        const double residual = r.ghi - r.dni * std::cos(zenith * 3.141592653589793 / 180) - r.dhi;
        sum += residual * residual;
        ++hours;
    }
    EXPECT_GT(hours, 10);
    return std::sqrt(sum / hours);
}

// Two June days in each format, the light computed for the instant the format's convention
// gives each record, plus `shift` seconds (a file made with the wrong convention).
const UtcSeconds kStart = CivilToSeconds(2019, 6, 20, 0, 0, 0);
constexpr double kOffsetHours = 0.1761;

std::string PvgisJson(double shift) {
    std::string text = FormatUtf8("{\"inputs\": {\"location\": {\"latitude\": %.3f, \"longitude\": %.3f, \"elevation\": "
                                  "%.1f, \"irradiance_time_offset\": %.4f}},\n\"outputs\": {\"tmy_hourly\": [\n",
                                  kLatitude, kLongitude, kElevation, kOffsetHours);
    for (int k = 0; k < 48; ++k) {
        const UtcSeconds stamp = kStart + k * 3600;
        const CivilTime t = SecondsToCivil(stamp);
        const Light l = ClearSky(stamp + kOffsetHours * 3600 + shift);
        text += FormatUtf8("%s{\"time(UTC)\": \"%04d%02d%02d:%02d00\", \"T2m\": 20.0, \"G(h)\": %.2f, \"Gb(n)\": %.2f, "
                           "\"Gd(h)\": %.2f, \"IR(h)\": 300.0, \"WS10m\": 2.0}",
                           k ? ",\n" : "", t.year, t.month, t.day, t.hour, l.ghi, l.dni, l.dhi);
    }
    return text + "]}}\n";
}

std::string PvgisCsv(double shift) {
    std::string text = FormatUtf8("Latitude (decimal degrees): %.3f\nLongitude (decimal degrees): %.3f\nElevation (m): "
                                  "%.1f\nIrradiance Time Offset (h): %.4f\nmonth,year\n6,2019\n"
                                  "time(UTC),T2m,RH,G(h),Gb(n),Gd(h),IR(h),WS10m,WD10m,SP\n",
                                  kLatitude, kLongitude, kElevation, kOffsetHours);
    for (int k = 0; k < 48; ++k) {
        const UtcSeconds stamp = kStart + k * 3600;
        const CivilTime t = SecondsToCivil(stamp);
        const Light l = ClearSky(stamp + kOffsetHours * 3600 + shift);
        text += FormatUtf8("%04d%02d%02d:%02d00,20.0,50.0,%.2f,%.2f,%.2f,300.0,2.0,180.0,98000\n", t.year, t.month, t.day,
                           t.hour, l.ghi, l.dni, l.dhi);
    }
    return text + "\nT2m: 2-m air temperature (degree Celsius)\n";
}

// EPW in local standard time of zone +1, or PVGIS's EPW in UTC with its offset.
std::string Epw(double shift, bool pvgis) {
    std::string text = FormatUtf8("LOCATION,Site,-,-,test,000000,%.3f,%.3f,1.0,%.1f\n", kLatitude, kLongitude, kElevation);
    text += "DESIGN CONDITIONS,0\nTYPICAL/EXTREME PERIODS,0\nGROUND TEMPERATURES,0\nHOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\n";
    text += "COMMENTS 1,made for the tests\n";
    text += pvgis ? FormatUtf8("COMMENTS 2,Irradiance Time Offset (h):%.4f\n", kOffsetHours) : "COMMENTS 2,\n";
    text += "DATA PERIODS,1,1,Data,Thursday,1/1,12/31\n";
    for (int k = 1; k <= 48; ++k) {
        // Hour k ends at k:00 of the file's clock (24:00 is the next day's 0:00).
        const UtcSeconds clock = kStart + k * 3600;
        const UtcSeconds instant = pvgis ? clock + kOffsetHours * 3600 : clock - 3600 - 1800;
        const Light l = ClearSky(instant + shift);
        const CivilTime day = SecondsToCivil(kStart + (k - 1) * 3600);
        text += FormatUtf8("%d,%d,%d,%d,60,A7,20.0,10.0,50,98000,0,0,300,%.2f,%.2f,%.2f,0,0,0,0,180,2.0,0,0\n", day.year,
                           day.month, day.day, (k - 1) % 24 + 1, l.ghi, l.dni, l.dhi);
    }
    return text;
}

TEST(WeatherFile, EachFormatsInstantClosesGlobalDirectAndDiffuse) {
    struct Format {
        const char* name;
        std::function<std::string(double)> make;
    };
    for (const Format& f : {Format{"PVGIS JSON", PvgisJson}, Format{"PVGIS CSV", PvgisCsv},
                            Format{"EPW", [](double s) { return Epw(s, false); }},
                            Format{"EPW of PVGIS", [](double s) { return Epw(s, true); }}}) {
        std::u16string error;
        const std::optional<WeatherFile> file = ReadWeatherFile(f.make(0), error);
        ASSERT_TRUE(file) << f.name << ": " << ToUtf8(error);
        EXPECT_EQ(file->m_aRecords.size(), 48u) << f.name;
        EXPECT_EQ(file->m_dLatitude, kLatitude) << f.name;
        EXPECT_LT(ClosureRms(*file), 3) << f.name;
        // Half an hour off, as a wrong convention would take it: the closure breaks.
        const std::optional<WeatherFile> shifted = ReadWeatherFile(f.make(1800), error);
        ASSERT_TRUE(shifted) << f.name;
        EXPECT_GT(ClosureRms(*shifted), 3) << f.name;
    }
}

TEST(WeatherFile, BadFilesAreRefusedWithTheirLine) {
    struct Case {
        std::string content;
        std::u16string message;
    };
    std::string negative = PvgisCsv(0);
    negative.replace(negative.find("20190620:1200"), 28, "20190620:1200,20.0,50.0,-5.0,");
    std::string gap = Epw(0, false);
    gap.erase(gap.find("2019,6,20,3,"), gap.find("2019,6,20,4,") - gap.find("2019,6,20,3,"));
    for (const Case& c :
         {Case{"hello\n", u"Error in line 1:\nNot a weather file: PVGIS typical year (JSON or CSV), EPW, TMY3, TMY2, NSRDB PSM, "
                          u"SolarAnywhere, CAMS radiation or PVGIS series.\nIt lacks what each begins with: PVGIS "
                          u"JSON a JSON object; PVGIS CSV a time(UTC), table; EPW its LOCATION line first; TMY3 the "
                          u"header Date (MM/DD/YYYY),Time (HH:MM),… in line 2; TMY2 a WBAN number at the start of "
                          u"line 1 and fixed columns; NSRDB PSM lines 1 … 3 beginning Source, NSRDB and "
                          u"Year,Month,Day,Hour,Minute; SolarAnywhere ObservationTime( in line 2; CAMS radiation a # "
                          u"line naming CAMS in lines 1 … 5; PVGIS series a time,Gb(i),Gd(i) table."},
          Case{"{\"outputs\": {}}", u"The JSON file holds no inputs.location and outputs.tmy_hourly of a PVGIS typical year."},
          Case{PvgisCsv(0).substr(0, PvgisCsv(0).find("20190620:0700")),
               u"The weather file holds 7 hourly records: from 24 to 8784 are read."},
          Case{gap, u"Error in line 11:\nThe records must follow each other hour by hour."}}) {
        std::u16string error;
        EXPECT_FALSE(ReadWeatherFile(c.content, error)) << c.content.substr(0, 30);
        EXPECT_EQ(error, c.message);
    }
    std::u16string error;
    EXPECT_FALSE(ReadWeatherFile(negative, error));
    EXPECT_EQ(error.substr(0, 16), u"Error in line 20");
}

// An EPW of whole days (year, month, day), 24 dark hours each.
std::string EpwDays(const std::vector<std::array<int, 3>>& days) {
    std::string text = "LOCATION,Site,-,-,test,000000,45.000,8.000,1.0,200.0\n";
    text += "DESIGN CONDITIONS,0\nTYPICAL/EXTREME PERIODS,0\nGROUND TEMPERATURES,0\nHOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\n";
    text += "COMMENTS 1,made for the tests\nCOMMENTS 2,\nDATA PERIODS,1,1,Data,Thursday,1/1,12/31\n";
    for (const auto& [year, month, day] : days)
        for (int hour = 1; hour <= 24; ++hour)
            text += FormatUtf8("%d,%d,%d,%d,60,A7,10.0,5.0,50,98000,0,0,300,0,0,0,0,0,0,0,180,2.0,0,0\n", year, month,
                               day, hour);
    return text;
}

// The content with the first occurrence of `from` replaced by `to`.
std::string Replaced(std::string content, const std::string& from, const std::string& to) {
    const size_t at = content.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return content.replace(at, from.size(), to);
}

// An EPW's snow depth, albedo and liquid precipitation (fields 31, 33, 34) where it fills
// them; its missing codes none, an albedo of 0 at every hour an unfilled field.
TEST(WeatherFile, AnEpwCarriesItsAlbedoSnowAndRain) {
    const auto read = [](const std::string& tail) {
        std::string text = EpwDays({{2019, 1, 30}});
        for (size_t at = text.find(",2.0,0,0\n"); at != std::string::npos; at = text.find(",2.0,0,0\n", at + 1))
            text.replace(at, 9, ",2.0,0,0," + tail + "\n");
        std::u16string error;
        std::optional<WeatherFile> file = ReadWeatherFile(text, error);
        EXPECT_TRUE(file) << ToUtf8(error);
        return file ? *file : WeatherFile{};
    };
    const WeatherFile filled = read("9999,77777,9,999999999,12,0.1,5,88,0.350,1.2,1");
    ASSERT_EQ(filled.m_aRecords.size(), 24u);
    EXPECT_EQ(filled.m_aRecords[3].albedo, 0.35);
    EXPECT_EQ(filled.m_aExtras[EXTRA_SNOW_DEPTH - 1][3], 5);
    EXPECT_EQ(filled.m_aExtras[EXTRA_PRECIPITATION - 1][3], 1.2);
    const WeatherFile unfilled = read("9999,77777,9,999999999,12,0.1,999,88,0.000,999,1");
    EXPECT_TRUE(std::isnan(unfilled.m_aRecords[3].albedo));
    EXPECT_TRUE(std::isnan(unfilled.m_aExtras[EXTRA_SNOW_DEPTH - 1][3])) << "999: missing";
    EXPECT_TRUE(std::isnan(unfilled.m_aExtras[EXTRA_PRECIPITATION - 1][3]));
    EXPECT_TRUE(std::isnan(read("").m_aRecords[3].albedo)) << "a file of 24 fields gives none";
}

TEST(WeatherFile, ValuesOutOfTheirRangeMissingCodesAndBrokenSequencesAreRefused) {
    const std::string csv = PvgisCsv(0), epw = EpwDays({{2019, 1, 30}, {2019, 1, 31}, {2015, 2, 1}});
    std::string csvRecord13 = csv.substr(csv.find("20190620:1200"));
    csvRecord13 = csvRecord13.substr(0, csvRecord13.find('\n'));
    // Line 20 of the CSV holds 20190620:1200; line 57 of the EPW is 1 February, hour 1.
    const std::string firstFebruary = "2015,2,1,1,60,A7,10.0,";
    struct Case {
        const char* what;
        std::string content;
        std::u16string message;
    };
    const Case cases[] = {
        {"global above 1500", Replaced(csv, csvRecord13, "20190620:1200,20.0,50.0,1600,500,100,300.0,2.0,180.0,98000"),
         u"Error in line 20:\nThe field G(h) holds 1600 W/m², above 1500 W/m²."},
        {"direct above the sun's", Replaced(csv, csvRecord13, "20190620:1200,20.0,50.0,900,1400,100,300.0,2.0,180.0,98000"),
         u"Error in line 20:\nThe field Gb(n) holds 1400 W/m², above the 1323 W/m² outside the atmosphere that day."},
        {"air at 1e308", Replaced(csv, csvRecord13, "20190620:1200,1e308,50.0,900,500,100,300.0,2.0,180.0,98000"),
         u"Error in line 20:\nThe field T2m holds 1e+308 °C, outside -90 … 65 °C."},
        {"negative wind", Replaced(csv, csvRecord13, "20190620:1200,20.0,50.0,900,500,100,300.0,-5,180.0,98000"),
         u"Error in line 20:\nThe field WS10m holds -5 m/s, outside 0 … 75 m/s."},
        {"EPW's missing irradiance", Replaced(epw, firstFebruary + "5.0,50,98000,0,0,300,0,", firstFebruary + "5.0,50,98000,0,0,300,9999,"),
         u"Error in line 57:\nThe field Global Horizontal Radiation holds 9999, the code of a missing value: a typical "
         u"year has none."},
        {"EPW's missing temperature", Replaced(epw, firstFebruary, "2015,2,1,1,60,A7,99.9,"),
         u"Error in line 57:\nThe field Dry Bulb Temperature holds 99.9, the code of a missing value: a typical year "
         u"has none."},
        {"EPW's missing wind", Replaced(epw, "0,0,0,0,180,2.0,0,0\n2015,2,1,2,", "0,0,0,0,180,999,0,0\n2015,2,1,2,"),
         u"Error in line 57:\nThe field Wind Speed holds 999, the code of a missing value: a typical year has none."},
        {"a missing day", EpwDays({{2019, 1, 29}, {2019, 1, 31}}),
         u"Error in line 33:\nThe records must follow each other hour by hour."},
        {"a doubled day", EpwDays({{2019, 1, 30}, {2019, 1, 30}}),
         u"Error in line 33:\nThe records must follow each other hour by hour."},
        {"a month that ends early", EpwDays({{2019, 1, 30}, {2019, 2, 1}}),
         u"Error in line 33:\nThe records must follow each other hour by hour."},
        {"30 February", EpwDays({{2020, 2, 28}, {2020, 2, 29}, {2020, 2, 30}}),
         u"Error in line 57:\n2020-02-30 is no date."},
        {"a year the sun is not computed for", EpwDays({{7000, 1, 1}, {7000, 1, 2}}),
         u"Error in line 9:\nThe year 7000 lies outside -2000 … 6000, the years the sun's position is computed for."},
        {"a cut table", Replaced(csv, "\n" + csvRecord13, "\n\n" + csvRecord13),
         u"Error in line 20:\nA blank line cuts the table before its last record."},
        {"a time offset of 1e300 h", Replaced(csv, "Irradiance Time Offset (h): 0.1761", "Irradiance Time Offset (h): 1e300"),
         u"The file's Irradiance Time Offset holds 1e+300 h.\nThe irradiance time offset must lie within -1 … 1 h."},
        {"a time offset of no number", Replaced(csv, "Irradiance Time Offset (h): 0.1761", "Irradiance Time Offset (h): soon"),
         u"Error in line 4:\nThe line names a value of the site but gives no number."},
        {"a JSON time offset as a text", Replaced(PvgisJson(0), "\"irradiance_time_offset\": 0.1761", "\"irradiance_time_offset\": \"0.2\""),
         u"inputs.location.irradiance_time_offset holds no number of hours."},
        {"an EPW time offset of no number", Replaced(Epw(0, true), "Offset (h):0.1761", "Offset (h):soon"),
         u"Error in line 7:\nThe Irradiance Time Offset (h) holds no number of hours."},
        {"a column named twice", Replaced(csv, "time(UTC),T2m,RH,G(h),", "time(UTC),T2m,G(h),G(h),"),
         u"Error in line 7:\nThe table names the column G(h) twice."},
        {"an hour of 13.5", Replaced(epw, "2019,1,30,13,", "2019,1,30,13.5,"),
         u"Error in line 21:\nA record needs a whole year, month, day and hour 1 … 24, dry-bulb temperature, global, "
         u"direct and diffuse irradiance (at least 0) and wind speed."},
        {"a month of 1.5", Replaced(epw, "2019,1,30,1,", "2019,1.5,30,1,"),
         u"Error in line 9:\nA record needs a whole year, month, day and hour 1 … 24, dry-bulb temperature, global, "
         u"direct and diffuse irradiance (at least 0) and wind speed."},
        {"a year of 1996.9", Replaced(epw, "2019,1,30,1,", "1996.9,1,30,1,"),
         u"Error in line 9:\nA record needs a whole year, month, day and hour 1 … 24, dry-bulb temperature, global, "
         u"direct and diffuse irradiance (at least 0) and wind speed."},
        {"a latitude of 95", Replaced(epw, "45.000,8.000,1.0,200.0", "95.000,8.000,1.0,200.0"),
         u"The weather file's latitude 95 lies outside -90 … 90°."},
        {"a longitude of 400", Replaced(csv, "Longitude (decimal degrees): 8.000", "Longitude (decimal degrees): 400"),
         u"The weather file's longitude 400 lies outside -180 … 180°."},
        {"an elevation of 1e308", Replaced(epw, "45.000,8.000,1.0,200.0", "45.000,8.000,1.0,1e308"),
         u"The weather file's elevation 1e+308 lies outside -500 … 10000 m."},
    };
    for (const Case& c : cases) {
        std::u16string error;
        EXPECT_FALSE(ReadWeatherFile(c.content, error)) << c.what;
        EXPECT_EQ(ToUtf8(error), ToUtf8(c.message)) << c.what;
    }
    // A typical year's months from different years follow each other, and February may end
    // on the 28th of a leap year.
    std::u16string error;
    EXPECT_TRUE(ReadWeatherFile(epw, error)) << ToUtf8(error);
    EXPECT_TRUE(ReadWeatherFile(EpwDays({{2004, 2, 28}, {2011, 3, 1}}), error)) << ToUtf8(error);
    EXPECT_TRUE(ReadWeatherFile(EpwDays({{2011, 12, 31}, {2005, 1, 1}}), error)) << ToUtf8(error);
}

// What a real file may hold but no sky gives is read, with a warning of each kind and its
// count: light at night, diffuse above global, an EPW's zone far from its longitude's.
TEST(WeatherFile, DoubtfulRecordsAreCountedInWarnings) {
    std::u16string error;
    const std::optional<WeatherFile> clean = ReadWeatherFile(PvgisCsv(0), error);
    ASSERT_TRUE(clean) << ToUtf8(error);
    EXPECT_TRUE(clean->m_aWarnings.empty()) << ToUtf8(clean->m_aWarnings.front());

    // Midnight UTC in June at 45° N, 8° E: the sun some 20° below the horizon.
    std::string night = Replaced(PvgisCsv(0), "20190620:0000,20.0,50.0,0.00,0.00,0.00", "20190620:0000,20.0,50.0,40,0,40");
    night = Replaced(night, "20190621:0100,20.0,50.0,0.00,0.00,0.00", "20190621:0100,20.0,50.0,30,0,30");
    const std::optional<WeatherFile> lit = ReadWeatherFile(night, error);
    ASSERT_TRUE(lit) << ToUtf8(error);
    EXPECT_EQ(lit->m_aWarnings, std::vector<std::u16string>{u"The weather file holds 2 records of global light with "
                                                            u"the sun below the horizon (the first at 2019-06-20 00:00 "
                                                            u"UTC)."});
    std::string diffuse = PvgisCsv(0);
    std::string noon = diffuse.substr(diffuse.find("20190620:1200"));
    noon = noon.substr(0, noon.find('\n'));
    diffuse = Replaced(diffuse, noon, "20190620:1200,20.0,50.0,300,0,330,300.0,2.0,180.0,98000");
    const std::optional<WeatherFile> bright = ReadWeatherFile(diffuse, error);
    ASSERT_TRUE(bright) << ToUtf8(error);
    EXPECT_EQ(bright->m_aWarnings, std::vector<std::u16string>{u"The weather file holds 1 record of diffuse light above "
                                                               u"the global by more than 5 % + 10 W/m² (the first at "
                                                               u"2019-06-20 12:00 UTC)."});
    // 330 W/m² of diffuse under 315 of global is within 5 % + 10 W/m².
    EXPECT_TRUE(ReadWeatherFile(Replaced(diffuse, ",300,0,330,", ",315,0,330,"), error)->m_aWarnings.empty());

    const std::optional<WeatherFile> far = ReadWeatherFile(Replaced(Epw(0, false), ",1.0,", ",4.0,"), error);
    ASSERT_TRUE(far) << ToUtf8(error);
    EXPECT_EQ(far->m_aWarnings.back(), u"The weather file's time zone +4 h is 3.5 h from its longitude's +0.5 h: are "
                                       u"its hours in that zone?");
}

// A month run needs every day of its month; the message names the months the file holds.
TEST(WeatherFile, ARunNeedsTheWholeOfItsMonth) {
    using namespace std::chrono;
    std::vector<std::array<int, 3>> days;
    for (int d = 10; d <= 31; ++d) days.push_back({2019, 1, d});
    for (int d = 1; d <= 28; ++d) days.push_back({2019, 2, d});
    for (int d = 1; d <= 31; ++d) days.push_back({2019, 3, d});
    std::u16string error;
    const std::optional<WeatherFile> file = ReadWeatherFile(EpwDays(days), error);
    ASSERT_TRUE(file) << ToUtf8(error);
    // (Zone +1, the file's own: its hours are the local ones.)
    EXPECT_EQ(CoverageRefusal(*file, YIELD_MONTH, 2019y / 1 / 15, 1),
              u"The weather file covers 1944 hours of January to March; a month run needs every day of "
              u"January.");
    EXPECT_EQ(CoverageRefusal(*file, YIELD_MONTH, 2019y / 2 / 15, 1), u"");
    EXPECT_EQ(CoverageRefusal(*file, YIELD_MONTH, 2019y / 6 / 15, 1),
              u"The weather file covers 1944 hours of January to March; a month run needs June.");
    EXPECT_EQ(CoverageRefusal(*file, YIELD_DAY, 2019y / 1 / 15, 1), u"");
}

TEST(SkyModel, ThreeModelsOnAHandComputedHour) {
    // DHI 100 W/m², DNI 500 W/m², the sun at 30° from the zenith, cos θ = 0.9 on a plane
    // tilted 30°, 21 June (day 172). By hand: E0 = 1367 (1 + 0.033 cos(2π 172/365)) =
    // 1322.6239; (1 + cos 30°)/2 = 0.9330127; AM = 1.1539922.
    EXPECT_NEAR(ExtraterrestrialIrradiance(172), 1322.6239, 1e-4);
    EXPECT_NEAR(RelativeAirMass(30), 1.1539922, 1e-7);
    const SkyDiffuse iso = SkyDiffuseOnPlane(SkyModel::kIsotropic, 100, 500, 30, 0.9, 30, 172);
    EXPECT_NEAR(iso.Total(), 93.30127, 1e-5);
    // Hay–Davies: A = 500/1322.6239 = 0.378027, Rb = 0.9/cos 30° = 1.0392305.
    const SkyDiffuse hay = SkyDiffuseOnPlane(SkyModel::kHayDavies, 100, 500, 30, 0.9, 30, 172);
    EXPECT_NEAR(hay.circumsolar, 39.286697, 1e-5);
    EXPECT_NEAR(hay.isotropic, 58.029992, 1e-5);
    // Perez: ε = 5.34997 (bin 7), Δ = 0.0872502, F1 = 0.732428, F2 = 0.234260.
    const SkyDiffuse perez = SkyDiffuseOnPlane(SkyModel::kPerez, 100, 500, 30, 0.9, 30, 172);
    EXPECT_NEAR(perez.isotropic, 24.964836, 1e-5);
    EXPECT_NEAR(perez.circumsolar, 76.116118, 1e-5);
    EXPECT_NEAR(perez.horizon, 11.713022, 1e-5);
    EXPECT_NEAR(perez.Total(), 112.793977, 1e-5);
    // The sun down: every model is isotropic; no diffuse light, nothing.
    EXPECT_NEAR(SkyDiffuseOnPlane(SkyModel::kPerez, 100, 0, 95, 0, 30, 172).Total(), 93.30127, 1e-5);
    EXPECT_EQ(SkyDiffuseOnPlane(SkyModel::kPerez, 0, 500, 30, 0.9, 30, 172).Total(), 0);
}

// Perez's circumsolar part in each sky-clearness bin (DHI 100 W/m², zenith 30°, cos θ 0.9,
// tilt 30°, day 172), the DNI chosen for each bin; figures worked out by hand from table 6.
TEST(SkyModel, PerezInEverySkyClearnessBin) {
    const std::pair<double, double> bins[8] = {{3.4, 1.126526},   {17.2, 11.486457},  {41.4, 26.684896},
                                               {80.5, 44.671754}, {149.4, 67.472575}, {287.4, 84.006070},
                                               {494.3, 76.116118}, {804.6, 53.891322}};
    for (const auto& [dni, circumsolar] : bins)
        EXPECT_NEAR(SkyDiffuseOnPlane(SkyModel::kPerez, 100, dni, 30, 0.9, 30, 172).circumsolar, circumsolar, 1e-5)
            << "DNI " << dni;
}

TEST(SkyModel, GroundTemperatureOpticsAndEnergy) {
    EXPECT_NEAR(GroundReflected(600, 0.2, 30), 8.0384758, 1e-6);  // 600 × 0.2 × (1 − cos 30°)/2
    // Faiman: 20 °C + 800 / (25 + 6.84 × 2) = 40.682523 °C.
    const double cell = FaimanCellTemperature(20, 800, 2);
    EXPECT_NEAR(cell, 40.682523, 1e-6);
    // 65 °C + 1500 / 5 = 365 °C is no module's: held at 120 °C; −90 °C at night at −60 °C.
    EXPECT_EQ(FaimanCellTemperature(65, 1500, 0, 5, 0), 120);
    EXPECT_EQ(FaimanCellTemperature(-90, 0, 3), -60);
    // Ten panels of 230 W at 1000 W/m², under 800 W/m²: 2.3 kW × 0.8 × (1 − 0.004 × 15.682523)
    // × 0.86 = 1.483136 kWh.
    EXPECT_NEAR(PhotovoltaicEnergy(10, 230, 800, cell, WeatherOptions{}), 1.483136, 1e-6);
    // Two collectors of 2.51 m² at 75 %: 2 × 2.51 × 0.75 × 0.8 kW/m² = 3.012 kWh.
    EXPECT_NEAR(ThermalEnergy(2, 2.51, 75, 800), 3.012, 1e-12);
    // A stack that passes the same at every angle: the ratios are 1 for sky and ground; a
    // real stack passes less of the slanting diffuse light than of the normal beam.
    const DiffuseOptics flat = DiffuseOpticsRatios([](double) { return 0.9; }, 30);
    EXPECT_NEAR(flat.sky, 1.0, 1e-12);
    EXPECT_NEAR(flat.ground, 1.0, 1e-12);
    EXPECT_EQ(DiffuseOpticsRatios([](double) { return 0.9; }, 0).ground, 1.0) << "a flat plate sees no ground";
    // Each direction weighs cos θ sin θ: the ASHRAE curve 1 − b (1/cos θ − 1) with b = 0.05
    // averages 0.959609 over the sky of a plate tilted 20° (by exact integration; the 180 ×
    // 360 cells come within 1e-5).
    const auto ashrae = [](double aoi) { return std::max(0.0, 1 - 0.05 * (1 / std::cos(aoi) - 1)); };
    EXPECT_NEAR(DiffuseOpticsRatios(ashrae, 20).sky, 0.959609, 2e-5);
    const DiffuseOptics real = DiffuseOpticsRatios([](double aoi) { return std::cos(aoi) > 0.2 ? 0.95 : 0.5; }, 30);
    EXPECT_LT(real.sky, 1.0);
    EXPECT_GT(real.sky, 0.9);
}

TEST(WeatherRun, HorizonShadesTheBeamOnlyAndTheSiteIsCompared) {
    std::u16string error;
    const std::optional<WeatherFile> file = ReadWeatherFile(PvgisJson(0), error);
    ASSERT_TRUE(file);
    CProjectData project;
    project.m_AParam.m_date.m_nYear = 2019;
    project.m_AParam.m_date.m_nMonth = 5;
    project.m_AParam.m_date.m_nDay = 20;
    project.m_AParam.m_timeZone.m_dHours = 0;  // the file's day is the project's
    YieldInputs inputs{project.m_AParam, project.m_RParam, project.m_YParam, project.m_aCurveSamples[CURVE_HORIZON]};
    inputs.m_yield.m_dWidth = 1;
    inputs.m_yield.m_dPitch = 10;
    inputs.m_yield.DerivePanelElevationRad();
    const std::optional<WeatherResult> open = RunWeatherYield(inputs, *file, YIELD_DAY, WeatherOptions{}, true);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->m_nRecords, 24);
    EXPECT_GT(open->m_dEnergy, 0.5);
    EXPECT_EQ(open->m_strWarning, u"The weather file is for 45.000 N, 8.000 E; the project's site is 47.583 N, 8.517 E.");
    // A horizon of 89° all around takes the direct light and all but a sliver of the sky.
    inputs.m_site.m_bApplyHorizonShading = 1;
    for (CurveSample& sample : inputs.m_horizon.m_aSamples) sample.m_dZenithDeg = 1;
    const std::optional<WeatherResult> shaded = RunWeatherYield(inputs, *file, YIELD_DAY, WeatherOptions{}, true);
    ASSERT_TRUE(shaded);
    double sky = 0;
    for (const WeatherHour& hour : shaded->m_aHours) {
        EXPECT_EQ(hour.poaBeam, 0);
        sky += hour.poaSky;
    }
    EXPECT_GT(sky, 0);
    EXPECT_LT(shaded->m_dEnergy, open->m_dEnergy / 2);
}

// A weather file of the given hours (UTC, the sun at the stamp), made in place.
struct TestHour {
    int month, day, hour;
    double ghi, dni, dhi;
};
WeatherFile FileOf(const std::vector<TestHour>& hours) {
    WeatherFile file;
    file.m_strFormat = u"test";
    file.m_dLatitude = 47.583;
    file.m_dLongitude = 8.517;
    for (const TestHour& h : hours) {
        WeatherRecord record;
        record.stamp = record.sun = CivilToSeconds(2019, h.month, h.day, h.hour, 0, 0);
        record.ghi = h.ghi;
        record.dni = h.dni;
        record.dhi = h.dhi;
        record.airTemperature = 10;
        record.windSpeed = 2;
        file.m_aRecords.push_back(record);
    }
    return file;
}

// The project at Eglisau in UTC on the date, its field of `panels` in one row, open.
YieldInputs InputsAt(int month, int day, int panels = 2) {
    CProjectData project;
    project.m_AParam.m_date.m_nYear = 2019;
    project.m_AParam.m_date.m_nMonth = month - 1;
    project.m_AParam.m_date.m_nDay = day;
    project.m_AParam.m_timeZone.m_dHours = 0;
    YieldInputs inputs{project.m_AParam, project.m_RParam, project.m_YParam, project.m_aCurveSamples[CURVE_HORIZON]};
    CYParam& y = inputs.m_yield;
    y.m_nPanelsPerRow = panels;
    y.m_nRows = 1;
    y.m_nPanelElevation = 30;
    y.m_dPanelElevation = 30;
    y.DerivePanelElevationRad();
    y.m_dWidth = 1;
    y.m_dPitch = 10;
    return inputs;
}

WeatherResult DayRun(const YieldInputs& inputs, const WeatherFile& file, const WeatherOptions& options = {}) {
    std::optional<WeatherResult> result = RunWeatherYield(inputs, file, YIELD_DAY, options, true);
    EXPECT_TRUE(result && result->m_strRefusal.empty());
    return result ? *result : WeatherResult{};
}

// A winter day at Eglisau, the sun at noon some 19° high.
std::vector<TestHour> WinterDay() {
    std::vector<TestHour> hours;
    for (int h = 0; h < 24; ++h)
        hours.push_back(h >= 8 && h <= 15 ? TestHour{12, 21, h, 300, 500, 80} : TestHour{12, 21, h, 0, 0, 0});
    return hours;
}

// 21 June at Eglisau, light from 5:00 to 18:00 UTC: global, direct and diffuse as given.
WeatherFile JuneDay(double ghi, double dni, double dhi) {
    std::vector<TestHour> hours;
    for (int h = 0; h < 24; ++h)
        hours.push_back(h >= 5 && h <= 18 ? TestHour{6, 21, h, ghi, dni, dhi} : TestHour{6, 21, h, 0, 0, 0});
    return FileOf(hours);
}

TEST(WeatherRun, TheAlbedoReachesTheGroundTerm) {
    YieldInputs inputs = InputsAt(12, 21);
    inputs.m_yield.m_nPanelElevation = 45;
    inputs.m_yield.m_dPanelElevation = 45;
    WeatherOptions options;
    options.albedo = 0.4;
    const WeatherResult result = DayRun(inputs, FileOf(WinterDay()), options);
    ASSERT_EQ(result.m_aHours.size(), 24u);
    // 300 W/m² × 0.4 × (1 − cos 45°)/2 = 17.573593 W/m².
    EXPECT_NEAR(result.m_aHours[11].poaGround, 17.573593, 1e-6);
}

// An east-west field yields per panel the mean of an all-east and an all-west field.
TEST(WeatherRun, AnEastWestFieldIsTheMeanOfItsHalves) {
    const WeatherFile file = FileOf(WinterDay());
    YieldInputs inputs = InputsAt(12, 21, 4);
    inputs.m_yield.m_nPanelAzimuth = 90;
    const double east = DayRun(inputs, file).m_dEnergy;
    inputs.m_yield.m_nPanelAzimuth = 270;
    const double west = DayRun(inputs, file).m_dEnergy;
    inputs.m_yield.m_nPanelAzimuth = 90;
    inputs.m_yield.m_nConfiguration = 1;
    EXPECT_NEAR(DayRun(inputs, file).m_dEnergy, (east + west) / 2, 1e-12 * east);
}

// The rows: the rear rows see less of the sky, and on a winter noon the row in front
// shades the lower of the two strips of the rear row: (1/2 × 1 + 1)/2 = 0.75 of the open
// beam. Width 1 m at 30°: depth 0.866 m, height 0.5 m; pitch 1.866 m leaves 1 m between the
// rows. The lower strip's boundary sees the front edge 26.6° high, the upper one's 9.9°:
// the sun at some 19° lights the upper strip only.
TEST(WeatherRun, TheRowsShadeTheBeamAndHideSomeOfTheSky) {
    const WeatherFile file = FileOf(WinterDay());
    YieldInputs inputs = InputsAt(12, 21);
    CYParam& y = inputs.m_yield;
    y.m_nRows = 2;
    y.m_nBypassDiodes = 2;
    y.m_dPitch = 1.0 + std::cos(3.141592653589793 / 6);
    const WeatherResult open = DayRun(inputs, file);
    y.m_bRowShading = 1;
    const WeatherResult rows = DayRun(inputs, file);
    EXPECT_NEAR(rows.m_aHours[11].poaBeam / open.m_aHours[11].poaBeam, 0.75, 1e-12);
    EXPECT_LT(rows.m_aHours[11].poaSky, open.m_aHours[11].poaSky);
    // Three rows at 30°, width 1 m, pitch 2 m: a rear row sees the sky's view factor
    // (1 + 2 − |LT|)/2 = 0.880343 (|LT| = 1.239314) for the open plane's 0.933013, 0.943549
    // of it; the field (1 + 2 × 0.943549)/3 = 0.962366.
    y.m_nRows = 3;
    y.m_dPitch = 2;
    const PanelField field(inputs.m_site, y, inputs.m_horizon);
    EXPECT_NEAR(field.SkyViewOfRows(), 0.962366, 1e-6);
    y.m_bRowShading = 0;
    EXPECT_EQ(PanelField(inputs.m_site, y, inputs.m_horizon).SkyViewOfRows(), 1);
}

// The horizon hides its share of the diffuse sky: cos²10° of the isotropic sky stays with
// a level plane under a uniform 10° profile (3.0 % less diffuse), the same factor in every
// hour's sky_view; a profile of 0° changes no figure at all; on a tilted plane under Perez
// the horizon band goes where the profile stands above it.
TEST(WeatherRun, AHorizonHidesItsShareOfTheDiffuseSky) {
    const WeatherFile file = JuneDay(400, 300, 150);
    YieldInputs inputs = InputsAt(6, 21);
    CYParam& y = inputs.m_yield;
    y.m_nPanelElevation = 0;
    y.m_dPanelElevation = 0;
    y.DerivePanelElevationRad();
    WeatherOptions isotropic;
    isotropic.sky = SkyModel::kIsotropic;
    const auto skyOf = [](const WeatherResult& result) {
        double sky = 0;
        for (const WeatherHour& hour : result.m_aHours) sky += hour.poaSky;
        return sky;
    };
    const WeatherResult open = DayRun(inputs, file, isotropic);
    inputs.m_site.m_bApplyHorizonShading = 1;
    const WeatherResult level = DayRun(inputs, file, isotropic);  // the default profile: level
    EXPECT_EQ(level.m_dEnergy, open.m_dEnergy);
    for (size_t k = 0; k < open.m_aHours.size(); ++k) {
        EXPECT_EQ(level.m_aHours[k].poaGlobal, open.m_aHours[k].poaGlobal) << k;
        EXPECT_EQ(level.m_aHours[k].skyView, 1) << k;
    }
    for (CurveSample& sample : inputs.m_horizon.m_aSamples) sample.m_dZenithDeg = 80;
    const WeatherResult ten = DayRun(inputs, file, isotropic);
    const double kept = std::pow(std::cos(10 * 3.141592653589793 / 180), 2);
    EXPECT_NEAR(skyOf(ten) / skyOf(open), kept, 1e-12);
    EXPECT_NEAR(1 - skyOf(ten) / skyOf(open), 0.030, 0.001);
    EXPECT_NEAR(ten.m_aHours[12].skyView, kept, 1e-12);

    // Tilted 60° south under Perez: the band (sin β F2) is hidden by a 7° profile, not by a 6° one.
    y.m_nPanelElevation = 60;
    y.m_dPanelElevation = 60;
    y.DerivePanelElevationRad();
    const auto bandOf = [&](double profile) {
        for (CurveSample& sample : inputs.m_horizon.m_aSamples) sample.m_dZenithDeg = 90 - profile;
        const WeatherResult result = DayRun(inputs, file);
        const WeatherHour& noon = result.m_aHours[11];
        const SkyDiffuse sky = SkyDiffuseOnPlane(SkyModel::kPerez, noon.dhi, noon.dni, noon.zenith,
                                                 std::cos(noon.aoi * 3.141592653589793 / 180), 60, 172);
        return noon.poaSky - sky.isotropic * noon.skyView - sky.circumsolar;
    };
    const double band = bandOf(6);
    EXPECT_NE(band, 0);
    EXPECT_NEAR(bandOf(7), 0, 1e-9 * std::fabs(band));
}

// The rear rows see the ground between the rows, partly in the shadow of the row in front:
// far apart, the open ground's light; close together less of it.
TEST(WeatherRun, TheRearRowsSeeTheGroundBetweenTheRows) {
    const WeatherFile file = JuneDay(500, 600, 100);
    YieldInputs inputs = InputsAt(6, 21);
    CYParam& y = inputs.m_yield;
    y.m_nRows = 3;
    const WeatherResult open = DayRun(inputs, file);
    y.m_bRowShading = 1;
    y.m_dPitch = 1000;
    const WeatherResult far = DayRun(inputs, file);
    y.m_dPitch = 2;
    const WeatherResult close = DayRun(inputs, file);
    for (const int k : {8, 11}) {
        EXPECT_NEAR(far.m_aHours[k].poaGround, open.m_aHours[k].poaGround, 1e-3 * open.m_aHours[k].poaGround) << k;
        EXPECT_LT(close.m_aHours[k].poaGround, open.m_aHours[k].poaGround) << k;
    }
}

// Bifacial panels: a rear of no efficiency changes no figure; under an overcast sky one row
// far above the ground gets on its rear DHI (1 − cos β)/2 of sky and albedo × GHI (1 + cos β)/2
// of ground; the rear's light grows with the height and the pitch; a level tracker under the
// sun overhead gets no rear beam; the rear adds to the energy.
TEST(WeatherRun, TheRearOfBifacialPanels) {
    const WeatherFile file = JuneDay(500, 600, 100);
    YieldInputs inputs = InputsAt(6, 21);
    CYParam& y = inputs.m_yield;
    y.m_nRows = 3;
    y.m_bRowShading = 1;
    y.m_dPitch = 3;
    const WeatherResult mono = DayRun(inputs, file);
    WeatherOptions options;
    options.bifacial.on = true;
    options.bifacial.bifaciality = 0;
    const WeatherResult none = DayRun(inputs, file, options);
    EXPECT_EQ(none.m_dEnergy, mono.m_dEnergy);
    for (size_t k = 0; k < mono.m_aHours.size(); ++k) EXPECT_EQ(none.m_aHours[k].cellTemperature, mono.m_aHours[k].cellTemperature);
    // Nor does the least bifaciality jump: the rear heats the cells by its share of light;
    // a rear that loses all its light is a monofacial panel's.
    options.bifacial.bifaciality = 1e-9;
    const WeatherResult least = DayRun(inputs, file, options);
    EXPECT_NEAR(least.m_dEnergy, mono.m_dEnergy, 1e-6 * mono.m_dEnergy);
    for (size_t k = 0; k < mono.m_aHours.size(); ++k)
        EXPECT_NEAR(least.m_aHours[k].cellTemperature, mono.m_aHours[k].cellTemperature, 1e-6);
    options.bifacial.bifaciality = 0.7;
    options.bifacial.rearLossPercent = 100;
    const WeatherResult lost = DayRun(inputs, file, options);
    EXPECT_GT(lost.m_dPoaBack, 0);
    EXPECT_EQ(lost.m_dEnergy, mono.m_dEnergy);
    options.bifacial.rearLossPercent = BifacialOptions{}.rearLossPercent;

    options.bifacial.bifaciality = 0.7;
    const auto rearAt = [&](double height, double pitch) {
        options.bifacial.heightAboveGround = height;
        y.m_dPitch = pitch;
        return DayRun(inputs, file, options);
    };
    const WeatherResult low = rearAt(0.5, 3), high = rearAt(2, 3), wide = rearAt(0.5, 6);
    EXPECT_GT(low.m_dEnergy, mono.m_dEnergy);
    EXPECT_GT(low.m_dBifacialGain, 0.01);
    EXPECT_GT(high.m_dPoaBack, low.m_dPoaBack);
    EXPECT_GT(wide.m_dPoaBack, low.m_dPoaBack);
    EXPECT_GT(low.m_aHours[11].poaBackEffective, 0);
    EXPECT_LT(low.m_aHours[11].poaBackEffective, low.m_aHours[11].poaBack) << "the rear glass passes less than all";

    // Overcast (GHI = DHI = 200 W/m²), one row 1 km up: 200 (1 − cos 30°)/2 + 0.2 × 200 (1 + cos 30°)/2.
    const WeatherFile grey = FileOf({{6, 21, 11, 200, 0, 200}});
    y.m_nRows = 1;
    options.bifacial.heightAboveGround = 1000;
    const double c = std::cos(3.141592653589793 / 6);
    // (To 1e-4: the ground's mean sky view over the million-fold width a row alone is given.)
    const WeatherHour overcast = DayRun(inputs, grey, options).m_aHours[0];
    EXPECT_NEAR(overcast.poaBack, 200 * (1 - c) / 2 + 0.2 * 200 * (1 + c) / 2, 1e-4);
    // Through the rear's glass (the stack without its coatings): the rear's sky is what the
    // front's plane at the same tilt sees as ground, and its ground what it sees as sky.
    const DiffuseOptics rearGlass = FieldOptics(RearStack(inputs.m_refraction), 30, OpticsModel::kPhysical,
                                                kDefaultGlassAbsorption).Diffuse();
    EXPECT_NEAR(overcast.poaBackEffective,
                200 * (1 - c) / 2 * rearGlass.ground + 0.2 * 200 * (1 + c) / 2 * rearGlass.sky, 1e-3);

    // A level single-axis tracker (its limit 0) at noon: the sun in front, none on the rear.
    options.mount.mount = Mount::kSingleAxis;
    options.mount.axis.maxAngleDegrees = 0;
    options.bifacial.heightAboveGround = 1.5;
    y.m_nRows = 3;
    const WeatherResult level = DayRun(inputs, FileOf({{6, 21, 11, 900, 800, 100}}), options);
    EXPECT_EQ(level.m_aHours[0].surfaceTilt, 0);
    EXPECT_GT(level.m_aHours[0].poaBack, 0) << "sky and ground";
    EXPECT_LT(level.m_aHours[0].poaBack, 0.2 * 900) << "no beam";
}

// Over a clear year: a fixed south 25° field at GCR 0.4, 1 m high, albedo 0.25 gets 5 … 15 %
// of its front's irradiation on its rear; a single-axis tracker field too.
// A year of hours at the project's site, its global light direct × cos(zenith) + diffuse
// with the sun as the weather run takes it: clear, or with every third day overcast (a tenth
// of the clear sky's direct light, twice its diffuse) and the air's temperature following
// the seasons and the sun, as a real year's mix of weather.
WeatherFile YearAtTheSite(bool mixed, const CAParam& site = CAParam()) {
    SiteSun sun(site);
    WeatherFile year;
    year.m_dLatitude = sun.Latitude();
    year.m_dLongitude = sun.Longitude();
    for (int h = 0; h < 8760; ++h) {
        WeatherRecord record;
        record.stamp = record.sun = CivilToSeconds(2019, 1, 1, 0, 30, 0) + h * 3600.0;
        double zenith = 90, azimuth = 0;
        EXPECT_TRUE(sun.At(record.sun, zenith, azimuth));
        Light light = ClearSkyAt(zenith);
        if (mixed && (h / 24) % 3 == 0 && light.ghi > 0) {
            const double cosZenith = (light.ghi - light.dhi) / light.dni;
            light.dni *= 0.1;
            light.dhi *= 2;
            light.ghi = light.dni * cosZenith + light.dhi;
        }
        record.ghi = light.ghi;
        record.dni = light.dni;
        record.dhi = light.dhi;
        record.airTemperature = mixed ? 10 - 10 * std::cos(2 * 3.141592653589793 * (h - 480) / 8760) + light.ghi / 100 : 10;
        record.windSpeed = mixed ? 1 + (h % 7) : 0;
        year.m_aRecords.push_back(record);
    }
    return year;
}

// The horizon shades the circumsolar part of the sky with the beam: with the sun behind a
// horizon of 30° all around, the plane's sky is its isotropic part seen past the horizon
// alone; above it the circumsolar part comes too, whole (one row shades none of it).
TEST(IntervalPhysics, TheHorizonShadesTheCircumsolarWithTheBeam) {
    YieldInputs inputs = InputsAt(6, 21);
    inputs.m_site.m_bApplyHorizonShading = 1;
    for (CurveSample& sample : inputs.m_horizon.m_aSamples) sample.m_dZenithDeg = 60;
    const PanelField field(inputs.m_site, inputs.m_yield, inputs.m_horizon);
    const FieldOptics optics(inputs.m_refraction, 30);
    const PreparedField prepared{field, inputs.m_yield, optics};
    WeatherOptions choices;
    choices.sky = SkyModel::kHayDavies;  // (no horizon band)
    const WeatherRecord record{0, 0, 400, 500, 100, 20, 2};
    for (const auto& [zenith, behind] : {std::pair{70.0, true}, std::pair{40.0, false}}) {
        const IntervalSun sun = IntervalSunOf(zenith, 180, CivilToSeconds(2019, 6, 21, 12, 0, 0), choices.sky);
        const IntervalStages stages = IntervalPhysics(record, sun, prepared, choices, true);
        ASSERT_TRUE(stages.groups[0]);
        const WeatherHour& hour = stages.groups[0]->hour;
        const SkyDiffuse sky = SkyDiffuseOnPlane(choices.sky, 100, 500, sun.sky, std::cos(hour.aoi * std::numbers::pi / 180),
                                                 PlaneTiltOf(hour.surfaceTilt));
        ASSERT_GT(sky.circumsolar, 10);
        EXPECT_LT(hour.skyView, 1) << "the horizon hides some of the sky";
        EXPECT_NEAR(hour.poaSky, sky.isotropic * hour.skyView + (behind ? 0 : sky.circumsolar), 1e-9) << zenith;
        EXPECT_EQ(hour.poaBeam == 0, behind) << zenith;
    }
}

// A tracker's diffuse optics are tabulated up to its steepest tilt: no tilt it takes over a
// year lies beyond it, on a level and on a tilted axis, with and without backtracking.
TEST(IntervalPhysics, NoTrackerTiltLiesBeyondItsSteepest) {
    const WeatherFile year = YearAtTheSite(false);
    YieldInputs inputs = InputsAt(6, 21);
    inputs.m_yield.m_nRows = 4;
    inputs.m_yield.m_bRowShading = 1;
    inputs.m_yield.m_dPitch = 3;
    for (const auto& [axisTilt, limit, backtrack] : {std::tuple{0.0, 60.0, true}, std::tuple{20.0, 60.0, false},
                                                     std::tuple{40.0, 85.0, true}}) {
        WeatherOptions options;
        options.mount.mount = Mount::kSingleAxis;
        options.mount.axis.tiltDegrees = axisTilt;
        options.mount.axis.maxAngleDegrees = limit;
        options.mount.axis.backtrack = backtrack;
        const double steepest = PanelField(inputs.m_site, inputs.m_yield, inputs.m_horizon, options.mount).SteepestTiltDegrees();
        const std::optional<WeatherResult> run = RunWeatherYield(inputs, year, YIELD_YEAR, options, true);
        ASSERT_TRUE(run && !run->m_aHours.empty());
        double highest = 0;
        for (const WeatherHour& hour : run->m_aHours) highest = std::max(highest, hour.surfaceTilt);
        EXPECT_LE(highest, steepest + 1e-9) << axisTilt << " " << limit;
    }
}

TEST(WeatherRun, TheRearGetsATenthOfTheFrontOverAYear) {
    const WeatherFile year = YearAtTheSite(false);
    YieldInputs inputs = InputsAt(6, 21, 10);
    CYParam& y = inputs.m_yield;
    y.m_nPanelElevation = 25;
    y.m_dPanelElevation = 25;
    y.DerivePanelElevationRad();
    y.m_nRows = 10;
    y.m_bRowShading = 1;
    y.m_dWidth = 2;
    y.m_dPitch = 5;
    WeatherOptions options;
    options.albedo = 0.25;
    options.bifacial.on = true;
    options.bifacial.heightAboveGround = 1;
    for (const Mount mount : {Mount::kFixed, Mount::kSingleAxis}) {
        options.mount.mount = mount;
        const std::optional<WeatherResult> result = RunWeatherYield(inputs, year, YIELD_YEAR, options, false);
        ASSERT_TRUE(result && result->m_strRefusal.empty());
        const double ratio = result->m_dPoaBack / result->m_dPoaGlobal;
        EXPECT_GT(ratio, 0.05) << static_cast<int>(mount);
        EXPECT_LT(ratio, 0.15) << static_cast<int>(mount);
    }
}

// The photovoltaic chain: with the simple module and 14 % DC losses the DC energy is the
// lumped model's; the inverter's efficiency takes some of it, its rating cuts the peaks of
// a field four times its size; Huld's module gives another figure. A thermal field's
// collector curve: at 50 °C fluid over a 10 °C sky-less night nothing; in the sun its gain.
TEST(WeatherRun, ModulesInvertersAndCollectors) {
    const WeatherFile file = JuneDay(800, 700, 120);
    const YieldInputs inputs = InputsAt(6, 21);
    const WeatherResult lumped = DayRun(inputs, file);
    EXPECT_EQ(lumped.m_dDcEnergy, lumped.m_dEnergy);
    EXPECT_EQ(lumped.m_dClipping, 0);
    WeatherOptions options;
    options.chain.on = true;
    const WeatherResult chain = DayRun(inputs, file, options);
    EXPECT_NEAR(chain.m_dDcEnergy, lumped.m_dEnergy, 1e-12 * lumped.m_dEnergy);
    EXPECT_LT(chain.m_dEnergy, 0.98 * chain.m_dDcEnergy);
    EXPECT_GT(chain.m_dEnergy, 0.9 * chain.m_dDcEnergy);
    options.chain.dcAcRatio = 3;
    const WeatherResult clipped = DayRun(inputs, file, options);
    EXPECT_GT(clipped.m_dClipping, 0);
    EXPECT_LT(clipped.m_dEnergy, chain.m_dEnergy);
    for (const WeatherHour& h : clipped.m_aHours)
        EXPECT_LE(h.energy, 2 * 230 / 3.0 / 1000 + 1e-12) << "at most the inverter's rating";
    options.chain.dcAcRatio = 1.2;
    options.chain.module = ModuleModel::kHuld;
    EXPECT_NE(DayRun(inputs, file, options).m_dEnergy, chain.m_dEnergy);

    YieldInputs thermal = InputsAt(6, 21);
    thermal.m_yield.m_nSystemType = 1;
    thermal.m_yield.m_dGrossSurface = 2;
    thermal.m_yield.m_nGrossEfficiency = 60;
    WeatherOptions curve;
    curve.collector = CollectorCurve{};
    const WeatherResult heat = DayRun(thermal, file, curve);
    EXPECT_EQ(heat.m_aHours[0].energy, 0) << "night";
    const WeatherHour& noon = heat.m_aHours[11];
    EXPECT_NEAR(noon.energy, 2 * 2 * (0.78 * noon.poaEffective - 3.5 * 40 - 0.015 * 1600) / 1000, 1e-12);
}

// Four rows of ten bifacial panels behind a 15° hill in the east (2° elsewhere), on Huld's
// module with 2 % soiling, wiring and mismatch and 3 % other DC losses, and an inverter a
// DC/AC ratio of 1.5 makes clip.
YieldInputs RowsBehindAHill() {
    YieldInputs inputs = InputsAt(6, 21, 10);
    CYParam& y = inputs.m_yield;
    y.m_nRows = 4;
    y.m_bRowShading = 1;
    y.m_dWidth = 2;
    y.m_dPitch = 5;
    inputs.m_site.m_bApplyHorizonShading = 1;
    for (int j = 0; j < kCurvePoints; ++j) inputs.m_horizon.m_aSamples[j].m_dZenithDeg = j >= 160 && j <= 260 ? 75 : 88;
    return inputs;
}

WeatherOptions FullChain() {
    WeatherOptions options;
    options.bifacial.on = true;
    options.chain.on = true;
    options.chain.module = ModuleModel::kHuld;
    options.chain.dcLosses = {2, 2, 2, 3};
    options.chain.dcAcRatio = 1.5;
    return options;
}

WeatherResult YearRun(const YieldInputs& inputs, const WeatherFile& year, const WeatherOptions& options,
                      YieldPath path = YieldPath::kFast) {
    const std::optional<WeatherResult> result = RunWeatherYield(inputs, year, YIELD_YEAR, options, false, nullptr, {path});
    EXPECT_TRUE(result && result->m_strRefusal.empty());
    return result ? *result : WeatherResult{};
}

double Percent(const WeatherResult& result, LossStage stage) {
    for (const LossLine& line : result.m_losses.Lines())
        if (line.stage == stage) return line.percent;
    ADD_FAILURE() << LossStageName(stage) << " is no line";
    return 0;
}

// Over a year of mixed weather every effect of the chain shows: the stages close (the
// product of their changes is the AC energy over the global horizontal light), the run's
// own figures stand where their stages end, and the milestones change nothing.
TEST(LossDiagram, TheStagesCloseOnAYearAndMeetTheRunsFigures) {
    const WeatherFile year = YearAtTheSite(true);
    const YieldInputs inputs = RowsBehindAHill();
    const WeatherResult run = YearRun(inputs, year, FullChain());
    const std::vector<LossLine> lines = run.m_losses.Lines();
    ASSERT_EQ(lines.size(), kLossStages);
    double product = 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].stage, static_cast<LossStage>(i));
        if (i > 0) {
            EXPECT_NEAR(lines[i].percent, 100 * (lines[i].energy / lines[i - 1].energy - 1), 1e-9) << i;
        }
        product *= 1 + lines[i].percent / 100;
        const bool milestone = lines[i].stage == LossStage::kGlobalHorizontal || lines[i].stage == LossStage::kNominal ||
                               lines[i].stage == LossStage::kAc;
        if (milestone)
            EXPECT_EQ(lines[i].percent, 0) << LossStageName(lines[i].stage);
        else
            EXPECT_NE(lines[i].percent, 0) << LossStageName(lines[i].stage) << ": every effect shows";
    }
    EXPECT_NEAR(product, lines.back().energy / lines.front().energy, 1e-9);
    const LossDiagram& d = run.m_losses;
    const double rated = 40 * 230 / 1000.0;  // kW at 1 kW/m²
    EXPECT_NEAR(d[LossStage::kGlobalHorizontal], rated * run.m_dGhi, 1e-9 * d[LossStage::kGlobalHorizontal]);
    EXPECT_NEAR(d[LossStage::kDiffuseShading], rated * run.m_dPoaGlobal, 1e-9 * d[LossStage::kDiffuseShading]);
    EXPECT_NEAR(d[LossStage::kOptics], rated * run.m_dPoaEffective, 1e-9 * d[LossStage::kOptics]);
    EXPECT_NEAR(Percent(run, LossStage::kBifacial), 100 * run.m_dBifacialGain, 1e-9);
    EXPECT_NEAR(Percent(run, LossStage::kDcLosses), 100 * (0.98 * 0.98 * 0.98 * 0.97 - 1), 1e-9);
    EXPECT_EQ(d[LossStage::kDcLosses], run.m_dDcEnergy);
    EXPECT_NEAR(d[LossStage::kInverter] - d[LossStage::kClipping], run.m_dClipping, 1e-9 * run.m_dDcEnergy);
    EXPECT_EQ(d[LossStage::kAc], run.m_dEnergy);
    EXPECT_GT(run.m_dClipping, 0);
}

// Each stage is its effect: a run with that one effect turned off shows the stage at 0 %
// and every stage before it as the full run does.
TEST(LossDiagram, EachStageVanishesWithItsEffect) {
    const WeatherFile year = YearAtTheSite(true);
    const YieldInputs full = RowsBehindAHill();
    const WeatherResult reference = YearRun(full, year, FullChain());
    struct Case {
        LossStage stage;
        std::function<void(YieldInputs&, WeatherOptions&)> turnOff;
        bool simpleModule = false;  // the reference too: without the chain, the module is the simple one
        std::optional<LossStage> changedFrom = std::nullopt;  // where the switch changes more than the stage
    };
    const Case cases[] = {
        {LossStage::kHorizon, [](YieldInputs& i, WeatherOptions&) { i.m_site.m_bApplyHorizonShading = 0; }},
        {LossStage::kRows, [](YieldInputs& i, WeatherOptions&) { i.m_yield.m_bRowShading = 0; }},
        {LossStage::kDiffuseShading,
         [](YieldInputs& i, WeatherOptions&) {
             // Without the horizon and the rows' shading nothing hides the sky.
             i.m_site.m_bApplyHorizonShading = 0;
             i.m_yield.m_bRowShading = 0;
         },
         false, LossStage::kHorizon},
        {LossStage::kIrradianceLevel, [](YieldInputs&, WeatherOptions& o) { o.chain.module = ModuleModel::kSimple; }},
        {LossStage::kTemperature, [](YieldInputs&, WeatherOptions& o) { o.gammaPercentPerKelvin = 0; }, true},
        {LossStage::kDcLosses, [](YieldInputs&, WeatherOptions& o) { o.chain.dcLosses = {0, 0, 0, 0}; }},
        {LossStage::kInverter,
         [](YieldInputs&, WeatherOptions& o) {
             o.chain.on = false;
             o.lossPercent = o.chain.dcLosses.TotalPercent();
         },
         true},
        // A larger inverter clips nothing, and runs at another efficiency.
        {LossStage::kClipping, [](YieldInputs&, WeatherOptions& o) { o.chain.dcAcRatio = 0.5; }, false,
         LossStage::kInverter},
    };
    WeatherOptions simple = FullChain();
    simple.chain.module = ModuleModel::kSimple;
    const WeatherResult simpleReference = YearRun(full, year, simple);
    for (const Case& c : cases) {
        YieldInputs inputs = full;
        WeatherOptions options = c.simpleModule ? simple : FullChain();
        c.turnOff(inputs, options);
        const std::vector<LossLine> lines = (c.simpleModule ? simpleReference : reference).m_losses.Lines();
        const std::vector<LossLine> off = YearRun(inputs, year, options).m_losses.Lines();
        ASSERT_EQ(off.size(), lines.size());
        for (size_t i = 0; i < lines.size() && lines[i].stage < c.changedFrom.value_or(c.stage); ++i)
            EXPECT_NEAR(off[i].energy, lines[i].energy, 1e-12 * lines[i].energy) << LossStageName(c.stage) << " " << i;
        EXPECT_NEAR(off[static_cast<size_t>(c.stage)].percent, 0, 1e-9) << LossStageName(c.stage);
        if (c.stage == LossStage::kInverter) {
            EXPECT_EQ(off[static_cast<size_t>(LossStage::kClipping)].percent, 0);
        }
    }
    // A monofacial panel, or a rear of no efficiency, has no bifacial line.
    for (const double phi : {-1.0, 0.0}) {
        WeatherOptions options = FullChain();
        options.bifacial.on = phi == 0;
        options.bifacial.bifaciality = std::max(phi, 0.0);
        const WeatherResult mono = YearRun(full, year, options);
        EXPECT_FALSE(mono.m_losses.bifacial);
        EXPECT_EQ(mono.m_losses.Lines().size(), kLossStages - 1);
    }
    // A level plane under the isotropic sky takes the global horizontal light: the
    // transposition gains nothing.
    YieldInputs level = InputsAt(6, 21);
    level.m_yield.m_nPanelElevation = 0;
    level.m_yield.m_dPanelElevation = 0;
    level.m_yield.DerivePanelElevationRad();
    WeatherOptions isotropic;
    isotropic.sky = SkyModel::kIsotropic;
    EXPECT_NEAR(Percent(YearRun(level, year, isotropic), LossStage::kPlane), 0, 1e-9);
    EXPECT_GT(Percent(reference, LossStage::kPlane), 5) << "a 30° plane in the south gains";
}

// The fast path (the sun from the file's geocentric span, the dark hours left out) gives every
// figure of the reference (the exact algorithm at every record, every hour computed) within
// 1e-10 relative, for fixed rows facing south and east-west, trackers and bifacial trackers,
// under each sky model, over a year of mixed weather; a span made once for a file serves
// every run of it alike, and one made for other instants is not taken.
TEST(WeatherRun, TheFastPathGivesTheReferencesFigures) {
    const WeatherFile year = YearAtTheSite(true);
    WeatherFile shared = year;
    shared.m_sun = SunOfRecords(year);
    ASSERT_TRUE(shared.m_sun);
    WeatherFile stale = year;  // the sun of another file's instants: made anew for these
    stale.m_sun = SunOfRecords(JuneDay(500, 600, 100));
    const auto close = [](double fast, double reference, const char* what) {
        EXPECT_NEAR(fast, reference, 1e-10 * std::fabs(reference) + 1e-13) << what;
    };
    for (int field = 0; field < 4; ++field) {
        YieldInputs inputs = RowsBehindAHill();
        WeatherOptions options;
        if (field == 1) inputs.m_yield.m_nConfiguration = 1;
        if (field >= 2) options.mount.mount = Mount::kSingleAxis;
        options.bifacial.on = field == 3;
        options.chain.on = true;
        options.chain.dcAcRatio = 1.4;
        for (const SkyModel sky : {SkyModel::kPerez, SkyModel::kHayDavies, SkyModel::kIsotropic}) {
            options.sky = sky;
            const WeatherResult reference = YearRun(inputs, year, options, YieldPath::kReference);
            for (const WeatherFile* file : {&year, static_cast<const WeatherFile*>(&shared), static_cast<const WeatherFile*>(&stale)}) {
                const WeatherResult fast = YearRun(inputs, *file, options);
                SCOPED_TRACE(testing::Message() << "field " << field << ", sky " << static_cast<int>(sky));
                EXPECT_EQ(fast.m_nRecords, reference.m_nRecords);
                EXPECT_EQ(fast.m_nValues, reference.m_nValues);
                close(fast.m_dEnergy, reference.m_dEnergy, "energy");
                close(fast.m_dDcEnergy, reference.m_dDcEnergy, "dc");
                close(fast.m_dClipping, reference.m_dClipping, "clipping");
                close(fast.m_dPoaGlobal, reference.m_dPoaGlobal, "plane");
                close(fast.m_dPoaEffective, reference.m_dPoaEffective, "effective");
                close(fast.m_dPoaBack, reference.m_dPoaBack, "rear");
                close(fast.m_dBifacialGain, reference.m_dBifacialGain, "bifacial gain");
                close(fast.m_dCellTemperature, reference.m_dCellTemperature, "cell temperature");
                close(fast.m_dPerformanceRatio, reference.m_dPerformanceRatio, "performance ratio");
                EXPECT_EQ(fast.m_dGhi, reference.m_dGhi);
                for (int b = 0; b < reference.m_nValues; ++b) close(fast.m_adBars[b], reference.m_adBars[b], "bar");
                for (size_t stage = 0; stage < kLossStages; ++stage)
                    close(fast.m_losses.energy[stage], reference.m_losses.energy[stage], "loss stage");
            }
        }
    }
}

// The settings of the chain, the collector and the bifacial panels are written and read back;
// a value out of its range keeps its default and is named.
TEST(WeatherChoices, TheChainTheCollectorAndTheRearReadBack) {
    WeatherChoices choices;
    choices.m_chain = {true, ModuleModel::kHuld, CellType::kCdte, {1, 2, 3, 4}, 1.4};
    choices.m_bCollectorCurve = true;
    choices.m_collector = {0.7, 4, 0.02};
    choices.m_dFluidTemperature = 60;
    choices.m_bifacial = {true, 0.8, 2, 4};
    std::vector<std::u16string> refused;
    const std::optional<WeatherChoices> back = ParseWeatherChoices(WeatherChoicesJson(choices), refused);
    ASSERT_TRUE(back);
    EXPECT_TRUE(refused.empty());
    EXPECT_EQ(*back, choices);
    const std::optional<WeatherChoices> bad = ParseWeatherChoices(
        R"({"chain": {"module": "fancy", "dc_ac_ratio": 9}, "collector": 3, "bifacial": {"bifaciality": 2}})", refused);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->m_chain, ElectricalChain{});
    EXPECT_EQ(refused, (std::vector<std::u16string>{u"bifacial.bifaciality 2: a number from 0 to 1",
                                                    u"chain.module \"fancy\": lumped, simple or huld",
                                                    u"chain.dc_ac_ratio 9: a number from 0.5 to 3", u"collector 3: an object"}));
    // The first chain's files kept the DC losses as one figure: the others' now.
    const std::optional<WeatherChoices> older = ParseWeatherChoices(R"({"chain": {"dc_loss_percent": 9}})", refused);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->m_chain.dcLosses, (DcLosses{0, 0, 0, 9}));
}

// A hill between 60° and 120° of azimuth, 30° high, hides the morning sun of June and
// leaves the noon sun alone.
TEST(WeatherRun, AHillHidesTheBeamBehindItOnly) {
    std::vector<TestHour> hours;
    for (int h = 0; h < 24; ++h)
        hours.push_back(h >= 4 && h <= 18 ? TestHour{6, 21, h, 500, 600, 100} : TestHour{6, 21, h, 0, 0, 0});
    const WeatherFile file = FileOf(hours);
    YieldInputs inputs = InputsAt(6, 21);
    const WeatherResult open = DayRun(inputs, file);
    inputs.m_site.m_bApplyHorizonShading = 1;
    for (int j = 0; j < kCurvePoints; ++j) inputs.m_horizon.m_aSamples[j].m_dZenithDeg = j >= 120 && j <= 240 ? 60 : 90;
    const WeatherResult hill = DayRun(inputs, file);
    int hidden = 0;
    for (size_t k = 0; k < hill.m_aHours.size(); ++k) {
        const WeatherHour& h = hill.m_aHours[k];
        if (h.azimuth >= 61 && h.azimuth <= 119 && h.zenith > 61 && h.zenith < 89) {
            EXPECT_EQ(h.poaBeam, 0) << k;
            EXPECT_GT(open.m_aHours[k].poaBeam, 0) << k;
            ++hidden;
        } else {
            EXPECT_EQ(h.poaBeam, open.m_aHours[k].poaBeam) << k;
        }
    }
    EXPECT_GE(hidden, 1);
}

}  // namespace
