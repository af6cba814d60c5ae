#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "weather/weather_file.h"

// The readers of the satellite services' downloads: SolarAnywhere (CSV) and the CAMS
// radiation service (CSV). Each says whether the content is its format by its first lines.
bool IsSolarAnywhere(const std::vector<std::string_view>& lines);
std::optional<WeatherFile> ReadSolarAnywhere(const std::vector<std::string_view>& lines, std::u16string& error);
bool IsCams(const std::vector<std::string_view>& lines);
std::optional<WeatherFile> ReadCams(const std::vector<std::string_view>& lines, std::u16string& error);

// The air temperature and wind speed a record takes where its file gives none, °C and m/s.
inline constexpr double kDefaultAirTemperature = 20, kDefaultWindSpeed = 1;
