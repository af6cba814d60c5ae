#pragma once

#include <chrono>
#include <optional>
#include <string_view>

class CDate;

// Civil dates and times of the proleptic Gregorian calendar, by std::chrono.

// A moment in UTC as seconds since 1970-01-01 00:00 (fractions kept: an irradiance time
// offset is a fraction of an hour).
using UtcSeconds = double;

// A civil date and time: month 1 … 12, day 1 … 31, hour 0 … 23.
struct CivilTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0;
    double second = 0;
};

// The moment of a civil date and time in UTC. A day past the month's end counts on into
// the next month, and hours past 23 into the next days (an EPW's hour 24).
UtcSeconds CivilToSeconds(int year, int month, int day, int hour, int minute, double second);
CivilTime SecondsToCivil(UtcSeconds seconds);

// The day of the year of the moment's date, 1 … 366.
int DayOfYear(UtcSeconds seconds);

// The project's date (months 0 … 11) as a calendar date, and back: the one place where
// the two month counts meet.
std::chrono::year_month_day CalendarDateOf(const CDate& date);
void SetCalendarDate(CDate& date, std::chrono::year_month_day value);

// "YYYY-MM-DD" (four digits of year, a '-' before them for years before 1), when it names
// a date that exists; nothing otherwise (2021-02-29, 2020-13-01, "yesterday").
std::optional<std::chrono::year_month_day> ParseIsoDate(std::string_view text);
