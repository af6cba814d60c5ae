#pragma once

#include <array>

#include "charts/chart_wnd.h"
#include "project/value_objects.h"
#include "solar/curve_records.h"

class CAParam;

// The sun trajectory chart: elevation over azimuth for the day curves, the horizon
// area and the convertible power, with hour marks, the two-line cursor and, on paper,
// the site block and the legend.
class CCurveWnd : public CCursorChartWnd {
public:
    CCurveWnd();

    void DrawChart(Canvas& canvas) override;

    Point m_ptOrigin;   // pixel position of azimuth 0°, elevation 0°
    Point m_ptLegend;   // top-left reference of the printed legend
    CAParam* m_pParam = nullptr;
    int m_nCursorCurve = CURVE_DATE;  // curve read by the cursor
    CurveRecords m_aCurves;
    CDate m_curvesDate;  // the date of the path CURVE_DATE, named by the date label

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
    void DrawHourMarks(Canvas& canvas, int i) const;
    void DrawCursor(Canvas& canvas) const;
    void DrawSiteBlock(Canvas& canvas) const;
    void DrawLegend(Canvas& canvas);

    const PenDesc* m_apLegendPen[kLegendEntries] = {};
};
