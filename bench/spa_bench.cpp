// Speed of the solar position algorithm and of one chart update's worth of calls.
#include <benchmark/benchmark.h>

#include <vector>

#include "spa_report_example.h"
#include "project/aparam.h"
#include "solar/spa.h"
#include "solar/spa_interface.h"
#include "solar/sun_at_instants.h"

namespace {

// Bench_main looks this benchmark up by its exact name as the divisor of its ratios, so renaming
// it makes each of them report "not measured".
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

// A year of hourly instants at Eglisau through the exact algorithm, as the Python module's
// solar_position computes them (its overhead is measured against this).
void BM_SunAtInstantsYear(benchmark::State& state) {
    // 365 × 24 hours: 2019 is no leap year, so the last instant is 31 December, 23:00.
    constexpr size_t kHours = 8760;
    std::vector<double> whole(kHours), fraction(kHours, 0), latitude(kHours, 47.583), longitude(kHours, 8.517),
        elevation(kHours, 0), pressure(kHours, 1020), temperature(kHours, 15), deltaT(kHours, 0);
    for (size_t h = 0; h < kHours; ++h) whole[h] = CivilToSeconds(2019, 1, 1, 0, 0, 0) + 3600.0 * h;
    std::vector<double> zenith(kHours), azimuth(kHours), eot(kHours);
    const SunInstants in{kHours, whole.data(), fraction.data(), latitude.data(), longitude.data(), elevation.data(),
                         pressure.data(), temperature.data(), deltaT.data()};
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputeSunAtInstants(in, {zenith.data(), azimuth.data(), eot.data()}));
        // The results land in the three output vectors; this makes the compiler treat those writes
        // as observed, which keeping the return value alone does not.
        benchmark::ClobberMemory();
    }
}
// UseRealTime appends "/real_time" to the reported name, and bench_main's lookup includes that
// suffix.
BENCHMARK(BM_SunAtInstantsYear)->Unit(benchmark::kMillisecond)->UseRealTime();

// What one "Show" costs: four days of 721 two-minute steps, then sunrise and sunset.
void BM_ShowWorkload(benchmark::State& state) {
    CAParam site;
    site.m_date.m_nYear = 2020;
    // The site's month counts from 0, so 5 is June, while the month set in the SPA data below
    // counts from 1.
    site.m_date.m_nMonth = 5;
    site.m_date.m_nDay = 21;
    CSpaInterface front;
    front.m_pParam = &site;
    // The fourth day stands for the site's own date, here 21 June again, so that day is computed
    // twice.
    const int days[4][2] = {{12, 21}, {3, 21}, {6, 21}, {6, 21}};
    for (auto _ : state) {
        // Refilled in each iteration, because the loops below overwrite the date and time in the
        // same data.
        front.FillInputs(SPA_WITH_INCIDENCE);
        SpaData& spa = front.m_spa.m_data;
        for (const auto& [month, day] : days) {
            spa.month = month;
            spa.day = day;
            // Both ends of the day count, hence 721 steps: step 45 is 1:30, and step 720 is 24:00
            // of the same day, not 0:00 of the next.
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
