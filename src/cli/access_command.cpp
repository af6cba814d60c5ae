// heliora-cli access: the field's solar access, tilt and orientation factor and total solar
// resource fraction per month and for the year, from a weather file or the clear-sky model.
#include <nlohmann/json.hpp>

#include <iostream>

#include "charts/sun_workspace.h"
#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "cli/command_line.h"
#include "weather/solar_access.h"

namespace {

// A figure without a value prints as NA, so a row keeps its four columns.
std::string TableValue(const std::optional<double>& value) { return value ? FormatDouble(*value) : "NA"; }

// An absent figure becomes null and its key stays. Both arms are spelled out as JSON values
// because a double and nullptr have no common type for the conditional.
nlohmann::ordered_json JsonValue(const std::optional<double>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json FiguresJson(const AccessFigures& f) {
    return {{"solar_access", JsonValue(f.solarAccess)}, {"tof", JsonValue(f.tof)}, {"tsrf", JsonValue(f.Tsrf())}};
}

}  // namespace

int RunAccessCommand(std::vector<std::string> args) {
    const char* usage =
        "usage: heliora-cli access [FILE] [--date YYYY-MM-DD] [--weather W [--sky perez|haydavies|isotropic] "
        "[--albedo A]] [--json]\n"
        "         [--tracker single|dual [--axis-tilt T] [--axis-azimuth A] [--max-angle M] [--backtrack 0|1]\n"
        "         [--cross-axis-tilt S]] [--no-settings]";
    const CommandLine line(usage, args, WithTrackerOptions({"date", "weather", "sky", "albedo"}), {"json", "no-settings"});
    const ProjectOptions options = ProjectOptionsOf(line);
    const std::optional<std::string> weatherPath = line.Value("weather");
    // Sky model and albedo are accepted only along with a weather file; the clear-sky run takes
    // nothing from them but the mount.
    if (!weatherPath && (line.IsSet("sky") || line.IsSet("albedo"))) line.Refuse();
    WeatherOptions weather;
    weather.sky = SkyOption(CommandLineOptions(line));
    weather.albedo = NumberOption(line.Value("albedo"), weather.albedo, 0, 1, "--albedo");
    weather.fileAlbedo = weather.fileAlbedo && !line.IsSet("albedo");
    // Where the project's settings may apply, the mount depends on them and has to wait until the
    // project is loaded.
    if (!SettingsMayApply(options)) weather.mount = TrackerOptionsOf(line);

    std::optional<WeatherFile> file;
    // Without --weather the file stays empty, which later selects the clear-sky model; a failed
    // read ends the command before the project is opened.
    if (weatherPath && !(file = ReadWeatherReporting(*weatherPath))) return kExitError;
    // Declared ahead of the workspace, which keeps a reference to it and so must be destroyed
    // first.
    StderrMessages messages;
    SunWorkspace workspace(messages);
    std::optional<WeatherChoices> settings;
    if (!PrepareProject(options, workspace, &settings)) return kExitError;
    CProjectData& project = workspace.m_project;
    // Replaces all the options gathered above, now that the settings and the project's yield
    // record are there to be combined with the command line.
    weather = WeatherOptionsOn(CommandLineOptions(line), settings, project.m_YParam);
    if (!CheckYieldReporting(project)) return kExitError;
    const YieldInputs inputs{project.m_AParam, project.m_RParam, project.m_YParam,
                             project.m_aCurveSamples[CURVE_HORIZON]};
    const SolarAccessResult result =
        file ? WeatherSolarAccess(inputs, *file, weather) : ClearSkySolarAccess(inputs, weather.mount);
    // Tested before anything is written, so a refused run leaves standard output empty.
    if (!result.refusal.empty()) {
        PrintMessage(result.refusal);
        return kExitError;
    }

    if (line.IsSet("json")) {
        nlohmann::ordered_json months = nlohmann::ordered_json::array();
        for (int m = 0; m < 12; ++m) {
            nlohmann::ordered_json month = {{"month", m + 1}};
            // Merges the three figures into the object after its month number; the ordered type
            // keeps that sequence in the output.
            month.update(FiguresJson(result.months[m]));
            months.push_back(month);
        }
        // The best tilt and azimuth appear only here, not in the table.
        const nlohmann::ordered_json json = {{"source", result.fromWeather ? "weather" : "clear sky"},
                                             {"best_tilt", result.bestTilt},
                                             {"best_azimuth", result.bestAzimuth},
                                             {"months", months},
                                             {"year", FiguresJson(result.year)}};
        std::cout << json.dump(2) << '\n';
        return kExitOk;
    }
    std::string out = "month\tsolar_access\ttof\ttsrf\n";
    const auto row = [&](const std::string& name, const AccessFigures& f) {
        out += name + '\t' + TableValue(f.solarAccess) + '\t' + TableValue(f.tof) + '\t' + TableValue(f.Tsrf()) + '\n';
    };
    // Months count from 0 in the array and from 1 in the output: with the header and the year, 14
    // lines.
    for (int m = 0; m < 12; ++m) row(std::to_string(m + 1), result.months[m]);
    row("year", result.year);
    std::cout << out;
    return kExitOk;
}
