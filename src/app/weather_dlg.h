#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/loss_dlg.h"
#include "app/yield_progress_dlg.h"
#include "charts/bar_wnd.h"
#include "charts/yield_view.h"
#include "platform/exchange_window.h"
#include "weather/weather_choices.h"
#include "weather/weather_file.h"
#include "weather/solar_access.h"
#include "weather/weather_run.h"

class CPrinting;
class CProjectData;
class CResources;
class ChartView;
class Prompts;

// The weather tool window " Weather" (template 144), opened from the yield window: a
// typical-year weather file, the sky model and the losses, a year run under that weather
// with its twelve months in a bar chart, and printing.
class CWeatherDlg : public ExchangeToolWindow {
public:
    explicit CWeatherDlg(Prompts& prompts);

    // Asks for a weather file and reads it; a file that cannot be read is reported and
    // changes nothing.
    void OnReadFile();
    // The year under the file's weather, on the worker thread behind the progress window.
    void OnYearYield();
    void OnPrint();
    // The loss diagram of the last year run in its own window; without a run, the year is
    // run first. Thermal collectors have none.
    void OnLosses();
    // Close, Esc and the close box: what the fields hold is kept (they are the project's
    // choices), then the window goes, and the loss diagram's with it.
    void OnClose() override;

    // The last run's chart, totals and loss diagram gone: they belong to another file, model
    // or field.
    void ForgetRun();

    // The choices were replaced (a project was opened): the file they name is read again,
    // quietly (what cannot be read shows in the window), and the last run is forgotten.
    void ChoicesReplaced();

    CProjectData* m_pProject = nullptr;
    WeatherChoices* m_pChoices = nullptr;  // the project's, kept beside its file
    std::function<bool()> m_takeYieldInputs;  // every open window's inputs taken and checked; false when refused
    QWidget* m_pMainWindow = nullptr;
    CResources* m_pResources = nullptr;
    CPrinting* m_pPrinting = nullptr;
    std::function<std::string()> m_exportFolder;
    std::function<std::string()> m_fileFolder;  // where Read File starts
    CYieldView m_view;
    CBarWnd m_wndChart;
    CYieldProgressDlg m_dlgProgress;
    CLossDlg m_dlgLosses;

protected:
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    // The file the choices name, read again; why it cannot be read shows in the window.
    void LoadChosenFile();
    // A thermal run's collector figures: the share of the plane's light the gross surface
    // turned into heat, and the mean fluid temperature of the collector's curve.
    double CollectorEfficiency(const WeatherResult& run) const;
    std::u16string CollectorTotals(const WeatherResult& run) const;
    // The fields the chosen module, panel type and options use enabled, the others greyed.
    void ShowModelFields();
    // The field the runs rate: its panels' power at standard test conditions (or the
    // collectors' surface), its kWp, mount and ground coverage ratio.
    std::u16string FieldText() const;
    // The file's format, site and years, or why there is none; the last run's totals and
    // solar access table.
    void ShowFileInfo();
    // The last run's loss diagram into its window, for a photovoltaic field.
    void ShowLosses();
    // The printed page's block: the weather file and its site, the project's site, the
    // model's choices and the last run's totals.
    BarPageBlock PageBlock() const;

    std::optional<WeatherFile> m_file;
    std::u16string m_strFileInfo;
    std::u16string m_strTotals;
    std::u16string m_strWarned;  // the warning said for the file read, not said again on its runs
    std::optional<WeatherResult> m_lastRun;
    std::optional<SolarAccessResult> m_lastAccess;  // the field's solar access under the same weather
    CYParam m_chartRecord;        // the yield record the chart's page shows, with the run's result
    CurveRecords m_scratchCurves;  // the run's day curves, which the sun chart does not show
    ChartView* m_pChartView = nullptr;
};
