// heliora-cli project new | show | resave.
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "cli/command_line.h"
#include "project/civil_time.h"
#include "project/project_data.h"
#include "project/site_checks.h"
#include "project/text.h"

namespace {

using Json = nlohmann::ordered_json;

// Every part is written as stored, and nothing is recomputed: if a project's degrees, minutes and
// seconds disagree with m_dValue or m_dRadians, the output shows the disagreement.
Json AngleJson(const CAngle& angle) {
    return {{"m_nHemisphere", angle.m_nHemisphere}, {"m_nDegrees", angle.m_nDegrees},
            {"m_nMinutes", angle.m_nMinutes},       {"m_nSeconds", angle.m_nSeconds},
            {"m_dValue", angle.m_dValue},           {"m_dRadians", angle.m_dRadians}};
}

// The sign is kept apart from the hours: m_nSign 1 with m_dHours 5 means five hours behind, which
// the site command prints as "-5 h". A reader of the JSON has to combine the two fields.
Json TimeZoneJson(const CTimeZone& zone) {
    return {{"m_nSign", zone.m_nSign},
            {"m_dHours", zone.m_dHours},
            {"m_bDST", zone.m_bDST},
            {"m_dReserved", zone.m_dReserved},
            {"m_nReserved", zone.m_nReserved}};
}

// The month counts from 0, as in the record: a date in June shows m_nMonth 5. The site command
// adds 1 before it prints the month.
Json DateJson(const CDate& date) {
    return {{"m_nYear", date.m_nYear}, {"m_nMonth", date.m_nMonth},   {"m_nDay", date.m_nDay},
            {"m_nHour", date.m_nHour}, {"m_nMinute", date.m_nMinute}, {"m_nSecond", date.m_nSecond}};
}

Json SiteJson(const CAParam& site) {
    // Started as an explicit array so that a site without horizon points prints [] rather than
    // null, which a default Json value would give.
    Json points = Json::array();
    for (const CPointObj& point : site.m_horizonPoints)
        points.push_back({{"m_nReserved", point.m_nReserved}, {"m_nX", point.m_nX}, {"m_nY", point.m_nY}});
    // Each inner list is a pair that starts with a string, and that shape makes the library build
    // an object. One entry of another shape would turn the whole record into an array. Texts go
    // through ToUtf8 because dump() accepts only valid UTF-8 and throws on other bytes.
    return {{"m_strFileName", ToUtf8(site.m_strFileName)},
            {"m_strProjectName", ToUtf8(site.m_strProjectName)},
            {"m_strSiteName", ToUtf8(site.m_strSiteName)},
            {"m_longitude", AngleJson(site.m_longitude)},
            {"m_latitude", AngleJson(site.m_latitude)},
            {"m_dElevation", site.m_dElevation},
            {"m_timeZone", TimeZoneJson(site.m_timeZone)},
            {"m_date", DateJson(site.m_date)},
            {"m_sunrise", DateJson(site.m_sunrise)},
            {"m_strSunrise", ToUtf8(site.m_strSunrise)},
            {"m_sunset", DateJson(site.m_sunset)},
            {"m_strSunset", ToUtf8(site.m_strSunset)},
            {"m_strHorizonPath", ToUtf8(site.m_strHorizonPath)},
            {"m_strHorizonFile", ToUtf8(site.m_strHorizonFile)},
            {"m_horizonPoints", points},
            {"m_bApplyHorizonShading", site.m_bApplyHorizonShading},
            {"m_nReserved", site.m_nReserved}};
}

// The texts and the numbers of the indices are separate fields of the record and both are shown,
// so a text that does not match its number can be seen.
Json RefractionJson(const CRParam& r) {
    return {{"m_bPanelArc", r.m_bPanelArc},
            {"m_strPanelArcIndex", ToUtf8(r.m_strPanelArcIndex)},
            {"m_dPanelArcIndex", r.m_dPanelArcIndex},
            {"m_strPanelIndex", ToUtf8(r.m_strPanelIndex)},
            {"m_dPanelIndex", r.m_dPanelIndex},
            {"m_strEvaIndex", ToUtf8(r.m_strEvaIndex)},
            {"m_dEvaIndex", r.m_dEvaIndex},
            {"m_bCellArc", r.m_bCellArc},
            {"m_strCellArcIndex", ToUtf8(r.m_strCellArcIndex)},
            {"m_dCellArcIndex", r.m_dCellArcIndex},
            {"m_strCellIndex", ToUtf8(r.m_strCellIndex)},
            {"m_dCellIndex", r.m_dCellIndex},
            {"m_nReserved", r.m_nReserved}};
}

// The keys are the record's field names, in the order listed here, since ordered_json keeps the
// order of insertion. Nothing links this list to CYParam: a field added there stays out of the
// output until it is added here too.
Json YieldJson(const CYParam& y) {
    return {{"m_nPanelAzimuth", y.m_nPanelAzimuth},
            {"m_dPanelAzimuthRad", y.m_dPanelAzimuthRad},
            {"m_nPanelElevation", y.m_nPanelElevation},
            {"m_dPanelElevation", y.m_dPanelElevation},
            {"m_dPanelElevationRad", y.m_dPanelElevationRad},
            {"m_strWidth", ToUtf8(y.m_strWidth)},
            {"m_dWidth", y.m_dWidth},
            {"m_strDiodesOrSurface", ToUtf8(y.m_strDiodesOrSurface)},
            {"m_nBypassDiodes", y.m_nBypassDiodes},
            {"m_dGrossSurface", y.m_dGrossSurface},
            {"m_strPmppOrEfficiency", ToUtf8(y.m_strPmppOrEfficiency)},
            {"m_nPmpp", y.m_nPmpp},
            {"m_nGrossEfficiency", y.m_nGrossEfficiency},
            {"m_strPitch", ToUtf8(y.m_strPitch)},
            {"m_dPitch", y.m_dPitch},
            {"m_strSeparation", ToUtf8(y.m_strSeparation)},
            {"m_dSeparation", y.m_dSeparation},
            {"m_nPanelsPerRow", y.m_nPanelsPerRow},
            {"m_nRows", y.m_nRows},
            {"m_bRowShading", y.m_bRowShading},
            {"m_anSunshine", y.m_anSunshine},
            {"m_nConfiguration", y.m_nConfiguration},
            {"m_nSpare", y.m_nSpare},
            {"m_strAzimuth1", ToUtf8(y.m_strAzimuth1)},
            {"m_strAzimuth2", ToUtf8(y.m_strAzimuth2)},
            {"m_strPanels1", ToUtf8(y.m_strPanels1)},
            {"m_strPanels2", ToUtf8(y.m_strPanels2)},
            {"m_strYield", ToUtf8(y.m_strYield)},
            {"m_dYield", y.m_dYield},
            {"m_strYieldKind", ToUtf8(y.m_strYieldKind)},
            {"m_strYieldUnit", ToUtf8(y.m_strYieldUnit)},
            {"m_strSunshineLocation", ToUtf8(y.m_strSunshineLocation)},
            {"m_nRadiation", y.m_nRadiation},
            {"m_nSystemType", y.m_nSystemType},
            {"m_nScaling", y.m_nScaling},
            {"m_nReserved", y.m_nReserved}};
}

// Loads a project file; prints the message and returns false when it cannot be read.
bool Load(const std::string& path, CProjectData& project) {
    // The message is printed here, so a caller only has to return its exit code. After false it
    // must not use the project, which may not hold the file's contents.
    const FileResult result = project.ReadFile(path);
    if (!result.m_bOk) PrintMessage(result.m_strMessage);
    return result.m_bOk;
}

// Turns the result of the write into the exit code of the command, with the message already
// printed on failure. New and Resave both end in it.
int Save(CProjectData& project, const std::string& path) {
    const FileResult result = project.WriteFile(path);
    if (!result.m_bOk) {
        PrintMessage(result.m_strMessage);
        return kExitError;
    }
    return kExitOk;
}

// The file is written in the last step only, so a missing file name or a rejected date leaves an
// existing file at that path as it was.
int New(const std::vector<std::string>& args) {
    const CommandLine line("usage: heliora-cli project new FILE [--date YYYY-MM-DD]", args, {"date"});
    const ProjectOptions options = ProjectOptionsOf(line);
    // The rest relies on Refuse not returning, because the last line dereferences options.file
    // without another test.
    if (!options.file) line.Refuse();
    CProjectData project;
    // Without --date the project keeps the date that its constructor gave it, and that date is not
    // checked here.
    if (options.date) {
        SetCalendarDate(project.m_AParam.m_date, *options.date);
        // A project holds only a date the program computes for.
        if (const std::u16string message = CheckDate(project.m_AParam.m_date); !message.empty()) {
            PrintMessage(message);
            return kExitError;
        }
    }
    return Save(project, *options.file);
}

// The whole JSON text is built before anything is printed, so a file that cannot be read leaves
// standard output empty.
int Show(const std::vector<std::string>& args) {
    const CommandLine line("usage: heliora-cli project show FILE", args, {});
    if (line.Positional().size() != 1) line.Refuse();
    CProjectData project;
    if (!Load(line.Positional()[0], project)) return kExitError;
    const Json json = {{"site", SiteJson(project.m_AParam)},
                       {"refraction", RefractionJson(project.m_RParam)},
                       {"yield", YieldJson(project.m_YParam)},
                       {"reserved", project.m_nReserved}};
    std::cout << json.dump(2) << '\n';
    return kExitOk;
}

// No field is changed between reading and writing, so the differences between IN and OUT come from
// ReadFile and WriteFile alone. When IN cannot be read, the command returns before OUT is touched.
int Resave(const std::vector<std::string>& args) {
    const CommandLine line("usage: heliora-cli project resave IN OUT", args, {});
    // The exact count also guards the two index accesses below.
    if (line.Positional().size() != 2) line.Refuse();
    CProjectData project;
    if (!Load(line.Positional()[0], project)) return kExitError;
    return Save(project, line.Positional()[1]);
}

}  // namespace

// The arguments are taken by value because the subcommand's name is removed from them: "new a.prj"
// reaches New as just "a.prj".
int RunProjectCommand(std::vector<std::string> args) {
    const char* usage = "usage: heliora-cli project (new FILE [--date YYYY-MM-DD] | show FILE | resave IN OUT)";
    // With no arguments the name is empty, matches no subcommand and ends in the UsageError below.
    // It is a copy, so it outlives the erase that follows.
    const std::string sub = args.empty() ? "" : args[0];
    if (!args.empty()) args.erase(args.begin());
    if (sub == "new") return New(args);
    if (sub == "show") return Show(args);
    if (sub == "resave") return Resave(args);
    // This answers --help only in the place of the subcommand; after one, as in "show --help", the
    // option goes to that subcommand's own CommandLine.
    if (sub == "--help") throw HelpRequested{usage};
    throw UsageError{usage};
}
