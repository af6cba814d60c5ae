#include "weather/weather_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "project/calendar.h"
#include "project/text.h"
#include "project/units.h"
#include "weather/series_gaps.h"
#include "weather/site_sun.h"
#include "yield/field_optics.h"
#include "yield/panel_field.h"
#include "yield/yield_progress.h"

namespace {

constexpr double kSiteTolerance = 0.05;  // degrees between the file's site and the project's
constexpr size_t kYearHours = 8760;      // the records of a year without 29 February
constexpr size_t kEdgeHours = 24;  // the hours a series' year may lack at its ends

size_t HoursOfYear(int year) { return std::chrono::year{year}.is_leap() ? 8784 : 8760; }

}  // namespace

namespace {

// Each record's sun instant in local standard time of the zone (hours).
std::vector<CivilTime> LocalTimesOf(const WeatherFile& file, double zoneHours) {
    std::vector<CivilTime> times;
    times.reserve(file.m_aRecords.size());
    for (const WeatherRecord& record : file.m_aRecords) times.push_back(SecondsToCivil(record.sun + zoneHours * 3600));
    return times;
}

// The months of the flags as the messages name them: runs of months joined ("January to
// March, June and December").
std::string MonthsText(const bool (&months)[12]) {
    std::vector<std::string> runs;
    for (int m = 0; m < 12; ++m) {
        if (!months[m]) continue;
        int last = m;
        while (last + 1 < 12 && months[last + 1]) ++last;
        runs.push_back(last == m ? kMonthNames[m] : std::string(kMonthNames[m]) + " to " + kMonthNames[last]);
        m = last;
    }
    std::string text;
    for (size_t i = 0; i < runs.size(); ++i)
        text += (i == 0 ? "" : i + 1 == runs.size() ? " and " : ", ") + runs[i];
    return text;
}

// CoverageRefusal from the records' local times (a series': those of the run's year), each
// record an interval of stepHours. A month run needs every day of its month (February's
// first 28: typical years leave the 29th out).
std::u16string CoverageRefusalOf(const std::vector<CivilTime>& local, int kind, std::chrono::year_month_day date,
                                 double stepHours = 1, std::optional<int> year = std::nullopt) {
    const int month = static_cast<int>(static_cast<unsigned>(date.month()));
    const int dayOfMonth = static_cast<int>(static_cast<unsigned>(date.day()));
    bool months[12] = {}, day = false, days[31] = {};
    size_t count = 0;
    for (const CivilTime& t : local) {
        if (year && t.year != *year) continue;
        ++count;
        months[t.month - 1] = true;
        day = day || (t.month == month && t.day == dayOfMonth);
        if (t.month == month) days[t.day - 1] = true;
    }
    constexpr int kDaysOfMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool wholeMonth = std::all_of(days, days + kDaysOfMonth[month - 1], [](bool d) { return d; });
    const size_t hours = static_cast<size_t>(std::lround(count * stepHours));
    const bool allMonths = std::all_of(std::begin(months), std::end(months), [](bool m) { return m; });
    std::string needs;
    // A series' year may lack up to a day at its ends, where the file counts in another zone
    // than the project (the run tells it).
    const size_t slack = year ? kEdgeHours : 0, whole = year ? HoursOfYear(*year) : kYearHours;
    if (kind == YIELD_YEAR && (!allMonths || hours + slack < whole))
        needs = allMonths ? FormatUtf8("a year needs its %zu hours.", whole) : "a year needs all twelve months.";
    else if (kind == YIELD_MONTH && !months[month - 1])
        needs = FormatUtf8("a month run needs %s.", kMonthNames[month - 1]);
    else if (kind == YIELD_MONTH && !wholeMonth)
        needs = FormatUtf8("a month run needs every day of %s.", kMonthNames[month - 1]);
    else if (kind == YIELD_DAY && !day)
        needs = FormatUtf8("a day run needs %d %s.", dayOfMonth, kMonthNames[month - 1]);
    if (needs.empty()) return {};
    const std::string of = year ? FormatUtf8(" in %d", *year) : std::string();
    return FormatText("The weather file covers %zu hours of %s%s; %s", hours, MonthsText(months).c_str(), of.c_str(),
                      needs.c_str());
}

// Why a run of the period (its kind, the date's month and day, the series' year) cannot be
// made over the series' gaps, the first one in it named; empty where none lies in it.
std::u16string GapRefusal(const WeatherFile& file, int kind, std::chrono::year_month_day date, std::optional<int> year,
                          double zoneHours) {
    const int month = static_cast<int>(static_cast<unsigned>(date.month()));
    const int dayOfMonth = static_cast<int>(static_cast<unsigned>(date.day()));
    const auto inPeriod = [&](UtcSeconds stamp) {
        const CivilTime t = SecondsToCivil(stamp + zoneHours * 3600);
        return (!year || t.year == *year) && (kind == YIELD_YEAR || t.month == month) &&
               (kind != YIELD_DAY || t.day == dayOfMonth);
    };
    const auto utc = [](UtcSeconds stamp) {
        const CivilTime t = SecondsToCivil(stamp);
        return FormatUtf8("%04d-%02d-%02d %02d:%02d UTC", t.year, t.month, t.day, t.hour, t.minute);
    };
    for (const auto& [from, to] : file.m_aGaps)
        if (inPeriod(from) || inPeriod(to))
            return FormatText("The weather series misses its records from %s to %s: a run needs every record of its "
                              "period.",
                              utc(from).c_str(), utc(to).c_str());
    return {};
}

}  // namespace

std::optional<int> SeriesYearOf(const std::vector<CivilTime>& local, int dateYear, std::u16string& note) {
    if (local.empty()) return std::nullopt;
    std::map<int, size_t> years;
    for (const CivilTime& t : local) ++years[t.year];
    // The years held whole, by their count of records against the largest (a year's hours
    // shifted into the next by the project's time zone leave it a year of its own).
    size_t most = 0;
    for (const auto& [year, count] : years) most = std::max(most, count);
    std::vector<int> whole;
    for (const auto& [year, count] : years)
        if (count * 10 >= most * 9) whole.push_back(year);
    if (std::find(whole.begin(), whole.end(), dateYear) != whole.end() || whole.empty()) return dateYear;
    if (whole.size() > 1)
        note = FormatText("The weather series holds no %d: its first complete year, %d, is run.", dateYear, whole.front());
    return whole.front();
}

std::u16string CoverageRefusal(const WeatherFile& file, int kind, std::chrono::year_month_day date, double zoneHours) {
    const std::vector<CivilTime> local = LocalTimesOf(file, zoneHours);
    std::u16string note;
    const std::optional<int> year =
        file.m_bTypical ? std::nullopt : SeriesYearOf(local, static_cast<int>(date.year()), note);
    const std::u16string gap = GapRefusal(file, kind, date, year, zoneHours);
    return gap.empty() ? CoverageRefusalOf(local, kind, date, file.m_dStepMinutes / 60, year) : gap;
}

std::u16string SiteText(double latitude, double longitude) {
    return FormatText("%.3f %c, %.3f %c", std::fabs(latitude), latitude < 0 ? 'S' : 'N', std::fabs(longitude),
                      longitude < 0 ? 'W' : 'E');
}

std::u16string WeatherChoicesRefusal(const WeatherOptions& weather, const CYParam& yield, bool losses) {
    const bool thermal = yield.m_nSystemType != 0;
    if (thermal && (weather.bifacial.on || weather.chain.on))
        return u"Bifacial panels and the module and inverter models are photovoltaic; this field's panels are "
               u"thermal collectors.";
    if (thermal && losses)
        return u"The loss diagram follows a photovoltaic field's energy to the grid; this field's panels are "
               u"thermal collectors.";
    if (!thermal && weather.collector)
        return u"A collector curve is a thermal collector's; this field's panels are photovoltaic.";
    return {};
}

namespace {

// One weather run: the project's field and its optics under a file's records, step by step.
class WeatherRun {
public:
    WeatherRun(const YieldInputs& inputs, const WeatherFile& file, int kind, const WeatherOptions& options, bool hourly,
               const RunSetup& setup)
        : m_inputs(inputs), m_file(file), m_nKind(kind), m_options(options), m_bHourly(hourly), m_path(setup.path),
          m_dStepHours(file.m_dStepMinutes / 60),
          m_field(inputs.m_site, inputs.m_yield, inputs.m_horizon, options.mount),
          m_optics(setup.frontStack ? setup.frontStack
                                    : std::make_shared<const StackRatios>(inputs.m_refraction, options.optics,
                                                                          options.glassAbsorption,
                                                                          setup.path == YieldPath::kFast),
                   inputs.m_yield.m_dPanelElevation, m_field.Tracking(), m_field.SteepestTiltDegrees()),

          m_date(CalendarDateOf(inputs.m_site.m_date)),
          m_sun(inputs.m_site) {
        m_result.m_nKind = kind;
        m_result.m_nSlots = kYieldSlots[kind];
        // The field's inverter, when the chain is chosen: its rating from the rated DC power.
        if (options.chain.on && inputs.m_yield.m_nSystemType == 0)
            m_inverter = InverterFor(m_field.RatedPowerKw() * 1000, options.chain.dcAcRatio);
        // A rear of no efficiency is a monofacial panel's: nothing of it is computed.
        if (options.bifacial.on && options.bifacial.bifaciality > 0 && inputs.m_yield.m_nSystemType == 0)
            m_rearOptics.emplace(setup.rearStack
                                     ? setup.rearStack
                                     : std::make_shared<const StackRatios>(RearStack(inputs.m_refraction),
                                                                           options.optics, options.glassAbsorption,
                                                                           setup.path == YieldPath::kFast),
                                 inputs.m_yield.m_dPanelElevation, m_field.Tracking(), m_field.SteepestTiltDegrees());
    }

    std::optional<WeatherResult> Run(IYieldProgress* progress) {
        CompareSites();
        // The file's sun keeps each zone's local times for the runs that share it.
        if (m_path == YieldPath::kFast) {
            m_fileSun = m_file.m_sun;
            if (!m_fileSun || !m_fileSun->Holds(m_file)) m_fileSun = SunOfRecords(m_file);
        }
        std::vector<CivilTime> own;
        if (!m_fileSun) own = LocalTimesOf(m_file, m_sun.ZoneHours());
        m_pLocal = m_fileSun ? &m_fileSun->LocalTimes(m_sun.ZoneHours()) : &own;
        // A series runs on one of its years: the date's, its only one, or its first complete one.
        std::u16string note;
        if (!m_file.m_bTypical) m_optYear = SeriesYearOf(*m_pLocal, static_cast<int>(m_date.year()), note);
        if (!note.empty()) m_result.m_strWarning += (m_result.m_strWarning.empty() ? u"" : u"\n") + note;
        const std::vector<UtcSeconds> missing = m_options.skipGaps ? MissingInstants(m_file) : std::vector<UtcSeconds>{};
        m_result.m_strRefusal = Refusal(missing);
        if (!m_result.m_strRefusal.empty()) return m_result;
        NoteLeftOut(missing);
        NoteShortYear(missing);
        const size_t count = m_file.m_aRecords.size();
        if (m_path == YieldPath::kFast) TakeSunsFromSpan();
        for (size_t r = 0; r < count; ++r) {
            if (progress && r % 24 == 23) {
                progress->SetPosition(static_cast<int>((r + 1) * 100 / count));
                if (progress->StopRequested()) return std::nullopt;
            }
            TakeRecord(m_file.m_aRecords[r], r);
        }
        Finish();
        if (progress) progress->SetPosition(100);
        return m_result;
    }

private:
    // The file's own warnings, and one where the file's site is not the project's, a line each.
    void CompareSites() {
        std::vector<std::u16string> warnings = m_file.m_aWarnings;
        if (std::fabs(m_sun.Latitude() - m_file.m_dLatitude) > kSiteTolerance ||
            std::fabs(m_sun.Longitude() - m_file.m_dLongitude) > kSiteTolerance)
            warnings.push_back(u"The weather file is for " + SiteText(m_file.m_dLatitude, m_file.m_dLongitude) +
                               u"; the project's site is " + SiteText(m_sun.Latitude(), m_sun.Longitude()) + u".");
        for (const std::u16string& warning : warnings)
            m_result.m_strWarning += (m_result.m_strWarning.empty() ? u"" : u"\n") + warning;
    }

    // The slot of the run's series the record's sun instant falls in (the project's local
    // standard time), or nothing for a record outside the run's day or month.
    std::optional<int> SlotOf(size_t index) const {
        const CivilTime& local = (*m_pLocal)[index];
        if (!InPeriod(local)) return std::nullopt;
        return m_nKind == YIELD_DAY ? local.hour : m_nKind == YIELD_MONTH ? local.day - 1 : local.month - 1;
    }

    // Whether the local standard time lies in the run's year, month or day.
    bool InPeriod(const CivilTime& local) const {
        if (m_optYear && local.year != *m_optYear) return false;
        if (m_nKind != YIELD_YEAR && local.month != static_cast<int>(static_cast<unsigned>(m_date.month()))) return false;
        return m_nKind != YIELD_DAY || local.day == static_cast<int>(static_cast<unsigned>(m_date.day()));
    }

    // Whether the run may be made: a gap in its period refused (unless left out), then the
    // period's coverage, the left-out records counting as covered.
    std::u16string Refusal(const std::vector<UtcSeconds>& missing) const {
        if (!m_options.skipGaps)
            if (std::u16string gap = GapRefusal(m_file, m_nKind, m_date, m_optYear, m_sun.ZoneHours()); !gap.empty())
                return gap;
        if (missing.empty()) return CoverageRefusalOf(*m_pLocal, m_nKind, m_date, m_dStepHours, m_optYear);
        std::vector<CivilTime> covered = *m_pLocal;
        for (const UtcSeconds instant : missing) covered.push_back(SecondsToCivil(instant + m_sun.ZoneHours() * 3600));
        return CoverageRefusalOf(covered, m_nKind, m_date, m_dStepHours, m_optYear);
    }

    // A series' year run on fewer hours than its year holds (its ends in another zone), told;
    // the gaps' records left out count as held (told on their own).
    void NoteShortYear(const std::vector<UtcSeconds>& missing) {
        if (m_nKind != YIELD_YEAR || !m_optYear) return;
        size_t count = 0;  // the records of the year, and its gaps' left out
        for (const CivilTime& local : *m_pLocal) count += InPeriod(local) ? 1 : 0;
        for (const UtcSeconds instant : missing)
            count += InPeriod(SecondsToCivil(instant + m_sun.ZoneHours() * 3600)) ? 1 : 0;
        const size_t hours = static_cast<size_t>(std::lround(count * m_dStepHours)), whole = HoursOfYear(*m_optYear);
        if (hours < whole)
            m_result.m_strWarning += (m_result.m_strWarning.empty() ? u"" : u"\n") +
                                     FormatText("The weather series holds %zu of %d's %zu hours in the project's time "
                                                "zone: the %zu at the year's ends are left out.",
                                                hours, *m_optYear, whole, whole - hours);
    }

    // The share of the period's clear-sky irradiation that the left-out records would have
    // stood for, told as a warning where any lies in the period.
    void NoteLeftOut(const std::vector<UtcSeconds>& missing) {
        double total = 0, left = 0;
        size_t count = 0;
        for (size_t r = 0; r < m_file.m_aRecords.size(); ++r)
            if (InPeriod((*m_pLocal)[r])) total += ClearSkyGhi(m_file.m_aRecords[r].sun, m_sun.Latitude(), m_sun.Longitude());
        for (const UtcSeconds instant : missing)
            if (InPeriod(SecondsToCivil(instant + m_sun.ZoneHours() * 3600))) {
                const double clear = ClearSkyGhi(instant, m_sun.Latitude(), m_sun.Longitude());
                left += clear;
                total += clear;
                ++count;
            }
        if (count == 0) return;
        m_result.m_strWarning += (m_result.m_strWarning.empty() ? u"" : u"\n") +
                                 FormatText("The run leaves out the series' %zu missing records: %.2f %% of the "
                                            "period's clear-sky irradiation.",
                                            count, total > 0 ? 100 * left / total : 0.0);
    }

    // The fast path's suns of the records with light, from the file's geocentric sun (or one
    // made for this run where the file has none for its records as they stand); where the site
    // is refused, each record's exact sun as the reference takes it.
    void TakeSunsFromSpan() {
        const std::shared_ptr<const WeatherSun>& sun = m_fileSun;
        if (!sun) return;
        // Only the records with light: a dark one gives nothing wherever the sun stands.
        std::vector<size_t> lit;
        m_aSunIndex.assign(m_file.m_aRecords.size(), kDark);
        for (size_t r = 0; r < m_file.m_aRecords.size(); ++r) {
            const WeatherRecord& record = m_file.m_aRecords[r];
            if (m_bHourly || record.ghi != 0 || record.dni != 0 || record.dhi != 0) {
                m_aSunIndex[r] = lit.size();
                lit.push_back(r);
            }
        }
        if (!m_sun.AtGeocentric(sun->atInstants, lit, m_aZenith, m_aAzimuth)) m_aSunIndex.clear();
    }

    std::optional<IntervalSun> SunOf(const WeatherRecord& record, size_t index) {
        double zenith = 0, azimuth = 0;
        if (index < m_aSunIndex.size()) {
            zenith = m_aZenith[m_aSunIndex[index]];
            azimuth = m_aAzimuth[m_aSunIndex[index]];
        } else if (!m_sun.At(record.sun, zenith, azimuth)) {
            return std::nullopt;
        }
        return IntervalSunOf(zenith, azimuth, record.sun, m_options.sky);
    }

    void TakeRecord(const WeatherRecord& record, size_t index) {
        const std::optional<int> slot = SlotOf(index);
        if (!slot) return;
        // A dark hour gives nothing wherever the sun stands, and one without diffuse light
        // with the sun down nothing either: the fast path only counts them.
        const bool dark = index < m_aSunIndex.size() && m_aSunIndex[index] == kDark;
        const std::optional<IntervalSun> sun = dark ? std::optional<IntervalSun>(IntervalSun{}) : SunOf(record, index);
        if (!sun) return;
        ++m_result.m_nRecords;
        if (dark || (m_path == YieldPath::kFast && !m_bHourly && sun->zenith >= 90 && record.ghi == 0 &&
                     record.dhi == 0)) {
            m_result.m_nValues = std::max(m_result.m_nValues, *slot + 1);
            return;
        }
        m_result.m_dGhi += record.ghi / 1000 * m_dStepHours;
        const PreparedField prepared{m_field, m_inputs.m_yield, m_optics, m_rearOptics ? &*m_rearOptics : nullptr,
                                     m_inverter ? &*m_inverter : nullptr};
        const IntervalStages stages = IntervalPhysics(record, *sun, prepared, m_options, m_bHourly);
        m_result.m_dClipping += stages.clipped * m_dStepHours;
        if (Photovoltaic()) m_result.m_losses[LossStage::kInverter] += stages.inverterUnclipped * m_dStepHours;
        for (size_t g = 0; g < m_field.Groups().size(); ++g) {
            if (!stages.groups[g]) continue;
            const FieldGroup& group = m_field.Groups()[g];
            if (Photovoltaic()) AddStages(group, *stages.groups[g]);
            Accumulate(group, stages.groups[g]->hour, *slot);
            if (m_bHourly) KeepHour(stages.groups[g]->hour, group, record, *sun);
        }
    }

    bool Photovoltaic() const { return m_inputs.m_yield.m_nSystemType == 0; }

    // The group's interval into the loss diagram's stages up to the DC losses, kWh: the light
    // as the energy of the group's panels at their rating, then the module's power at 25 °C
    // and at its temperature, then the DC energy.
    void AddStages(const FieldGroup& group, const GroupStages& stages) {
        const CYParam& y = m_inputs.m_yield;
        const double rated = group.panels * y.m_nPmpp / kStcIrradiance / 1000;  // kWh per W/m² of an hour
        LossDiagram& d = m_result.m_losses;
        d[LossStage::kGlobalHorizontal] += rated * stages.ghi * m_dStepHours;
        d[LossStage::kPlane] += rated * stages.plane * m_dStepHours;
        d[LossStage::kHorizon] += rated * stages.horizon * m_dStepHours;
        d[LossStage::kRows] += rated * stages.rows * m_dStepHours;
        d[LossStage::kDiffuseShading] += rated * stages.diffuseShading * m_dStepHours;
        d[LossStage::kOptics] += rated * stages.optics * m_dStepHours;
        d[LossStage::kBifacial] += rated * stages.cells * m_dStepHours;
        d[LossStage::kNominal] += rated * stages.cells * m_dStepHours;
        d[LossStage::kIrradianceLevel] += stages.powerAt25 * m_dStepHours;
        d[LossStage::kTemperature] += stages.powerAtTemperature * m_dStepHours;
        d[LossStage::kDcLosses] += stages.hour.dcEnergy * m_dStepHours;
    }

    // The hour into the run's sums: the plane's irradiation as the mean of the groups by
    // their panels, the energy into the run and its slot.
    void Accumulate(const FieldGroup& group, const WeatherHour& hour, int slot) {
        const double share = static_cast<double>(group.panels) / m_field.TotalPanels();
        // (Each record an interval of m_dStepHours: its irradiances and powers times that.)
        m_result.m_dPoaGlobal += share * hour.poaGlobal / 1000 * m_dStepHours;
        m_result.m_dPoaEffective += share * hour.poaEffective / 1000 * m_dStepHours;
        m_result.m_dPoaBack += share * hour.poaBack / 1000 * m_dStepHours;
        m_dFrontEffective += share * hour.poaEffective;
        m_dRearGain += share * m_options.bifacial.bifaciality * hour.poaBackEffective *
                       (1 - m_options.bifacial.rearLossPercent / 100);
        m_dEffectiveWeighted += share * hour.poaEffective;
        m_dTemperatureWeighted += share * hour.poaEffective * hour.cellTemperature;
        m_result.m_dEnergy += hour.energy * m_dStepHours;
        m_result.m_dDcEnergy += hour.dcEnergy * m_dStepHours;
        m_result.m_adBars[slot] += hour.energy * m_dStepHours;
        m_result.m_nValues = std::max(m_result.m_nValues, slot + 1);
    }

    void KeepHour(WeatherHour hour, const FieldGroup& group, const WeatherRecord& record, const IntervalSun& sun) {
        hour.energy *= m_dStepHours;  // kWh of the interval
        hour.dcEnergy *= m_dStepHours;
        hour.stamp = record.stamp;
        hour.sun = record.sun;
        hour.zenith = sun.zenith;
        hour.azimuth = sun.azimuth;
        hour.ghi = record.ghi;
        hour.dni = record.dni;
        hour.dhi = record.dhi;
        hour.airTemperature = record.airTemperature;
        hour.windSpeed = record.windSpeed;
        hour.group = group.name;
        m_result.m_aHours.push_back(hour);
    }

    // The cell temperature's mean weighted by the effective irradiance, and the performance
    // ratio: the energy over the rated power (kW at 1 kW/m²) times the plane's irradiation.
    void Finish() {
        // The last stages are the figures of the run themselves: the milestones stand where
        // the stages before them end.
        LossDiagram& losses = m_result.m_losses;
        losses.bifacial = m_rearOptics.has_value();
        losses[LossStage::kClipping] = losses[LossStage::kAc] = Photovoltaic() ? m_result.m_dEnergy : 0;
        if (m_dEffectiveWeighted > 0) m_result.m_dCellTemperature = m_dTemperatureWeighted / m_dEffectiveWeighted;
        if (m_dFrontEffective > 0) m_result.m_dBifacialGain = m_dRearGain / m_dFrontEffective;
        const double ratedIrradiation = m_field.RatedPowerKw() * m_result.m_dPoaGlobal;
        if (ratedIrradiation > 0) m_result.m_dPerformanceRatio = m_result.m_dEnergy / ratedIrradiation;
    }

    const YieldInputs& m_inputs;
    const WeatherFile& m_file;
    int m_nKind;
    WeatherOptions m_options;
    bool m_bHourly;
    YieldPath m_path;
    double m_dStepHours;          // each record's interval, hours
    std::optional<int> m_optYear;  // a series': the year it runs on
    PanelField m_field;
    FieldOptics m_optics;
    std::optional<FieldOptics> m_rearOptics;  // bifacial panels' rear: the stack without its coatings
    std::optional<Inverter> m_inverter;       // the chain's
    std::chrono::year_month_day m_date;  // the run's day, or a day of its month or year
    SiteSun m_sun;  // the exact sun at each record, at the project's site
    std::shared_ptr<const WeatherSun> m_fileSun;  // the fast path's: the file's, or one made for the run
    const std::vector<CivilTime>* m_pLocal = nullptr;  // each record's sun instant in local standard time
    // The fast path's suns, degrees, of the records with light; m_aSunIndex says which is a
    // record's (kDark for a record without light).
    static constexpr size_t kDark = static_cast<size_t>(-1);
    std::vector<double> m_aZenith, m_aAzimuth;
    std::vector<size_t> m_aSunIndex;
    double m_dEffectiveWeighted = 0, m_dTemperatureWeighted = 0;
    double m_dFrontEffective = 0, m_dRearGain = 0;  // W/m² summed: the bifacial gain's terms
    WeatherResult m_result;
};

}  // namespace

RunSetup SharedStacks(const CRParam& stack, const WeatherOptions& options, YieldPath path) {
    const bool tabulated = path == YieldPath::kFast;
    RunSetup setup;
    setup.path = path;
    setup.frontStack = std::make_shared<const StackRatios>(stack, options.optics, options.glassAbsorption, tabulated);
    setup.rearStack =
        std::make_shared<const StackRatios>(RearStack(stack), options.optics, options.glassAbsorption, tabulated);
    return setup;
}

CRParam RearStack(const CRParam& front) {
    CRParam rear = front;
    rear.m_bPanelArc = 0;
    rear.m_bCellArc = 0;
    return rear;
}

std::optional<WeatherResult> RunWeatherYield(const YieldInputs& inputs, const WeatherFile& file, int kind,
                                             const WeatherOptions& options, bool hourly, IYieldProgress* progress,
                                             const RunSetup& setup) {
    return WeatherRun(inputs, file, kind, options, hourly, setup).Run(progress);
}
