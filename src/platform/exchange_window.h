#pragma once

#include <string>
#include <vector>

#include "platform/tool_window.h"

class DataExchange;
class Prompts;

// A tool window whose controls are bound to the model: the data exchange in both
// directions, and the messages of its own checks.
class ExchangeToolWindow : public ToolWindow {
public:
    ExchangeToolWindow(int templateId, Prompts& prompts) : ToolWindow(templateId), m_prompts(prompts) {}

    // Moves the model into the controls (false) or the controls into the model (true);
    // false when a field was refused or the window does not exist.
    bool UpdateData(bool saveAndValidate);
    // Takes the controls into the model without messages and without moving the focus.
    void TakeInputsQuietly();

protected:
    // The bindings, in their exchange order.
    virtual void DoDataExchange(DataExchange& dx) = 0;
    // Shows each message in a box owned by the window, after the warning beep when asked;
    // true when there were none.
    bool ReportChecks(const std::vector<std::u16string>& messages, bool beep);

    Prompts& m_prompts;
};
