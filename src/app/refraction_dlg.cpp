/*
 * Runs the refraction tool window: it moves the layer stack's switches and index texts between
 * controls and model, and turns checked indices into chart curves. OnInitDialog wires the buttons,
 * fills the controls, lays out the chart and posts UWM_RECALCULATE, so the first calculation goes
 * through OnCalculate like a click on the button. The project records, resources and printing are
 * reached through pointers that the owner must set before the window opens. The chart data in
 * m_wndChart is shared by the screen view, the export and the printout.
 */
#include "app/refraction_dlg.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

#include "charts/resources.h"
#include "optics/index_texts.h"
#include "platform/chart_view.h"
#include "platform/data_exchange.h"
#include "platform/post_message.h"
#include "platform/printing.h"
#include "project/rparam.h"
#include "project/yparam.h"

namespace {

constexpr int kRefractionTemplate = 138;

}  // namespace

CRefractionDlg::CRefractionDlg(Prompts& prompts)
    : ExchangeToolWindow(kRefractionTemplate, prompts), m_dlgArc(prompts) {}

void CRefractionDlg::OnInitDialog() {
    QDialog& window = *Window();
    const std::pair<int, void (CRefractionDlg::*)()> commands[] = {
        {1047, &CRefractionDlg::OnCalculate},
        {1046, &CRefractionDlg::OnPrint},
        {1111, &CRefractionDlg::OnArc},
        {1049, &CRefractionDlg::OnClose},
    };
    // The init-capture copies the member pointer into each handler, because the handlers run long
    // after this loop and its table are gone. With the window as context object, the connections
    // end when it is destroyed.
    for (const auto& [id, command] : commands)
        QObject::connect(Controls().Get<QAbstractButton>(id), &QAbstractButton::clicked, &window,
                         [this, command = command] { (this->*command)(); });
    Controls().SetEnterCommand(1047);
    Controls().KeepInView({1047, 1046, 1111, 1049});
    // A coating check box only takes the inputs; the chart waits for Calculate.
    for (const int id : {1048, 1058})
        QObject::connect(Controls().Get<QAbstractButton>(id), &QAbstractButton::clicked, &window,
                         [this] { UpdateData(true); });

    // The controls take the model's values before Relabel and before the posted calculation, which
    // reads them back.
    UpdateData(false);
    // Thermal collectors name their layers from the start, not only after a type change.
    Relabel();

    Rect chartWindow;
    QWidget& page = *Controls().Page();
    // OnDpiChanged repeats this call with the same figures, so a change to the chart's base size
    // belongs in both places.
    m_wndChart.m_layout.ComputeLayout({0, 0, page.width(), page.height()}, 450, 450, 1, chartWindow);
    m_wndChart.m_pAParam = m_pAParam;
    m_wndChart.m_pRParam = m_pRParam;
    m_wndChart.m_pResources = m_pResources;
    m_pChartView = new ChartView(m_wndChart, &page);
    m_pChartView->Create(chartWindow);
    m_pChartView->EnableExport(m_prompts, 1, m_exportFolder, u"Refraction");
    m_pChartView->EnableDataExport([this] { return RefractionCsv(m_wndChart); }, u"Refraction.csv");
    // The physical model's transmission beside the coating factors', printed and exported with it.
    m_pChartView->AddMenuEntry(
        QStringLiteral("Physical Model"), [this] { return m_wndChart.m_bShowPhysical; },
        [this] {
            // Flipping the flag needs only a repaint; the curves are not filled again.
            m_wndChart.m_bShowPhysical = !m_wndChart.m_bShowPhysical;
            m_pChartView->update();
        });

    // The chart is filled as soon as the dialog is up.
    PostMessage(&window, *this, UWM_RECALCULATE);
}

// One list serves both directions of UpdateData. The indices travel as text; OnCalculate has
// TakeIndexTexts check them before the curves are filled.
void CRefractionDlg::DoDataExchange(DataExchange& dx) {
    CRParam& r = *m_pRParam;
    dx.Check(1048, r.m_bPanelArc);
    dx.Text(1113, r.m_strPanelArcIndex, 6);
    dx.Text(1033, r.m_strPanelIndex, 6);
    dx.Text(1114, r.m_strEvaIndex, 6);
    dx.Check(1058, r.m_bCellArc);
    dx.Text(1038, r.m_strCellArcIndex, 6);
    dx.Text(1037, r.m_strCellIndex, 6);
}

intptr_t CRefractionDlg::OnWindowMessage(unsigned message, uintptr_t, intptr_t) {
    switch (message) {
        case UWM_TAKE_INPUTS: UpdateData(true); break;
        case UWM_RECALCULATE: OnCalculate(); break;
        // The model is shown again first, so text typed here but not yet taken gives way to the
        // model's.
        case UWM_PANEL_TYPE_CHANGED:
            UpdateData(false);
            Relabel();
            break;
    }
    return 0;
}

// Does nothing while the window is closed, and a system type other than 0 or 1 leaves the present
// captions standing.
void CRefractionDlg::Relabel() {
    if (!m_bOpen) return;
    const int type = m_pYParam->m_nSystemType;
    if (type != 0 && type != 1) return;
    const bool thermal = type == 1;
    Controls().Get<QLabel>(1126)->setText(thermal ? "Air" : "EVA Layer");
    SetButtonCaption(*Controls().Get<QAbstractButton>(1058), thermal ? " Air" : " Anti-Reflection Coating");
    Controls().Get<QLabel>(1127)->setText(thermal ? "Air" : "Cell Refraction Index");
}

void CRefractionDlg::OnCalculate() {
    if (!m_bOpen) return;
    // The main dialog takes its inputs first, so the calculation starts from what both windows
    // show.
    if (m_pMainDlg) SendMessage(*m_pMainDlg, UWM_TAKE_INPUTS);
    UpdateData(true);  // whatever it took, the checks decide
    if (!ReportChecks(TakeIndexTexts(*m_pRParam), true)) return;  // the chart keeps its curves
    FillRefractionCurves(*m_pRParam, m_wndChart);
    m_pChartView->update();
}

void CRefractionDlg::OnPrint() {
    // The printout uses the same chart object as the screen, so the flag is cleared only for the
    // duration of the call.
    m_wndChart.m_bScreen = false;
    m_pPrinting->PrintChart(m_wndChart, 1, u"Refraction");
    m_wndChart.m_bScreen = true;
}

void CRefractionDlg::OnArc() { m_dlgArc.Create(Window()); }

void CRefractionDlg::OnClose() {
    // The calculator was created with this window as its parent, so it is closed first.
    if (m_dlgArc.m_bOpen) m_dlgArc.OnClose();
    // The view is a child of the page and goes with it, so the pointer must not outlive the
    // window.
    m_pChartView = nullptr;
    DestroyWindow();
}

void CRefractionDlg::OnPaint(Canvas& canvas) {
    const QWidget& page = *Controls().Page();
    m_rcClient = {0, 0, page.width(), page.height()};
    const CWndPar& lp = m_wndChart.m_layout;
    CanvasSelection keep(canvas);
    canvas.SelectPen(&m_pResources->m_aPen[0]);
    canvas.SelectFont(&m_pResources->m_aFont[0]);
    canvas.SetBackgroundOpaque(false);
    for (const LegendEntry& e : g_aRefrLegend) {
        const int y = m_rcClient.top + e.m_nOffsetY;  // the offset is not scaled here
        canvas.SelectPen(&m_pResources->m_aPen[e.m_nPen]);
        // Positions count leftwards from the right edge: at a scale of 1 and a width of 800, the
        // sample line runs from 590 to 625 and its text starts at 636.
        canvas.MoveTo({m_rcClient.right + lp.Scale(-210), y});
        canvas.LineTo({m_rcClient.right + lp.Scale(-175), y});
        const int x = m_rcClient.right + lp.Scale(-150);
        // Not clipped: our fonts run a little wider than the original's, and the box would
        // cut "Convertible Power".
        canvas.DrawText(e.m_pszText, {x - lp.Scale(14), y - lp.Scale(8), x + lp.Scale(14) + lp.Scale(60), y + lp.Scale(8)},
                        TextAlign::kLeft, false);
    }
}

void CRefractionDlg::OnDpiChanged() {
    // The chart's layout follows the new resolution and its window moves with it.
    Rect chartWindow;
    const QWidget& page = *Controls().Page();
    m_wndChart.m_layout.ComputeLayout({0, 0, page.width(), page.height()}, 450, 450, 1, chartWindow);
    m_pChartView->Relayout(chartWindow);
    // The legend is drawn by this window with the layout's scale, so it needs its own repaint.
    Window()->update();
}
