/*
 * Checks CSpa::Calculate against a worked example with known results, then at the edges: refused
 * inputs, hour 24, polar days and a sun far below the horizon. One SpaData record carries both the
 * inputs and the results, and the return value is 0 or the code of the refused input. Most tests
 * take a fresh example and change a few fields, so an expectation depends on the example's
 * remaining values too.
 */
#include "solar/spa.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstring>

#include "spa_report_example.h"

namespace {

// Each tolerance is half a unit of the last digit given, such as 5e-7 for six decimals. Sunrise
// and sunset are fractional hours: 6.212067 is 6:12:43.
TEST(Spa, ReportExampleOutputs) {
    SpaData spa = ReportExample();
    ASSERT_EQ(CSpa::Calculate(spa), 0);
    EXPECT_NEAR(spa.jd, 2452930.312847, 5e-7);
    EXPECT_NEAR(spa.zenith, 50.111622, 5e-7);
    EXPECT_NEAR(spa.azimuth, 194.340241, 5e-7);
    EXPECT_NEAR(spa.incidence, 25.187000, 5e-7);
    EXPECT_NEAR(spa.eot, 14.6415, 5e-5);
    EXPECT_NEAR(spa.sunrise, 6.212067, 5e-7);
    EXPECT_NEAR(spa.sunset, 17.338667, 5e-7);
}

// The steps build on each other, so the first value that fails points to the faulty step. The
// values can be checked by hand: theta is l + 180, beta is -b, alpha_prime is alpha + delta_alpha
// (202.22741 - 0.000369 = 202.22704), and h_prime is h - delta_alpha (11.10590 + 0.000369 =
// 11.10627).
TEST(Spa, ReportExampleIntermediates) {
    SpaData spa = ReportExample();
    ASSERT_EQ(CSpa::Calculate(spa), 0);
    EXPECT_NEAR(spa.l, 24.0182616917, 5e-11);
    EXPECT_NEAR(spa.b, -0.0001011219, 5e-11);
    EXPECT_NEAR(spa.r, 0.9965422974, 5e-11);
    EXPECT_NEAR(spa.theta, 204.0182616917, 5e-11);
    EXPECT_NEAR(spa.beta, 0.0001011219, 5e-11);
    EXPECT_NEAR(spa.delta_psi, -0.00399840, 5e-9);
    EXPECT_NEAR(spa.delta_epsilon, 0.00166657, 5e-9);
    EXPECT_NEAR(spa.epsilon, 23.440465, 5e-7);
    EXPECT_NEAR(spa.lambda, 204.0085519281, 5e-11);
    EXPECT_NEAR(spa.alpha, 202.22741, 5e-6);
    EXPECT_NEAR(spa.delta, -9.31434, 5e-6);
    EXPECT_NEAR(spa.h, 11.10590, 5e-6);
    EXPECT_NEAR(spa.h_prime, 11.10627, 5e-6);
    EXPECT_NEAR(spa.delta_alpha, -0.000369, 5e-7);
    EXPECT_NEAR(spa.alpha_prime, 202.22704, 5e-6);
    EXPECT_NEAR(spa.delta_prime, -9.316179, 5e-7);
    // With slope 0 the incidence is the zenith angle.
    spa.slope = 0;
    ASSERT_EQ(CSpa::Calculate(spa), 0);
    EXPECT_DOUBLE_EQ(spa.incidence, spa.zenith);
}

// Needs a record that no earlier call has filled: a result that was not asked for is left as it
// was, so the zeros expected here are those of the fresh example.
TEST(Spa, FunctionComputesOnlyWhatItAsksFor) {
    SpaData spa = ReportExample();
    spa.function = SPA_ZENITH_AZIMUTH;
    spa.slope = 400;  // out of range, but only checked when the incidence is wanted
    ASSERT_EQ(CSpa::Calculate(spa), 0);
    EXPECT_NEAR(spa.zenith, 50.111622, 5e-7);
    EXPECT_EQ(spa.incidence, 0);
    EXPECT_EQ(spa.sunrise, 0);
    EXPECT_EQ(spa.eot, 0);
}

struct ValidationCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table below cannot capture anything.
    void (*change)(SpaData&);
    int code;
};

void PrintTo(const ValidationCase& c, std::ostream* os) { *os << c.name; }

class SpaValidation : public testing::TestWithParam<ValidationCase> {};

// The first, valid calculation fills the results, so that a refused second one has something it
// could overwrite.
TEST_P(SpaValidation, ReturnsCodeAndLeavesOutputs) {
    SpaData spa = ReportExample();
    ASSERT_EQ(CSpa::Calculate(spa), 0);
    const SpaData before = spa;
    GetParam().change(spa);
    const SpaData changedInputs = spa;
    EXPECT_EQ(CSpa::Calculate(spa), GetParam().code);
    // Compares bytes because some cases set an input to NaN, which is unequal even to itself under
    // ==.
    EXPECT_EQ(std::memcmp(&spa, &changedInputs, sizeof spa), 0) << "nothing may be computed";
    EXPECT_EQ(spa.zenith, before.zenith);
}

// Apart from the last case, each entry breaks a single rule, so its code can come from one check
// alone. Hour 24 is accepted only as 24:00:00, which is why a minute or second beside it is
// refused under the code of the minute (5) or the second (6). Hour24Second1 clears the minute
// first, or the minute's code would come back instead. The names become part of the test names,
// where a dot is not allowed, hence Latitude90_5.
INSTANTIATE_TEST_SUITE_P(
    Codes, SpaValidation,
    testing::Values(ValidationCase{"Year6001", [](SpaData& s) { s.year = 6001; }, 1},
                    ValidationCase{"YearMinus2001", [](SpaData& s) { s.year = -2001; }, 1},
                    ValidationCase{"Month13", [](SpaData& s) { s.month = 13; }, 2},
                    ValidationCase{"Day0", [](SpaData& s) { s.day = 0; }, 3},
                    ValidationCase{"Hour25", [](SpaData& s) { s.hour = 25; }, 4},
                    ValidationCase{"Minute60", [](SpaData& s) { s.minute = 60; }, 5},
                    ValidationCase{"Second60", [](SpaData& s) { s.second = 60; }, 6},
                    ValidationCase{"Pressure5001", [](SpaData& s) { s.pressure = 5001; }, 12},
                    ValidationCase{"TemperatureMinus273", [](SpaData& s) { s.temperature = -273; }, 13},
                    ValidationCase{"DeltaUt1One", [](SpaData& s) { s.delta_ut1 = 1; }, 17},
                    ValidationCase{"Hour24Minute1", [](SpaData& s) { s.hour = 24, s.minute = 1; }, 5},
                    ValidationCase{"Hour24Second1", [](SpaData& s) { s.hour = 24, s.minute = 0, s.second = 1; }, 6},
                    ValidationCase{"DeltaT8001", [](SpaData& s) { s.delta_t = 8001; }, 7},
                    ValidationCase{"Timezone19", [](SpaData& s) { s.timezone = 19; }, 8},
                    ValidationCase{"Longitude181", [](SpaData& s) { s.longitude = 181; }, 9},
                    ValidationCase{"Latitude90_5", [](SpaData& s) { s.latitude = 90.5; }, 10},
                    ValidationCase{"Refraction6", [](SpaData& s) { s.horizon_refraction = 6; }, 16},
                    ValidationCase{"Elevation", [](SpaData& s) { s.elevation = -6500001; }, 11},
                    ValidationCase{"Slope361", [](SpaData& s) { s.slope = 361; }, 14},
                    ValidationCase{"SurfaceAzimuth361", [](SpaData& s) { s.surface_azimuth = -361; }, 15},
                    // Values that are not numbers, and an elevation beyond 10 000 km, have the
                    // code of their input.
                    ValidationCase{"ElevationNaN", [](SpaData& s) { s.elevation = std::nan(""); }, 11},
                    ValidationCase{"Elevation1e308", [](SpaData& s) { s.elevation = 1e308; }, 11},
                    ValidationCase{"ElevationInfinite", [](SpaData& s) { s.elevation = INFINITY; }, 11},
                    ValidationCase{"LatitudeNaN", [](SpaData& s) { s.latitude = std::nan(""); }, 10},
                    ValidationCase{"SecondNaN", [](SpaData& s) { s.second = std::nan(""); }, 6},
                    ValidationCase{"TimezoneNaN", [](SpaData& s) { s.timezone = std::nan(""); }, 8},
                    ValidationCase{"SlopeNaN", [](SpaData& s) { s.slope = std::nan(""); }, 14},
                    // The first failure in the fixed order wins: pressure (12) comes before delta_t (7).
                    ValidationCase{"OrderOfChecks", [](SpaData& s) { s.delta_t = 9000, s.pressure = -1; }, 12}),
    [](const auto& info) { return std::string(info.param.name); });

// The example's date is the 17th. Exact equality holds only if both spellings lead to the same jd,
// since everything after it is computed from that number.
TEST(Spa, Hour24IsMidnightOfTheNextDay) {
    SpaData midnight = ReportExample();
    midnight.hour = 24, midnight.minute = 0, midnight.second = 0;
    SpaData nextDay = ReportExample();
    nextDay.day = 18, nextDay.hour = 0, nextDay.minute = 0, nextDay.second = 0;
    ASSERT_EQ(CSpa::Calculate(midnight), 0);
    ASSERT_EQ(CSpa::Calculate(nextDay), 0);
    EXPECT_EQ(midnight.jd, nextDay.jd);
    EXPECT_EQ(midnight.zenith, nextDay.zenith);
}

SpaData PolarSite(int month) {
    SpaData spa;
    spa.year = 2020;
    spa.month = month;
    spa.day = 21;
    spa.timezone = 1;
    spa.longitude = 8.5;
    spa.latitude = 80;
    spa.pressure = 1020;
    spa.temperature = 15;
    spa.horizon_refraction = 0.5667;
    spa.function = SPA_WITH_RISE_SET;
    return spa;
}

// Sunrise is 0 in both seasons, so only the sunset tells them apart: 24 for a day without night, 0
// for a night without day. The value -99999 marks hour angles and a transit altitude that were not
// computed, and must not be used as an angle.
TEST(Spa, PolarDayAndNight) {
    SpaData summer = PolarSite(6);
    ASSERT_EQ(CSpa::Calculate(summer), 0);
    EXPECT_EQ(summer.sunrise, 0);
    EXPECT_EQ(summer.sunset, 24);
    EXPECT_EQ(summer.sunrise_hour_angle, -99999);
    EXPECT_EQ(summer.sunset_hour_angle, -99999);
    EXPECT_EQ(summer.transit_altitude, -99999);
    // The sun still culminates: near local noon, 8.5° east of the zone's meridian.
    EXPECT_NEAR(summer.transit, 12.46, 0.05);

    SpaData winter = PolarSite(12);
    ASSERT_EQ(CSpa::Calculate(winter), 0);
    EXPECT_EQ(winter.sunrise, 0);
    EXPECT_EQ(winter.sunset, 0);
    EXPECT_EQ(winter.transit_altitude, -99999);
}

// Refraction is applied only while some of the sun's disc can still be seen, down to its radius
// plus the refraction at the horizon: 0.26667 + 0.5667 = 0.83337° below. The ASSERT_LT makes sure
// the example at hour 0 really lies under that limit, as the two checks after it would otherwise
// test nothing.
TEST(Spa, NoRefractionBelowTheHorizonLimit) {
    SpaData night = ReportExample();
    night.hour = 0;
    ASSERT_EQ(CSpa::Calculate(night), 0);
    ASSERT_LT(night.e0, -(0.26667 + 0.5667));
    EXPECT_EQ(night.delta_e, 0);
    EXPECT_EQ(night.e, night.e0);
}

// Finding rise, transit and set takes sun positions at other moments than the one asked for, with
// their own jd and delta_t. If that work were done in the caller's record, these fields would
// differ from a run that skips it.
TEST(Spa, RiseTransitSetLeavesTheCallersIntermediates) {
    SpaData withRiseSet = ReportExample();
    SpaData without = ReportExample();
    without.function = SPA_WITH_INCIDENCE;
    ASSERT_EQ(CSpa::Calculate(withRiseSet), 0);
    ASSERT_EQ(CSpa::Calculate(without), 0);
    EXPECT_EQ(withRiseSet.jd, without.jd);
    EXPECT_EQ(withRiseSet.delta_t, without.delta_t);
    EXPECT_EQ(withRiseSet.nu, without.nu);
    EXPECT_EQ(withRiseSet.zenith, without.zenith);
}

}  // namespace
