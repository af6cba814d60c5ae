#pragma once

#include <vector>

#include "weather/weather_file.h"

// The usual time from a record's stamp to its sun's instant, seconds: the median over the
// records (sunrise and sunset records take theirs elsewhere).
double UsualSunOffset(const WeatherFile& file);

// The instants (UTC) the series' missing records would stand for, gap by gap, a step apart.
std::vector<UtcSeconds> MissingInstants(const WeatherFile& file);

// The clear-sky global horizontal irradiance under a sun at the zenith angle's cosine, W/m²:
// Haurwitz's model, G = 1098 cos z · exp(−0.059 / cos z) (B. Haurwitz, J. Meteorol. 2 (1945) 154;
// as reviewed by Reno, Hansen & Stein, SAND2012-2389); 0 with the sun down (cos z ≤ 0).
double HaurwitzGhi(double cosZenith);

// The same at the instant and site, the zenith by Spencer's series.
double ClearSkyGhi(UtcSeconds instant, double latitudeDegrees, double longitudeDegrees);
