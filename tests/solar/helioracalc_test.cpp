/*
 * Checks the sun paths, sunrise and sunset texts and shading that Calculate derives from a
 * project. Calculate reads the site, date and time zone from the project and writes to two places,
 * the drawn points in the curve records and the samples in the project, so the tests compare both.
 * It also reads the horizon record as input for the shading. A change of any input takes effect
 * only with the next Calculate.
 */
#include "solar/helioracalc.h"

#include <gtest/gtest.h>

#include "project/project_data.h"
#include "solar/spa_interface.h"

namespace {

// Wires the calculation to one project and one set of curves. The pointers lead to members of this
// same object, so all parts live equally long.
class HelioraCalcTest : public testing::Test {
protected:
    HelioraCalcTest() {
        front.m_pParam = &project.m_AParam;
        calc.m_pProject = &project;
        calc.m_pParam = &project.m_AParam;
        calc.m_pSpaInterface = &front;
        calc.m_pCurves = &curves;
        SetDate(2020, 5, 21);
    }

    // The month counts from 0, so 5 is June.
    void SetDate(int year, int monthIndex, int day) {
        project.m_AParam.m_date.m_nYear = year;
        project.m_AParam.m_date.m_nMonth = monthIndex;
        project.m_AParam.m_date.m_nDay = day;
    }

    CProjectData project;
    CSpaInterface front;
    CurveRecords curves;
    CHelioraCalc calc;
};

TEST_F(HelioraCalcTest, NoonOfTheSummerSolsticeAtEglisau) {
    calc.Calculate();
    const CurvePoint& noon = curves[CURVE_DATE].m_aPoints[360];
    // The horizontal position is the azimuth in half degrees: 164.62 * 2 = 329.24, cut to 329.
    EXPECT_EQ(noon.m_nX, 329);
    EXPECT_EQ(noon.m_nY, 186);
    EXPECT_NEAR(noon.m_dValue, 65.23, 0.005);
    const CurveSample& sample = project.m_aCurveSamples[CURVE_DATE].m_aSamples[360];
    EXPECT_NEAR(sample.m_dAzimuthRad, 164.62 * 6.283185307179586 / 360, 1e-4);
    // Zenith angle and elevation add up to 90: 24.77 + 65.23.
    EXPECT_NEAR(sample.m_dZenithRad, 24.77 * 6.283185307179586 / 360, 1e-4);
    EXPECT_EQ(curves[CURVE_JUN21].m_aPoints[360].m_nY, 186);
    EXPECT_EQ(project.m_AParam.m_strSunrise, u" 4:28");
    EXPECT_EQ(project.m_AParam.m_strSunset, u"20:27");
}

TEST_F(HelioraCalcTest, NightPointsKeepTheirAzimuth) {
    calc.Calculate();
    const CurvePoint& midnight = curves[CURVE_DEC21].m_aPoints[0];
    EXPECT_EQ(midnight.m_nY, 0);
    EXPECT_EQ(midnight.m_dValue, 0.0);
    // Half degrees again: more than 600 means an azimuth beyond 300 degrees, so a point below the
    // horizon keeps its direction and only its height becomes 0.
    EXPECT_GT(midnight.m_nX, 600);  // just west of north
    EXPECT_LE(curves[CURVE_DEC21].m_aPoints[720].m_nX, 720);
}

TEST_F(HelioraCalcTest, DaylightSavingShiftsNoPoint) {
    calc.Calculate();
    // A copy, because the next Calculate overwrites the records.
    const CurveRecords standard = curves;
    project.m_AParam.m_timeZone.m_bDST = 1;
    calc.Calculate();
    for (int c = CURVE_DEC21; c <= CURVE_DATE; ++c)
        for (int i = 0; i < kCurvePoints; ++i) EXPECT_EQ(curves[c].m_aPoints[i].m_nY, standard[c].m_aPoints[i].m_nY);
    // Only the displayed clock time moves, from 4:28 to 5:28.
    EXPECT_EQ(project.m_AParam.m_strSunrise, u" 5:28");
}

TEST_F(HelioraCalcTest, FixedDatePathsFollowTheYear) {
    calc.Calculate();
    const CurveRecords in2020 = curves;
    SetDate(2021, 5, 21);
    calc.Calculate();
    bool changed = false;
    // One differing point is enough; the values are compared because the rounded pixel positions
    // could stay the same.
    for (int i = 0; i < kCurvePoints; ++i)
        changed = changed || curves[CURVE_MAR21].m_aPoints[i].m_dValue != in2020[CURVE_MAR21].m_aPoints[i].m_dValue;
    EXPECT_TRUE(changed);
}

TEST_F(HelioraCalcTest, ShadingFollowsTheHorizonRecord) {
    calc.Calculate();
    // No horizon record has been filled yet, so not even the night samples count as shaded.
    for (const CurveSample& sample : project.m_aCurveSamples[CURVE_DATE].m_aSamples) EXPECT_FALSE(sample.m_bShaded);

    // A horizon of 10° all around (m_nY 28): the sun below it, and every night sample, is shaded.
    CurveRecord& horizon = curves[CURVE_HORIZON];
    horizon.m_bHasData = true;
    for (int j = 0; j < kCurvePoints; ++j) horizon.m_aPoints[j] = {j, 28, 10.0};
    // Shading is worked out during the calculation, so the new horizon needs another run.
    calc.Calculate();
    int shaded = 0;
    for (int i = 0; i < kCurvePoints; ++i) {
        // A point exactly at the horizon's height counts as shaded; night points have height 0 and
        // fall under the same rule.
        const bool expected = curves[CURVE_DATE].m_aPoints[i].m_nY <= 28;
        EXPECT_EQ(project.m_aCurveSamples[CURVE_DATE].m_aSamples[i].m_bShaded, expected) << i;
        shaded += expected;
    }
    // Makes sure the day has both shaded and unshaded samples, so the comparison above has tested
    // both outcomes.
    EXPECT_GT(shaded, 0);
    EXPECT_LT(shaded, kCurvePoints);
}

}  // namespace
