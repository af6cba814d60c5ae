#pragma once

#include <string>

#include "solar/curve_records.h"
#include "solar/horizon_formats.h"

class CAParam;
class CProjectData;
class IMessageSink;

// The site's skyline: reads horizon files (its own .hor lines of azimuth and elevation in
// degrees, or another tool's profile, see horizon_formats.h, recognised by the content), keeps the points in the site record and turns them into a profile every half
// degree of azimuth, both in the chart's horizon record and in the project's horizon
// samples (as zenith angles) that shade the yield.
class CHorizon {
public:
    virtual ~CHorizon() = default;

    // Reads the file at the path (UTF-8 on the file system). Reports every problem to
    // m_pMessages. When a .hor file fails no horizon is left loaded; a file that cannot be
    // opened, or another tool's file that cannot be read, leaves the previous horizon as it was.
    bool ReadFile(const std::u16string& path);

    // The horizon of a project just loaded: its horizon file read again; where that file
    // cannot be read (moved, deleted, no longer a horizon), the points the project holds
    // are used with one message, and the path and file name are kept for the next save.
    // A project without points or path is left without a horizon.
    void LoadProjectHorizon();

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
    bool ReadOwnFormat(const std::string& content);
    bool ReadForeignFormat(HorizonFormat format, const std::string& content);
    // The chart's profile and the horizon samples from the site record's points.
    void BuildProfile();
    // The same from another tool's points in their own precision, linearly interpolated
    // every half degree around the circle.
    void BuildExactProfile(const std::vector<HorizonFilePoint>& points);
    void ClearChartProfile();
};
