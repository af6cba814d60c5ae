#pragma once

#include <array>
#include <optional>
#include <vector>

#include "project/aparam.h"
#include "project/curve_samples.h"
#include "project/rparam.h"
#include "project/yparam.h"
#include "optics/stack_power.h"
#include "optics/stack_power_table.h"
#include "solar/geocentric_days.h"
#include "solar/spa_interface.h"
#include "yield/panel_field.h"

class IYieldProgress;

// Steps of a day: every 2 minutes of local standard time, 0:00 … 24:00.
inline constexpr int kDaySteps = SpaDayPath::kSteps;

// Steps of an hour, and the hour of the day a step belongs to: steps 0 … 29 to hour 0,
// 30 … 59 to hour 1, …; the last step (24:00) to none.
inline constexpr int kStepsPerHour = 3600 / SpaDayPath::kStepSeconds;
inline constexpr int HourOfStep(int step) { return step / kStepsPerHour; }

// The irradiance at which a photovoltaic panel's Pmpp is rated, W/m².
inline constexpr double kRatingIrradiance = 800;

// Slots of the longest bar series (the days of a month).
inline constexpr int kMaxYieldSlots = 31;

// Run kinds; each is also the index of its bar series.
enum { YIELD_DAY = 0, YIELD_MONTH = 1, YIELD_YEAR = 2 };

// Slots of the three series: hours of a day, days of a month, months of a year.
inline constexpr int kYieldSlots[3] = {24, 31, 12};

// Everything a yield run reads, by value: the run owns its copy.
struct YieldInputs {
    CAParam m_site;          // location, time zone, date, the horizon-shading switch
    CRParam m_refraction;    // the panel's layer stack
    CYParam m_yield;         // panels, rows, system, sunshine (checked beforehand)
    CurveSamples m_horizon;  // the horizon's zenith angle per half degree of azimuth
};

// What a completed run found.
struct YieldResult {
    int m_nKind = YIELD_DAY;
    CDate m_date;               // the site's date the run was made for
    double m_dYield = 0;        // kWh of the field
    double m_dCalibration = 0;  // kWh of the field per unit of summed step factor
    double m_dDayLength = 0;    // hours from sunrise to sunset on 21 March
    // The bar series: hours of the day, days of the month or months of the year.
    int m_nSlots = 0;
    int m_nValues = 0;  // slots computed
    std::array<double, kMaxYieldSlots> m_adRaw{};  // summed weighted step factors per slot
    // The last computed day, step by step.
    std::array<double, kDaySteps> m_adSunAzimuth{};  // degrees from north through east
    std::array<double, kDaySteps> m_adPower{};       // convertible power 0 … 1 (0 at night)
    // Row shading over the whole run, per half degree of azimuth: the elevation in degrees
    // of the front row's upper edge seen from a lower edge, where the run computed one.
    std::array<double, kCurvePoints> m_adShadingLimit{};
    std::array<bool, kCurvePoints> m_abShadingLimit{};
};

// How a calculator computes the sun and the optics of each step: the day path at the steps
// the sun can stand above the horizon and the optics tabulated on the cosine of incidence
// (a day run: the sine-and-cosine optics), or the reference they agree with (to 1e-10
// relative in every yield): the exact algorithm at every step and the angle-based optics.
enum class YieldPath { kFast, kReference };

// A group of the field over the computed day.
struct CPanelGroup {
    FieldGroup m_field;             // its panels and azimuth
    double m_dDaySum = 0;           // summed weighted factors of the day
    std::array<double, kDaySteps> m_adFactor{};    // transmission × cos(incidence) × shading
    std::array<double, kDaySteps> m_adWeighted{};  // m_adFactor × the month's sunshine / 100
};

// The energy yield of a field of panel rows for a day, a month or a year: a clear-sky
// geometric model in 2-minute steps with the layer-stack optics, horizon and row
// shading and the months' relative sunshine, calibrated on the rated power over the
// equinox day. A calculator works on its own copy of the inputs with its own SPA front
// end and shows nothing, so calculators on several threads do not meet.
class CYieldCalc {
public:
    // On trackers (`mount`), each step's plane turns with the sun; the calibration stays the
    // fixed field's.
    explicit CYieldCalc(const YieldInputs& inputs, YieldPath path = YieldPath::kFast, const FieldMount& mount = {});
    CYieldCalc(const CYieldCalc&) = delete;
    CYieldCalc& operator=(const CYieldCalc&) = delete;
    virtual ~CYieldCalc() = default;

    // The runs over the inputs' date. Month and year runs split their days between this
    // thread and a second one, with the same results as one thread. They report each
    // computed day to the progress hook (when given, on this thread) and return nothing
    // once it asks them to stop; both threads stop within the day they are computing.
    YieldResult RunDayYield();
    std::optional<YieldResult> RunMonthYield(IYieldProgress* progress);
    std::optional<YieldResult> RunYearYield(IYieldProgress* progress);

    int m_nThreads = 2;  // threads of month and year runs, 1 or 2
    // The geocentric days a batch of runs shares, or none: each run makes its own.
    CGeocentricDays* m_pSharedDays = nullptr;

private:
    // A day of a month or year run.
    struct RunDay {
        int monthIndex;
        int day;
    };

    // The steps of a run, in their order.
    void Prepare();
    void Calibrate();
    // The sun at the steps of the day that can count into m_sunSteps, with the sine and
    // cosine of each zenith angle; both panel groups of the day use them.
    void ComputeSunDay(int year, int monthIndex, int day);
    // Group g over the day whose sun positions ComputeSunDay left.
    void ComputeGroupDay(int monthIndex, int g);
    // The step factor of the sun at step i of the day on group g's fixed plane, whose cosine
    // of incidence is given, or (ComputeTrackerStep) on the tracker's plane at that instant.
    double FixedStepFactor(int i, int g, double cosIncidence);
    double TrackerStepFactor(int i, int g);
    double ComputeDay(int year, int monthIndex, int day);
    // The month's day values (in day order) into its month result and the days' series.
    void AddMonth(int monthIndex, const double* values);
    // The share of group g's panels that a sun at (azimuth, zenith), degrees, still reaches
    // past the row in front; i is the sun's half-degree azimuth index.
    double RowShadingFactor(int i, int g, double azimuth, double zenith);

    double m_dDayLength = 0;       // hours from sunrise to sunset on 21 March
    double m_dPanelDayEnergy = 0;  // kWh of one panel at rated power over m_dDayLength
    double m_dCalibration = 0;     // kWh of the field per unit of summed step factor
    SpaSunSteps m_sunSteps;  // the last computed day
    std::array<double, kDaySteps> m_adSinZenith{}, m_adCosZenith{};  // per entry of m_sunSteps
    std::optional<RunDay> m_lastDay;  // the day m_sunSteps holds
    std::array<CPanelGroup, 2> m_aGroup;
    std::array<double, 12> m_adMonthTotal{};  // summed day values of each month
    // Row shading over the run so far, per half degree of azimuth (see YieldResult).
    std::array<double, kCurvePoints> m_adShadingLimit{};
    std::array<bool, kCurvePoints> m_abShadingLimit{};

    // Fills the run's result with the series of one kind and the last day's curves.
    YieldResult Result(int kind, double yield) const;
    // A run's first steps: the series of its kind emptied, then Prepare.
    void Start(int kind);
    // The day values of the run's days into `values`, on two threads; false when stopped.
    bool ComputeDays(const std::vector<RunDay>& days, double* values, IYieldProgress* progress);
    // The end of a run whose later days another calculator computed: its last day and the
    // row shading it found.
    void TakeLastDayOf(const CYieldCalc& later);
    // The sun at the steps of the SPA record's date that can count into m_sunSteps.
    void CalculateSunSteps(SpaData& spa);
    // The sun's azimuth at every step of the last computed day.
    std::array<double, kDaySteps> LastDayAzimuths() const;
    // The stack's convertible power at an angle of incidence given by its cosine, or at
    // normal incidence.
    double ConvertiblePower(double cosAoi, bool normal) const;

    YieldInputs m_inputs;
    PanelField m_field;  // the field of m_inputs on its mount
    YieldPath m_path;
    CSpaInterface m_spa;  // works on m_inputs.m_site
    CStackPower m_stackPower;  // the optics of m_inputs.m_refraction
    double m_dNormalPower = 0;  // m_stackPower's convertible power at normal incidence
    std::optional<CStackPowerTable> m_table;  // m_stackPower tabulated, for month and year runs
    // The raw values of the three series (hours, days, months) as they are filled and the
    // last day's power.
    struct SeriesValues {
        std::array<double, kMaxYieldSlots> raw{};
        int values = 0;
    };
    std::array<SeriesValues, 3> m_aSeriesValues{};
    std::array<double, kDaySteps> m_adDayPower{};
};
