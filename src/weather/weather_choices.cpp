#include "weather/weather_choices.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "project/text.h"

namespace {

constexpr const char* kSkyNames[3] = {"perez", "haydavies", "isotropic"};

}  // namespace

WeatherOptions WeatherChoices::Options() const {
    WeatherOptions options;
    options.sky = m_nSky == 1 ? SkyModel::kHayDavies : m_nSky == 2 ? SkyModel::kIsotropic : SkyModel::kPerez;
    options.albedo = m_dAlbedo;
    options.loss = m_dLossPercent / 100;
    options.gamma = m_dGammaPercent / 100;
    return options;
}

std::string WeatherChoicesPath(const std::string& projectPath) { return projectPath + "-weather"; }

std::string WeatherChoicesJson(const WeatherChoices& choices) {
    const nlohmann::ordered_json json = {{"file", ToUtf8(choices.m_strFile)},
                                         {"sky", kSkyNames[std::clamp(choices.m_nSky, 0, 2)]},
                                         {"albedo", choices.m_dAlbedo},
                                         {"loss_percent", choices.m_dLossPercent},
                                         {"gamma_percent_per_kelvin", choices.m_dGammaPercent}};
    return json.dump(2) + '\n';
}

std::optional<WeatherChoices> ParseWeatherChoices(const std::string& text) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    if (!json.is_object()) return std::nullopt;
    WeatherChoices choices;
    const auto number = [&json](const char* key, double& value, double lo, double hi) {
        if (!json.contains(key)) return true;
        if (!json[key].is_number()) return false;
        value = json[key].get<double>();
        return std::isfinite(value) && value >= lo && value <= hi;
    };
    if (json.contains("file")) {
        if (!json["file"].is_string()) return std::nullopt;
        choices.m_strFile = FromUtf8(json["file"].get<std::string>());
    }
    if (json.contains("sky")) {
        const auto name = json["sky"].is_string() ? json["sky"].get<std::string>() : std::string();
        const auto found = std::find(std::begin(kSkyNames), std::end(kSkyNames), name);
        if (found == std::end(kSkyNames)) return std::nullopt;
        choices.m_nSky = static_cast<int>(found - std::begin(kSkyNames));
    }
    if (!number("albedo", choices.m_dAlbedo, 0, 1) || !number("loss_percent", choices.m_dLossPercent, 0, 100) ||
        !number("gamma_percent_per_kelvin", choices.m_dGammaPercent, -10, 10))
        return std::nullopt;
    return choices;
}
