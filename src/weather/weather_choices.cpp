#include "weather/weather_choices.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "project/file_reading.h"
#include "project/text.h"
#include "project/yparam.h"

namespace {

constexpr const char* kSkyNames[3] = {"perez", "haydavies", "isotropic"};
constexpr const char* kOpticsNames[2] = {"physical", "part"};
constexpr const char* kMountNames[3] = {"fixed", "single", "dual"};
constexpr int kFormatVersion = 2;  // 2: with the mount

}  // namespace

FieldMount WeatherChoices::MountFor(const CYParam& y) const {
    FieldMount mount = m_mount;
    mount.axis.azimuthDegrees = y.m_nPanelAzimuth;
    mount.axis.tiltDegrees = y.m_nPanelElevation;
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
    return options;
}

std::string WeatherChoicesPath(const std::string& projectPath) { return projectPath + "-weather"; }

namespace {

nlohmann::ordered_json MountJson(const FieldMount& mount) {
    const TrackerAxis& a = mount.axis;
    return {{"type", kMountNames[static_cast<int>(mount.mount)]},
            {"axis_tilt", a.tiltDegrees},
            {"axis_azimuth", a.azimuthDegrees},
            {"max_angle", a.maxAngleDegrees},
            {"backtrack", a.backtrack},
            {"cross_axis_tilt", a.crossAxisTiltDegrees}};
}

}  // namespace

std::string WeatherChoicesJson(const WeatherChoices& choices) {
    const nlohmann::ordered_json json = {{"file", ToUtf8(choices.m_strFile)},
                                         {"sky", kSkyNames[std::clamp(choices.m_nSky, 0, 2)]},
                                         {"albedo", choices.m_dAlbedo},
                                         {"loss_percent", choices.m_dLossPercent},
                                         {"gamma_percent_per_kelvin", choices.m_dGammaPercent},
                                         {"optics", kOpticsNames[std::clamp(choices.m_nOptics, 0, 1)]},
                                         {"u0", choices.m_dU0},
                                         {"u1", choices.m_dU1},
                                         {"format_version", kFormatVersion},
                                         {"mount", MountJson(choices.m_mount)}};
    return json.dump(2) + '\n';
}

namespace {

// The mount's fields of the settings file; a refused one keeps its default and is named.
void ReadMount(const nlohmann::json& json, FieldMount& mount, std::vector<std::u16string>& refused) {
    const auto refuse = [&](const char* key, const char* range) {
        refused.push_back(FormatText("mount.%s %s: %s", key,
                                     json[key].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str(), range));
    };
    if (json.contains("type")) {
        const auto name = json["type"].is_string() ? json["type"].get<std::string>() : std::string();
        const auto found = std::find(std::begin(kMountNames), std::end(kMountNames), name);
        if (found != std::end(kMountNames))
            mount.mount = static_cast<Mount>(found - std::begin(kMountNames));
        else
            refuse("type", "fixed, single or dual");
    }
    TrackerAxis& a = mount.axis;
    const struct {
        const char* key;
        double* value;
        double lo, hi;
        const char* range;
    } numbers[] = {{"axis_tilt", &a.tiltDegrees, 0, 45, "a number from 0 to 45"},
                   {"axis_azimuth", &a.azimuthDegrees, 0, 360, "a number from 0 to 360"},
                   {"max_angle", &a.maxAngleDegrees, 0, 90, "a number from 0 to 90"},
                   {"cross_axis_tilt", &a.crossAxisTiltDegrees, -30, 30, "a number from -30 to 30"}};
    for (const auto& n : numbers) {
        if (!json.contains(n.key)) continue;
        const nlohmann::json& item = json[n.key];
        if (item.is_number() && std::isfinite(item.get<double>()) && item.get<double>() >= n.lo && item.get<double>() <= n.hi)
            *n.value = item.get<double>();
        else
            refuse(n.key, n.range);
    }
    if (json.contains("backtrack")) {
        if (json["backtrack"].is_boolean())
            a.backtrack = json["backtrack"].get<bool>();
        else
            refuse("backtrack", "true or false");
    }
}

}  // namespace

std::optional<WeatherChoices> ParseWeatherChoices(const std::string& text, std::vector<std::u16string>& refused) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    if (!json.is_object()) return std::nullopt;
    WeatherChoices choices;
    // "albedo "0.5": a number from 0 to 1"
    const auto refuse = [&](const char* key, const char* range) {
        refused.push_back(FormatText("%s %s: %s", key, json[key].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str(), range));
    };
    const auto number = [&](const char* key, double& value, double lo, double hi, const char* range) {
        if (!json.contains(key)) return;
        const nlohmann::json& item = json[key];
        if (item.is_number() && std::isfinite(item.get<double>()) && item.get<double>() >= lo && item.get<double>() <= hi)
            value = item.get<double>();
        else
            refuse(key, range);
    };
    if (json.contains("file")) {
        if (json["file"].is_string())
            choices.m_strFile = FromUtf8(json["file"].get<std::string>());
        else
            refuse("file", "a path as text");
    }
    // A name among the given ones: its index into `value`.
    const auto name = [&](const char* key, const auto& names, int& value, const char* range) {
        if (!json.contains(key)) return;
        const auto text = json[key].is_string() ? json[key].get<std::string>() : std::string();
        const auto found = std::find(std::begin(names), std::end(names), text);
        if (found != std::end(names))
            value = static_cast<int>(found - std::begin(names));
        else
            refuse(key, range);
    };
    name("sky", kSkyNames, choices.m_nSky, "perez, haydavies or isotropic");
    number("albedo", choices.m_dAlbedo, 0, 1, "a number from 0 to 1");
    number("loss_percent", choices.m_dLossPercent, 0, 100, "a number from 0 to 100");
    number("gamma_percent_per_kelvin", choices.m_dGammaPercent, -10, 10, "a number from -10 to 10");
    name("optics", kOpticsNames, choices.m_nOptics, "physical or part");
    number("u0", choices.m_dU0, 1, 100, "a number from 1 to 100");
    number("u1", choices.m_dU1, 0, 50, "a number from 0 to 50");
    if (json.contains("mount")) {
        if (json["mount"].is_object())
            ReadMount(json["mount"], choices.m_mount, refused);
        else
            refuse("mount", "an object");
    }
    return choices;
}

WeatherChoicesReading ReadWeatherChoicesFile(const std::string& path) {
    WeatherChoicesReading reading;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    // No file can stand at a path whose folder cannot be searched or whose name is too long.
    if (error || status.type() == std::filesystem::file_type::not_found) return reading;
    const std::u16string name = FromUtf8(path);
    std::u16string message;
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
    reading.m_choices = *choices;
    if (!refused.empty()) {
        reading.m_strProblem = u"The weather settings in " + name + u" hold values that were refused:";
        for (const std::u16string& value : refused) reading.m_strProblem += u"\n" + value;
        reading.m_strProblem += u"\nThese keep their defaults; the others were read.";
    }
    return reading;
}
