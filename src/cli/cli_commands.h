#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "weather/table_reader.h"
#include "weather/weather_run.h"
#include "yield/panel_field.h"

struct ProjectOptions;
class OptionTexts;

// The commands of heliora-cli. Each takes the arguments after its name and returns the
// exit status; bad usage throws UsageError.
int RunSpaCommand(std::vector<std::string> args);
// The spa command's table: a header line naming the columns, then a case per line; the
// cases with their outputs to out, the first malformed line's message to err.
int RunSpaTable(std::istream& in, std::ostream& out, std::ostream& err);
// tracker: a single-axis tracker for the cases of a TSV table read from standard input.
int RunTrackerCommand(std::vector<std::string> args);
int RunProjectCommand(std::vector<std::string> args);
int RunSunriseCommand(std::vector<std::string> args);
int RunSiteCommand(std::vector<std::string> args);
int RunSunpathCommand(std::vector<std::string> args);
int RunHorizonCommand(std::vector<std::string> args);
int RunRenderCommand(std::vector<std::string> args);
int RunOpticsCommand(std::vector<std::string> args);
int RunYieldCommand(std::vector<std::string> args);
// What yield --weather is given besides the run kind and the project.
struct WeatherCommand {
    std::string path;        // the weather file
    WeatherOptions options;  // the run's choices as given, checked before any file is read
    const OptionTexts* texts = nullptr;  // the options given, to apply on the project's settings
    bool hourly = false;     // a CSV line per record and group
    bool csv = false;        // the bars as CSV
    bool losses = false;     // the loss diagram as CSV
    std::optional<TableReading> table;  // --columns: a measured table, at the project's site
};

// What yield --sites is given besides the run kind and the project.
struct SitesOptions {
    std::string path;     // the sites table, "-" for standard input
    int shard = 1;        // --shard K/N: the lines whose number is K modulo N
    int shardCount = 1;
    bool quiet = false;   // no progress line
    FieldMount mount;     // fixed rows, or trackers, for every site but those whose row names its own
    const OptionTexts* texts = nullptr;     // the options given, to apply on the project's settings
    std::optional<std::string> weatherDir;  // --weather-dir: each site under its weather file, found there
    WeatherOptions weather;                 // the weather runs' choices
    std::optional<std::string> out;         // --out: the table into this file, complete or not at all
    std::optional<size_t> cacheFiles;       // --cache-files: weather files kept resident (default: the threads)
    std::optional<double> maxDistanceKm;    // --max-distance: how far a site may be from its weather file
    bool allowDistantWeather = false;       // --allow-distant-weather: run sites far from their files too
};

// The weather file at the path, read and checked; its message printed where it cannot be.
struct WeatherFile;
std::optional<WeatherFile> ReadWeatherReporting(const std::string& path);
// The measured table at the path, read by its map; its message printed where it cannot be.
std::optional<WeatherFile> ReadTableReporting(const std::string& path, const TableReading& reading);

// weather FILE [--json | --csv]: what the file is, or its records.
int RunWeatherCommand(std::vector<std::string> args);

// yield --weather: the project's field under the file's hourly weather.
int RunYieldWeatherCommand(const WeatherCommand& command, int kind, const ProjectOptions& options);


// yield --sites: the sites of the table with the other parameters of the options' project.
int RunYieldSitesCommand(const SitesOptions& sites, int kind, const ProjectOptions& options);
int RunArcCommand(std::vector<std::string> args);
// shading: the share of the field's direct light the horizon and the rows let through, on a
// grid of sun positions.
int RunShadingCommand(std::vector<std::string> args);

// The yield checks on the project's record, each failed one printed; where they pass, the
// record's configuration (groups, separation) set as the yield window shows it.
class CProjectData;
bool CheckYieldReporting(CProjectData& project);

// access: the solar access, TOF and TSRF of the field per month and for the year.
int RunAccessCommand(std::vector<std::string> args);
