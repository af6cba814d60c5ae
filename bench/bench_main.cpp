// Runs every benchmark and ends with how a year run compares with its SPA evaluations:
// (year run time) ÷ (262 800 × the time of one CSpa::Calculate with the incidence).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace {

// The console output, plus each benchmark's real time per iteration in nanoseconds.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: a pipe or a file gets plain text.
    RecordingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_times[run.benchmark_name()] = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
    }

    // The time of the benchmark, or 0 when it did not run.
    double Time(const std::string& name) const {
        const auto found = m_times.find(name);
        return found == m_times.end() ? 0 : found->second;
    }

private:
    std::map<std::string, double> m_times;
};

constexpr double kYearSteps = 262800;  // 365 days × 720 two-minute steps

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // A ratio whose benchmarks did not run (a filter left them out) is an error, not 0.
    const char* call = "BM_CalculateWithIncidence";
    const std::pair<const char*, const char*> ratios[] = {{"ratio S", "BM_YearYield/EW:0/min_time:2.000"},
                                                          {"ratio EW", "BM_YearYield/EW:1/min_time:2.000"}};
    int status = 0;
    for (const auto& [label, year] : ratios) {
        if (reporter.Time(call) > 0 && reporter.Time(year) > 0) {
            std::printf("%s: %.3f\n", label, reporter.Time(year) / (kYearSteps * reporter.Time(call)));
        } else {
            std::fprintf(stderr, "%s: not measured, %s and %s must both run\n", label, call, year);
            status = 1;
        }
    }
    return status;
}
