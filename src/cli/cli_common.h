#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "project/message_sink.h"
#include "weather/run_options.h"
#include "weather/table_reader.h"
#include "weather/weather_choices.h"
#include "yield/yield_calc.h"

class CDate;
class CommandLine;
class SunWorkspace;

// Exit statuses of heliora-cli.
enum { kExitOk = 0, kExitError = 1, kExitUsage = 2 };

// Bad usage: the message goes to standard error and the program exits with kExitUsage.
using UsageError = OptionError;

// A command line's options as the run options read them, shown with their dashes.
class CommandLineOptions : public OptionTexts {
public:
    explicit CommandLineOptions(const CommandLine& line) : m_line(line) {}
    std::optional<std::string> Value(std::string_view name) const override;
    bool IsSet(std::string_view name) const override;
    std::string Shown(std::string_view name) const override { return "--" + std::string(name); }

private:
    const CommandLine& m_line;
};

// The options shared by the commands that work on an optional project file.
struct ProjectOptions {
    std::optional<std::string> file;
    std::optional<std::chrono::year_month_day> date;  // --date YYYY-MM-DD
    std::optional<int> dst;            // --dst 0|1
    bool settings = true;              // the settings kept beside FILE are read (--no-settings: not)
};

// The project options of a command line: its one positional argument, when given, is the
// FILE; --date, --dst and --no-settings where the command takes them. More positional
// arguments are refused.
ProjectOptions ProjectOptionsOf(const CommandLine& line);

// "YYYY-MM-DD" naming a date that exists; throws UsageError otherwise.
std::chrono::year_month_day ParseDate(const std::string& text);

// "K/N" with 1 <= K <= N, or "auto": the array task a job scheduler started this run as,
// by its own variables, 0-based as the schedulers count (index i is K = i + 1): Slurm's
// SLURM_ARRAY_TASK_ID, from SLURM_ARRAY_TASK_MIN in steps of SLURM_ARRAY_TASK_STEP where
// they are set, of SLURM_ARRAY_TASK_COUNT tasks (or MIN to MAX); AWS Batch's
// AWS_BATCH_JOB_ARRAY_INDEX; a Kubernetes indexed job's JOB_COMPLETION_INDEX. `countOption`
// (--shard-count) gives the count where the scheduler exports none. Throws UsageError
// otherwise, also when no scheduler's index is set.
void ParseShard(const std::string& text, const std::optional<std::string>& countOption, int& shard, int& count);

// Why --out OUT may not be written, or nothing: OUT is a symbolic link to nothing, or the
// same file as one of the run's inputs (which it would replace).
std::optional<std::u16string> OutputTargetRefusal(const std::string& out, const std::vector<std::string>& inputs);

// The options of a measured table: --columns MAP with --time-zone Z and --label
// start|middle|end, and --temp-air T and --wind-speed W where it has no such columns;
// nothing without --columns (its companions then refused).
inline const std::vector<std::string> kTableOptions = {"columns", "time-zone", "label", "temp-air", "wind-speed"};
std::optional<TableReading> TableReadingOf(const CommandLine& line);

// A site's signed decimal degrees from the record's degrees, minutes and hemisphere.
double DecimalDegrees(const CAngle& angle);

// Today's local date.
std::chrono::year_month_day Today();

// The tracker options of a yield command (see TrackerOptionsOf in weather/run_options.h).
FieldMount TrackerOptionsOf(const CommandLine& line);
// A command's own valued options and the tracker options.
inline std::vector<std::string> WithTrackerOptions(std::vector<std::string> valued) {
    valued.insert(valued.end(), kTrackerOptions.begin(), kTrackerOptions.end());
    return valued;
}

// Loads the options' file into the workspace as the open command does (its horizon file
// read again), or sets today's date on the constructed default project; then applies
// --date and --dst. With `choices`, the settings kept beside the file where there is one (its
// mount, weather and model choices, as the windows read them) into them, unless
// --no-settings; what of them cannot be read is printed, the rest taken. False when the
// project file cannot be read (the message printed).
bool PrepareProject(const ProjectOptions& options, SunWorkspace& workspace,
                    std::optional<WeatherChoices>* choices = nullptr);

// Whether the settings beside the project file may hold the mount and weather choices that
// the options given apply on: then those are checked once the settings are read.
inline bool SettingsMayApply(const ProjectOptions& options) { return options.file && options.settings; }

// The run's weather options: the options given on the settings read beside the project
// (their defaults where none were), the tracker's axis azimuth the panel's as the windows take it.
WeatherOptions WeatherOptionsOn(const OptionTexts& options, const std::optional<WeatherChoices>& choices,
                                const CYParam& yield);
FieldMount TrackerOptionsOn(const OptionTexts& options, const std::optional<WeatherChoices>& choices,
                            const CYParam& yield);

// Shows the core's messages on standard error, one line each ("\n" breaks lines).
class CRParam;
class CYieldView;

class StderrMessages : public IMessageSink {
public:
    void ShowMessage(const std::u16string& text) override;
};

// Prints a core message to standard error.
void PrintMessage(const std::u16string& message);

// Flushes standard output, which writes through the buffer; when a write failed, prints
// "Cannot write the output: <reason>" and returns false.
class OutputBuffer;
bool OutputWritten(const OutputBuffer& buffer);

// A run of the kind (YIELD_DAY, YIELD_MONTH, YIELD_YEAR) to its end, without progress.
YieldResult RunYieldKind(CYieldCalc& calc, int kind);

// Checks the project's yield inputs as the yield dialog does (printing every message) and
// runs the yield of the kind (YIELD_DAY, YIELD_MONTH, YIELD_YEAR) into the view, scaled to
// the plot height; nothing when a check failed.
std::optional<YieldResult> RunYieldOnProject(SunWorkspace& workspace, int kind, int plotHeight, CYieldView& view,
                                             const FieldMount& mount = {});

// The main window's checks of the site and date (Show's); prints the message and returns
// false when one fails.
bool CheckSiteReporting(const SunWorkspace& workspace);

// Prints the message of every layer-stack number outside 1.0 … 5.0; false when one is.
bool CheckIndexNumbersReporting(const CRParam& param);

// Takes the project's index texts into their numbers as the refraction dialog's Calculate
// does and prints the message of every failed check; false when one failed.
bool TakeIndexTextsReporting(CRParam& param);


// A number with the given significant digits ("%.*g"); 17 give it to the last bit.
std::string FormatDouble(double value, int significantDigits = 17);
