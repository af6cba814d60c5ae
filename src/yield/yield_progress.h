#pragma once

// The progress window of month and year runs, as the yield computation sees it.
class IYieldProgress {
public:
    virtual ~IYieldProgress() = default;
    // Opens the window; true when it was already open.
    virtual bool Open() = 0;
    virtual bool IsOpen() const = 0;
    // Position 0 … 100.
    virtual void SetPosition(int position) = 0;
    // Closes the window if it is open.
    virtual void Close() = 0;
    // The user asked to stop the run; asked after each computed day.
    virtual bool StopRequested() = 0;
};
