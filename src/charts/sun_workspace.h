#pragma once

#include <array>
#include <optional>
#include <string>

#include "charts/curve_wnd.h"
#include "charts/resources.h"
#include "project/project_data.h"
#include "solar/helioracalc.h"
#include "solar/horizon.h"
#include "solar/spa_interface.h"
#include "yield/panel_field.h"

class IMessageSink;

// The long-lived objects behind the sun chart, wired to one another: the project, the
// SPA front end, the drawing resources, the chart with its curve records, the
// day-trajectory calculation and the horizon reader.
class SunWorkspace {
public:
    explicit SunWorkspace(IMessageSink& messages);
    SunWorkspace(const SunWorkspace&) = delete;
    SunWorkspace& operator=(const SunWorkspace&) = delete;

    // Fits the chart into the dialog's client area (units 256 × 720, mode 0), keeps the
    // chart window's rectangle and initialises the chart with its client rectangle.
    void CreateChart(const Rect& dialogClient);

    // Loads a project file as the open command does: the parameter records, then the
    // horizon file named in it read again, or the horizon the project holds where that
    // file cannot be read (see CHorizon::LoadProjectHorizon). A project file that cannot
    // be read is reported, and the project stays as it was.
    FileResult OpenProject(const std::string& path);

    // The four sun paths, sunrise and sunset for the site as it stands; the chart's date
    // label then names the date of these paths.
    void ComputeSunPaths();

    // The panels' mount for the chart's field curves, which are recomputed with the paths:
    // on single-axis trackers (their ground coverage from the project's rows) the Tracker
    // Rotation follows the date's path (none on fixed rows or two-axis trackers); the
    // Shading Lines, while shown, are the rows' losses of the direct light, 1, 5, 10, 20 and
    // 40 %, traced over a 1° grid of sun directions (none while the yield inputs fail their checks).
    void SetFieldMount(const FieldMount& mount);
    // The field curves anew, for the project as it stands.
    void ComputeFieldCurves();

    // The four sun paths as CSV: curve, clock time (daylight saving included, as the hour
    // marks), the sun's azimuth (degrees from north through east) and elevation (degrees,
    // refraction included, negative below the horizon), and 1 where the horizon shades it;
    // while the chart shows the tracker's rotation, that rotation last (tracker_theta,
    // degrees, NA where the sun is down); while it shows the shading lines, their points
    // after the paths, a line each: curve "Shading 5 %" ("Shading 5 % (2)" for a second line
    // of the same loss), the time and the other columns empty.
    std::string SunPathsCsv() const;

    CProjectData m_project;
    CSpaInterface m_spaInterface;
    CResources m_resources;
    CCurveWnd m_chart;
    CHelioraCalc m_calc;
    CHorizon m_horizon;
    Rect m_rcChartWindow;  // in the dialog's client coordinates

private:
    // The tracker's rotation at each point of a path, where the sun is up.
    std::array<std::optional<double>, kCurvePoints> TrackerRotationOn(int curve) const;
    void ComputeTrackerRotation();
    void ComputeShadingLines();

    IMessageSink& m_messages;
    FieldMount m_trackerMount;
};
