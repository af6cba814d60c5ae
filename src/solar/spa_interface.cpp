#include "solar/spa_interface.h"

#include <cmath>

#include "project/aparam.h"
#include "project/text.h"
#include "project/units.h"

namespace {

// Decimal and radian forms of an angle given in degrees and minutes; the seconds become 0.
void DeriveAngle(CAngle& angle) {
    angle.m_nSeconds = 0;
    angle.m_dValue = angle.m_nDegrees + angle.m_nMinutes / 60.0 + angle.m_nSeconds / 3600.0;
    if (angle.m_nHemisphere == 1) angle.m_dValue = -angle.m_dValue;
    angle.m_dRadians = ToRadians(angle.m_dValue);
}

}  // namespace

void SetClockTime(double hours, bool dst, CDate& time, std::u16string& text) {
    int hour = SaturatedInt(std::floor(hours));
    const int seconds = SaturatedInt(std::floor((hours - hour) * 3600));
    if (dst) hour = (hour + 1) % 24;
    time.m_nHour = hour;
    time.m_nMinute = seconds / 60;
    time.m_nSecond = seconds % 60;
    text = FormatText("%2d:%02d", time.m_nHour, time.m_nMinute);
}

void CSpaInterface::FillInputs(int function) {
    SpaData& spa = m_spa.m_data;
    CAParam& param = *m_pParam;
    spa.year = param.m_date.m_nYear;
    // A month index from a file may be anything; outside 0 … 11 the algorithm refuses it.
    spa.month = param.m_date.m_nMonth >= 0 && param.m_date.m_nMonth < 12 ? param.m_date.m_nMonth + 1 : 0;
    spa.day = param.m_date.m_nDay;
    spa.hour = 0;
    spa.minute = 0;
    spa.second = 0;
    spa.delta_ut1 = 0;
    spa.delta_t = 0;  // no ΔT correction anywhere in the system
    spa.timezone = param.m_timeZone.m_nSign == 1 ? -param.m_timeZone.m_dHours : param.m_timeZone.m_dHours;
    DeriveAngle(param.m_longitude);
    DeriveAngle(param.m_latitude);
    spa.longitude = param.m_longitude.m_dValue;
    spa.latitude = param.m_latitude.m_dValue;
    spa.elevation = param.m_dElevation;
    spa.pressure = 1020;
    spa.temperature = 15;
    spa.function = function;
    spa.slope = 0;
    spa.surface_azimuth = 0;
    spa.horizon_refraction = 0.5667;
}

bool CSpaInterface::CalcSunriseSunset() {
    SpaData& spa = m_spa.m_data;
    spa.function = SPA_WITH_RISE_SET;
    if (CSpa::Calculate(spa) != 0) return false;
    CAParam& param = *m_pParam;
    // A day the sun does not cross the horizon keeps its 0:00 and 24:00 (polar day) or 0:00
    // and 0:00 (polar night): daylight saving would turn a polar day's 24:00 into 1:00.
    const bool crosses = spa.sunrise_hour_angle != -99999;
    const bool dst = param.m_timeZone.m_bDST == 1 && crosses;
    SetClockTime(spa.sunrise, dst, param.m_sunrise, param.m_strSunrise);
    SetClockTime(spa.sunset, dst, param.m_sunset, param.m_strSunset);
    return true;
}

