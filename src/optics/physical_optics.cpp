#include "optics/physical_optics.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "project/rparam.h"

namespace {

// The cosine of the angle in a layer of index n, from the sine of the angle in air.
double CosineIn(double n, double sinAir) {
    const double s = std::min(1.0, sinAir / n);
    return std::sqrt((1 - s) * (1 + s));
}

// Fresnel's amplitude reflection coefficients from n1 into n2 (Hecht, eqs. 4.42 and 4.44;
// the sign of rp as there, the same at every boundary, which the film's sum needs).
struct Amplitudes {
    double s = 0, p = 0;
};
Amplitudes Coefficients(double sinAir, double n1, double n2) {
    const double c1 = CosineIn(n1, sinAir), c2 = CosineIn(n2, sinAir);
    const double sDenominator = n1 * c1 + n2 * c2, pDenominator = n2 * c1 + n1 * c2;
    return {sDenominator > 0 ? (n1 * c1 - n2 * c2) / sDenominator : -1,
            pDenominator > 0 ? (n2 * c1 - n1 * c2) / pDenominator : 1};
}

// |(r01 + r12 e^{−2iβ}) / (1 + r01 r12 e^{−2iβ})|²
double FilmReflectance(double r01, double r12, double beta) {
    const std::complex<double> phase = std::polar(1.0, -2 * beta);
    return std::norm((r01 + r12 * phase) / (1.0 + r01 * r12 * phase));
}

}  // namespace

PolarisedReflectance BoundaryReflectance(double sinAir, double n1, double n2) {
    const Amplitudes r = Coefficients(sinAir, n1, n2);
    return {r.s * r.s, r.p * r.p};
}

PolarisedReflectance CoatedReflectance(double sinAir, double n1, double nFilm, double n2) {
    const Amplitudes r01 = Coefficients(sinAir, n1, nFilm), r12 = Coefficients(sinAir, nFilm, n2);
    const double beta = std::numbers::pi / 2 * CosineIn(nFilm, sinAir);
    return {FilmReflectance(r01.s, r12.s, beta), FilmReflectance(r01.p, r12.p, beta)};
}

StackOptics PhysicalStackOptics(const CRParam& param, double incidence, double glassAbsorption) {
    const double sinAir = std::sin(incidence);
    const double glass = param.m_dPanelIndex, eva = param.m_dEvaIndex, cell = param.m_dCellIndex;
    const PolarisedReflectance boundaries[3] = {
        param.m_bPanelArc == 1 ? CoatedReflectance(sinAir, 1.0, param.m_dPanelArcIndex, glass)
                               : BoundaryReflectance(sinAir, 1.0, glass),
        BoundaryReflectance(sinAir, glass, eva),
        param.m_bCellArc == 1 ? CoatedReflectance(sinAir, eva, param.m_dCellArcIndex, cell)
                              : BoundaryReflectance(sinAir, eva, cell)};
    double ts = 1, tp = 1;
    for (const PolarisedReflectance& r : boundaries) {
        ts *= 1 - r.s;
        tp *= 1 - r.p;
    }
    const double cosGlass = CosineIn(glass, sinAir);
    StackOptics optics;
    // The angle at which the light strikes the cell: in the layer on it, as the coating-factor table has it.
    const double above = param.m_bCellArc == 1 ? param.m_dCellArcIndex : eva;
    optics.m_dPhiCell = std::asin(std::min(1.0, sinAir / above));
    optics.m_dTransmission = cosGlass > 0 ? (ts + tp) / 2 * std::exp(-glassAbsorption / cosGlass) : 0;
    optics.m_dConvertiblePower = std::cos(incidence) * optics.m_dTransmission;
    return optics;
}
