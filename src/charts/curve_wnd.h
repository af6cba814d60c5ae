#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "charts/chart_wnd.h"
#include "project/value_objects.h"
#include "solar/curve_records.h"

class CAParam;

// Lines of equal loss of the field's direct light by its rows, over the sun's directions.
struct ShadingLine {
    int m_nLossPercent = 0;
    std::vector<std::pair<double, double>> m_aPoints;  // azimuth, elevation: degrees
};
inline constexpr int kShadingLossPercents[] = {1, 5, 10, 20, 40};
struct ShadingLines {
    bool m_bVisible = false;  // chosen in the chart's menu
    std::vector<ShadingLine> m_aLines;
    std::u16string m_strNote;  // why none are drawn, when they are chosen and there are none
};

// A single-axis tracker's rotation along the date's path: degrees, 0 level, positive turning
// toward the west for an axis pointing south; none where the sun is down.
struct TrackerRotationCurve {
    bool m_bVisible = false;  // chosen in the chart's menu
    bool m_bHasData = false;  // the panels are on single-axis trackers
    std::array<double, kCurvePoints> m_adAzimuth{};  // the sun's, degrees from north through east
    std::array<std::optional<double>, kCurvePoints> m_aTheta{};
};

// The sun trajectory chart: elevation over azimuth for the day curves, the horizon
// area and the convertible power, with hour marks, the two-line cursor and, on paper,
// the site block and the legend. As a polar diagram the same curves, hour marks and
// horizon go around a circle (azimuth clockwise from north at the top, elevation from the
// rim at 0° to the centre at 90°), read by a cursor that follows the pressed mouse.
class CCurveWnd : public CCursorChartWnd {
public:
    CCurveWnd();

    void DrawChart(Canvas& canvas) override;
    void OnLButtonDown(Point p) override;
    void OnMouseMove(Point p) override;
    void OnLButtonUp(Point p) override;
    void OnArrowKey(int dx, int dy) override;

    // The plot's origin (azimuth 0°, elevation 0°) in the client area.
    Point PlotOrigin() const;
    // The polar diagram's centre and radius in pixels, and a direction's position on it.
    Point PolarCentre() const;
    int PolarRadius() const;
    Point PolarPoint(double azimuthDegrees, double elevationDegrees) const;

    Point m_ptOrigin;   // pixel position of azimuth 0°, elevation 0°
    Point m_ptLegend;   // top-left reference of the printed legend
    CAParam* m_pParam = nullptr;
    int m_nCursorCurve = CURVE_DATE;  // curve read by the cursor
    CurveRecords m_aCurves;
    CDate m_curvesDate;  // the date of the path CURVE_DATE, named by the date label
    bool m_bPolar = false;  // the polar diagram instead of the cartesian one
    // The polar cursor: degrees; hidden while the elevation is negative.
    double m_dPolarAzimuth = 180, m_dPolarElevation = -1;
    bool m_bDragPolar = false;
    // Drawn over the cartesian plot's height from −90° to +90°, its scale on the right.
    TrackerRotationCurve m_trackerRotation;
    // Drawn over the sun paths, each labelled with its loss, cartesian or polar.
    ShadingLines m_shadingLines;

protected:
    void OnInitChart() override;

private:
    static constexpr int kLegendEntries = 5;

    // A curve point's pixel position.
    Point PlotPoint(const CurvePoint& point) const;
    void DrawTitles(Canvas& canvas) const;
    void DrawHorizonArea(Canvas& canvas) const;
    void DrawGrid(Canvas& canvas) const;
    void DrawElevationAxis(Canvas& canvas) const;
    void DrawAzimuthAxis(Canvas& canvas) const;
    void DrawCurve(Canvas& canvas, int i) const;
    // The hour marks of curve i at the positions `place` gives for its points.
    // The hour marks of curve i at the points `place` gives; the labels keep clear of the
    // boxes in `avoid`: above the mark, else below it, else left out.
    void DrawHourMarks(Canvas& canvas, int i, Point (CCurveWnd::*place)(const CurvePoint&) const,
                       const std::vector<Rect>& avoid = {}) const;
    // The boxes of the polar diagram's ring labels ("10°" … "70°"), up the north axis.
    std::vector<Rect> PolarRingLabelBoxes() const;
    Point PolarPlotPoint(const CurvePoint& point) const;
    void DrawTrackerRotation(Canvas& canvas) const;
    // At the points `place` gives for an azimuth and an elevation.
    void DrawShadingLines(Canvas& canvas, bool polar) const;
    void DrawCursor(Canvas& canvas) const;
    // The value the cursor reads from its curve at the half-degree azimuth index n: the
    // point nearest in azimuth, the last of equals.
    double CursorValue(int n) const;
    std::u16string CursorText(double value) const;
    // The polar diagram in place of the plot, the axes and the cursor lines.
    void DrawPolarChart(Canvas& canvas) const;
    void DrawPolarGrid(Canvas& canvas) const;
    void DrawPolarHorizon(Canvas& canvas) const;
    void DrawPolarCurve(Canvas& canvas, int i) const;
    void DrawPolarCursor(Canvas& canvas) const;
    // The polar cursor at the point's direction.
    void SetPolarCursor(Point p);
    void DrawSiteBlock(Canvas& canvas) const;
    void DrawLegend(Canvas& canvas);

    const PenDesc* m_apLegendPen[kLegendEntries] = {};
};
