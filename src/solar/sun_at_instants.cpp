/*
 * Runs the exact solar algorithm over arrays of instants and sites, one entry at a time. Each
 * entry is checked, split into calendar fields in a fresh record and evaluated. The first refusal
 * ends the loop with a message giving its index.
 */
#include "solar/sun_at_instants.h"

#include <algorithm>
#include <cmath>

#include "project/text.h"
#include "solar/spa.h"

CivilTime SetSpaInstant(SpaData& spa, UtcSeconds instant) {
    const CivilTime t = SecondsToCivil(instant);
    spa.year = t.year;
    spa.month = t.month;
    spa.day = t.day;
    spa.hour = t.hour;
    spa.minute = t.minute;
    spa.second = std::min(t.second, 59.999999);  // (a rounding never reaches the next minute)
    spa.timezone = 0;
    return t;
}

std::string ComputeSunAtInstants(const SunInstants& in, const SunAtInstants& out) {
    // The years the algorithm takes.
    static const double earliest = CivilToSeconds(-2000, 1, 1, 0, 0, 0), latest = CivilToSeconds(6001, 1, 1, 0, 0, 0);
    const double* inputs[8] = {in.whole, in.fraction, in.latitude, in.longitude, in.elevation, in.pressure,
                               in.temperature, in.deltaT};
    for (size_t i = 0; i < in.count; ++i) {
        // Comes before the range test, whose comparisons are both false for a NaN.
        for (const double* values : inputs)
            if (!std::isfinite(values[i])) return FormatUtf8("input %zu is not a finite number", i);
        if (in.whole[i] < earliest || in.whole[i] >= latest)
            return FormatUtf8("time %zu lies outside the years -2000 to 6000", i);
        SpaData spa;
        SetSpaInstant(spa, in.whole[i]);
        // Added after the split, so whole second 59 with fraction 0.5 gives 59.5; a sum of 60 is
        // refused with code 6.
        spa.second += in.fraction[i];
        spa.latitude = in.latitude[i];
        spa.longitude = in.longitude[i];
        spa.elevation = in.elevation[i];
        spa.pressure = in.pressure[i];
        spa.temperature = in.temperature[i];
        spa.delta_t = in.deltaT[i];
        spa.horizon_refraction = 0.5667;
        spa.function = SPA_ZENITH_AZIMUTH;
        // On a refusal, results of earlier entries stay written.
        if (const int code = CSpa::Calculate(spa); code != 0)
            return FormatUtf8("input %zu is outside the algorithm's range (code %d)", i, code);
        out.zenith[i] = spa.zenith;
        out.azimuth[i] = spa.azimuth;
        // Needs the geocentric values Calculate has just left in the record.
        out.eot[i] = CSpa::EquationOfTime(spa);
    }
    return {};
}
