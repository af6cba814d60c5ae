#pragma once

// How a month or year run reports its progress and learns that it should stop.
class IYieldProgress {
public:
    virtual ~IYieldProgress() = default;
    // Position 0 … 100, after each computed day.
    virtual void SetPosition(int position) = 0;
    // The user asked to stop the run; asked after each computed day.
    virtual bool StopRequested() = 0;
};
