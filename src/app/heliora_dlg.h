#pragma once

#include <QDate>
#include <QDialog>
#include <QIcon>
#include <functional>

#include "app/refraction_dlg.h"
#include "app/yield_dlg.h"
#include "platform/window_messages.h"
#include "platform/data_exchange.h"
#include "platform/printing.h"
#include "platform/prompts_message_sink.h"
#include "charts/sun_workspace.h"

class ChartView;

// The main dialog "Solar Position Calculator" (template 102): the site and date inputs,
// the sun chart, sunrise and sunset, and the commands for horizon files, projects,
// printing and the tool dialogs.
class CHelioraDlg : public QDialog, public IMessageTarget {
public:
    // The clock gives today's local date (start-up and the "Today" button).
    explicit CHelioraDlg(Prompts& prompts, std::function<QDate()> clock = &QDate::currentDate);
    ~CHelioraDlg() override;

    // UWM_TAKE_INPUTS: take the inputs, then show; returns 0.
    intptr_t OnWindowMessage(unsigned message, uintptr_t wParam, intptr_t lParam) override;

    // Moves the model into the controls (false) or the controls into the model (true);
    // true when every field was taken.
    bool UpdateData(bool saveAndValidate);

    void OnShow();
    // The chart's tracker rotation and shading lines for the mount and the yield record as
    // they stand, redrawn.
    void ShowFieldCurves();
    void OnOpenProject();
    // Opens the project file at the path as a confirmed open command does (also for a
    // file named on the command line).
    void OpenProject(const std::string& path);
    void OnSaveProject();
    void OnPrintChart();
    void OnToday();
    void OnEglisau();
    void OnZeroZero();
    void OnReadHorizonFile();
    void OnClearHorizon();
    void OnYield();
    void OnRefraction();
    void OnAbout();
    // The window moved to a screen of another resolution: the chart's layout follows.
    void OnDpiChanged();

    const DialogControls& Controls() const { return m_controls; }
    SunWorkspace& Workspace() { return m_workspace; }
    ChartView& ChartWindow() { return *m_pChartView; }
    CRefractionDlg& RefractionDialog() { return m_dlgRefraction; }
    CYieldDlg& YieldDialog() { return m_dlgYield; }

    // OK (and Enter): take the inputs and close only if every field was taken and any
    // unsaved changes were saved or discarded.
    void accept() override;
    // Esc and the close box: close, once any unsaved changes were saved or discarded.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DoDataExchange(DataExchange& dx);
    void ConnectCommands();
    // The validation checks of the show command; false after showing the first failure.
    bool CheckSite();
    void SetToday();
    // The save command: every field of every window taken first, so that what is saved is
    // what is shown; true when the project was written.
    bool SaveProject();
    // Shows the horizon file name and the Horizon box as the model holds them, and redraws.
    void ShowHorizon();
    // What the user typed or chose in this and the open tool windows, as they show it:
    // the fields are taken without messages, and the model is then put back as it was.
    std::u16string InputsAsShown();
    // The project was just opened or saved at the path: nothing is unsaved, the title names it.
    void MarkSaved(const std::string& path);
    // The open yield and refraction dialogs take their inputs, in this order; false when
    // one of them refused a field (its message shown).
    bool TakeToolInputs();
    // A latitude or longitude typed in decimal degrees into its degrees field ("-33.92")
    // goes into the degrees, minutes and hemisphere fields before they are taken.
    void SplitDecimalAngles();
    // Before the project is closed or replaced: true when the inputs are as last opened
    // or saved, or the user saved or discarded them; false when they cancelled.
    bool MayLeaveProject();
    // Shows the model in this dialog and an open refraction dialog, then the show command.
    void ShowAll();
    // Closes the tool windows and this dialog with the result.
    void Close(int result);

    Prompts& m_prompts;
    std::function<QDate()> m_clock;
    PromptsMessageSink m_messageSink;
    QIcon m_hIcon;
    SunWorkspace m_workspace;  // project, SPA front end, resources, chart, calculator, horizon
    CPrinting m_printing;
    CYieldDlg m_dlgYield;
    CRefractionDlg m_dlgRefraction;
    DialogControls m_controls;
    ChartView* m_pChartView = nullptr;
    bool m_bWatchingScreen = false;
    QString m_strCaption;          // the template's caption
    std::string m_strProjectPath;  // the project file last opened or saved (UTF-8)
    std::u16string m_savedInputs;  // the inputs as they were last opened or saved
    WeatherChoices m_weatherChoices;  // kept beside the project file
    std::string m_strUnreadWeatherPath;  // a choices file that could not all be read when opened
};
