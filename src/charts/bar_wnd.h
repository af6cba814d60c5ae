#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "charts/chart_wnd.h"

class CAParam;
class CYParam;
class CYieldView;

// One cell of the printed page's parameter block: a caption on the left, its value on the right.
struct BarPageCell {
    std::u16string caption, value;
};
// The parameter block under the project line: three columns of six cells.
using BarPageBlock = std::array<std::array<BarPageCell, 6>, 3>;

// The yield bar chart: the current bar series of the yield view (hours of a day, days of
// a month or months of a year) on an energy axis, the red mean line, a horizontal cursor
// that reads energies, a title with the result and the date; on paper also the project
// and every panel, row and system parameter.
class CBarWnd : public CChartWnd {
public:
    void DrawChart(Canvas& canvas) override;

    // The horizontal cursor line only, dragged 10 pixels inside the client area at most.
    void OnLButtonDown(Point p) override;
    void OnMouseMove(Point p) override;
    void OnLButtonUp(Point p) override;
    void OnArrowKey(int dx, int dy) override;

    CAParam* m_pAParam = nullptr;  // the date shown, the project name and horizon switch on paper
    CYParam* m_pYParam = nullptr;  // the parameters and result texts on paper
    CYieldView* m_pView = nullptr;  // the three series, the current one, the title suffix
    // A chart of other figures than the yield record's (the weather run's): its own date text
    // in place of the run's date, its own line after the project's name and its own block
    // on paper.
    std::u16string m_strDateText;
    std::u16string m_strPageLine;
    std::optional<BarPageBlock> m_pageBlock;
    std::vector<std::u16string> m_aPageTable;  // fixed-width lines under the block on paper
    bool m_bBarValues = false;  // each bar's energy above it (the chart's menu)
    const PenDesc* m_apBarPen[3] = {};
    const BrushDesc* m_apBarBrush[3] = {};
    Point m_ptOrigin;  // (left + 40, bottom − 56) of the client area, unscaled
    Point m_ptHorzA;   // left end of the cursor line
    Point m_ptHorzB;   // right end
    bool m_bDragHorz = false;

protected:
    void OnInitChart() override;

private:
    void DrawTitle(Canvas& canvas) const;
    void DrawDate(Canvas& canvas) const;
    void DrawYAxis(Canvas& canvas) const;
    void DrawXAxis(Canvas& canvas) const;
    void DrawBars(Canvas& canvas) const;
    void DrawMeanLine(Canvas& canvas) const;
    void DrawCursor(Canvas& canvas) const;
    void DrawParameterBlock(Canvas& canvas) const;
    // The yield record's parameters as the page's block.
    BarPageBlock YieldPageBlock() const;
    // An energy in the axis' unit as the cursor and mean labels write it: " %3.2f" up to an
    // axis top of 100, " %4d" of its whole part above.
    std::u16string EnergyText(double energy) const;
    // Whether a bar or the mean reaches above the plot: a fixed scale below the figures.
    bool ScaleTooSmall() const;
};
