#pragma once

#include <optional>
#include <string>

#include "charts/chart_wnd.h"
#include "weather/loss_diagram.h"

// The loss diagram of a photovoltaic weather run: a line for each stage from the global
// horizontal irradiation to the AC energy, its caption on the left, its energy as a bar
// (the milestones, where the diagram starts and ends and the energy at the rating, in blue;
// the other stages in grey with their loss in red or their gain in green beside the bar
// before), the energy in kWh and its change in per cent on the right; on paper also the
// project's line under it.
class CLossWnd : public CChartWnd {
public:
    void DrawChart(Canvas& canvas) override;

    std::optional<LossDiagram> m_diagram;  // nothing before a run: the captions alone
    std::u16string m_strTitle = u"Losses";
    std::u16string m_strDateText;  // right of the title: the weather data's years
    std::u16string m_strPageLine;  // on paper, under the diagram: the project and the weather file

private:
    void DrawTitle(Canvas& canvas) const;
    void DrawLines(Canvas& canvas) const;
};

// The diagram's lines as CSV: "stage,energy_kwh,percent", a line each, the header alone
// without a diagram (heliora-cli yield --losses, the window's Export Data).
std::string LossDiagramCsv(const std::optional<LossDiagram>& diagram);
