#pragma once

#include <array>

// Indices of the seven curves of the sun chart and of the project's sample records.
enum {
    CURVE_DEC21 = 0,      // sun path of 21 December
    CURVE_MAR21 = 1,      // sun path of 21 March
    CURVE_JUN21 = 2,      // sun path of 21 June
    CURVE_DATE = 3,       // sun path of the selected date
    CURVE_HORIZON = 4,    // horizon profile
    CURVE_POWER = 5,      // convertible power of the selected date
    CURVE_RADIATION = 6,  // row-shading limit of the yield computation
    CURVE_COUNT = 7,
};

// Points of every curve: per time step of 2 minutes (0:00..24:00) or per half degree of azimuth.
inline constexpr int kCurvePoints = 721;

struct CurveSample {
    double m_dAzimuthRad = 0;    // sun paths: the sun's azimuth, radians from north through east
    double m_dZenithRad = 0;     // sun paths: the sun's zenith angle, radians
    double m_dZenithDeg = 0;  // horizon: the horizon's zenith angle, degrees (90 = flat)
    double m_dSpare = 0;
    bool m_bShaded = false;
};

// The second trace of a curve, kept in the project data; not saved.
struct CurveSamples {
    bool m_bValid = false;
    std::array<CurveSample, kCurvePoints> m_aSamples{};
};
