#pragma once

#include <optional>
#include <string>
#include <vector>

class CDate;
class CProjectData;

// Exit statuses of heliora-cli.
enum { kExitOk = 0, kExitError = 1, kExitUsage = 2 };

// Bad usage: the message goes to standard error and the program exits with kExitUsage.
struct UsageError {
    std::string message;
};

struct CalendarDate {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;
};

// The options shared by the commands that work on an optional project file.
struct ProjectOptions {
    std::optional<std::string> file;
    std::optional<CalendarDate> date;  // --date YYYY-MM-DD
    std::optional<int> dst;            // --dst 0|1
};

// Splits the arguments of a command into the project options and what is left.
// Options named in `accepted` ("--date", "--dst") are taken; a first plain argument is the FILE.
ProjectOptions ParseProjectOptions(std::vector<std::string>& args, const std::vector<std::string>& accepted);

// "YYYY-MM-DD" with a month 1..12 and a day 1..31; throws UsageError otherwise.
CalendarDate ParseDate(const std::string& text);

// Today's local date.
CalendarDate Today();

// Sets the date fields of a model date (month index 0..11).
void SetDate(CDate& date, const CalendarDate& value);

// Loads the options' file into the project, or sets today's date on the constructed
// default project; then applies --date and --dst. Prints the message and returns false
// when the file cannot be read.
bool PrepareProject(const ProjectOptions& options, CProjectData& project);

// Prints a core message to standard error.
void PrintMessage(const std::u16string& message);

// "%.17g"; the number as the core holds it, to the last bit.
std::string FormatDouble17(double value);
