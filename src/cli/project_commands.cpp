// heliora-cli project new | show | resave.
#include <iostream>

#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "cli/json_writer.h"
#include "project/project_data.h"

namespace {

void WriteAngle(JsonWriter& json, const char* key, const CAngle& angle) {
    json.Key(key);
    json.BeginObject();
    json.Member("m_nHemisphere", angle.m_nHemisphere);
    json.Member("m_nDegrees", angle.m_nDegrees);
    json.Member("m_nMinutes", angle.m_nMinutes);
    json.Member("m_nSeconds", angle.m_nSeconds);
    json.Member("m_dValue", angle.m_dValue);
    json.Member("m_dRadians", angle.m_dRadians);
    json.EndObject();
}

void WriteTimeZone(JsonWriter& json, const char* key, const CTimeZone& zone) {
    json.Key(key);
    json.BeginObject();
    json.Member("m_nSign", zone.m_nSign);
    json.Member("m_dHours", zone.m_dHours);
    json.Member("m_bDST", zone.m_bDST);
    json.Member("m_dReserved", zone.m_dReserved);
    json.Member("m_nReserved", zone.m_nReserved);
    json.EndObject();
}

void WriteDate(JsonWriter& json, const char* key, const CDate& date) {
    json.Key(key);
    json.BeginObject();
    json.Member("m_nYear", date.m_nYear);
    json.Member("m_nMonth", date.m_nMonth);
    json.Member("m_nDay", date.m_nDay);
    json.Member("m_nHour", date.m_nHour);
    json.Member("m_nMinute", date.m_nMinute);
    json.Member("m_nSecond", date.m_nSecond);
    json.EndObject();
}

void WriteSite(JsonWriter& json, const CAParam& site) {
    json.Key("site");
    json.BeginObject();
    json.Member("m_strFileName", site.m_strFileName);
    json.Member("m_strProjectName", site.m_strProjectName);
    json.Member("m_strSiteName", site.m_strSiteName);
    WriteAngle(json, "m_longitude", site.m_longitude);
    WriteAngle(json, "m_latitude", site.m_latitude);
    json.Member("m_dElevation", site.m_dElevation);
    WriteTimeZone(json, "m_timeZone", site.m_timeZone);
    WriteDate(json, "m_date", site.m_date);
    WriteDate(json, "m_sunrise", site.m_sunrise);
    json.Member("m_strSunrise", site.m_strSunrise);
    WriteDate(json, "m_sunset", site.m_sunset);
    json.Member("m_strSunset", site.m_strSunset);
    json.Member("m_strHorizonPath", site.m_strHorizonPath);
    json.Member("m_strHorizonFile", site.m_strHorizonFile);
    json.Key("m_horizonPoints");
    json.BeginArray();
    for (const CPointObj& point : site.m_horizonPoints) {
        json.BeginObject();
        json.Member("m_nReserved", point.m_nReserved);
        json.Member("m_nX", point.m_nX);
        json.Member("m_nY", point.m_nY);
        json.EndObject();
    }
    json.EndArray();
    json.Member("m_bApplyHorizonShading", site.m_bApplyHorizonShading);
    json.Member("m_nReserved", site.m_nReserved);
    json.EndObject();
}

void WriteRefraction(JsonWriter& json, const CRParam& refraction) {
    json.Key("refraction");
    json.BeginObject();
    json.Member("m_bPanelArc", refraction.m_bPanelArc);
    json.Member("m_strPanelArcIndex", refraction.m_strPanelArcIndex);
    json.Member("m_dPanelArcIndex", refraction.m_dPanelArcIndex);
    json.Member("m_strPanelIndex", refraction.m_strPanelIndex);
    json.Member("m_dPanelIndex", refraction.m_dPanelIndex);
    json.Member("m_strEvaIndex", refraction.m_strEvaIndex);
    json.Member("m_dEvaIndex", refraction.m_dEvaIndex);
    json.Member("m_bCellArc", refraction.m_bCellArc);
    json.Member("m_strCellArcIndex", refraction.m_strCellArcIndex);
    json.Member("m_dCellArcIndex", refraction.m_dCellArcIndex);
    json.Member("m_strCellIndex", refraction.m_strCellIndex);
    json.Member("m_dCellIndex", refraction.m_dCellIndex);
    json.Member("m_nReserved", refraction.m_nReserved);
    json.EndObject();
}

void WriteYield(JsonWriter& json, const CYParam& yield) {
    json.Key("yield");
    json.BeginObject();
    json.Member("m_nPanelAzimuth", yield.m_nPanelAzimuth);
    json.Member("m_dPanelAzimuthRad", yield.m_dPanelAzimuthRad);
    json.Member("m_nPanelElevation", yield.m_nPanelElevation);
    json.Member("m_dPanelElevation", yield.m_dPanelElevation);
    json.Member("m_dPanelElevationRad", yield.m_dPanelElevationRad);
    json.Member("m_strWidth", yield.m_strWidth);
    json.Member("m_dWidth", yield.m_dWidth);
    json.Member("m_strDiodesOrSurface", yield.m_strDiodesOrSurface);
    json.Member("m_nBypassDiodes", yield.m_nBypassDiodes);
    json.Member("m_dGrossSurface", yield.m_dGrossSurface);
    json.Member("m_strPmppOrEfficiency", yield.m_strPmppOrEfficiency);
    json.Member("m_nPmpp", yield.m_nPmpp);
    json.Member("m_nGrossEfficiency", yield.m_nGrossEfficiency);
    json.Member("m_strPitch", yield.m_strPitch);
    json.Member("m_dPitch", yield.m_dPitch);
    json.Member("m_strSeparation", yield.m_strSeparation);
    json.Member("m_dSeparation", yield.m_dSeparation);
    json.Member("m_nPanelsPerRow", yield.m_nPanelsPerRow);
    json.Member("m_nRows", yield.m_nRows);
    json.Member("m_bRowShading", yield.m_bRowShading);
    json.Key("m_anSunshine");
    json.BeginArray();
    for (int sunshine : yield.m_anSunshine) json.Value(sunshine);
    json.EndArray();
    json.Member("m_nConfiguration", yield.m_nConfiguration);
    json.Member("m_nSpare", yield.m_nSpare);
    json.Member("m_strAzimuth1", yield.m_strAzimuth1);
    json.Member("m_strAzimuth2", yield.m_strAzimuth2);
    json.Member("m_strPanels1", yield.m_strPanels1);
    json.Member("m_strPanels2", yield.m_strPanels2);
    json.Member("m_strYield", yield.m_strYield);
    json.Member("m_dYield", yield.m_dYield);
    json.Member("m_strYieldKind", yield.m_strYieldKind);
    json.Member("m_strYieldUnit", yield.m_strYieldUnit);
    json.Member("m_strSunshineLocation", yield.m_strSunshineLocation);
    json.Member("m_nRadiation", yield.m_nRadiation);
    json.Member("m_nSystemType", yield.m_nSystemType);
    json.Member("m_nScaling", yield.m_nScaling);
    json.Member("m_nReserved", yield.m_nReserved);
    json.EndObject();
}

// Loads a project file; prints the message and returns false when it cannot be read.
bool Load(const std::string& path, CProjectData& project) {
    const FileResult result = project.ReadFile(path);
    if (!result.m_bOk) PrintMessage(result.m_strMessage);
    return result.m_bOk;
}

int Save(CProjectData& project, const std::string& path) {
    const FileResult result = project.WriteFile(path);
    if (!result.m_bOk) {
        PrintMessage(result.m_strMessage);
        return kExitError;
    }
    return kExitOk;
}

int New(std::vector<std::string> args) {
    const ProjectOptions options = ParseProjectOptions(args, {"--date"});
    if (!options.file || !args.empty()) throw UsageError{"usage: heliora-cli project new FILE [--date YYYY-MM-DD]"};
    CProjectData project;
    if (options.date) SetDate(project.m_AParam.m_date, *options.date);
    return Save(project, *options.file);
}

int Show(const std::vector<std::string>& args) {
    if (args.size() != 1) throw UsageError{"usage: heliora-cli project show FILE"};
    CProjectData project;
    if (!Load(args[0], project)) return kExitError;
    JsonWriter json;
    json.BeginObject();
    WriteSite(json, project.m_AParam);
    WriteRefraction(json, project.m_RParam);
    WriteYield(json, project.m_YParam);
    json.Member("reserved", project.m_nReserved);
    json.EndObject();
    std::cout << json.Text();
    return kExitOk;
}

int Resave(const std::vector<std::string>& args) {
    if (args.size() != 2) throw UsageError{"usage: heliora-cli project resave IN OUT"};
    CProjectData project;
    if (!Load(args[0], project)) return kExitError;
    return Save(project, args[1]);
}

}  // namespace

int RunProjectCommand(std::vector<std::string> args) {
    const std::string sub = args.empty() ? "" : args[0];
    if (!args.empty()) args.erase(args.begin());
    if (sub == "new") return New(args);
    if (sub == "show") return Show(args);
    if (sub == "resave") return Resave(args);
    throw UsageError{"usage: heliora-cli project (new FILE [--date YYYY-MM-DD] | show FILE | resave IN OUT)"};
}
