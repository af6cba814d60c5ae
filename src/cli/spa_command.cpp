// heliora-cli spa: evaluates the solar position algorithm for the cases of a TSV table.
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "cli/command_line.h"
#include "project/text.h"
#include "solar/spa.h"

namespace {

// An input column: the field it fills and its value when the column is absent.
struct SpaColumn {
    // Compared with the header's names exactly, including case.
    const char* name;
    // Exactly one of the two member pointers is set in each row of kColumns. SetField and
    // DefaultInputs test this one and otherwise dereference doubleField, so a row with neither
    // would crash.
    int SpaData::*intField;
    double SpaData::*doubleField;
    // Asks for the column in the header. The default of a required column never reaches the
    // calculation, because every case must fill all columns that the header names.
    bool required;
    double defaultValue;  // the SPA front end's value
};

// The order here does not bind the input, whose header sets its own. It does decide which missing
// column is reported first. A new input needs only a row here, since lookup, defaults and parsing
// all work from this table.
const SpaColumn kColumns[] = {
    {"year", &SpaData::year, nullptr, true, 0},
    {"month", &SpaData::month, nullptr, true, 0},
    {"day", &SpaData::day, nullptr, true, 0},
    {"hour", &SpaData::hour, nullptr, true, 0},
    {"minute", &SpaData::minute, nullptr, true, 0},
    {"second", nullptr, &SpaData::second, false, 0},
    {"delta_ut1", nullptr, &SpaData::delta_ut1, false, 0},
    {"delta_t", nullptr, &SpaData::delta_t, false, 0},
    {"timezone", nullptr, &SpaData::timezone, false, 0},
    {"longitude", nullptr, &SpaData::longitude, true, 0},
    {"latitude", nullptr, &SpaData::latitude, true, 0},
    {"elevation", nullptr, &SpaData::elevation, false, 0},
    {"pressure", nullptr, &SpaData::pressure, false, 1020},
    {"temperature", nullptr, &SpaData::temperature, false, 15},
    {"slope", nullptr, &SpaData::slope, false, 0},
    {"surface_azimuth", nullptr, &SpaData::surface_azimuth, false, 0},
    {"horizon_refraction", nullptr, &SpaData::horizon_refraction, false, 0.5667},
    {"function", &SpaData::function, nullptr, false, SPA_ALL_OUTPUTS},
};

// Carries no line number: RunSpaTable catches it and adds the number of the line it was reading.
struct LineError {
    std::string message;
};

// Empty fields are kept, so "a\t\tb" gives three, while an empty line gives none.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream stream(line);
    while (std::getline(stream, field, '\t')) fields.push_back(field);
    // getline does not report an empty field after a final tab: "a\t" would give one field instead
    // of two, and the count check would reject a row whose last value is empty for the wrong
    // reason.
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

// Returns a pointer into the static table, so it stays valid for the whole run and two columns can
// be compared by address. An unknown name gives nullptr.
const SpaColumn* FindColumn(const std::string& name) {
    for (const SpaColumn& column : kColumns)
        if (name == column.name) return &column;
    return nullptr;
}

// Entry i of the result describes field i of every later line. Throws LineError at the first
// unknown or doubled name, then at the first required column that is absent.
std::vector<const SpaColumn*> ParseHeader(const std::vector<std::string>& names) {
    std::vector<const SpaColumn*> columns;
    for (const std::string& name : names) {
        const SpaColumn* column = FindColumn(name);
        if (!column) throw LineError{"unknown column '" + name + "'"};
        for (const SpaColumn* seen : columns)
            if (seen == column) throw LineError{"column '" + name + "' appears twice"};
        columns.push_back(column);
    }
    for (const SpaColumn& column : kColumns) {
        bool present = false;
        for (const SpaColumn* seen : columns) present = present || seen == &column;
        if (column.required && !present) throw LineError{std::string("missing column '") + column.name + "'"};
    }
    return columns;
}

void SetField(SpaData& spa, const SpaColumn& column, const std::string& text) {
    // strtol sets errno on overflow but never clears it, so an older error would make a good
    // number look malformed.
    errno = 0;
    char* end = nullptr;
    if (column.intField) {
        const long value = std::strtol(text.c_str(), &end, 10);
        // Empty text needs its own test, since strtol returns 0 for it and stops at the terminator
        // as after a good number. "12a" fails on the character left over, and 3000000000 fails on
        // the range even where long has 64 bits.
        if (text.empty() || *end != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX)
            throw LineError{"'" + text + "' is not an integer for " + column.name};
        spa.*column.intField = static_cast<int>(value);
    } else {
        // Decimal numbers only: "nan", "inf", hexadecimal and overflowing values are malformed.
        double value = 0;
        if (!ParseNumber(text, value)) throw LineError{"'" + text + "' is not a number for " + column.name};
        spa.*column.doubleField = value;
    }
}

// Sets every field that kColumns names and leaves the outputs alone, so those may be read only
// after a successful calculation.
SpaData DefaultInputs() {
    SpaData spa;
    for (const SpaColumn& column : kColumns) {
        if (column.intField)
            spa.*column.intField = static_cast<int>(column.defaultValue);
        else
            spa.*column.doubleField = column.defaultValue;
    }
    return spa;
}

// Gives nine fields whatever happens, the return code and eight results, so that all rows keep the
// header's width. A nonzero code makes all eight NA; SPA_WITH_INCIDENCE leaves only the rise and
// set results NA.
std::string FormatOutputs(const SpaData& spa, int rc) {
    const bool computed = rc == 0;
    const bool incidence = computed && (spa.function == SPA_WITH_INCIDENCE || spa.function == SPA_ALL_OUTPUTS);
    const bool riseSet = computed && (spa.function == SPA_WITH_RISE_SET || spa.function == SPA_ALL_OUTPUTS);
    const std::string na = "NA";
    std::string out = std::to_string(rc);
    // This order must match the column names that RunSpaTable appends to the header.
    for (const std::string& field :
         {computed ? FormatDouble(spa.jd) : na, computed ? FormatDouble(spa.zenith) : na, computed ? FormatDouble(spa.azimuth) : na,
          incidence ? FormatDouble(spa.incidence) : na, riseSet ? FormatDouble(spa.eot) : na, riseSet ? FormatDouble(spa.sunrise) : na,
          riseSet ? FormatDouble(spa.sunset) : na, riseSet ? FormatDouble(spa.transit) : na})
        out += '\t' + field;
    return out;
}

}  // namespace

int RunSpaCommand(std::vector<std::string> args) {
    const CommandLine line("spa reads its cases from standard input and takes no arguments", args, {});
    if (!line.Positional().empty()) line.Refuse();
    return RunSpaTable(std::cin, std::cout, std::cerr);
}

// Works on the streams it is given. It stops at the first malformed line, and the rows before that
// one remain in the output.
int RunSpaTable(std::istream& in, std::ostream& out, std::ostream& err) {
    std::string line;
    int lineNumber = 0;
    std::vector<const SpaColumn*> columns;
    try {
        while (std::getline(in, line)) {
            ++lineNumber;
            // With CRLF line ends the return would otherwise stick to the last name or value, and
            // would also land in the middle of the echoed output line.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::vector<std::string> fields = SplitTabs(line);
            if (lineNumber == 1) {
                columns = ParseHeader(fields);
                out << line << "\trc\tjd\tzenith\tazimuth\tincidence\teot\tsunrise\tsunset\ttransit\n";
                continue;
            }
            // Blank lines produce no output but are counted, so the numbers in error messages
            // match the input.
            if (line.empty()) continue;
            // Must come before the loop below, which indexes columns by field number.
            if (fields.size() != columns.size())
                throw LineError{"expected " + std::to_string(columns.size()) + " fields, found " +
                                std::to_string(fields.size())};
            // Starts from fresh defaults for each case, so nothing carries over from the previous
            // one.
            SpaData spa = DefaultInputs();
            for (size_t i = 0; i < fields.size(); ++i) SetField(spa, *columns[i], fields[i]);
            // A nonzero code is a result and not an error: the row is written with NA fields and
            // the next case follows.
            const int rc = CSpa::Calculate(spa);
            out << line << '\t' << FormatOutputs(spa, rc) << '\n';
        }
    } catch (const LineError& error) {
        // Pushes out the finished rows before the message, so that the two appear in order when
        // both streams share a terminal.
        out.flush();
        err << "heliora-cli spa: line " << lineNumber << ": " << error.message << '\n';
        return kExitError;
    }
    if (lineNumber == 0) {
        err << "heliora-cli spa: line 1: the header line naming the columns is missing\n";
        return kExitError;
    }
    return kExitOk;
}
