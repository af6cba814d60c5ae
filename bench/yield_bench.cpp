// Speed of the yield runs, against the solar position algorithm that dominates them.
#include <benchmark/benchmark.h>

#include "project/project_data.h"
#include "solar/spa_interface.h"
#include "yield/yield_calc.h"
#include "yield/yield_validation.h"

namespace {

// A default project for 21 June 2020 with its calculator wired up.
struct YieldFixture {
    explicit YieldFixture(int configuration) {
        project.m_AParam.m_date.m_nYear = 2020;
        project.m_AParam.m_date.m_nMonth = 5;
        project.m_AParam.m_date.m_nDay = 21;
        project.m_YParam.m_nConfiguration = configuration;
        ValidateYieldInputs(project.m_AParam, project.m_YParam);
        front.m_pParam = &project.m_AParam;
        calc.Connect(project, front, curves);
    }

    CProjectData project;
    CSpaInterface front;
    CurveRecords curves;
    CYieldCalc calc;
};

constexpr int kPlotHeight = 250;

void BM_DayYield(benchmark::State& state) {
    YieldFixture fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) fixture.calc.RunDayYield(kPlotHeight);
}
BENCHMARK(BM_DayYield)->Arg(0)->Arg(1)->ArgName("EW")->Unit(benchmark::kMillisecond);

void BM_MonthYield(benchmark::State& state) {
    YieldFixture fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) fixture.calc.RunMonthYield(kPlotHeight);
}
BENCHMARK(BM_MonthYield)->Arg(0)->Arg(1)->ArgName("EW")->Unit(benchmark::kMillisecond);

void BM_YearYield(benchmark::State& state) {
    YieldFixture fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) fixture.calc.RunYearYield(kPlotHeight);
}
BENCHMARK(BM_YearYield)->Arg(0)->Arg(1)->ArgName("EW")->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
