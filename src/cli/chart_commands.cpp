// heliora-cli sunpath, horizon and render: the day trajectories, horizon profiles and
// the sun chart as the program computes and draws them.
#include <QGuiApplication>

#include <functional>
#include <iostream>

#include "charts/bar_wnd.h"
#include "charts/refr_curve_wnd.h"
#include "charts/yield_view.h"
#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "cli/command_line.h"
#include "platform/chart_export.h"
#include "platform/numeric_locale.h"
#include "project/text.h"
#include "charts/sun_workspace.h"

namespace {

// The main dialog's client area at 96 dpi: 580 dialog units of 1.5 pixels.
constexpr Rect kDialogClient{0, 0, 870, 0};
// The refraction dialog's client area at 96 dpi: 550 × 389 dialog units.
constexpr Rect kRefractionDialogClient{0, 0, 825, 632};
// The yield dialog's client area at 96 dpi: 592 × 532 dialog units.
constexpr Rect kYieldDialogClient{0, 0, 888, 865};

// The tracker options of the sun chart: single-axis trackers, whose rotation it draws and
// exports; nothing without --tracker.
FieldMount RotationMountOf(const CommandLine& line, const std::optional<WeatherChoices>& settings = std::nullopt,
                           const CYParam& yield = CYParam()) {
    const FieldMount mount = TrackerOptionsOn(CommandLineOptions(line), settings, yield);
    if (mount.mount != Mount::kTwoAxis) return mount;
    if (line.IsSet("tracker")) throw UsageError{"the sun chart shows a single-axis tracker's rotation: --tracker single"};
    return {};  // a two-axis tracker of the settings turns no rotation to draw
}

// The length test must come first: for "a" and ".pdf" the unsigned difference 1 − 4 would wrap
// round and compare would throw. The match is case-sensitive, so ".PNG" does not count as ".png".
bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A chart written to its file: by the chart, its page's orientation and its window.
using ChartWriter = std::function<FileResult(CChartWnd& chart, int orientation, const Rect& window)>;

// The yield chart as the yield dialog shows it after the run, at 96 dpi; nothing where the
// run is refused (its messages printed).
std::optional<FileResult> RenderYieldChart(SunWorkspace& workspace, int kind, const FieldMount& mount,
                                           const ChartWriter& write) {
    CYieldView view;
    CBarWnd chart;
    Rect window;
    chart.m_layout.ComputeLayout(kYieldDialogClient, 250, 744, 0, window);
    chart.m_pResources = &workspace.m_resources;
    chart.m_pAParam = &workspace.m_project.m_AParam;
    chart.m_pYParam = &workspace.m_project.m_YParam;
    chart.m_pView = &view;
    chart.OnCreate(ClientRectOf(window));
    if (!RunYieldOnProject(workspace, kind, chart.m_layout.m_nPlotHeight, view, mount)) return std::nullopt;
    return write(chart, 2, window);
}

// The refraction chart as the refraction dialog shows it after its Calculate, at 96 dpi;
// nothing where the stack's texts are refused (their messages printed).
std::optional<FileResult> RenderRefractionChart(SunWorkspace& workspace, const ChartWriter& write) {
    CProjectData& project = workspace.m_project;
    if (!TakeIndexTextsReporting(project.m_RParam)) return std::nullopt;
    CRefrCurveWnd chart;
    Rect window;
    chart.m_layout.ComputeLayout(kRefractionDialogClient, 450, 450, 1, window);
    chart.m_pResources = &workspace.m_resources;
    chart.m_pAParam = &project.m_AParam;
    chart.m_pRParam = &project.m_RParam;
    chart.OnCreate(ClientRectOf(window));
    FillRefractionCurves(project.m_RParam, chart);
    return write(chart, 1, window);
}

}  // namespace

int RunSunpathCommand(std::vector<std::string> args) {
    const char* usage =
        "usage: heliora-cli sunpath [FILE] [--date YYYY-MM-DD] [--dst 0|1] [--csv [--shading-lines] [--tracker single "
        "[--axis-tilt T] [--axis-azimuth A] [--max-angle M] [--backtrack 0|1] [--cross-axis-tilt S]]] [--no-settings]";
    const CommandLine line(usage, args, WithTrackerOptions({"date", "dst"}), {"csv", "shading-lines", "no-settings"});
    const ProjectOptions options = ProjectOptionsOf(line);
    const bool csv = line.IsSet("csv");
    const bool tracked = SettingsMayApply(options) ? line.IsSet("tracker") : RotationMountOf(line).mount != Mount::kFixed;
    if (!csv && (tracked || line.IsSet("shading-lines"))) throw UsageError{usage};
    StderrMessages messages;
    SunWorkspace workspace(messages);
    workspace.CreateChart(kDialogClient);
    std::optional<WeatherChoices> settings;
    if (!PrepareProject(options, workspace, &settings) || !CheckSiteReporting(workspace)) return kExitError;
    const FieldMount mount = RotationMountOf(line, settings, workspace.m_project.m_YParam);
    if (csv) {
        // The CSV carries the rotation and the lines the chart would show.
        workspace.m_chart.m_trackerRotation.m_bVisible = true;
        workspace.m_chart.m_shadingLines.m_bVisible = line.IsSet("shading-lines");
        workspace.SetFieldMount(mount);
        workspace.ComputeSunPaths();
        std::cout << workspace.SunPathsCsv();
        return kExitOk;
    }

    // The SPA's azimuth and zenith angle in degrees, as it returned them for each sample.
    std::vector<std::pair<double, double>> angles(4 * kCurvePoints);
    workspace.m_calc.m_onSample = [&](int curve, int i, const SpaData& spa) {
        angles[curve * kCurvePoints + i] = {spa.azimuth, spa.incidence};
    };
    workspace.ComputeSunPaths();
    std::string out;
    for (int curve = CURVE_DEC21; curve <= CURVE_DATE; ++curve) {
        for (int i = 0; i < kCurvePoints; ++i) {
            const CurvePoint& point = workspace.m_chart.m_aCurves[curve].m_aPoints[i];
            const CurveSample& sample = workspace.m_project.m_aCurveSamples[curve].m_aSamples[i];
            const auto [azimuth, zenith] = angles[curve * kCurvePoints + i];
            out += std::to_string(curve) + '\t' + std::to_string(i) + '\t' + FormatDouble(azimuth, 10) + '\t' +
                   FormatDouble(zenith, 10) + '\t' + std::to_string(point.m_nX) + '\t' + std::to_string(point.m_nY) +
                   '\t' + FormatDouble(point.m_dValue, 10) + '\t' + (sample.m_bShaded ? "1" : "0") + '\n';
        }
    }
    std::cout << out;
    return kExitOk;
}

int RunHorizonCommand(std::vector<std::string> args) {
    const CommandLine line("usage: heliora-cli horizon FILE", args, {});
    if (line.Positional().size() != 1) line.Refuse();
    StderrMessages messages;
    SunWorkspace workspace(messages);
    CAParam& site = workspace.m_project.m_AParam;
    site.m_strHorizonPath = FromUtf8(line.Positional().front());
    // The read fills both the chart's horizon record and the project's horizon samples, which the
    // table below puts side by side. No chart window is created for this.
    if (!workspace.m_horizon.ReadFile(site.m_strHorizonPath)) return kExitError;
    const CurveRecord& profile = workspace.m_chart.m_aCurves[CURVE_HORIZON];
    const CurveSamples& samples = workspace.m_project.m_aCurveSamples[CURVE_HORIZON];
    std::string out;
    for (int j = 0; j < kCurvePoints; ++j) {
        const CurvePoint& point = profile.m_aPoints[j];
        out += std::to_string(j) + '\t' + std::to_string(point.m_nX) + '\t' + std::to_string(point.m_nY) + '\t' +
               FormatDouble(point.m_dValue, 10) + '\t' + FormatDouble(samples.m_aSamples[j].m_dZenithDeg, 10) + '\n';
    }
    std::cout << out;
    return kExitOk;
}

int RunRenderCommand(std::vector<std::string> args) {
    const char* usage =
        "usage: heliora-cli render [FILE] --chart sun|refraction|yield [--day|--month|--year] [--polar] "
        "--out PATH.png|.svg|.pdf [--date YYYY-MM-DD]\n"
        "       [--shading-lines] [--tracker single [--axis-tilt T] [--axis-azimuth A] [--max-angle M] [--backtrack 0|1] "
        "[--cross-axis-tilt S]] (the sun chart's rows' shading lines and tracker rotation) [--no-settings]";
    const CommandLine line(usage, args, WithTrackerOptions({"date", "dst", "chart", "out"}),
                           {"day", "month", "year", "polar", "shading-lines", "no-settings"});
    FieldMount mount = SettingsMayApply(ProjectOptionsOf(line)) ? FieldMount{} : RotationMountOf(line);
    if (line.IsSet("tracker")) mount.mount = Mount::kSingleAxis;  // (its kind for the checks below)
    const ProjectOptions options = ProjectOptionsOf(line);
    const std::string chartName = line.Value("chart").value_or("");
    const std::string out = line.Value("out").value_or("");
    const int kind = line.RunKind();
    const bool polar = line.IsSet("polar");
    const bool yield = chartName == "yield";
    if ((chartName != "sun" && chartName != "refraction" && !yield) || out.empty() || yield != (kind >= 0) ||
        (polar && chartName != "sun") || (mount.mount != Mount::kFixed && (chartName != "sun" || polar)) ||
        (line.IsSet("shading-lines") && chartName != "sun"))
        throw UsageError{usage};
    const bool pdf = EndsWith(out, ".pdf");
    if (!pdf && !EndsWith(out, ".png") && !EndsWith(out, ".svg")) throw UsageError{usage};

    // Drawing needs the font database of a GUI application, not a display. Qt's own
    // notes about the desktop session are no business of a batch run.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toStdString() << '\n';
    });
    int argc = 1;
    char name[] = "heliora-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    UseCNumbers();

    StderrMessages messages;
    SunWorkspace workspace(messages);
    workspace.CreateChart(kDialogClient);
    std::optional<WeatherChoices> settings;
    if (!PrepareProject(options, workspace, &settings)) return kExitError;
    if (chartName == "sun" && !polar) mount = RotationMountOf(line, settings, workspace.m_project.m_YParam);
    if (const std::optional<std::u16string> refusal = OutputTargetRefusal(
            out, {options.file.value_or(""), ToUtf8(workspace.m_project.m_AParam.m_strHorizonPath)})) {
        PrintMessage(*refusal);
        return kExitError;
    }

    // The files' titles name the chart, as the windows' exports do.
    const std::u16string title = chartName == "sun" ? u"Sun Paths" : yield ? u"Yield" : u"Refraction";
    const auto write = [&](CChartWnd& chart, int orientation, const Rect& window) {
        return pdf                     ? ExportChartPdf(chart, orientation, title, out)
               : EndsWith(out, ".png") ? ExportChartPng(chart, window, out)
                                       : ExportChartSvg(chart, window, title, out);
    };
    std::optional<FileResult> result;
    if (chartName == "sun") {
        if (!CheckSiteReporting(workspace)) return kExitError;
        workspace.m_chart.m_trackerRotation.m_bVisible = mount.mount != Mount::kFixed;
        workspace.m_chart.m_shadingLines.m_bVisible = line.IsSet("shading-lines");
        workspace.SetFieldMount(mount);
        workspace.ComputeSunPaths();
        workspace.m_chart.m_bPolar = polar;
        result = write(workspace.m_chart, 2, workspace.m_rcChartWindow);
    } else if (yield) {
        // (The mount of the project's settings: the line gives none for this chart.)
        result = RenderYieldChart(workspace, kind, TrackerOptionsOn(CommandLineOptions(line), settings,
                                                                     workspace.m_project.m_YParam), write);
    } else {
        result = RenderRefractionChart(workspace, write);
    }
    if (!result) return kExitError;
    if (!result->m_bOk) {
        PrintMessage(result->m_strMessage);
        return kExitError;
    }
    return kExitOk;
}
