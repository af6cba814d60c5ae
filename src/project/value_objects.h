#pragma once

#include <optional>

#include "project/object.h"

// An angle entered as degrees and minutes with a hemisphere.
class CAngle : public CObject {
    DECLARE_SERIAL(CAngle)
public:
    void Serialize(CArchive& ar) override;

    int m_nHemisphere = 0;  // 0 north (latitude) or east (longitude), 1 south or west
    int m_nDegrees = 0;     // whole degrees, unsigned
    int m_nMinutes = 0;     // arc minutes 0..59
    int m_nSeconds = 0;     // arc seconds, always 0
    double m_dValue = 0;    // signed decimal degrees, negative south or west
    double m_dRadians = 0;  // m_dValue in radians
};

// Whether the angle, as the record holds it, lies within 0° … maxDegrees: degrees and
// minutes count with their signs (so a negative part is outside) and minutes stay below 60.
bool AngleWithin(const CAngle& angle, int maxDegrees);

// Whole degrees, minutes and hemisphere (1 for negative: south or west) of an angle in
// decimal degrees, the minutes rounded to the nearest whole one (-33.92 → 33° 55′, 1);
// nothing when it is not finite or lies beyond ±maxDegrees.
struct DegreesAndMinutes {
    int degrees = 0, minutes = 0, hemisphere = 0;
};
std::optional<DegreesAndMinutes> SplitDecimalDegrees(double value, int maxDegrees);

// The site's offset from Greenwich time.
class CTimeZone : public CObject {
    DECLARE_SERIAL(CTimeZone)
public:
    void Serialize(CArchive& ar) override;

    int m_nSign = 0;          // 0 "+" (east of Greenwich), 1 "-"
    double m_dHours = 0;      // size of the offset in hours
    int m_bDST = 0;           // daylight saving time in force: displayed times one hour later
    double m_dReserved = 0;
    int m_nReserved = 0;
};

// A date with a clock time.
class CDate : public CObject {
    DECLARE_SERIAL(CDate)
public:
    void Serialize(CArchive& ar) override;

    int m_nYear = 0;
    int m_nMonth = 0;  // 0..11, 0 = January
    int m_nDay = 1;    // 1-based
    int m_nHour = 0;
    int m_nMinute = 0;
    int m_nSecond = 0;
};

// An integer point; horizon points hold azimuth (X) and elevation (Y) in whole degrees.
class CPointObj : public CObject {
    DECLARE_SERIAL(CPointObj)
public:
    CPointObj() = default;
    CPointObj(int x, int y) : m_nX(x), m_nY(y) {}
    void Serialize(CArchive& ar) override;

    int m_nX = 0;
    int m_nY = 0;
    int m_nReserved = 0;  // stored as 0; holds what was loaded
};
