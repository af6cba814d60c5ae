// Speed of the solar position algorithm and of one chart update's worth of calls.
#include <benchmark/benchmark.h>

#include "project/aparam.h"
#include "solar/spa.h"
#include "solar/spa_interface.h"

namespace {

SpaData ReportExample(int function) {
    SpaData spa;
    spa.year = 2003;
    spa.month = 10;
    spa.day = 17;
    spa.hour = 12;
    spa.minute = 30;
    spa.second = 30;
    spa.timezone = -7.0;
    spa.delta_t = 67;
    spa.longitude = -105.1786;
    spa.latitude = 39.742476;
    spa.elevation = 1830.14;
    spa.pressure = 820;
    spa.temperature = 11;
    spa.slope = 30;
    spa.surface_azimuth = -10;
    spa.horizon_refraction = 0.5667;
    spa.function = function;
    return spa;
}

void BM_CalculateWithIncidence(benchmark::State& state) {
    SpaData spa = ReportExample(SPA_WITH_INCIDENCE);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CSpa::Calculate(spa));
        benchmark::DoNotOptimize(spa.incidence);
    }
}
BENCHMARK(BM_CalculateWithIncidence);

void BM_CalculateAllOutputs(benchmark::State& state) {
    SpaData spa = ReportExample(SPA_ALL_OUTPUTS);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CSpa::Calculate(spa));
        benchmark::DoNotOptimize(spa.sunset);
    }
}
BENCHMARK(BM_CalculateAllOutputs);

// What one "Show" costs: four days of 721 two-minute steps, then sunrise and sunset.
void BM_ShowWorkload(benchmark::State& state) {
    CAParam site;
    site.m_date.m_nYear = 2020;
    site.m_date.m_nMonth = 5;
    site.m_date.m_nDay = 21;
    CSpaInterface front;
    front.m_pParam = &site;
    const int days[4][2] = {{12, 21}, {3, 21}, {6, 21}, {6, 21}};
    for (auto _ : state) {
        front.FillInputs(SPA_WITH_INCIDENCE);
        SpaData& spa = front.m_spa.m_data;
        for (const auto& [month, day] : days) {
            spa.month = month;
            spa.day = day;
            for (int step = 0; step <= 720; ++step) {
                spa.hour = step / 30;
                spa.minute = step % 30 * 2;
                CSpa::Calculate(spa);
                benchmark::DoNotOptimize(spa.incidence);
            }
        }
        front.CalcSunriseSunset();
        benchmark::DoNotOptimize(site.m_strSunset);
    }
}
BENCHMARK(BM_ShowWorkload)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
