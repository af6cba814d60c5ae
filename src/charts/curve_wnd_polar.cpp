// The sun chart as a polar diagram: azimuth around the circle (north at the top, east on
// the right, as on a map), elevation from the rim (0°) to the centre (90°).
#include <algorithm>
#include <cmath>

#include "charts/curve_wnd.h"
#include "project/aparam.h"
#include "project/text.h"
#include "project/units.h"

namespace {

// The elevation in degrees of a curve point's height (0 … 256 for 0 … 90°).
double PointElevation(const CurvePoint& point) { return point.m_nY * 90.0 / 256; }

}  // namespace

Point CCurveWnd::PolarCentre() const {
    const Point origin = PlotOrigin();
    return {origin.x + m_layout.m_nPlotWidth / 2, origin.y - m_layout.m_nPlotHeight / 2};
}

// Room is left above the rim for "North" below the title.
int CCurveWnd::PolarRadius() const { return m_layout.m_nPlotHeight / 2 - m_layout.m_nLabelHalfHeight; }

Point CCurveWnd::PolarPoint(double azimuthDegrees, double elevationDegrees) const {
    const Point c = PolarCentre();
    const double r = PolarRadius() * (90 - std::clamp(elevationDegrees, 0.0, 90.0)) / 90;
    const double a = ToRadians(azimuthDegrees);
    return {c.x + RoundToInt(r * std::sin(a)), c.y - RoundToInt(r * std::cos(a))};
}

Point CCurveWnd::PolarPlotPoint(const CurvePoint& point) const {
    return PolarPoint(point.m_nX / 2.0, PointElevation(point));
}

void CCurveWnd::DrawPolarChart(Canvas& canvas) const {
    DrawPolarHorizon(canvas);
    DrawPolarGrid(canvas);
    // The convertible power is no elevation: the polar diagram draws the paths and the horizon.
    for (int i = 0; i < CURVE_RADIATION; ++i)
        if (i != CURVE_POWER) DrawPolarCurve(canvas, i);
    DrawShadingLines(canvas, true);
    DrawPolarCursor(canvas);
}

void CCurveWnd::DrawPolarGrid(Canvas& canvas) const {
    const CWndPar& lp = m_layout;
    const Point c = PolarCentre();
    const int R = PolarRadius();
    CanvasSelection keep(canvas);
    canvas.SelectPen(&m_pResources->m_aPen[3]);
    for (int e = 10; e < 90; e += 10) {  // every 10° of elevation
        const int r = R * (90 - e) / 90;
        canvas.Ellipse({c.x - r, c.y - r, c.x + r, c.y + r}, false);
    }
    for (int m = 0; m < 12; ++m) {  // every 30° of azimuth
        canvas.MoveTo(c);
        canvas.LineTo(PolarPoint(30 * m, 0));
    }

    SelectAxisTools(canvas);
    canvas.Ellipse({c.x - R, c.y - R, c.x + R, c.y + R}, false);  // the rim: the horizontal
    canvas.Ellipse({c.x - 2, c.y - 2, c.x + 2, c.y + 2}, true);    // the centre: the zenith
    const std::vector<Rect> ringLabels = PolarRingLabelBoxes();
    for (size_t k = 0; k < ringLabels.size(); ++k)
        canvas.DrawText(FormatText("%02d°", 10 + 20 * static_cast<int>(k)), ringLabels[k], TextAlign::kLeft);
    const char16_t* const compass[4] = {u"North", u"East", u"South", u"West"};
    const int labelRadius = R + lp.m_nLabelHalfHeight + lp.Scale(4);
    for (int m = 0; m < 12; ++m) {
        const double a = ToRadians(30 * m);
        // Beside the rim by the labels' half width left and right, by their half height above and below.
        const int x = c.x + RoundToInt((labelRadius + 0.75 * lp.m_nLabelHalfWidth) * std::sin(a));
        const int y = c.y - RoundToInt(labelRadius * std::cos(a));
        DrawLabel(canvas, m % 3 == 0 ? std::u16string(compass[m / 3]) : FormatText("%d", 30 * m), x, y,
                  lp.m_nLabelHalfWidth, lp.m_nLabelHalfHeight, TextAlign::kCenter);
    }
}

std::vector<Rect> CCurveWnd::PolarRingLabelBoxes() const {
    const CWndPar& lp = m_layout;
    const int x = PolarCentre().x + lp.Scale(3);
    std::vector<Rect> boxes;
    for (int e = 10; e < 90; e += 20) {
        const int y = PolarPoint(0, e).y;
        boxes.push_back(Rect{x - lp.m_nLabelHalfWidth, y - lp.m_nLabelHalfHeight, x + lp.m_nLabelHalfWidth,
                             y + lp.m_nLabelHalfHeight}
                            .Normalized());
    }
    return boxes;
}

void CCurveWnd::DrawPolarHorizon(Canvas& canvas) const {
    const CurveRecord& horizon = m_aCurves[CURVE_HORIZON];
    if (!horizon.m_bHasData || !horizon.m_bVisible) return;
    // The ring between the profile and the rim: along the profile, then back along the rim.
    std::vector<Point> corners;
    for (int j = 0; j < kCurvePoints; ++j) corners.push_back(PolarPoint(j / 2.0, horizon.m_aPoints[j].m_dValue));
    for (int j = kCurvePoints - 1; j >= 0; --j) corners.push_back(PolarPoint(j / 2.0, 0));
    CanvasSelection keep(canvas);
    canvas.SelectPen(nullptr);
    canvas.SelectBrush(&m_pResources->m_aBrush[1]);
    canvas.Polygon(corners);
}

void CCurveWnd::DrawPolarCurve(Canvas& canvas, int i) const {
    const CurveRecord& curve = m_aCurves[i];
    if (!curve.m_bVisible) return;
    {
        CanvasSelection keep(canvas);
        canvas.SelectPen(curve.m_pPen);
        canvas.MoveTo(PolarPlotPoint(curve.m_aPoints[0]));
        for (int j = 1; j < kCurvePoints; ++j) {
            const CurvePoint& point = curve.m_aPoints[j];
            // Segments on the rim, where the sun is down, are not drawn.
            const int previousY = j == 1 ? 0 : curve.m_aPoints[j - 1].m_nY;
            if (point.m_nY != 0 || previousY != 0)
                canvas.LineTo(PolarPlotPoint(point));
            else
                canvas.MoveTo(PolarPlotPoint(point));
        }
    }
    if (i < CURVE_HORIZON) DrawHourMarks(canvas, i, &CCurveWnd::PolarPlotPoint, PolarRingLabelBoxes());
}

void CCurveWnd::DrawPolarCursor(Canvas& canvas) const {
    if (m_dPolarElevation < 0) return;
    const CWndPar& lp = m_layout;
    const Point c = PolarCentre();
    const int r = PolarRadius() * (90 - std::clamp(m_dPolarElevation, 0.0, 90.0)) / 90;
    CanvasSelection keep(canvas);
    canvas.SelectPen(&m_pResources->m_aPen[2]);
    canvas.SelectFont(&m_pResources->m_aFont[0]);
    const Point rim = PolarPoint(m_dPolarAzimuth, 0);
    canvas.MoveTo(c);
    canvas.LineTo(rim);
    canvas.Ellipse({c.x - r, c.y - r, c.x + r, c.y + r}, false);
    const Point at = PolarPoint(m_dPolarAzimuth, m_dPolarElevation);
    if (m_bDragPolar) DrawHandle(canvas, at);
    DrawCursorElevation(canvas, RoundToInt(m_dPolarElevation), {at.x + lp.Scale(6), at.y - lp.Scale(10)});
    DrawCursorAngle(canvas, RoundToInt(m_dPolarAzimuth), rim);
    // The cursor reads only the six curves of the list; any other index reads nothing.
    if (m_nCursorCurve < 0 || m_nCursorCurve > CURVE_POWER) return;
    const int n = std::clamp(RoundToInt(2 * m_dPolarAzimuth), 0, 720);
    const int x = m_ptOrigin.x + m_layout.m_nPlotWidth - lp.Scale(30);
    DrawLabel(canvas, CursorText(CursorValue(n)), x, c.y - PolarRadius() + lp.Scale(14), lp.Scale(30), lp.Scale(14),
              TextAlign::kCenter);
}

void CCurveWnd::SetPolarCursor(Point p) {
    const Point c = PolarCentre();
    const double dx = p.x - c.x, dy = c.y - p.y;
    const double r = std::min(std::hypot(dx, dy), static_cast<double>(PolarRadius()));
    double azimuth = ToDegrees(std::atan2(dx, dy));
    if (azimuth < 0) azimuth += 360;
    m_dPolarAzimuth = azimuth;
    m_dPolarElevation = PolarRadius() > 0 ? 90 * (1 - r / PolarRadius()) : 0;
}

void CCurveWnd::OnLButtonDown(Point p) {
    if (!m_bPolar) return CCursorChartWnd::OnLButtonDown(p);
    const Point c = PolarCentre();
    // A press on the diagram, or just beside its rim, takes the cursor there.
    if (std::hypot(p.x - c.x, p.y - c.y) > PolarRadius() + m_layout.Scale(4)) return;
    m_bDragPolar = true;
    SetPolarCursor(p);
    if (m_pHost) {
        m_pHost->CaptureMouse();
        m_pHost->RepaintNow();
    }
}

void CCurveWnd::OnMouseMove(Point p) {
    if (!m_bPolar) return CCursorChartWnd::OnMouseMove(p);
    if (!m_bDragPolar) return;
    SetPolarCursor(p);
    if (m_pHost) m_pHost->RepaintNow();
}

void CCurveWnd::OnArrowKey(int dx, int dy) {
    if (!m_bPolar) return CCursorChartWnd::OnArrowKey(dx, dy);
    // From the cursor's point, or from the centre before there is one.
    const Point from = m_dPolarElevation < 0 ? PolarCentre() : PolarPoint(m_dPolarAzimuth, m_dPolarElevation);
    SetPolarCursor({from.x + dx, from.y + dy});
    if (m_pHost) m_pHost->RepaintNow();
}

void CCurveWnd::OnLButtonUp(Point p) {
    if (!m_bPolar) return CCursorChartWnd::OnLButtonUp(p);
    if (m_bDragPolar) {
        m_bDragPolar = false;
        if (m_pHost) m_pHost->RepaintNow();
    }
    if (m_pHost) m_pHost->ReleaseMouse();
}
