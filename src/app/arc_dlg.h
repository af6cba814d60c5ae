#pragma once

#include "optics/arc_calculator.h"
#include "platform/exchange_window.h"

class Prompts;

// The anti-reflection coating calculator " ARC Calculator" (template 142): one angle and
// three indices in, the Fresnel values of both boundaries and the coating figures out.
// Its inputs and results persist while its window comes and goes.
class CARCDlg : public ExchangeToolWindow {
public:
    explicit CARCDlg(Prompts& prompts);

    // Takes the inputs, checks them (a beep and a message for each failed check) and,
    // when all pass, computes and shows the results.
    void OnCalculate();
    // Close, Enter, Esc and the close box: what was typed is kept (without messages) for
    // the next opening, which computes it.
    void OnClose() override;

    CArcCalculator m_calc;

protected:
    void OnInitDialog() override;

    void DoDataExchange(DataExchange& dx) override;
};
