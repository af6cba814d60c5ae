#pragma once

#include <cmath>
#include <numbers>

// Angles and the sun chart's height scale, in one place. Records and dialogs hold degrees,
// formulas take radians. The conversions multiply first and divide second, as every
// result of the program has been computed; another order changes the last bits.

// Degrees to radians: degrees · 2π / 360.
inline double ToRadians(double degrees) { return degrees * (2 * std::numbers::pi) / 360; }

// Radians to degrees: radians · 360 / 2π.
inline double ToDegrees(double radians) { return radians * 360 / (2 * std::numbers::pi); }

// A double as an int, truncated toward zero as a cast does, but defined for every input:
// beyond ±10⁹ it stays at ±10⁹ (far off any chart or clock), and a value that is not a
// number gives 0.
inline int SaturatedInt(double value) {
    constexpr double kLimit = 1e9;
    if (std::isnan(value)) return 0;
    if (value > kLimit) return static_cast<int>(kLimit);
    if (value < -kLimit) return static_cast<int>(-kLimit);
    return static_cast<int>(value);
}

// A double rounded half up to an int, as the charts place their points: floor(v + 0.5).
inline int RoundToInt(double value) { return SaturatedInt(std::floor(value + 0.5)); }

// The sun chart's vertical position of an elevation: 0 … 90° onto 0 … 256, rounded to
// the nearest unit.
inline int ChartHeight(double elevationDegrees) { return RoundToInt(elevationDegrees * 256 / 90); }
