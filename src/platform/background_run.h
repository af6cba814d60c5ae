#pragma once

#include <functional>
#include <optional>

#include "yield/yield_calc.h"

class IYieldProgress;

// The user-interface side of a long run: its progress window.
class IRunProgressWindow {
public:
    virtual ~IRunProgressWindow() = default;
    // Shows the window; the user's stop request (Cancel, Esc, the close box) calls requestStop.
    virtual void OpenForRun(std::function<void()> requestStop) = 0;
    // Position 0 … 100.
    virtual void ShowPosition(int position) = 0;
    virtual void CloseAfterRun() = 0;
};

// Runs a month or year yield on a worker thread. The run works on its own copies of the
// inputs; its progress reaches the window as queued events on this thread, which keeps
// handling events (repaints, the Cancel button) in a local event loop meanwhile. Returns
// when the run has finished (its result) or stopped after a stop request (nothing), with
// the window closed; the caller applies the result.
std::optional<YieldResult> RunInBackground(const std::function<std::optional<YieldResult>(IYieldProgress*)>& run,
                                           IRunProgressWindow& window);
