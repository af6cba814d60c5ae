// Speed of a year run under a typical year's weather (8760 hourly records).
#include <benchmark/benchmark.h>

#include <cmath>

#include "project/project_data.h"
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

}  // namespace
