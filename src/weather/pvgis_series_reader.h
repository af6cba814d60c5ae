#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "weather/weather_file.h"

// PVGIS's hourly series (seriescalc) as CSV: whether the content is one, and the file read.
bool IsPvgisSeries(const std::vector<std::string_view>& lines);
std::optional<WeatherFile> ReadPvgisSeries(const std::vector<std::string_view>& lines, std::u16string& error);

// The same series as JSON: whether the document is one, and the file read.
bool IsPvgisSeriesJson(const nlohmann::json& document);
std::optional<WeatherFile> ReadPvgisSeriesJson(const nlohmann::json& document, std::u16string& error);
