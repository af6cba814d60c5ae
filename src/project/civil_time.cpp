/*
 * Converts between civil date and time fields, UTC seconds since 1970 and the project's date
 * record, and parses ISO date texts. The calendar arithmetic is left to std::chrono; the code here
 * splits the time of day from the day count and shifts the record's months by one. The functions
 * share no state.
 */
#include "project/civil_time.h"

#include <cmath>

#include "project/value_objects.h"

using namespace std::chrono;

UtcSeconds CivilToSeconds(int year, int month, int day, int hour, int minute, double second) {
    // The day is added as a count to the first of the month, so 32 January becomes 1 February; the
    // month itself must be 1 to 12.
    const sys_days date = sys_days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / 1} +
                          days{day - 1};
    return static_cast<double>(date.time_since_epoch().count()) * 86400 + hour * 3600.0 + minute * 60.0 + second;
}

CivilTime SecondsToCivil(UtcSeconds seconds) {
    // Rounding down keeps the rest non-negative before 1970: -1 second is day -1 with 86399
    // seconds left, 23:59:59 on 31 December 1969.
    const double dayNumber = std::floor(seconds / 86400);
    const double rest = seconds - dayNumber * 86400;
    const year_month_day date{sys_days{days{static_cast<long long>(dayNumber)}}};
    CivilTime time;
    time.year = static_cast<int>(date.year());
    time.month = static_cast<int>(static_cast<unsigned>(date.month()));
    time.day = static_cast<int>(static_cast<unsigned>(date.day()));
    time.hour = static_cast<int>(rest / 3600);
    time.minute = static_cast<int>((rest - time.hour * 3600.0) / 60);
    time.second = rest - time.hour * 3600.0 - time.minute * 60.0;
    return time;
}

int DayOfYear(UtcSeconds seconds) {
    const sys_days date{days{static_cast<long long>(std::floor(seconds / 86400))}};
    const year_month_day civil{date};
    // 1 January is zero days from itself, hence the added 1; 1 February gives 32.
    return static_cast<int>((date - sys_days{civil.year() / January / 1}).count()) + 1;
}

year_month_day CalendarDateOf(const CDate& date) {
    return std::chrono::year{date.m_nYear} / std::chrono::month{static_cast<unsigned>(date.m_nMonth + 1)} /
           std::chrono::day{static_cast<unsigned>(date.m_nDay)};
}

void SetCalendarDate(CDate& date, year_month_day value) {
    date.m_nYear = static_cast<int>(value.year());
    date.m_nMonth = static_cast<int>(static_cast<unsigned>(value.month())) - 1;
    date.m_nDay = static_cast<int>(static_cast<unsigned>(value.day()));
}

std::optional<year_month_day> ParseIsoDate(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    // The length is tested first, so the fixed positions 4 and 7 exist when they are looked at.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int fields[3] = {0, 0, 0};
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == 4 || i == 7) continue;
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        int& field = fields[i < 4 ? 0 : i < 7 ? 1 : 2];
        field = field * 10 + (text[i] - '0');
    }
    const year_month_day date{std::chrono::year{negative ? -fields[0] : fields[0]},
                              std::chrono::month{static_cast<unsigned>(fields[1])},
                              std::chrono::day{static_cast<unsigned>(fields[2])}};
    // Digits alone would let month 13 or 30 February through; ok() checks the date against the
    // calendar.
    if (!date.ok()) return std::nullopt;
    return date;
}
