// heliora-cli shading: the share of the field's direct light that the horizon and the rows
// let through, for every sun position of a 1° grid.
#include <iostream>

#include "charts/sun_workspace.h"
#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "cli/command_line.h"
#include "project/civil_time.h"
#include "yield/shading_grid.h"

int RunShadingCommand(std::vector<std::string> args) {
    const char* usage =
        "usage: heliora-cli shading [FILE] [--csv] [--tracker single|dual [--axis-tilt T] [--axis-azimuth A]\n"
        "         [--max-angle M] [--backtrack 0|1] [--cross-axis-tilt S]] [--no-settings]";
    const CommandLine line(usage, args, kTrackerOptions, {"csv", "no-settings"});
    const ProjectOptions options = ProjectOptionsOf(line);
    const bool csv = line.IsSet("csv");
    if (!SettingsMayApply(options)) TrackerOptionsOf(line);  // checked before any file is read
    StderrMessages messages;
    SunWorkspace workspace(messages);
    std::optional<WeatherChoices> settings;
    if (!PrepareProject(options, workspace, &settings)) return kExitError;
    CProjectData& project = workspace.m_project;
    const FieldMount mount = TrackerOptionsOn(CommandLineOptions(line), settings, project.m_YParam);
    // The grid holds for any date; the yield checks look at one.
    SetCalendarDate(project.m_AParam.m_date, Today());
    if (!CheckYieldReporting(project)) return kExitError;
    const PanelField field(project.m_AParam, project.m_YParam, project.m_aCurveSamples[CURVE_HORIZON], mount);
    const ShadingGrid grid(field);

    const char separator = csv ? ',' : '\t';
    std::string out = csv ? "azimuth,elevation,factor\n" : "";
    for (int a = 0; a < ShadingGrid::kAzimuths; ++a)
        for (int e = 0; e < ShadingGrid::kElevations; ++e)
            out += std::to_string(a) + separator + std::to_string(e) + separator + FormatDouble(grid.At(a, e)) + '\n';
    std::cout << out;
    return kExitOk;
}
