/*
 * Draws the yield view's current series as a bar chart and lets the user read energies off it with
 * a horizontal line. DrawChart sets the origin first, and each drawing step measures from it, so
 * none of them works alone. The bars use heights in pixels held by the series; energies turn into
 * text through the ratio of the shown axis top to the internal one. The mouse and key handlers
 * change just the line's y and the drag flag and ask the host to repaint; the energy at the line
 * is worked out during drawing. View, parameters and resources are borrowed pointers that must be
 * set before use.
 */
#include "charts/bar_wnd.h"

#include <algorithm>
#include <cmath>

#include "charts/yield_view.h"
#include "project/aparam.h"
#include "project/calendar.h"
#include "project/text.h"
#include "project/yparam.h"
#include "project/units.h"

namespace {

// The drag limit of the cursor line, inside the client area.
constexpr int kCursorMargin = 10;

}  // namespace

void CBarWnd::OnInitChart() {
    const Rect& rc = m_rcClient;
    // The cursor line starts at its lower limit, 10 pixels above the client bottom. The axis lies
    // 56 above it, so the line begins below the axis and shows no reading until it is moved up.
    m_ptHorzA = {rc.left + kCursorMargin, rc.bottom - kCursorMargin};
    m_ptHorzB = {rc.right - kCursorMargin, rc.bottom - kCursorMargin};
    m_bDragHorz = false;
    // The day's bars are magenta, the month's and the year's sky blue.
    for (int s = 0; s < 3; ++s) {
        // These point into the resources' own arrays, so the resources must outlive the chart's
        // drawing.
        m_apBarPen[s] = &m_pResources->m_aPen[s == 0 ? 9 : 10];
        m_apBarBrush[s] = &m_pResources->m_aBrush[s == 0 ? 5 : 4];
    }
    for (int s = 0; s < 3; ++s) m_pView->SelectSeries(s);
}

// The order matters: bars come before the mean line and the cursor, which would otherwise be
// covered by them. The origin is taken anew from the client area at each drawing, so it follows a
// resize or a change to the page.
void CBarWnd::DrawChart(Canvas& canvas) {
    m_ptOrigin = {m_rcClient.left + 40, m_rcClient.bottom - 56};
    DrawTitle(canvas);
    DrawDate(canvas);
    DrawYAxis(canvas);
    DrawXAxis(canvas);
    DrawBars(canvas);
    DrawMeanLine(canvas);
    DrawCursor(canvas);
    if (!m_bScreen) DrawParameterBlock(canvas);
}

void CBarWnd::DrawTitle(Canvas& canvas) const {
    const CWndPar& lp = m_layout;
    const CYieldSeries& s = m_pView->m_aSeries[m_pView->m_nCurrentSeries];
    CanvasSelection keep(canvas);
    canvas.SelectFont(&m_pResources->m_aFont[2]);
    // The box is given by its centre and half sizes: it spans the middle half of the plot's width
    // and ends at three quarters, where the date's box begins.
    DrawLabel(canvas, s.m_strName + m_pView->m_strTitleSuffix, m_ptOrigin.x + lp.m_nPlotWidth / 2,
              m_ptOrigin.y - lp.m_nBottomMargin / 2 - lp.m_nPlotHeight, lp.m_nPlotWidth / 4, lp.Scale(15),
              TextAlign::kCenter);
}

void CBarWnd::DrawDate(Canvas& canvas) const {
    const CWndPar& lp = m_layout;
    // The date of the run the bars show; before the first run, the site's.
    const CDate& date = m_pView->m_runDate ? *m_pView->m_runDate : m_pAParam->m_date;
    // Months count from 0. A month outside 0 to 11 gives an empty name instead of a read past the
    // table.
    const char* month = date.m_nMonth >= 0 && date.m_nMonth < 12 ? kMonthAbbreviations[date.m_nMonth] : "";
    std::u16string text = m_strDateText;
    if (text.empty()) {
        switch (m_pView->m_nCurrentSeries) {
            case 0: text = FormatText("%s %d, %d", month, date.m_nDay, date.m_nYear); break;
            case 1: text = FormatText("%s %d", month, date.m_nYear); break;
            default: text = FormatText(" %d", date.m_nYear); break;
        }
    }
    CanvasSelection keep(canvas);
    canvas.SelectFont(&m_pResources->m_aFont[0]);
    DrawLabel(canvas, text, m_ptOrigin.x + 7 * lp.m_nPlotWidth / 8,
              m_ptOrigin.y - lp.m_nBottomMargin / 2 - lp.m_nPlotHeight, lp.m_nPlotWidth / 8, lp.Scale(7),
              TextAlign::kRight);
}

void CBarWnd::DrawYAxis(Canvas& canvas) const {
    const CWndPar& lp = m_layout;
    const int H = lp.m_nPlotHeight;
    const auto [X0, Y0] = m_ptOrigin;
    const CYieldSeries& s = m_pView->m_aSeries[m_pView->m_nCurrentSeries];
    CanvasSelection keep(canvas);
    SelectAxisTools(canvas);

    const int top = Y0 - H - lp.m_nAxisOvershoot;
    canvas.MoveTo({X0, Y0 + lp.m_nAxisOvershoot});
    canvas.LineTo({X0, top});
    canvas.Polygon({{X0 - lp.m_nArrowHalfWidth, top}, {X0, top - lp.m_nArrowLength}, {X0 + lp.m_nArrowHalfWidth, top}});
    DrawLabel(canvas, s.m_strUnit, X0, top - lp.m_nArrowLength - lp.m_nLabelGap, lp.m_nLabelHalfWidth + 2,
              lp.m_nLabelHalfHeight, TextAlign::kCenter);
    const int divisions = s.m_nDivisions;
    for (int j = 0; j <= divisions; ++j) {
        // Each tick is computed from the full height, not by adding a rounded step, so rounding
        // errors do not add up: with 200 pixels and 6 divisions the ticks lie at 33, 67, 100, 133,
        // 167 and 200. The number of divisions must be at least 1, as it divides here and in the
        // value below.
        const int y = Y0 - RoundToInt(static_cast<double>(H) * j / divisions);
        // Zero gets its label but no tick, because the bottom axis passes there.
        if (j > 0) {
            canvas.MoveTo({X0 - lp.m_nTickHalfLength, y});
            canvas.LineTo({X0 + lp.m_nTickHalfLength, y});
        }
        const double v = j * s.m_dAxisMaxShown / divisions;
        // The tick format changes at an axis top of 10, that of EnergyText at 100: with a top of
        // 50 the ticks are whole numbers while the cursor still reads two decimals.
        const std::u16string text =
            s.m_dAxisMaxShown < 10 ? FormatText("%1.2f", v) : FormatText("%4d", SaturatedInt(v));
        DrawLabel(canvas, text, X0 - lp.Scale(22), y, lp.Scale(15), lp.m_nLabelHalfHeight, TextAlign::kRight);
    }
}

void CBarWnd::DrawXAxis(Canvas& canvas) const {
    const CWndPar& lp = m_layout;
    const int W = lp.m_nPlotWidth;
    const auto [X0, Y0] = m_ptOrigin;
    const int series = m_pView->m_nCurrentSeries;
    const CYieldSeries& s = m_pView->m_aSeries[series];
    const int n = kYieldSlots[series];
    CanvasSelection keep(canvas);
    SelectAxisTools(canvas);
    DrawBottomAxisLine(canvas, m_ptOrigin);
    // Ticks mark the borders between slots and labels their middles. With a width of 480 and 24
    // slots the ticks lie at 20, 40 and so on, the first label at 10. The border at 0 is the
    // energy axis itself.
    for (int t = 1; t <= n; ++t) {
        const int x = X0 + RoundToInt(static_cast<double>(W) * t / n);
        canvas.MoveTo({x, Y0 - lp.m_nTickHalfLength});
        canvas.LineTo({x, Y0 + lp.m_nTickHalfLength});
    }
    for (int u = 0; u < n; ++u) {
        // Hours 0 … 23, days 1 … 31, months by name.
        const std::u16string text = series == YIELD_YEAR
                                        ? FormatText("%s", kMonthAbbreviations[u])
                                        : FormatText("%2d", u * s.m_nLabelFactor / s.m_nLabelDivisor + s.m_nLabelOffset);
        DrawLabel(canvas, text, X0 + RoundToInt(static_cast<double>(W) * (2 * u + 1) / (2 * n)),
                  Y0 + lp.m_nTickHalfLength + lp.m_nLabelHalfHeight + lp.Scale(2), lp.m_nLabelHalfWidth,
                  lp.m_nLabelHalfHeight, TextAlign::kCenter);
    }
}

void CBarWnd::DrawBars(Canvas& canvas) const {
    const int series = m_pView->m_nCurrentSeries;
    const CYieldSeries& s = m_pView->m_aSeries[series];
    if (!s.m_bFilled) return;
    const int W = m_layout.m_nPlotWidth;
    const auto [X0, Y0] = m_ptOrigin;
    CanvasSelection keep(canvas);
    canvas.SelectPen(m_apBarPen[series]);
    canvas.SelectBrush(m_apBarBrush[series]);
    // Half a bar's width is 3/8 of a slot, so a quarter of the slot stays free. Multiplying first
    // keeps the integer division exact to the pixel: 480 wide with a divisor of 24 gives 1440 /
    // 192 = 7. The slot width comes from m_nLabelDivisor but the ticks from kYieldSlots; the two
    // must agree for bars to stand between ticks.
    const int b = W * 3 / (8 * s.m_nLabelDivisor);
    // A fixed scale below the figures: the bars end at the plot's top, and a note says why.
    const int H = m_layout.m_nPlotHeight;
    for (int i = 0; i < s.m_nSlots; ++i) {
        const int h = std::min(s.m_aBar[i].m_nHeight, H);
        // A height of 0 would still leave an outline across the axis line, since the bar's foot is
        // at Y0 - 1.
        if (h == 0) continue;
        const int c = X0 + W * (2 * i + 1) / (2 * s.m_nLabelDivisor);
        canvas.Polygon({{c - b, Y0 - 1}, {c + b, Y0 - 1}, {c + b, Y0 - h}, {c - b, Y0 - h}});
    }
    if (!m_bBarValues) return;
    // Each bar's energy above it, in the axis's unit as the mean's label writes it.
    canvas.SelectFont(&m_pResources->m_aFont[0]);
    // A second pass, after all bars are drawn: a label can be wider than its bar, and the next bar
    // would paint over it.
    for (int i = 0; i < s.m_nSlots; ++i) {
        if (s.m_aBar[i].m_nHeight == 0) continue;
        const int h = std::min(s.m_aBar[i].m_nHeight, H);
        const int c = X0 + W * (2 * i + 1) / (2 * s.m_nLabelDivisor);
        // The energy is converted from the internal axis unit to the shown one: with tops of 2000
        // and 2, an energy of 500 becomes 0.50. The number is that of the full energy even where
        // the bar is cut.
        DrawLabel(canvas, EnergyText(s.m_aBar[i].m_dEnergy * s.m_dAxisMaxShown / s.m_dAxisMax), c,
                  Y0 - h - m_layout.Scale(8), std::max(b, m_layout.Scale(20)), m_layout.Scale(7), TextAlign::kCenter);
    }
}

// Compares the uncut heights, so it still sees what DrawBars cuts off. A bar that exactly reaches
// the top fits. The heights are pixels and have meaning only for the plot height they were
// computed with.
bool CBarWnd::ScaleTooSmall() const {
    const CYieldSeries& s = m_pView->m_aSeries[m_pView->m_nCurrentSeries];
    if (!s.m_bFilled) return false;
    for (int i = 0; i < s.m_nSlots; ++i)
        if (s.m_aBar[i].m_nHeight > m_layout.m_nPlotHeight) return true;
    return s.m_nMeanHeight > m_layout.m_nPlotHeight;
}

// The value must already be in the shown unit. The axis top decides the format, not the value, so
// the readings of one chart look alike.
std::u16string CBarWnd::EnergyText(double v) const {
    const CYieldSeries& s = m_pView->m_aSeries[m_pView->m_nCurrentSeries];
    return s.m_dAxisMaxShown <= 100 ? FormatText(" %3.2f", v) : FormatText(" %4d", SaturatedInt(v));
}

void CBarWnd::DrawMeanLine(Canvas& canvas) const {
    const CWndPar& lp = m_layout;
    const auto [X0, Y0] = m_ptOrigin;
    const CYieldSeries& s = m_pView->m_aSeries[m_pView->m_nCurrentSeries];
    CanvasSelection keep(canvas);
    canvas.SelectPen(&m_pResources->m_aPen[8]);
    canvas.SelectFont(&m_pResources->m_aFont[0]);
    if (ScaleTooSmall()) {
        // Written just inside the plot's top and after the bars, so it stays readable over them.
        DrawLabel(canvas, u"The scale is too small for these figures: the bars are cut at its top.",
                  X0 + lp.m_nPlotWidth / 2, Y0 - lp.m_nPlotHeight + lp.Scale(10), lp.m_nPlotWidth / 2, lp.Scale(7),
                  TextAlign::kCenter);
        if (s.m_nMeanHeight > lp.m_nPlotHeight) return;  // the mean above the plot: no line over the title
    }
    const int y = Y0 - s.m_nMeanHeight;
    canvas.MoveTo({X0 + 1, y});
    canvas.LineTo({X0 + lp.m_nPlotWidth, y});
    // The label gives the mean itself; its line sits at the nearest pixel.
    DrawLabel(canvas, EnergyText(s.m_dMean * s.m_dAxisMaxShown / s.m_dAxisMax), X0 + lp.m_nPlotWidth + lp.Scale(20), y, lp.Scale(20), lp.Scale(7),
              TextAlign::kLeft);
}

void CBarWnd::DrawCursor(Canvas& canvas) const {
    const CWndPar& lp = m_layout;
    const int Y0 = m_ptOrigin.y;
    CanvasSelection keep(canvas);
    canvas.SelectPen(&m_pResources->m_aPen[2]);
    canvas.SelectFont(&m_pResources->m_aFont[0]);
    const bool aboveAxis = m_ptHorzA.y <= Y0;
    DrawCursorLine(canvas, m_ptHorzA, m_ptHorzB, aboveAxis, m_bDragHorz, m_bDragHorz && !aboveAxis);
    if (!aboveAxis) return;
    const int d = std::max(0, std::min(lp.m_nPlotHeight, Y0 - m_ptHorzA.y));
    const CYieldSeries& s = m_pView->m_aSeries[m_pView->m_nCurrentSeries];
    DrawLabel(canvas, EnergyText(d * s.m_dAxisMaxShown / lp.m_nPlotHeight), m_ptHorzB.x - lp.Scale(10), m_ptHorzB.y, lp.Scale(20), lp.Scale(7),
              TextAlign::kLeft);
}

BarPageBlock CBarWnd::YieldPageBlock() const {
    const CYParam& y = *m_pYParam;
    // The system type swaps two cells of the first column for others in the same places, so the
    // block keeps its fixed shape.
    const bool thermal = y.m_nSystemType == 1;
    // Just the value 1 prints YES; another nonzero flag would print NO.
    const auto yesNo = [](int flag) -> std::u16string { return flag == 1 ? u"YES" : u"NO"; };
    return {{
        {{{u"Panel Azimuth", FormatText("%2d°", y.m_nPanelAzimuth)},
          {u"Panel Elevation", FormatText("%2d°", y.m_nPanelElevation)},
          {u"Panel Width", FormatText("%1.2f m", y.m_dWidth)},
          thermal ? BarPageCell{u"Gross Surface", FormatText("%3.2f", y.m_dGrossSurface)}
                  : BarPageCell{u"Bypass Diodes", FormatText("%2d", y.m_nBypassDiodes)},
          thermal ? BarPageCell{u"Gross Efficiency", FormatText("%d %%", y.m_nGrossEfficiency)}
                  : BarPageCell{u"Pmpp @ 800 W/m2", FormatText("%3d W", y.m_nPmpp)},
          {u"Horizon Shading", yesNo(m_pAParam->m_bApplyHorizonShading)}}},
        {{{u"Row Pitch", FormatText("%2.1f m", y.m_dPitch)},
          {u"Row Separation", FormatText("%2.1f m", y.m_dSeparation)},
          {u"Panels per Row", FormatText("%3d", y.m_nPanelsPerRow)},
          {u"# of Rows", FormatText("%3d", y.m_nRows)},
          {u"Row Shading", yesNo(y.m_bRowShading)},
          {u"Configuration", y.m_nConfiguration == 1 ? u"East/West" : u"South"}}},
        {{{y.m_strYieldKind, y.m_strYield + u" " + y.m_strYieldUnit},
          {u"Radiation", FormatText("%d W/m2", y.m_nRadiation)},
          {u"System Type", thermal ? u"Thermal" : u"Electrical"},
          {u"Sunshine Data Location:", u""},
          {y.m_strSunshineLocation, u""},
          {u"", u""}}},
    }};
}

void CBarWnd::DrawParameterBlock(Canvas& canvas) const {
    const CWndPar& lp = m_layout;
    const int W = lp.m_nPlotWidth, L = lp.m_nLineHeight;
    const auto [X0, Y0] = m_ptOrigin;
    CanvasSelection keep(canvas);
    canvas.SelectFont(&m_pResources->m_aFont[1]);
    canvas.DrawText(u"Project:   " + m_pAParam->m_strProjectName + m_strPageLine, {X0, Y0 + 2 * L, X0 + W, Y0 + 3 * L},
                    TextAlign::kLeft);
    const BarPageBlock columns = m_pageBlock ? *m_pageBlock : YieldPageBlock();
    for (int c = 0; c < 3; ++c) {
        // The width is split into 17 parts: three columns of 5 with gaps of 1. At a width of 340
        // they span 0 to 100, 120 to 220 and 240 to 340.
        const int left = X0 + 6 * c * W / 17, right = X0 + (6 * c + 5) * W / 17;
        for (int r = 0; r < 6; ++r) {
            const Rect box{left, Y0 + (4 + r) * L, right, Y0 + (5 + r) * L};
            const BarPageCell& cell = columns[c][r];
            // The caption is not clipped, so a long one, such as the sunshine location with its
            // empty value, may run past its column. The value is drawn afterwards and clipped to
            // the cell.
            if (!cell.caption.empty()) canvas.DrawText(cell.caption, box, TextAlign::kLeft, false);
            if (!cell.value.empty()) canvas.DrawText(cell.value, box, TextAlign::kRight);
        }
    }
    // The cells end 10 lines below the axis, so starting at 11 leaves one line blank.
    for (size_t r = 0; r < m_aPageTable.size(); ++r) {
        const int top = Y0 + (11 + static_cast<int>(r)) * L;
        canvas.DrawText(m_aPageTable[r], {X0, top, X0 + W, top + L}, TextAlign::kLeft, false);
    }
}

void CBarWnd::OnLButtonDown(Point p) {
    // A press counts within a small scaled distance of the line; elsewhere it starts no drag and
    // captures no mouse.
    if (!CursorHitArea(m_ptHorzA, m_ptHorzB, m_layout.Scale(2)).Contains(p)) return;
    m_bDragHorz = true;
    if (m_pHost) {
        m_pHost->CaptureMouse();
        m_pHost->RepaintNow();
    }
}

void CBarWnd::OnMouseMove(Point p) {
    if (!m_bDragHorz) return;
    // Both ends get the same y, which keeps the line level. In a client area from 0 to 400 it
    // stays within 10 to 390, even when the captured mouse is outside the window.
    m_ptHorzA.y = m_ptHorzB.y =
        std::max(m_rcClient.top + kCursorMargin, std::min(p.y, m_rcClient.bottom - kCursorMargin));
    if (m_pHost) m_pHost->RepaintNow();
}

void CBarWnd::OnArrowKey(int, int dy) {
    if (dy == 0) return;  // the energy cursor moves up and down only
    // OnMouseMove ignores moves without a drag, so the flag is set around the call to reuse its
    // limits. The repaint afterwards shows the line in its resting state. A positive dy moves it
    // down, to a lower energy.
    m_bDragHorz = true;
    OnMouseMove({m_ptHorzA.x, m_ptHorzA.y + dy});
    m_bDragHorz = false;
    if (m_pHost) m_pHost->RepaintNow();
}

void CBarWnd::OnLButtonUp(Point) {
    if (m_bDragHorz) {
        // Cleared before the repaint, because DrawCursor draws the line according to this flag.
        m_bDragHorz = false;
        if (m_pHost) m_pHost->RepaintNow();
    }
    // The mouse is released even when no drag was under way.
    if (m_pHost) m_pHost->ReleaseMouse();
}
