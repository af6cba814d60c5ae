// heliora-cli optics and yield: the layer-stack optics table and the yield runs.
#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>

#include "charts/refr_curve_wnd.h"
#include "charts/yield_view.h"
#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "cli/command_line.h"
#include "optics/physical_optics.h"
#include "optics/stack_optics.h"
#include "project/text.h"
#include "project/units.h"
#include "yield/yield_calc.h"
#include "charts/sun_workspace.h"
#include "yield/yield_validation.h"

namespace {

// The yield chart's plot height at 96 dpi.
constexpr int kDefaultPlotHeight = 250;

using Json = nlohmann::ordered_json;

// A curve record's points as [x, y, value] triples.
Json CurveJson(const CurveRecord& curve) {
    // An explicit array keeps a curve without points as [] instead of null.
    Json points = Json::array();
    for (const CurvePoint& point : curve.m_aPoints) points.push_back({point.m_nX, point.m_nY, point.m_dValue});
    return points;
}

// Turns one series of the yield view into JSON, with the axis and mean figures as the view holds
// them, so it is meant for a view that ShowRun has filled.
Json SeriesJson(const CYieldSeries& series) {
    Json bars = Json::array();
    // The loop runs over the series' slots, not over m_nValues, which is written out separately; a
    // slot's position in the array is its place in the chart.
    for (int b = 0; b < series.m_nSlots; ++b) {
        const CYieldBar& bar = series.m_aBar[b];
        bars.push_back({{"raw", bar.m_dRaw}, {"energy", bar.m_dEnergy}, {"height", bar.m_nHeight}});
    }
    return {{"name", ToUtf8(series.m_strName)},
            {"unit", ToUtf8(series.m_strUnit)},
            {"axis_max", series.m_dAxisMax},
            {"axis_max_shown", series.m_dAxisMaxShown},
            {"divisions", series.m_nDivisions},
            {"values", series.m_nValues},
            {"mean", series.m_dMean},
            {"mean_height", series.m_nMeanHeight},
            {"bars", bars}};
}

}  // namespace

// Prints one of two things for a project's layer stack: the chart's curves as CSV, or a table by
// whole degrees from either the coating-factor model or the physical one.
int RunOpticsCommand(std::vector<std::string> args) {
    const CommandLine line("usage: heliora-cli optics [FILE] [--from-texts] [--csv | --physical [--absorption KL]]", args,
                           {"absorption"}, {"from-texts", "csv", "physical"});
    const ProjectOptions options = ProjectOptionsOf(line);
    const bool fromTexts = line.IsSet("from-texts"), csv = line.IsSet("csv"), physical = line.IsSet("physical");
    // The chart's export is the coating-factor model's; the glass's absorption belongs to the physical one.
    if ((csv && physical) || (line.IsSet("absorption") && !physical)) line.Refuse();
    // Without the option the default of 0.004 · 2 = 0.008 is used; a given value has to lie in 0 …
    // 1.
    const double absorption = NumberOption(line.Value("absorption"), kDefaultGlassAbsorption, 0, 1, "--absorption");
    // Declared ahead of the workspace that is constructed with it, so it is destroyed after the
    // workspace.
    StderrMessages messages;
    SunWorkspace workspace(messages);
    if (!PrepareProject(options, workspace)) return kExitError;
    // A reference into the project, so that index numbers taken from the texts in the next step
    // are the ones the curves and the table are computed with.
    CRParam& param = workspace.m_project.m_RParam;
    // With --from-texts the numbers are first replaced by what the texts say; otherwise the stored
    // numbers are only checked. Either way a failed check ends the command before anything is
    // printed to standard output.
    if (fromTexts ? !TakeIndexTextsReporting(param) : !CheckIndexNumbersReporting(param)) return kExitError;
    if (csv) {
        CRefrCurveWnd chart;
        FillRefractionCurves(param, chart);
        std::cout << RefractionCsv(chart);
        return kExitOk;
    }

    std::string out;
    StackOptics optics;
    // Both ends count, which makes 91 lines without a header: angle, angle at the cell,
    // transmission and convertible power, parted by tabs. The last is the transmission times the
    // cosine of the angle, so equal to it at 0° and half of it at 60°.
    for (int angle = 0; angle <= 90; ++angle) {
        if (physical)
            optics = PhysicalStackOptics(param, ToRadians(angle), absorption);
        else
            CalcStackOptics(param, ToRadians(angle), optics);
        out += std::to_string(angle) + '\t' + FormatDouble(ToDegrees(optics.m_dPhiCell)) + '\t' +
               FormatDouble(optics.m_dTransmission) + '\t' + FormatDouble(optics.m_dConvertiblePower) + '\n';
    }
    std::cout << out;
    return kExitOk;
}

// Anything but day or month runs the year, so a caller has to reject a negative kind first, as
// RunYieldCommand does. The month and year runs return a result that must be dereferenced, the day
// run the result itself.
YieldResult RunYieldKind(CYieldCalc& calc, int kind) {
    return kind == YIELD_DAY     ? calc.RunDayYield()
           : kind == YIELD_MONTH ? *calc.RunMonthYield(nullptr)
                                 : *calc.RunYearYield(nullptr);
}

// Prints every message before looking at the verdict, so inputs that pass can still produce
// messages. The configuration is shown only for inputs that passed.
bool CheckYieldReporting(CProjectData& project) {
    const YieldValidation validation = ValidateYieldInputs(project.m_AParam, project.m_RParam, project.m_YParam);
    for (const std::u16string& message : validation.m_aMessages) PrintMessage(message);
    if (!validation.Ok()) return false;
    ShowConfiguration(project.m_YParam);
    return true;
}

// Checks the inputs, runs the calculation and hands the result to the view, in that order. An
// empty return means the check failed and the view was left untouched.
std::optional<YieldResult> RunYieldOnProject(SunWorkspace& workspace, int kind, int plotHeight, CYieldView& view,
                                             const FieldMount& mount) {
    CProjectData& project = workspace.m_project;
    if (!CheckYieldReporting(project)) return std::nullopt;
    // A reference, not a copy: RunYieldCommand reads the yield, its text and its unit from this
    // same record after the run.
    CYParam& y = project.m_YParam;
    CYieldCalc calc({project.m_AParam, project.m_RParam, y, project.m_aCurveSamples[CURVE_HORIZON]}, YieldPath::kFast, mount);
    const YieldResult result = RunYieldKind(calc, kind);
    // The view's series and the chart's curves are read by the caller for its output, so this has
    // to come before the return even though no window is involved here.
    view.ShowRun(result, y, workspace.m_chart.m_aCurves, plotHeight);
    return result;
}

namespace {

// yield --sites's options beside the run kind and the project: the table, the shard, the
// output and the weather batch's own.
SitesOptions SitesOptionsOf(const CommandLine& line, const std::string& sites, const FieldMount& mount,
                            const OptionTexts& given, const WeatherOptions& weather) {
    // The batch holds only a pointer to the option texts, so given has to outlive it; in
    // RunYieldCommand it is a local that lasts until the sites command has returned.
    SitesOptions batch{.path = sites, .quiet = line.IsSet("quiet"), .mount = mount, .texts = &given,
                       .weatherDir = line.Value("weather-dir"), .weather = weather, .out = line.Value("out")};
    // Without the option the batch keeps its own default. The lower bound also protects the cast
    // below, where -1 would turn into a huge size_t.
    if (const std::optional<std::string> files = line.Value("cache-files")) {
        int number = 0;
        if (!ParseInteger(*files, number) || number < 1)
            throw UsageError{"--cache-files takes a whole number from 1, not '" + *files + "'"};
        batch.cacheFiles = static_cast<size_t>(number);
    }
    if (const std::optional<std::string> km = line.Value("max-distance")) {
        double number = 0;
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // as well.
        if (!ParseNumber(*km, number) || !(number >= 0 && number <= 20040))
            throw UsageError{"--max-distance takes a distance in km from 0 to 20040, not '" + *km + "'"};
        batch.maxDistanceKm = number;
    }
    batch.allowDistantWeather = line.IsSet("allow-distant-weather");
    // The shard count is passed along as an optional, since it may be absent; given without
    // --shard it has nothing to apply to and is refused.
    if (const std::optional<std::string> shard = line.Value("shard"))
        ParseShard(*shard, line.Value("shard-count"), batch.shard, batch.shardCount);
    else if (line.IsSet("shard-count"))
        throw UsageError{"--shard-count goes with --shard auto"};
    return batch;
}

}  // namespace

// Sorts the options into groups, then takes one of three ways: one weather file, a batch of sites,
// or a plain run on the project. Each way refuses the groups it can't use before any project is
// prepared, so an option is never silently ignored.
int RunYieldCommand(std::vector<std::string> args) {
    const char* usage =
        "usage: heliora-cli yield [FILE] (--day | --month | --year) [--date YYYY-MM-DD] [--height H] [--csv]\n"
        "       heliora-cli yield --sites SITES.csv|- (--day | --month | --year) [--date YYYY-MM-DD]\n"
        "         [--shard K/N | --shard auto [--shard-count N]] [--out OUT.csv] [--quiet] [--weather-dir DIR\n"
        "         [--cache-files K] [--max-distance KM | --allow-distant-weather] [WEATHER OPTIONS]] [FILE]\n"
        "       heliora-cli yield [FILE] (--day | --month | --year) --weather W [--sky perez|haydavies|isotropic]\n"
        "         [--albedo A] [--loss L] [--gamma G] [--optics physical|part] [--u0 U0] [--u1 U1] [--hourly] [--csv]\n"
        "         [--tracker single|dual [--axis-tilt T] [--axis-azimuth A] [--max-angle M] [--backtrack 0|1]\n"
        "         [--cross-axis-tilt S]] [--bifacial [--bifaciality F] [--height-above-ground H] [--rear-loss L]]\n"
        "         [--module simple|huld [--cell-type csi|cis|cdte]] [--dc-loss P] [--dc-ac R]\n"
        "         [--collector ETA0,A1,A2 [--fluid-temperature T]] [--gaps refuse|skip] [--date YYYY-MM-DD]\n"
        "         [--columns time=C,ghi=C,dni=C,dhi=C[,temp_air=C][,wind_speed=C][,albedo=C] --time-zone Z\n"
        "         --label start|middle|end [--temp-air T] [--wind-speed W]] (a measured table at the project's site)\n"
        "       (FILE's settings kept beside it, FILE.heliora-weather, are read as the windows read them: the mount,\n"
        "       the weather and model choices; the options given apply on them; --no-settings reads none)";
    // The option lists shared with other commands are appended to this command's own, so a name
    // added to kWeatherValuedOptions or kTableOptions is accepted here and also counted in the
    // group checks below.
    std::vector<std::string> valued = WithTrackerOptions(
        {"date", "dst", "height", "sites", "shard", "weather", "weather-dir", "shard-count", "out", "cache-files",
         "max-distance"});
    valued.insert(valued.end(), kWeatherValuedOptions.begin(), kWeatherValuedOptions.end());
    valued.insert(valued.end(), kTableOptions.begin(), kTableOptions.end());
    std::vector<std::string> switches = {"day", "month", "year", "csv", "quiet", "hourly", "losses",
                                         "allow-distant-weather", "no-settings"};
    switches.insert(switches.end(), kWeatherFlags.begin(), kWeatherFlags.end());
    const CommandLine line(usage, args, valued, switches);
    const ProjectOptions options = ProjectOptionsOf(line);
    const int kind = line.RunKind();
    const std::optional<std::string> sites = line.Value("sites");
    const bool csv = line.IsSet("csv");
    int plotHeight = kDefaultPlotHeight;
    // The parser writes straight into plotHeight, which keeps its default of 250 when --height is
    // absent; zero and negative heights are refused.
    if (const std::optional<std::string> height = line.Value("height"))
        if (!ParseInteger(*height, plotHeight) || plotHeight <= 0) line.Refuse();
    // A negative kind means no usable choice of run; RunYieldKind would otherwise treat it as a
    // year.
    if (kind < 0) line.Refuse();
    bool weatherOptions = line.IsSet("hourly") || line.IsSet("losses");
    // (A measured table's options go with --weather only.)
    const bool tableOptions = std::any_of(kTableOptions.begin(), kTableOptions.end(),
                                          [&](const std::string& name) { return line.IsSet(name); });
    for (const std::vector<std::string>* names : {&kWeatherValuedOptions, &kWeatherFlags})
        for (const std::string& name : *names) weatherOptions = weatherOptions || line.IsSet(name);
    // Kept as a named local because the weather command and the batch both receive its address.
    const CommandLineOptions given(line);
    // When settings kept beside the project may apply, an option can't be judged alone yet, so the
    // choices here stay at their defaults and the texts in given are passed on to be applied
    // later.
    const bool deferred = SettingsMayApply(options);  // the options are checked on the settings
    const WeatherOptions weatherChoices = deferred ? WeatherOptions{} : WeatherOptionsOf(given);
    // A lambda, so that the table options are only interpreted once --weather is known to be
    // there.
    const auto weatherCommand = [&](const std::string& path) {
        return WeatherCommand{path, weatherChoices, &given, line.IsSet("hourly"), csv, line.IsSet("losses"),
                              TableReadingOf(line)};
    };
    const bool batchOptions = line.IsSet("shard") || line.IsSet("shard-count") || line.IsSet("quiet") ||
                              line.IsSet("out") || line.IsSet("weather-dir") || line.IsSet("cache-files") ||
                              line.IsSet("max-distance") || line.IsSet("allow-distant-weather");
    if (const std::optional<std::string> weather = line.Value("weather")) {
        // One file, one run: no batch options; the hourly table and the loss diagram are CSV already.
        if (sites || line.IsSet("height") || batchOptions || csv + line.IsSet("hourly") + line.IsSet("losses") > 1)
            line.Refuse();
        return RunYieldWeatherCommand(weatherCommand(*weather), kind, options);
    }
    // Used by the sites batch only; the plain run works out its mount again once the settings are
    // loaded.
    const FieldMount mount = deferred ? FieldMount{} : TrackerOptionsOf(line);
    if (sites) {
        // A CSV line a site: --height and --csv have nothing to change there, nor the hourly
        // table and the loss diagram; weather options need the sites' weather.
        const std::optional<std::string> weatherDir = line.Value("weather-dir");
        // These options choose among the files of a weather directory, so like the model choices
        // they are refused without --weather-dir: --albedo 0.2 alone with --sites ends in the
        // usage text.
        const bool weatherBatchOptions =
            line.IsSet("cache-files") || line.IsSet("max-distance") || line.IsSet("allow-distant-weather");
        if (csv || tableOptions || line.IsSet("height") || line.IsSet("hourly") || line.IsSet("losses") ||
            ((weatherOptions || weatherBatchOptions) && !weatherDir) ||
            (line.IsSet("max-distance") && line.IsSet("allow-distant-weather")))
            line.Refuse();
        const SitesOptions batch = SitesOptionsOf(line, *sites, mount, given, weatherChoices);
        return RunYieldSitesCommand(batch, kind, options);
    }
    // The plain run uses no weather, no batch and no table, so whatever is left of those groups is
    // refused here.
    if (weatherOptions || batchOptions || tableOptions) line.Refuse();

    StderrMessages messages;
    SunWorkspace workspace(messages);
    workspace.CreateChart({0, 0, 870, 0});
    std::optional<WeatherChoices> settings;
    // Fills the project and, through the pointer, the settings, so it must come before the mount
    // is worked out from both in the call below.
    if (!PrepareProject(options, workspace, &settings)) return kExitError;
    CYieldView view;
    const std::optional<YieldResult> result = RunYieldOnProject(
        workspace, kind, plotHeight, view, TrackerOptionsOn(given, settings, workspace.m_project.m_YParam));
    if (!result) return kExitError;

    if (csv) {
        // The CSV comes from the series the view was given in ShowRun, not from the result
        // directly.
        std::cout << view.SeriesCsv();
        return kExitOk;
    }
    const CYParam& y = workspace.m_project.m_YParam;
    // The totals and their texts come from the project's record, the calibration and day length
    // from the result, and the bars from the series the view currently shows.
    Json json = {{"kind", ToUtf8(y.m_strYieldKind)},
                 {"yield_kwh", y.m_dYield},
                 {"text", ToUtf8(y.m_strYield)},
                 {"unit", ToUtf8(y.m_strYieldUnit)},
                 {"calibration", result->m_dCalibration},
                 {"day_length", result->m_dDayLength},
                 {"series", SeriesJson(view.m_aSeries[view.m_nCurrentSeries])}};
    // Only a day run adds the power and radiation curves; month and year output lacks both keys,
    // so a reader of the JSON has to test for them.
    if (kind == YIELD_DAY) {
        json["curve_power"] = CurveJson(workspace.m_chart.m_aCurves[CURVE_POWER]);
        json["curve_radiation"] = CurveJson(workspace.m_chart.m_aCurves[CURVE_RADIATION]);
    }
    std::cout << json.dump(2) << '\n';
    return kExitOk;
}
