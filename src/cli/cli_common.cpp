#include "cli/cli_common.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

#include "cli/command_line.h"
#include "cli/output_buffer.h"
#include "optics/index_texts.h"
#include "project/civil_time.h"
#include "project/site_checks.h"
#include "project/text.h"
#include "charts/sun_workspace.h"

ProjectOptions ProjectOptionsOf(const CommandLine& line) {
    ProjectOptions options;
    const std::vector<std::string>& positional = line.Positional();
    if (positional.size() > 1) line.Refuse();
    if (!positional.empty()) options.file = positional.front();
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

// The environment variable as a whole number; nothing where it is not set; a usage error
// where it is no number.
std::optional<int> IntegerVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    int number = 0;
    if (!ParseInteger(value, number))
        throw UsageError{FormatUtf8("--shard auto: %s is no whole number but '%s'", name, value)};
    return number;
}

// The scheduler's array index (0-based) and, where it says, the count of its tasks.
std::pair<int, std::optional<int>> SchedulerIndex() {
    if (const std::optional<int> id = IntegerVariable("SLURM_ARRAY_TASK_ID")) {
        const std::optional<int> min = IntegerVariable("SLURM_ARRAY_TASK_MIN");
        const std::optional<int> max = IntegerVariable("SLURM_ARRAY_TASK_MAX");
        const int step = IntegerVariable("SLURM_ARRAY_TASK_STEP").value_or(1);
        if (step < 1) throw UsageError{"--shard auto: SLURM_ARRAY_TASK_STEP must be at least 1"};
        const int first = min.value_or(0);
        if ((*id - first) % step != 0) throw UsageError{"--shard auto: SLURM_ARRAY_TASK_ID is not on the array's steps"};
        std::optional<int> count = IntegerVariable("SLURM_ARRAY_TASK_COUNT");
        if (!count && min && max) count = (*max - *min) / step + 1;
        return {(*id - first) / step, count};
    }
    for (const char* name : {"AWS_BATCH_JOB_ARRAY_INDEX", "JOB_COMPLETION_INDEX"})
        if (const std::optional<int> index = IntegerVariable(name)) return {*index, std::nullopt};
    throw UsageError{"--shard auto: no scheduler's array index is set (SLURM_ARRAY_TASK_ID, AWS_BATCH_JOB_ARRAY_INDEX "
                     "or JOB_COMPLETION_INDEX)"};
}

}  // namespace

void ParseShard(const std::string& text, const std::optional<std::string>& countOption, int& shard, int& count) {
    if (text == "auto") {
        const auto [index, schedulerCount] = SchedulerIndex();
        std::optional<int> given;
        if (countOption) {
            int number = 0;
            if (!ParseInteger(*countOption, number) || number < 1)
                throw UsageError{"--shard-count takes a whole number from 1, not '" + *countOption + "'"};
            given = number;
        }
        if (!given && !schedulerCount)
            throw UsageError{"--shard auto: the scheduler exports no task count here: give --shard-count N"};
        count = given.value_or(*schedulerCount);
        if (index < 0 || index >= count)
            throw UsageError{FormatUtf8("--shard auto: the array index %d is not below the task count %d", index, count)};
        shard = index + 1;
        return;
    }
    if (countOption) throw UsageError{"--shard-count goes with --shard auto"};
    const size_t slash = text.find('/');
    if (slash == std::string::npos || !ParseInteger(text.substr(0, slash), shard) ||
        !ParseInteger(text.substr(slash + 1), count) || shard < 1 || shard > count)
        throw UsageError{"--shard takes K/N with 1 <= K <= N, not '" + text + "'"};
}

std::chrono::year_month_day Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::year{local.tm_year + 1900} / std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
           std::chrono::day{static_cast<unsigned>(local.tm_mday)};
}

std::optional<std::string> CommandLineOptions::Value(std::string_view name) const {
    return m_line.Value(std::string(name));
}

bool CommandLineOptions::IsSet(std::string_view name) const { return m_line.IsSet(std::string(name)); }

FieldMount TrackerOptionsOf(const CommandLine& line) { return TrackerOptionsOf(CommandLineOptions(line)); }

bool PrepareProject(const ProjectOptions& options, SunWorkspace& workspace) {
    CAParam& site = workspace.m_project.m_AParam;
    if (options.file) {
        if (!workspace.OpenProject(*options.file).m_bOk) return false;
    } else {
        SetCalendarDate(site.m_date, Today());
    }
    if (options.date) SetCalendarDate(site.m_date, *options.date);
    if (options.dst) site.m_timeZone.m_bDST = *options.dst;
    return true;
}

void StderrMessages::ShowMessage(const std::u16string& text) { PrintMessage(text); }

void PrintMessage(const std::u16string& message) { std::cerr << ToUtf8(message) << '\n'; }

bool OutputWritten(const OutputBuffer& buffer) {
    std::cout.flush();
    if (buffer.Error() == 0 && std::cout) return true;
    std::cerr << "Cannot write the output: " << std::strerror(buffer.Error() ? buffer.Error() : EIO) << '\n';
    return false;
}

std::string FormatDouble(double value, int significantDigits) { return FormatUtf8("%.*g", significantDigits, value); }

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

