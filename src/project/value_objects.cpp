/*
 * Reads and writes the small records of a project and converts or checks angles in degrees and
 * minutes. One transfer list per record serves loading and storing alike, so its order is the
 * stored layout.
 */
#include "project/value_objects.h"

#include <cmath>

#include "project/archive.h"

IMPLEMENT_SERIAL(CAngle, 1)
IMPLEMENT_SERIAL(CTimeZone, 1)
IMPLEMENT_SERIAL(CDate, 1)
IMPLEMENT_SERIAL(CPointObj, 1)

std::optional<DegreesAndMinutes> SplitDecimalDegrees(double value, int maxDegrees) {
    if (!std::isfinite(value) || std::fabs(value) > maxDegrees) return std::nullopt;
    // Rounding the total before splitting lets a full minute carry into the degrees: 33.9999 gives
    // 2039.994, then 2040, hence 34° 0′ and not 33° 60′.
    const long total = std::lround(std::fabs(value) * 60);  // minutes of arc
    return DegreesAndMinutes{static_cast<int>(total / 60), static_cast<int>(total % 60), value < 0 ? 1 : 0};
}

void CAngle::Serialize(CArchive& ar) {
    ar.Transfer(m_nHemisphere);
    ar.Transfer(m_nDegrees);
    ar.Transfer(m_nMinutes);
    ar.Transfer(m_nSeconds);
    ar.Transfer(m_dValue);
    ar.Transfer(m_dRadians);
}

void CTimeZone::Serialize(CArchive& ar) {
    ar.Transfer(m_nSign);
    ar.Transfer(m_dHours);
    ar.Transfer(m_bDST);
    ar.Transfer(m_dReserved);
    ar.Transfer(m_nReserved);
}

void CDate::Serialize(CArchive& ar) {
    ar.Transfer(m_nYear);
    ar.Transfer(m_nMonth);
    ar.Transfer(m_nDay);
    ar.Transfer(m_nHour);
    ar.Transfer(m_nMinute);
    ar.Transfer(m_nSecond);
}

void CPointObj::Serialize(CArchive& ar) {
    if (ar.IsStoring()) m_nReserved = 0;
    ar.Transfer(m_nReserved);
    ar.Transfer(m_nX);
    ar.Transfer(m_nY);
}

bool AngleWithin(const CAngle& angle, int maxDegrees) {
    // Dividing by 60.0 keeps the fraction: 90° 1′ counts as about 90.017 and fails a limit of 90.
    return angle.m_nDegrees >= 0 && angle.m_nMinutes >= 0 && angle.m_nMinutes <= 59 &&
           angle.m_nDegrees + angle.m_nMinutes / 60.0 <= maxDegrees;
}
