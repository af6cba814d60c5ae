// heliora-cli yield --sites: the yield of many sites with the other parameters of one project.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>

#include "charts/csv.h"
#include "project/file_reading.h"
#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "project/sites_table.h"
#include "charts/yield_view.h"
#include "project/text.h"
#include "charts/sun_workspace.h"
#include "yield/yield_calc.h"
#include "yield/yield_validation.h"

namespace {

struct SiteResult {
    std::optional<double> yield;  // kWh
    std::u16string message;       // why the site has no yield
};

// Messages on one line: each message's line breaks become spaces, messages are joined by "; ".
std::u16string OneLine(const std::vector<std::u16string>& messages) {
    std::u16string text;
    for (const std::u16string& message : messages) {
        if (!text.empty()) text += u"; ";
        text += message;
    }
    std::replace(text.begin(), text.end(), u'\n', u' ');
    return text;
}

SiteResult RunSite(const SiteRow& row, const CProjectData& project, int kind, const FieldMount& mount,
                   CGeocentricDays& days) {
    if (!row.error.empty()) return {std::nullopt, OneLine({row.error})};
    CAParam site = project.m_AParam;
    CRParam refraction = project.m_RParam;
    CYParam yield = project.m_YParam;
    ApplySiteRow(row, site, yield);
    const YieldValidation validation = ValidateYieldInputs(site, refraction, yield);
    if (!validation.Ok()) return {std::nullopt, OneLine(validation.m_aMessages)};
    ShowConfiguration(yield);
    // The sites share the cores: each run keeps to its own thread.
    CYieldCalc calc({site, refraction, yield, project.m_aCurveSamples[CURVE_HORIZON]}, YieldPath::kFast, mount);
    calc.m_nThreads = 1;
    calc.m_pSharedDays = &days;
    return {RunYieldKind(calc, kind).m_dYield, u""};
}

// A name as the output CSV writes it: one that a spreadsheet would take for a formula
// (beginning with =, +, -, @, a tab or a carriage return) gets a leading apostrophe.
std::u16string SpreadsheetText(const std::u16string& name) {
    if (!name.empty() && std::u16string_view(u"=+-@\t\r").find(name.front()) != std::u16string_view::npos)
        return u"'" + name;
    return name;
}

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
    std::optional<std::vector<SiteRow>> rows = ReadSitesTable(*content, error);
    if (!rows) {
        PrintMessage(error);
        return kExitError;
    }
    // A shard takes the lines whose number is K modulo N.
    std::erase_if(*rows, [&](const SiteRow& row) { return row.line % sites.shardCount != sites.shard % sites.shardCount; });

    StderrMessages messages;
    SunWorkspace workspace(messages);
    if (!PrepareProject(options, workspace)) return kExitError;

    // Every core takes the next site in turn; this thread writes each line as soon as it
    // and every line before it are done, in the table's order, so that a long batch shows
    // its results as it goes and a failure loses nothing written before it.
    const size_t count = rows->size();
    std::vector<SiteResult> results(count);
    std::vector<char> done(count, 0);
    std::mutex mutex;
    std::condition_variable siteDone;
    std::atomic<size_t> next = 0;
    std::atomic<bool> stop = false;
    // The sites of a time zone share each date's geocentric sun.
    CGeocentricDays days;
    const auto work = [&] {
        for (size_t i; !stop && (i = next++) < count;) {
            SiteResult result = RunSite((*rows)[i], workspace.m_project, kind, sites.mount, days);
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
    std::cout << CsvLine({"line", "name", "yield_kwh", "message"}) << std::flush;
    bool allRan = true;
    for (size_t i = 0; i < count && std::cout; ++i) {
        SiteResult result;
        {
            std::unique_lock lock(mutex);
            siteDone.wait(lock, [&] { return done[i] != 0; });
            result = std::move(results[i]);
        }
        const SiteRow& row = (*rows)[i];
        allRan = allRan && result.yield.has_value();
        std::cout << CsvLine({std::to_string(row.line), CsvText(SpreadsheetText(row.name)),
                              result.yield ? CsvNumber(*result.yield) : "", CsvText(result.message)})
                  << std::flush;
        progress.Show(i + 1);
    }
    // Output that cannot be written ends the batch; the caller reports it.
    stop = true;
    for (std::thread& thread : pool) thread.join();
    progress.End();
    return allRan ? kExitOk : kExitError;
}
