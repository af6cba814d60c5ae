#pragma once

#include <cstdint>

// The private window messages between the dialogs, with their values. (The charts' print
// message, WM_USER + 0x13, is a direct call here: CChartWnd::OnPrintChart.)
enum : unsigned {
    WM_USER = 0x400,
    UWM_TAKE_INPUTS = WM_USER + 0x10,         // take your controls into the model
    UWM_RECALCULATE = WM_USER + 0x11,         // run your Calculate command
    UWM_PANEL_TYPE_CHANGED = WM_USER + 0x12,  // show your model, relabel the layers
};

// A window that answers the private messages.
class IMessageTarget {
public:
    virtual ~IMessageTarget() = default;
    virtual intptr_t OnWindowMessage(unsigned message, uintptr_t wParam, intptr_t lParam) = 0;
};

// Sent: handled completely before the call returns.
inline intptr_t SendMessage(IMessageTarget& target, unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0) {
    return target.OnWindowMessage(message, wParam, lParam);
}
