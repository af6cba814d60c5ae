/*
 * Splits the diffuse sky light on a tilted plane into isotropic, circumsolar and horizon parts,
 * and adds ground reflection and cell temperature. SkySunOf works out what depends on the sun
 * alone, so one result can serve several planes; SkyDiffuseOnPlane then combines it with the tilt
 * and the incidence angle. Both must be given the same model, since SkySunOf fills in only what
 * that model needs.
 */
#include "weather/sky_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <numbers>

#include "project/units.h"

namespace {

// Perez 1990, table 6, all sites composite: f11 f12 f13 f21 f22 f23 per sky-clearness bin.
constexpr double kPerez[8][6] = {
    {-0.008, 0.588, -0.062, -0.060, 0.072, -0.022}, {0.130, 0.683, -0.151, -0.019, 0.066, -0.029},
    {0.330, 0.487, -0.221, 0.055, -0.064, -0.026},  {0.568, 0.187, -0.295, 0.109, -0.152, -0.014},
    {0.873, -0.392, -0.362, 0.226, -0.462, 0.001},  {1.132, -1.237, -0.412, 0.288, -0.823, 0.056},
    {1.060, -1.600, -0.359, 0.264, -1.127, 0.131},  {0.678, -0.327, -0.250, 0.156, -1.377, 0.251}};
// The upper edges of the sky-clearness bins 1 … 7 (bin 8 has none).
constexpr double kClearnessEdges[7] = {1.065, 1.23, 1.5, 1.95, 2.8, 4.5, 6.2};
// Goes with a zenith angle in radians, as the clearness formula below uses it.
constexpr double kKappa = 1.041;

// Kasten and Young's air mass at the zenith angle z (degrees) of the cosine given.
double AirMass(double zenithDegrees, double cosZenith) {
    // The power needs a zenith below 96.07995°; beyond it the base turns negative and the result
    // is NaN. At 60° the air mass is about 1.994.
    return 1 / (cosZenith + 0.50572 * std::pow(96.07995 - zenithDegrees, -1.6364));
}

}  // namespace

// The horizon part can be negative, so the sum is held at 0.
double SkyDiffuse::Total() const { return std::max(0.0, isotropic + circumsolar + horizon); }

double ExtraterrestrialIrradiance(int dayOfYear) {
    return 1367 * (1 + 0.033 * std::cos(2 * std::numbers::pi * dayOfYear / 365));
}

double RelativeAirMass(double zenithDegrees) { return AirMass(zenithDegrees, std::cos(ToRadians(zenithDegrees))); }

SkySun SkySunOf(SkyModel model, double zenithDegrees, int dayOfYear) {
    SkySun sun;
    sun.zenithDegrees = zenithDegrees;
    // The remaining fields keep their defaults here; SkyDiffuseOnPlane leaves by the same
    // condition before reading them.
    if (model == SkyModel::kIsotropic || zenithDegrees >= 90) return sun;
    // The day's value from a table of the year's days, made once: the same figures.
    static const std::array<double, 367> kDays = [] {
        std::array<double, 367> days{};
        for (int d = 0; d < 367; ++d) days[d] = ExtraterrestrialIrradiance(d);
        return days;
    }();
    sun.extraterrestrial = dayOfYear >= 0 && dayOfYear < 367 ? kDays[dayOfYear] : ExtraterrestrialIrradiance(dayOfYear);
    sun.cosZenith = std::cos(ToRadians(zenithDegrees));
    if (model == SkyModel::kPerez) sun.airMass = AirMass(zenithDegrees, sun.cosZenith);
    return sun;
}

SkyDiffuse SkyDiffuseOnPlane(SkyModel model, double dhi, double dni, double zenithDegrees, double cosIncidence,
                             double tiltDegrees, int dayOfYear) {
    return SkyDiffuseOnPlane(model, dhi, dni, SkySunOf(model, zenithDegrees, dayOfYear), cosIncidence,
                             PlaneTiltOf(tiltDegrees));
}

SkyDiffuse SkyDiffuseOnPlane(SkyModel model, double dhi, double dni, const SkySun& sun, double cosIncidence,
                             const PlaneTilt& tilt) {
    SkyDiffuse sky;
    // Also keeps the clearness below from dividing by zero.
    if (dhi <= 0) return sky;
    // The share of the sky dome the plane sees: 1 lying flat, 0.5 upright.
    const double iso = (1 + tilt.cos) / 2;
    const double zenithDegrees = sun.zenithDegrees;
    if (model == SkyModel::kIsotropic || zenithDegrees >= 90) {
        sky.isotropic = dhi * iso;
        return sky;
    }
    const double e0 = sun.extraterrestrial;
    const double cosZenith = sun.cosZenith;
    if (model == SkyModel::kHayDavies) {
        // The beam's share of its extraterrestrial value decides how much diffuse light is treated
        // as coming from the sun's direction; the rest stays isotropic.
        const double a = dni / e0;
        const double rb = std::max(cosIncidence, 0.0) / std::max(cosZenith, 0.01745);
        sky.circumsolar = dhi * a * rb;
        sky.isotropic = dhi * (1 - a) * iso;
        return sky;
    }
    const double z = ToRadians(zenithDegrees);
    const double kz3 = kKappa * z * z * z;
    // With dhi 100, dni 500 and the sun at 60°, kz3 is about 1.195 and the clearness (6 + 1.195) /
    // 2.195 = 3.28. The first edge above that is 4.5, at index 5, so the sixth row applies.
    const double clearness = ((dhi + dni) / dhi + kz3) / (1 + kz3);
    const double brightness = dhi * sun.airMass / e0;
    const int bin = static_cast<int>(std::upper_bound(std::begin(kClearnessEdges), std::end(kClearnessEdges), clearness) -
                                     std::begin(kClearnessEdges));
    // The first bin whose upper edge lies above ε (an ε on an edge belongs to the bin above).
    const double* f = kPerez[bin];
    // Only the circumsolar coefficient is held at 0; f2 keeps its sign.
    const double f1 = std::max(0.0, f[0] + f[1] * brightness + f[2] * z);
    const double f2 = f[3] + f[4] * brightness + f[5] * z;
    const double a = std::max(0.0, cosIncidence);
    // The floor at 85° stops the ratio from growing without bound near sunset.
    const double b = std::max(std::cos(ToRadians(85.0)), cosZenith);
    sky.isotropic = dhi * (1 - f1) * iso;
    sky.circumsolar = dhi * f1 * a / b;
    sky.horizon = dhi * f2 * tilt.sin;
    return sky;
}

double GroundReflected(double ghi, double albedo, double tiltDegrees) {
    return GroundReflected(ghi, albedo, PlaneTiltOf(tiltDegrees));
}

// A flat plane gets nothing from the ground, an upright one half of ghi times albedo.
double GroundReflected(double ghi, double albedo, const PlaneTilt& tilt) { return ghi * albedo * (1 - tilt.cos) / 2; }

double FaimanCellTemperature(double airTemperature, double poaGlobal, double windSpeed, double u0, double u1) {
    // Wind lowers the rise above air temperature: 800 W/m² with u0 = 25, u1 = 5 and 1 m/s adds 800
    // / 30, about 26.7 °C, before the clamp.
    return std::clamp(airTemperature + poaGlobal / (u0 + u1 * windSpeed), kMinModuleTemperature, kMaxModuleTemperature);
}
