#pragma once

#include <cmath>

// Angles and the sun chart's height scale, in one place. Records and dialogs hold degrees,
// formulas take radians. The conversions multiply first and divide second, as every
// result of the program has been computed; another order changes the last bits.

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kQuarterPi = 0.7853981633974483;
inline constexpr double kTwoPi = 6.283185307179586;

// Degrees to radians: degrees · 2π / 360.
inline double ToRadians(double degrees) { return degrees * kTwoPi / 360; }

// Radians to degrees: radians · 360 / 2π.
inline double ToDegrees(double radians) { return radians * 360 / kTwoPi; }

// A double as an int, truncated toward zero as a cast does, but defined for every input:
// beyond ±10⁹ it stays at ±10⁹ (far off any chart or clock), and a value that is not a
// number gives 0.
inline int SaturatedInt(double value) {
    constexpr double kLimit = 1e9;
    if (value != value) return 0;
    if (value > kLimit) return static_cast<int>(kLimit);
    if (value < -kLimit) return static_cast<int>(-kLimit);
    return static_cast<int>(value);
}

// A double rounded half up to an int, as the charts place their points: floor(v + 0.5).
inline int RoundToInt(double value) { return SaturatedInt(std::floor(value + 0.5)); }

// The sun chart's vertical position of an elevation: 0 … 90° onto 0 … 256, rounded to
// the nearest unit.
inline int ChartHeight(double elevationDegrees) { return RoundToInt(elevationDegrees * 256 / 90); }
