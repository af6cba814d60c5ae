// Solar access, TOF and TSRF: an open field lets all its direct light through, a horizon
// takes the winter's low sun first, the best plane is the best, trackers pass it; from the
// clear-sky model and from a year of weather.
#include "weather/solar_access.h"

#include <gtest/gtest.h>

#include <cmath>

#include "project/project_data.h"
#include "solar/sun_at_instants.h"

namespace {

// The default project (Eglisau) in 2019, its field of 2 panels at the tilt facing south.
struct Field {
    explicit Field(int tilt = 30) {
        project.m_AParam.m_date.m_nYear = 2019;
        project.m_AParam.m_date.m_nMonth = 5;
        project.m_AParam.m_date.m_nDay = 1;
        CYParam& y = project.m_YParam;
        y.m_nPanelElevation = tilt;
        y.m_dPanelElevation = tilt;
        y.DerivePanelElevationRad();
        y.m_nPanelAzimuth = 180;
        y.m_dWidth = 1;
        y.m_dPitch = 10;
    }
    YieldInputs Inputs() const {
        return {project.m_AParam, project.m_RParam, project.m_YParam, project.m_aCurveSamples[CURVE_HORIZON]};
    }
    CProjectData project;
};

// A year of hours at the site, a clear sky whose light follows the sun: 900 exp(−0.15 / cos z)
// direct, 40 + 60 cos z diffuse.
WeatherFile ClearYear(const CAParam& site) {
    WeatherFile file;
    file.m_dLatitude = 47.583;
    file.m_dLongitude = 8.517;
    SpaData spa;
    spa.latitude = file.m_dLatitude;
    spa.longitude = file.m_dLongitude;
    spa.elevation = site.m_dElevation;
    spa.pressure = 1020;
    spa.temperature = 15;
    spa.horizon_refraction = 0.5667;
    spa.function = SPA_ZENITH_AZIMUTH;
    const UtcSeconds start = CivilToSeconds(2019, 1, 1, 0, 30, 0);
    for (int h = 0; h < 8760; ++h) {
        WeatherRecord record;
        record.stamp = record.sun = start + h * 3600.0;
        SetSpaInstant(spa, record.sun);
        EXPECT_EQ(CSpa::Calculate(spa), 0);
        const double c = std::cos(spa.zenith * 3.141592653589793 / 180);
        if (c > 0) {
            record.dni = 900 * std::exp(-0.15 / c);
            record.dhi = 40 + 60 * c;
            record.ghi = record.dni * c + record.dhi;
        }
        record.airTemperature = 10;
        file.m_aRecords.push_back(record);
    }
    return file;
}

TEST(SolarAccess, AnOpenFieldLetsAllItsDirectLightThrough) {
    const Field field;
    const SolarAccessResult result = ClearSkySolarAccess(field.Inputs(), {});
    EXPECT_FALSE(result.fromWeather);
    for (int m = 0; m < 12; ++m) {
        ASSERT_TRUE(result.months[m].solarAccess && result.months[m].tof) << m;
        EXPECT_EQ(*result.months[m].solarAccess, 1) << m;
        EXPECT_EQ(*result.months[m].Tsrf(), *result.months[m].tof) << m;
    }
    // The best plane for the direct light at 47.6° N faces south, tilted some 40°; 30° is close.
    EXPECT_NEAR(result.bestAzimuth, 180, 5);
    EXPECT_GT(result.bestTilt, 30);
    EXPECT_LT(result.bestTilt, 50);
    EXPECT_LE(*result.year.tof, 1);
    EXPECT_GT(*result.year.tof, 0.97);
}

// A uniform 15° horizon: the winter's sun stands lower, so its months lose more.
TEST(SolarAccess, AHorizonTakesTheLowSunFirst) {
    Field field;
    field.project.m_AParam.m_bApplyHorizonShading = 1;
    for (CurveSample& sample : field.project.m_aCurveSamples[CURVE_HORIZON].m_aSamples) sample.m_dZenithDeg = 75;
    const SolarAccessResult result = ClearSkySolarAccess(field.Inputs(), {});
    EXPECT_LT(*result.months[11].solarAccess, *result.months[5].solarAccess);
    EXPECT_LT(*result.year.solarAccess, 1);
    EXPECT_NEAR(*result.year.Tsrf(), *result.year.solarAccess * *result.year.tof, 1e-15);
    for (CurveSample& sample : field.project.m_aCurveSamples[CURVE_HORIZON].m_aSamples) sample.m_dZenithDeg = 0;
    EXPECT_EQ(*ClearSkySolarAccess(field.Inputs(), {}).year.solarAccess, 0) << "a wall all round";
}

// Under a year of weather: the best fixed plane's own TOF is 1; a level plane's is less; a
// two-axis tracker's more. A day's file gives no year.
TEST(SolarAccess, FromAYearOfWeather) {
    const Field field;
    const WeatherFile year = ClearYear(field.project.m_AParam);
    const SolarAccessResult tilted = WeatherSolarAccess(field.Inputs(), year, {});
    ASSERT_TRUE(tilted.refusal.empty()) << std::string(tilted.refusal.begin(), tilted.refusal.end());
    EXPECT_TRUE(tilted.fromWeather);
    EXPECT_EQ(*tilted.year.solarAccess, 1);
    EXPECT_GT(*tilted.year.tof, 0.95);
    EXPECT_LE(*tilted.year.tof, 1);
    const SolarAccessResult level = WeatherSolarAccess(Field(0).Inputs(), year, {});
    EXPECT_LT(*level.year.tof, *tilted.year.tof);
    EXPECT_EQ(level.bestTilt, tilted.bestTilt) << "the site's best plane, whatever the field";
    WeatherOptions dual;
    dual.mount.mount = Mount::kTwoAxis;
    dual.mount.axis.maxAngleDegrees = 90;
    EXPECT_GT(*WeatherSolarAccess(field.Inputs(), year, dual).year.tof, 1.2);

    WeatherFile day = year;
    day.m_aRecords.resize(24);
    EXPECT_FALSE(WeatherSolarAccess(field.Inputs(), day, {}).refusal.empty());
}

}  // namespace
