#pragma once

#include "charts/canvas.h"

// The screen's horizontal logical resolution in pixels per inch. The window answers it
// from its screen; without one (headless rendering, tests) it is 96.
int ScreenLogicalDpi();
void SetScreenLogicalDpiSource(int (*source)());

// Layout of a chart window: margins, ticks and label sizes scaled to the screen's
// resolution, and the plot size that fits the chart into its dialog. All in pixels.
class CWndPar {
public:
    virtual ~CWndPar() = default;

    // Scales every metric by the resolution factor, fits the chart into the area and
    // returns the chart window's rectangle. Mode 0 fits the area's width, mode 1 gives
    // the plot a fixed size of the unit counts; any other mode gives an empty rectangle.
    void ComputeLayout(const Rect& area, int unitsY, int unitsX, int mode, Rect& window);

    // floor(n × m_dScale + 0.5).
    int Scale(int n) const;

    double m_dScale = 1.0;
    int m_nOuterMargin = 30;
    int m_nPlotWidth = 0;
    int m_nPlotHeight = 0;
    int m_nLeftMargin = 40;
    int m_nBottomMargin = 40;
    int m_nTickHalfLength = 3;
    int m_nAxisOvershoot = 10;
    int m_nArrowLength = 8;
    int m_nArrowHalfWidth = 3;
    int m_nCursorInset = 10;
    int m_nLabelGap = 16;
    int m_nLabelHalfWidth = 20;
    int m_nLabelHalfHeight = 8;
    int m_nLineHeight = 30;
};

// The resolution factor of a logical resolution: 120 → 1.2, 144 → 1.4, 168 → 1.6,
// 192 → 1.8, anything else 1.0.
double ResolutionFactor(int dpi);
