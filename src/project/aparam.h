#pragma once

#include <string>
#include <vector>

#include "project/object.h"
#include "project/value_objects.h"

// The site and date record of a project.
class CAParam : public CObject {
    DECLARE_SERIAL(CAParam)
public:
    CAParam();
    void Serialize(CArchive& ar) override;

    // The Eglisau preset: site name, elevation, both angles and the time zone.
    void SetDefaultSite();

    std::u16string m_strFileName;     // project file name without folder, with extension
    std::u16string m_strProjectName;  // at most 40 characters
    std::u16string m_strSiteName;     // at most 100 characters
    CAngle m_longitude;               // hemisphere 0 east, 1 west
    CAngle m_latitude;                // hemisphere 0 north, 1 south
    double m_dElevation = 0;          // metres above sea level
    CTimeZone m_timeZone;
    CDate m_date;                     // selected date; clock-time fields stay 0
    CDate m_sunrise;                  // sunrise clock time in hour, minute, second
    std::u16string m_strSunrise;      // "%2d:%02d"
    CDate m_sunset;                   // sunset clock time
    std::u16string m_strSunset;
    std::u16string m_strHorizonPath;  // full path of the horizon file last chosen
    std::u16string m_strHorizonFile;  // its name without folder; empty without a horizon
    std::vector<CPointObj> m_horizonPoints;  // file order; X azimuth, Y elevation, whole degrees
    int m_bApplyHorizonShading = 0;
    int m_nReserved = 0;
};
