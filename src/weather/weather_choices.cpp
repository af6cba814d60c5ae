/*
 * Keeps a project's weather settings in a JSON file beside it and turns them into the options of a
 * run. Writing goes from WeatherChoices through small helpers for its sections; reading goes the
 * other way through SettingsReader, which judges each value alone, so that one bad entry does not
 * cost the others. The refused entries of all sections gather in one list, which
 * ReadWeatherChoicesFile makes into a message. Names and indices are tied by the order of the name
 * lists, which serve both directions.
 */
#include "weather/weather_choices.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "project/file_reading.h"
#include "project/text.h"
#include "project/yparam.h"

namespace {

// The place in the list is the value of m_nSky: Options takes 1 as Hay–Davies and 2 as isotropic,
// so another order here would change what saved names mean.
constexpr const char* kSkyNames[3] = {"perez", "haydavies", "isotropic"};
constexpr const char* kOpticsNames[2] = {"physical", "part"};
// In the order of the Mount enumerators: MountJson and ReadMount cast between the two.
constexpr const char* kMountNames[3] = {"fixed", "single", "dual"};
// Written to the file but not read back: ParseWeatherChoices goes by the keys that are there.
constexpr int kFormatVersion = 3;  // 2: with the mount; 3: the tracker axis's own tilt

// The axis's azimuth is not saved, as MountFor takes it from the project.
nlohmann::ordered_json MountJson(const FieldMount& mount) {
    const TrackerAxis& a = mount.axis;
    return {{"type", kMountNames[static_cast<int>(mount.mount)]},
            {"max_angle", a.maxAngleDegrees},
            {"backtrack", a.backtrack},
            {"cross_axis_tilt", a.crossAxisTiltDegrees},
            {"axis_tilt", a.tiltDegrees}};
}

// Place 0 is the chain off; the others follow the ModuleModel enumerators, shifted by 1.
constexpr const char* kModuleNames[3] = {"lumped", "simple", "huld"};
constexpr const char* kCellNames[3] = {"csi", "cis", "cdte"};

// The chain's module as the settings name it: lumped (the chain off), simple or huld.
int ModuleIndex(const ElectricalChain& chain) {
    // With the chain off the module is not told apart: either one is saved as lumped and read back
    // as off with kSimple. With it on, kHuld gives 2.
    return chain.on ? 1 + static_cast<int>(chain.module) : 0;
}

nlohmann::ordered_json ChainJson(const ElectricalChain& chain) {
    return {{"module", kModuleNames[ModuleIndex(chain)]},
            {"cell_type", kCellNames[static_cast<int>(chain.cell)]},
            {"soiling_percent", chain.dcLosses.soilingPercent},
            {"wiring_percent", chain.dcLosses.wiringPercent},
            {"mismatch_percent", chain.dcLosses.mismatchPercent},
            {"other_dc_loss_percent", chain.dcLosses.otherPercent},
            {"dc_ac_ratio", chain.dcAcRatio}};
}

nlohmann::ordered_json BifacialJson(const BifacialOptions& bifacial) {
    return {{"on", bifacial.on},
            {"bifaciality", bifacial.bifaciality},
            {"height_above_ground", bifacial.heightAboveGround},
            {"rear_loss_percent", bifacial.rearLossPercent}};
}

}  // namespace

// The project's panel azimuth overwrites the one in m_mount, so the axis follows the project when
// its azimuth changes.
FieldMount WeatherChoices::MountFor(const CYParam& y) const {
    FieldMount mount = m_mount;
    mount.axis.azimuthDegrees = y.m_nPanelAzimuth;
    return mount;
}

WeatherOptions WeatherChoices::Options(const CYParam& y) const {
    WeatherOptions options;
    options.sky = m_nSky == 1 ? SkyModel::kHayDavies : m_nSky == 2 ? SkyModel::kIsotropic : SkyModel::kPerez;
    options.albedo = m_dAlbedo;
    options.lossPercent = m_dLossPercent;
    options.gammaPercentPerKelvin = m_dGammaPercent;
    options.optics = m_nOptics == 1 ? OpticsModel::kCoatingFactors : OpticsModel::kPhysical;
    options.u0 = m_dU0;
    options.u1 = m_dU1;
    options.mount = MountFor(y);
    options.bifacial = m_bifacial;
    options.chain = m_chain;
    // Without the curve, options.collector keeps its own defaults, though the fluid temperature is
    // passed on either way.
    if (m_bCollectorCurve) options.collector = m_collector;
    options.fluidTemperature = m_dFluidTemperature;
    return options;
}

// The ending is added to the whole name: a.b becomes a.b-weather.
std::string WeatherChoicesPath(const std::string& projectPath) { return projectPath + "-weather"; }

std::string WeatherChoicesJson(const WeatherChoices& choices) {
    // ordered_json writes the keys in the order given here, not sorted by name. The clamps keep an
    // index out of range from reading past the name lists.
    const nlohmann::ordered_json json = {{"file", ToUtf8(choices.m_strFile)},
                                         {"sky", kSkyNames[std::clamp(choices.m_nSky, 0, 2)]},
                                         {"albedo", choices.m_dAlbedo},
                                         {"loss_percent", choices.m_dLossPercent},
                                         {"gamma_percent_per_kelvin", choices.m_dGammaPercent},
                                         {"optics", kOpticsNames[std::clamp(choices.m_nOptics, 0, 1)]},
                                         {"u0", choices.m_dU0},
                                         {"u1", choices.m_dU1},
                                         {"format_version", kFormatVersion},
                                         {"mount", MountJson(choices.m_mount)},
                                         {"bifacial", BifacialJson(choices.m_bifacial)},
                                         {"chain", ChainJson(choices.m_chain)},
                                         {"collector", {{"curve", choices.m_bCollectorCurve},
                                                        {"eta0", choices.m_collector.eta0},
                                                        {"a1", choices.m_collector.a1},
                                                        {"a2", choices.m_collector.a2},
                                                        {"fluid_temperature", choices.m_dFluidTemperature}}}};
    return json.dump(2) + '\n';
}

namespace {

// The values of one JSON object of the settings file: each one of the wrong kind or out of
// its range keeps its default and is named in `refused` ("albedo "0.5": a number from 0 to
// 1"), its key after the object's prefix.
class SettingsReader {
public:
    // Holds references to the object and the list, so both have to outlive the reader.
    SettingsReader(const nlohmann::json& json, std::string prefix, std::vector<std::u16string>& refused)
        : m_json(json), m_strPrefix(std::move(prefix)), m_refused(refused) {}

    // Both limits are allowed. A key that is not there is no fault and leaves the value alone; it
    // is tested first also because operator[] on a const json needs the key to exist.
    void Number(const char* key, double& value, double lo, double hi) {
        if (!m_json.contains(key)) return;
        const nlohmann::json& item = m_json[key];
        if (item.is_number() && std::isfinite(item.get<double>()) && item.get<double>() >= lo && item.get<double>() <= hi)
            value = item.get<double>();
        else
            Refuse(key, FormatUtf8("a number from %g to %g", lo, hi));
    }
    // A name among the given ones: its index into `value`.
    template <size_t N>
    void Name(const char* key, const char* const (&names)[N], int& value, const char* range) {
        if (!m_json.contains(key)) return;
        const std::string text = m_json[key].is_string() ? m_json[key].get<std::string>() : std::string();
        const auto found = std::find(std::begin(names), std::end(names), text);
        if (found != std::end(names))
            value = static_cast<int>(found - std::begin(names));
        else
            Refuse(key, range);
    }
    void Flag(const char* key, bool& value) {
        if (!m_json.contains(key)) return;
        if (m_json[key].is_boolean())
            value = m_json[key].get<bool>();
        else
            Refuse(key, "true or false");
    }
    void Text(const char* key, std::u16string& value) {
        if (!m_json.contains(key)) return;
        if (m_json[key].is_string())
            value = FromUtf8(m_json[key].get<std::string>());
        else
            Refuse(key, "a path as text");
    }
    // The key has to exist, which every caller checks first. An entry reads like "mount.max_angle
    // 120: a number from 0 to 90". With the replace handler, dump writes a substitute for broken
    // UTF-8 instead of throwing.
    void Refuse(const char* key, const std::string& range) {
        m_refused.push_back(FormatText(
            "%s%s %s: %s", m_strPrefix.c_str(), key,
            m_json[key].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str(), range.c_str()));
    }

private:
    const nlohmann::json& m_json;
    std::string m_strPrefix;
    std::vector<std::u16string>& m_refused;
};

// The switch does not gate the rest: the figures are read with bifacial off too, so they are kept
// for when it is turned on.
void ReadBifacial(const nlohmann::json& json, BifacialOptions& bifacial, std::vector<std::u16string>& refused) {
    SettingsReader read(json, "bifacial.", refused);
    read.Flag("on", bifacial.on);
    read.Number("bifaciality", bifacial.bifaciality, 0, 1);
    read.Number("height_above_ground", bifacial.heightAboveGround, 0.01, 100);
    read.Number("rear_loss_percent", bifacial.rearLossPercent, 0, 100);
}

void ReadChain(const nlohmann::json& json, ElectricalChain& chain, std::vector<std::u16string>& refused) {
    SettingsReader read(json, "chain.", refused);
    // Started from the present values, so a missing or refused name leaves the index as it was.
    int module = ModuleIndex(chain), cell = static_cast<int>(chain.cell);
    read.Name("module", kModuleNames, module, "lumped, simple or huld");
    // lumped is 0: off, with the module set to kSimple. simple is 1: on with kSimple. huld is 2:
    // on with kHuld.
    chain.on = module > 0;
    chain.module = module == 2 ? ModuleModel::kHuld : ModuleModel::kSimple;
    read.Name("cell_type", kCellNames, cell, "csi, cis or cdte");
    chain.cell = static_cast<CellType>(cell);
    DcLosses& dc = chain.dcLosses;
    // Files of the first chain kept its DC losses as one figure, the others' now.
    read.Number("dc_loss_percent", dc.otherPercent, 0, 100);
    read.Number("soiling_percent", dc.soilingPercent, 0, 100);
    read.Number("wiring_percent", dc.wiringPercent, 0, 100);
    read.Number("mismatch_percent", dc.mismatchPercent, 0, 100);
    // Read after the older dc_loss_percent, so it wins where both stand: 3 there and 1 here give
    // 1. If this one is refused, the older value stays.
    read.Number("other_dc_loss_percent", dc.otherPercent, 0, 100);
    read.Number("dc_ac_ratio", chain.dcAcRatio, 0.5, 3);
}

void ReadCollector(const nlohmann::json& json, WeatherChoices& choices, std::vector<std::u16string>& refused) {
    SettingsReader read(json, "collector.", refused);
    read.Flag("curve", choices.m_bCollectorCurve);
    read.Number("eta0", choices.m_collector.eta0, 0, 1);
    read.Number("a1", choices.m_collector.a1, 0, 20);
    read.Number("a2", choices.m_collector.a2, 0, 1);
    read.Number("fluid_temperature", choices.m_dFluidTemperature, -30, 200);
}

// The object under the key, read by `read`; anything else under it is refused.
void ReadObject(const nlohmann::json& json, const char* key, std::vector<std::u16string>& refused,
                const std::function<void(const nlohmann::json&)>& read) {
    // A section that is not there, as in a file from before it existed, keeps its defaults without
    // a word.
    if (!json.contains(key)) return;
    if (json[key].is_object())
        read(json[key]);
    else
        SettingsReader(json, "", refused).Refuse(key, "an object");
}

void ReadMount(const nlohmann::json& json, FieldMount& mount, std::vector<std::u16string>& refused) {
    SettingsReader read(json, "mount.", refused);
    int type = static_cast<int>(mount.mount);
    read.Name("type", kMountNames, type, "fixed, single or dual");
    // Name either leaves type as it was or sets a place in kMountNames, so the list has to match
    // Mount one for one.
    mount.mount = static_cast<Mount>(type);
    TrackerAxis& a = mount.axis;
    read.Number("max_angle", a.maxAngleDegrees, 0, 90);
    read.Number("cross_axis_tilt", a.crossAxisTiltDegrees, -30, 30);
    read.Number("axis_tilt", a.tiltDegrees, 0, 45);
    read.Flag("backtrack", a.backtrack);
}

}  // namespace

// Tells two failures apart: text that is no JSON object gives nothing at all, while a single bad
// value only adds an entry to refused and the choices still come back.
std::optional<WeatherChoices> ParseWeatherChoices(const std::string& text, std::vector<std::u16string>& refused) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    // Valid JSON such as [] or 5 parses but has no keys to read.
    if (!json.is_object()) return std::nullopt;
    WeatherChoices choices;
    SettingsReader read(json, "", refused);
    read.Text("file", choices.m_strFile);
    read.Name("sky", kSkyNames, choices.m_nSky, "perez, haydavies or isotropic");
    read.Number("albedo", choices.m_dAlbedo, 0, 1);
    read.Number("loss_percent", choices.m_dLossPercent, 0, 100);
    // The coefficient may not be positive: -0.35 is read, 0.35 is refused.
    read.Number("gamma_percent_per_kelvin", choices.m_dGammaPercent, -1, 0);
    read.Name("optics", kOpticsNames, choices.m_nOptics, "physical or part");
    read.Number("u0", choices.m_dU0, 5, 100);
    read.Number("u1", choices.m_dU1, 0, 50);
    // Each section gets its own reader and prefix but adds to the same refused list, in the order
    // of these calls.
    ReadObject(json, "mount", refused, [&](const nlohmann::json& o) { ReadMount(o, choices.m_mount, refused); });
    ReadObject(json, "bifacial", refused, [&](const nlohmann::json& o) { ReadBifacial(o, choices.m_bifacial, refused); });
    ReadObject(json, "chain", refused, [&](const nlohmann::json& o) { ReadChain(o, choices.m_chain, refused); });
    ReadObject(json, "collector", refused, [&](const nlohmann::json& o) { ReadCollector(o, choices, refused); });
    return choices;
}

WeatherChoicesReading ReadWeatherChoicesFile(const std::string& path) {
    WeatherChoicesReading reading;
    std::error_code error;
    // symlink_status looks at the link itself: a link whose target is gone does not count as a
    // missing file but goes on to ReadRegularFile, where a failure is told.
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    // No file can stand at a path whose folder cannot be searched or whose name is too long.
    if (error || status.type() == std::filesystem::file_type::not_found) return reading;
    const std::u16string name = FromUtf8(path);
    std::u16string message;
    // A file that is there but gives no text is a problem to tell, unlike a missing one;
    // reading.m_choices then stays as constructed.
    const std::optional<std::string> text = ReadRegularFile(path, kMaxWeatherChoicesBytes, message);
    if (!text) {
        reading.m_strProblem = message + u"\nThe weather settings keep their defaults.";
        return reading;
    }
    std::vector<std::u16string> refused;
    const std::optional<WeatherChoices> choices = ParseWeatherChoices(*text, refused);
    if (!choices) {
        reading.m_strProblem = u"The weather settings in " + name + u" are no JSON object.\nThey keep their defaults.";
        return reading;
    }
    // Taken even when some values were refused, since the others in it are good to use.
    reading.m_choices = *choices;
    if (!refused.empty()) {
        reading.m_strProblem = u"The weather settings in " + name + u" hold values that were refused:";
        for (const std::u16string& value : refused) reading.m_strProblem += u"\n" + value;
        reading.m_strProblem += u"\nThese keep their defaults; the others were read.";
    }
    return reading;
}
