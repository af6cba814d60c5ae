/*
 * Computes chart layouts in pixels: the resolution source yields a factor, the factor scales and
 * rounds each metric, and the metrics then fix the plot size and the window rectangle.
 */
#include "charts/wnd_par.h"

#include <algorithm>
#include <cmath>

namespace {

int DefaultDpi() { return 96; }

int (*g_dpiSource)() = DefaultDpi;

}  // namespace

int ScreenLogicalDpi() { return g_dpiSource(); }

// A null source restores the 96 dpi default, so the pointer called above is never null.
void SetScreenLogicalDpiSource(int (*source)()) { g_dpiSource = source ? source : DefaultDpi; }

double ResolutionFactor(int dpi) {
    switch (dpi) {
        case 120: return 1.2;
        case 144: return 1.4;
        case 168: return 1.6;
        case 192: return 1.8;
        default: return 1.0;
    }
}

int CWndPar::Scale(int n) const { return static_cast<int>(std::floor(n * m_dScale + 0.5)); }

void CWndPar::ComputeLayout(const Rect& area, int unitsY, int unitsX, int mode, Rect& window) {
    m_dScale = std::max(1.0, ResolutionFactor(ScreenLogicalDpi()));
    m_nOuterMargin = Scale(30);
    m_nLeftMargin = m_nBottomMargin = Scale(40);
    m_nTickHalfLength = m_nArrowHalfWidth = Scale(3);
    m_nAxisOvershoot = m_nCursorInset = Scale(10);
    m_nArrowLength = m_nLabelHalfHeight = Scale(8);
    m_nLabelGap = Scale(16);
    m_nLabelHalfWidth = Scale(20);
    m_nLineHeight = Scale(30);

    const int extra = 2 * Scale(40) + 4;
    int width = 0;
    int height = 3 * Scale(16) + extra;
    if (mode == 0) {
        width = (area.right - area.left) - 2 * Scale(30);
        m_nPlotWidth = width - extra;
        // Multiplying before dividing keeps the ratio in integers: an 870 pixel wide area at
        // factor 1 leaves a 726 pixel plot, and 726 × 256 / 720 is cut to 258.
        m_nPlotHeight = m_nPlotWidth * unitsY / unitsX;
        height += m_nPlotHeight;
    } else if (mode == 1) {
        m_nPlotWidth = Scale(unitsX);
        m_nPlotHeight = Scale(unitsY);
        width = m_nPlotWidth + extra;
        height += m_nPlotHeight;
    } else {
        // The plot size keeps its earlier values here; only the rectangle collapses.
        height = 0;
    }
    window = {Scale(30), Scale(30), Scale(30) + width, Scale(30) + height};
}
