/*
 * Fills, redraws and prints the loss diagram window. The diagram and its titles live in the chart
 * member rather than in the on-screen view, so a caller can hand them over before the window is
 * created. The view, the CSV export and the printer each read that same chart when they need it.
 */
#include "app/loss_dlg.h"

#include <QAbstractButton>

#include "platform/chart_view.h"
#include "platform/printing.h"
#include "platform/prompts.h"

namespace {

constexpr char16_t kChartName[] = u"Losses";
constexpr int kPrint = 2101, kClose = 2102;

}  // namespace

void CLossDlg::OnInitDialog() {
    QDialog& window = *Window();
    QObject::connect(Controls().Get<QAbstractButton>(kPrint), &QAbstractButton::clicked, &window, [this] { OnPrint(); });
    QObject::connect(Controls().Get<QAbstractButton>(kClose), &QAbstractButton::clicked, &window, [this] { OnClose(); });
    QWidget& page = *Controls().Page();
    // The chart fills the page above the buttons.
    const int margin = Controls().Get<QAbstractButton>(kClose)->height() / 2;
    const int buttonsTop = Controls().Get<QAbstractButton>(kClose)->geometry().top();
    // The resources, printing and export folder must be set by the owner before the window is
    // created.
    m_wndChart.m_pResources = m_pResources;
    m_pChartView = new ChartView(m_wndChart, &page);
    m_pChartView->Create({margin, margin, page.width() - margin, buttonsTop - margin});
    m_pChartView->EnableExport(m_prompts, 1, m_exportFolder, kChartName);
    m_pChartView->EnableDataExport([this] { return LossDiagramCsv(m_wndChart.m_diagram); },
                                   std::u16string(kChartName) + u".csv");
    Controls().KeepInView({kPrint, kClose});
}

void CLossDlg::Show(const std::optional<LossDiagram>& diagram) {
    m_wndChart.m_diagram = diagram;
    // Without its run the diagram's titles go too: they named that run's file.
    if (!diagram) {
        m_wndChart.m_strTitle = u"Losses";
        m_wndChart.m_strDateText.clear();
        m_wndChart.m_strPageLine.clear();
    }
    // The view is touched only while the window is open; a diagram given earlier waits in the
    // chart.
    if (m_bOpen) m_pChartView->update();
}

void CLossDlg::OnPrint() {
    if (!m_wndChart.m_diagram) {
        m_prompts.Beep();
        m_prompts.MessageBox(Window(), u"No loss diagram to print: run the year in the weather window first.", kAppName);
        return;
    }
    // Screen and page share one chart, so the flag must be raised again after printing.
    m_wndChart.m_bScreen = false;
    m_pPrinting->PrintChart(m_wndChart, 1, kChartName);
    m_wndChart.m_bScreen = true;
}
