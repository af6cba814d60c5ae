/*
 * Rates how much of the sun's light a panel field gets, from a weather file's records or a
 * clear-sky model. Both entry points boil their source down to samples whose light is already
 * split into direct, sky and ground terms, so that a plane's irradiance is a short sum. Figures
 * then searches the best fixed plane over the samples, adds up monthly sums weighted by the
 * groups' panels, and divides only at the end. The sums are not energies: they have a meaning only
 * as ratios over the same samples.
 */
#include "weather/solar_access.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "project/civil_time.h"
#include "project/units.h"
#include "weather/site_sun.h"
#include "yield/panel_field.h"

namespace {

// A direction: east, north, up.
struct Direction {
    double x = 0, y = 0, z = 0;
};
// Azimuth runs from north over east: zenith 90 and azimuth 90 give (1, 0, 0). A plane's tilt and
// azimuth put in as zenith and azimuth give its normal.
Direction DirectionOf(double zenithDegrees, double azimuthDegrees) {
    const double z = ToRadians(zenithDegrees), a = ToRadians(azimuthDegrees);
    return {std::sin(z) * std::sin(a), std::sin(z) * std::cos(a), std::cos(z)};
}

// One instant's light, of which every plane's irradiance is made (W/m², or the clear-sky
// model's weights): the beam on a plane is beam × max(cos θ, 0); the sky
// max(0, isotropic (1 + cos β)/2 + circumsolar max(cos θ, 0) + band sin β), as
// SkyDiffuseOnPlane splits it; the ground ground × (1 − cos β)/2.
struct Sample {
    int month = 0;  // 0 … 11, in the project's local standard time
    double zenith = 0, azimuth = 0;
    Direction sun;
    double beam = 0, isotropic = 0, circumsolar = 0, band = 0, ground = 0;
};

// A fixed plane's unshaded irradiance.
double PlaneIrradiance(const Sample& s, double tiltDegrees, double azimuthDegrees) {
    const Direction n = DirectionOf(tiltDegrees, azimuthDegrees);
    const double c = std::max(n.x * s.sun.x + n.y * s.sun.y + n.z * s.sun.z, 0.0);
    const double beta = ToRadians(tiltDegrees);
    // Perez's horizon band can be negative, so the sky's sum as a whole is held at 0, not each
    // term.
    const double sky = std::max(0.0, s.isotropic * (1 + std::cos(beta)) / 2 + s.circumsolar * c + s.band * std::sin(beta));
    return s.beam * c + sky + s.ground * (1 - std::cos(beta)) / 2;
}

double YearIrradiance(const std::vector<Sample>& samples, double tilt, double azimuth) {
    double sum = 0;
    for (const Sample& s : samples) sum += PlaneIrradiance(s, tilt, azimuth);
    return sum;
}

// An irradiation of -1 lets the first plane tried win even when there are no samples and its sum
// is 0.
struct Plane {
    double tilt = 0, azimuth = 180, irradiation = -1;
};

// The fixed plane of the most irradiation over the samples: every 5° of tilt and azimuth,
// then every 1° and 0.1° about the best so far; the candidates given are tried too.
Plane BestPlane(const std::vector<Sample>& samples, const std::vector<Plane>& candidates) {
    Plane best;
    const auto tryPlane = [&](double tilt, double azimuth) {
        // On the 0.1° grid, whatever the steps' sums rounded.
        tilt = std::clamp(std::round(tilt * 10) / 10, 0.0, 90.0);
        // A step may cross north: 0 − 5 becomes 355, and 360 becomes 0.
        azimuth = std::fmod(std::round(azimuth * 10) / 10 + 360, 360);
        const double irradiation = YearIrradiance(samples, tilt, azimuth);
        // Only a strictly greater sum replaces the best. At tilt 0, where the azimuth has no
        // effect, the coarse grid therefore keeps azimuth 0.
        if (irradiation > best.irradiation) best = {tilt, azimuth, irradiation};
    };
    for (int t = 0; t <= 90; t += 5)
        for (int a = 0; a < 360; a += 5) tryPlane(t, a);
    for (const double step : {1.0, 0.1}) {
        // A copy, because tryPlane moves best while the loops still run around the old centre.
        const Plane centre = best;
        for (int i = -5; i <= 5; ++i)
            for (int j = -5; j <= 5; ++j) tryPlane(centre.tilt + i * step, centre.azimuth + j * step);
    }
    // The candidates are rounded to 0.1° like the rest: 32.46° is tried as 32.5°.
    for (const Plane& plane : candidates) tryPlane(plane.tilt, plane.azimuth);
    return best;
}

// The month (0 … 11) of an instant in the site's local standard time.
int MonthOf(const SiteSun& sun, UtcSeconds instant) {
    // In zone +1, 31 January 23:30 UTC is 1 February 0:30 and gives 1.
    return SecondsToCivil(instant + sun.ZoneHours() * 3600).month - 1;
}

// The figures of the field over the samples.
SolarAccessResult Figures(const YieldInputs& inputs, const FieldMount& mount, const std::vector<Sample>& samples) {
    const PanelField field(inputs.m_site, inputs.m_yield, inputs.m_horizon, mount);
    std::vector<Plane> own;
    if (!field.Tracking())
        for (const FieldGroup& group : field.Groups()) own.push_back({field.TiltDegrees(), group.azimuthDegrees});
    const Plane best = BestPlane(samples, own);

    struct Sums {
        double open = 0, shaded = 0, plane = 0, best = 0;
    };
    std::array<Sums, 12> months{};
    for (const Sample& s : samples) {
        Sums& m = months[s.month];
        m.best += PlaneIrradiance(s, best.tilt, best.azimuth);
        const bool hidden = field.BehindHorizon(PanelField::AzimuthIndex(s.azimuth), s.zenith);
        for (const FieldGroup& group : field.Groups()) {
            if (group.panels == 0) continue;
            // Groups count by their panels: 30 of 40 weigh 0.75.
            const double share = static_cast<double>(group.panels) / field.TotalPanels();
            const GroupSurface surface = field.SurfaceFor(group, s.zenith, s.azimuth);
            const double beam = s.zenith < 90 ? s.beam * std::max(surface.cosIncidence, 0.0) : 0;
            const double lit = hidden ? 0 : field.RowsLitShare(group, surface, s.azimuth, s.zenith);
            m.open += share * beam;
            m.shaded += share * beam * lit;
            // Taken without horizon or row shading, which solarAccess holds already: Tsrf would
            // otherwise count it twice.
            m.plane += share * PlaneIrradiance(s, surface.tiltDegrees, surface.azimuthDegrees);
        }
    }
    SolarAccessResult result;
    result.bestTilt = best.tilt;
    result.bestAzimuth = best.azimuth;
    const auto figures = [](const Sums& sums) {
        AccessFigures f;
        if (sums.open > 0) f.solarAccess = sums.shaded / sums.open;
        if (sums.best > 0) f.tof = sums.plane / sums.best;
        return f;
    };
    // The year is the ratio of the sums, not the mean of the months: 900 of 1000 in one month and
    // 50 of 100 in another give 950/1100 = 0.86, not 0.7.
    Sums year;
    for (int m = 0; m < 12; ++m) {
        result.months[m] = figures(months[m]);
        year.open += months[m].open;
        year.shaded += months[m].shaded;
        year.plane += months[m].plane;
        year.best += months[m].best;
    }
    result.year = figures(year);
    return result;
}

}  // namespace

std::optional<double> AccessFigures::Tsrf() const {
    if (!solarAccess || !tof) return std::nullopt;
    return *solarAccess * *tof;
}

SolarAccessResult WeatherSolarAccess(const YieldInputs& inputs, const WeatherFile& file, const WeatherOptions& options) {
    SiteSun sun(inputs.m_site);
    SolarAccessResult refused;
    refused.fromWeather = true;
    refused.refusal = CoverageRefusal(file, YIELD_YEAR, CalendarDateOf(inputs.m_site.m_date), sun.ZoneHours());
    if (!refused.refusal.empty()) return refused;
    std::vector<Sample> samples;
    for (const WeatherRecord& record : file.m_aRecords) {
        if (record.ghi <= 0 && record.dhi <= 0 && record.dni <= 0) continue;
        Sample s;
        if (!sun.At(record.sun, s.zenith, s.azimuth)) continue;
        s.month = MonthOf(sun, record.sun);
        s.sun = DirectionOf(s.zenith, s.azimuth);
        s.beam = s.zenith < 90 ? record.dni : 0;
        const int day = DayOfYear(record.sun);
        // Cosine 1 and tilt 0 turn the split into bare coefficients, which PlaneIrradiance scales
        // for each plane. With Hay–Davies, DHI 100, A 0.5 and cos z 0.5, circumsolar is 100 × 0.5
        // / 0.5 = 100, and a plane at cos θ 0.6 gets 60.
        const SkyDiffuse level = SkyDiffuseOnPlane(options.sky, record.dhi, record.dni, s.zenith, 1, 0, day);
        // The band goes with sin β, which is 0 on the level plane and 1 at 90°, so its coefficient
        // is read there.
        const SkyDiffuse upright = SkyDiffuseOnPlane(options.sky, record.dhi, record.dni, s.zenith, 1, 90, day);
        s.isotropic = level.isotropic;
        s.circumsolar = level.circumsolar;
        s.band = upright.horizon;
        s.ground = record.ghi * options.albedo;
        samples.push_back(s);
    }
    SolarAccessResult result = Figures(inputs, options.mount, samples);
    result.fromWeather = true;
    return result;
}

SolarAccessResult ClearSkySolarAccess(const YieldInputs& inputs, const FieldMount& mount) {
    SiteSun sun(inputs.m_site);
    const int year = inputs.m_site.m_date.m_nYear;
    // Every 10 minutes of local standard time from 0:05, through the year.
    const UtcSeconds start = CivilToSeconds(year, 1, 1, 0, 5, 0) - sun.ZoneHours() * 3600;
    // The end is exclusive: the last instant is 23:55 on 31 December. Taking the zone off turns
    // local time into UTC.
    const UtcSeconds end = CivilToSeconds(year + 1, 1, 1, 0, 0, 0) - sun.ZoneHours() * 3600;
    std::vector<Sample> samples;
    for (UtcSeconds t = start; t < end; t += 600) {
        Sample s;
        if (!sun.At(t, s.zenith, s.azimuth) || !(s.zenith < 90)) continue;
        s.month = MonthOf(sun, t);
        s.sun = DirectionOf(s.zenith, s.azimuth);
        // A weight, not W/m²: 60 percent gives 0.6. The sky and ground terms stay 0, so the sums
        // are beam × cos θ alone.
        s.beam = inputs.m_yield.m_anSunshine[s.month] / 100.0;
        samples.push_back(s);
    }
    return Figures(inputs, mount, samples);
}
