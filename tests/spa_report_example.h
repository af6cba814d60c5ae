#pragma once

#include "solar/spa.h"

// The worked example of the NREL report: Golden, Colorado, 17 October 2003, 12:30:30 MST.
// All outputs unless another function is asked for.
inline SpaData ReportExample(int function = SPA_ALL_OUTPUTS) {
    SpaData spa;
    spa.year = 2003;
    spa.month = 10;
    spa.day = 17;
    spa.hour = 12;
    spa.minute = 30;
    spa.second = 30;
    spa.timezone = -7.0;
    spa.delta_t = 67;
    spa.longitude = -105.1786;
    spa.latitude = 39.742476;
    spa.elevation = 1830.14;
    spa.pressure = 820;
    spa.temperature = 11;
    spa.slope = 30;
    spa.surface_azimuth = -10;
    spa.horizon_refraction = 0.5667;
    spa.function = function;
    return spa;
}
