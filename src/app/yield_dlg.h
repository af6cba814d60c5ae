#pragma once

#include <functional>
#include <string>

#include "app/weather_dlg.h"
#include "app/yield_progress_dlg.h"
#include "charts/bar_wnd.h"
#include "charts/yield_view.h"
#include "platform/exchange_window.h"

class CAParam;
class CPrinting;
class CProjectData;
class CRParam;
class CRefractionDlg;
class CResources;
class CYParam;
class ChartView;
class Prompts;
struct YieldResult;

// The yield tool window " Yield" (template 134): the panel field, its checks, the day,
// month and year runs with their bar chart, the system type and printing.
class CYieldDlg : public ExchangeToolWindow {
public:
    explicit CYieldDlg(Prompts& prompts);

    // Each run validates first and does nothing when a check failed. The month and year
    // runs compute on a worker thread behind the progress window and can be cancelled.
    void OnDayYield();
    void OnMonthYield();
    void OnYearYield();
    void OnPrintYield();
    // "Weather…": the weather window, beside this one; nothing when it is open.
    void OnWeather();
    // S or EW: the configuration's texts and labels, nothing recomputed.
    void OnConfiguration();
    // A new system type: its presets for the panel and the layer stack, the labels here and
    // in an open refraction dialog, which recomputes; no yield is recomputed.
    void OnTypeChanged();
    // The Close button, the close box and Esc: the main window comes forward.
    void OnClose() override;

    // Lets the main and refraction dialogs take their inputs, takes its own and checks the
    // date, the site, the yield parameters and the layer stack (a message for each failed
    // check, a beep for all but the site's); true when every check passed.
    bool Validate();
    // After a project was opened: its configuration and record shown, the labels set.
    void ShowLoadedRecord();

    CProjectData* m_pProject = nullptr;
    CAParam* m_pAParam = nullptr;
    CRParam* m_pRParam = nullptr;
    CYParam* m_pYParam = nullptr;
    CRefractionDlg* m_pRefractionDlg = nullptr;
    CurveRecords* m_pSunCurves = nullptr;   // the power and row-shading curves go there
    IMessageTarget* m_pMainDlg = nullptr;   // takes its inputs before every check
    QWidget* m_pMainWindow = nullptr;       // comes forward on close
    CResources* m_pResources = nullptr;
    CPrinting* m_pPrinting = nullptr;
    std::function<void()> m_onSunChartChanged;    // after a run: the sun chart follows its curves
    std::function<std::string()> m_exportFolder;  // where the chart's export starts
    WeatherChoices* m_pWeatherChoices = nullptr;  // the project's weather choices
    CYieldView m_view;
    CBarWnd m_wndChart;
    CYieldProgressDlg m_dlgProgress;
    CWeatherDlg m_dlgWeather;

    // An input was changed (here, or the site in the main window): this window's figures go,
    // and the weather window's.
    void InputsChanged();

protected:
    void OnInitDialog() override;
    void OnDpiChanged() override;

    void DoDataExchange(DataExchange& dx) override;

private:
    // The configuration's texts into the record and its labels (1083, 1128).
    void ShowConfiguration();
    // The labels of the type-dependent fields (1120 … 1123).
    void ShowTypeLabels();
    // The azimuth label (1128) for the mount the window shows; the fields it does not use greyed.
    void ShowMountLabels();
    // The panels' mount as the window holds it, its axis azimuth from the panel azimuth.
    FieldMount PanelMount() const;
    // The note under the result (1130): the model of the figures, and panels that face away
    // from the equator.
    void ShowNote();
    // The last run's chart and solar access table gone: they belong to other inputs.
    void ForgetRun();
    // A completed run: into the view, the record, the charts and the controls.
    void ShowRun(const YieldResult& result);
    // A month or year run on the worker thread; a year's with the field's solar access.
    void RunLong(int kind);
    // The solar access table (1136) of the last year run, shown and printed; none after
    // other runs.
    void ShowAccess(std::optional<SolarAccessResult> access);

    ChartView* m_pChartView = nullptr;
    std::optional<SolarAccessResult> m_access;
    std::u16string m_strAzimuthLabel = u"Azimuth South";  // the fixed layout's azimuth label
    bool m_bMountRefused = false;  // the last taking of the inputs refused a field of the mount
};
