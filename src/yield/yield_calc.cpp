/*
 * Works out a panel field's energy for a day, month or year by stepping the sun through each day
 * and adding up what the panels convert. A run begins with Start, where Prepare fixes the
 * calibration on 21 March; ComputeDay then turns sun positions into step factors per group and
 * these into hourly and daily sums. Sums stay uncalibrated until the yield is passed to Result.
 * Day members are overwritten day by day, so a result carries the last day's curves, while shading
 * limits gather over the run. Longer runs can split their days between two calculators.
 */
#include "yield/yield_calc.h"

#include <numbers>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "optics/stack_optics.h"
#include "project/calendar.h"
#include "project/units.h"
#include "solar/spa_interface.h"
#include "solar/vector_math.h"
#include "yield/yield_progress.h"

CYieldCalc::CYieldCalc(const YieldInputs& inputs, YieldPath path, const FieldMount& mount)
    : m_inputs(inputs),
      m_field(m_inputs.m_site, m_inputs.m_yield, m_inputs.m_horizon, mount),
      m_path(path),
      m_stackPower(inputs.m_refraction) {
    // Normal incidence (cosine 1, sine 0) is worked out once here, and the fast path reuses it for
    // every step that counts as normal.
    m_dNormalPower = m_stackPower.ConvertiblePower(1, 0);
    // Points into m_inputs, which has to stay in place for as long as m_spa is used.
    m_spa.m_pParam = &m_inputs.m_site;
}

// Must run before any ComputeDay: it sets the day length, the calibration, the groups and a clean
// shading record.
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

    // One panel's energy over the 21 March day: from its rated power for type 0, from surface and
    // percentage efficiency for type 1. Other types have none, and Calibrate gives them the factor
    // 1.
    if (y.m_nSystemType == 0)
        m_dPanelDayEnergy = y.m_nRadiation / kRatingIrradiance * (y.m_nPmpp * m_dDayLength) / 1000;
    else if (y.m_nSystemType == 1)
        m_dPanelDayEnergy = y.m_nRadiation * y.m_dGrossSurface * y.m_nGrossEfficiency / 100 * m_dDayLength / 1000;
    else
        m_dPanelDayEnergy = 0;

    // Only the flags are cleared; a value in m_adShadingLimit counts only where its flag is set.
    m_abShadingLimit.fill(false);
    // Needs m_dPanelDayEnergy from above, and leaves the solar calculator filled for incidence, as
    // the days that follow need it.
    Calibrate();

    // The field's groups; the second of an "S" field has no panels.
    const std::vector<FieldGroup>& groups = m_field.Groups();
    m_aGroup[0].m_field = groups[0];
    m_aGroup[1].m_field = m_field.EastWest() ? groups[1] : FieldGroup{groups[0].name, 0, groups[0].azimuthDegrees,
                                                                        groups[0].azimuthRadians};
    m_aGroup[1].m_dDaySum = 0;
}

// Finds the factor that turns a sum of step values into energy: sunSteps steps, each worth the
// normal transmission, scale to exactly the panels' energy for the day. With 10 panels at 1.2, a
// transmission of 0.9 and 360 sun steps it is 12 / 324 ≈ 0.037.
void CYieldCalc::Calibrate() {
    const CYParam& y = m_inputs.m_yield;
    m_spa.FillInputs(SPA_WITH_INCIDENCE);
    SpaData& spa = m_spa.m_spa.m_data;
    spa.month = 3;
    spa.day = 21;
    // This overwrites m_sunSteps with 21 March; ComputeSunDay fills it again before a day is
    // computed.
    CalculateSunSteps(spa);
    int sunSteps = 0;
    for (int i = 0; i < m_sunSteps.count; ++i)
        if (m_sunSteps.zenith[i] < 90) ++sunSteps;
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
    m_dCalibration = m_field.TotalPanels() * m_dPanelDayEnergy / (normal.m_dTransmission * sunSteps);
}

// Fills m_sunSteps for the date in spa. The entries may be fewer than the day's steps, so step[i]
// tells which step of the day entry i belongs to. The slower path also changes the time of day in
// spa.
void CYieldCalc::CalculateSunSteps(SpaData& spa) {
    if (m_path == YieldPath::kFast) {
        // `own` is filled only without shared days; `shared` keeps a shared day alive while
        // SunSteps reads it.
        SpaGeocentricDay own;
        std::shared_ptr<const SpaGeocentricDay> shared;
        int code = 0;
        if (m_pSharedDays)
            shared = m_pSharedDays->Day(spa, code);
        else
            code = CSpa::GeocentricDay(spa, own);
        if (code == 0) code = CSpa::SunSteps(spa, shared ? *shared : own, m_sunSteps);
        if (code != 0) m_sunSteps.count = 0;  // the inputs were checked: no sun rather than a wrong one
        return;
    }
    // The zenith angle as the incidence on the horizontal surface.
    for (int k = 0; k < kDaySteps; ++k) {
        // Step 45 lies at 5400 s, which becomes 1:30; the last step becomes 24:00.
        const int seconds = SpaDayPath::kStepSeconds * k;
        spa.hour = seconds / 3600;
        spa.minute = seconds / 60 % 60;
        spa.second = 0;
        CSpa::Calculate(spa);
        m_sunSteps.step[k] = k;
        // Relies on the SPA_WITH_INCIDENCE fill made in Calibrate.
        m_sunSteps.zenith[k] = spa.incidence;
        m_sunSteps.azimuth[k] = spa.azimuth;
    }
    m_sunSteps.count = kDaySteps;
}

// Recomputes the whole day's path, because m_sunSteps may lack the night steps. It works on a copy
// of the solar data, so the calculator stays as it was. All zeros if no day has run or the
// calculation fails.
std::array<double, kDaySteps> CYieldCalc::LastDayAzimuths() const {
    std::array<double, kDaySteps> azimuths{};
    if (!m_lastDay) return azimuths;
    SpaData spa = m_spa.m_spa.m_data;
    spa.month = m_lastDay->monthIndex + 1;
    spa.day = m_lastDay->day;
    SpaDayPath path;
    if (CSpa::CalculateDay(spa, path) == 0) std::copy(path.azimuth, path.azimuth + kDaySteps, azimuths.begin());
    return azimuths;
}

// The fast path takes the table if Start built one, else the direct formula; the other path solves
// the whole stack at the angle. `normal` must be set for cosines near 1, since rounding can push
// them past 1, where the root and acos have no value.
double CYieldCalc::ConvertiblePower(double cosAoi, bool normal) const {
    if (m_path == YieldPath::kFast) {
        if (normal) return m_dNormalPower;
        // The sine as √((1 − c)(1 + c)) keeps digits near c = 1 that 1 − c² would lose.
        return m_table ? m_table->ConvertiblePower(cosAoi)
                       : m_stackPower.ConvertiblePower(cosAoi, std::sqrt((1 - cosAoi) * (1 + cosAoi)));
    }
    StackOptics optics;
    CalcStackOptics(m_inputs.m_refraction, normal ? 0 : std::acos(cosAoi), optics);
    return optics.m_dConvertiblePower;
}

// Sets the date, with the month counted from 0, and prepares what both groups share: the sun's
// steps and the sines and cosines of their zenith angles. It must come before ComputeGroupDay.
void CYieldCalc::ComputeSunDay(int year, int monthIndex, int day) {
    SpaData& spa = m_spa.m_spa.m_data;
    spa.year = year;
    spa.month = monthIndex + 1;
    spa.day = day;
    CalculateSunSteps(spa);
    m_lastDay = RunDay{monthIndex, day};
    const int n = m_sunSteps.count;
    std::array<double, kDaySteps> zenithRad{};
    for (int i = 0; i < n; ++i) zenithRad[i] = ToRadians(m_sunSteps.zenith[i]);
    vecmath::Sin(zenithRad.data(), m_adSinZenith.data(), n);
    vecmath::Cos(zenithRad.data(), m_adCosZenith.data(), n);
}

// Fills one group's day from the shared sun steps. m_adFactor keeps the plain step factor for the
// power curve, m_adWeighted the same weighted by the month's sunshine for the sums.
void CYieldCalc::ComputeGroupDay(int monthIndex, int g) {
    const CYParam& y = m_inputs.m_yield;
    const double sunshine = y.m_anSunshine[monthIndex];
    CPanelGroup& group = m_aGroup[g];
    const double groupAzimuthRad = group.m_field.azimuthRadians;
    const double panelElevationRad = m_field.TiltRadians();
    const double sinPanel = std::sin(panelElevationRad);
    const double cosPanel = std::cos(panelElevationRad);
    const int n = m_sunSteps.count;

    // The cosine of the sun's azimuth from the group's, over the day's steps at once.
    std::array<double, kDaySteps> cosAzimuth{};
    // The array first holds the angle differences and is then replaced by their cosines in place.
    // A tracker has a new surface at each step, so it needs none of this.
    if (!m_field.Tracking()) {
        for (int i = 0; i < n; ++i) cosAzimuth[i] = ToRadians(m_sunSteps.azimuth[i]) - groupAzimuthRad;
        vecmath::Cos(cosAzimuth.data(), cosAzimuth.data(), n);
    }

    // The steps left out are night: nothing.
    group.m_adFactor.fill(0);
    group.m_adWeighted.fill(0);
    group.m_dDaySum = 0;
    for (int i = 0; i < n; ++i) {
        if (!(m_sunSteps.zenith[i] < 90)) continue;
        // For fixed panels, cos θ = cos Δγ sin z sin β + cos z cos β. With the sun in the group's
        // azimuth at zenith 60° and a tilt of 30° it is 0.433 + 0.433 = 0.866, an incidence of
        // 30°.
        const double f = m_field.Tracking()
                             ? TrackerStepFactor(i, g)
                             : FixedStepFactor(i, g, cosAzimuth[i] * m_adSinZenith[i] * sinPanel + m_adCosZenith[i] * cosPanel);
        // Sunshine is a percentage: 40 with a factor of 0.8 gives 0.32.
        const double w = sunshine * f / 100;
        // Results go to the step of the day, not to the entry i, so that both groups' arrays line
        // up in ComputeDay.
        const int k = m_sunSteps.step[i];
        group.m_dDaySum += w;
        group.m_adFactor[k] = f;
        group.m_adWeighted[k] = w;
    }
}

// What a fixed panel converts at entry i, for the cosine of incidence c. Row shading comes last,
// so a shading limit is recorded only when the sun is in front of the panel and above the horizon
// profile.
double CYieldCalc::FixedStepFactor(int i, int g, double c) {
    const double azimuth = m_sunSteps.azimuth[i];
    const double zenith = m_sunSteps.zenith[i];
    const int h = PanelField::AzimuthIndex(azimuth);
    // Within a millionth of normal incidence the light counts as normal. The angle is below
    // 90° where its cosine is positive, the last few units in the last place above 0
    // decided by the angle itself.
    const bool normal = c > 0.999999;
    if (!(normal || c > 1e-15 || (c > 0 && std::acos(c) < std::numbers::pi / 2))) return 0;
    if (m_field.BehindHorizon(h, zenith)) return 0;
    const double f = ConvertiblePower(c, normal);
    return m_field.RowShading() ? f * RowShadingFactor(h, g, azimuth, zenith) : f;
}

// As FixedStepFactor, but the panel's surface is found anew from the sun's position.
double CYieldCalc::TrackerStepFactor(int i, int g) {
    const double azimuth = m_sunSteps.azimuth[i];
    const double zenith = m_sunSteps.zenith[i];
    const FieldGroup& group = m_aGroup[g].m_field;
    const GroupSurface surface = m_field.SurfaceFor(group, zenith, azimuth);
    const double c = surface.cosIncidence;
    const int h = PanelField::AzimuthIndex(azimuth);
    if (!(c > 0) || m_field.BehindHorizon(h, zenith)) return 0;
    if (m_field.RowShading()) {
        // Without a limit for this surface, the azimuth's earlier entry stays as it is.
        if (const std::optional<double> limit = m_field.TrackerShadingLimitOf(surface, azimuth)) {
            m_adShadingLimit[h] = *limit;
            m_abShadingLimit[h] = true;
        }
    }
    return ConvertiblePower(c, c > 0.999999) * m_field.RowsLitShare(group, surface, azimuth, zenith);
}

// Here i is the azimuth index, not a sun step. A later group or day with the sun at the same
// azimuth overwrites the limit.
double CYieldCalc::RowShadingFactor(int i, int g, double azimuth, double zenith) {
    const RowShade shade = m_field.ShadeOfRowsFor(m_aGroup[g].m_field, azimuth, zenith);
    m_adShadingLimit[i] = shade.m_dLimit;
    m_abShadingLimit[i] = true;
    return shade.m_dFactor;
}

// Returns the day's uncalibrated sum and leaves its hourly values and power curve in the members.
double CYieldCalc::ComputeDay(int year, int monthIndex, int day) {
    const bool eastWest = m_field.EastWest();
    ComputeSunDay(year, monthIndex, day);
    ComputeGroupDay(monthIndex, 0);
    if (eastWest) ComputeGroupDay(monthIndex, 1);

    const CPanelGroup& first = m_aGroup[0];
    const CPanelGroup& second = m_aGroup[1];
    // The groups are averaged, not added, because the calibration already multiplies by the total
    // number of panels: sums of 200 and 100 give 150.
    const double result = eastWest ? (first.m_dDaySum + second.m_dDaySum) / 2 : first.m_dDaySum;

    SeriesValues& hours = m_aSeriesValues[YIELD_DAY];
    double hourSum = 0;
    for (int k = 0; k < kDaySteps; ++k) {
        const double f = eastWest ? (first.m_adFactor[k] + second.m_adFactor[k]) / 2 : first.m_adFactor[k];
        const double w = eastWest ? (first.m_adWeighted[k] + second.m_adWeighted[k]) / 2 : first.m_adWeighted[k];
        hourSum += w;
        // The hour ends with its last step; step 720 (24:00) belongs to no hour.
        if (HourOfStep(k + 1) != HourOfStep(k)) {
            hours.raw[HourOfStep(k)] = hourSum;
            hours.values = HourOfStep(k) + 1;
            hourSum = 0;
        }
        m_adDayPower[k] = f;
    }
    return result;
}

// Adds up one month from its daily values, which must hold an entry for each of its days. The
// daily series is rewritten each time, so a year run ends with December's; entries past
// days.values may be left from a longer month.
void CYieldCalc::AddMonth(int monthIndex, const double* values) {
    double& total = m_adMonthTotal[monthIndex];
    SeriesValues& days = m_aSeriesValues[YIELD_MONTH];
    total = 0;
    for (int d = 1; d <= kMonthDays[monthIndex]; ++d) {
        total += values[d - 1];
        days.raw[d - 1] = values[d - 1];
        days.values = d;
    }
}

// Clears only the series this run produces, then prepares the calculator. The table has to exist
// before ComputeDays, which hands it to the second calculator.
void CYieldCalc::Start(int kind) {
    m_aSeriesValues[kind] = SeriesValues{};
    // A month's or a year's steps repay the table; a day's do not.
    if (m_path == YieldPath::kFast && kind != YIELD_DAY && !m_table) m_table.emplace(m_stackPower);
    Prepare();
}

// Gathers the finished run from the members, so it must come after the days are computed. The
// yield arrives already calibrated, while m_adRaw stays unscaled beside m_dCalibration.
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
    result.m_adSunAzimuth = LastDayAzimuths();
    result.m_adPower = m_adDayPower;
    result.m_adShadingLimit = m_adShadingLimit;
    result.m_abShadingLimit = m_abShadingLimit;
    return result;
}

YieldResult CYieldCalc::RunDayYield() {
    Start(YIELD_DAY);
    const CDate& date = m_inputs.m_site.m_date;
    // ComputeDay runs while the argument is evaluated, before Result reads what it leaves behind.
    return Result(YIELD_DAY, m_dCalibration * ComputeDay(date.m_nYear, date.m_nMonth, date.m_nDay));
}

std::optional<YieldResult> CYieldCalc::RunMonthYield(IYieldProgress* progress) {
    Start(YIELD_MONTH);
    const int month = m_inputs.m_site.m_date.m_nMonth;
    std::vector<RunDay> days;
    for (int d = 1; d <= kMonthDays[month]; ++d) days.push_back({month, d});
    std::vector<double> values(days.size());
    // A stopped run gives no result rather than a partial sum.
    if (!ComputeDays(days, values.data(), progress)) return std::nullopt;
    AddMonth(month, values.data());
    return Result(YIELD_MONTH, m_dCalibration * m_adMonthTotal[month]);
}

std::optional<YieldResult> CYieldCalc::RunYearYield(IYieldProgress* progress) {
    Start(YIELD_YEAR);
    std::vector<RunDay> days;
    for (int m = 0; m < 12; ++m)
        for (int d = 1; d <= kMonthDays[m]; ++d) days.push_back({m, d});
    std::vector<double> values(days.size());
    if (!ComputeDays(days, values.data(), progress)) return std::nullopt;

    SeriesValues& months = m_aSeriesValues[YIELD_YEAR];
    double yearTotal = 0;
    // `first` is the month's offset in the daily values: 0 for January, 31 for February. It must
    // advance before m does, or it would add the next month's length.
    for (int m = 0, first = 0; m < 12; first += kMonthDays[m], ++m) {
        AddMonth(m, values.data() + first);
        yearTotal += m_adMonthTotal[m];
        months.raw[m] = m_adMonthTotal[m];
        months.values = m + 1;
    }
    return Result(YIELD_YEAR, m_dCalibration * yearTotal);
}

namespace {

// The days of a run on two threads: each thread counts its computed days here, and the
// calling thread reports every day done, by either, in turn and asks after each whether
// to stop; both threads stop within the day they are computing.
class DayCount {
public:
    // `laterFinished` is true when there is no second thread, so that WaitForLater does not block.
    DayCount(int total, bool laterFinished, IYieldProgress* progress)
        : m_nTotal(total), m_bLaterFinished(laterFinished), m_pProgress(progress) {}

    // One more day done, by either thread.
    void Done() { Count(false); }
    // The second thread has done its last day, or stopped.
    void LaterFinished() { Count(true); }
    bool Stopped() const { return m_bStop; }

    // On the calling thread: the days done so far reported.
    void Report() {
        int now;
        {
            // The count is copied under the lock and reported outside it, so a slow progress
            // display does not hold up the other thread.
            std::lock_guard lock(m_mutex);
            now = m_nDone;
        }
        for (; m_nReported < now && !m_bStop; ++m_nReported) {
            // Without a progress the days still count as reported; otherwise WaitForLater would
            // keep waking for the same ones.
            if (!m_pProgress) continue;
            // The tenth of 31 days shows 1000 / 31 = 32 percent.
            m_pProgress->SetPosition((m_nReported + 1) * 100 / m_nTotal);
            if (m_pProgress->StopRequested()) m_bStop = true;
        }
    }

    // On the calling thread: reports the second thread's days as they come, until it ends.
    void WaitForLater() {
        for (bool finished = false; !finished;) {
            {
                std::unique_lock lock(m_mutex);
                // After a stop only the second thread's end wakes this. Report no longer advances
                // then, so unreported days would make the loop spin.
                m_dayDone.wait(lock, [&] { return m_bLaterFinished || (m_nDone > m_nReported && !m_bStop); });
                finished = m_bLaterFinished;
            }
            Report();
        }
    }

private:
    // The state changes under the lock, so a wait that is just beginning cannot miss it.
    void Count(bool finished) {
        {
            std::lock_guard lock(m_mutex);
            if (!finished) ++m_nDone;
            m_bLaterFinished = m_bLaterFinished || finished;
        }
        m_dayDone.notify_one();
    }

    int m_nTotal;
    std::mutex m_mutex;
    std::condition_variable m_dayDone;
    int m_nDone = 0;  // days computed by both; guarded by m_mutex
    bool m_bLaterFinished;  // guarded by m_mutex
    // Atomic because the second thread reads it without the lock.
    std::atomic<bool> m_bStop = false;
    int m_nReported = 0;  // the calling thread's own
    IYieldProgress* m_pProgress;
};

}  // namespace

// Fills values[i] for days[i] and returns false if stopped, with the values then incomplete.
bool CYieldCalc::ComputeDays(const std::vector<RunDay>& days, double* values, IYieldProgress* progress) {
    const int year = m_inputs.m_site.m_date.m_nYear;
    const int count = static_cast<int>(days.size());
    // The calling thread takes the larger half: 183 of 365 days, leaving 182. A single day needs
    // no second thread.
    const int split = m_nThreads > 1 ? (count + 1) / 2 : count;

    // The later days on a second calculator of the same inputs.
    std::optional<CYieldCalc> later;
    if (split < count) {
        later.emplace(m_inputs, m_path, m_field.Mounting());
        // Set before Prepare, whose calibration already uses the shared days.
        later->m_pSharedDays = m_pSharedDays;
        later->m_table = m_table;
        later->Prepare();
    }
    DayCount counted(count, split == count, progress);
    std::thread helper;
    // The threads write to separate ranges of `values`, below and from `split`, so these need no
    // lock.
    if (split < count) helper = std::thread([&] {
        for (int d = split; d < count && !counted.Stopped(); ++d) {
            values[d] = later->ComputeDay(year, days[d].monthIndex, days[d].day);
            counted.Done();
        }
        // Signalled after a stop as well, or WaitForLater would never return.
        counted.LaterFinished();
    });
    for (int d = 0; d < split && !counted.Stopped(); ++d) {
        values[d] = ComputeDay(year, days[d].monthIndex, days[d].day);
        counted.Done();
        counted.Report();
    }
    counted.WaitForLater();
    // Joined before `counted` and `later` go out of scope, since the thread may still be inside
    // its last notification.
    if (helper.joinable()) helper.join();
    counted.Report();
    if (counted.Stopped()) return false;
    // Only after the join, when nothing writes to the later calculator any more.
    if (later) TakeLastDayOf(*later);
    return true;
}

void CYieldCalc::TakeLastDayOf(const CYieldCalc& later) {
    // The run ends with the later calculator's last day; its row shading overwrites the
    // earlier days' as one calculator's later days would.
    m_lastDay = later.m_lastDay;
    m_adDayPower = later.m_adDayPower;
    m_aSeriesValues[YIELD_DAY] = later.m_aSeriesValues[YIELD_DAY];
    for (int i = 0; i < kCurvePoints; ++i) {
        // An azimuth the later days never recorded keeps the limit from the earlier ones.
        if (!later.m_abShadingLimit[i]) continue;
        m_adShadingLimit[i] = later.m_adShadingLimit[i];
        m_abShadingLimit[i] = true;
    }
}
