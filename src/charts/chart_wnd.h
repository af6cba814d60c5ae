#pragma once

#include <string>

#include "charts/canvas.h"
#include "charts/resources.h"
#include "charts/wnd_par.h"

// Width of the sunken edge around a chart window's client area, in pixels.
inline constexpr int kClientEdge = 2;

// The client rectangle of a chart window placed at the rectangle: inside the sunken edge.
inline Rect ClientRectOf(const Rect& window) {
    return {0, 0, window.Width() - 2 * kClientEdge, window.Height() - 2 * kClientEdge};
}

// What a chart needs of the window that hosts it.
class IChartHost {
public:
    virtual ~IChartHost() = default;
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    // Invalidates the whole client area (without erasing) and repaints at once.
    virtual void RepaintNow() = 0;
};

// The state and conventions shared by the charts: screen or paper, the client
// rectangle, the layout and the drawing resources, and the paint and print entries.
class CChartWnd {
public:
    virtual ~CChartWnd() = default;

    // Window creation: stores the client rectangle, then the chart's own initialisation.
    void OnCreate(const Rect& client);
    // Screen paint: white background, then the drawing with m_bScreen set.
    void OnPaint(Canvas& canvas);
    // Printer page (already mapped): the drawing as it stands, without a background. The
    // print path calls it directly, where the dialog framework sent UWM_PRINT_CHART.
    void OnPrintChart(Canvas& canvas) { DrawChart(canvas); }

    // Draws the whole picture; m_bScreen tells screen from paper.
    virtual void DrawChart(Canvas& canvas) = 0;

    // Mouse handlers, in client pixels; charts without a cursor ignore them.
    virtual void OnLButtonDown(Point) {}
    virtual void OnMouseMove(Point) {}
    virtual void OnLButtonUp(Point) {}
    // The arrow keys: the cursor moves by (dx, dy) pixels as dragging it with the mouse
    // would move it; charts without a cursor ignore them.
    virtual void OnArrowKey(int, int) {}

    bool m_bScreen = false;
    Rect m_rcClient;
    CWndPar m_layout;
    CResources* m_pResources = nullptr;
    IChartHost* m_pHost = nullptr;

protected:
    virtual void OnInitChart() {}

    // The text in the box around (x, y) with half sizes (hx, hy), top-aligned.
    static void DrawLabel(Canvas& canvas, const std::u16string& text, int x, int y, int hx, int hy, TextAlign align);
    // The bottom axis through the origin across the plot width, overshooting both ends,
    // with its arrow head on the right; in the pen and brush selected.
    void DrawBottomAxisLine(Canvas& canvas, Point origin) const;
    // The axes' drawing tools: solid black pen, 8-point font, black fill for the arrow heads.
    void SelectAxisTools(Canvas& canvas) const;
    // A drag handle: a small white square with a grey outline.
    void DrawHandle(Canvas& canvas, Point p) const;
    // A cursor line from a to b in the pen selected: on screen always, on paper only where
    // it reads a value (inPlot); with a handle at each end asked for.
    void DrawCursorLine(Canvas& canvas, Point a, Point b, bool inPlot, bool handleA, bool handleB) const;
    // The hit area of a cursor line: the rectangle from one end to the other, grown by d
    // on every side and normalised.
    static Rect CursorHitArea(Point a, Point b, int d) { return Rect{a.x - d, a.y - d, b.x + d, b.y + d}.Normalized(); }
};

// A chart with the two-line cursor that the user drags with the left mouse button.
class CCursorChartWnd : public CChartWnd {
public:
    void OnLButtonDown(Point p) override;
    void OnMouseMove(Point p) override;
    void OnLButtonUp(Point p) override;
    void OnArrowKey(int dx, int dy) override;

    Point m_ptVertA;  // lower end of the vertical line
    Point m_ptVertB;  // upper end
    bool m_bDragVert = false;
    Point m_ptHorzA;  // left end of the horizontal line
    Point m_ptHorzB;  // right end
    bool m_bDragHorz = false;

protected:
    // Parks both cursor lines in the client area's bottom-left corner, not dragged.
    void ParkCursor();
    // The cursor's read-outs: an elevation "%02d°" left-aligned from the point, an angle
    // "%+4d" centred on it.
    void DrawCursorElevation(Canvas& canvas, int degrees, Point at) const;
    void DrawCursorAngle(Canvas& canvas, int degrees, Point at) const;
};
