/*
 * Draws a loss diagram as rows of caption, bar and figures, and writes the same stages as CSV. The
 * chart paints its title, then the rows, then on paper the page line. Drawing and CSV both take
 * their rows from the diagram's Lines(), so they agree on stages, order and percentages. Without a
 * diagram the drawing is left with the captions and the CSV with its header.
 */
#include "charts/loss_wnd.h"

#include <algorithm>
#include <cmath>

#include "charts/csv.h"
#include "project/text.h"

namespace {

constexpr PenDesc kBarPen{PenStyle::kSolid, 1, {96, 96, 96}};
constexpr BrushDesc kMilestoneBrush{{0, 170, 255}};
constexpr BrushDesc kStageBrush{{208, 208, 208}};
constexpr BrushDesc kLossBrush{{230, 60, 40}};
constexpr BrushDesc kGainBrush{{60, 180, 75}};

bool Milestone(LossStage stage) {
    return stage == LossStage::kGlobalHorizontal || stage == LossStage::kNominal || stage == LossStage::kAc;
}

// An energy as the diagram writes it: whole kWh from 100 up, else with one decimal.
std::u16string EnergyText(double kwh) {
    // The limit is tested before rounding: 99.96 still takes the decimal and reads "100.0 kWh",
    // while 100 reads "100 kWh". The absolute value gives negative energies the same form.
    return std::fabs(kwh) >= 100 ? FormatText("%.0f kWh", kwh) : FormatText("%.1f kWh", kwh);
}

}  // namespace

void CLossWnd::DrawChart(Canvas& canvas) {
    DrawTitle(canvas);
    DrawLines(canvas);
    if (!m_bScreen && !m_strPageLine.empty()) {
        CanvasSelection keep(canvas);
        canvas.SelectFont(&m_pResources->m_aFont[1]);
        // The page line starts one line height below the client rectangle, so it takes no room
        // from the rows.
        const int top = m_rcClient.bottom + m_layout.m_nLineHeight;
        canvas.DrawText(m_strPageLine, {m_rcClient.left, top, m_rcClient.right, top + m_layout.m_nLineHeight},
                        TextAlign::kLeft, false);
    }
}

void CLossWnd::DrawTitle(Canvas& canvas) const {
    const Rect& rc = m_rcClient;
    const int margin = m_layout.Scale(12), height = m_layout.Scale(24);
    CanvasSelection keep(canvas);
    canvas.SelectFont(&m_pResources->m_aFont[2]);
    canvas.DrawText(m_strTitle, {rc.left + margin, rc.top + margin, rc.right - margin, rc.top + margin + height},
                    TextAlign::kLeft);
    canvas.SelectFont(&m_pResources->m_aFont[0]);
    canvas.DrawText(m_strDateText, {rc.left + margin, rc.top + margin, rc.right - margin, rc.top + margin + height},
                    TextAlign::kRight);
}

void CLossWnd::DrawLines(Canvas& canvas) const {
    const CWndPar& lp = m_layout;
    const Rect& rc = m_rcClient;
    LossDiagram empty;
    empty.bifacial = m_diagram && m_diagram->bifacial;
    // A default diagram stands in before a run, so that the rows and their captions keep their
    // places.
    const std::vector<LossLine> lines = (m_diagram ? *m_diagram : empty).Lines();
    const int margin = lp.Scale(12);
    const int top = rc.top + margin + lp.Scale(34), bottom = rc.bottom - margin;
    // Whole pixels for each row: 305 pixels for 10 lines give rows of 30, and the 5 left over stay
    // blank at the bottom. The division relies on Lines() returning at least one line.
    const int rowHeight = std::max(1, (bottom - top) / static_cast<int>(lines.size()));
    const int captionRight = rc.left + margin + lp.Scale(190);
    const int barLeft = captionRight + lp.Scale(8);
    const int textWidth = lp.Scale(150);
    // At least one pixel wide, so that a narrow window cannot turn the bars' scale negative.
    const int barRight = std::max(barLeft + 1, rc.right - margin - textWidth);
    double largest = 0;
    for (const LossLine& line : lines) largest = std::max(largest, line.energy);
    // Linear from zero at barLeft to the largest energy at barRight: with 400 pixels and a largest
    // energy of 2000 kWh, 1500 kWh ends 300 pixels along. Negative energies stay at barLeft, as
    // does everything when the largest is zero, which avoids a division by zero.
    const auto xOf = [&](double energy) {
        return barLeft + (largest > 0 ? static_cast<int>(std::lround((barRight - barLeft) * std::max(energy, 0.0) / largest)) : 0);
    };

    CanvasSelection keep(canvas);
    canvas.SelectFont(&m_pResources->m_aFont[0]);
    canvas.SelectPen(&kBarPen);
    const int textHalf = lp.m_nLabelHalfHeight;
    for (size_t i = 0; i < lines.size(); ++i) {
        const LossLine& line = lines[i];
        const int y = top + static_cast<int>(i) * rowHeight;  // the row's top
        const int middle = y + rowHeight / 2;
        const int barTop = y + rowHeight / 5, barBottom = y + rowHeight - rowHeight / 5;
        canvas.DrawText(LossStageCaption(line.stage), {rc.left + margin, middle - textHalf, captionRight, middle + textHalf},
                        TextAlign::kLeft);
        if (!m_diagram) continue;
        const int x = xOf(line.energy);
        canvas.SelectBrush(Milestone(line.stage) ? &kMilestoneBrush : &kStageBrush);
        if (x > barLeft) canvas.Rectangle({barLeft, barTop, x, barBottom});
        if (i > 0 && !Milestone(line.stage)) {
            // The change against the line before: a loss in red up to where that line ended,
            // a gain in green from there.
            const int before = xOf(lines[i - 1].energy);
            // Compared in pixels, so a change too small to see draws no sliver; the colour comes
            // from the energies themselves. The grey bar is already down: after a gain from 300 to
            // 400 pixels, green paints over its last 100.
            if (before != x) {
                canvas.SelectBrush(line.energy < lines[i - 1].energy ? &kLossBrush : &kGainBrush);
                canvas.Rectangle({std::min(x, before), barTop, std::max(x, before), barBottom});
            }
        }
        std::u16string text = EnergyText(line.energy);
        // The first line has no line before it to change from, so its percentage is left out here,
        // though the CSV writes it.
        if (i > 0) text += FormatText("  %+.1f %%", line.percent);
        canvas.DrawText(text, {barRight + lp.Scale(8), middle - textHalf, rc.right - margin, middle + textHalf},
                        TextAlign::kLeft);
    }
}

std::string LossDiagramCsv(const std::optional<LossDiagram>& diagram) {
    std::string csv = CsvLine({"stage", "energy_kwh", "percent"});
    if (!diagram) return csv;
    for (const LossLine& line : diagram->Lines())
        csv += CsvLine({LossStageName(line.stage), CsvNumber(line.energy), CsvNumber(line.percent)});
    return csv;
}
