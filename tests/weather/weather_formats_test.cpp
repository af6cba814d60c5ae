// Real files of each format (tests/data/weather-samples, see its SOURCES.txt): read with
// their values as the file writes them, and each stamp's instant the one at which global,
// direct and diffuse light close best.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#include "project/table_text.h"
#include "project/text.h"
#include "solar/spa.h"
#include "solar/sun_at_instants.h"
#include "weather/lit_middle.h"
#include "weather/series_gaps.h"
#include "project/project_data.h"
#include "weather/table_reader.h"
#include "weather/weather_file.h"
#include "weather/weather_run.h"

namespace {

std::optional<WeatherFile> Sample(const std::string& name, std::u16string& error) {
    std::ifstream in(std::string(HELIORA_TEST_DATA) + "/weather-samples/" + name, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_FALSE(content.empty()) << name;
    return ReadWeatherFile(content, error);
}

// A project of one wide-spaced row at UTC whose date is the day of June 2019.
void SetOnJuneDay(CProjectData& project, int day) {
    project.m_AParam.m_date = {};
    project.m_AParam.m_date.m_nYear = 2019;
    project.m_AParam.m_date.m_nMonth = 5;  // June (from 0)
    project.m_AParam.m_date.m_nDay = day;
    project.m_AParam.m_timeZone.m_dHours = 0;
    project.m_YParam.m_dWidth = 1;
    project.m_YParam.m_dPitch = 10;
    project.m_YParam.DerivePanelElevationRad();
}

// The root-mean-square of GHI − DNI cos z − DHI (W/m²) over the records with GHI above
// 50 W/m² and the sun above 3°, the sun at the file's site taken `shift` seconds after each
// record's instant.
double Closure(const WeatherFile& file, double shift) {
    double sum = 0;
    int count = 0;
    for (const WeatherRecord& r : file.m_aRecords) {
        SpaData spa;
        SetSpaInstant(spa, r.sun + shift);
        spa.latitude = file.m_dLatitude;
        spa.longitude = file.m_dLongitude;
        spa.elevation = file.m_dElevation;
        spa.pressure = 1013.25;
        spa.temperature = 15;
        spa.horizon_refraction = 0.5667;
        spa.function = SPA_ZENITH_AZIMUTH;
        if (CSpa::Calculate(spa) != 0 || r.ghi <= 50 || spa.zenith >= 87) continue;
        const double residual = r.ghi - r.dni * std::cos(spa.zenith * std::numbers::pi / 180) - r.dhi;
        sum += residual * residual;
        ++count;
    }
    return count ? std::sqrt(sum / count) : 0;
}

struct Expected {
    const char* name;
    const char16_t* format;
    size_t records;
    double stepMinutes, latitude, longitude, elevation, zone;
    // A record as the file writes it: its number (from 0) and its GHI, DNI, DHI, air, wind and
    // albedo (NaN: the file gives none).
    size_t record;
    double ghi, dni, dhi, air, wind, albedo;
};

TEST(WeatherFormats, EachSampleIsReadAsItsFileWritesIt) {
    const Expected cases[] = {
        // 01/01/1997,13:00 (line 15): GHI 49, DNI 0, DHI 49, Dry-bulb 5.0, Wspd 4.6, Alb 0.240
        {"tmy3_sand_point_703165TY.csv", u"TMY3", 8760, 60, 55.317, -160.517, 7, -9, 12, 49, 0, 49, 5.0, 4.6, 0.24},
        // 62 01 01 13: GHI 0145, DNI 0009, DHI 0137, 0189 tenths °C, 041 tenths m/s
        {"tmy2_12839.tm2", u"TMY2", 8760, 60, 25 + 48.0 / 60, -(80 + 16.0 / 60), 2, -5, 12, 145, 9, 137, 18.9, 4.1, NAN},
        // 2017,1,1,12,0 (line 28): DHI 207, GHI 295, DNI 197, Wind Speed 6.4, Temperature 0.3,
        // Surface Albedo 0.8
        {"nsrdb_psm3_sample.csv", u"NSRDB PSM", 17520, 30, 40.53, -108.54, 2168, -7, 24, 295, 197, 207, 0.3, 6.4, 0.8},
        // 01/02/2000 12:00 (line 38): GHI 135, DNI 5, DIF 133, 2 °C, no wind (the runs' 1 m/s),
        // an empty Albedo
        {"solaranywhere_burlington_typical_ghi_year.csv", u"SolarAnywhere", 72, 60, 44.465, -73.205, 41, -5, 35, 135, 5,
         133, 2, 1, NAN},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string error;
        const std::optional<WeatherFile> file = Sample(c.name, error);
        ASSERT_TRUE(file) << ToUtf8(error);
        EXPECT_EQ(file->m_strFormat, c.format);
        EXPECT_EQ(file->m_aRecords.size(), c.records);
        EXPECT_EQ(file->m_dStepMinutes, c.stepMinutes);
        EXPECT_NEAR(file->m_dLatitude, c.latitude, 1e-9);
        EXPECT_NEAR(file->m_dLongitude, c.longitude, 1e-9);
        EXPECT_EQ(file->m_dElevation, c.elevation);
        ASSERT_TRUE(file->m_optZoneHours);
        EXPECT_EQ(*file->m_optZoneHours, c.zone);
        if (c.ghi > 0) {
            const WeatherRecord& r = file->m_aRecords[c.record];
            EXPECT_EQ(r.ghi, c.ghi);
            EXPECT_EQ(r.dni, c.dni);
            EXPECT_EQ(r.dhi, c.dhi);
            EXPECT_DOUBLE_EQ(r.airTemperature, c.air);
            EXPECT_DOUBLE_EQ(r.windSpeed, c.wind);
            if (std::isnan(c.albedo))
                EXPECT_TRUE(std::isnan(r.albedo)) << r.albedo;
            else
                EXPECT_DOUBLE_EQ(r.albedo, c.albedo);
        }
    }
}

// A measured table's few W/m² below 0 in the dark (a thermopile's offset) count as 0, told;
// more below 0 is refused at its line.
TEST(WeatherFormats, ASensorsNightOffsetCountsAsDark) {
    const TableReading reading{{{"time", "t"}, {"ghi", "g"}, {"dni", "b"}, {"dhi", "d"}}, 0, "end", 47.58, 8.52, 400,
                               std::nullopt, std::nullopt};
    const auto table = [](const char* night) {
        return std::string("t,g,b,d\n2019-06-21 00:00,") + night + ",0,-1.5\n2019-06-21 00:01,0,0,0\n";
    };
    std::u16string error;
    const std::optional<WeatherFile> file = ReadWeatherTable(table("-7.69"), reading, error);
    ASSERT_TRUE(file) << ToUtf8(error);
    EXPECT_EQ(file->m_aRecords[0].ghi, 0);
    EXPECT_EQ(file->m_aRecords[0].dhi, 0);
    EXPECT_NE(std::find(file->m_aWarnings.begin(), file->m_aWarnings.end(),
                        u"The table holds 2 irradiances below 0 by at most 15 W/m² (a sensor's offset in the dark): "
                        u"the runs take them as 0."),
              file->m_aWarnings.end());
    EXPECT_FALSE(ReadWeatherTable(table("-20"), reading, error));
    EXPECT_TRUE(error.starts_with(u"Error in line 2:")) << ToUtf8(error);
}

// A series' year in another zone than the project's lacks a few hours at its ends: the run
// takes it and says so.
TEST(WeatherFormats, ASeriesYearInAnotherZoneRunsWithANote) {
    std::u16string error;
    const std::optional<WeatherFile> file = Sample("nsrdb_psm3_sample.csv", error);  // 2017 at UTC−7
    ASSERT_TRUE(file) << ToUtf8(error);
    CProjectData project;
    SetOnJuneDay(project, 21);  // at UTC: 2017's first 7 hours are not in the file
    project.m_AParam.m_date.m_nYear = 2017;
    const YieldInputs inputs{project.m_AParam, project.m_RParam, project.m_YParam, project.m_aCurveSamples[CURVE_HORIZON]};
    const WeatherResult result = *RunWeatherYield(inputs, *file, YIELD_YEAR, WeatherOptions{}, false);
    EXPECT_EQ(result.m_strRefusal, u"");
    EXPECT_NE(result.m_strWarning.find(u"The weather series holds 8753 of 2017's 8760 hours in the project's time zone: "
                                       u"the 7 at the year's ends are left out."),
              std::u16string::npos)
        << ToUtf8(result.m_strWarning);
}

// A record cut short, or with a field more than its header names, is refused at its line.
TEST(WeatherFormats, ARecordThatDoesNotMatchItsHeaderIsRefused) {
    for (const char* name : {"nsrdb_psm3_sample.csv", "tmy3_sand_point_703165TY.csv",
                             "solaranywhere_burlington_typical_ghi_year.csv", "cams_radiation_1min_verbose.csv"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(HELIORA_TEST_DATA) + "/weather-samples/" + name, std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), {});
        const std::vector<std::string_view> lines = TextLines(content);
        const size_t last = lines.size() - 1;  // the last record's line, from 0
        const std::string record(lines[last]);
        const char separator = record.find(';') != std::string::npos ? ';' : ',';
        for (const std::string& cut : {record.substr(0, record.rfind(separator)), record + separator + "1"}) {
            std::string broken;
            for (size_t i = 0; i < last; ++i) broken += std::string(lines[i]) + "\n";
            broken += cut + "\n";
            std::u16string error;
            EXPECT_FALSE(ReadWeatherFile(broken, error));
            EXPECT_TRUE(error.starts_with(FromUtf8(FormatUtf8("Error in line %zu:\nThe record holds", last + 1))))
                << ToUtf8(error);
        }
    }
}

// NSRDB downloads of single years joined one after another read as one series; a part of
// another site is refused at its first line.
TEST(WeatherFormats, JoinedNsrdbYearsReadAsOneSeries) {
    std::ifstream in(std::string(HELIORA_TEST_DATA) + "/weather-samples/nsrdb_psm3_sample.csv", std::ios::binary);
    const std::string year((std::istreambuf_iterator<char>(in)), {});
    std::string next;
    for (const std::string_view line : TextLines(year))
        next += (line.starts_with("2017,") ? "2018," + std::string(line.substr(5)) : std::string(line)) + "\n";
    std::u16string error;
    const std::optional<WeatherFile> joined = ReadWeatherFile(year + next, error);
    ASSERT_TRUE(joined) << ToUtf8(error);
    EXPECT_EQ(joined->m_aRecords.size(), 2 * 17520u);
    EXPECT_EQ(joined->m_dStepMinutes, 30);
    EXPECT_TRUE(joined->m_aGaps.empty());
    EXPECT_FALSE(joined->m_bTypical);
    std::string elsewhere = next;
    elsewhere.replace(elsewhere.find("40.53"), 5, "41.53");
    EXPECT_FALSE(ReadWeatherFile(year + elsewhere, error));
    EXPECT_TRUE(error.starts_with(u"Error in line 17524:")) << ToUtf8(error);
}

// Each format's instant closes global, direct and diffuse light within 5 % of the best a
// stamp of the interval's start, middle or end would (the figures in docs/formats.md).
TEST(WeatherFormats, EachFormatsInstantClosesBest) {
    for (const char* name : {"tmy3_sand_point_703165TY.csv", "tmy2_12839.tm2", "nsrdb_psm3_sample.csv",
                             "solaranywhere_burlington_typical_ghi_year.csv"}) {
        SCOPED_TRACE(name);
        std::u16string error;
        const std::optional<WeatherFile> file = Sample(name, error);
        ASSERT_TRUE(file) << ToUtf8(error);
        const double half = file->m_dStepMinutes * 30;
        const double chosen = Closure(*file, 0);
        double best = chosen;
        for (const double shift : {-2 * half, -half, half, 2 * half}) best = std::min(best, Closure(*file, shift));
        std::printf("%s: closure %.2f W/m² at its instant; %.2f, %.2f, %.2f, %.2f half a step from it\n", name, chosen,
                    Closure(*file, -2 * half), Closure(*file, -half), Closure(*file, half), Closure(*file, 2 * half));
        EXPECT_LE(chosen, 1.05 * best);
    }
}

// CAMS: the irradiations of each minute (Wh/m²) as its mean irradiance (W/m²), at the
// minute's middle; no temperature and no wind: the runs' 20 °C and 1 m/s, said.
TEST(WeatherFormats, CamsIrradiationsAreMeanIrradiances) {
    std::u16string error;
    const std::optional<WeatherFile> file = Sample("cams_radiation_1min_verbose.csv", error);
    ASSERT_TRUE(file) << ToUtf8(error);
    EXPECT_EQ(file->m_strFormat, u"CAMS radiation");
    ASSERT_EQ(file->m_aRecords.size(), 4u);
    EXPECT_EQ(file->m_dStepMinutes, 1);
    EXPECT_EQ(file->m_dLatitude, 55.7906);
    EXPECT_EQ(file->m_dElevation, 39);
    // 2020-06-01T12:00/12:01: GHI 13.5893, BNI 14.2954, DHI 1.8837 Wh/m².
    const WeatherRecord& first = file->m_aRecords[0];
    EXPECT_NEAR(first.ghi, 13.5893 * 60, 1e-9);
    EXPECT_NEAR(first.dni, 14.2954 * 60, 1e-9);
    EXPECT_NEAR(first.dhi, 1.8837 * 60, 1e-9);
    EXPECT_EQ(first.sun - first.stamp, 30);
    EXPECT_EQ(first.airTemperature, 20);
    EXPECT_EQ(file->m_aWarnings.front(), u"The weather file gives no air temperature and no wind speed: the runs take "
                                         u"20 °C and 1 m/s.");
}

// PVGIS's hourly series: of a horizontal plane, the global light its beam and diffuse
// (the direct normal from its own sun height); of a tilted plane, refused with its slope.
TEST(WeatherFormats, PvgisSeriesOfAHorizontalPlaneOnly) {
    std::ifstream in(std::string(HELIORA_TEST_DATA) + "/weather-samples/pvgis_hourly_45N_8E_slope30_2016.csv");
    std::string content((std::istreambuf_iterator<char>(in)), {});
    std::u16string error;
    EXPECT_FALSE(ReadWeatherFile(content, error));
    EXPECT_EQ(error, u"The PVGIS series holds the light of a plane of 30° slope and 0° azimuth only, no global, direct "
                     u"and diffuse light of the site: download it for a horizontal plane (slope 0).");
    content.replace(content.find("Slope: 30 deg."), 14, "Slope: 0 deg.");
    const std::optional<WeatherFile> file = ReadWeatherFile(content, error);
    ASSERT_TRUE(file) << ToUtf8(error);
    EXPECT_EQ(file->m_strFormat, u"PVGIS series");
    ASSERT_EQ(file->m_aRecords.size(), 14u);  // (the sample cut to its first 14 hours)
    // 20160101:0810: Gb 26.71, Gd 8.28, H_sun 8.06°: GHI 34.99, DNI 26.71 / sin 8.06° = 190.4999 W/m².
    const WeatherRecord& r = file->m_aRecords[8];
    EXPECT_NEAR(r.ghi, 34.99, 1e-12);
    EXPECT_EQ(r.dhi, 8.28);
    EXPECT_NEAR(r.dni, 26.71 / std::sin(8.06 * std::numbers::pi / 180), 1e-9);
    EXPECT_EQ(r.sun, r.stamp) << "the instant of its stamp";
    EXPECT_EQ(SecondsToCivil(r.stamp).minute, 10);
    // The same series as PVGIS's JSON reads to the same records; its inclined plane is refused.
    const auto json = [&](int slope) {
        std::string text = FormatUtf8("{\"inputs\": {\"location\": {\"latitude\": 45.0, \"longitude\": 8.0, "
                                      "\"elevation\": 250.0}, \"mounting_system\": {\"fixed\": {\"slope\": "
                                      "{\"value\": %d}, \"azimuth\": {\"value\": 0}}}}, \"outputs\": {\"hourly\": [",
                                      slope);
        const std::vector<std::string_view> lines = TextLines(content);
        size_t i = 0;
        while (!lines[i].starts_with("time,")) ++i;
        for (++i; i < lines.size() && !lines[i].empty(); ++i) {
            const std::vector<std::string> f = SplitFields(lines[i], ',');
            text += FormatUtf8("%s{\"time\": \"%s\", \"Gb(i)\": %s, \"Gd(i)\": %s, \"Gr(i)\": %s, \"H_sun\": %s, "
                               "\"T2m\": %s, \"WS10m\": %s, \"Int\": %s}",
                               text.back() == '[' ? "" : ", ", f[0].c_str(), f[1].c_str(), f[2].c_str(), f[3].c_str(),
                               f[4].c_str(), f[5].c_str(), f[6].c_str(), f[7].c_str());
        }
        return text + "]}}";
    };
    const std::optional<WeatherFile> fromJson = ReadWeatherFile(json(0), error);
    ASSERT_TRUE(fromJson) << ToUtf8(error);
    EXPECT_EQ(fromJson->m_strFormat, u"PVGIS series");
    ASSERT_EQ(fromJson->m_aRecords.size(), file->m_aRecords.size());
    for (size_t k = 0; k < file->m_aRecords.size(); ++k) {
        const WeatherRecord &a = file->m_aRecords[k], &b = fromJson->m_aRecords[k];
        EXPECT_EQ(std::tuple(a.stamp, a.ghi, a.dni, a.dhi, a.airTemperature, a.windSpeed),
                  std::tuple(b.stamp, b.ghi, b.dni, b.dhi, b.airTemperature, b.windSpeed)) << k;
    }
    EXPECT_FALSE(ReadWeatherFile(json(35), error));
    EXPECT_NE(error.find(u"a plane of 35° slope and 0° azimuth only"), std::u16string::npos) << ToUtf8(error);
}

// The sun of a sunrise hour at the middle of its lit part (PVWatts' rule); an hour fully lit
// or dark keeps its middle, and a file of instants keeps them all. Spencer's elevation, by
// which the sunrise is placed, within 0.1° of the algorithm's.
TEST(WeatherFormats, ASunriseHoursSunStandsInItsLitPart) {
    const double latitude = 47.58, longitude = 8.52;
    for (const UtcSeconds instant : {CivilToSeconds(2019, 6, 21, 4, 0, 0), CivilToSeconds(2019, 12, 21, 11, 30, 0),
                                     CivilToSeconds(2020, 3, 20, 17, 45, 0)}) {
        SpaData spa;
        SetSpaInstant(spa, instant);
        spa.latitude = latitude;
        spa.longitude = longitude;
        spa.pressure = 1013.25;
        spa.temperature = 15;
        spa.function = SPA_ZENITH_AZIMUTH;
        ASSERT_EQ(CSpa::Calculate(spa), 0);
        EXPECT_NEAR(SpencerElevation(instant, latitude, longitude), spa.e0, 0.1);  // (without refraction)
    }
    WeatherFile file;
    file.m_dLatitude = latitude;
    file.m_dLongitude = longitude;
    file.m_strLabel = u"end";
    // Sunrise on 21 June 2019 at Eglisau about 3:28 UTC: the hour 3:00–4:00 holds it.
    const UtcSeconds sunriseHour = CivilToSeconds(2019, 6, 21, 3, 30, 0), noon = CivilToSeconds(2019, 6, 21, 11, 30, 0);
    file.m_aRecords = {{sunriseHour + 1800, sunriseHour, 10, 0, 10, 10, 1}, {noon + 1800, noon, 800, 700, 100, 25, 1}};
    WeatherFile instants = file;
    instants.m_strLabel = u"instant";
    TakeSunAtLitMiddles(file);
    TakeSunAtLitMiddles(instants);
    const double lit = file.m_aRecords[0].sun - sunriseHour;  // seconds after the hour's middle
    EXPECT_GT(lit, 0);
    EXPECT_LT(lit, 1800);
    EXPECT_NEAR(SpencerElevation(2 * file.m_aRecords[0].sun - (sunriseHour + 1800), latitude, longitude), -0.833, 0.01)
        << "the lit part from the sunrise to the hour's end";
    EXPECT_EQ(file.m_aRecords[1].sun, noon);
    EXPECT_EQ(instants.m_aRecords[0].sun, sunriseHour);
}

// Haurwitz's clear sky by hand: 1098 · exp(−0.059) = 1035.09 W/m² under a sun at the zenith,
// 549 · exp(−0.118) = 487.89 W/m² at 60°, none with the sun down.
TEST(WeatherFormats, HaurwitzsClearSkyByHand) {
    EXPECT_NEAR(HaurwitzGhi(1), 1035.09, 0.005);
    EXPECT_NEAR(HaurwitzGhi(0.5), 487.89, 0.005);
    EXPECT_EQ(HaurwitzGhi(0), 0);
    EXPECT_EQ(HaurwitzGhi(-0.3), 0);
}

// A series with whole steps missing is read with its gaps; a run over a gap is refused
// naming it, one beside it runs; a record out of step or out of order is refused.
TEST(WeatherFormats, ASeriesGapIsKeptAndNamed) {
    std::string table = "time,ghi,dni,dhi\n";
    for (int day = 20; day <= 22; ++day)
        for (int h = 0; h < 24; ++h)
            if (!(day == 21 && (h == 10 || h == 11)))
                table += FormatUtf8("2019-06-%02d %02d:00,%d,%d,%d\n", day, h, h > 5 && h < 19 ? 400 : 0,
                                    h > 5 && h < 19 ? 300 : 0, h > 5 && h < 19 ? 150 : 0);
    const TableReading reading{{{"time", "time"}, {"ghi", "ghi"}, {"dni", "dni"}, {"dhi", "dhi"}}, 0, "middle",
                               47.58, 8.52, 400, std::nullopt, std::nullopt};
    std::u16string error;
    const std::optional<WeatherFile> file = ReadWeatherTable(table, reading, error);
    ASSERT_TRUE(file) << ToUtf8(error);
    ASSERT_EQ(file->m_aGaps.size(), 1u);
    EXPECT_EQ(file->m_aGaps[0].first, CivilToSeconds(2019, 6, 21, 10, 0, 0));
    EXPECT_EQ(file->m_aGaps[0].second, CivilToSeconds(2019, 6, 21, 11, 0, 0));
    EXPECT_EQ(file->m_dStepMinutes, 60);
    const auto run = [&](int day, bool skip = false) {
        CProjectData project;
        SetOnJuneDay(project, day);
        const YieldInputs inputs{project.m_AParam, project.m_RParam, project.m_YParam,
                                 project.m_aCurveSamples[CURVE_HORIZON]};
        WeatherOptions options;
        options.skipGaps = skip;
        return *RunWeatherYield(inputs, *file, YIELD_DAY, options, false);
    };
    const auto refusal = [&](int day) { return run(day).m_strRefusal; };
    // Left out: the two noon hours hold about a fifth of a June day's clear-sky light at 47.6° N.
    const WeatherResult skipped = run(21, true);
    EXPECT_EQ(skipped.m_strRefusal, u"");
    const size_t at = skipped.m_strWarning.find(u"leaves out the series' 2 missing records: ");
    ASSERT_NE(at, std::u16string::npos) << ToUtf8(skipped.m_strWarning);
    const double share = std::stod(ToUtf8(skipped.m_strWarning.substr(at + 42)));
    EXPECT_GT(share, 15);
    EXPECT_LT(share, 25);
    EXPECT_EQ(run(22, true).m_strWarning.find(u"leaves out"), std::u16string::npos) << "no gap that day";
    EXPECT_EQ(refusal(21), u"The weather series misses its records from 2019-06-21 10:00 UTC to 2019-06-21 11:00 UTC: "
                           u"a run needs every record of its period.");
    EXPECT_EQ(refusal(22), u"");
    for (const auto& [from, to, line] : {std::tuple{"2019-06-22 05:00", "2019-06-22 05:30", 53},
                                         std::tuple{"2019-06-22 05:00", "2019-06-22 04:00", 53}}) {
        std::string broken = table;
        broken.replace(broken.find(from), std::string(from).size(), to);
        EXPECT_FALSE(ReadWeatherTable(broken, reading, error)) << to;
        EXPECT_EQ(error.substr(0, 17), FromUtf8(FormatUtf8("Error in line %d:", line))) << ToUtf8(error);
    }
}

// A day of 10-minute means and the same day averaged to hours give the plane the same
// irradiation within 0.5 %: each record weighs its interval, and the sunrise and sunset hours
// take their sun where their light is.
TEST(WeatherFormats, TenMinutesAndTheirHoursGiveOneDay) {
    const double latitude = 47.58, longitude = 8.52;
    const auto light = [&](UtcSeconds instant) {
        const double elevation = SpencerElevation(instant, latitude, longitude);
        const double s = std::max(0.0, std::sin(elevation * std::numbers::pi / 180));
        const double dni = s > 0 ? 850 * std::exp(-0.14 / std::max(s, 0.05)) : 0;
        return std::array{dni * s + 90 * s, dni, 90 * s};
    };
    std::string fine = "time,ghi,dni,dhi\n", coarse = fine;
    const UtcSeconds day = CivilToSeconds(2019, 6, 21, 0, 0, 0);
    for (int h = 0; h < 24; ++h) {
        std::array<double, 3> hour{};
        for (int m = 0; m < 60; m += 10) {
            // The 10 minutes' mean: of each minute's middle.
            std::array<double, 3> mean{};
            for (int s = 0; s < 10; ++s)
                for (int c = 0; c < 3; ++c) mean[c] += light(day + h * 3600 + (m + s + 0.5) * 60)[c] / 10;
            fine += FormatUtf8("2019-06-21 %02d:%02d,%.4f,%.4f,%.4f\n", h, m, mean[0], mean[1], mean[2]);
            for (int c = 0; c < 3; ++c) hour[c] += mean[c] / 6;
        }
        coarse += FormatUtf8("2019-06-21 %02d:00,%.4f,%.4f,%.4f\n", h, hour[0], hour[1], hour[2]);
    }
    const TableReading reading{{{"time", "time"}, {"ghi", "ghi"}, {"dni", "dni"}, {"dhi", "dhi"}}, 0, "start",
                               latitude, longitude, 400, std::nullopt, std::nullopt};
    std::u16string error;
    const std::optional<WeatherFile> tenMinutes = ReadWeatherTable(fine, reading, error);
    ASSERT_TRUE(tenMinutes) << ToUtf8(error);
    const std::optional<WeatherFile> hours = ReadWeatherTable(coarse, reading, error);
    ASSERT_TRUE(hours) << ToUtf8(error);
    EXPECT_EQ(tenMinutes->m_dStepMinutes, 10);
    CProjectData project;
    SetOnJuneDay(project, 21);
    const YieldInputs inputs{project.m_AParam, project.m_RParam, project.m_YParam, project.m_aCurveSamples[CURVE_HORIZON]};
    {
        // A table's albedo column is the ground's at each record, as the same albedo chosen for
        // the run; a chosen one overrides the file's.
        std::string snowy = "time,ghi,dni,dhi,albedo\n";
        const std::vector<std::string_view> lines = TextLines(fine);
        for (size_t i = 1; i < lines.size(); ++i) snowy += std::string(lines[i]) + ",0.7\n";
        TableReading withAlbedo = reading;
        withAlbedo.columns["albedo"] = "albedo";
        const std::optional<WeatherFile> snow = ReadWeatherTable(snowy, withAlbedo, error);
        ASSERT_TRUE(snow) << ToUtf8(error);
        WeatherOptions chosen;
        chosen.albedo = 0.7;
        const auto poa = [&](const WeatherFile& file, const WeatherOptions& choices) {
            return RunWeatherYield(inputs, file, YIELD_DAY, choices, false)->m_dPoaGlobal;
        };
        EXPECT_EQ(poa(*snow, WeatherOptions{}), poa(*tenMinutes, chosen));
        WeatherOptions overridden;
        overridden.fileAlbedo = false;
        EXPECT_EQ(poa(*snow, overridden), poa(*tenMinutes, WeatherOptions{}));
        EXPECT_GT(poa(*snow, WeatherOptions{}), poa(*tenMinutes, WeatherOptions{}));
        snowy.replace(snowy.find(",0.7\n"), 5, ",1.5\n");
        EXPECT_FALSE(ReadWeatherTable(snowy, withAlbedo, error));
        EXPECT_NE(error.find(u"albedo 0 … 1"), std::u16string::npos) << ToUtf8(error);
    }
    const std::optional<WeatherResult> a = RunWeatherYield(inputs, *tenMinutes, YIELD_DAY, WeatherOptions{}, false);
    const std::optional<WeatherResult> b = RunWeatherYield(inputs, *hours, YIELD_DAY, WeatherOptions{}, false);
    ASSERT_TRUE(a && b && a->m_strRefusal.empty() && b->m_strRefusal.empty()) << ToUtf8(a->m_strRefusal);
    EXPECT_GT(a->m_dPoaGlobal, 5);
    EXPECT_NEAR(b->m_dPoaGlobal / a->m_dPoaGlobal, 1, 0.005);
    EXPECT_NEAR(b->m_dGhi / a->m_dGhi, 1, 1e-6) << "the same light";
}

}  // namespace
