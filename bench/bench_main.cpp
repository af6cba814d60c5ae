// Runs every benchmark and ends with how a year run compares with its SPA evaluations:
// (year run time) ÷ (262 800 × the time of one CSpa::Calculate with the incidence).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// The console output, plus each benchmark's real time per iteration in nanoseconds.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_times[run.benchmark_name()] = run.real_accumulated_time * 1e9 / static_cast<double>(run.iterations);
    }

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
    const double call = reporter.Time("BM_CalculateWithIncidence");
    if (call > 0) {
        std::printf("ratio S: %.3f\n", reporter.Time("BM_YearYield/EW:0/min_time:2.000") / (kYearSteps * call));
        std::printf("ratio EW: %.3f\n", reporter.Time("BM_YearYield/EW:1/min_time:2.000") / (kYearSteps * call));
    }
    benchmark::Shutdown();
    return 0;
}
