#pragma once

#include <cmath>

#include "project/units.h"

// A plane's tilt β from the horizontal by its cosine and sine, made once for the many
// formulas of an instant, or of a whole run where the plane stays.
struct PlaneTilt {
    double cos = 1, sin = 0;
};

inline PlaneTilt PlaneTiltOf(double tiltDegrees) {
    const double beta = ToRadians(tiltDegrees);
    return {std::cos(beta), std::sin(beta)};
}
