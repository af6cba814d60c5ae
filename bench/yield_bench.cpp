// Speed of the yield runs, against the solar position algorithm that dominates them.
#include <benchmark/benchmark.h>

#include "project/project_data.h"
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

}  // namespace
