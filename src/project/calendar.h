#pragma once

// Month facts shared by the dialogs, the charts and the yield computation. Month
// indices run 0 … 11, January first.

inline constexpr const char* kMonthAbbreviations[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

inline constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                                "July",    "August",   "September", "October", "November", "December"};

// Days of the months; the yield computation uses February with 28 days in every year.
inline constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Days of a month as the date checks accept them: February has 29 in years divisible by
// 4, which is the full leap-year rule within the accepted years 2010 … 2080.
inline int DaysOfMonth(int year, int monthIndex) {
    return monthIndex == 1 && year % 4 == 0 ? 29 : kMonthDays[monthIndex];
}
