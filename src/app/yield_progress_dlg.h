#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/background_run.h"
#include "platform/tool_window.h"

class CTextProgressCtrl;

// The progress window of month and year yield runs (template 136): a bar with the
// percentage of the days done and "Cancel". It is application-modal while it is open, and
// Cancel, Esc and the close box ask the run to stop; the run closes it when it ends.
class CYieldProgressDlg : public ToolWindow, public IRunProgressWindow {
public:
    CYieldProgressDlg();

    void OpenForRun(std::function<void()> requestStop) override;
    void ShowPosition(int position) override;
    void CloseAfterRun() override;

    // "Cancel": the stop is requested; the window stays until the run ends.
    void OnCancel();
    // Esc and the close box request the stop as Cancel does.
    void OnClose() override { OnCancel(); }

    CTextProgressCtrl* Progress() const;

    QWidget* m_pOwner = nullptr;  // the window it belongs to and is centred on
    bool m_bCancel = false;

protected:
    void OnInitDialog() override;

private:
    std::function<void()> m_requestStop;
    QPointer<QWidget> m_pFocusBefore;  // gets the keyboard focus back after the run
};
