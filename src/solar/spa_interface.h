#pragma once

#include "solar/spa.h"

#include <string>

class CAParam;
class CDate;

// A fractional hour as a clock time (whole seconds, fractions dropped) and its text
// "%2d:%02d"; daylight saving adds an hour, wrapping at midnight.
void SetClockTime(double hours, bool dst, CDate& time, std::u16string& text);

// Binds the solar position algorithm to the site record: fills the SPA record from the
// site, and turns sunrise and sunset into the clock times and texts the dialog shows.
// All SPA calls run in local standard time; daylight saving shifts only the shown times.
class CSpaInterface {
public:
    virtual ~CSpaInterface() = default;

    // Prepares the SPA record for a series of calls with the given function code: the
    // site's date at 0:00, its time zone, position and elevation, a standard atmosphere
    // and a horizontal surface. Recomputes the decimal and radian forms of both angles.
    void FillInputs(int function);

    // Sunrise and sunset of the date in the SPA record into the site record, an hour later
    // with daylight saving; a day without sunrise or sunset shows 0:00 and 24:00 (or 0:00)
    // either way. When the SPA refuses its inputs, the previous times and texts stay and
    // the result is false.
    bool CalcSunriseSunset();

    CAParam* m_pParam = nullptr;  // set once at start-up; not owned
    CSpa m_spa;
};
