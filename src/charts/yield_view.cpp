#include "charts/yield_view.h"

#include <algorithm>
#include <cmath>

#include "charts/csv.h"
#include "project/text.h"
#include "project/yparam.h"
#include "project/units.h"
#include "yield/yield_configuration.h"

namespace {

// The units of the energy axis, climbing with the scale ladder.
struct EnergyUnit {
    const char16_t* name;
    double kWh;  // kilowatt hours in one unit
};
constexpr EnergyUnit kEnergyUnits[] = {{u"kWh", 1}, {u"MWh", 1e3}, {u"GWh", 1e6}, {u"TWh", 1e9}};

struct SeriesTableRow {
    const char16_t* name;
    int divisions;
    double axisMax;
    int labelDivisor, labelFactor, labelOffset;
};

constexpr SeriesTableRow kSeriesTable[3] = {
    {u"Day Yield", 10, 10.0, 24, 24, 0},
    {u"Month Yield", 10, 100.0, 31, 31, 1},
    {u"Year Yield", 10, 100.0, 12, 0, 0},
};

// The sun chart's power curve of the last computed day: at the sun's azimuth, the power
// 0 … 1 scaled to 0 … 256.
void WritePowerCurve(const YieldResult& result, CurveRecord& power) {
    for (int k = 0; k < kDaySteps; ++k) {
        const double f = result.m_adPower[k];
        // Step k, not shifted by daylight saving: the sun chart's hour marks carry the clock.
        power.m_aPoints[k] = {RoundToInt(2 * result.m_adSunAzimuth[k]), RoundToInt(f * 256), f};
    }
}

// The sun chart's row-shading limit: every point drops to 0, then each azimuth the run
// computed a limit for gets it. Its height is rounded on the 0 … 256 scale and then
// divided by 90 with the remainder dropped, unlike the sun paths' ChartHeight.
void WriteShadingCurve(const YieldResult& result, CurveRecord& radiation) {
    for (CurvePoint& point : radiation.m_aPoints) point.m_nY = 0;
    for (int i = 0; i < kCurvePoints; ++i) {
        if (!result.m_abShadingLimit[i]) continue;
        const double limit = result.m_adShadingLimit[i];
        radiation.m_aPoints[i] = {i, RoundToInt(limit * 256) / 90, limit};
    }
}

}  // namespace

ConfigurationLabels ShowConfiguration(CYParam& y) {
    const YieldConfiguration c = ConfigurationOf(y);
    y.m_strAzimuth1 = FormatText("%d", y.m_nPanelAzimuth);
    if (c.m_bEastWest) {
        y.m_strPanels1 = FormatText("%d", c.m_nEastPanels);
        y.m_strAzimuth2 = FormatText("%d", c.m_nOppositeAzimuth);
        y.m_strPanels2 = FormatText("%d", c.m_nWestPanels);
    } else {
        y.m_strPanels1 = FormatText("%d", c.m_nTotalPanels);
        y.m_strAzimuth2.clear();
        y.m_strPanels2.clear();
    }
    SetSeparation(y, c.m_dSeparation);
    return c.m_bEastWest ? ConfigurationLabels{u"E", u"Azimuth East"} : ConfigurationLabels{u"S", u"Azimuth South"};
}

CYieldView::CYieldView() {
    for (int s = 0; s < 3; ++s) SelectSeries(s);
}

void CYieldView::ShowRun(const YieldResult& result, CYParam& y, CurveRecords& curves, int plotHeight) {
    const int kind = result.m_nKind;
    m_runDate = result.m_date;
    SelectSeries(kind);
    CYieldSeries& series = m_aSeries[kind];
    for (int b = 0; b < series.m_nSlots; ++b) series.m_aBar[b].m_dRaw = result.m_adRaw[b];
    series.m_nValues = result.m_nValues;
    y.m_dYield = result.m_dYield;
    ShowResult(kind, y);
    WritePowerCurve(result, curves[CURVE_POWER]);
    WriteShadingCurve(result, curves[CURVE_RADIATION]);
    const int shown = kind == YIELD_DAY ? 1 : 0;
    curves[CURVE_POWER].m_bVisible = shown;
    curves[CURVE_RADIATION].m_bVisible = shown;
    ScaleSeries(kind, result.m_dCalibration, y.m_nScaling, plotHeight);
}

void CYieldView::SelectSeries(int s) {
    m_nCurrentSeries = s;
    CYieldSeries& series = m_aSeries[s];
    const SeriesTableRow& row = kSeriesTable[s];
    series.m_bScaled = series.m_bFilled = false;
    series.m_nMeanHeight = 0;
    series.m_dMean = 0;
    series.m_nValues = 0;
    series.m_nSlots = kYieldSlots[s];
    series.m_strName = row.name;
    series.m_nDivisions = row.divisions;
    series.m_dAxisMax = series.m_dAxisMaxShown = row.axisMax;
    series.m_strUnit = u"Yield [%]";
    series.m_nLabelDivisor = row.labelDivisor;
    series.m_nLabelFactor = row.labelFactor;
    series.m_nLabelOffset = row.labelOffset;
    for (int b = 0; b < series.m_nSlots; ++b) {
        series.m_aBar[b].m_dRaw = 0;
        series.m_aBar[b].m_nHeight = 0;
    }
}

void CYieldView::ScaleSeries(int s, double calibration, int scaling, int plotHeight) {
    CYieldSeries& series = m_aSeries[s];
    series.m_bScaled = series.m_bFilled = true;
    series.m_nMeanHeight = 0;
    series.m_dMaxEnergy = 0;
    for (int b = 0; b < series.m_nSlots; ++b) {
        CYieldBar& bar = series.m_aBar[b];
        bar.m_dEnergy = calibration * bar.m_dRaw;
        series.m_dMaxEnergy = std::max(series.m_dMaxEnergy, bar.m_dEnergy);
    }

    // The scale ladder 0.1, 0.3, 1, 3, 10, 30, … kWh: 0.1 and 0.3 multiplied by 10 in turn.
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
    const EnergyUnit& unit = kEnergyUnits[q < 8 ? 0 : q < 14 ? 1 : q < 20 ? 2 : 3];
    series.m_strUnit = unit.name;
    if (unit.kWh != 1) series.m_dAxisMaxShown = value / unit.kWh;

    double sum = 0;
    for (int b = 0; b < series.m_nSlots; ++b) {
        CYieldBar& bar = series.m_aBar[b];
        // A small fixed scale on a large field can ask for more pixels than an int holds:
        // the height saturates, and the bar runs past the plot top all the same.
        bar.m_nHeight = RoundToInt(plotHeight * bar.m_dEnergy / series.m_dAxisMax);
        sum += bar.m_dEnergy;
    }
    series.m_dMean = sum / series.m_nValues;
    series.m_nMeanHeight = RoundToInt(plotHeight * series.m_dMean / series.m_dAxisMax);
}

void CYieldView::ShowResult(int kind, CYParam& y) {
    y.m_strYieldKind = kSeriesTable[kind].name;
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

std::string CYieldView::SeriesCsv() const {
    const CYieldSeries& series = m_aSeries[m_nCurrentSeries];
    // kWh whatever the axis shows: a machine-readable header does not change with the magnitude.
    std::string csv = CsvLine({"slot", "energy_kwh", "mean_kwh"});
    if (!series.m_bScaled) return csv;
    const int firstSlot = m_nCurrentSeries == YIELD_DAY ? 0 : 1;
    for (int b = 0; b < series.m_nValues; ++b)
        csv += CsvLine({std::to_string(b + firstSlot), CsvNumber(series.m_aBar[b].m_dEnergy), CsvNumber(series.m_dMean)});
    return csv;
}
