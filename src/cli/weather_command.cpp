// heliora-cli yield --weather: the yield of the project's field under a typical year's weather.
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

#include "charts/csv.h"
#include "charts/loss_wnd.h"
#include "charts/sun_workspace.h"
#include "charts/yield_view.h"
#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "project/file_reading.h"
#include "project/text.h"
#include "weather/weather_run.h"
#include "weather/weather_tables.h"
#include "yield/yield_validation.h"

namespace {

// ISO 8601 in UTC, to the second: "2019-06-20T12:10:34Z".
std::string IsoTime(UtcSeconds seconds) {
    // Rounding comes before the split into calendar fields so that it can carry: 12:10:59.6
    // becomes 12:11:00, where rounding the seconds alone would give 60.
    const CivilTime t = SecondsToCivil(std::round(seconds));
    return FormatUtf8("%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day, t.hour, t.minute,
                      static_cast<int>(t.second));
}

std::string HourlyCsv(const WeatherResult& result) {
    // The header and the rows walk the same list, so a column added there appears in both at the
    // same place.
    const std::vector<HourColumn>& columns = WeatherHourColumns();
    std::vector<std::string> fields;
    for (const HourColumn& column : columns) fields.push_back(column.name);
    std::string csv = CsvLine(fields);
    for (const WeatherHour& h : result.m_aHours) {
        fields.clear();
        for (const HourColumn& column : columns) {
            // A column may come without a value function; the 0 merely fills in, as for a group
            // column, whose text is taken from h.group below.
            const double value = column.value ? column.value(h) : 0;
            // The kind is tested before the number, so NA appears only in columns that are neither
            // time nor group.
            fields.push_back(column.kind == HourColumn::kTime    ? IsoTime(value)
                             : column.kind == HourColumn::kGroup ? std::string(1, h.group)
                             : std::isnan(value)                 ? "NA"
                                                                 : CsvNumber(value));
        }
        csv += CsvLine(fields);
    }
    return csv;
}

// The bars: slot (hour 0 … 23, day 1 … 31, month 1 … 12) and its energy, kWh.
std::string BarsCsv(const WeatherResult& result) {
    std::string csv = CsvLine({"slot", "energy_kwh"});
    // Hours count from 0, days and months from 1: bar 0 is slot 0 in a day run and slot 1 in a
    // month or year run.
    const int first = result.m_nKind == YIELD_DAY ? 0 : 1;
    for (int b = 0; b < result.m_nValues; ++b)
        csv += CsvLine({std::to_string(b + first), CsvNumber(result.m_adBars[b])});
    return csv;
}

std::string ResultJson(const WeatherResult& result, const std::u16string& format, bool photovoltaic) {
    nlohmann::ordered_json bars = nlohmann::ordered_json::array();
    for (int b = 0; b < result.m_nValues; ++b) bars.push_back(result.m_adBars[b]);
    // Indexed directly by the result's kind, so the run kinds must be 0, 1 and 2 in the order day,
    // month, year.
    const char* kinds[3] = {"Day Yield", "Month Yield", "Year Yield"};
    // ordered_json keeps the keys in the order they are inserted, where the plain json type would
    // sort them by name.
    nlohmann::ordered_json json = {{"kind", kinds[result.m_nKind]},
                                   {"weather_format", ToUtf8(format)},
                                   {"records", result.m_nRecords},
                                   {"yield_kwh", result.m_dEnergy},
                                   {"bars_kwh", bars}};
    // The totals follow the fixed members; a total with the name of one of those would replace its
    // value.
    for (const auto& [name, value] : WeatherTotals(result)) json[name] = value;
    // A photovoltaic field's loss diagram, as --losses prints it.
    if (photovoltaic) {
        nlohmann::ordered_json losses = nlohmann::ordered_json::array();
        for (const LossLine& line : result.m_losses.Lines())
            losses.push_back({{"stage", LossStageName(line.stage)}, {"energy_kwh", line.energy}, {"percent", line.percent}});
        json["losses"] = losses;
    }
    return json.dump(2) + '\n';
}

}  // namespace

// Reading and parsing share one error text, and parsing is tried only if the reading succeeded.
// Either failure therefore prints one message and returns nothing, and the caller has only to
// return its status.
std::optional<WeatherFile> ReadWeatherReporting(const std::string& path) {
    std::u16string error;
    const std::optional<std::string> content = ReadRegularFile(path, kMaxWeatherFileBytes, error);
    std::optional<WeatherFile> file;
    if (content) file = ReadWeatherFile(*content, error);
    if (!file) PrintMessage(error);
    return file;
}

// Works like ReadWeatherReporting, but the caller must have put the site into the reading first.
std::optional<WeatherFile> ReadTableReporting(const std::string& path, const TableReading& reading) {
    std::u16string error;
    const std::optional<std::string> content = ReadRegularFile(path, kMaxWeatherFileBytes, error);
    std::optional<WeatherFile> file;
    if (content) file = ReadWeatherTable(*content, reading, error);
    if (!file) PrintMessage(error);
    return file;
}

int RunYieldWeatherCommand(const WeatherCommand& command, int kind, const ProjectOptions& options) {
    std::optional<WeatherFile> file;
    // A file that names its own site is read before the project, so a bad one ends the command
    // early. A table has to wait, because its site comes from the project.
    if (!command.table && !(file = ReadWeatherReporting(command.path))) return kExitError;
    StderrMessages messages;
    SunWorkspace workspace(messages);
    std::optional<WeatherChoices> settings;
    if (!PrepareProject(options, workspace, &settings)) return kExitError;
    CProjectData& project = workspace.m_project;
    if (command.table) {
        // A table has no site of its own: the project's.
        TableReading reading = *command.table;
        // The site is set on a copy, since the command is const, and replaces whatever position
        // the reading held.
        reading.latitude = DecimalDegrees(project.m_AParam.m_latitude);
        reading.longitude = DecimalDegrees(project.m_AParam.m_longitude);
        reading.elevation = project.m_AParam.m_dElevation;
        if (!(file = ReadTableReporting(command.path, reading))) return kExitError;
    }
    // Options given as texts are resolved against the settings and the project's parameters, so
    // this cannot move above PrepareProject.
    const WeatherOptions weather =
        command.texts ? WeatherOptionsOn(*command.texts, settings, project.m_YParam) : command.options;
    if (!CheckYieldReporting(project)) return kExitError;
    const bool thermal = project.m_YParam.m_nSystemType != 0;
    // An empty refusal means the choices fit the field and the requested output. The test stands
    // before the run so that a combination that does not fit costs no computation.
    if (const std::u16string refusal = WeatherChoicesRefusal(weather, project.m_YParam, command.losses); !refusal.empty()) {
        PrintMessage(refusal);
        return kExitError;
    }
    // The last argument is the same flag that selects HourlyCsv below, which prints the result's
    // m_aHours.
    const std::optional<WeatherResult> result =
        RunWeatherYield({project.m_AParam, project.m_RParam, project.m_YParam, project.m_aCurveSamples[CURVE_HORIZON]},
                        *file, kind, weather, command.hourly);
    // A warning is printed and the run's output still follows, while a refusal ends the command
    // before anything reaches standard output. A result that carries both shows the warning first.
    if (!result->m_strWarning.empty()) PrintMessage(result->m_strWarning);
    if (!result->m_strRefusal.empty()) {
        PrintMessage(result->m_strRefusal);
        return kExitError;
    }
    // The first flag that is set wins: hourly before csv before losses, with JSON when none is.
    // The parentheses are needed because << binds tighter than the conditional operator.
    std::cout << (command.hourly   ? HourlyCsv(*result)
                  : command.csv    ? BarsCsv(*result)
                  : command.losses ? LossDiagramCsv(result->m_losses)
                                   : ResultJson(*result, file->m_strFormat, !thermal));
    return kExitOk;
}
