#pragma once

#include <array>
#include <optional>
#include <string>

#include "solar/curve_records.h"
#include "yield/yield_calc.h"

class CYParam;

struct CYieldBar {
    double m_dRaw = 0;     // summed weighted step factors
    double m_dEnergy = 0;  // kWh
    int m_nHeight = 0;     // pixels
};

// One bar series of the yield chart: 0 day (hours), 1 month (days), 2 year (months).
struct CYieldSeries {
    static constexpr int kMaxSlots = kMaxYieldSlots;

    bool m_bScaled = false;
    bool m_bFilled = false;  // the chart draws bars only when set
    int m_nMeanHeight = 0;   // pixels
    double m_dMean = 0;      // kWh per computed value
    int m_nValues = 0;       // values computed into the series
    double m_dMaxEnergy = 0; // kWh
    int m_nSlots = 0;        // bar positions on the x axis
    std::u16string m_strName;
    int m_nDivisions = 0;    // y-axis divisions
    double m_dAxisMax = 0;   // kWh at the top of the y axis
    double m_dAxisMaxShown = 0;  // m_dAxisMax in m_strUnit
    std::u16string m_strUnit;
    int m_nLabelDivisor = 0, m_nLabelFactor = 0, m_nLabelOffset = 0;  // x-axis label rule
    std::array<CYieldBar, kMaxSlots> m_aBar{};
};

// The texts of the yield dialog's configuration labels.
struct ConfigurationLabels {
    std::u16string m_strGroupLetter;   // control 1083: "S" or "E"
    std::u16string m_strAzimuthLabel;  // control 1128: "Azimuth South" or "Azimuth East"
};

// Writes the configuration into the record as the yield dialog shows it (each group's
// azimuth and panel count, the row separation) and returns the labels' texts.
ConfigurationLabels ShowConfiguration(CYParam& y);

// What the yield dialog, its bar chart and heliora-cli show of the yield runs: the three
// bar series scaled to the plot, the result texts and the chart title's suffix, made from
// the results the computation returns.
class CYieldView {
public:
    // Every series empty with its slots, name and axis, the year's current: a fresh view
    // draws as the empty chart.
    CYieldView();

    // A completed run: the record's result and its texts, the run's bar series scaled to
    // the plot height (pixels) and made current, and the sun chart's power and
    // row-shading curves (shown after a day run, hidden after a month or year run).
    void ShowRun(const YieldResult& result, CYParam& y, CurveRecords& curves, int plotHeight);

    // Empties series s and gives it its slots, name and provisional axis.
    void SelectSeries(int s);
    // The energies of series s in kWh, its axis on the scale ladder (or the record's fixed
    // scale) with unit and divisions, its bar and mean heights in pixels.
    void ScaleSeries(int s, double calibration, int scaling, int plotHeight);
    // The record's result texts for its m_dYield, and the title suffix.
    void ShowResult(int kind, CYParam& y);

    // The current series as CSV: slot (hour 0 … 23, day 1 … 31 or month 1 … 12), the bar's
    // energy and the series' mean, both in kWh; only the computed slots.
    std::string SeriesCsv() const;

    std::array<CYieldSeries, 3> m_aSeries;
    int m_nCurrentSeries = 0;
    std::u16string m_strTitleSuffix;
    std::optional<CDate> m_runDate;  // the date of the last run shown
};
