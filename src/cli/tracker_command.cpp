// heliora-cli tracker: a single-axis tracker's rotation for the cases of a TSV table.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "cli/command_line.h"
#include "project/table_text.h"
#include "project/text.h"
#include "yield/tracker.h"

namespace {

// Standard input is handled line by line: the first line fixes which field holds which column, and
// each further case is checked, computed and echoed with four result fields added. A bad header
// ends the run, while a bad case is reported, left out of the output and remembered for the exit
// status. The helpers share the order of kColumns: ReadHeader maps it to field positions, ReadCase
// returns values in it, and Outputs and the check on column 5 pick values by index, so reordering
// the columns means changing those places too.
const auto& kColumns = kTrackerInputs;
constexpr int kColumnCount = kTrackerInputCount;

// The table's columns in the order of kColumns, each the index of its field or −1; the
// message of a header that names an unknown or doubled column or misses a required one.
std::vector<int> ReadHeader(const std::vector<std::string>& names, std::string& error) {
    std::vector<int> at(kColumnCount, -1);
    for (size_t i = 0; i < names.size(); ++i) {
        int found = -1;
        for (int c = 0; c < kColumnCount; ++c)
            if (names[i] == kColumns[c].name) found = c;
        // The first test guards the second, as at[-1] would be read for an unknown name.
        if (found < 0 || at[found] >= 0) {
            error = (found < 0 ? "unknown column '" : "column appears twice: '") + names[i] + "'";
            return {};
        }
        at[found] = static_cast<int>(i);
    }
    // Optional columns may stay at −1 and get their default in ReadCase. If several required ones
    // are missing, the message names the last of them.
    for (int c = 0; c < kColumnCount; ++c)
        if (kColumns[c].required && at[c] < 0) error = std::string("missing column '") + kColumns[c].name + "'";
    return at;
}

// A case's values in the order of kColumns; a message for a field that is no number in
// its column's range.
std::vector<double> ReadCase(const std::vector<std::string>& fields, const std::vector<int>& at, std::string& error) {
    std::vector<double> values(kColumnCount);
    for (int c = 0; c < kColumnCount; ++c) {
        values[c] = kColumns[c].defaultValue;
        if (at[c] < 0) continue;
        const std::string& text = fields[static_cast<size_t>(at[c])];
        // ParseNumber has to come first, since the comparisons use the value it stores. Both
        // limits are allowed values. Column 5 is a switch, so 0.5 is refused there even if it lies
        // between the limits.
        if (!ParseNumber(text, values[c]) || values[c] < kColumns[c].lo || values[c] > kColumns[c].hi ||
            (c == 5 && values[c] != 0 && values[c] != 1)) {
            error = FormatUtf8("'%s' is no %s from %g to %g", text.c_str(), kColumns[c].name, kColumns[c].lo, kColumns[c].hi);
            return {};
        }
    }
    return values;
}

std::string Outputs(const std::vector<double>& v) {
    const TrackerOrientation o = SingleAxisTracker(TrackerAxisOf(v.data()), v[0], v[1]);
    // Four NA fields, one for each result column, keep the row as wide as the header.
    if (!o.sunUp) return "NA\tNA\tNA\tNA";
    return FormatDouble(o.thetaDegrees) + '\t' + FormatDouble(o.aoiDegrees) + '\t' + FormatDouble(o.surfaceTiltDegrees) +
           '\t' + FormatDouble(o.surfaceAzimuthDegrees);
}

}  // namespace

int RunTrackerCommand(std::vector<std::string> args) {
    const CommandLine line("tracker reads its cases from standard input and takes no arguments", args, {});
    if (!line.Positional().empty()) line.Refuse();
    std::string text;
    std::vector<int> at;
    bool failed = false;
    int number = 0;
    // Reports a line and marks the run as failed without ending it; whether to go on is the
    // caller's choice.
    const auto fail = [&failed](int lineNumber, const std::string& message) {
        std::cerr << "heliora-cli tracker: line " << lineNumber << ": " << message << '\n';
        failed = true;
    };
    while (std::getline(std::cin, text)) {
        // Blank lines are counted too, so the number in a message is the line's place in the
        // input.
        ++number;
        // A carriage return left from a CRLF line end would stick to the last field and land in
        // the middle of the echoed row.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const std::vector<std::string> fields = SplitFields(text, '\t');
        std::string error;
        if (number == 1) {
            at = ReadHeader(fields, error);
            if (!error.empty()) {
                fail(number, error);
                return kExitError;
            }
            std::cout << text << "\ttracker_theta\taoi\tsurface_tilt\tsurface_azimuth\n";
            continue;
        }
        if (IsBlankLine(text)) continue;
        // ReadHeader accepts no unknown or doubled name, so the entries from 0 up are as many as
        // the header's fields. With three names they are 0, 1 and 2, and this test is what keeps
        // ReadCase from indexing past a shorter row.
        if (fields.size() != static_cast<size_t>(std::count_if(at.begin(), at.end(), [](int i) { return i >= 0; }))) {
            fail(number, FormatUtf8("expected as many fields as the header names, found %zu", fields.size()));
            continue;
        }
        const std::vector<double> values = ReadCase(fields, at, error);
        if (!error.empty()) {
            fail(number, error);
            continue;
        }
        std::cout << text << '\t' << Outputs(values) << '\n';
    }
    // Reached with number still 0 only when the input had no line at all.
    if (number == 0) fail(1, "the header line naming the columns is missing");
    return failed ? kExitError : kExitOk;
}
