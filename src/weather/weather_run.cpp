#include "weather/weather_run.h"

#include <algorithm>
#include <cmath>

#include "optics/stack_optics.h"
#include "project/calendar.h"
#include "project/text.h"
#include "project/units.h"
#include "solar/spa_interface.h"
#include "yield/row_shading.h"
#include "yield/yield_configuration.h"
#include "yield/yield_progress.h"

namespace {

constexpr double kSiteTolerance = 0.05;  // degrees between the file's site and the project's
constexpr size_t kYearHours = 8760;      // the records of a year without 29 February

struct Group {
    char name;
    int panels;
    double azimuth;  // degrees from north through east
};

// Why the records, in the project's local standard time, cannot give the run of the kind
// for the date; empty when they can.
std::u16string CoverageRefusal(const WeatherFile& file, int kind, const CDate& date, double zoneHours) {
    bool months[12] = {}, day = false;
    for (const WeatherRecord& record : file.m_aRecords) {
        const CivilTime local = SecondsToCivil(record.sun + zoneHours * 3600);
        months[local.month - 1] = true;
        day = day || (local.month == date.m_nMonth + 1 && local.day == date.m_nDay);
    }
    const size_t count = file.m_aRecords.size();
    const bool allMonths = std::all_of(std::begin(months), std::end(months), [](bool m) { return m; });
    std::string needs;
    if (kind == YIELD_YEAR && (!allMonths || count < kYearHours))
        needs = "a year needs all twelve months.";
    else if (kind == YIELD_MONTH && !months[date.m_nMonth])
        needs = FormatUtf8("a month run needs %s.", kMonthNames[date.m_nMonth]);
    else if (kind == YIELD_DAY && !day)
        needs = FormatUtf8("a day run needs %d %s.", date.m_nDay, kMonthNames[date.m_nMonth]);
    if (needs.empty()) return {};
    const CivilTime first = SecondsToCivil(file.m_aRecords.front().sun + zoneHours * 3600);
    const CivilTime last = SecondsToCivil(file.m_aRecords.back().sun + zoneHours * 3600);
    return FormatText("The weather file covers %zu hours, %s to %s; %s", count, kMonthNames[first.month - 1],
                      kMonthNames[last.month - 1], needs.c_str());
}

}  // namespace

std::u16string SiteText(double latitude, double longitude) {
    return FormatText("%.3f %c, %.3f %c", std::fabs(latitude), latitude < 0 ? 'S' : 'N', std::fabs(longitude),
                      longitude < 0 ? 'W' : 'E');
}

CivilTime SetSpaInstant(SpaData& spa, UtcSeconds instant) {
    const CivilTime t = SecondsToCivil(instant);
    spa.year = t.year;
    spa.month = t.month;
    spa.day = t.day;
    spa.hour = t.hour;
    spa.minute = t.minute;
    spa.second = std::min(t.second, 59.999999);  // (a rounding never reaches the next minute)
    spa.timezone = 0;
    return t;
}

double PhotovoltaicEnergy(int panels, double pmpp, double ratingIrradiance, double poaEffective,
                          double cellTemperature, const WeatherOptions& options) {
    return panels * pmpp * poaEffective / ratingIrradiance * (1 + options.gamma * (cellTemperature - 25)) *
           (1 - options.loss) / 1000;
}

double ThermalEnergy(int panels, double grossSurface, double efficiencyPercent, double poaEffective) {
    return panels * grossSurface * efficiencyPercent / 100 * poaEffective / 1000;
}

std::optional<WeatherResult> RunWeatherYield(const YieldInputs& inputs, const WeatherFile& file, int kind,
                                             const WeatherOptions& options, bool hourly, IYieldProgress* progress) {
    const CYParam& y = inputs.m_yield;
    const CAParam& site = inputs.m_site;
    const YieldConfiguration configuration = ConfigurationOf(y);
    const RowGeometry rows = RowGeometryOf(y, configuration.m_dSeparation);
    std::vector<Group> groups;
    if (configuration.m_bEastWest) {
        groups = {{'E', configuration.m_nEastPanels, static_cast<double>(y.m_nPanelAzimuth)},
                  {'W', configuration.m_nWestPanels, static_cast<double>(configuration.m_nOppositeAzimuth)}};
    } else {
        groups = {{'S', configuration.m_nTotalPanels, static_cast<double>(y.m_nPanelAzimuth)}};
    }
    const int totalPanels = configuration.m_nTotalPanels;
    const bool thermal = y.m_nSystemType == 1;
    const double tilt = y.m_dPanelElevation;
    const double beta = ToRadians(tilt);

    // The stack's transmission relative to normal incidence: each record's beam at its angle,
    // the diffuse light averaged once over the sky and the ground the plate sees.
    const auto transmission = [&](double aoi) {
        StackOptics optics;
        CalcStackOptics(inputs.m_refraction, aoi, optics);
        return optics.m_dTransmission;
    };
    const double normal = transmission(0);
    const DiffuseOptics diffuse = DiffuseOpticsRatios(transmission, tilt);
    // The rows behind the first see less of the sky: the front row's upper edge stands ψ
    // above the middle of their panels.
    double skyViewOfRows = 1;
    if (y.m_bRowShading == 1 && y.m_nRows > 1) {
        const double psi = std::atan2(rows.m_dHeight / 2, rows.m_dSeparation + rows.m_dDepth / 2);
        const double behind = (1 + std::cos(beta + psi)) / (1 + std::cos(beta));
        skyViewOfRows = (1 + (y.m_nRows - 1) * behind) / y.m_nRows;
    }

    WeatherResult result;
    result.m_nKind = kind;
    result.m_nSlots = kYieldSlots[kind];
    CAParam siteForSun = site;
    CSpaInterface front;
    front.m_pParam = &siteForSun;
    front.FillInputs(SPA_ZENITH_AZIMUTH);
    SpaData& spa = front.m_spa.m_data;
    if (std::fabs(spa.latitude - file.m_dLatitude) > kSiteTolerance ||
        std::fabs(spa.longitude - file.m_dLongitude) > kSiteTolerance)
        result.m_strWarning = u"The weather file is for " + SiteText(file.m_dLatitude, file.m_dLongitude) +
                              u"; the project's site is " + SiteText(spa.latitude, spa.longitude) + u".";
    const double zoneHours = spa.timezone;
    spa.timezone = 0;
    result.m_strRefusal = CoverageRefusal(file, kind, site.m_date, zoneHours);
    if (!result.m_strRefusal.empty()) return result;
    const auto& horizon = inputs.m_horizon.m_aSamples;

    double effectiveWeighted = 0, temperatureWeighted = 0, ratedIrradiation = 0;
    const size_t count = file.m_aRecords.size();
    for (size_t r = 0; r < count; ++r) {
        const WeatherRecord& record = file.m_aRecords[r];
        // The day, month and hour of the project's local standard time its sun's instant lies in.
        const CivilTime local = SecondsToCivil(record.sun + zoneHours * 3600);
        if (kind != YIELD_YEAR && local.month != site.m_date.m_nMonth + 1) continue;
        if (kind == YIELD_DAY && local.day != site.m_date.m_nDay) continue;
        const int slot = kind == YIELD_DAY ? local.hour : kind == YIELD_MONTH ? local.day - 1 : local.month - 1;
        if (progress && r % 24 == 23) {
            progress->SetPosition(static_cast<int>((r + 1) * 100 / count));
            if (progress->StopRequested()) return std::nullopt;
        }

        const CivilTime sun = SetSpaInstant(spa, record.sun);
        if (CSpa::Calculate(spa) != 0) continue;
        const double zenith = spa.zenith, azimuth = spa.azimuth;
        const int dayOfYear =
            static_cast<int>((record.sun - CivilToSeconds(sun.year, 1, 1, 0, 0, 0)) / 86400) + 1;
        const double z = ToRadians(zenith);
        const bool up = zenith < 90;
        const bool behindHorizon = site.m_bApplyHorizonShading == 1 &&
                                   zenith >= horizon[std::clamp(RoundToInt(2 * azimuth), 0, kCurvePoints - 1)].m_dZenithDeg;
        ++result.m_nRecords;
        result.m_dGhi += record.ghi / 1000;

        for (const Group& group : groups) {
            if (group.panels == 0) continue;
            double delta = ToRadians(azimuth - group.azimuth);
            while (delta > std::numbers::pi) delta -= 2 * std::numbers::pi;
            while (delta <= -std::numbers::pi) delta += 2 * std::numbers::pi;
            const double cosAoi = std::cos(z) * std::cos(beta) + std::sin(z) * std::sin(beta) * std::cos(delta);
            // The share of the field the sun's direct light reaches.
            double shade = up && !behindHorizon ? 1 : 0;
            if (shade > 0 && y.m_bRowShading == 1) shade *= ShadeOfRows(rows, delta, zenith).m_dFactor;

            WeatherHour hour;
            hour.poaBeam = up ? record.dni * std::max(cosAoi, 0.0) * shade : 0;
            SkyDiffuse sky = SkyDiffuseOnPlane(options.sky, record.dhi, record.dni, zenith, cosAoi, tilt, dayOfYear);
            sky.circumsolar *= shade;
            sky.isotropic *= skyViewOfRows;
            hour.poaSky = sky.Total();
            hour.poaGround = GroundReflected(record.ghi, options.albedo, tilt);
            hour.poaGlobal = hour.poaBeam + hour.poaSky + hour.poaGround;
            const double aoi = std::acos(std::clamp(cosAoi, -1.0, 1.0));
            const double beamRatio = cosAoi > 0 && normal > 0 ? transmission(aoi) / normal : 0;
            hour.poaEffective =
                hour.poaBeam * beamRatio + hour.poaSky * diffuse.sky + hour.poaGround * diffuse.ground;
            hour.cellTemperature = FaimanCellTemperature(record.airTemperature, hour.poaGlobal, record.windSpeed);
            hour.energy = thermal ? ThermalEnergy(group.panels, y.m_dGrossSurface, y.m_nGrossEfficiency, hour.poaEffective)
                                  : PhotovoltaicEnergy(group.panels, y.m_nPmpp, y.m_nRadiation, hour.poaEffective,
                                                       hour.cellTemperature, options);

            const double share = static_cast<double>(group.panels) / totalPanels;
            result.m_dPoaGlobal += share * hour.poaGlobal / 1000;
            result.m_dPoaEffective += share * hour.poaEffective / 1000;
            effectiveWeighted += share * hour.poaEffective;
            temperatureWeighted += share * hour.poaEffective * hour.cellTemperature;
            result.m_dEnergy += hour.energy;
            result.m_adBars[slot] += hour.energy;
            result.m_nValues = std::max(result.m_nValues, slot + 1);
            if (hourly) {
                hour.stamp = record.stamp;
                hour.sun = record.sun;
                hour.zenith = zenith;
                hour.azimuth = azimuth;
                hour.ghi = record.ghi;
                hour.dni = record.dni;
                hour.dhi = record.dhi;
                hour.airTemperature = record.airTemperature;
                hour.windSpeed = record.windSpeed;
                hour.group = group.name;
                hour.aoi = ToDegrees(aoi);
                result.m_aHours.push_back(hour);
            }
        }
    }
    if (effectiveWeighted > 0) result.m_dCellTemperature = temperatureWeighted / effectiveWeighted;
    // The rated power (kW at the rating irradiance) over the plane's irradiation.
    const double ratedKw = thermal ? totalPanels * y.m_dGrossSurface * y.m_nGrossEfficiency / 100.0 * y.m_nRadiation / 1000
                                   : totalPanels * y.m_nPmpp / 1000.0;
    ratedIrradiation = ratedKw * result.m_dPoaGlobal / (y.m_nRadiation / 1000.0);
    if (ratedIrradiation > 0) result.m_dPerformanceRatio = result.m_dEnergy / ratedIrradiation;
    if (progress) progress->SetPosition(100);
    return result;
}
