// heliora-cli yield --sites: the yield of many sites with the other parameters of one project.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#include "charts/sites_csv.h"
#include "charts/sun_workspace.h"
#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "project/file_reading.h"
#include "project/safe_file.h"
#include "project/sites_table.h"
#include "project/text.h"
#include "weather/site_batch.h"

namespace {

// "1 m 05 s": a duration for the progress line.
std::string Duration(double seconds) {
    const long whole = std::lround(std::max(0.0, seconds));
    return whole >= 60 ? FormatUtf8("%ld m %02ld s", whole / 60, whole % 60) : FormatUtf8("%ld s", whole);
}

// The progress of a batch on standard error, one line overwritten in place, at most five
// times a second.
class ProgressLine {
public:
    ProgressLine(bool shown, size_t total) : m_bShown(shown), m_nTotal(total) {}
    void Show(size_t done) {
        if (!m_bShown) return;
        const auto now = std::chrono::steady_clock::now();
        if (done < m_nTotal && now - m_lastShown < std::chrono::milliseconds(200)) return;
        m_lastShown = now;
        const double elapsed = std::chrono::duration<double>(now - m_start).count();
        const double remaining = done ? elapsed / done * (m_nTotal - done) : 0;
        std::cerr << "\r\033[K" << done << '/' << m_nTotal << " sites, " << Duration(elapsed) << " elapsed, "
                  << Duration(remaining) << " remaining" << std::flush;
    }
    void End() {
        if (m_bShown) std::cerr << '\n';
    }

private:
    bool m_bShown;
    size_t m_nTotal;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point m_lastShown{};
};

// Horizon profiles kept for the sites that name them again (each some 20 KB).
constexpr size_t kResidentHorizons = 256;

// The order the sites run in: grouped by their weather file, each group where its first site
// stands in the table, so that a file is read once while few are resident and the first
// lines are done first.
std::vector<size_t> WorkOrder(const std::vector<SiteRow>& rows, const SitesOptions& sites) {
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) order[i] = i;
    if (!sites.weatherDir) return order;
    std::map<std::string, size_t> firstOf;
    std::vector<size_t> group(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string path = rows[i].error.empty() && !rows[i].weather.empty()
                                     ? WeatherPathOf(rows[i], *sites.weatherDir) : std::string();
        group[i] = path.empty() ? i : firstOf.try_emplace(path, i).first->second;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return group[a] < group[b]; });
    return order;
}

// The table's rows of the shard (its warning printed), or nothing with its message printed.
std::optional<std::vector<SiteRow>> ReadSitesReporting(const SitesOptions& sites) {
    std::u16string error;
    const std::optional<std::string> content = sites.path == "-"
                                                   ? ReadStandardInput(kMaxTableFileBytes, error)
                                                   : ReadRegularFile(sites.path, kMaxTableFileBytes, error);
    if (!content) {
        PrintMessage(error);
        return std::nullopt;
    }
    // A shard takes the lines whose number is K modulo N.
    std::u16string warning;
    const SitesReading reading{
        [&](int line) { return line % sites.shardCount == sites.shard % sites.shardCount; }, &warning};
    std::optional<std::vector<SiteRow>> rows = ReadSitesTable(*content, error, sites.weatherDir.has_value(), reading);
    if (!rows) PrintMessage(error);
    if (rows && !warning.empty()) PrintMessage(warning);
    return rows;
}

// Whether --out may be written: it is none of the files the sites read (the message printed).
bool OutputAllowed(const SitesOptions& sites, const ProjectOptions& options, const SunWorkspace& workspace,
                   const std::vector<SiteRow>& rows) {
    if (!sites.out) return true;
    std::vector<std::string> inputs = {sites.path == "-" ? "" : sites.path, options.file.value_or(""),
                                       ToUtf8(workspace.m_project.m_AParam.m_strHorizonPath)};
    for (const SiteRow& row : rows) {
        if (!row.error.empty()) continue;
        if (sites.weatherDir && !row.weather.empty()) inputs.push_back(WeatherPathOf(row, *sites.weatherDir));
        if (!row.horizon.empty()) inputs.push_back(ToUtf8(row.horizon));
    }
    const std::optional<std::u16string> refusal = OutputTargetRefusal(*sites.out, inputs);
    if (refusal) PrintMessage(*refusal);
    return !refusal;
}

// Every core takes the next site of the work order in turn; this thread writes each line as
// soon as it and every line before it are done, in the table's order, so that a long batch
// shows its results as it goes and a failure loses nothing written before it. With --out the
// lines go to the file, which takes their place only when all are written. Whether every
// site ran, and the file was written.
bool RunSites(const std::vector<SiteRow>& rows, const SiteBatch& batch, const SitesOptions& sites, size_t threads,
              bool& allRan) {
    const size_t count = rows.size();
    const std::vector<size_t> order = WorkOrder(rows, sites);
    std::vector<SiteResult> results(count);
    std::vector<char> done(count, 0);
    std::mutex mutex;
    std::condition_variable siteDone;
    std::atomic<size_t> next = 0;
    std::atomic<bool> stop = false;
    const auto work = [&] {
        for (size_t n; !stop && (n = next++) < count;) {
            const size_t i = order[n];
            SiteResult result = RunSite(rows[i], batch);
            {
                std::lock_guard lock(mutex);
                results[i] = std::move(result);
                done[i] = 1;
            }
            siteDone.notify_one();
        }
    };
    std::vector<std::thread> pool;
    for (size_t t = 0; t < std::min(threads, std::max<size_t>(count, 1)); ++t) pool.emplace_back(work);

    ProgressLine progress(!sites.quiet && ::isatty(STDERR_FILENO), count);
    std::string table;  // with --out
    const auto write = [&](const std::string& line) {
        if (sites.out)
            table += line;
        else
            std::cout << line << std::flush;
    };
    const bool weatherRun = sites.weatherDir.has_value();
    write(SitesCsvHeader(weatherRun));
    allRan = true;
    for (size_t i = 0; i < count && std::cout; ++i) {
        SiteResult result;
        {
            std::unique_lock lock(mutex);
            siteDone.wait(lock, [&] { return done[i] != 0; });
            result = std::move(results[i]);
        }
        allRan = allRan && result.yield.has_value();
        write(SiteCsvLine(rows[i], result, weatherRun));
        progress.Show(i + 1);
    }
    // Output that cannot be written ends the batch; the caller reports it.
    stop = true;
    for (std::thread& thread : pool) thread.join();
    progress.End();
    if (!sites.out) return true;
    const FileResult stored = ReplaceFileContents(*sites.out, table, LinkHandling::kReplace);
    if (!stored.m_bOk) PrintMessage(stored.m_strMessage);
    return stored.m_bOk;
}

}  // namespace

int RunYieldSitesCommand(const SitesOptions& sites, int kind, const ProjectOptions& options) {
    const std::optional<std::vector<SiteRow>> rows = ReadSitesReporting(sites);
    if (!rows) return kExitError;
    StderrMessages messages;
    SunWorkspace workspace(messages);
    std::optional<WeatherChoices> settings;
    if (!PrepareProject(options, workspace, &settings) || !OutputAllowed(sites, options, workspace, *rows))
        return kExitError;

    const bool weatherRun = sites.weatherDir.has_value();
    const size_t threads = std::max<size_t>(std::thread::hardware_concurrency(), 1);
    SharedFiles<WeatherFile> weatherFiles(sites.cacheFiles.value_or(threads), LoadWeatherFile);
    SharedFiles<CurveSamples> horizons(kResidentHorizons, LoadHorizonFile);
    // The sites of a time zone share each date's geocentric sun.
    CGeocentricDays days;
    SiteBatch batch;
    batch.project = &workspace.m_project;
    batch.kind = kind;
    const CYParam& y = workspace.m_project.m_YParam;
    batch.mount = sites.texts ? TrackerOptionsOn(*sites.texts, settings, y) : sites.mount;
    batch.weatherDir = sites.weatherDir;
    batch.weather = sites.texts && weatherRun ? WeatherOptionsOn(*sites.texts, settings, y) : sites.weather;
    batch.maxDistanceKm = sites.maxDistanceKm;
    batch.allowDistantWeather = sites.allowDistantWeather;
    // The sites share the project's stack: its ratios are made once.
    if (weatherRun) batch.setup = SharedStacks(workspace.m_project.m_RParam, batch.weather);
    batch.days = &days;
    batch.weatherFiles = &weatherFiles;
    batch.horizons = &horizons;
    bool allRan = false;
    if (!RunSites(*rows, batch, sites, threads, allRan)) return kExitError;
    return allRan ? kExitOk : kExitError;
}
