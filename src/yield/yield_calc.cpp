#include "yield/yield_calc.h"

#include <algorithm>
#include <cmath>

#include "optics/stack_optics.h"
#include "project/calendar.h"
#include "project/project_data.h"
#include "project/rparam.h"
#include "project/text.h"
#include "project/units.h"
#include "project/yparam.h"
#include "solar/spa_interface.h"
#include "yield/yield_progress.h"

namespace {

struct SeriesTableRow {
    int slots;
    const char16_t* name;
    int divisions;
    double axisMax;
    int labelDivisor, labelFactor, labelOffset;
};

constexpr SeriesTableRow kSeriesTable[3] = {
    {24, u"Day Yield", 10, 10.0, 24, 24, 0},
    {31, u"Month Yield", 10, 100.0, 31, 31, 1},
    {12, u"Year Yield", 10, 100.0, 12, 0, 0},
};

constexpr const char16_t* kKindNames[3] = {u"Day Yield", u"Month Yield", u"Year Yield"};

constexpr int kYearDays = 365;

// Sets the SPA record's clock to step k of the day (120·k seconds after 0:00).
void SetStep(SpaData& spa, int monthIndex, int day, int k) {
    const int seconds = 120 * k;
    spa.month = monthIndex + 1;
    spa.day = day;
    spa.hour = seconds / 3600;
    spa.minute = seconds / 60 % 60;
    spa.second = 0.0;
}

}  // namespace

// What a run may overwrite before it is stopped.
struct CYieldCalc::Results {
    std::array<CYieldSeries, 3> series;
    int currentSeries;
    std::u16string titleSuffix;
    double dayResult, yearTotal;
    std::array<MonthResult, 12> months;
    double yield;
    std::u16string yieldText, yieldKind, yieldUnit;
    CurveRecord power, radiation;
};

void CYieldCalc::Connect(CProjectData& project, CSpaInterface& spa, CurveRecords& curves) {
    m_pAParam = &project.m_AParam;
    m_pRParam = &project.m_RParam;
    m_pYParam = &project.m_YParam;
    m_pSpa = &spa;
    m_pProject = &project;
    m_pCurves = &curves;
}

CYieldCalc::ConfigurationLabels CYieldCalc::UpdateConfiguration() {
    CYParam& y = *m_pYParam;
    m_bEastWest = y.m_nConfiguration != 0;
    m_nTotalPanels = y.m_nRows * y.m_nPanelsPerRow;
    m_nEastPanels = (m_nTotalPanels + 1) / 2;
    m_nWestPanels = m_nTotalPanels - m_nEastPanels;
    m_nOppositeAzimuth = (y.m_nPanelAzimuth + 180) % 360;

    y.m_strAzimuth1 = FormatText("%d", y.m_nPanelAzimuth);
    if (m_bEastWest) {
        y.m_strPanels1 = FormatText("%d", m_nEastPanels);
        y.m_strAzimuth2 = FormatText("%d", m_nOppositeAzimuth);
        y.m_strPanels2 = FormatText("%d", m_nWestPanels);
    } else {
        y.m_strPanels1 = FormatText("%d", m_nTotalPanels);
        y.m_strAzimuth2.clear();
        y.m_strPanels2.clear();
    }
    y.m_dSeparation = y.m_dPitch - std::cos(y.m_dPanelElevationRad) * y.m_dWidth;
    y.m_strSeparation = FormatText("%2.1f", y.m_dSeparation);
    return m_bEastWest ? ConfigurationLabels{u"E", u"Azimuth East"} : ConfigurationLabels{u"S", u"Azimuth South"};
}

void CYieldCalc::Prepare() {
    const CYParam& y = *m_pYParam;
    SpaData& spa = m_pSpa->m_spa.m_data;
    m_pSpa->FillInputs(SPA_WITH_RISE_SET);
    spa.month = 3;
    spa.day = 21;
    spa.hour = 12;
    spa.minute = 0;
    spa.second = 0.0;
    CSpa::Calculate(spa);
    m_dDayLength = spa.sunset - spa.sunrise;
    // Far from the zone's meridian the clock times straddle midnight.
    if (m_dDayLength < 0) m_dDayLength += 24;

    if (y.m_nSystemType == 0)
        m_dPanelDayEnergy = y.m_nRadiation / 800.0 * (y.m_nPmpp * m_dDayLength) / 1000;
    else if (y.m_nSystemType == 1)
        m_dPanelDayEnergy = y.m_nRadiation * y.m_dGrossSurface * y.m_nGrossEfficiency / 100 * m_dDayLength / 1000;
    else
        m_dPanelDayEnergy = 0;

    m_dRowSeparation = y.m_dSeparation;
    m_dPanelDepth = std::cos(y.m_dPanelElevationRad) * y.m_dWidth;
    m_dPanelHeight = std::sin(y.m_dPanelElevationRad) * y.m_dWidth;
    for (CurvePoint& point : (*m_pCurves)[CURVE_RADIATION].m_aPoints) point.m_nY = 0;

    m_pSpa->FillInputs(SPA_WITH_INCIDENCE);
    Calibrate();

    CPanelGroup& first = m_aGroup[0];
    CPanelGroup& second = m_aGroup[1];
    first.m_dGroupAzimuth = y.m_nPanelAzimuth;
    first.m_dGroupAzimuthRad = ToRadians(y.m_nPanelAzimuth);
    if (m_bEastWest) {
        first.m_nPanels = m_nEastPanels;
        second.m_nPanels = m_nWestPanels;
        second.m_dGroupAzimuth = y.m_nPanelAzimuth + 180;
        if (second.m_dGroupAzimuth >= 360) second.m_dGroupAzimuth -= 360;
        second.m_dGroupAzimuthRad = first.m_dGroupAzimuthRad + kPi;
        if (second.m_dGroupAzimuthRad >= kTwoPi) second.m_dGroupAzimuthRad -= kTwoPi;
    } else {
        first.m_nPanels = m_nTotalPanels;
        second.m_nPanels = 0;
        second.m_dGroupAzimuth = first.m_dGroupAzimuth;
        second.m_dGroupAzimuthRad = first.m_dGroupAzimuthRad;
        second.m_dDaySum = 0;
    }
}

void CYieldCalc::Calibrate() {
    const CYParam& y = *m_pYParam;
    m_pSpa->FillInputs(SPA_WITH_INCIDENCE);
    SpaData& spa = m_pSpa->m_spa.m_data;
    int sunSteps = 0;
    for (int k = 0; k < kDaySteps; ++k) {
        SetStep(spa, 2, 21, k);
        CSpa::Calculate(spa);
        if (spa.incidence < 90) ++sunSteps;  // the zenith angle: the surface is horizontal
    }
    if (y.m_nSystemType != 0 && y.m_nSystemType != 1) {
        m_dCalibration = 1;
        return;
    }
    // Normal incidence through a stack with the front coating, and the cell coating for
    // photovoltaic panels.
    CRParam stack = *m_pRParam;
    stack.m_bPanelArc = 1;
    stack.m_bCellArc = y.m_nSystemType == 0 ? 1 : 0;
    StackOptics normal;
    CalcStackOptics(stack, 0, normal);
    m_dCalibration = m_nTotalPanels * m_dPanelDayEnergy / (normal.m_dTransmission * sunSteps);
}

void CYieldCalc::ComputeSunDay(int year, int monthIndex, int day) {
    SpaData& spa = m_pSpa->m_spa.m_data;
    spa.year = year;
    for (int k = 0; k < kDaySteps; ++k) {
        SetStep(spa, monthIndex, day, k);
        CSpa::Calculate(spa);
        m_adSunAzimuth[k] = spa.azimuth;
        m_adSunZenith[k] = spa.incidence;  // the zenith angle: the surface is horizontal
    }
}

void CYieldCalc::ComputeGroupDay(int monthIndex, int g) {
    const CYParam& y = *m_pYParam;
    const bool horizonShading = m_pAParam->m_bApplyHorizonShading == 1;
    const bool rowShading = y.m_bRowShading == 1;
    const auto& horizon = m_pProject->m_aCurveSamples[CURVE_HORIZON].m_aSamples;
    const double sunshine = y.m_anSunshine[monthIndex];
    CPanelGroup& group = m_aGroup[g];
    const double groupAzimuthRad = ToRadians(group.m_dGroupAzimuth);
    const double panelElevationRad = ToRadians(y.m_dPanelElevation);
    const double sinPanel = std::sin(panelElevationRad);
    const double cosPanel = std::cos(panelElevationRad);
    StackOptics optics;

    group.m_dDaySum = 0;
    for (int k = 0; k < kDaySteps; ++k) {
        const double azimuth = m_adSunAzimuth[k];
        const double zenith = m_adSunZenith[k];
        const int i = std::clamp(static_cast<int>(std::floor(2 * azimuth + 0.5)), 0, kCurvePoints - 1);
        double f = 0;
        if (zenith < 90) {
            const double zenithRad = ToRadians(zenith);
            const double c = std::cos(ToRadians(azimuth) - groupAzimuthRad) * std::sin(zenithRad) * sinPanel +
                             std::cos(zenithRad) * cosPanel;
            const double aoi = c > 0.999999 ? 0 : std::acos(c);
            if (aoi < kHalfPi) {
                CalcStackOptics(*m_pRParam, aoi, optics);
                f = optics.m_dConvertiblePower;
                if (horizonShading && zenith >= horizon[i].m_dZenithDeg)
                    f = 0;
                else if (rowShading)
                    f *= RowShadingFactor(i, g, azimuth, zenith);
            }
        }
        const double w = sunshine * f / 100;
        group.m_dDaySum += w;
        group.m_adFactor[k] = f;
        group.m_adWeighted[k] = w;
    }
}

double CYieldCalc::RowShadingFactor(int i, int g, double azimuth, double zenith) {
    const CYParam& y = *m_pYParam;
    double delta = ToRadians(azimuth) - m_aGroup[g].m_dGroupAzimuthRad;
    while (delta > kPi) delta -= kTwoPi;
    while (delta <= -kPi) delta += kTwoPi;

    double factor = 1;
    double limit = 0;  // degrees: the elevation of the front row's upper edge seen from a lower edge
    if (std::fabs(delta) < kHalfPi) {
        const double cosDelta = std::cos(delta);
        limit = ToDegrees(std::atan2(m_dPanelHeight, m_dRowSeparation / cosDelta));
        const int strips = y.m_nBypassDiodes;
        if (strips >= 1) {
            // Strip boundary j lies j/strips of the slope below the upper edge; a strip whose
            // lower boundary is in the shade is lost to its bypass diode.
            int lit = 0;
            for (int j = 1; j <= strips; ++j) {
                const double x = ((strips - j) * m_dPanelDepth / strips + m_dRowSeparation) / cosDelta;
                const double height = j * m_dPanelHeight / strips;
                if (90 - ToDegrees(std::atan2(height, x)) > zenith) ++lit;
            }
            factor = (static_cast<double>(lit) / strips * (y.m_nRows - 1) + 1) / y.m_nRows;
        }
    }
    CurvePoint& point = (*m_pCurves)[CURVE_RADIATION].m_aPoints[i];
    point.m_nX = i;
    point.m_nY = static_cast<int>(std::floor(limit * 256 + 0.5)) / 90;
    point.m_dValue = limit;
    return factor;
}

double CYieldCalc::ComputeDay(int year, int monthIndex, int day) {
    ComputeSunDay(year, monthIndex, day);
    ComputeGroupDay(monthIndex, 0);
    if (m_bEastWest) ComputeGroupDay(monthIndex, 1);

    if (m_pProgress && m_pProgress->IsOpen()) {
        ++m_nProgressCount;
        m_pProgress->SetPosition(m_nProgressCount * 100 / m_nProgressTotal);
    }

    const CPanelGroup& first = m_aGroup[0];
    const CPanelGroup& second = m_aGroup[1];
    const double result = m_bEastWest ? (first.m_dDaySum + second.m_dDaySum) / 2 : first.m_dDaySum;

    CYieldSeries& hours = m_aSeries[0];
    CurveRecord& power = (*m_pCurves)[CURVE_POWER];
    double hourSum = 0;
    for (int k = 0; k < kDaySteps; ++k) {
        const double f = m_bEastWest ? (first.m_adFactor[k] + second.m_adFactor[k]) / 2 : first.m_adFactor[k];
        const double w = m_bEastWest ? (first.m_adWeighted[k] + second.m_adWeighted[k]) / 2 : first.m_adWeighted[k];
        hourSum += w;
        // Step 720 (24:00) belongs to no hour.
        if (k % 30 == 29) {
            hours.m_aBar[k / 30].m_dRaw = hourSum;
            hours.m_nValues = k / 30 + 1;
            hourSum = 0;
        }
        // Step k, not shifted by daylight saving: the sun chart's hour marks carry the clock.
        power.m_aPoints[k] = {static_cast<int>(std::floor(2 * m_adSunAzimuth[k] + 0.5)),
                              static_cast<int>(std::floor(f * 256 + 0.5)), f};
    }
    return result;
}

bool CYieldCalc::ComputeMonth(int year, int monthIndex) {
    MonthResult& month = m_aMonth[monthIndex];
    CYieldSeries& days = m_aSeries[1];
    month.total = 0;
    const int dayCount = kMonthDays[monthIndex];
    for (int d = 1; d <= dayCount; ++d) {
        const double value = ComputeDay(year, monthIndex, d);
        month.total += value;
        days.m_aBar[d - 1].m_dRaw = value;
        days.m_nValues = d;
        if (m_pProgress && m_pProgress->StopRequested()) return false;
    }
    month.mean = month.total / dayCount;
    return true;
}

void CYieldCalc::SelectSeries(int s) {
    m_nCurrentSeries = s;
    CYieldSeries& series = m_aSeries[s];
    const SeriesTableRow& row = kSeriesTable[s];
    series.m_bScaled = series.m_bFilled = false;
    series.m_nMeanHeight = 0;
    series.m_dMean = 0;
    series.m_nValues = 0;
    series.m_nSlots = row.slots;
    series.m_strName = row.name;
    series.m_nDivisions = row.divisions;
    series.m_dAxisMax = series.m_dAxisMaxShown = row.axisMax;
    series.m_strUnit = u"Yield [%]";
    series.m_nLabelDivisor = row.labelDivisor;
    series.m_nLabelFactor = row.labelFactor;
    series.m_nLabelOffset = row.labelOffset;
    for (int b = 0; b < row.slots; ++b) {
        series.m_aBar[b].m_dRaw = 0;
        series.m_aBar[b].m_nHeight = 0;
    }
}

void CYieldCalc::ScaleSeries(int s, int plotHeight) {
    CYieldSeries& series = m_aSeries[s];
    series.m_bScaled = series.m_bFilled = true;
    series.m_nMeanHeight = 0;
    series.m_dMaxEnergy = 0;
    for (int b = 0; b < series.m_nSlots; ++b) {
        CYieldBar& bar = series.m_aBar[b];
        bar.m_dEnergy = m_dCalibration * bar.m_dRaw;
        series.m_dMaxEnergy = std::max(series.m_dMaxEnergy, bar.m_dEnergy);
    }

    // The scale ladder 0.1, 0.3, 1, 3, 10, 30, … kWh: 0.1 and 0.3 multiplied by 10 in turn.
    const int scaling = m_pYParam->m_nScaling;
    const bool fixed = scaling >= 1 && scaling <= 19;
    int q = 0;
    double evenValue = 0.1, oddValue = 0.3;
    double value = evenValue;
    auto climb = [&] {
        ++q;
        if (q % 2 == 1) {
            value = oddValue;
            oddValue *= 10;
        } else {
            evenValue *= 10;
            value = evenValue;
        }
    };
    if (fixed)
        while (q < scaling - 1) climb();
    else
        while (series.m_dMaxEnergy > value && q < 17) climb();
    series.m_dAxisMax = series.m_dAxisMaxShown = value;
    series.m_nDivisions = q % 2 == 0 ? 10 : 6;
    if (q < 8) {
        series.m_strUnit = u"kWh";
    } else if (q < 14) {
        series.m_strUnit = u"MWh";
        series.m_dAxisMaxShown = value / 1000;
    } else if (q < 20) {
        series.m_strUnit = u"GWh";
        series.m_dAxisMaxShown = value / 1000000;
    } else {
        series.m_strUnit = u"TWh";
        series.m_dAxisMaxShown = value / 1000000000;
    }

    double sum = 0;
    for (int b = 0; b < series.m_nSlots; ++b) {
        CYieldBar& bar = series.m_aBar[b];
        bar.m_nHeight = static_cast<int>(std::floor(plotHeight * bar.m_dEnergy / series.m_dAxisMax + 0.5));
        sum += bar.m_dEnergy;
    }
    series.m_dMean = sum / series.m_nValues;
    series.m_nMeanHeight = static_cast<int>(std::floor(plotHeight * series.m_dMean / series.m_dAxisMax + 0.5));
}

void CYieldCalc::ShowResult(int kind) {
    CYParam& y = *m_pYParam;
    y.m_strYieldKind = kKindNames[kind];
    double x = y.m_dYield;
    std::u16string unit = u"kWh";
    if (x >= 1000000000) {
        x /= 1000000000;
        unit = u"TWh";
    } else if (x >= 1000000) {
        x /= 1000000;
        unit = u"GWh";
    } else if (x >= 1000) {
        x /= 1000;
        unit = u"MWh";
    }
    y.m_strYield = FormatText("%3.3f", x);
    y.m_strYieldUnit = unit;
    m_strTitleSuffix = u"     " + y.m_strYield + u" " + unit;
}

void CYieldCalc::RunDayYield(int plotHeight) {
    UpdateConfiguration();
    Prepare();
    SelectSeries(0);
    const CDate& date = m_pAParam->m_date;
    m_dDayResult = ComputeDay(date.m_nYear, date.m_nMonth, date.m_nDay);
    m_pYParam->m_dYield = m_dCalibration * m_dDayResult;
    ShowResult(0);
    (*m_pCurves)[CURVE_POWER].m_bVisible = 1;
    (*m_pCurves)[CURVE_RADIATION].m_bVisible = 1;
    ScaleSeries(0, plotHeight);
}

bool CYieldCalc::RunMonthYield(int plotHeight) {
    return RunLong(1, kMonthDays[m_pAParam->m_date.m_nMonth], plotHeight, &CYieldCalc::ComputeSelectedMonth);
}

bool CYieldCalc::RunYearYield(int plotHeight) {
    return RunLong(2, kYearDays, plotHeight, &CYieldCalc::ComputeYear);
}

bool CYieldCalc::ComputeSelectedMonth() {
    const CDate& date = m_pAParam->m_date;
    if (!ComputeMonth(date.m_nYear, date.m_nMonth)) return false;
    m_pYParam->m_dYield = m_dCalibration * m_aMonth[date.m_nMonth].total;
    return true;
}

bool CYieldCalc::ComputeYear() {
    CYieldSeries& months = m_aSeries[2];
    m_dYearTotal = 0;
    for (int m = 0; m < 12; ++m) {
        if (!ComputeMonth(m_pAParam->m_date.m_nYear, m)) return false;
        m_dYearTotal += m_aMonth[m].total;
        months.m_aBar[m].m_dRaw = m_aMonth[m].total;
        months.m_nValues = m + 1;
    }
    m_pYParam->m_dYield = m_dCalibration * m_dYearTotal;
    return true;
}

bool CYieldCalc::RunLong(int series, int days, int plotHeight, bool (CYieldCalc::*compute)()) {
    const Results previous = SaveResults();
    UpdateConfiguration();
    Prepare();
    SelectSeries(series);
    (*m_pCurves)[CURVE_POWER].m_bVisible = 0;
    (*m_pCurves)[CURVE_RADIATION].m_bVisible = 0;
    if (m_pProgress && !m_pProgress->Open()) m_nProgressCount = 0;
    m_nProgressTotal = days;
    const bool completed = (this->*compute)();
    if (completed) ShowResult(series);
    if (m_pProgress && m_pProgress->IsOpen()) m_pProgress->Close();
    if (!completed) {
        RestoreResults(previous);
        return false;
    }
    ScaleSeries(series, plotHeight);
    return true;
}

CYieldCalc::Results CYieldCalc::SaveResults() const {
    const CYParam& y = *m_pYParam;
    return {m_aSeries,         m_nCurrentSeries, m_strTitleSuffix,   m_dDayResult,
            m_dYearTotal,      m_aMonth,         y.m_dYield,         y.m_strYield,
            y.m_strYieldKind,  y.m_strYieldUnit, (*m_pCurves)[CURVE_POWER], (*m_pCurves)[CURVE_RADIATION]};
}

void CYieldCalc::RestoreResults(const Results& results) {
    CYParam& y = *m_pYParam;
    m_aSeries = results.series;
    m_nCurrentSeries = results.currentSeries;
    m_strTitleSuffix = results.titleSuffix;
    m_dDayResult = results.dayResult;
    m_dYearTotal = results.yearTotal;
    m_aMonth = results.months;
    y.m_dYield = results.yield;
    y.m_strYield = results.yieldText;
    y.m_strYieldKind = results.yieldKind;
    y.m_strYieldUnit = results.yieldUnit;
    (*m_pCurves)[CURVE_POWER] = results.power;
    (*m_pCurves)[CURVE_RADIATION] = results.radiation;
}
