/*
 * Supplies what the charts share: the creation and paint entries, boxed labels, axis and cursor
 * lines, and a cursor of two lines moved by mouse or arrow keys. A press sets a drag flag for each
 * line hit, moves shift the flagged lines within the client area, and release clears the flags.
 * Drawing helpers use the tools the caller has selected, and the host, where there is one, is
 * asked to repaint after each change.
 */
#include "charts/chart_wnd.h"

#include <algorithm>
#include <tuple>

#include "project/text.h"

void CChartWnd::OnCreate(const Rect& client) {
    m_rcClient = client;
    OnInitChart();
}

void CChartWnd::OnPaint(Canvas& canvas) {
    canvas.FillRect(m_rcClient, m_pResources->m_aBrush[2]);
    // The flag is up only during this call, so a drawing started by OnPrintChart finds it false
    // and takes the paper path.
    m_bScreen = true;
    DrawChart(canvas);
    m_bScreen = false;
}

void CChartWnd::DrawLabel(Canvas& canvas, const std::u16string& text, int x, int y, int hx, int hy,
                          TextAlign align) {
    canvas.DrawText(text, Rect{x - hx, y - hy, x + hx, y + hy}.Normalized(), align);
}

void CChartWnd::DrawBottomAxisLine(Canvas& canvas, Point origin) const {
    const CWndPar& lp = m_layout;
    // The line ends at e, where the arrow head's base begins, so the tip lies one arrow length
    // further right.
    const int e = origin.x + lp.m_nPlotWidth + lp.m_nAxisOvershoot;
    canvas.MoveTo({origin.x - lp.m_nAxisOvershoot, origin.y});
    canvas.LineTo({e, origin.y});
    canvas.Polygon({{e + lp.m_nArrowLength, origin.y}, {e, origin.y - lp.m_nTickHalfLength},
                    {e, origin.y + lp.m_nTickHalfLength}});
}

void CCursorChartWnd::OnLButtonDown(Point p) {
    const int d = m_layout.Scale(2);
    // Both lines are tested: a press on their crossing drags both.
    for (auto [a, b, drag] : {std::tuple{m_ptVertA, m_ptVertB, &m_bDragVert},
                              std::tuple{m_ptHorzA, m_ptHorzB, &m_bDragHorz}}) {
        // The vertical line runs from its lower end A up to B, so growing the rectangle
        // from A to B by d makes it 2d wide and d shorter at both ends.
        if (!CursorHitArea(a, b, d).Contains(p)) continue;
        *drag = true;
        if (m_pHost) {
            m_pHost->CaptureMouse();
            m_pHost->RepaintNow();
        }
    }
}

void CCursorChartWnd::OnMouseMove(Point p) {
    if (!m_bDragVert && !m_bDragHorz) return;
    const int inset = m_layout.m_nCursorInset;
    // The lower limit is applied last: in a client area smaller than two insets the line stays at
    // the top or left inset.
    const int y = std::max(m_rcClient.top + inset, std::min(p.y, m_rcClient.bottom - inset));
    const int x = std::max(m_rcClient.left + inset, std::min(p.x, m_rcClient.right - inset));
    if (m_bDragVert) m_ptVertA.x = m_ptVertB.x = x;
    if (m_bDragHorz) m_ptHorzA.y = m_ptHorzB.y = y;
    if (m_pHost) m_pHost->RepaintNow();
}

void CCursorChartWnd::OnLButtonUp(Point) {
    if (m_bDragVert || m_bDragHorz) {
        m_bDragVert = m_bDragHorz = false;
        if (m_pHost) m_pHost->RepaintNow();
    }
    if (m_pHost) m_pHost->ReleaseMouse();
}

void CCursorChartWnd::OnArrowKey(int dx, int dy) {
    m_bDragVert = dx != 0;
    m_bDragHorz = dy != 0;
    // The point joins the x of one line with the y of the other, so each line moves from its own
    // place; a step of (0, 0) raises no flag and moves nothing.
    OnMouseMove({m_ptVertA.x + dx, m_ptHorzA.y + dy});
    m_bDragVert = m_bDragHorz = false;
    if (m_pHost) m_pHost->RepaintNow();
}

void CCursorChartWnd::ParkCursor() {
    const int inset = m_layout.m_nCursorInset;
    const Rect& rc = m_rcClient;
    m_ptVertA = {rc.left + inset, rc.bottom - inset};
    m_ptVertB = {rc.left + inset, rc.top + 40};
    m_ptHorzA = {rc.left + inset, rc.bottom - inset};
    m_ptHorzB = {rc.right - inset, rc.bottom - inset};
    m_bDragVert = m_bDragHorz = false;
}

void CCursorChartWnd::DrawCursorElevation(Canvas& canvas, int degrees, Point at) const {
    DrawLabel(canvas, FormatText("%02d°", degrees), at.x, at.y, m_layout.Scale(20), m_layout.Scale(7),
              TextAlign::kLeft);
}

void CCursorChartWnd::DrawCursorAngle(Canvas& canvas, int degrees, Point at) const {
    DrawLabel(canvas, FormatText("%+4d", degrees), at.x, at.y, m_layout.Scale(15), m_layout.Scale(7),
              TextAlign::kCenter);
}

void CChartWnd::SelectAxisTools(Canvas& canvas) const {
    // These tools stay selected on return, so callers hold a CanvasSelection around the call, as
    // the bar chart's axes do.
    canvas.SelectPen(&m_pResources->m_aPen[0]);
    canvas.SelectFont(&m_pResources->m_aFont[0]);
    canvas.SelectBrush(&m_pResources->m_aBrush[0]);
}

void CChartWnd::DrawCursorLine(Canvas& canvas, Point a, Point b, bool inPlot, bool handleA, bool handleB) const {
    if (!m_bScreen && !inPlot) return;
    canvas.MoveTo(a);
    canvas.LineTo(b);
    if (handleA) DrawHandle(canvas, a);
    if (handleB) DrawHandle(canvas, b);
}

void CChartWnd::DrawHandle(Canvas& canvas, Point p) const {
    // Restores the caller's pen, so lines drawn after a handle keep the cursor's colour.
    CanvasSelection keep(canvas);
    canvas.SelectBrush(&m_pResources->m_aBrush[2]);
    canvas.SelectPen(&m_pResources->m_aPen[4]);
    const int half = m_layout.Scale(4);
    canvas.Rectangle({p.x - half, p.y - half, p.x + half, p.y + half});
}
