#pragma once

#include <functional>
#include <string>

#include "charts/loss_wnd.h"
#include "platform/tool_window.h"

class CPrinting;
class CResources;
class ChartView;
class Prompts;

// The loss diagram window " Losses" (template 146), opened from the weather window: the
// diagram of its last year run, printed, exported as a picture and as CSV.
class CLossDlg : public ToolWindow {
public:
    explicit CLossDlg(Prompts& prompts) : ToolWindow(kTemplate), m_prompts(prompts) {}

    // The diagram to show (or none: the run it belonged to is gone), repainted when open.
    void Show(const std::optional<LossDiagram>& diagram);
    void OnPrint();

    CResources* m_pResources = nullptr;
    CPrinting* m_pPrinting = nullptr;
    std::function<std::string()> m_exportFolder;
    CLossWnd m_wndChart;

protected:
    void OnInitDialog() override;

private:
    static constexpr int kTemplate = 146;
    Prompts& m_prompts;
    ChartView* m_pChartView = nullptr;
};
