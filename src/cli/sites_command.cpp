// heliora-cli yield --sites: the yield of many sites with the other parameters of one project.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "charts/csv.h"
#include "project/file_reading.h"
#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "project/sites_table.h"
#include "charts/yield_view.h"
#include "project/safe_file.h"
#include "project/text.h"
#include "charts/sun_workspace.h"
#include "solar/horizon.h"
#include "weather/weather_file.h"
#include "weather/weather_run.h"
#include "yield/yield_calc.h"
#include "yield/yield_validation.h"

namespace {

struct SiteResult {
    std::optional<double> yield;      // kWh
    std::optional<double> poaGlobal;  // kWh/m² on the plane (weather runs)
    std::u16string message;           // why the site has no yield, or what the weather run warns of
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

// A file that the sites of a batch share, read by the first site that needs it, the others
// waiting for it; let go when the last site that names it has taken it.
template <class T>
class SharedFiles {
public:
    struct Loaded {
        std::shared_ptr<const T> value;  // nothing where it cannot be read
        std::u16string error;
    };
    using Loader = std::function<std::shared_ptr<const T>(const std::string& path, std::u16string& error)>;

    // `uses`: how many sites name each path.
    SharedFiles(const std::map<std::string, int>& uses, Loader load) : m_load(std::move(load)) {
        for (const auto& [path, count] : uses) m_entries[path].remaining = count;
    }

    Loaded Take(const std::string& path) {
        std::promise<Loaded> promise;
        std::shared_future<Loaded> future;
        bool load = false;
        {
            std::lock_guard lock(m_mutex);
            Entry& entry = m_entries[path];
            if (!entry.future.valid()) {
                entry.future = promise.get_future().share();
                load = true;
            }
            future = entry.future;
            if (--entry.remaining <= 0) m_entries.erase(path);
        }
        if (load) {
            Loaded loaded;
            loaded.value = m_load(path, loaded.error);
            promise.set_value(std::move(loaded));
        }
        return future.get();
    }

private:
    struct Entry {
        std::shared_future<Loaded> future;
        int remaining = 0;
    };
    Loader m_load;
    std::mutex m_mutex;
    std::map<std::string, Entry> m_entries;
};

std::shared_ptr<const WeatherFile> LoadWeather(const std::string& path, std::u16string& error) {
    const std::optional<std::string> content = ReadRegularFile(path, kMaxWeatherFileBytes, error);
    std::optional<WeatherFile> file;
    if (content) file = ReadWeatherFile(*content, error);
    return file ? std::make_shared<const WeatherFile>(std::move(*file)) : nullptr;
}

// Collects a reader's messages.
class MessageList : public IMessageSink {
public:
    void ShowMessage(const std::u16string& text) override { m_aMessages.push_back(text); }
    std::vector<std::u16string> m_aMessages;
};

// A horizon file's profile as the yield takes it: the zenith angle every half degree.
std::shared_ptr<const CurveSamples> LoadHorizon(const std::string& path, std::u16string& error) {
    CProjectData project;
    CurveRecords curves;
    MessageList messages;
    CHorizon horizon;
    horizon.m_pProject = &project;
    horizon.m_pParam = &project.m_AParam;
    horizon.m_pCurves = &curves;
    horizon.m_pMessages = &messages;
    if (!horizon.ReadFile(FromUtf8(path))) {
        error = OneLine(messages.m_aMessages);
        return nullptr;
    }
    return std::make_shared<const CurveSamples>(project.m_aCurveSamples[CURVE_HORIZON]);
}

// The batch: the project's records, the runs' choices and the files the sites share.
struct Batch {
    const CProjectData& project;
    int kind;
    const SitesOptions& options;
    WeatherOptions weather;
    CGeocentricDays& days;
    SharedFiles<WeatherFile>& weatherFiles;
    SharedFiles<CurveSamples>& horizons;
};

// The weather file a row names: a name under the batch's folder, or an absolute path.
std::string WeatherPathOf(const SiteRow& row, const std::string& folder) {
    const std::filesystem::path name = std::filesystem::path(ToUtf8(row.weather));
    return (name.is_absolute() ? name : std::filesystem::path(folder) / name).string();
}

// The row's mount: the batch's, on the row's own tracker where it names one.
std::optional<FieldMount> MountOf(const SiteRow& row, const FieldMount& batch) {
    FieldMount mount = batch;
    if (row.tracker.empty()) return mount;
    const std::u16string_view names[3] = {u"fixed", u"single", u"dual"};
    const auto found = std::find(std::begin(names), std::end(names), row.tracker);
    if (found == std::end(names)) return std::nullopt;
    mount.mount = static_cast<Mount>(found - std::begin(names));
    return mount;
}

SiteResult RunSite(const SiteRow& row, Batch& batch) {
    if (!row.error.empty()) return {std::nullopt, std::nullopt, OneLine({row.error})};
    const bool weatherRun = batch.options.weatherDir.has_value();
    // Each shared file is taken once for each site that names it, whatever the site's fate.
    std::optional<typename SharedFiles<WeatherFile>::Loaded> weather;
    if (weatherRun && !row.weather.empty()) weather = batch.weatherFiles.Take(WeatherPathOf(row, *batch.options.weatherDir));
    std::optional<typename SharedFiles<CurveSamples>::Loaded> horizon;
    if (!row.horizon.empty()) horizon = batch.horizons.Take(ToUtf8(row.horizon));

    YieldInputs inputs{batch.project.m_AParam, batch.project.m_RParam, batch.project.m_YParam,
                       batch.project.m_aCurveSamples[CURVE_HORIZON]};
    ApplySiteRow(row, inputs.m_site, inputs.m_yield);
    std::optional<FieldMount> mount = MountOf(row, batch.options.mount);
    if (!mount) return {std::nullopt, std::nullopt, u"The tracker is fixed, single or dual, not " + row.tracker + u"."};
    if (horizon) {
        if (!horizon->value) return {std::nullopt, std::nullopt, OneLine({horizon->error})};
        inputs.m_horizon = *horizon->value;
        inputs.m_site.m_bApplyHorizonShading = 1;
    }
    CYParam& y = inputs.m_yield;
    YieldValidation validation = ValidateYieldInputs(inputs.m_site, inputs.m_refraction, y);
    // The panel's angles in any degrees where the row gives them so (weather runs): checked
    // as given, not only as the whole degrees the record takes.
    const auto check = [&](const std::optional<double>& angle, double hi, const char16_t* message) {
        std::vector<std::u16string>& found = validation.m_aMessages;
        if (angle && !(*angle >= 0 && *angle <= hi) && std::find(found.begin(), found.end(), message) == found.end())
            found.push_back(message);
    };
    check(row.panelAzimuth, 360, u"0 <= Azimuth <= 360");
    check(row.panelElevation, 90, u"0 <= Elevation <= 90");
    if (!validation.m_aMessages.empty()) return {std::nullopt, std::nullopt, OneLine(validation.m_aMessages)};
    if (row.panelElevation) {
        y.m_dPanelElevation = *row.panelElevation;
        y.DerivePanelElevationRad();
    }
    ShowConfiguration(y);
    if (row.panelAzimuth) mount->panelAzimuthDegrees = *row.panelAzimuth;
    if (!weatherRun) {
        // The sites share the cores: each run keeps to its own thread.
        CYieldCalc calc(inputs, YieldPath::kFast, *mount);
        calc.m_nThreads = 1;
        calc.m_pSharedDays = &batch.days;
        return {RunYieldKind(calc, batch.kind).m_dYield, std::nullopt, u""};
    }
    if (!weather) return {std::nullopt, std::nullopt, u"The site names no weather file."};
    if (!weather->value) return {std::nullopt, std::nullopt, OneLine({weather->error})};
    WeatherOptions options = batch.weather;
    options.mount = *mount;
    if (const std::u16string refusal = WeatherChoicesRefusal(options, y, false); !refusal.empty())
        return {std::nullopt, std::nullopt, refusal};
    const std::optional<WeatherResult> result = RunWeatherYield(inputs, *weather->value, batch.kind, options, false);
    if (!result->m_strRefusal.empty()) return {std::nullopt, std::nullopt, OneLine({result->m_strRefusal})};
    return {result->m_dEnergy, result->m_dPoaGlobal, OneLine({result->m_strWarning})};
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
    const WeatherOptions weather = WeatherOptionsOf(sites.weather);

    // The files each is named by, so that each is read once and let go after its last site.
    std::map<std::string, int> weatherUses, horizonUses;
    for (const SiteRow& row : *rows) {
        if (!row.error.empty()) continue;
        if (weatherRun && !row.weather.empty()) ++weatherUses[WeatherPathOf(row, *sites.weatherDir)];
        if (!row.horizon.empty()) ++horizonUses[ToUtf8(row.horizon)];
    }
    SharedFiles<WeatherFile> weatherFiles(weatherUses, LoadWeather);
    SharedFiles<CurveSamples> horizons(horizonUses, LoadHorizon);
    // The sites of a time zone share each date's geocentric sun.
    CGeocentricDays days;
    Batch batch{workspace.m_project, kind, sites, weather, days, weatherFiles, horizons};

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
    write(weatherRun ? CsvLine({"line", "name", "yield_kwh", "weather", "poa_global_kwh_m2", "message"})
                     : CsvLine({"line", "name", "yield_kwh", "message"}));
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
        std::vector<std::string> fields = {std::to_string(row.line), CsvText(SpreadsheetText(row.name)),
                                           result.yield ? CsvNumber(*result.yield) : ""};
        if (weatherRun) {
            fields.push_back(CsvText(SpreadsheetText(row.weather)));
            fields.push_back(result.poaGlobal ? CsvNumber(*result.poaGlobal) : "");
        }
        fields.push_back(CsvText(result.message));
        write(CsvLine(fields));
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
