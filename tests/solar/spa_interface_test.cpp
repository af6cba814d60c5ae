/*
 * Checks how a site's angles, zone and date become the algorithm's inputs, and how its rise and
 * set hours become clock texts. The fixture shares one parameter record with the interface: a test
 * changes the record, FillInputs derives the inputs from it, and CalcSunriseSunset writes times
 * and texts back into it. A change to the record therefore needs a new FillInputs before the next
 * calculation.
 */
#include "solar/spa_interface.h"

#include <gtest/gtest.h>

#include "project/aparam.h"

namespace {

// Expected sunrise and sunset texts on the 21st of a month of 2020.
struct SunTimes {
    int month;
    bool dst;
    const char16_t* sunrise;
    const char16_t* sunset;
};

class SpaInterfaceTest : public testing::Test {
protected:
    SpaInterfaceTest() { front.m_pParam = &site; }

    void ExpectSunTimes(std::initializer_list<SunTimes> cases) {
        for (const SunTimes& c : cases) {
            Compute(2020, c.month, 21, c.dst);
            EXPECT_EQ(site.m_strSunrise, c.sunrise) << c.month << " dst " << c.dst;
            EXPECT_EQ(site.m_strSunset, c.sunset) << c.month << " dst " << c.dst;
        }
    }

    // Takes the month counted from 1, while the record counts from 0, so June is stored as 5. A
    // failed ASSERT_TRUE leaves only this helper, and the caller goes on to compare whatever times
    // the record holds.
    void Compute(int year, int month, int day, bool dst) {
        site.m_date.m_nYear = year;
        site.m_date.m_nMonth = month - 1;
        site.m_date.m_nDay = day;
        site.m_timeZone.m_bDST = dst;
        front.FillInputs(SPA_WITH_INCIDENCE);
        ASSERT_TRUE(front.CalcSunriseSunset());
    }

    CAParam site;  // Eglisau
    CSpaInterface front;
};

TEST_F(SpaInterfaceTest, DefaultSiteSunriseAndSunset) {
    ExpectSunTimes({{6, false, u" 4:28", u"20:27"}, {6, true, u" 5:28", u"21:27"}, {12, false, u" 8:11", u"16:37"}});
    // The record still holds the last case of the list, December without daylight saving.
    EXPECT_EQ(site.m_sunrise.m_nHour, 8);
    EXPECT_EQ(site.m_sunrise.m_nMinute, 11);
}

// Seconds are dropped before the angle is formed: 47° 35' 17" becomes 47 + 35/60 = 47.583333, and
// hemisphere 1 makes it negative.
TEST_F(SpaInterfaceTest, FillInputsDerivesTheAngles) {
    site.m_latitude.m_nHemisphere = 1;
    site.m_latitude.m_nSeconds = 17;
    front.FillInputs(SPA_WITH_RISE_SET);
    EXPECT_EQ(site.m_longitude.m_nSeconds, 0);
    EXPECT_NEAR(site.m_longitude.m_dValue, 8.516667, 5e-7);
    EXPECT_NEAR(site.m_longitude.m_dRadians, 0.148644, 5e-7);
    EXPECT_EQ(site.m_latitude.m_nSeconds, 0);
    EXPECT_NEAR(site.m_latitude.m_dValue, -47.583333, 5e-7);
    EXPECT_NEAR(site.m_latitude.m_dRadians, -0.830486, 5e-7);

    // A reference, so the zone sign set further down shows here after the second FillInputs.
    const SpaData& spa = front.m_spa.m_data;
    EXPECT_EQ(spa.latitude, site.m_latitude.m_dValue);
    EXPECT_EQ(spa.timezone, 1.0);
    EXPECT_EQ(spa.pressure, 1020);
    EXPECT_EQ(spa.temperature, 15);
    EXPECT_EQ(spa.horizon_refraction, 0.5667);
    EXPECT_EQ(spa.function, SPA_WITH_RISE_SET);
    site.m_timeZone.m_nSign = 1;
    front.FillInputs(SPA_WITH_RISE_SET);
    EXPECT_EQ(spa.timezone, -1.0);
}

// A day without sunrise or sunset shows the same texts whatever the daylight saving: a
// polar day is not a polar night an hour later.
TEST_F(SpaInterfaceTest, PolarDaysShowMidnightTimes) {
    site.m_latitude.m_nDegrees = 80;
    site.m_latitude.m_nMinutes = 0;
    ExpectSunTimes({{6, false, u" 0:00", u"24:00"},
                    {6, true, u" 0:00", u"24:00"},
                    {12, false, u" 0:00", u" 0:00"},
                    {12, true, u" 0:00", u" 0:00"}});
}

TEST_F(SpaInterfaceTest, RefusedInputsKeepThePreviousTimes) {
    Compute(2020, 6, 21, false);
    site.m_latitude.m_nDegrees = 90;
    site.m_latitude.m_nMinutes = 30;  // 90.5°, which the algorithm refuses
    front.FillInputs(SPA_WITH_INCIDENCE);
    EXPECT_FALSE(front.CalcSunriseSunset());
    EXPECT_EQ(site.m_strSunrise, u" 4:28");
    EXPECT_EQ(site.m_sunset.m_nHour, 20);
}

// Fractions of a second are cut, not rounded: 23.99 h plus the daylight hour is 0:59:24 on paper,
// but the double falls just short and gives 23. The text leaves the seconds out without rounding
// the minute up, and exactly 24.0 stays 24:00 instead of wrapping to 0:00.
TEST(ClockTime, WholeSecondsAndDaylightSavingWrap) {
    struct Case {
        double hours;
        bool dst;
        int hour, minute, second;
        const char16_t* text;
    };
    for (const Case& c : {Case{6.2120666, false, 6, 12, 43, u" 6:12"}, Case{23.99, true, 0, 59, 23, u" 0:59"},
                          Case{24.0, false, 24, 0, 0, u"24:00"}, Case{17.338667, false, 17, 20, 19, u"17:20"}}) {
        CDate time;
        std::u16string text;
        SetClockTime(c.hours, c.dst, time, text);
        EXPECT_EQ(time.m_nHour, c.hour) << c.hours;
        EXPECT_EQ(time.m_nMinute, c.minute) << c.hours;
        EXPECT_EQ(time.m_nSecond, c.second) << c.hours;
        EXPECT_EQ(text, c.text) << c.hours;
    }
}

}  // namespace
