#pragma once

#include <string>

#include "solar/curve_records.h"

class CAParam;
class CProjectData;
class IMessageSink;

// The site's skyline: reads horizon files (azimuth and elevation in degrees, one pair a
// line), keeps the points in the site record and turns them into a profile every half
// degree of azimuth, both in the chart's horizon record and in the project's horizon
// samples (as zenith angles) that shade the yield.
class CHorizon {
public:
    virtual ~CHorizon() = default;

    // Reads the file at the path (UTF-8 on the file system). Reports every problem to
    // m_pMessages; on failure no horizon is left loaded, unless the file could not be
    // opened at all, which leaves the previous horizon as it was.
    bool ReadFile(const std::u16string& path);

    // Removes the horizon: the file name, the points, the chart's profile, the horizon
    // samples (flat again) and the remembered path, so that a cleared horizon neither
    // shades a later yield nor comes back when a saved project is opened.
    void Clear();

    // Fills the profile from one point to half a degree before the next (whole degrees).
    void AddSegment(int fromAzimuth, int fromElevation, int toAzimuth, int toElevation);

    CProjectData* m_pProject = nullptr;
    CAParam* m_pParam = nullptr;
    CurveRecords* m_pCurves = nullptr;  // the sun chart's curve records
    IMessageSink* m_pMessages = nullptr;

private:
    void ClearChartProfile();
};
