/*
 * Draws curves over the angle of incidence, fills them from the optics models and writes them as
 * CSV. FillRefractionCurves stores fractions of the plot height, which DrawCurves scales to pixels
 * and RefractionCsv turns back into degrees where needed. DrawChart fixes the origin from the
 * layout first, and the drawing helpers measure from it. Screen and paper share the plot, while
 * the parameter block and the legend are drawn on paper only.
 */
#include "charts/refr_curve_wnd.h"

#include <numbers>
#include <algorithm>
#include <cmath>

#include "charts/csv.h"
#include "optics/physical_optics.h"
#include "optics/stack_optics.h"
#include "project/aparam.h"
#include "project/rparam.h"
#include "project/text.h"
#include "project/units.h"

namespace {

}  // namespace

// Curve c takes the pen of legend entry c, so g_aRefrLegend must keep the order of kTransmission,
// kPhiCell and kConvertiblePower. Until FillRefractionCurves runs, the curves lie flat on the
// bottom axis.
void CRefrCurveWnd::OnInitChart() {
    ParkCursor();
    for (size_t c = 0; c < m_aCurves.size(); ++c) {
        m_aCurves[c].m_pPen = &m_pResources->m_aPen[g_aRefrLegend[c].m_nPen];
        m_aCurves[c].m_adValue.fill(0.0);
    }
    // The same pen index as in the entry that DrawLegend adds for this curve; change both
    // together.
    m_physical.m_pPen = &m_pResources->m_aPen[13];
    m_physical.m_adValue.fill(0.0);
}

void CRefrCurveWnd::DrawChart(Canvas& canvas) {
    const CWndPar& lp = m_layout;
    // Must be set before any helper runs, since they all place their parts from it. Pixel y grows
    // downwards, so plot heights are subtracted from oy.
    m_ptOrigin = {m_rcClient.left + lp.m_nLeftMargin, m_rcClient.bottom - lp.m_nLabelGap - lp.m_nBottomMargin};
    const auto [ox, oy] = m_ptOrigin;
    {
        CanvasSelection keep(canvas);
        canvas.SelectFont(&m_pResources->m_aFont[2]);
        DrawLabel(canvas, u"Solar Panel Refraction", ox + lp.m_nPlotWidth / 2,
                  oy - lp.m_nBottomMargin / 2 - lp.m_nPlotHeight, lp.Scale(lp.m_nPlotWidth / 4), lp.Scale(15),
                  TextAlign::kCenter);
    }
    // The grid goes first, so that axes, curves and cursor are painted over it.
    DrawGrid(canvas);
    DrawVerticalAxes(canvas);
    DrawAngleAxis(canvas);
    DrawCurves(canvas);
    DrawCursor(canvas);
    if (m_bScreen) return;
    DrawParameterBlock(canvas);
    DrawLegend(canvas);
}

void CRefrCurveWnd::DrawGrid(Canvas& canvas) const {
    const int W = m_layout.m_nPlotWidth, H = m_layout.m_nPlotHeight;
    const auto [ox, oy] = m_ptOrigin;
    CanvasSelection keep(canvas);
    canvas.SelectPen(&m_pResources->m_aPen[3]);
    // Starts at 1 because the line at 0 is the bottom axis itself; k = 10 closes the plot at the
    // top.
    for (int k = 1; k <= 10; ++k) {  // every 10 % of the left axis
        canvas.MoveTo({ox, oy - H * k / 10});
        canvas.LineTo({ox + W, oy - H * k / 10});
    }
    for (int k = 1; k <= 9; ++k) {  // every 10° of incidence
        // Rounded exactly as in DrawAngleAxis, so that each grid line meets its tick: with W =
        // 500, 10° falls at 55.6 and both land on 56.
        const int x = ox + RoundToInt(W * k / 9.0);
        canvas.MoveTo({x, oy});
        canvas.LineTo({x, oy - H});
    }
}

void CRefrCurveWnd::DrawVerticalAxes(Canvas& canvas) const {
    const CWndPar& lp = m_layout;
    const int W = lp.m_nPlotWidth, H = lp.m_nPlotHeight;
    const auto [ox, oy] = m_ptOrigin;
    CanvasSelection keep(canvas);
    SelectAxisTools(canvas);
    // The left axis in percent of transmission and power, the right one in degrees of Phi Cell.
    for (const bool left : {true, false}) {
        const int x = left ? ox : ox + W;
        // The upper end of the axis line, a little above the plot; the arrow head and then the
        // caption are stacked upwards from here.
        const int t = oy - H - lp.m_nAxisOvershoot;
        canvas.MoveTo({x, oy + lp.m_nAxisOvershoot});
        canvas.LineTo({x, t});
        canvas.Polygon({{x - lp.m_nArrowHalfWidth, t}, {x, t - lp.m_nArrowLength}, {x + lp.m_nArrowHalfWidth, t}});
        DrawLabel(canvas, left ? u"Transm" : u"Phi Cell", x, t - lp.m_nArrowLength - lp.m_nLabelGap,
                  lp.m_nLabelHalfWidth + 2, lp.m_nLabelHalfHeight, TextAlign::kCenter);
        // Both axes span the same height H but divide it differently: with H = 360, the left tick
        // for 30 % lies 108 pixels up and the right tick for 30° lies 120 pixels up.
        const int divisions = left ? 10 : 9;
        for (int k = 1; k <= divisions; ++k) {
            const int y = oy - RoundToInt(H * k / static_cast<double>(divisions));
            canvas.MoveTo({x - lp.m_nTickHalfLength, y});
            canvas.LineTo({x + lp.m_nTickHalfLength, y});
            if (left)
                DrawLabel(canvas, FormatText("%02d", 10 * k), ox - lp.Scale(30), y, lp.Scale(25),
                          lp.m_nLabelHalfHeight, TextAlign::kRight);
            else
                DrawLabel(canvas, FormatText("%02d", 10 * k), ox + W + 12, y, lp.Scale(15), lp.m_nLabelHalfHeight,
                          TextAlign::kRight);
        }
    }
}

void CRefrCurveWnd::DrawAngleAxis(Canvas& canvas) const {
    const CWndPar& lp = m_layout;
    const int W = lp.m_nPlotWidth;
    const auto [ox, oy] = m_ptOrigin;
    CanvasSelection keep(canvas);
    SelectAxisTools(canvas);
    DrawBottomAxisLine(canvas, m_ptOrigin);
    // Starts at 0, unlike the vertical axes, so the origin gets its label here. The plus flag of
    // the format prints the sign even for 0.
    for (int o = 0; o <= 9; ++o) {
        const int x = ox + RoundToInt(W * o / 9.0);
        canvas.MoveTo({x, oy - lp.m_nTickHalfLength});
        canvas.LineTo({x, oy + lp.m_nTickHalfLength});
        DrawLabel(canvas, FormatText("%+3d", 10 * o), x, oy + lp.m_nTickHalfLength + lp.m_nLabelGap,
                  lp.m_nLabelHalfWidth, lp.m_nLabelHalfHeight, TextAlign::kCenter);
    }
}

// Sample j goes to x = j / 90 of the width and its value to that fraction of the height: with W =
// 450 and H = 400, a value of 0.5 at 30° is drawn 150 pixels right of the origin and 200 above it.
// Values are not clamped, so one above 1 would leave the plot at the top.
void CRefrCurveWnd::DrawCurves(Canvas& canvas) const {
    const int W = m_layout.m_nPlotWidth, H = m_layout.m_nPlotHeight;
    const auto [ox, oy] = m_ptOrigin;
    std::vector<const RefrCurve*> curves;
    for (const RefrCurve& curve : m_aCurves) curves.push_back(&curve);
    // Added last, so the physical curve is painted over the others.
    if (m_bShowPhysical) curves.push_back(&m_physical);
    for (const RefrCurve* shown : curves) {
        const RefrCurve& curve = *shown;
        CanvasSelection keep(canvas);
        canvas.SelectPen(curve.m_pPen);
        std::vector<Point> points;
        for (int j = 0; j <= 90; ++j)
            points.push_back({ox + RoundToInt(j * W / 90.0), oy - RoundToInt(H * curve.m_adValue[j])});
        canvas.Polyline(points);
    }
}

void CRefrCurveWnd::DrawCursor(Canvas& canvas) const {
    const CWndPar& lp = m_layout;
    const int W = lp.m_nPlotWidth, H = lp.m_nPlotHeight;
    const auto [ox, oy] = m_ptOrigin;
    CanvasSelection keep(canvas);
    canvas.SelectPen(&m_pResources->m_aPen[2]);
    canvas.SelectFont(&m_pResources->m_aFont[0]);

    // A line on the axis itself still counts as above it and reads 0; below the axis it gets no
    // readings.
    const bool horzAboveAxis = m_ptHorzA.y <= oy;
    const bool dragBelow = m_bDragHorz && !horzAboveAxis;
    DrawCursorLine(canvas, m_ptHorzA, m_ptHorzB, horzAboveAxis, dragBelow, dragBelow);
    if (horzAboveAxis) {
        const int d = std::clamp(oy - m_ptHorzA.y, 0, H);
        DrawCursorElevation(canvas, RoundToInt(d * 90.0 / H), m_ptHorzB);
        DrawLabel(canvas, FormatText("%2.1f%%", d * 100.0 / H), m_ptHorzA.x, m_ptHorzA.y, lp.Scale(20), lp.Scale(7),
                  TextAlign::kRight);
    }

    // Left of the origin the line has no angle to show. To the right, its distance is scaled to
    // 90° over the width: with W = 450, 150 pixels read 30°.
    const bool vertRightOfOrigin = m_ptVertA.x >= ox;
    DrawCursorLine(canvas, m_ptVertA, m_ptVertB, vertRightOfOrigin, m_bDragVert, m_bDragVert);
    if (vertRightOfOrigin)
        DrawCursorAngle(canvas, RoundToInt((m_ptVertA.x - ox) * 90.0 / W), m_ptVertA);
}

// Lays out the text below the plot in steps of the line height L: the project name in the third
// line under the origin, an empty line, then one line per row. Both m_pAParam and m_pRParam must
// be set before printing, as they are dereferenced unchecked.
void CRefrCurveWnd::DrawParameterBlock(Canvas& canvas) const {
    const CWndPar& lp = m_layout;
    const int W = lp.m_nPlotWidth;
    const auto [ox, oy] = m_ptOrigin;
    const int L = lp.m_nLineHeight;
    const CRParam& r = *m_pRParam;
    CanvasSelection keep(canvas);
    canvas.SelectFont(&m_pResources->m_aFont[1]);
    canvas.DrawText(u"Project:   " + m_pAParam->m_strProjectName, {ox, oy + 2 * L, ox + W, oy + 3 * L},
                    TextAlign::kLeft);
    const std::pair<const char16_t*, std::u16string> rows[] = {
        {u"Panel Refraction Index", FormatText("%1.3f", r.m_dPanelIndex)},
        {u"EVA Layer Refraction Index", FormatText("%1.3f", r.m_dEvaIndex)},
        {u"Cell Refraction Index", FormatText("%1.3f", r.m_dCellIndex)},
        {u"Panel AR Coating", r.m_bPanelArc != 0 ? u"YES" : u"NO"},
        {u"Cell AR Coating", r.m_bCellArc != 0 ? u"YES" : u"NO"},
    };
    int top = oy + 4 * L;
    for (const auto& [caption, value] : rows) {
        // Caption and value share one rectangle as wide as the plot, one aligned left and the
        // other right, so the values form a column at the right edge.
        const Rect rect{ox, top, ox + W, top + L};
        canvas.DrawText(caption, rect, TextAlign::kLeft, false);
        canvas.DrawText(value, rect, TextAlign::kRight, false);
        top += L;
    }
}

// Not const, unlike the other drawing helpers, because it stores the legend's corner in
// m_ptLegend.
void CRefrCurveWnd::DrawLegend(Canvas& canvas) {
    const CWndPar& lp = m_layout;
    m_ptLegend = {m_ptOrigin.x + lp.m_nPlotWidth + lp.m_nBottomMargin, m_ptOrigin.y - lp.m_nPlotHeight};
    CanvasSelection keep(canvas);
    canvas.SelectPen(&m_pResources->m_aPen[0]);
    canvas.SelectFont(&m_pResources->m_aFont[0]);
    std::vector<LegendEntry> entries(std::begin(g_aRefrLegend), std::end(g_aRefrLegend));
    // Continues the 20-unit spacing of the fixed entries at 80, 100 and 120. It is added only when
    // DrawCurves shows the curve too.
    if (m_bShowPhysical) entries.push_back({140, 13, u"Transmission, physical"});
    for (const LegendEntry& e : entries) {
        const int y = m_ptLegend.y + lp.Scale(e.m_nOffsetY);
        CanvasSelection entry(canvas);
        canvas.SelectPen(&m_pResources->m_aPen[e.m_nPen]);
        canvas.MoveTo({m_ptLegend.x, y});
        canvas.LineTo({m_ptLegend.x + lp.Scale(40), y});
        const int x = m_ptLegend.x + lp.Scale(60);
        canvas.DrawText(e.m_pszText, {x - lp.Scale(14), y - lp.Scale(8), x + lp.Scale(14) + lp.Scale(70), y + lp.Scale(8)},
                        TextAlign::kLeft);
    }
}

// The loop index is both the angle in degrees and the sample's place in the arrays, which is why
// there are 91 samples. The physical curve is filled even while hidden, so showing it needs no new
// calculation.
void FillRefractionCurves(const CRParam& param, CRefrCurveWnd& chart) {
    StackOptics optics;
    for (int i = 0; i <= 90; ++i) {
        CalcStackOptics(param, ToRadians(i), optics);
        chart.m_aCurves[CRefrCurveWnd::kTransmission].m_adValue[i] = optics.m_dTransmission;
        // Radians to a fraction of 90°, so that the curve fits the right axis: π/4 becomes 0.5,
        // half the plot height.
        chart.m_aCurves[CRefrCurveWnd::kPhiCell].m_adValue[i] = optics.m_dPhiCell / (std::numbers::pi / 2);
        chart.m_aCurves[CRefrCurveWnd::kConvertiblePower].m_adValue[i] = optics.m_dConvertiblePower;
        chart.m_physical.m_adValue[i] = PhysicalStackOptics(param, ToRadians(i)).m_dTransmission;
    }
}

// Undoes the scaling of Phi Cell, so a stored 0.5 is written as 45, while the other two columns
// stay fractions. The fields must follow the header's order, which differs from the order of the
// curve indices. The physical curve is not exported.
std::string RefractionCsv(const CRefrCurveWnd& chart) {
    const auto& curves = chart.m_aCurves;
    std::string csv = CsvLine({"angle", "phi_cell", "transmission", "convertible_power"});
    for (int i = 0; i <= 90; ++i)
        csv += CsvLine({std::to_string(i), CsvNumber(curves[CRefrCurveWnd::kPhiCell].m_adValue[i] * 90),
                        CsvNumber(curves[CRefrCurveWnd::kTransmission].m_adValue[i]),
                        CsvNumber(curves[CRefrCurveWnd::kConvertiblePower].m_adValue[i])});
    return csv;
}
