#pragma once

#include <functional>
#include <string>

#include "app/arc_dlg.h"
#include "charts/refr_curve_wnd.h"
#include "platform/exchange_window.h"

class CAParam;
class CPrinting;
class CRParam;
class CResources;
class CYParam;
class ChartView;
class Prompts;

// The refraction tool window " Refraction" (template 138): the panel's layer stack with
// its refraction chart, the legend beside it, printing and the coating calculator.
class CRefractionDlg : public ExchangeToolWindow {
public:
    explicit CRefractionDlg(Prompts& prompts);

    // UWM_TAKE_INPUTS, UWM_RECALCULATE and UWM_PANEL_TYPE_CHANGED; each returns 0.
    intptr_t OnWindowMessage(unsigned message, uintptr_t wParam, intptr_t lParam) override;
    // Closes the calculator with the dialog.
    void OnClose() override;

    // Lets the main dialog take its inputs, takes its own, checks the five indices (a
    // beep and a message for each bad one) and, when all pass, fills and redraws the chart.
    void OnCalculate();
    void OnPrint();
    void OnArc();

    CAParam* m_pAParam = nullptr;
    CRParam* m_pRParam = nullptr;
    CYParam* m_pYParam = nullptr;  // its system type relabels the layers
    CResources* m_pResources = nullptr;
    CPrinting* m_pPrinting = nullptr;
    IMessageTarget* m_pMainDlg = nullptr;          // takes its inputs before a Calculate
    std::function<std::string()> m_exportFolder;  // where the chart's export starts
    CARCDlg m_dlgArc;
    CRefrCurveWnd m_wndChart;
    Rect m_rcClient;  // the dialog's client rectangle at the last paint

protected:
    void OnInitDialog() override;
    void OnDpiChanged() override;
    // Enter runs Calculate.
    void OnEnter() override { OnCalculate(); }
    // The legend beside the chart.
    void OnPaint(Canvas& canvas) override;

    void DoDataExchange(DataExchange& dx) override;

private:
    // The texts of the layers by the system type: photovoltaic or thermal.
    void Relabel();

    ChartView* m_pChartView = nullptr;
};
