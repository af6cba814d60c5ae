#pragma once

#include "yield/plane_tilt.h"

// The irradiance on a tilted plane from an hour's global, direct and diffuse irradiance.
// Angles in degrees unless said; irradiance in W/m².

enum class SkyModel { kPerez, kHayDavies, kIsotropic };

// The extraterrestrial normal irradiance on the day of the year (1 … 366):
// 1367 × (1 + 0.033 cos(2π n / 365)) (J. A. Duffie, W. A. Beckman, Solar Engineering of
// Thermal Processes, eq. 1.4.1a).
double ExtraterrestrialIrradiance(int dayOfYear);

// The relative optical air mass at the zenith angle: 1 / (cos z + 0.50572 (96.07995 − z)^−1.6364)
// (F. Kasten, A. T. Young, "Revised optical air mass tables and approximation formula",
// Applied Optics 28 (1989) 4735–4738).
double RelativeAirMass(double zenithDegrees);

// The sky's diffuse light on the plane in three parts: the isotropic background, the
// circumsolar part (from the sun's direction: it is shaded with the direct light) and the
// horizon band (Perez only). Their sum is never below 0.
struct SkyDiffuse {
    double isotropic = 0;
    double circumsolar = 0;
    double horizon = 0;
    double Total() const;
};

// The sky diffuse on a plane of the tilt whose normal makes the angle of incidence (its
// cosine given) with the sun at the zenith angle, by the model:
// - isotropic: DHI (1 + cos β)/2;
// - Hay–Davies (J. E. Hay, J. A. Davies, "Calculation of the solar radiation incident on
//   an inclined surface", Proc. First Canadian Solar Radiation Data Workshop (1980)):
//   A = DNI/E0, Rb = max(cos θ, 0)/max(cos z, 0.01745); DHI (A Rb + (1 − A)(1 + cos β)/2);
// - Perez 1990 (R. Perez, P. Ineichen, R. Seals, J. Michalsky, R. Stewart, "Modeling
//   daylight availability and irradiance components from direct and global irradiance",
//   Solar Energy 44(5) (1990) 271–289, the all-sites composite coefficients of its table 6).
// With the sun at or below the horizon (z ≥ 90°) every model gives the isotropic sky.
SkyDiffuse SkyDiffuseOnPlane(SkyModel model, double dhi, double dni, double zenithDegrees, double cosIncidence,
                             double tiltDegrees, int dayOfYear);
// The same for the sun's terms of an instant made once for its planes (the model's alone:
// the rest stay as they are), and the plane's tilt by its cosine and sine.
struct SkySun {
    double zenithDegrees = 0;
    double cosZenith = 1, airMass = 1;  // Hay–Davies and Perez; Perez
    double extraterrestrial = 1367;     // W/m², of the day: Hay–Davies and Perez
};
SkySun SkySunOf(SkyModel model, double zenithDegrees, int dayOfYear);
SkyDiffuse SkyDiffuseOnPlane(SkyModel model, double dhi, double dni, const SkySun& sun, double cosIncidence,
                             const PlaneTilt& tilt);

// The light a face takes from the ground it sees, W/m²: albedo × ((GHI − DHI) × the sunlit
// ground's view factor + DHI × the ground's view times its own view of the sky).
inline double GroundLight(double albedo, double ghi, double dhi, double beamSeen, double diffuseSeen) {
    return albedo * ((ghi > dhi ? ghi - dhi : 0.0) * beamSeen + dhi * diffuseSeen);
}

// The light the ground reflects onto the plane: GHI × albedo × (1 − cos β)/2.
double GroundReflected(double ghi, double albedo, double tiltDegrees);
double GroundReflected(double ghi, double albedo, const PlaneTilt& tilt);

// The cell temperature after D. Faiman, "Assessing the outdoor operating temperature of
// photovoltaic modules", Progress in Photovoltaics 16 (2008) 307–315, eq. 4:
// T_air + POA / (u0 + u1 × wind) (°C, W/m², m/s). Faiman's own fit over the modules he
// measured gives u0 = 25 W/m²K and u1 = 6.84 W·s/m³K, the defaults.
inline constexpr double kFaimanU0 = 25.0, kFaimanU1 = 6.84;
// The module temperatures a panel reaches, °C: the heat balance's result is held within them
// (a still, blazing noon on a poorly cooled mount would otherwise give several hundred).
inline constexpr double kMinModuleTemperature = -60, kMaxModuleTemperature = 120;
double FaimanCellTemperature(double airTemperature, double poaGlobal, double windSpeed, double u0 = kFaimanU0,
                             double u1 = kFaimanU1);
