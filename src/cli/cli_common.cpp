/*
 * Turns command-line text into checked options for the commands and prepares the project they run
 * on. Bad usage leaves as a thrown UsageError, while project and output problems are printed to
 * standard error and returned as false. ProjectOptionsOf gathers the file, date and
 * daylight-saving choices, PrepareProject applies them to a workspace and may fill the weather
 * choices, and WeatherOptionsOn and TrackerOptionsOn then lay the given options over those
 * choices, so they belong after it. ParseShard stands apart: it reduces K/N or a scheduler's
 * environment variables to a 1-based shard and a count.
 */
#include "cli/cli_common.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>

#include "cli/command_line.h"
#include "cli/output_buffer.h"
#include "optics/index_texts.h"
#include "project/civil_time.h"
#include "project/site_checks.h"
#include "project/text.h"
#include "charts/sun_workspace.h"
#include "weather/weather_choices.h"

ProjectOptions ProjectOptionsOf(const CommandLine& line) {
    ProjectOptions options;
    const std::vector<std::string>& positional = line.Positional();
    if (positional.size() > 1) line.Refuse();
    if (!positional.empty()) options.file = positional.front();
    options.settings = !line.IsSet("no-settings");
    // The date and dst stay unset when not given, which lets PrepareProject tell "keep the
    // project's value" from an explicit choice such as --dst 0.
    if (const std::optional<std::string> date = line.Value("date")) options.date = ParseDate(*date);
    if (const std::optional<std::string> dst = line.Value("dst")) {
        if (*dst != "0" && *dst != "1") throw UsageError{"--dst takes 0 or 1, not '" + *dst + "'"};
        options.dst = *dst == "1";
    }
    return options;
}

std::chrono::year_month_day ParseDate(const std::string& text) {
    if (const std::optional<std::chrono::year_month_day> date = ParseIsoDate(text)) return *date;
    throw UsageError{"--date takes a date YYYY-MM-DD, not '" + text + "'"};
}

namespace {

// The environment variable as a whole number from 0; nothing where it is not set; a usage
// error where it is no such number.
std::optional<long long> IndexVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    int number = 0;
    // The value is parsed as an int but returned as a long long, so the MAX + 1 computed in
    // SlurmTask cannot overflow.
    if (!ParseInteger(value, number) || number < 0)
        throw UsageError{FormatUtf8("--shard auto: %s is no whole number from 0 but '%s'", name, value)};
    return number;
}

// The array task a scheduler started this run as: its own index within the array as
// submitted (0-based), and the array's size where the scheduler's variables tell it.
struct SchedulerTask {
    long long index = 0;
    // Left empty unless the variables prove the size; ParseShard then demands --shard-count.
    std::optional<long long> count;
    std::optional<long long> highest;  // the array's highest index, where told
    std::string description;  // the variables, for messages
};

// Slurm's task. Its ID is the task's own index in the array as first submitted, also when a
// failed task runs again alone (sbatch --array=5,17 sets MIN 5, MAX 17, COUNT 2): the array
// only tells its size when it is the whole 0 … N−1, by MIN 0, STEP 1 and COUNT = MAX + 1.
SchedulerTask SlurmTask(long long id) {
    const std::optional<long long> min = IndexVariable("SLURM_ARRAY_TASK_MIN");
    const std::optional<long long> max = IndexVariable("SLURM_ARRAY_TASK_MAX");
    const std::optional<long long> step = IndexVariable("SLURM_ARRAY_TASK_STEP");
    const std::optional<long long> count = IndexVariable("SLURM_ARRAY_TASK_COUNT");
    // MAX is kept as the highest index even when the size stays unknown, so that ParseShard can
    // still test a given --shard-count against it.
    SchedulerTask task{id, std::nullopt, max, FormatUtf8("SLURM_ARRAY_TASK_ID %lld", id)};
    const auto describe = [&](const char* name, const std::optional<long long>& value) {
        if (value) task.description += FormatUtf8(", %s %lld", name, *value);
    };
    // The description is completed before the checks below, so that their messages can show every
    // variable that was set.
    describe("MIN", min);
    describe("MAX", max);
    describe("STEP", step);
    describe("COUNT", count);
    // The bound on COUNT further down divides by STEP, so a zero has to be refused first.
    if (step && *step < 1) throw UsageError{"--shard auto: SLURM_ARRAY_TASK_STEP must be at least 1"};
    // From here on, a set MIN implies a set MAX; the later tests look at min alone and dereference
    // both.
    if (min.has_value() != max.has_value())
        throw UsageError{"--shard auto: Slurm sets SLURM_ARRAY_TASK_MIN and SLURM_ARRAY_TASK_MAX together (" +
                         task.description + ")"};
    if (min && (*min > *max || id < *min || id > *max))
        throw UsageError{"--shard auto: the task is not within its array (" + task.description + ")"};
    if (count && *count < 1) throw UsageError{"--shard auto: SLURM_ARRAY_TASK_COUNT must be at least 1"};
    // An array of MIN … MAX in STEPs holds at most this many tasks; a list holds fewer.
    if (min && count && *count > (*max - *min) / step.value_or(1) + 1)
        throw UsageError{"--shard auto: SLURM_ARRAY_TASK_COUNT is more than the array's MIN, MAX and STEP hold (" +
                         task.description + ")"};
    // An unset STEP counts as 1 and an unset COUNT as MAX + 1. MIN 0, MAX 9, COUNT 10 is whole and
    // gives 10 tasks; MIN 5, MAX 17, COUNT 2 is not and gives no count. Without MIN and MAX, COUNT
    // is taken as it is unless STEP differs from 1, and it may itself be unset.
    const bool whole = min ? *min == 0 && step.value_or(1) == 1 && count.value_or(*max + 1) == *max + 1
                           : !step || *step == 1;
    if (whole) task.count = min ? *max + 1 : count;
    return task;
}

SchedulerTask CurrentSchedulerTask() {
    // All three variables are read before one is chosen, so a malformed value in any of them is an
    // error even when another is good.
    std::vector<std::pair<const char*, long long>> set;
    for (const char* name : {"SLURM_ARRAY_TASK_ID", "AWS_BATCH_JOB_ARRAY_INDEX", "JOB_COMPLETION_INDEX"})
        if (const std::optional<long long> index = IndexVariable(name)) set.emplace_back(name, *index);
    if (set.empty())
        throw UsageError{"--shard auto: no scheduler's array index is set (SLURM_ARRAY_TASK_ID, "
                         "AWS_BATCH_JOB_ARRAY_INDEX or JOB_COMPLETION_INDEX)"};
    if (set.size() > 1)
        throw UsageError{FormatUtf8("--shard auto: both %s and %s are set: which scheduler started the run is "
                                    "unclear; give --shard K/N",
                                    set[0].first, set[1].first)};
    // The string_view makes this a comparison of the text; two const char pointers would compare
    // addresses.
    if (set[0].first == std::string_view("SLURM_ARRAY_TASK_ID")) return SlurmTask(set[0].second);
    // These two schedulers' variables give only an index here, with neither size nor highest
    // index, so --shard-count is required for them.
    return {set[0].second, std::nullopt, std::nullopt, FormatUtf8("%s %lld", set[0].first, set[0].second)};
}

}  // namespace

// With "auto", shard and count are assigned only after every check has passed. With K/N they are
// parsed in place, so after a UsageError their values are not to be used.
void ParseShard(const std::string& text, const std::optional<std::string>& countOption, int& shard, int& count) {
    if (text == "auto") {
        const SchedulerTask task = CurrentSchedulerTask();
        std::optional<long long> given;
        if (countOption) {
            int number = 0;
            if (!ParseInteger(*countOption, number) || number < 1)
                throw UsageError{"--shard-count takes a whole number from 1, not '" + *countOption + "'"};
            given = number;
        }
        // A given count must equal a known size and must exceed the highest index. For an array of
        // 5 and 17, the size is unknown but the highest index is 17, so 18 passes and 12 is
        // refused.
        if (given && ((task.count && *given != *task.count) || (task.highest && *task.highest >= *given)))
            throw UsageError{FormatUtf8("--shard auto: --shard-count %lld contradicts the scheduler's array (%s)",
                                        *given, task.description.c_str())};
        if (!given && !task.count)
            throw UsageError{"--shard auto: the scheduler does not tell the array's size (" + task.description +
                             "; an array that is not the whole 0 … N-1, such as tasks run again): give --shard-count "
                             "N, the size of the array as first submitted"};
        // The check above leaves at least one of the two set, and they agree where both are, so
        // the fallback 0 is never the result.
        const long long total = given.value_or(task.count.value_or(0));
        // MAX may be INT_MAX itself, which makes the total one more than an int holds.
        if (total > INT_MAX) throw UsageError{FormatUtf8("--shard auto: an array of %lld tasks is too large", total)};
        if (task.index >= total)
            throw UsageError{FormatUtf8("--shard auto: the array index %lld is not below the task count %lld",
                                        task.index, total)};
        // Index 0 of 4 becomes shard 1 of 4 and index 3 becomes 4 of 4. The index is below a total
        // that fits an int, so neither cast loses anything.
        shard = static_cast<int>(task.index + 1);
        count = static_cast<int>(total);
        return;
    }
    if (countOption) throw UsageError{"--shard-count goes with --shard auto"};
    const size_t slash = text.find('/');
    // The tests run left to right: the slash must be found before the text is split at it, and the
    // range is compared only once both numbers have been parsed.
    if (slash == std::string::npos || !ParseInteger(text.substr(0, slash), shard) ||
        !ParseInteger(text.substr(slash + 1), count) || shard < 1 || shard > count)
        throw UsageError{"--shard takes K/N with 1 <= K <= N, not '" + text + "'"};
}

std::optional<std::u16string> OutputTargetRefusal(const std::string& out, const std::vector<std::string>& inputs) {
    namespace fs = std::filesystem;
    std::error_code error;
    // symlink_status looks at the link itself while exists follows it, so the two together pick
    // out a link whose target is missing. Such a target could not be compared with the inputs
    // below.
    if (fs::is_symlink(fs::symlink_status(out, error)) && !fs::exists(out, error))
        return FromUtf8("--out " + out + " is a symbolic link to nothing: give the file itself");
    for (const std::string& input : inputs) {
        std::error_code different;
        // equivalent compares the files and not the spelling of their paths, so a relative path, a
        // symbolic link or a hard link to an input is caught too. With the error code it returns
        // false instead of throwing, so an output that does not exist yet passes.
        if (!input.empty() && fs::equivalent(out, input, different))
            return FromUtf8("--out " + out + " is the run's own input " + input + ": give another file");
    }
    return std::nullopt;
}

std::optional<TableReading> TableReadingOf(const CommandLine& line) {
    if (!line.IsSet("columns")) {
        // The list also holds "columns", which is known to be unset here, so only its companions
        // can be refused.
        for (const std::string& name : kTableOptions)
            if (line.IsSet(name)) throw UsageError{"--" + name + " goes with --columns, for a measured table"};
        return std::nullopt;
    }
    TableReading reading;
    std::string error;
    const std::optional<std::map<std::string, std::string>> columns = ParseColumnMap(*line.Value("columns"), error);
    if (!columns) throw UsageError{error};
    reading.columns = *columns;
    const std::optional<std::string> zone = line.Value("time-zone"), label = line.Value("label");
    if (!zone || !label) throw UsageError{"a measured table's times need --time-zone Z and --label start|middle|end"};
    reading.zoneHours = NumberOption(zone, 0, -14, 14, "--time-zone");
    if (*label != "start" && *label != "middle" && *label != "end")
        throw UsageError{"--label takes start, middle or end, not '" + *label + "'"};
    reading.label = *label;
    // Without the option the field keeps the value TableReading starts with; the same holds for
    // the wind speed.
    if (line.IsSet("temp-air")) reading.airTemperature = NumberOption(line.Value("temp-air"), 0, -90, 65, "--temp-air");
    if (line.IsSet("wind-speed")) reading.windSpeed = NumberOption(line.Value("wind-speed"), 0, 0, 75, "--wind-speed");
    return reading;
}

// The sign goes on the finished sum, so minutes and seconds count in the same direction as the
// degrees: 33° 30' 36" with hemisphere 1 is -(33 + 0.5 + 0.01) = -33.51.
double DecimalDegrees(const CAngle& angle) {
    const double value = angle.m_nDegrees + angle.m_nMinutes / 60.0 + angle.m_nSeconds / 3600.0;
    return angle.m_nHemisphere == 1 ? -value : value;
}

std::chrono::year_month_day Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, while chrono takes the full year and months from
    // 1.
    return std::chrono::year{local.tm_year + 1900} / std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
           std::chrono::day{static_cast<unsigned>(local.tm_mday)};
}

std::optional<std::string> CommandLineOptions::Value(std::string_view name) const {
    return m_line.Value(std::string(name));
}

bool CommandLineOptions::IsSet(std::string_view name) const { return m_line.IsSet(std::string(name)); }

// The temporary adapter only refers to the command line and lives until the OptionTexts overload
// has returned its mount by value.
FieldMount TrackerOptionsOf(const CommandLine& line) { return TrackerOptionsOf(CommandLineOptions(line)); }

// When the project cannot be opened, it returns before the choices, date or daylight saving are
// touched. Without a file, the choices stay as the caller passed them.
bool PrepareProject(const ProjectOptions& options, SunWorkspace& workspace, std::optional<WeatherChoices>* choices) {
    CAParam& site = workspace.m_project.m_AParam;
    if (options.file) {
        if (!workspace.OpenProject(*options.file).m_bOk) return false;
        const std::string path = WeatherChoicesPath(*options.file);
        std::error_code error;
        // symlink_status does not follow links, so a settings path that is a link to nothing still
        // goes to the reader instead of being passed over as absent.
        if (choices && options.settings && std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
            const WeatherChoicesReading reading = ReadWeatherChoicesFile(path);
            if (!reading.m_strProblem.empty()) PrintMessage(reading.m_strProblem);
            *choices = reading.m_choices;
        }
    } else {
        SetCalendarDate(site.m_date, Today());
    }
    // Applied after the load, so that --date and --dst win over the file's values and over today's
    // date.
    if (options.date) SetCalendarDate(site.m_date, *options.date);
    if (options.dst) site.m_timeZone.m_bDST = *options.dst;
    return true;
}

WeatherOptions WeatherOptionsOn(const OptionTexts& options, const std::optional<WeatherChoices>& choices,
                                const CYParam& yield) {
    // The choices, or the defaults where none were read, serve as the base on which the given
    // options are applied; TrackerOptionsOn does the same for the mount.
    return WeatherOptionsOf(options, choices ? choices->Options(yield) : WeatherOptions{});
}

FieldMount TrackerOptionsOn(const OptionTexts& options, const std::optional<WeatherChoices>& choices,
                            const CYParam& yield) {
    return TrackerOptionsOf(options, choices ? choices->MountFor(yield) : FieldMount{});
}

void StderrMessages::ShowMessage(const std::u16string& text) { PrintMessage(text); }

void PrintMessage(const std::u16string& message) { std::cerr << ToUtf8(message) << '\n'; }

bool OutputWritten(const OutputBuffer& buffer) {
    // Flushing comes first because a failed write of text still held back shows only then, in the
    // buffer's error or the stream's state.
    std::cout.flush();
    if (buffer.Error() == 0 && std::cout) return true;
    // The stream can have failed without the buffer recording an error number; EIO then supplies a
    // reason.
    std::cerr << "Cannot write the output: " << std::strerror(buffer.Error() ? buffer.Error() : EIO) << '\n';
    return false;
}

// The digits fill the precision of "%.*g": 0.1 gives 0.10000000000000001 with the default 17 and
// 0.1 with 6.
std::string FormatDouble(double value, int significantDigits) { return FormatUtf8("%.*g", significantDigits, value); }

// Unlike CheckIndexNumbersReporting, which only reads the numbers, this may change the record, so
// it has to run before whatever uses them.
bool TakeIndexTextsReporting(CRParam& param) {
    const std::vector<std::u16string> messages = TakeIndexTexts(param);
    for (const std::u16string& message : messages) PrintMessage(message);
    return messages.empty();
}

bool CheckSiteReporting(const SunWorkspace& workspace) {
    const std::u16string message = CheckSiteInputs(workspace.m_project.m_AParam);
    if (message.empty()) return true;
    PrintMessage(message);
    return false;
}

bool CheckIndexNumbersReporting(const CRParam& param) {
    const std::vector<std::u16string> messages = CheckIndexNumbers(param);
    for (const std::u16string& message : messages) PrintMessage(message);
    return messages.empty();
}

