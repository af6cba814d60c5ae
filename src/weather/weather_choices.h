#pragma once

#include <optional>
#include <string>

#include "weather/weather_run.h"

// What the weather window holds for a project: the weather file and the model's choices.
// They are kept beside the project file as NAME.heliora-weather (JSON); the project file
// itself keeps its bytes.
struct WeatherChoices {
    std::u16string m_strFile;  // the weather file's full path; empty: none chosen
    int m_nSky = 0;            // 0 Perez, 1 Hay–Davies, 2 isotropic
    double m_dAlbedo = 0.2;
    double m_dLossPercent = 14;
    double m_dGammaPercent = -0.4;  // per kelvin

    bool operator==(const WeatherChoices&) const = default;
    // The run's options of these choices.
    WeatherOptions Options() const;
};

// The file beside a project file that holds its weather choices: Roof.heliora → Roof.heliora-weather.
std::string WeatherChoicesPath(const std::string& projectPath);

// The choices as JSON, and back; nothing for a text that is no such JSON or holds values
// out of their ranges (albedo 0 … 1, loss 0 … 100 %, γ −10 … 10 %/K, sky 0 … 2).
std::string WeatherChoicesJson(const WeatherChoices& choices);
std::optional<WeatherChoices> ParseWeatherChoices(const std::string& json);
