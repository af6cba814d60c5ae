// Speed of a year run under a typical year's weather (8760 hourly records).
#include <benchmark/benchmark.h>

#include <cmath>

#include "project/project_data.h"
#include "project/sites_table.h"
#include "weather/weather_run.h"
#include "yield/yield_validation.h"

namespace {

// A typical year of a clear sky at 45° N, 8° E, an hour apart from 1 January 2019, 00:00 UTC.
WeatherFile TypicalYear() {
    WeatherFile file;
    file.m_dLatitude = 45;
    file.m_dLongitude = 8;
    const UtcSeconds start = CivilToSeconds(2019, 1, 1, 0, 0, 0);
    for (int k = 0; k < 8760; ++k) {
        WeatherRecord record;
        record.stamp = start + k * 3600.0;
        record.sun = record.stamp + 600;
        const double day = std::sin(3.141592653589793 * ((k % 24) - 6) / 12);  // up from 6 to 18 h
        record.dni = day > 0 ? 700 * day : 0;
        record.dhi = day > 0 ? 60 + 40 * day : 0;
        record.ghi = record.dni * day * 0.8 + record.dhi;
        record.airTemperature = 15;
        record.windSpeed = 2;
        file.m_aRecords.push_back(record);
    }
    // As a file read has it: its geocentric sun made once, for every run of it.
    file.m_sun = SunOfRecords(file);
    return file;
}

// The field of four rows 3 m apart with row shading, its year under the weather.
void RunYear(benchmark::State& state, const WeatherOptions& options) {
    CProjectData project;
    project.m_YParam.m_nRows = 4;
    project.m_YParam.m_strPitch = u"3.0";
    project.m_YParam.m_bRowShading = 1;
    ValidateYieldInputs(project.m_AParam, project.m_RParam, project.m_YParam);
    const YieldInputs inputs{project.m_AParam, project.m_RParam, project.m_YParam, project.m_aCurveSamples[CURVE_HORIZON]};
    const WeatherFile file = TypicalYear();
    for (auto _ : state) benchmark::DoNotOptimize(RunWeatherYield(inputs, file, YIELD_YEAR, options, false));
}

void BM_WeatherYear(benchmark::State& state) { RunYear(state, WeatherOptions{}); }
BENCHMARK(BM_WeatherYear)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same field on single-axis trackers: a level north–south axis, ±60°, backtracking.
void BM_WeatherYearTracker(benchmark::State& state) {
    WeatherOptions options;
    options.mount.mount = Mount::kSingleAxis;
    options.mount.axis.maxAngleDegrees = 60;
    RunYear(state, options);
}
BENCHMARK(BM_WeatherYearTracker)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same trackers with bifacial panels 1.5 m above the ground.
void BM_WeatherYearBifacial(benchmark::State& state) {
    WeatherOptions options;
    options.mount.mount = Mount::kSingleAxis;
    options.mount.axis.maxAngleDegrees = 60;
    options.bifacial.on = true;
    RunYear(state, options);
}
BENCHMARK(BM_WeatherYearBifacial)->Unit(benchmark::kMillisecond)->UseRealTime();

// A batch's sites under one weather file: 100 places around the file's site, each with its
// own tilt, sharing the file's geocentric sun as yield --sites --weather-dir shares it.
void BM_WeatherSites(benchmark::State& state) {
    const WeatherFile file = TypicalYear();
    std::vector<YieldInputs> sites;
    for (int i = 0; i < 100; ++i) {
        CProjectData project;
        SiteRow row;
        row.latitude = 44.5 + 0.01 * i;
        row.longitude = 7.5 + 0.01 * (i % 10);
        row.elevation = 200 + i;
        row.timeZone = 1;
        row.panelElevation = 20 + i % 20;
        row.rows = 4;
        row.pitch = 3;
        ApplySiteRow(row, project.m_AParam, project.m_YParam);
        project.m_YParam.m_bRowShading = 1;
        ValidateYieldInputs(project.m_AParam, project.m_RParam, project.m_YParam);
        sites.push_back({project.m_AParam, project.m_RParam, project.m_YParam, project.m_aCurveSamples[CURVE_HORIZON]});
    }
    for (auto _ : state) {
        // The batch shares the project's stack, as yield --sites --weather-dir does.
        const WeatherOptions options;
        const RunSetup setup = SharedStacks(sites.front().m_refraction, options);
        for (const YieldInputs& inputs : sites)
            benchmark::DoNotOptimize(RunWeatherYield(inputs, file, YIELD_YEAR, options, false, nullptr, setup));
    }
}
BENCHMARK(BM_WeatherSites)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
