#include "weather/electrical.h"

#include <algorithm>
#include <cmath>

namespace {

// k1 … k6 of PVGIS for crystalline silicon, CIS and CdTe.
constexpr double kHuld[3][6] = {{-0.017237, -0.040465, -0.004702, 0.000149, 0.000170, 0.000005},
                                {-0.005554, -0.038724, -0.003723, -0.000905, -0.001256, 0.000001},
                                {-0.046689, -0.072844, -0.002262, 0.000276, 0.000159, -0.000006}};
constexpr double kEtaNominal = 0.96, kEtaReference = 0.9637;

}  // namespace

double DcLosses::Passed() const {
    return (1 - soilingPercent / 100) * (1 - wiringPercent / 100) * (1 - mismatchPercent / 100) *
           (1 - otherPercent / 100);
}

double HuldPower(double pmppWatts, double irradiance, double moduleTemperature, CellType cell) {
    const double g = irradiance / 1000;
    // The negated test also catches NaN, and it keeps zero and negative light away from the
    // logarithm.
    if (!(g > 0)) return 0;
    const double* k = kHuld[static_cast<int>(cell)];
    const double l = std::log(g), t = moduleTemperature - 25;
    // At 1000 W/m² and 25 °C both l and t are 0, so the factor is 1 and the rated power comes out.
    const double relative = 1 + k[0] * l + k[1] * l * l + k[2] * t + k[3] * t * l + k[4] * t * l * l + k[5] * t * t;
    return std::max(g * pmppWatts * relative, 0.0);
}

Inverter InverterFor(double arrayDcWatts, double dcAcRatio) { return {arrayDcWatts / dcAcRatio}; }

double Inverter::Unclipped(double dcPower) const {
    if (!(dcPower > 0) || !(acRating > 0)) return 0;
    const double zeta = dcPower / (acRating / kEtaNominal);
    // With a 960 W rating, 1000 W DC gives ζ = 1 and 960 W. Below about ζ = 0.006 the 1/ζ loss
    // outweighs the rest, and the floor gives 0.
    return std::max(kEtaNominal / kEtaReference * (-0.0162 * zeta - 0.0059 / zeta + 0.9858) * dcPower, 0.0);
}

double Inverter::AcPower(double dcPower) const { return std::min(Unclipped(dcPower), acRating); }

double Inverter::Clipped(double dcPower) const { return std::max(Unclipped(dcPower) - acRating, 0.0); }

double CollectorPower(const CollectorCurve& curve, double effectiveIrradiance, double fluidTemperature,
                      double airTemperature) {
    // The heat loss term is a loss only: a fluid below the air would gain heat from it by the
    // curve's terms, which the certified curve (measured with the fluid above the air) does not
    // hold; its loss is taken as 0, so that the heat never exceeds the optical gain η0·G.
    const double dt = std::max(fluidTemperature - airTemperature, 0.0);
    return std::max(curve.eta0 * effectiveIrradiance - curve.a1 * dt - curve.a2 * dt * dt, 0.0);
}
