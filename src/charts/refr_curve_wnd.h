#pragma once

#include <array>
#include <string>

#include "charts/chart_wnd.h"

class CAParam;
class CRParam;

// One curve of the refraction chart: sample j belongs to the angle of incidence j degrees;
// values are fractions of the plot height.
struct RefrCurve {
    const PenDesc* m_pPen = nullptr;
    std::array<double, 91> m_adValue{};
};

// An entry of the refraction legend: the dialog draws it beside the chart, the chart on
// its printed page.
struct LegendEntry {
    int m_nOffsetY;            // below the legend's top
    int m_nPen;                // index into the resources' pens
    const char16_t* m_pszText;
};
inline constexpr LegendEntry g_aRefrLegend[3] = {
    {80, 7, u"Transmission"}, {100, 9, u"Phi Cell"}, {120, 10, u"Convertible Power"}};

// The refraction chart: transmission, Phi Cell and convertible power over the angle of
// incidence 0° … 90°, with a percent axis on the left, a degree axis on the right, the
// two-line cursor and, on paper, the project and layer-stack block and the legend. The
// refraction dialog fills the curves.
class CRefrCurveWnd : public CCursorChartWnd {
public:
    enum { kTransmission = 0, kPhiCell = 1, kConvertiblePower = 2 };

    void DrawChart(Canvas& canvas) override;

    Point m_ptOrigin;  // pixel position of angle 0°, value 0
    Point m_ptLegend;  // top-left of the printed legend
    CAParam* m_pAParam = nullptr;
    CRParam* m_pRParam = nullptr;
    std::array<RefrCurve, 3> m_aCurves;
    // The physical model's transmission, dashed beside the coating factors' when shown
    // (off: the chart as it always was).
    RefrCurve m_physical;
    bool m_bShowPhysical = false;

protected:
    void OnInitChart() override;

private:
    void DrawGrid(Canvas& canvas) const;
    void DrawVerticalAxes(Canvas& canvas) const;
    void DrawAngleAxis(Canvas& canvas) const;
    void DrawCurves(Canvas& canvas) const;
    void DrawCursor(Canvas& canvas) const;
    void DrawParameterBlock(Canvas& canvas) const;
    void DrawLegend(Canvas& canvas);
};

// The refraction dialog's Calculate: the layer stack at the angles of incidence 0° … 90°
// into the chart's curves (Phi Cell in units of 90°), and the physical model's
// transmission of the same stack.
void FillRefractionCurves(const CRParam& param, CRefrCurveWnd& chart);

// The chart's 91 samples as CSV: angle of incidence, Phi Cell (degrees), transmission and
// convertible power.
std::string RefractionCsv(const CRefrCurveWnd& chart);
