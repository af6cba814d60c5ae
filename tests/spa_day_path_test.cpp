// The day path against the exact algorithm at every step of whole years.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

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

TEST_P(SpaDayPathTest, AgreesWithEveryExactStepOfAYear) {
    const Site& site = GetParam();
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
