#include "yield/yield_calc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <ostream>
#include <cmath>
#include <memory>
#include <thread>

#include "charts/yield_view.h"

#include "project/project_data.h"
#include "project/rparam.h"
#include "yield/row_shading.h"
#include "yield/yield_configuration.h"
#include "yield/yield_progress.h"
#include "yield/yield_validation.h"

namespace {

class FakeProgress : public IYieldProgress {
public:
    void SetPosition(int position) override { positions.push_back(position); }
    bool StopRequested() override { return ++asked > stopAfter; }

    int asked = 0;
    int stopAfter = 1 << 30;
    std::vector<int> positions;
};

class YieldCalcTest : public testing::Test {
protected:
    YieldCalcTest() { SetDate(2020, 5, 21); }

    // A calculator on the project as it now stands.
    CYieldCalc& Calc() {
        calc = std::make_unique<CYieldCalc>(
            YieldInputs{project.m_AParam, project.m_RParam, y(), project.m_aCurveSamples[CURVE_HORIZON]});
        return *calc;
    }
    // A completed run shown as the dialog shows it, on a plot 250 pixels high.
    void Show(const YieldResult& result) { view.ShowRun(result, y(), curves, 250); }
    void RunDay() { Show(Calc().RunDayYield()); }

    void SetDate(int year, int monthIndex, int day) {
        project.m_AParam.m_date.m_nYear = year;
        project.m_AParam.m_date.m_nMonth = monthIndex;
        project.m_AParam.m_date.m_nDay = day;
    }

    // The checks run before every run, as the dialog does.
    void Validate() { ASSERT_TRUE(ValidateYieldInputs(project.m_AParam, project.m_RParam, y()).Ok()); }
    CYParam& y() { return project.m_YParam; }

    CProjectData project;
    CurveRecords curves;
    CYieldView view;
    std::unique_ptr<CYieldCalc> calc;
};

TEST_F(YieldCalcTest, ConfigurationUpdate) {
    y().m_nRows = 3;
    y().m_nPanelsPerRow = 3;
    ConfigurationLabels labels = ShowConfiguration(y());
    EXPECT_EQ(labels.m_strGroupLetter, u"S");
    EXPECT_EQ(labels.m_strAzimuthLabel, u"Azimuth South");
    EXPECT_EQ(y().m_strPanels1, u"9");
    EXPECT_EQ(y().m_strAzimuth2, u"");

    y().m_nConfiguration = 1;
    for (auto [azimuth, opposite] : {std::pair{180, u"0"}, {270, u"90"}}) {
        y().m_nPanelAzimuth = azimuth;
        labels = ShowConfiguration(y());
        EXPECT_EQ(labels.m_strGroupLetter, u"E");
        EXPECT_EQ(labels.m_strAzimuthLabel, u"Azimuth East");
        EXPECT_EQ(y().m_strAzimuth2, opposite);
        EXPECT_EQ(y().m_strPanels1, u"5");
        EXPECT_EQ(y().m_strPanels2, u"4");
    }
    Validate();
    EXPECT_EQ(y().m_strSeparation, u"3.3");  // three rows: pitch 4.0 − cos 45° × width 1.0
}

TEST_F(YieldCalcTest, CalibrationSpreadsTheRatedDayEnergyOverTheSunSteps) {
    // One 230 W panel at 47°35' N. On 21 March the sun is up 12.22 h (see the equinox test
    // below), 12.22 × 30 = 366.6 two-minute steps; the panel gives 230 W × 12.22 h =
    // 2.811 kWh, and the stack with both coatings passes 0.999907 of normal light (the layer
    // stack's tests). Per step: 2.811 kWh / (0.999907 × 366.6) = 0.007668 kWh, within 0.3 %
    // for the whole steps. The date of the run does not matter.
    Validate();
    const YieldResult pv = Calc().RunDayYield();
    EXPECT_NEAR(pv.m_dDayLength, 12.22, 0.03);
    EXPECT_NEAR(pv.m_dCalibration, 0.007668, 0.000025);
    EXPECT_EQ(project.m_RParam.m_bPanelArc, 1) << "the forced coatings are the calibration's own";

    // Twelve panels: twelve times the energy over the same steps.
    y().m_nRows = 3;
    y().m_nPanelsPerRow = 4;
    Validate();
    EXPECT_NEAR(Calc().RunDayYield().m_dCalibration, 12 * pv.m_dCalibration, 1e-15);

    // A thermal collector rates 800 W/m² × 2.51 m² × 75 % = 1506 W in place of 230 W; its
    // stack (glass, air) passes a few per cent less at normal incidence than the cell's.
    y().m_nRows = y().m_nPanelsPerRow = 1;
    y().m_nSystemType = 1;
    y().SetTypeDefaults();
    project.m_RParam.ApplyPanelType(1);
    Validate();
    const double ratio = Calc().RunDayYield().m_dCalibration / pv.m_dCalibration;
    EXPECT_GT(ratio, 1506.0 / 230);
    EXPECT_LT(ratio, 1506.0 / 230 * 1.06);
    EXPECT_EQ(project.m_RParam.m_bCellArc, 0) << "the thermal stack keeps its own switches";
}

TEST_F(YieldCalcTest, DayRun) {
    Validate();
    RunDay();
    EXPECT_EQ(y().m_strYieldKind, u"Day Yield");
    EXPECT_GT(y().m_dYield, 0.5);
    const CYieldSeries& hours = view.m_aSeries[0];
    EXPECT_EQ(hours.m_nValues, 24);
    EXPECT_EQ(hours.m_nSlots, 24);
    EXPECT_EQ(hours.m_aBar[2].m_dRaw, 0) << "night";
    double sum = 0;
    for (int h = 0; h < 24; ++h) sum += hours.m_aBar[h].m_dEnergy;
    EXPECT_NEAR(sum, y().m_dYield, 0.01);  // all but the last step, which is at night
    EXPECT_EQ(curves[CURVE_POWER].m_bVisible, 1);
    EXPECT_EQ(curves[CURVE_RADIATION].m_bVisible, 1);
    const CurvePoint& noon = curves[CURVE_POWER].m_aPoints[360];
    EXPECT_EQ(noon.m_nX, 329);
    EXPECT_GT(noon.m_dValue, 0.8);
    EXPECT_NEAR(noon.m_dValue, 0.92763, 1e-5);
    EXPECT_EQ(noon.m_nY, 237) << "0.92763 of 256, rounded";
}

TEST_F(YieldCalcTest, EastWestIsTheMeanOfBothDirections) {
    Validate();
    double single[2];
    for (int g = 0; g < 2; ++g) {
        y().m_nPanelAzimuth = g == 0 ? 90 : 270;
        single[g] = Calc().RunDayYield().m_dYield;
    }
    // The field of an EW configuration facing 90° turns its second half to 270°.
    y().m_nConfiguration = 1;
    y().m_nPanelAzimuth = 90;
    EXPECT_NEAR(Calc().RunDayYield().m_dYield, (single[0] + single[1]) / 2, 1e-12 * single[0]);
    y().m_nPanelAzimuth = 270;
    EXPECT_NEAR(Calc().RunDayYield().m_dYield, (single[0] + single[1]) / 2, 1e-12 * single[0]);
}

TEST_F(YieldCalcTest, PanelFacingAwayFromTheSun) {
    SetDate(2020, 11, 21);
    y().m_nPanelAzimuth = 0;
    y().m_nPanelElevation = 90;
    Validate();
    RunDay();
    EXPECT_EQ(y().m_dYield, 0);
    EXPECT_EQ(y().m_strYield, u"0.000");
    const CYieldSeries& hours = view.m_aSeries[0];
    EXPECT_DOUBLE_EQ(hours.m_dAxisMax, 0.1);
    EXPECT_EQ(hours.m_nDivisions, 10);
    EXPECT_EQ(hours.m_strUnit, u"kWh");
    for (int h = 0; h < 24; ++h) EXPECT_EQ(hours.m_aBar[h].m_nHeight, 0);
}

TEST_F(YieldCalcTest, SunshineZeroStillFillsThePowerCurve) {
    y().m_anSunshine[5] = 0;
    Validate();
    RunDay();
    EXPECT_EQ(y().m_dYield, 0);
    EXPECT_GT(curves[CURVE_POWER].m_aPoints[360].m_dValue, 0.8);
}

TEST_F(YieldCalcTest, ShowResultUnits) {
    struct Case {
        double kwh;
        const char16_t* text;
        const char16_t* unit;
    };
    for (const Case& c : {Case{999.9994, u"999.999", u"kWh"}, Case{1000, u"1.000", u"MWh"},
                          Case{2500000, u"2.500", u"GWh"}, Case{3e9, u"3.000", u"TWh"}}) {
        y().m_dYield = c.kwh;
        view.ShowResult(1, y());
        EXPECT_EQ(y().m_strYield, c.text);
        EXPECT_EQ(y().m_strYieldUnit, c.unit);
        EXPECT_EQ(y().m_strYieldKind, u"Month Yield");
        EXPECT_EQ(view.m_strTitleSuffix, u"     " + std::u16string(c.text) + u" " + c.unit);
    }
}

TEST_F(YieldCalcTest, ScaleLadder) {
    struct Case {
        int scaling;
        double maxEnergy;
        double axisMax, shown;
        int divisions;
        const char16_t* unit;
    };
    const Case cases[] = {
        {0, 0.0, 0.1, 0.1, 10, u"kWh"},       {0, 0.25, 0.3, 0.3, 6, u"kWh"},
        {0, 0.3, 0.3, 0.3, 6, u"kWh"},        {0, 2500, 3000, 3, 6, u"MWh"},
        {0, 5e8, 3e7, 30, 6, u"GWh"},         {1, 7.0, 0.1, 0.1, 10, u"kWh"},
        {19, 7.0, 1e8, 100, 10, u"GWh"},      {9, 7.0, 1000, 1, 10, u"MWh"},
    };
    const double calibration = 1.0;
    for (const Case& c : cases) {
        y().m_nScaling = c.scaling;
        view.SelectSeries(2);
        view.m_aSeries[2].m_aBar[3].m_dRaw = c.maxEnergy;
        view.m_aSeries[2].m_nValues = 12;
        view.ScaleSeries(2, calibration, y().m_nScaling, 250);
        const CYieldSeries& series = view.m_aSeries[2];
        EXPECT_DOUBLE_EQ(series.m_dAxisMax, c.axisMax) << c.scaling << " " << c.maxEnergy;
        EXPECT_DOUBLE_EQ(series.m_dAxisMaxShown, c.shown) << c.scaling << " " << c.maxEnergy;
        EXPECT_EQ(series.m_nDivisions, c.divisions) << c.scaling << " " << c.maxEnergy;
        EXPECT_EQ(series.m_strUnit, c.unit) << c.scaling << " " << c.maxEnergy;
        EXPECT_DOUBLE_EQ(series.m_dMean, c.maxEnergy / 12);
    }
    // A fixed scale below the largest bar: the bar rises above the plot.
    EXPECT_EQ(view.m_aSeries[2].m_aBar[3].m_nHeight, 2) << "7 kWh of 1000 on 250 pixels: 1.75, rounded";
    y().m_nScaling = 1;
    view.ScaleSeries(2, calibration, y().m_nScaling, 250);
    EXPECT_EQ(view.m_aSeries[2].m_aBar[3].m_nHeight, 17500);
}

TEST_F(YieldCalcTest, RowShadingLosesTheStripsWhoseLowerEdgeIsShaded) {
    // Five rows of 1 m panels with three strips, pitch 2.5 m. Straight ahead (delta 0) the
    // strip boundary j of the rear row sees the front row's upper edge at
    // atan(j/3 · sin t / ((3 − j)/3 · cos t + 2.5 − cos t)), worked out by hand:
    struct Case {
        int tilt;
        double separation;  // 2.5 − cos t
        double boundary[3];  // degrees, j = 1, 2, 3 (the last is the limit)
    };
    const Case cases[] = {
        {20, 1.56031, {2.9844, 6.9389, 12.3637}},
        {45, 1.79289, {5.9428, 13.0822, 21.5240}},
        {60, 2.00000, {7.0527, 14.9209, 23.4132}},
    };
    y().m_nRows = 5;
    y().m_strPitch = u"2.5";
    for (const Case& c : cases) {
        y().m_nPanelElevation = c.tilt;
        Validate();
        const RowGeometry rows = RowGeometryOf(y(), RowSeparation(y()));
        EXPECT_NEAR(rows.m_dSeparation, c.separation, 1e-5) << c.tilt;
        EXPECT_NEAR(ShadeOfRows(rows, 0, 90 - 0.5).m_dLimit, c.boundary[2], 1e-4) << c.tilt;
        // A sun just above boundary k leaves the k strips below it lit; the front row keeps all.
        for (int k = 0; k <= 3; ++k) {
            const double elevation = k == 0 ? c.boundary[0] - 0.01 : c.boundary[k - 1] + 0.01;
            const double lit = k == 0 ? 0 : k;
            EXPECT_NEAR(ShadeOfRows(rows, 0, 90 - elevation).m_dFactor, (lit / 3 * 4 + 1) / 5, 1e-12)
                << c.tilt << "° tilt, sun at " << elevation << "°";
        }
    }
    // Seen 60° off the rows' azimuth the front row lies twice as far: tan(limit) halves.
    const RowGeometry rows = RowGeometryOf(y(), RowSeparation(y()));
    EXPECT_NEAR(ShadeOfRows(rows, std::acos(0.5), 45).m_dLimit, 12.2163, 1e-4) << "60° tilt: atan(0.86603 / 4)";
    // A sun behind the panels' plane: no row shading and no limit.
    const RowShade behind = ShadeOfRows(rows, 2.0, 80);
    EXPECT_FALSE(behind.m_bInFront);
    EXPECT_EQ(behind.m_dFactor, 1.0);
    EXPECT_EQ(behind.m_dLimit, 0.0);

    // One row can never be shaded.
    y().m_nRows = 1;
    Validate();
    EXPECT_EQ(y().m_strPitch, u"10.0");
    EXPECT_EQ(ShadeOfRows(RowGeometryOf(y(), RowSeparation(y())), 0, 89).m_dFactor, 1.0);
}

TEST_F(YieldCalcTest, AHillEastOfSouthShadesTheMorningNotTheEvening) {
    // A 45° hill from azimuth 100° to 150° (east of south), flat elsewhere. On 21 June at
    // Eglisau the sun crosses those azimuths in the morning, rising from about 31° to 57°:
    // the hill hides it up to about 125°, and nothing after noon, when the sun stands in
    // the south and west.
    project.m_AParam.m_bApplyHorizonShading = 1;
    Validate();
    const YieldResult open = Calc().RunDayYield();
    CurveSamples& horizon = project.m_aCurveSamples[CURVE_HORIZON];
    for (int j = 0; j < kCurvePoints; ++j)  // sample j: azimuth j/2 degrees
        horizon.m_aSamples[j].m_dZenithDeg = j >= 200 && j <= 300 ? 45 : 90;
    const YieldResult hill = Calc().RunDayYield();
    double morningLoss = 0;
    for (int h = 0; h < 12; ++h) morningLoss += open.m_adRaw[h] - hill.m_adRaw[h];
    EXPECT_GT(morningLoss, 0.02 * hill.m_dYield / hill.m_dCalibration) << "the morning loses to the hill";
    for (int h = 12; h < 24; ++h) EXPECT_EQ(hill.m_adRaw[h], open.m_adRaw[h]) << "hour " << h;
}

TEST_F(YieldCalcTest, WinterRowShadingLowersTheYield) {
    SetDate(2020, 11, 21);
    y().m_nRows = 5;
    y().m_strPitch = u"1.5";
    Validate();
    RunDay();
    const double open = y().m_dYield;
    y().m_bRowShading = 1;
    RunDay();
    EXPECT_LT(y().m_dYield, open * 0.9);
}

TEST_F(YieldCalcTest, MonthAndYearRuns) {
    FakeProgress progress;
    SetDate(2024, 1, 29);
    Validate();
    const std::optional<YieldResult> month = Calc().RunMonthYield(&progress);
    ASSERT_TRUE(month);
    Show(*month);
    EXPECT_EQ(view.m_aSeries[1].m_nValues, 28) << "February has 28 days in the computation";
    EXPECT_EQ(progress.positions.back(), 100);
    EXPECT_EQ(y().m_strYieldKind, u"Month Yield");
    EXPECT_EQ(curves[CURVE_POWER].m_bVisible, 0);
    double days = 0;
    for (int d = 0; d < 28; ++d) days += month->m_adRaw[d];
    EXPECT_NEAR(y().m_dYield, month->m_dCalibration * days, 1e-12);

    const std::optional<YieldResult> year = Calc().RunYearYield(&progress);
    ASSERT_TRUE(year);
    Show(*year);
    EXPECT_EQ(view.m_aSeries[2].m_nValues, 12);
    EXPECT_EQ(progress.positions.size(), 28u + 365u);
    double months = 0;
    for (int m = 0; m < 12; ++m) months += year->m_adRaw[m];
    EXPECT_NEAR(y().m_dYield, year->m_dCalibration * months, 1e-9);
    EXPECT_EQ(view.m_nCurrentSeries, 2);
}

TEST_F(YieldCalcTest, StoppedRunKeepsThePreviousResults) {
    FakeProgress progress;
    Validate();
    RunDay();
    const double yield = y().m_dYield;
    const std::u16string text = y().m_strYield;
    const CYieldSeries hours = view.m_aSeries[0];
    const CurveRecord power = curves[CURVE_POWER];

    progress.stopAfter = 3;
    EXPECT_FALSE(Calc().RunYearYield(&progress));
    EXPECT_EQ(progress.positions.size(), 4u) << "stopped after the fourth day";
    EXPECT_EQ(y().m_dYield, yield);
    EXPECT_EQ(y().m_strYield, text);
    EXPECT_EQ(y().m_strYieldKind, u"Day Yield");
    EXPECT_EQ(view.m_nCurrentSeries, 0);
    EXPECT_EQ(view.m_aSeries[0].m_aBar[12].m_dRaw, hours.m_aBar[12].m_dRaw);
    EXPECT_EQ(curves[CURVE_POWER].m_bVisible, 1);
    EXPECT_EQ(curves[CURVE_POWER].m_aPoints[360].m_dValue, power.m_aPoints[360].m_dValue);
}

TEST_F(YieldCalcTest, EquinoxDayMatchesAHandComputation) {
    // One 230 W panel (at 800 W/m²) facing south, tilted 45°, at 47°35' N on 21 March 2020,
    // 35 % relative sunshine. By hand:
    // - day length: 12 h, plus 2 × 0.833° (refraction and the sun's radius) at 15°·cos 47.6°
    //   an hour = 0.165 h, plus 2·asin(tan 47.6° · tan δ)/15° = 0.058 h for the declination
    //   δ = +0.4° of that day: 12.22 h;
    // - the calibration spreads 230 W × 12.22 h = 2.81 kWh over the day's sun-up steps;
    // - the panel's normal is 2.4° below the noon sun, so cos(incidence) ≈ cos 2.4° · cos h
    //   with the hour angle h; over the sun-up half-day H = 91.7° its mean is
    //   sin H / H = 0.9995 / 1.600 = 0.625;
    // - the layer stack keeps about 0.99 of its normal transmission on average.
    // Yield ≈ 2.81 kWh × 0.35 × 0.625 × 0.99 = 0.608 kWh.
    SetDate(2020, 2, 21);
    Validate();
    const YieldResult result = Calc().RunDayYield();
    EXPECT_NEAR(result.m_dDayLength, 12.22, 0.03);
    EXPECT_NEAR(result.m_dYield, 0.608, 0.012);
    EXPECT_EQ(result.m_nValues, 24);
}

TEST_F(YieldCalcTest, EastAndWestFacingPanelsMirrorEachOtherOnTheEquinox) {
    // On the equinox the sun's path is symmetric about the meridian: a panel facing east
    // gets in the morning what one facing west gets in the afternoon. Only the declination's
    // drift within the day (0.2°) breaks the symmetry.
    SetDate(2020, 2, 21);
    double yields[2];
    for (int g = 0; g < 2; ++g) {
        y().m_nPanelAzimuth = g == 0 ? 90 : 270;
        Validate();
        yields[g] = Calc().RunDayYield().m_dYield;
    }
    EXPECT_NEAR(yields[0] / yields[1], 1.0, 0.003);
    EXPECT_NEAR(yields[0], 0.418, 0.02) << "less than the south-facing 0.615 kWh";
}

TEST_F(YieldCalcTest, DayLengthDoesNotDependOnTheTimeZone) {
    // With the zone 12 hours east of the site's meridian, sunrise falls in the evening and
    // sunset after midnight on the clock; the day is as long as ever.
    SetDate(2020, 2, 21);
    Validate();
    const YieldResult home = Calc().RunDayYield();
    project.m_AParam.m_timeZone.m_dHours = 12;
    Validate();
    const YieldResult far = Calc().RunDayYield();
    EXPECT_NEAR(far.m_dDayLength, home.m_dDayLength, 0.01);
    EXPECT_NEAR(far.m_dDayLength, 12.22, 0.03);
    EXPECT_GT(far.m_dYield, 0.5);
}

TEST_F(YieldCalcTest, OneRowCannotShadeItself) {
    SetDate(2020, 11, 21);
    Validate();
    const double open = Calc().RunDayYield().m_dYield;
    y().m_bRowShading = 1;
    Validate();
    EXPECT_EQ(Calc().RunDayYield().m_dYield, open);
}

TEST_F(YieldCalcTest, RunsOnTwoThreadsGiveTheResultOfOne) {
    // Row and horizon shading, both panel groups: every part of the computation runs.
    y().m_nConfiguration = 1;
    y().m_nRows = 4;
    y().m_strPitch = u"2.0";
    y().m_bRowShading = 1;
    project.m_AParam.m_bApplyHorizonShading = 1;
    for (int j = 0; j < kCurvePoints; ++j) project.m_aCurveSamples[CURVE_HORIZON].m_aSamples[j].m_dZenithDeg = 80;
    Validate();
    const YieldInputs inputs{project.m_AParam, project.m_RParam, y(), project.m_aCurveSamples[CURVE_HORIZON]};
    const std::optional<YieldResult> alone = CYieldCalc(inputs).RunMonthYield(nullptr);
    ASSERT_TRUE(alone);

    std::optional<YieldResult> results[2];
    std::thread threads[2];
    for (int t = 0; t < 2; ++t)
        threads[t] = std::thread([&, t] { results[t] = CYieldCalc(inputs).RunMonthYield(nullptr); });
    for (std::thread& thread : threads) thread.join();
    for (const std::optional<YieldResult>& result : results) {
        ASSERT_TRUE(result);
        EXPECT_EQ(result->m_dYield, alone->m_dYield);
        EXPECT_EQ(result->m_adRaw, alone->m_adRaw);
        EXPECT_EQ(result->m_adPower, alone->m_adPower);
        EXPECT_EQ(result->m_adShadingLimit, alone->m_adShadingLimit);
    }
    EXPECT_GT(alone->m_dYield, 0);
}

TEST_F(YieldCalcTest, YearRunOnTwoThreadsEqualsOneThreadBitForBit) {
    y().m_nConfiguration = 1;
    y().m_nRows = 4;
    y().m_strPitch = u"2.0";
    y().m_bRowShading = 1;
    Validate();
    const YieldInputs inputs{project.m_AParam, project.m_RParam, y(), project.m_aCurveSamples[CURVE_HORIZON]};
    CYieldCalc one(inputs);
    one.m_nThreads = 1;
    const std::optional<YieldResult> a = one.RunYearYield(nullptr);
    const std::optional<YieldResult> b = CYieldCalc(inputs).RunYearYield(nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->m_dYield, b->m_dYield);
    EXPECT_EQ(a->m_adRaw, b->m_adRaw);
    EXPECT_EQ(a->m_adSunAzimuth, b->m_adSunAzimuth);
    EXPECT_EQ(a->m_adPower, b->m_adPower);
    EXPECT_EQ(a->m_adShadingLimit, b->m_adShadingLimit);
    EXPECT_EQ(a->m_abShadingLimit, b->m_abShadingLimit);
}

// Runs of a batch that share their geocentric days give each site the result of its run
// alone: three sites, two of them in one time zone, each run once more after the others
// have filled the shared days; the same when the shared days hold fewer than a year, and
// they never hold more than that.
TEST_F(YieldCalcTest, SitesSharingTheirGeocentricDaysGetTheirOwnResults) {
    y().m_nConfiguration = 1;
    y().m_nRows = 4;
    y().m_strPitch = u"2.0";
    y().m_bRowShading = 1;
    struct Place {
        int latitude, longitude;
        double zone;
    };
    CGeocentricDays shared, few(100);
    for (const Place& place : {Place{47, 8, 1}, Place{52, 13, 1}, Place{38, 23, 2}, Place{47, 8, 1}}) {
        project.m_AParam.m_latitude.m_nDegrees = place.latitude;
        project.m_AParam.m_longitude.m_nDegrees = place.longitude;
        project.m_AParam.m_timeZone.m_dHours = place.zone;
        Validate();
        const YieldInputs inputs{project.m_AParam, project.m_RParam, y(), project.m_aCurveSamples[CURVE_HORIZON]};
        CYieldCalc alone(inputs), inBatch(inputs), inSmallBatch(inputs);
        inBatch.m_pSharedDays = &shared;
        inSmallBatch.m_pSharedDays = &few;
        const std::optional<YieldResult> a = alone.RunYearYield(nullptr);
        for (const std::optional<YieldResult>& b : {inBatch.RunYearYield(nullptr), inSmallBatch.RunYearYield(nullptr)}) {
            ASSERT_TRUE(a && b);
            EXPECT_EQ(a->m_dYield, b->m_dYield) << place.latitude;
            EXPECT_EQ(a->m_adRaw, b->m_adRaw) << place.latitude;
            EXPECT_EQ(a->m_adPower, b->m_adPower) << place.latitude;
        }
        EXPECT_LE(few.Size(), 100u);
    }
    EXPECT_EQ(shared.Size(), 2u * 365) << "two time zones' years";
}

// A level north–south single-axis tracker (GCR 0.35, ±60°, backtracking) in the clear-sky
// year: more than the fixed south 30° field, the same on one thread as on two, and a
// day's power curve that follows the tracker (light at 90° from south in the morning).
TEST_F(YieldCalcTest, ASingleAxisTrackerInTheClearSkyYear) {
    y().m_nPanelElevation = 30;
    y().m_strWidth = u"1.05";
    y().m_strPitch = u"3.0";
    y().m_nRows = 4;
    Validate();
    const YieldInputs inputs{project.m_AParam, project.m_RParam, y(), project.m_aCurveSamples[CURVE_HORIZON]};
    FieldMount mount;
    mount.mount = Mount::kSingleAxis;
    mount.axis.maxAngleDegrees = 60;
    CYieldCalc fixed(inputs), oneThread(inputs, YieldPath::kFast, mount), twoThreads(inputs, YieldPath::kFast, mount);
    oneThread.m_nThreads = 1;
    const std::optional<YieldResult> open = fixed.RunYearYield(nullptr);
    const std::optional<YieldResult> one = oneThread.RunYearYield(nullptr), two = twoThreads.RunYearYield(nullptr);
    ASSERT_TRUE(open && one && two);
    EXPECT_GT(one->m_dYield, 1.1 * open->m_dYield);
    EXPECT_EQ(one->m_dYield, two->m_dYield);
    EXPECT_EQ(one->m_adRaw, two->m_adRaw);
    EXPECT_EQ(one->m_adPower, two->m_adPower);
    // 21 June at 7:00 local standard time, the sun in the east-north-east: the fixed south
    // field sees it at a slant, the tracker turned toward it more squarely.
    const YieldResult day = CYieldCalc(inputs, YieldPath::kFast, mount).RunDayYield();
    const YieldResult fixedDay = CYieldCalc(inputs).RunDayYield();
    EXPECT_GT(day.m_adPower[7 * 30], fixedDay.m_adPower[7 * 30]);
}

// Tracker rows with row shading record their shading limit at the sun's azimuths; the
// next row is shaded exactly where the sun stands below it, which backtracking never lets
// happen and true tracking does at a low sun.
TEST_F(YieldCalcTest, TrackerRowsRecordTheirShadingLimit) {
    y().m_nPanelElevation = 0;
    y().m_strWidth = u"2.0";
    y().m_strPitch = u"4.0";
    y().m_nRows = 4;
    y().m_bRowShading = 1;
    Validate();
    const YieldInputs inputs{project.m_AParam, project.m_RParam, y(), project.m_aCurveSamples[CURVE_HORIZON]};
    FieldMount mount;
    mount.mount = Mount::kSingleAxis;
    mount.axis.maxAngleDegrees = 60;
    for (const bool backtrack : {true, false}) {
        mount.axis.backtrack = backtrack;
        const YieldResult day = CYieldCalc(inputs, YieldPath::kFast, mount).RunDayYield();
        EXPECT_GT(std::count(day.m_abShadingLimit.begin(), day.m_abShadingLimit.end(), true), 100) << backtrack;
        const PanelField field(inputs.m_site, y(), inputs.m_horizon, mount);
        int below = 0;
        for (int zenith = 1; zenith < 90; ++zenith) {
            for (int azimuth = 62; azimuth < 300; azimuth += 5) {
                const GroupSurface surface = field.SurfaceFor(field.Groups().front(), zenith, azimuth);
                const std::optional<double> limit = field.TrackerShadingLimitOf(surface, azimuth);
                ASSERT_TRUE(limit);
                const double above = 90 - zenith - *limit;
                if (std::fabs(above) < 1e-6) continue;
                below += above < 0;
                EXPECT_EQ(surface.shadedShare > 0, above < 0) << zenith << " " << azimuth << " " << backtrack;
            }
        }
        if (backtrack)
            EXPECT_EQ(below, 0);
        else
            EXPECT_GT(below, 50);
    }
}

// The fast path (day path, sine-and-cosine optics) against the reference path (the exact
// algorithm at every step, angle-based optics): every run kind, both configurations, both
// system types, row and horizon shading, north and south, east and west.
struct PathCase {
    const char* name;
    int configuration, systemType;
    bool rowShading, horizonShading;
    int latitudeDegrees, hemisphere, longitudeDegrees, longitudeHemisphere, timeZoneSign;
    double timeZone;
};

void PrintTo(const PathCase& path, std::ostream* out) { *out << path.name; }

class YieldPathTest : public YieldCalcTest, public testing::WithParamInterface<PathCase> {};

TEST_P(YieldPathTest, FastPathAgreesWithTheReference) {
    const PathCase& c = GetParam();
    CAParam& site = project.m_AParam;
    site.m_latitude.m_nDegrees = c.latitudeDegrees;
    site.m_latitude.m_nHemisphere = c.hemisphere;
    site.m_longitude.m_nDegrees = c.longitudeDegrees;
    site.m_longitude.m_nHemisphere = c.longitudeHemisphere;
    site.m_timeZone.m_nSign = c.timeZoneSign;
    site.m_timeZone.m_dHours = c.timeZone;
    y().m_nConfiguration = c.configuration;
    y().m_nSystemType = c.systemType;
    y().m_nPanelAzimuth = c.hemisphere == 0 ? 180 : 0;
    y().m_nRows = 4;
    y().m_strPitch = u"2.0";
    y().m_bRowShading = c.rowShading ? 1 : 0;
    site.m_bApplyHorizonShading = c.horizonShading ? 1 : 0;
    for (int j = 0; j < kCurvePoints; ++j)
        project.m_aCurveSamples[CURVE_HORIZON].m_aSamples[j].m_dZenithDeg = 75 + 10 * std::sin(j * 0.05);
    Validate();
    const YieldInputs inputs{site, project.m_RParam, y(), project.m_aCurveSamples[CURVE_HORIZON]};

    const auto expectClose = [&](const std::optional<YieldResult>& fast, const std::optional<YieldResult>& reference) {
        ASSERT_TRUE(fast && reference);
        EXPECT_GT(reference->m_dYield, 0) << c.name;
        EXPECT_NEAR(fast->m_dYield, reference->m_dYield, 1e-10 * reference->m_dYield) << c.name;
        EXPECT_NEAR(fast->m_dCalibration, reference->m_dCalibration, 1e-10 * reference->m_dCalibration) << c.name;
        double total = 0;
        for (int slot = 0; slot < reference->m_nValues; ++slot) total += reference->m_adRaw[slot];
        for (int slot = 0; slot < reference->m_nValues; ++slot)
            EXPECT_NEAR(fast->m_adRaw[slot], reference->m_adRaw[slot], 1e-10 * std::max(total / reference->m_nValues, reference->m_adRaw[slot]))
                << c.name << " slot " << slot;
    };
    CYieldCalc fast(inputs), reference(inputs, YieldPath::kReference);
    expectClose(fast.RunDayYield(), reference.RunDayYield());
    expectClose(fast.RunMonthYield(nullptr), reference.RunMonthYield(nullptr));
    expectClose(fast.RunYearYield(nullptr), reference.RunYearYield(nullptr));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, YieldPathTest,
    testing::Values(PathCase{"north S PV", 0, 0, false, false, 47, 0, 8, 0, 0, 1},
                    PathCase{"north EW PV rows horizon", 1, 0, true, true, 47, 0, 8, 0, 0, 1},
                    PathCase{"south S thermal rows", 0, 1, true, false, 34, 1, 18, 0, 0, 2},
                    PathCase{"west EW thermal horizon", 1, 1, false, true, 40, 0, 74, 1, 1, 5},
                    PathCase{"polar S PV rows horizon", 0, 0, true, true, 70, 0, 20, 0, 0, 1}),
    [](const testing::TestParamInfo<PathCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(YieldView, SunChartCurvesOfARun) {
    YieldResult result;
    result.m_adSunAzimuth[360] = 180.2;
    result.m_adPower[360] = 0.5;
    result.m_adShadingLimit[360] = 41.72;
    result.m_abShadingLimit[360] = true;
    CurveRecords curves;
    curves[CURVE_RADIATION].m_aPoints[100] = {100, 50, 12.0};  // from an earlier run
    CYParam y;
    CYieldView view;
    view.ShowRun(result, y, curves, 250);
    const CurvePoint power = curves[CURVE_POWER].m_aPoints[360];
    EXPECT_EQ(power.m_nX, 360) << "180.2° in half degrees, rounded";
    EXPECT_EQ(power.m_nY, 128) << "half of 256";
    // The row-shading limit is rounded on 0 … 256 first and then divided by 90 with the
    // remainder dropped: 41.72 × 256 = 10680.3 → 10680 / 90 → 118 (the sun paths' rounding
    // would give 119).
    const CurvePoint limit = curves[CURVE_RADIATION].m_aPoints[360];
    EXPECT_EQ(limit.m_nX, 360);
    EXPECT_EQ(limit.m_nY, 118);
    EXPECT_EQ(limit.m_dValue, 41.72);
    EXPECT_EQ(curves[CURVE_RADIATION].m_aPoints[100].m_nY, 0) << "a point the run left out drops to the axis";
    EXPECT_EQ(curves[CURVE_POWER].m_bVisible, 1) << "a day run shows both curves";
    EXPECT_EQ(curves[CURVE_RADIATION].m_bVisible, 1);
}

TEST(YieldView, TheSeriesAsCsvKeepsItsPointUnderADecimalCommaLocale) {
    CYieldView view;
    view.SelectSeries(YIELD_DAY);
    view.m_aSeries[YIELD_DAY].m_aBar[0].m_dRaw = 0.25;
    view.m_aSeries[YIELD_DAY].m_aBar[1].m_dRaw = 2.5;
    view.m_aSeries[YIELD_DAY].m_nValues = 2;
    view.ScaleSeries(YIELD_DAY, 1.0, 0, 250);
    // A spreadsheet or script reads the file the same way on every desktop.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "scripts/install-deps generates de_DE.UTF-8";
    const std::string csv = view.SeriesCsv();
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(csv, "slot,energy_kwh,mean_kwh\n0,0.25,1.375\n1,2.5,1.375\n");
}

TEST(YieldValidation, Messages) {
    struct Case {
        const char* what;
        void (*change)(CAParam&, CYParam&);
        std::vector<std::u16string> messages;
    };
    const Case cases[] = {
        {"valid", [](CAParam&, CYParam&) {}, {}},
        {"year", [](CAParam& a, CYParam& y) { a.m_date.m_nYear = 2081, y.m_nPanelAzimuth = 400; },
         {u"2010 <= Year <= 2080"}},
        {"29 February 2023", [](CAParam& a, CYParam&) { a.m_date.m_nYear = 2023, a.m_date.m_nMonth = 1, a.m_date.m_nDay = 29; },
         {u"1 <= Day <= 28"}},
        {"29 February 2024", [](CAParam& a, CYParam&) { a.m_date.m_nYear = 2024, a.m_date.m_nMonth = 1, a.m_date.m_nDay = 29; },
         {}},
        {"angles", [](CAParam&, CYParam& y) { y.m_nPanelAzimuth = 400, y.m_nPanelElevation = 95; },
         {u"0 <= Azimuth <= 360", u"0 <= Elevation <= 90"}},
        {"width", [](CAParam&, CYParam& y) { y.m_strWidth = u"abc"; }, {u"0.1 <= Panel Width <= 2.0"}},
        {"radiation", [](CAParam&, CYParam& y) { y.m_nRadiation = 99; }, {u"100 <= Radiation <= 3000"}},
        {"photovoltaic", [](CAParam&, CYParam& y) { y.m_nBypassDiodes = 121, y.m_nPmpp = 0; },
         {u"1 <= Bypass Diodes <= 120", u"1 <= Pmpp @ 800 W/m2 <= 2000"}},
        {"thermal", [](CAParam&, CYParam& y) { y.m_nSystemType = 1, y.m_dGrossSurface = 6, y.m_nGrossEfficiency = 9; },
         {u"0.1 <= Gross Panel Surface <= 5.0", u"10% <= Gross Efficiency <= 100%"}},
        {"rows", [](CAParam&, CYParam& y) { y.m_nRows = 0; }, {u"1 <= Nuber of Rows <= 100"}},
        {"pitch", [](CAParam&, CYParam& y) { y.m_nRows = 2, y.m_strWidth = u"2.0", y.m_strPitch = u"1.5"; },
         {u"Row Pitch < Panel Width"}},
        {"separation", [](CAParam&, CYParam& y) { y.m_nRows = 2, y.m_strPitch = u"12"; },
         {u"0.1 <= Row Separation <= 10.0"}},
        {"panels", [](CAParam&, CYParam& y) { y.m_nPanelsPerRow = 101; }, {u"1 <= Panels per Row <= 100"}},
        {"sunshine", [](CAParam&, CYParam& y) { y.m_anSunshine[2] = -1, y.m_anSunshine[5] = 150; },
         {u"0 <= Relative Sunshine Hours in Mar <= 100"}},
    };
    for (const Case& c : cases) {
        CAParam site;
        site.m_date.m_nYear = 2020;
        site.m_date.m_nMonth = 5;
        site.m_date.m_nDay = 21;
        CYParam yield;
        c.change(site, yield);
        const YieldValidation result = ValidateYieldInputs(site, CRParam(), yield);
        EXPECT_EQ(result.m_aMessages, c.messages) << c.what;
    }
}

TEST(YieldValidation, WhatTheComputationCannotUse) {
    CAParam site;
    site.m_date.m_nYear = 2020;
    site.m_date.m_nMonth = 5;
    site.m_date.m_nDay = 21;
    CRParam stack;
    CYParam yield;
    // A thermal record from a file with two billion strips, a type the program does not
    // know and a layer stack a failed Calculate left behind.
    yield.m_nSystemType = 7;
    yield.m_nBypassDiodes = 2000000000;
    stack.m_dPanelIndex = 0.2;
    EXPECT_EQ(ValidateYieldInputs(site, stack, yield).m_aMessages,
              (std::vector<std::u16string>{u"Photovoltaic <= System Type <= Thermal", u"1 <= Bypass Diodes <= 120",
                                           u"1.0 <= Panel Refraction index <= 5.0"}));
    yield.m_nSystemType = 1;
    EXPECT_EQ(ValidateYieldInputs(site, CRParam(), yield).m_aMessages,
              std::vector<std::u16string>{u"1 <= Bypass Diodes <= 120"});

    // 90° 30' of latitude passes the minutes field but not the solar position: like a bad
    // date, it ends the checks.
    site.m_latitude.m_nDegrees = 90;
    site.m_latitude.m_nMinutes = 30;
    const YieldValidation polar = ValidateYieldInputs(site, CRParam(), yield);
    EXPECT_EQ(polar.m_aMessages, std::vector<std::u16string>{u"0° <= Latitude <= 90°"});
    EXPECT_TRUE(polar.m_bDateFailed);
}

TEST(YieldValidation, DerivedValues) {
    CAParam site;
    site.m_date.m_nYear = 2020;
    CYParam yield;
    yield.m_nPanelAzimuth = 90;
    yield.m_nPanelElevation = 30;
    yield.m_nRows = 3;
    // A decimal comma or a unit is refused with the field's range, not cut to its number.
    yield.m_strWidth = u"1,5";
    yield.m_strPitch = u"4.25";
    EXPECT_EQ(ValidateYieldInputs(site, CRParam(), yield).m_aMessages,
              std::vector<std::u16string>{u"0.1 <= Panel Width <= 2.0"});
    yield.m_strWidth = u"1.5";
    yield.m_strPitch = u"2,5";
    EXPECT_EQ(ValidateYieldInputs(site, CRParam(), yield).m_aMessages,
              std::vector<std::u16string>{u"Row Pitch < Panel Width"});
    yield.m_strPitch = u" 4.25 ";
    yield.m_strSeparation = u"old";
    ASSERT_TRUE(ValidateYieldInputs(site, CRParam(), yield).Ok());
    EXPECT_DOUBLE_EQ(yield.m_dPanelAzimuthRad, 1.5707963267948966);  // π/2
    EXPECT_EQ(yield.m_dPanelElevation, 30.0);
    EXPECT_EQ(yield.m_dWidth, 1.5);
    EXPECT_EQ(yield.m_dPitch, 4.25);
    EXPECT_NEAR(yield.m_dSeparation, 2.950961894, 1e-9);  // 4.25 − cos 30° × 1.5 = 4.25 − 1.299038106
    EXPECT_EQ(yield.m_strSeparation, u"3.0");

    yield.m_strWidth = u"2.0";
    yield.m_strPitch = u"1.5";
    EXPECT_FALSE(ValidateYieldInputs(site, CRParam(), yield).Ok());
    EXPECT_EQ(yield.m_strSeparation, u"3.0") << "kept when the pitch is below the width";
    EXPECT_TRUE(ValidateYieldInputs(site, CRParam(), yield).m_bDateFailed == false);
    site.m_date.m_nMonth = 12;
    EXPECT_TRUE(ValidateYieldInputs(site, CRParam(), yield).m_bDateFailed);
}

}  // namespace
