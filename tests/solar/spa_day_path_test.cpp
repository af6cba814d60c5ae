// The day path against the exact algorithm at every step of whole years.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "project/calendar.h"
#include "solar/spa.h"

namespace {

struct Site {
    const char* name;
    double latitude, longitude, timezone, elevation;
};

// The test's name shows the site, not the bytes of its record (which change between builds).
void PrintTo(const Site& site, std::ostream* out) { *out << site.name; }

// North and south, east and west of Greenwich, far from the zone's meridian, and polar days
// and nights in both hemispheres.
const Site kSites[] = {
    {"Munich", 48.14, 11.58, 1, 520},        {"Cape Town", -33.92, 18.42, 2, 10},
    {"New York", 40.71, -74.01, -5, 10},     {"Buenos Aires", -34.60, -58.38, -3, 25},
    {"Longyearbyen", 78.22, 15.65, 1, 0},    {"McMurdo", -77.85, 166.67, 12, 10},
    {"Kiritimati", 1.87, -157.36, 14, 2},    {"Singapore", 1.35, 103.82, 8, 15},
};

// Largest difference of two angles in degrees, across 0°/360° for azimuths.
double AngleDifference(double a, double b) {
    double d = std::fabs(a - b);
    return d > 180 ? 360 - d : d;
}

class SpaDayPathTest : public testing::TestWithParam<Site> {};

SpaData SiteInputs(const Site& site) {
    SpaData inputs;
    inputs.year = 2024;
    inputs.timezone = site.timezone;
    inputs.longitude = site.longitude;
    inputs.latitude = site.latitude;
    inputs.elevation = site.elevation;
    inputs.pressure = 1020;
    inputs.temperature = 15;
    inputs.slope = 30;
    inputs.surface_azimuth = -20;
    inputs.horizon_refraction = 0.5667;
    inputs.function = SPA_WITH_INCIDENCE;
    return inputs;
}

TEST_P(SpaDayPathTest, AgreesWithEveryExactStepOfAYear) {
    const Site& site = GetParam();
    SpaData inputs = SiteInputs(site);

    double zenith = 0, azimuth = 0, incidence = 0;
    SpaDayPath path;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= kMonthDays[month - 1]; ++day) {
            inputs.month = month;
            inputs.day = day;
            ASSERT_EQ(CSpa::CalculateDay(inputs, path), 0);
            SpaData exact = inputs;
            for (int k = 0; k < SpaDayPath::kSteps; ++k) {
                const int seconds = SpaDayPath::kStepSeconds * k;
                exact.hour = seconds / 3600;
                exact.minute = seconds / 60 % 60;
                ASSERT_EQ(CSpa::Calculate(exact), 0);
                zenith = std::max(zenith, std::fabs(path.zenith[k] - exact.zenith));
                incidence = std::max(incidence, std::fabs(path.incidence[k] - exact.incidence));
                azimuth = std::max(azimuth, AngleDifference(path.azimuth[k], exact.azimuth));
            }
        }
    }
    EXPECT_LE(zenith, 1e-9) << site.name;
    EXPECT_LE(incidence, 1e-9) << site.name;
    EXPECT_LE(azimuth, 1e-8) << site.name;
}

// The steps a site's sun can stand above the horizon: every step left out is below it in
// the day path, every step kept has the day path's position, and the night is left out.
// Besides the sites: the refraction's extremes and a site 9000 km up, whose parallax is
// largest.
// A span over a year and a month of another year, as a typical year's months come: the sun
// at hourly instants (ten minutes past) agrees with the exact algorithm at each; an instant
// outside it is refused.
TEST_P(SpaDayPathTest, ASpanAgreesWithTheExactSunAtItsInstants) {
    SpaData site = SiteInputs(GetParam());
    site.timezone = 0;
    site.month = site.day = 1;
    site.function = SPA_ZENITH_AZIMUTH;
    std::vector<double> seconds;
    const double year2024 = 1704067200, january2030 = 1893456000;  // UTC
    for (int h = 0; h < 8784; ++h) seconds.push_back(year2024 + 3600.0 * h + 600);
    for (int h = 0; h < 744; ++h) seconds.push_back(january2030 + 3600.0 * h + 600);
    SpaGeocentricSpan span;
    ASSERT_EQ(CSpa::GeocentricSpan(site, {{CSpa::JulianDayOfInstant(seconds.front()) - 0.01,
                                           CSpa::JulianDayOfInstant(year2024 + 8784 * 3600.0) + 0.01},
                                          {CSpa::JulianDayOfInstant(january2030) - 0.01,
                                           CSpa::JulianDayOfInstant(seconds.back()) + 0.01}},
                                   span),
              0);
    EXPECT_LT(span.pieces.size(), 40u) << "the gap between the years has none";
    SpaGeocentricInstants at;
    ASSERT_EQ(CSpa::GeocentricAtInstants(span, seconds.data(), static_cast<int>(seconds.size()), at), 0);
    std::vector<size_t> all(seconds.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    std::vector<double> zenith(all.size()), azimuth(all.size());
    ASSERT_EQ(CSpa::SunAtGeocentric(site, at, all.data(), static_cast<int>(all.size()), zenith.data(), azimuth.data()), 0);
    double worstZenith = 0, worstAzimuth = 0;
    for (size_t i = 0; i < seconds.size(); i += 7) {
        SpaData exact = site;
        const long long s = static_cast<long long>(seconds[i]);
        const long long days = s / 86400;
        const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
        exact.year = static_cast<int>(date.year());
        exact.month = static_cast<int>(static_cast<unsigned>(date.month()));
        exact.day = static_cast<int>(static_cast<unsigned>(date.day()));
        exact.hour = static_cast<int>(s % 86400 / 3600);
        exact.minute = static_cast<int>(s % 3600 / 60);
        exact.second = 0;
        ASSERT_EQ(CSpa::Calculate(exact), 0);
        worstZenith = std::max(worstZenith, std::fabs(zenith[i] - exact.zenith));
        if (exact.zenith < 89.9) worstAzimuth = std::max(worstAzimuth, AngleDifference(azimuth[i], exact.azimuth));
    }
    EXPECT_LT(worstZenith, 1e-9);
    EXPECT_LT(worstAzimuth, 1e-8);
    const double outside = 1800000000;  // 2027: in neither range
    EXPECT_EQ(CSpa::GeocentricAtInstants(span, &outside, 1, at), -1);
}

TEST_P(SpaDayPathTest, SunStepsLeaveOutOnlyTheNight) {
    SpaData base = SiteInputs(GetParam());
    struct Variant {
        double horizonRefraction, elevation;
    };
    for (const Variant variant : {Variant{0.5667, base.elevation}, Variant{5, base.elevation},
                                  Variant{-5, base.elevation}, Variant{0.5667, 9e6}}) {
        SpaData inputs = base;
        inputs.horizon_refraction = variant.horizonRefraction;
        inputs.elevation = variant.elevation;
        long kept = 0, up = 0;
        SpaDayPath path;
        SpaGeocentricDay day;
        SpaSunSteps steps;
        for (int month = 1; month <= 12; ++month) {
            for (int date = 1; date <= kMonthDays[month - 1]; ++date) {
                inputs.month = month;
                inputs.day = date;
                ASSERT_EQ(CSpa::CalculateDay(inputs, path), 0);
                ASSERT_EQ(CSpa::GeocentricDay(inputs, day), 0);
                ASSERT_EQ(CSpa::SunSteps(inputs, day, steps), 0);
                int next = 0;  // the next step not yet seen
                for (int i = 0; i < steps.count; ++i) {
                    const int k = steps.step[i];
                    ASSERT_GE(k, next);
                    for (; next < k; ++next) ASSERT_GE(path.zenith[next], 90) << month << '/' << date << " step " << next;
                    ++next;
                    ASSERT_NEAR(steps.zenith[i], path.zenith[k], 1e-12);
                    ASSERT_LE(AngleDifference(steps.azimuth[i], path.azimuth[k]), 1e-12);
                }
                for (; next < SpaDayPath::kSteps; ++next) ASSERT_GE(path.zenith[next], 90) << month << '/' << date;
                kept += steps.count;
                for (int k = 0; k < SpaDayPath::kSteps; ++k) up += path.zenith[k] < 90;
            }
        }
        // What is kept beyond the steps above the horizon: the margins, wider near the poles
        // where the sun skims the horizon (4 % at 48°, 12 % at 78° under the largest
        // refraction).
        EXPECT_LE(kept, up * 6 / 5) << variant.horizonRefraction << ' ' << variant.elevation;
    }
}

// Named after the site, so that `ctest -R SpaDayPathTest.*Munich` picks one.
INSTANTIATE_TEST_SUITE_P(Sites, SpaDayPathTest, testing::ValuesIn(kSites), [](const testing::TestParamInfo<Site>& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

TEST(SpaDayPath, RefusedInputsLeaveThePathAlone) {
    SpaData inputs;
    inputs.year = 2024;
    inputs.month = 13;
    inputs.day = 1;
    inputs.pressure = 1020;
    inputs.temperature = 15;
    SpaDayPath path;
    path.zenith[0] = 42;
    EXPECT_EQ(CSpa::CalculateDay(inputs, path), 2);
    EXPECT_EQ(path.zenith[0], 42);
}

}  // namespace
