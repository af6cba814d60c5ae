// Runs every benchmark and ends with how a year run compares with its SPA evaluations:
// (year run time) ÷ (262 800 × the time of one CSpa::Calculate with the incidence), and so
// for one site's year in a batch of 200.
// Each benchmark is measured in several repetitions, in random order across benchmarks, so
// that a busy machine slows the call and the year runs alike; the ratios use the medians.
#include <benchmark/benchmark.h>

#include <tuple>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The console output, plus each benchmark's median real time per iteration in nanoseconds.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: a pipe or a file gets plain text.
    RecordingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && run.iterations > 0)
                m_times[run.run_name.str()] = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
    }

    // The median time of the benchmark, or 0 when it did not run.
    double Time(const std::string& name) const {
        const auto found = m_times.find(name);
        return found == m_times.end() ? 0 : found->second;
    }

private:
    std::map<std::string, double> m_times;
};

constexpr double kYearSteps = 262800;  // 365 days × 720 two-minute steps
constexpr double kBatchSites = 200;    // the sites of BM_SitesYearBatch

}  // namespace

int main(int argc, char** argv) {
    // Defaults that the command line may override.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // A ratio whose benchmarks did not run (a filter left them out) is an error, not 0.
    const char* call = "BM_CalculateWithIncidence";
    const std::pair<const char*, const char*> ratios[] = {
        {"ratio S", "BM_YearYield/EW:0/threads:1/min_time:0.500/real_time"},
        {"ratio EW", "BM_YearYield/EW:1/threads:1/min_time:0.500/real_time"},
        {"ratio S 2 threads", "BM_YearYield/EW:0/threads:2/min_time:0.500/real_time"},
        {"ratio EW 2 threads", "BM_YearYield/EW:1/threads:2/min_time:0.500/real_time"}};
    int status = 0;
    for (const auto& [label, year] : ratios) {
        if (reporter.Time(call) > 0 && reporter.Time(year) > 0) {
            std::printf("%s: %.3f\n", label, reporter.Time(year) / (kYearSteps * reporter.Time(call)));
        } else {
            std::fprintf(stderr, "%s: not measured, %s and %s must both run\n", label, call, year);
            status = 1;
        }
    }
    // One site's year in a batch of 200 that share their geocentric days.
    const char* batch = "BM_SitesYearBatch/min_time:2.000/real_time";
    if (reporter.Time(call) > 0 && reporter.Time(batch) > 0) {
        std::printf("ratio sites: %.3f\n", reporter.Time(batch) / kBatchSites / (kYearSteps * reporter.Time(call)));
    } else {
        std::fprintf(stderr, "ratio sites: not measured, %s and %s must both run\n", call, batch);
        status = 1;
    }
    // The weather years over a year's 8760 hours of exact SPA calls with incidence: fixed
    // rows, trackers, bifacial trackers, and one site's year of a batch of 100 sharing a file.
    constexpr double kWeatherHours = 8760;
    const std::tuple<const char*, const char*, double> weatherRatios[] = {
        {"ratio weather", "BM_WeatherYear/real_time", 1},
        {"ratio weather tracker", "BM_WeatherYearTracker/real_time", 1},
        {"ratio weather bifacial", "BM_WeatherYearBifacial/real_time", 1},
        {"ratio weather sites", "BM_WeatherSites/real_time", 100}};
    for (const auto& [label, benchmark, sites] : weatherRatios) {
        if (reporter.Time(call) > 0 && reporter.Time(benchmark) > 0) {
            std::printf("%s: %.3f\n", label, reporter.Time(benchmark) / sites / (kWeatherHours * reporter.Time(call)));
        } else {
            std::fprintf(stderr, "%s: not measured, %s and %s must both run\n", label, call, benchmark);
            status = 1;
        }
    }
    // A year of hourly solar positions (what the Python module's overhead is measured against)
    // and the weather years in seconds: the fixed field's (its goal: under 0.1 s), on single-axis
    // trackers (within twice the fixed field's) and those with bifacial panels (three times).
    const std::pair<const char*, const char*> weatherYears[] = {
        {"solar position year", "BM_SunAtInstantsYear/real_time"},
        {"weather year", "BM_WeatherYear/real_time"},
        {"weather year tracker", "BM_WeatherYearTracker/real_time"},
        {"weather year bifacial", "BM_WeatherYearBifacial/real_time"}};
    for (const auto& [label, benchmark] : weatherYears) {
        if (reporter.Time(benchmark) > 0) {
            std::printf("%s: %.6f s\n", label, reporter.Time(benchmark) / 1e9);
        } else {
            std::fprintf(stderr, "%s: not measured, %s must run\n", label, benchmark);
            status = 1;
        }
    }
    return status;
}
