/*
 * Runs the window's single list of bindings, DoDataExchange, in either direction, with or without
 * messages; while the window is not open, both exchanges return before reaching a control.
 */
#include "platform/exchange_window.h"

#include "platform/data_exchange.h"
#include "platform/prompts.h"

bool ExchangeToolWindow::UpdateData(bool saveAndValidate) {
    if (!m_bOpen) return false;
    DataExchange dx(Controls(), m_prompts, Window(), saveAndValidate);
    DoDataExchange(dx);
    return dx.Succeeded();
}

void ExchangeToolWindow::TakeInputsQuietly() {
    if (!m_bOpen) return;
    DataExchange dx(Controls(), m_prompts, Window(), true);
    dx.Quietly();
    DoDataExchange(dx);
}

bool ExchangeToolWindow::ReportChecks(const std::vector<std::u16string>& messages, bool beep) {
    // Every message gets a box of its own, not just the first one.
    for (const std::u16string& message : messages) {
        if (beep) m_prompts.Beep();
        m_prompts.MessageBox(Window(), message, kAppName);
    }
    return messages.empty();
}
