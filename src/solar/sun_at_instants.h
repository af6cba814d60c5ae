#pragma once

#include <cstddef>
#include <string>

#include "project/civil_time.h"

struct SpaData;

// Sets the solar position record's date and time to the UTC instant (time zone 0) and
// returns its civil form.
CivilTime SetSpaInstant(SpaData& spa, UtcSeconds instant);

// Instants and the sites the sun is wanted for, an entry of each array per instant: UTC
// whole seconds since 1970 and their fractions, latitude and longitude (degrees, negative
// south and west), elevation (m), pressure (mbar), temperature (°C), ΔT (s).
struct SunInstants {
    size_t count = 0;
    const double* whole = nullptr;
    const double* fraction = nullptr;
    const double* latitude = nullptr;
    const double* longitude = nullptr;
    const double* elevation = nullptr;
    const double* pressure = nullptr;
    const double* temperature = nullptr;
    const double* deltaT = nullptr;
};
// The sun at each: the exact algorithm's zenith angle (refraction included, the horizon's
// refraction 0.5667°), azimuth from north through east (degrees) and equation of time
// (minutes), as heliora-cli spa computes them.
struct SunAtInstants {
    double* zenith = nullptr;
    double* azimuth = nullptr;
    double* eot = nullptr;
};
// Empty, or why the first entry that cannot be computed is refused: a value that is not
// finite, an instant outside the years −2000 … 6000, or one the algorithm's checks refuse.
std::string ComputeSunAtInstants(const SunInstants& in, const SunAtInstants& out);
