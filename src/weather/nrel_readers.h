#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "weather/weather_file.h"

// The readers of NREL's formats: TMY3 (CSV), TMY2 (fixed columns) and the NSRDB's PSM
// downloads (CSV). Each says whether the content is its format by its first lines, and
// reads it as every reader does (values checked to their ranges, the sequence checked).
bool IsTmy3(const std::vector<std::string_view>& lines);
std::optional<WeatherFile> ReadTmy3(const std::vector<std::string_view>& lines, std::u16string& error);
bool IsTmy2(const std::vector<std::string_view>& lines);
std::optional<WeatherFile> ReadTmy2(const std::vector<std::string_view>& lines, std::u16string& error);
bool IsNsrdb(const std::vector<std::string_view>& lines);
std::optional<WeatherFile> ReadNsrdb(const std::vector<std::string_view>& lines, std::u16string& error);
