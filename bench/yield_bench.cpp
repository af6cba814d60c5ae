// Speed of the yield runs, against the solar position algorithm that dominates them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "project/project_data.h"
#include "project/sites_table.h"
#include "solar/geocentric_days.h"
#include "yield/yield_calc.h"
#include "yield/yield_validation.h"

namespace {

// The inputs of a default project for 21 June 2020 with the given configuration.
YieldInputs Inputs(int configuration) {
    CProjectData project;
    project.m_AParam.m_date.m_nYear = 2020;
    project.m_AParam.m_date.m_nMonth = 5;
    project.m_AParam.m_date.m_nDay = 21;
    project.m_YParam.m_nConfiguration = configuration;
    ValidateYieldInputs(project.m_AParam, project.m_RParam, project.m_YParam);
    return {project.m_AParam, project.m_RParam, project.m_YParam, project.m_aCurveSamples[CURVE_HORIZON]};
}

void BM_DayYield(benchmark::State& state) {
    CYieldCalc calc(Inputs(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(calc.RunDayYield());
}
BENCHMARK(BM_DayYield)->Arg(0)->Arg(1)->ArgName("EW")->Unit(benchmark::kMillisecond);

void BM_MonthYield(benchmark::State& state) {
    CYieldCalc calc(Inputs(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(calc.RunMonthYield(nullptr));
}
BENCHMARK(BM_MonthYield)->Arg(0)->Arg(1)->ArgName("EW")->Unit(benchmark::kMillisecond);

void BM_YearYield(benchmark::State& state) {
    CYieldCalc calc(Inputs(static_cast<int>(state.range(0))));
    calc.m_nThreads = static_cast<int>(state.range(1));
    for (auto _ : state) benchmark::DoNotOptimize(calc.RunYearYield(nullptr));
}
BENCHMARK(BM_YearYield)
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->ArgNames({"EW", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->UseRealTime();

// Sites of a batch: 200 places between 36° and 55° N and 9° W and 24° E, each in the time
// zone of its longitude (0, 1 or 2 hours).
constexpr int kBatchSites = 200;

std::vector<YieldInputs> BatchInputs() {
    std::vector<YieldInputs> sites;
    for (int i = 0; i < kBatchSites; ++i) {
        SiteRow row;
        row.latitude = 36 + 19.0 * (i % 20) / 19;
        row.longitude = -9 + 33.0 * (i / 20) / 9;
        row.elevation = 10 * (i % 37);
        row.timeZone = std::round(row.longitude / 15);
        CProjectData project;
        project.m_AParam.m_date.m_nYear = 2020;
        ApplySiteRow(row, project.m_AParam, project.m_YParam);
        ValidateYieldInputs(project.m_AParam, project.m_RParam, project.m_YParam);
        sites.push_back({project.m_AParam, project.m_RParam, project.m_YParam, project.m_aCurveSamples[CURVE_HORIZON]});
    }
    return sites;
}

// The batch's year runs on one thread, sharing their geocentric days, as heliora-cli
// yield --sites runs each of its threads.
void BM_SitesYearBatch(benchmark::State& state) {
    const std::vector<YieldInputs> sites = BatchInputs();
    for (auto _ : state) {
        CGeocentricDays days;
        for (const YieldInputs& inputs : sites) {
            CYieldCalc calc(inputs);
            calc.m_nThreads = 1;
            calc.m_pSharedDays = &days;
            benchmark::DoNotOptimize(calc.RunYearYield(nullptr));
        }
    }
}
BENCHMARK(BM_SitesYearBatch)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

}  // namespace
