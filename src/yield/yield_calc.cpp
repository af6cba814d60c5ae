#include "yield/yield_calc.h"

#include <algorithm>
#include <cmath>

#include "optics/stack_optics.h"
#include "project/calendar.h"
#include "project/units.h"
#include "solar/spa_interface.h"
#include "solar/vector_math.h"
#include "yield/yield_progress.h"

namespace {

constexpr int kYearDays = 365;

}  // namespace

CYieldCalc::CYieldCalc(const YieldInputs& inputs) : m_inputs(inputs), m_stackPower(inputs.m_refraction) {
    m_spa.m_pParam = &m_inputs.m_site;
    m_configuration = ConfigurationOf(m_inputs.m_yield);
    m_inputs.m_yield.m_dSeparation = m_configuration.m_dSeparation;
}

void CYieldCalc::Prepare() {
    const CYParam& y = m_inputs.m_yield;
    SpaData& spa = m_spa.m_spa.m_data;
    m_spa.FillInputs(SPA_WITH_RISE_SET);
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
    m_abShadingLimit.fill(false);

    m_spa.FillInputs(SPA_WITH_INCIDENCE);
    Calibrate();

    CPanelGroup& first = m_aGroup[0];
    CPanelGroup& second = m_aGroup[1];
    first.m_dGroupAzimuth = y.m_nPanelAzimuth;
    first.m_dGroupAzimuthRad = ToRadians(y.m_nPanelAzimuth);
    if (m_configuration.m_bEastWest) {
        first.m_nPanels = m_configuration.m_nEastPanels;
        second.m_nPanels = m_configuration.m_nWestPanels;
        second.m_dGroupAzimuth = y.m_nPanelAzimuth + 180;
        if (second.m_dGroupAzimuth >= 360) second.m_dGroupAzimuth -= 360;
        second.m_dGroupAzimuthRad = first.m_dGroupAzimuthRad + kPi;
        if (second.m_dGroupAzimuthRad >= kTwoPi) second.m_dGroupAzimuthRad -= kTwoPi;
    } else {
        first.m_nPanels = m_configuration.m_nTotalPanels;
        second.m_nPanels = 0;
        second.m_dGroupAzimuth = first.m_dGroupAzimuth;
        second.m_dGroupAzimuthRad = first.m_dGroupAzimuthRad;
        second.m_dDaySum = 0;
    }
}

void CYieldCalc::Calibrate() {
    const CYParam& y = m_inputs.m_yield;
    m_spa.FillInputs(SPA_WITH_INCIDENCE);
    SpaData& spa = m_spa.m_spa.m_data;
    spa.month = 3;
    spa.day = 21;
    CSpa::CalculateDay(spa, m_sunPath);
    int sunSteps = 0;
    for (int k = 0; k < kDaySteps; ++k)
        if (m_sunPath.incidence[k] < 90) ++sunSteps;  // the zenith angle: the surface is horizontal
    if (y.m_nSystemType != 0 && y.m_nSystemType != 1) {
        m_dCalibration = 1;
        return;
    }
    // Normal incidence through a stack with the front coating, and the cell coating for
    // photovoltaic panels.
    CRParam stack = m_inputs.m_refraction;
    stack.m_bPanelArc = 1;
    stack.m_bCellArc = y.m_nSystemType == 0 ? 1 : 0;
    StackOptics normal;
    CalcStackOptics(stack, 0, normal);
    m_dCalibration = m_configuration.m_nTotalPanels * m_dPanelDayEnergy / (normal.m_dTransmission * sunSteps);
}

void CYieldCalc::ComputeSunDay(int year, int monthIndex, int day) {
    SpaData& spa = m_spa.m_spa.m_data;
    spa.year = year;
    spa.month = monthIndex + 1;
    spa.day = day;
    CSpa::CalculateDay(spa, m_sunPath);
    std::copy(m_sunPath.azimuth, m_sunPath.azimuth + kDaySteps, m_adSunAzimuth.begin());
    // The zenith angle: the surface is horizontal.
    std::copy(m_sunPath.incidence, m_sunPath.incidence + kDaySteps, m_adSunZenith.begin());
}

void CYieldCalc::ComputeGroupDay(int monthIndex, int g) {
    const CYParam& y = m_inputs.m_yield;
    const bool horizonShading = m_inputs.m_site.m_bApplyHorizonShading == 1;
    const bool rowShading = y.m_bRowShading == 1;
    const auto& horizon = m_inputs.m_horizon.m_aSamples;
    const double sunshine = y.m_anSunshine[monthIndex];
    CPanelGroup& group = m_aGroup[g];
    const double groupAzimuthRad = ToRadians(group.m_dGroupAzimuth);
    const double panelElevationRad = ToRadians(y.m_dPanelElevation);
    const double sinPanel = std::sin(panelElevationRad);
    const double cosPanel = std::cos(panelElevationRad);

    // The sines and cosines the angle of incidence needs, over the whole day at once.
    std::array<double, kDaySteps> zenithRad, cosAzimuth, sinZenith, cosZenith;
    for (int k = 0; k < kDaySteps; ++k) {
        zenithRad[k] = ToRadians(m_adSunZenith[k]);
        cosAzimuth[k] = ToRadians(m_adSunAzimuth[k]) - groupAzimuthRad;
    }
    vecmath::Cos(cosAzimuth.data(), cosAzimuth.data(), kDaySteps);
    vecmath::Sin(zenithRad.data(), sinZenith.data(), kDaySteps);
    vecmath::Cos(zenithRad.data(), cosZenith.data(), kDaySteps);

    group.m_dDaySum = 0;
    for (int k = 0; k < kDaySteps; ++k) {
        const double azimuth = m_adSunAzimuth[k];
        const double zenith = m_adSunZenith[k];
        const int i = std::clamp(RoundToInt(2 * azimuth), 0, kCurvePoints - 1);
        double f = 0;
        if (zenith < 90) {
            const double c = cosAzimuth[k] * sinZenith[k] * sinPanel + cosZenith[k] * cosPanel;
            // Within a millionth of normal incidence the light counts as normal. The angle
            // is below 90° where its cosine is positive, the last few units in the last place
            // above 0 decided by the angle itself.
            const bool normal = c > 0.999999;
            if (normal || c > 1e-15 || (c > 0 && std::acos(c) < kHalfPi)) {
                f = normal ? m_stackPower.ConvertiblePower(1, 0)
                           : m_stackPower.ConvertiblePower(c, std::sqrt((1 - c) * (1 + c)));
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

// The row-shading model: the rows are long parallel strips; a sun in front of the panels'
// plane (within 90° of the group's azimuth) casts the shadow of a row's upper edge onto the
// row behind it. Seen from the rear row, the front row's edge lies at the distance
// separation / cos(delta) along the sun's azimuth (delta: sun azimuth − group azimuth) and
// at the panel's height; a point of the rear panel is shaded when the sun is lower than
// that edge seen from the point. A panel has one bypass diode per strip across its slope:
// a strip whose lower boundary lies in the shade is lost. The front row is never shaded.
double CYieldCalc::RowShadingFactor(int i, int g, double azimuth, double zenith) {
    const CYParam& y = m_inputs.m_yield;
    double delta = ToRadians(azimuth) - m_aGroup[g].m_dGroupAzimuthRad;
    while (delta > kPi) delta -= kTwoPi;
    while (delta <= -kPi) delta += kTwoPi;

    double factor = 1;
    double limit = 0;  // degrees: the elevation of the front row's upper edge seen from a lower edge
    if (std::fabs(delta) < kHalfPi) {
        const double cosDelta = std::cos(delta);
        limit = ToDegrees(std::atan2(m_dPanelHeight, m_dRowSeparation / cosDelta));
        // Bounded whatever the record holds: the checks refuse more than 120 strips.
        const int strips = std::min(y.m_nBypassDiodes, 120);
        if (strips >= 1) {
            // Strip boundary j lies j/strips of the slope below the upper edge; a strip whose
            // lower boundary is in the shade is lost to its bypass diode.
            int lit = 0;
            for (int j = 1; j <= strips; ++j) {
                const double x = ((strips - j) * m_dPanelDepth / strips + m_dRowSeparation) / cosDelta;
                const double height = j * m_dPanelHeight / strips;
                if (90 - ToDegrees(std::atan2(height, x)) > zenith) ++lit;
            }
            // The rear rows keep their lit strips, the front row all of them.
            factor = (static_cast<double>(lit) / strips * (y.m_nRows - 1) + 1) / y.m_nRows;
        }
    }
    m_adShadingLimit[i] = limit;
    m_abShadingLimit[i] = true;
    return factor;
}

double CYieldCalc::ComputeDay(int year, int monthIndex, int day) {
    const bool eastWest = m_configuration.m_bEastWest;
    ComputeSunDay(year, monthIndex, day);
    ComputeGroupDay(monthIndex, 0);
    if (eastWest) ComputeGroupDay(monthIndex, 1);

    if (m_pProgress) {
        ++m_nProgressCount;
        m_pProgress->SetPosition(m_nProgressCount * 100 / m_nProgressTotal);
    }

    const CPanelGroup& first = m_aGroup[0];
    const CPanelGroup& second = m_aGroup[1];
    const double result = eastWest ? (first.m_dDaySum + second.m_dDaySum) / 2 : first.m_dDaySum;

    SeriesValues& hours = m_aSeriesValues[YIELD_DAY];
    double hourSum = 0;
    for (int k = 0; k < kDaySteps; ++k) {
        const double f = eastWest ? (first.m_adFactor[k] + second.m_adFactor[k]) / 2 : first.m_adFactor[k];
        const double w = eastWest ? (first.m_adWeighted[k] + second.m_adWeighted[k]) / 2 : first.m_adWeighted[k];
        hourSum += w;
        // Step 720 (24:00) belongs to no hour.
        if (k % 30 == 29) {
            hours.raw[k / 30] = hourSum;
            hours.values = k / 30 + 1;
            hourSum = 0;
        }
        m_adDayPower[k] = f;
    }
    return result;
}

bool CYieldCalc::ComputeMonth(int year, int monthIndex) {
    MonthResult& month = m_aMonth[monthIndex];
    SeriesValues& days = m_aSeriesValues[YIELD_MONTH];
    month.total = 0;
    const int dayCount = kMonthDays[monthIndex];
    for (int d = 1; d <= dayCount; ++d) {
        const double value = ComputeDay(year, monthIndex, d);
        month.total += value;
        days.raw[d - 1] = value;
        days.values = d;
        if (m_pProgress && m_pProgress->StopRequested()) return false;
    }
    month.mean = month.total / dayCount;
    return true;
}

void CYieldCalc::Start(int kind) {
    m_aSeriesValues[kind] = SeriesValues{};
    Prepare();
}

YieldResult CYieldCalc::Result(int kind, double yield) const {
    YieldResult result;
    result.m_nKind = kind;
    result.m_date = m_inputs.m_site.m_date;
    result.m_dYield = yield;
    result.m_dCalibration = m_dCalibration;
    result.m_dDayLength = m_dDayLength;
    result.m_nSlots = kYieldSlots[kind];
    result.m_nValues = m_aSeriesValues[kind].values;
    result.m_adRaw = m_aSeriesValues[kind].raw;
    result.m_adSunAzimuth = m_adSunAzimuth;
    result.m_adPower = m_adDayPower;
    result.m_adShadingLimit = m_adShadingLimit;
    result.m_abShadingLimit = m_abShadingLimit;
    return result;
}

YieldResult CYieldCalc::RunDayYield() {
    Start(YIELD_DAY);
    const CDate& date = m_inputs.m_site.m_date;
    m_dDayResult = ComputeDay(date.m_nYear, date.m_nMonth, date.m_nDay);
    return Result(YIELD_DAY, m_dCalibration * m_dDayResult);
}

std::optional<YieldResult> CYieldCalc::RunMonthYield(IYieldProgress* progress) {
    const int month = m_inputs.m_site.m_date.m_nMonth;
    if (!RunLong(YIELD_MONTH, kMonthDays[month], progress, &CYieldCalc::ComputeSelectedMonth)) return std::nullopt;
    return Result(YIELD_MONTH, m_dCalibration * m_aMonth[month].total);
}

std::optional<YieldResult> CYieldCalc::RunYearYield(IYieldProgress* progress) {
    if (!RunLong(YIELD_YEAR, kYearDays, progress, &CYieldCalc::ComputeYear)) return std::nullopt;
    return Result(YIELD_YEAR, m_dCalibration * m_dYearTotal);
}

bool CYieldCalc::ComputeSelectedMonth() {
    const CDate& date = m_inputs.m_site.m_date;
    return ComputeMonth(date.m_nYear, date.m_nMonth);
}

bool CYieldCalc::ComputeYear() {
    SeriesValues& months = m_aSeriesValues[YIELD_YEAR];
    m_dYearTotal = 0;
    for (int m = 0; m < 12; ++m) {
        if (!ComputeMonth(m_inputs.m_site.m_date.m_nYear, m)) return false;
        m_dYearTotal += m_aMonth[m].total;
        months.raw[m] = m_aMonth[m].total;
        months.values = m + 1;
    }
    return true;
}

bool CYieldCalc::RunLong(int kind, int days, IYieldProgress* progress, bool (CYieldCalc::*compute)()) {
    Start(kind);
    m_pProgress = progress;
    m_nProgressTotal = days;
    m_nProgressCount = 0;
    const bool completed = (this->*compute)();
    m_pProgress = nullptr;
    return completed;
}
