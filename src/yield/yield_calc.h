#pragma once

#include <array>
#include <string>

#include "solar/curve_records.h"

class CAParam;
class CProjectData;
class CRParam;
class CSpaInterface;
class CYParam;
class IYieldProgress;

// Steps of a day: every 2 minutes of local standard time, 0:00 … 24:00.
inline constexpr int kDaySteps = 721;

struct CYieldBar {
    double m_dRaw = 0;     // summed weighted step factors
    double m_dEnergy = 0;  // kWh
    int m_nHeight = 0;     // pixels
};

// One bar series of the yield chart: 0 day (hours), 1 month (days), 2 year (months).
struct CYieldSeries {
    static constexpr int kMaxSlots = 31;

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

// A group of panels facing one azimuth.
struct CPanelGroup {
    int m_nPanels = 0;
    double m_dGroupAzimuth = 0;     // degrees from north through east
    double m_dGroupAzimuthRad = 0;  // radians
    double m_dDaySum = 0;           // summed weighted factors of the day
    std::array<double, kDaySteps> m_adFactor{};    // transmission × cos(incidence) × shading
    std::array<double, kDaySteps> m_adWeighted{};  // m_adFactor × the month's sunshine / 100
};

// The energy yield of a field of panel rows for a day, a month or a year: a clear-sky
// geometric model in 2-minute steps with the layer-stack optics, horizon and row
// shading and the months' relative sunshine, calibrated on the rated power over the
// equinox day.
class CYieldCalc {
public:
    virtual ~CYieldCalc() = default;

    // The texts of the dialog's configuration labels.
    struct ConfigurationLabels {
        std::u16string m_strGroupLetter;   // control 1083: "S" or "E"
        std::u16string m_strAzimuthLabel;  // control 1128: "Azimuth South" or "Azimuth East"
    };

    // Hands the calculator the project's records, the SPA front end and the sun chart's curves.
    void Connect(CProjectData& project, CSpaInterface& spa, CurveRecords& curves);

    ConfigurationLabels UpdateConfiguration();
    void Prepare();
    void Calibrate();
    // The sun's azimuth and zenith angle at every step of the day into m_adSunAzimuth and
    // m_adSunZenith; both panel groups of the day use them.
    void ComputeSunDay(int year, int monthIndex, int day);
    // Group g over the day whose sun positions ComputeSunDay left.
    void ComputeGroupDay(int monthIndex, int g);
    double ComputeDay(int year, int monthIndex, int day);
    // False when the progress window asked to stop.
    bool ComputeMonth(int year, int monthIndex);
    double RowShadingFactor(int i, int g, double azimuth, double zenith);
    void SelectSeries(int s);
    void ScaleSeries(int s, int plotHeight);
    void ShowResult(int kind);

    // The three runs; plotHeight is the bar chart's plot height in pixels. A month or
    // year run stopped through the progress window returns false and leaves the results
    // of the previous run as they were.
    void RunDayYield(int plotHeight);
    bool RunMonthYield(int plotHeight);
    bool RunYearYield(int plotHeight);

    CAParam* m_pAParam = nullptr;
    CRParam* m_pRParam = nullptr;
    CYParam* m_pYParam = nullptr;
    CSpaInterface* m_pSpa = nullptr;
    CProjectData* m_pProject = nullptr;      // its horizon samples
    CurveRecords* m_pCurves = nullptr;       // the sun chart's curves: power and row-shading limit
    IYieldProgress* m_pProgress = nullptr;   // none: no progress is shown

    double m_dDayLength = 0;       // hours from sunrise to sunset on 21 March
    double m_dPanelDayEnergy = 0;  // kWh of one panel at rated power over m_dDayLength
    double m_dCalibration = 0;     // kWh of the field per unit of summed step factor
    int m_nTotalPanels = 0;
    bool m_bEastWest = false;
    int m_nEastPanels = 0, m_nWestPanels = 0;
    int m_nOppositeAzimuth = 0;
    double m_dRowSeparation = 0, m_dPanelDepth = 0, m_dPanelHeight = 0;  // metres
    std::array<double, kDaySteps> m_adSunAzimuth{};  // degrees, last computed day
    std::array<double, kDaySteps> m_adSunZenith{};   // degrees
    std::array<CPanelGroup, 2> m_aGroup;
    double m_dDayResult = 0;
    struct MonthResult {
        double total = 0;
        double mean = 0;
    };
    std::array<MonthResult, 12> m_aMonth{};
    double m_dYearTotal = 0;
    std::array<CYieldSeries, 3> m_aSeries;
    int m_nCurrentSeries = 0;
    std::u16string m_strTitleSuffix;
    int m_nProgressTotal = 0, m_nProgressCount = 0;

private:
    struct Results;
    Results SaveResults() const;
    void RestoreResults(const Results& results);
    // Month and year runs: the progress window and the runs' common frame.
    bool RunLong(int series, int days, int plotHeight, bool (CYieldCalc::*compute)());
    bool ComputeSelectedMonth();
    bool ComputeYear();
};
