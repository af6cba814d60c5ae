/*
 * Turns a run's choices, given as texts by name, into typed and range-checked settings.
 * WeatherOptionsOf starts from a copy of its base, replaces what the texts give, and hands the
 * tracker, bifacial and chain parts to functions that work the same way. Numbers end in
 * NumberOption and words in NameOption, which return the fallback for an absent text and throw
 * OptionError for one they refuse. Checks that one option needs another run on the merged
 * settings, so a base that already has the needed part lets its companions stand alone.
 */
#include "weather/run_options.h"

#include <algorithm>
#include <cmath>

#include "project/text.h"

namespace {

// A per cent option within its range, as the weather window and its choices file take it.
// A value whose size lies below `fractionBelow` (but not 0) is the fraction the option took
// before (0.14 for 14 %): refused, so that it is not taken for a hundredth of what was meant.
double PercentOption(const OptionTexts& options, const char* key, double fallback, double lo, double hi,
                     double fractionBelow) {
    const std::optional<std::string> text = options.Value(key);
    const double value = NumberOption(text, fallback, lo, hi, options.Shown(key));
    // Only a given text is tested, so a small fallback from the base passes. With `fractionBelow`
    // 1, "0.14" is refused while "0" and "1" are taken; with 0.05, "-0.004" is refused and "-0.4"
    // taken.
    if (text && value != 0 && std::fabs(value) < fractionBelow)
        throw OptionError{FormatUtf8("%s takes per cent, not the fraction '%s' (14 for 14 %%)", options.Shown(key).c_str(),
                                     text->c_str())};
    return value;
}

// A number option by its key, shown as the front end shows it.
double Number(const OptionTexts& options, const char* key, double fallback, double lo, double hi) {
    return NumberOption(options.Value(key), fallback, lo, hi, options.Shown(key));
}

// "ETA0,A1,A2": η0 0 … 1, a1 0 … 20 W/m²K, a2 0 … 1 W/m²K².
CollectorCurve CollectorOption(const std::string& text, const std::string& shown) {
    const std::vector<std::string> parts = CommaFields(text);
    // CommaFields keeps empty fields, so this settles the count alone: "0.78,3.5" has two parts
    // and is refused here, while the content of each part is left to NumberOption.
    if (parts.size() != 3) throw OptionError{shown + " takes ETA0,A1,A2, not '" + text + "'"};
    // The fallback 0 is never returned, because each part is a text that is present.
    return {NumberOption(parts[0], 0, 0, 1, shown + "'s ETA0"), NumberOption(parts[1], 0, 0, 20, shown + "'s A1"),
            NumberOption(parts[2], 0, 0, 1, shown + "'s A2")};
}

// "P", the DC losses as one figure (the others'), or "S,W,M,O": soiling, wiring, mismatch and
// the others, each 0 … 100 %.
DcLosses DcLossOption(const std::string& text, const std::string& shown) {
    const std::vector<std::string> parts = CommaFields(text);
    // All four start at 0, so a single figure stands for the whole loss: "3" gives 3 % to the
    // others and nothing to soiling, wiring and mismatch.
    DcLosses losses{0, 0, 0, 0};
    if (parts.size() == 1) {
        losses.otherPercent = NumberOption(parts[0], 0, 0, 100, shown);
        return losses;
    }
    if (parts.size() != 4) throw OptionError{shown + " takes P or SOILING,WIRING,MISMATCH,OTHER, not '" + text + "'"};
    // The pointers and the names below run in the order of the text's fields and must stay
    // parallel: "2,1,1,3" sets soiling 2, wiring 1, mismatch 1 and the others 3.
    double* const values[4] = {&losses.soilingPercent, &losses.wiringPercent, &losses.mismatchPercent,
                               &losses.otherPercent};
    const char* const names[4] = {"'s SOILING", "'s WIRING", "'s MISMATCH", "'s OTHER"};
    for (size_t i = 0; i < 4; ++i) *values[i] = NumberOption(parts[i], 0, 0, 100, shown + names[i]);
    return losses;
}

// The option's text among the names, as its index; `fallback` when not given.
template <size_t N>
int NameOption(const OptionTexts& options, const char* key, const char* const (&names)[N], int fallback,
               const char* takes) {
    const std::optional<std::string> text = options.Value(key);
    if (!text) return fallback;
    // The match is exact, case included, so "Perez" is refused where "perez" is taken. The result
    // is the position in `names`, which callers compare or cast to an enum: reordering a list
    // changes what its words select.
    const auto found = std::find(std::begin(names), std::end(names), *text);
    if (found == std::end(names)) throw OptionError{options.Shown(key) + " takes " + takes + ", not '" + *text + "'"};
    return static_cast<int>(found - std::begin(names));
}

}  // namespace

double NumberOption(const std::optional<std::string>& text, double fallback, double lo, double hi,
                    const std::string& name) {
    // The fallback is returned without a range check; only a given text is held to `lo` and `hi`,
    // both of which are allowed values.
    if (!text) return fallback;
    double value = 0;
    if (!ParseNumber(*text, value) || value < lo || value > hi)
        throw OptionError{FormatUtf8("%s takes a number from %g to %g, not '%s'", name.c_str(), lo, hi, text->c_str())};
    return value;
}

std::vector<std::string> CommaFields(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    // Each turn takes the text up to the next comma and moves past it: in "0.78,3.5" the comma at
    // 4 yields "0.78" and the next field starts at 5.
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(text.substr(start, comma - start));
    // What follows the last comma is a field even when empty, so the result has at least one
    // entry: an empty text gives one empty field, "5," gives two.
    fields.push_back(text.substr(start));
    return fields;
}

bool IsWeatherOption(std::string_view name) {
    // The lists are kept apart from the code that reads the options, so an option added to
    // WeatherOptionsOf is recognised here only once its name is in one of them.
    for (const std::vector<std::string>* names : {&kWeatherValuedOptions, &kWeatherFlags, &kTrackerOptions})
        if (std::find(names->begin(), names->end(), name) != names->end()) return true;
    return false;
}

FieldMount TrackerOptionsOf(const OptionTexts& options, const FieldMount& base) {
    FieldMount mount = base;
    // With fixed rows and no tracker option, a companion would have no effect, so it is refused
    // rather than dropped.
    if (!options.IsSet("tracker") && base.mount == Mount::kFixed) {
        for (const std::string& name : kTrackerOptions)
            if (options.IsSet(name))
                throw OptionError{options.Shown(name) + " needs " + options.Shown("tracker") + " single or dual"};
        return mount;
    }
    const char* const names[2] = {"single", "dual"};
    // A two-axis base stays dual when only companions are given, such as max-angle alone.
    const int fallback = base.mount == Mount::kTwoAxis ? 1 : 0;
    mount.mount = NameOption(options, "tracker", names, fallback, "single or dual") == 0 ? Mount::kSingleAxis : Mount::kTwoAxis;
    TrackerAxis& axis = mount.axis;
    axis.tiltDegrees = Number(options, "axis-tilt", axis.tiltDegrees, 0, 45);
    axis.azimuthDegrees = Number(options, "axis-azimuth", axis.azimuthDegrees, 0, 360);
    axis.maxAngleDegrees = Number(options, "max-angle", axis.maxAngleDegrees, 0, 90);
    axis.crossAxisTiltDegrees = Number(options, "cross-axis-tilt", axis.crossAxisTiltDegrees, -30, 30);
    // The switch is read as a word from a list of two, so "true" or "2" is refused.
    const char* const flags[2] = {"0", "1"};
    axis.backtrack = NameOption(options, "backtrack", flags, axis.backtrack ? 1 : 0, "0 or 1") == 1;
    return mount;
}

SkyModel SkyOption(const OptionTexts& options, SkyModel base) {
    // The index is cast straight to SkyModel, so this order must follow the enum's values.
    const char* const names[3] = {"perez", "haydavies", "isotropic"};
    return static_cast<SkyModel>(NameOption(options, "sky", names, static_cast<int>(base), "perez, haydavies or isotropic"));
}

BifacialOptions BifacialOptionsOf(const OptionTexts& options, const BifacialOptions& base) {
    BifacialOptions bifacial = base;
    // The flag can only switch bifacial on; a base that has it on keeps it.
    bifacial.on = base.on || options.IsSet("bifacial");
    for (const char* companion : {"bifaciality", "height-above-ground", "rear-loss"})
        if (!bifacial.on && options.IsSet(companion))
            throw OptionError{options.Shown(companion) + " needs " + options.Shown("bifacial")};
    bifacial.bifaciality = Number(options, "bifaciality", bifacial.bifaciality, 0, 1);
    bifacial.heightAboveGround = Number(options, "height-above-ground", bifacial.heightAboveGround, 0.01, 100);
    bifacial.rearLossPercent = Number(options, "rear-loss", bifacial.rearLossPercent, 0, 100);
    return bifacial;
}

ElectricalChain ChainOptionsOf(const OptionTexts& options, const ElectricalChain& base) {
    ElectricalChain chain = base;
    // Any one of these three switches the chain on; cell-type does not, and loss is then refused,
    // even when the chain comes from the base.
    chain.on = base.on || options.IsSet("module") || options.IsSet("dc-loss") || options.IsSet("dc-ac");
    if (chain.on && options.IsSet("loss"))
        throw OptionError{options.Shown("loss") + " is the lumped loss without the chain: give " + options.Shown("dc-loss")};
    const char* const modules[2] = {"simple", "huld"};
    chain.module = NameOption(options, "module", modules, static_cast<int>(base.module), "simple or huld") == 1
                       ? ModuleModel::kHuld
                       : ModuleModel::kSimple;
    // Tested after the module is settled, so cell-type may stand alone on a base that already uses
    // huld.
    if (options.IsSet("cell-type") && chain.module != ModuleModel::kHuld)
        throw OptionError{options.Shown("cell-type") + " needs " + options.Shown("module") + " huld"};
    const char* const cells[3] = {"csi", "cis", "cdte"};
    chain.cell = static_cast<CellType>(NameOption(options, "cell-type", cells, static_cast<int>(base.cell), "csi, cis or cdte"));
    // A given text replaces all four losses of the base, not just those it names.
    if (const std::optional<std::string> dc = options.Value("dc-loss")) chain.dcLosses = DcLossOption(*dc, options.Shown("dc-loss"));
    chain.dcAcRatio = Number(options, "dc-ac", chain.dcAcRatio, 0.5, 3);
    return chain;
}

WeatherOptions WeatherOptionsOf(const OptionTexts& options, const WeatherOptions& base) {
    WeatherOptions weather = base;
    weather.sky = SkyOption(options, base.sky);
    const char* const optics[2] = {"physical", "part"};
    // Unlike the sky, the optics are mapped by comparison both ways, so their words do not depend
    // on the enum's numbering.
    const int opticsBase = base.optics == OpticsModel::kCoatingFactors ? 1 : 0;
    weather.optics = NameOption(options, "optics", optics, opticsBase, "physical or part") == 1 ? OpticsModel::kCoatingFactors
                                                                                                : OpticsModel::kPhysical;
    weather.u0 = Number(options, "u0", weather.u0, 5, 100);
    weather.u1 = Number(options, "u1", weather.u1, 0, 50);
    weather.albedo = Number(options, "albedo", weather.albedo, 0, 1);
    // A file's own albedo, record by record, unless one is chosen.
    weather.fileAlbedo = !options.IsSet("albedo") && base.fileAlbedo;
    const char* const gaps[2] = {"refuse", "skip"};
    weather.skipGaps = NameOption(options, "gaps", gaps, base.skipGaps ? 1 : 0, "refuse or skip") == 1;
    weather.mount = TrackerOptionsOf(options, base.mount);
    weather.bifacial = BifacialOptionsOf(options, base.bifacial);
    weather.chain = ChainOptionsOf(options, base.chain);
    if (const std::optional<std::string> collector = options.Value("collector"))
        weather.collector = CollectorOption(*collector, options.Shown("collector"));
    // Read after the collector, so one from the base is enough.
    if (options.IsSet("fluid-temperature") && !weather.collector)
        throw OptionError{options.Shown("fluid-temperature") + " needs " + options.Shown("collector")};
    weather.fluidTemperature = Number(options, "fluid-temperature", weather.fluidTemperature, -30, 200);
    // By now ChainOptionsOf has refused loss beside a chain. The thresholds differ because the
    // ranges do: a loss below 1 % is taken for a fraction, a gamma only when nearer 0 than 0.05.
    weather.lossPercent = PercentOption(options, "loss", weather.lossPercent, 0, 100, 1);
    weather.gammaPercentPerKelvin = PercentOption(options, "gamma", weather.gammaPercentPerKelvin, -1, 0, 0.05);
    return weather;
}
