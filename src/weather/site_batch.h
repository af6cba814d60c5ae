#pragma once

#include <algorithm>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "project/project_data.h"
#include "project/sites_table.h"
#include "solar/geocentric_days.h"
#include "weather/weather_run.h"

// The sites of a batch (heliora-cli yield --sites, the Python module's weather_yield): each
// row of a sites table on the project's records, by the clear-sky engine or under its own
// weather file.

// Files that the sites of a batch share: each read by the first site that needs it, the
// others waiting for it, and kept while it is among the `capacity` files taken last; an older
// one is let go (a site still running on it keeps its copy) and read again when named again,
// so that the files resident stay bounded whatever the order of the sites.
template <class T>
class SharedFiles {
public:
    struct Loaded {
        std::shared_ptr<const T> value;  // nothing where it cannot be read
        std::u16string error;
    };
    using Loader = std::function<std::shared_ptr<const T>(const std::string& path, std::u16string& error)>;

    SharedFiles(size_t capacity, Loader load) : m_nCapacity(std::max<size_t>(capacity, 1)), m_load(std::move(load)) {}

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
            entry.lastTaken = ++m_nTakes;
            future = entry.future;
            while (m_entries.size() > m_nCapacity) {
                const auto oldest = std::min_element(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) {
                    return a.second.lastTaken < b.second.lastTaken;
                });
                m_entries.erase(oldest);
            }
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
        unsigned long long lastTaken = 0;
    };
    size_t m_nCapacity;
    Loader m_load;
    std::mutex m_mutex;
    unsigned long long m_nTakes = 0;
    std::map<std::string, Entry> m_entries;
};

// A weather file, read and checked; nothing and the message where it cannot be.
std::shared_ptr<const WeatherFile> LoadWeatherFile(const std::string& path, std::u16string& error);
// A horizon file's profile as the yield takes it (the zenith angle every half degree);
// nothing and its messages on one line where it cannot be read.
std::shared_ptr<const CurveSamples> LoadHorizonFile(const std::string& path, std::u16string& error);

// Messages on one line: each message's line breaks become spaces, messages are joined by "; ".
std::u16string OneLine(const std::vector<std::u16string>& messages);

// The weather file a row names: a name under the folder, or an absolute path.
std::string WeatherPathOf(const SiteRow& row, const std::string& folder);

// What the sites of a batch share: the project's records, the run's kind and choices, and
// the files and geocentric days they read once.
struct SiteBatch {
    const CProjectData* project = nullptr;
    int kind = YIELD_YEAR;
    FieldMount mount;                       // every site's but those whose row names its own tracker
    std::optional<std::string> weatherDir;  // weather runs: each row's weather file under it
    const WeatherFile* weatherFile = nullptr;  // weather runs: every site's, in place of their rows'
    WeatherOptions weather;                 // weather runs' choices (their mount the site's)
    RunSetup setup;                         // weather runs: the project's stack's ratios made once
    // A site farther from its weather file's than this (km), or without it more than 1° of
    // latitude or longitude away, is refused unless allowed.
    std::optional<double> maxDistanceKm;
    bool allowDistantWeather = false;
    bool hourly = false;                    // weather runs keep their hours
    CGeocentricDays* days = nullptr;        // clear-sky runs of a time zone share them
    SharedFiles<WeatherFile>* weatherFiles = nullptr;
    SharedFiles<CurveSamples>* horizons = nullptr;

    bool WeatherRun() const { return weatherDir.has_value() || weatherFile != nullptr; }
};

// A site's run: its yield, or the reason it has none.
struct SiteResult {
    std::optional<double> yield;      // kWh
    std::optional<double> poaGlobal;  // kWh/m² on the plane (weather runs)
    std::u16string message;           // why the site has no yield, or what the weather run warns of
    std::optional<WeatherResult> weather;  // a weather run's figures
};

// The row's site on the batch's project: its name, position, time zone, panels (their angles
// in any degrees for weather runs), rows, horizon file and tracker, checked as the yield
// window checks its inputs; then the clear-sky yield or the yield under its weather file.
// Every shared file the row names is taken from the batch, whatever becomes of the site.
SiteResult RunSite(const SiteRow& row, const SiteBatch& batch);
