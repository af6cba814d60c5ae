#pragma once

#include "optics/arc_calculator.h"
#include "platform/tool_window.h"

class DataExchange;
class Prompts;

// The anti-reflection coating calculator " ARC Calculator" (template 142): one angle and
// three indices in, the Fresnel values of both boundaries and the coating figures out.
// Its inputs and results persist while its window comes and goes.
class CARCDlg : public ToolWindow {
public:
    explicit CARCDlg(Prompts& prompts);

    // Takes the inputs, checks them (a beep and a message for each failed check) and,
    // when all pass, computes and shows the results.
    void OnCalculate();
    // Moves the model into the controls (false) or the controls into the model (true).
    bool UpdateData(bool saveAndValidate);

    CArcCalculator m_calc;

protected:
    void OnInitDialog() override;

private:
    void DoDataExchange(DataExchange& dx);

    Prompts& m_prompts;
};
