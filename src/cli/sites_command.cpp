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

}  // namespace

int RunYieldSitesCommand(const SitesOptions& sites, int kind, const ProjectOptions& options) {
    std::u16string error;
    const std::optional<std::string> content = sites.path == "-"
                                                   ? ReadStandardInput(kMaxTableFileBytes, error)
                                                   : ReadRegularFile(sites.path, kMaxTableFileBytes, error);
    if (!content) {
        PrintMessage(error);
        return kExitError;
    }
    const bool weatherRun = sites.weatherDir.has_value();
    std::optional<std::vector<SiteRow>> rows = ReadSitesTable(*content, error, weatherRun);
    if (!rows) {
        PrintMessage(error);
        return kExitError;
    }
    // A shard takes the lines whose number is K modulo N.
    std::erase_if(*rows, [&](const SiteRow& row) { return row.line % sites.shardCount != sites.shard % sites.shardCount; });

    StderrMessages messages;
    SunWorkspace workspace(messages);
    if (!PrepareProject(options, workspace)) return kExitError;

    // The files each is named by, so that each is read once and let go after its last site.
    std::map<std::string, int> weatherUses, horizonUses;
    for (const SiteRow& row : *rows) {
        if (!row.error.empty()) continue;
        if (weatherRun && !row.weather.empty()) ++weatherUses[WeatherPathOf(row, *sites.weatherDir)];
        if (!row.horizon.empty()) ++horizonUses[ToUtf8(row.horizon)];
    }
    SharedFiles<WeatherFile> weatherFiles(weatherUses, LoadWeatherFile);
    SharedFiles<CurveSamples> horizons(horizonUses, LoadHorizonFile);
    // The sites of a time zone share each date's geocentric sun.
    CGeocentricDays days;
    SiteBatch batch;
    batch.project = &workspace.m_project;
    batch.kind = kind;
    batch.mount = sites.mount;
    batch.weatherDir = sites.weatherDir;
    batch.weather = sites.weather;
    // The sites share the project's stack: its ratios are made once.
    if (weatherRun) ShareStackRatios(workspace.m_project.m_RParam, batch.weather);
    batch.days = &days;
    batch.weatherFiles = &weatherFiles;
    batch.horizons = &horizons;

    // Every core takes the next site in turn; this thread writes each line as soon as it
    // and every line before it are done, in the table's order, so that a long batch shows
    // its results as it goes and a failure loses nothing written before it. With --out the
    // lines go to the file, which takes their place only when all are written.
    const size_t count = rows->size();
    std::vector<SiteResult> results(count);
    std::vector<char> done(count, 0);
    std::mutex mutex;
    std::condition_variable siteDone;
    std::atomic<size_t> next = 0;
    std::atomic<bool> stop = false;
    const auto work = [&] {
        for (size_t i; !stop && (i = next++) < count;) {
            SiteResult result = RunSite((*rows)[i], batch);
            {
                std::lock_guard lock(mutex);
                results[i] = std::move(result);
                done[i] = 1;
            }
            siteDone.notify_one();
        }
    };
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, std::max<size_t>(count, 1));
    std::vector<std::thread> pool;
    for (size_t t = 0; t < threads; ++t) pool.emplace_back(work);

    ProgressLine progress(!sites.quiet && ::isatty(STDERR_FILENO), count);
    std::string table;  // with --out
    const auto write = [&](const std::string& line) {
        if (sites.out)
            table += line;
        else
            std::cout << line << std::flush;
    };
    write(SitesCsvHeader(weatherRun));
    bool allRan = true;
    for (size_t i = 0; i < count && std::cout; ++i) {
        SiteResult result;
        {
            std::unique_lock lock(mutex);
            siteDone.wait(lock, [&] { return done[i] != 0; });
            result = std::move(results[i]);
        }
        allRan = allRan && result.yield.has_value();
        write(SiteCsvLine((*rows)[i], result, weatherRun));
        progress.Show(i + 1);
    }
    // Output that cannot be written ends the batch; the caller reports it.
    stop = true;
    for (std::thread& thread : pool) thread.join();
    progress.End();
    if (sites.out) {
        const FileResult stored = ReplaceFileContents(*sites.out, table, LinkHandling::kReplace);
        if (!stored.m_bOk) {
            PrintMessage(stored.m_strMessage);
            return kExitError;
        }
    }
    return allRan ? kExitOk : kExitError;
}
