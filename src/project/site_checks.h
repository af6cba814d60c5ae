#pragma once

#include <string>

class CAParam;
class CDate;

// The checks of the main window's Show command, in its order: elevation, year, month,
// day, time-zone hours, latitude, longitude. The message of the first that fails, or an
// empty text. Values that are not numbers fail them too.
std::u16string CheckSiteInputs(const CAParam& site);

// The date checks alone: year 2010 … 2080, month index 0 … 11, a day of that month.
std::u16string CheckDate(const CDate& date);
