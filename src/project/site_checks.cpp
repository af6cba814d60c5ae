#include "project/site_checks.h"

#include "project/aparam.h"
#include "project/calendar.h"
#include "project/text.h"

std::u16string CheckDate(const CDate& date) {
    if (date.m_nYear < 2010 || date.m_nYear > 2080) return u"2010 <= Year <= 2080";
    if (date.m_nMonth < 0 || date.m_nMonth > 11) return u"January <= Month <= December";
    const int days = DaysOfMonth(date.m_nYear, date.m_nMonth);
    if (date.m_nDay < 1 || date.m_nDay > days) return FormatText("1 <= Day <= %2d", days);
    return {};
}

std::u16string CheckSiteInputs(const CAParam& site) {
    // Sites below sea level count: Amsterdam's weather station stands at −2 m, the Dead
    // Sea's shore at −430 m.
    if (!(site.m_dElevation >= -500.0 && site.m_dElevation <= 10000.0)) return u"-500.0 <= Elevation <= 10'000.0";
    if (std::u16string message = CheckDate(site.m_date); !message.empty()) return message;
    if (!(site.m_timeZone.m_dHours >= 0.0 && site.m_timeZone.m_dHours <= 12.0)) return u"0.0 <= Time Zone Hours <= 12.0";
    // The dialog's exchange keeps a value it refused for its range (-40°, 75'), and the
    // minutes allow 90° 59' and 180° 59'; none of these may reach the computation.
    if (!AngleWithin(site.m_latitude, 90)) return u"0° <= Latitude <= 90°";
    if (!AngleWithin(site.m_longitude, 180)) return u"0° <= Longitude <= 180°";
    return {};
}
