#pragma once

#include "weather/weather_file.h"

// The sun's instant of interval means that hold sunrise or sunset: the middle of the
// interval's part with the sun above the horizon (the rule of PVWatts, A. P. Dobos, "PVWatts
// version 5 manual", NREL/TP-6A20-62641 (2014), section 3), so that a sunrise hour's light is
// neither lost nor put on a sun below the horizon. Each record's interval is the step about
// its sun's instant (its middle); records of instants (a file labelled "instant") stay.
void TakeSunAtLitMiddles(WeatherFile& file);

// The sun's geometric elevation (degrees) at the site at the UTC instant by J. W. Spencer's
// Fourier series of the declination and the equation of time ("Fourier series representation
// of the position of the sun", Search 2 (1971) 172): to about 0.05°, enough to place a sunrise
// within an interval.
double SpencerElevation(UtcSeconds instant, double latitudeDegrees, double longitudeDegrees);
