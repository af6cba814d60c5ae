// heliora-cli sunrise and site: the front end's view of the project's site and date.
#include <iostream>

#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "cli/command_line.h"
#include "charts/sun_workspace.h"
#include "project/text.h"
#include "solar/spa_interface.h"

namespace {

// Computes sunrise and sunset into the project's site record as the main dialog does.
// Prints a message and returns false when the algorithm refuses the site or date.
bool ComputeSunriseSunset(SunWorkspace& workspace) {
    CSpaInterface& front = workspace.m_spaInterface;
    // The inputs must be filled before the calculation, which takes no arguments and works on what
    // the interface holds.
    front.FillInputs(SPA_WITH_RISE_SET);
    if (front.CalcSunriseSunset()) return true;
    std::cerr << "The site or date is outside the range of the solar position algorithm.\n";
    return false;
}

// Seconds are dropped, not rounded: 48° 51′ 59″ north prints as 48° 51′ N. The sign shows only in
// the letter, where hemisphere 1 selects the negative one.
std::string AngleText(const CAngle& angle, const char* positive, const char* negative) {
    return FormatUtf8("%d° %02d′ %s", angle.m_nDegrees, angle.m_nMinutes, angle.m_nHemisphere == 1 ? negative : positive);
}

}  // namespace

int RunSunriseCommand(std::vector<std::string> args) {
    const ProjectOptions options = ProjectOptionsOf(
        CommandLine("usage: heliora-cli sunrise [FILE] [--date YYYY-MM-DD] [--dst 0|1]", args, {"date", "dst"}));
    StderrMessages messages;
    SunWorkspace workspace(messages);
    // The order matters and || keeps it: the project is prepared, then its site is checked, then
    // the times are computed. The first step that fails ends the command before anything reaches
    // standard output.
    if (!PrepareProject(options, workspace) || !CheckSiteReporting(workspace) || !ComputeSunriseSunset(workspace))
        return kExitError;
    // Read only after the computation, which fills in the two texts printed below.
    const CAParam& site = workspace.m_project.m_AParam;
    std::cout << "sunrise\t" << ToUtf8(site.m_strSunrise) << "\nsunset\t" << ToUtf8(site.m_strSunset) << '\n';
    return kExitOk;
}

// Takes the same steps as RunSunriseCommand, so the sunrise and sunset it lists are computed for
// this run and not merely those stored in the file.
int RunSiteCommand(std::vector<std::string> args) {
    const ProjectOptions options = ProjectOptionsOf(
        CommandLine("usage: heliora-cli site [FILE] [--date YYYY-MM-DD] [--dst 0|1]", args, {"date", "dst"}));
    StderrMessages messages;
    SunWorkspace workspace(messages);
    if (!PrepareProject(options, workspace) || !CheckSiteReporting(workspace) || !ComputeSunriseSunset(workspace))
        return kExitError;
    const CAParam& site = workspace.m_project.m_AParam;
    // %g drops needless zeros, giving "+1 h" or "-3.5 h". Daylight saving is named after the
    // offset but not added to it.
    const std::string zone = FormatUtf8("%c%g h%s", site.m_timeZone.m_nSign == 1 ? '-' : '+', site.m_timeZone.m_dHours,
                                        site.m_timeZone.m_bDST == 1 ? ", daylight saving" : "");
    // The stored month counts from 0, so 5 prints as 06.
    const std::string date =
        FormatUtf8("%04d-%02d-%02d", site.m_date.m_nYear, site.m_date.m_nMonth + 1, site.m_date.m_nDay);
    // The elevation uses the stream's default format of six significant digits: 1234.567 prints as
    // 1234.57.
    std::cout << "site\t" << ToUtf8(site.m_strSiteName) << "\nlatitude\t" << AngleText(site.m_latitude, "N", "S")
              << "\nlongitude\t" << AngleText(site.m_longitude, "E", "W") << "\nelevation\t" << site.m_dElevation
              << " m\ntime zone\t" << zone << "\ndate\t" << date << "\nsunrise\t" << ToUtf8(site.m_strSunrise)
              << "\nsunset\t" << ToUtf8(site.m_strSunset) << '\n';
    return kExitOk;
}
