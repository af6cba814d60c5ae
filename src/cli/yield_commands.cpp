// heliora-cli optics and yield: the layer-stack optics table and the yield runs.
#include <iostream>

#include "charts/refr_curve_wnd.h"
#include "charts/yield_view.h"
#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "cli/json_writer.h"
#include "optics/stack_optics.h"
#include "project/text.h"
#include "project/units.h"
#include "yield/yield_calc.h"
#include "charts/sun_workspace.h"
#include "yield/yield_validation.h"

namespace {

// The yield chart's plot height at 96 dpi.
constexpr int kDefaultPlotHeight = 250;

void WriteCurve(JsonWriter& json, const char* key, const CurveRecord& curve) {
    json.Key(key);
    json.BeginArray();
    for (const CurvePoint& point : curve.m_aPoints) {
        json.BeginArray();
        json.Value(point.m_nX);
        json.Value(point.m_nY);
        json.Value(point.m_dValue);
        json.EndArray();
    }
    json.EndArray();
}

void WriteSeries(JsonWriter& json, const CYieldSeries& series) {
    json.Key("series");
    json.BeginObject();
    json.Member("name", series.m_strName);
    json.Member("unit", series.m_strUnit);
    json.Member("axis_max", series.m_dAxisMax);
    json.Member("axis_max_shown", series.m_dAxisMaxShown);
    json.Member("divisions", series.m_nDivisions);
    json.Member("values", series.m_nValues);
    json.Member("mean", series.m_dMean);
    json.Member("mean_height", series.m_nMeanHeight);
    json.Key("bars");
    json.BeginArray();
    for (int b = 0; b < series.m_nSlots; ++b) {
        const CYieldBar& bar = series.m_aBar[b];
        json.BeginObject();
        json.Member("raw", bar.m_dRaw);
        json.Member("energy", bar.m_dEnergy);
        json.Member("height", bar.m_nHeight);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

}  // namespace

int RunOpticsCommand(std::vector<std::string> args) {
    const ProjectOptions options = ParseProjectOptions(args, {});
    bool fromTexts = false, csv = false;
    for (const std::string& arg : args) {
        if (arg == "--from-texts" && !fromTexts)
            fromTexts = true;
        else if (arg == "--csv" && !csv)
            csv = true;
        else
            throw UsageError{"usage: heliora-cli optics [FILE] [--from-texts] [--csv]"};
    }
    StderrMessages messages;
    SunWorkspace workspace(messages);
    if (!PrepareProject(options, workspace)) return kExitError;
    CRParam& param = workspace.m_project.m_RParam;
    if (fromTexts ? !TakeIndexTextsReporting(param) : !CheckIndexNumbersReporting(param)) return kExitError;
    if (csv) {
        CRefrCurveWnd chart;
        FillRefractionCurves(param, chart);
        std::cout << RefractionCsv(chart);
        return kExitOk;
    }

    std::string out;
    StackOptics optics;
    for (int angle = 0; angle <= 90; ++angle) {
        CalcStackOptics(param, ToRadians(angle), optics);
        out += std::to_string(angle) + '\t' + FormatDouble(ToDegrees(optics.m_dPhiCell)) + '\t' +
               FormatDouble(optics.m_dTransmission) + '\t' + FormatDouble(optics.m_dConvertiblePower) + '\n';
    }
    std::cout << out;
    return kExitOk;
}

YieldResult RunYieldKind(CYieldCalc& calc, int kind) {
    return kind == YIELD_DAY     ? calc.RunDayYield()
           : kind == YIELD_MONTH ? *calc.RunMonthYield(nullptr)
                                 : *calc.RunYearYield(nullptr);
}

std::optional<YieldResult> RunYieldOnProject(SunWorkspace& workspace, int kind, int plotHeight, CYieldView& view) {
    CProjectData& project = workspace.m_project;
    const YieldValidation validation = ValidateYieldInputs(project.m_AParam, project.m_RParam, project.m_YParam);
    if (!validation.Ok()) {
        for (const std::u16string& message : validation.m_aMessages) PrintMessage(message);
        return std::nullopt;
    }
    CYParam& y = project.m_YParam;
    ShowConfiguration(y);
    CYieldCalc calc({project.m_AParam, project.m_RParam, y, project.m_aCurveSamples[CURVE_HORIZON]});
    const YieldResult result = RunYieldKind(calc, kind);
    view.ShowRun(result, y, workspace.m_chart.m_aCurves, plotHeight);
    return result;
}

int RunYieldCommand(std::vector<std::string> args) {
    const char* usage =
        "usage: heliora-cli yield [FILE] (--day | --month | --year) [--date YYYY-MM-DD] [--height H] [--csv]\n"
        "       heliora-cli yield --sites SITES.csv (--day | --month | --year) [--date YYYY-MM-DD] [FILE]";
    const ProjectOptions options = ParseProjectOptions(args, {"--date", "--dst"}, {"--height", "--sites"});
    int kind = -1;
    std::optional<std::string> sites;
    int plotHeight = kDefaultPlotHeight;
    bool csv = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const int runKind = RunKindOption(arg);
        if (runKind >= 0 && kind < 0) {
            kind = runKind;
        } else if (arg == "--csv" && !csv) {
            csv = true;
        } else if (arg == "--sites" && i + 1 < args.size() && !sites) {
            sites = args[++i];
        } else if (arg == "--height" && i + 1 < args.size() && ParseInteger(args[i + 1], plotHeight) && plotHeight > 0) {
            ++i;
        } else {
            throw UsageError{usage};
        }
    }
    if (kind < 0) throw UsageError{usage};
    if (sites) {
        // A CSV line a site: --height and --csv have nothing to change there.
        if (csv || plotHeight != kDefaultPlotHeight) throw UsageError{usage};
        return RunYieldSitesCommand(*sites, kind, options);
    }

    StderrMessages messages;
    SunWorkspace workspace(messages);
    workspace.CreateChart({0, 0, 870, 0});
    if (!PrepareProject(options, workspace)) return kExitError;
    CYieldView view;
    const std::optional<YieldResult> result = RunYieldOnProject(workspace, kind, plotHeight, view);
    if (!result) return kExitError;

    if (csv) {
        std::cout << view.SeriesCsv();
        return kExitOk;
    }
    const CYParam& y = workspace.m_project.m_YParam;
    JsonWriter json;
    json.BeginObject();
    json.Member("kind", y.m_strYieldKind);
    json.Member("yield_kwh", y.m_dYield);
    json.Member("text", y.m_strYield);
    json.Member("unit", y.m_strYieldUnit);
    json.Member("calibration", result->m_dCalibration);
    json.Member("day_length", result->m_dDayLength);
    WriteSeries(json, view.m_aSeries[view.m_nCurrentSeries]);
    if (kind == 0) {
        WriteCurve(json, "curve_power", workspace.m_chart.m_aCurves[CURVE_POWER]);
        WriteCurve(json, "curve_radiation", workspace.m_chart.m_aCurves[CURVE_RADIATION]);
    }
    json.EndObject();
    std::cout << json.Text();
    return kExitOk;
}
