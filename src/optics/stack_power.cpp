#include "optics/stack_power.h"

#include <cmath>

#include "optics/stack_optics.h"

namespace {

// Light through one boundary, given the sine and cosine of its angle of incidence: sets the
// interface's powers and turns sine and cosine into those of the refraction angle. False
// where no ray is refracted (total reflection), which the angle-based computation decides.
bool Refract(double n1, double n2, double& sine, double& cosine, FresnelInterface& interface) {
    const double s = sine * n1 / n2;
    if (!(s < 1.0)) return false;
    const double cosRefraction = std::sqrt((1 - s) * (1 + s));
    interface.m_dN1 = n1;
    interface.m_dN2 = n2;
    interface.SetFresnelPowers(cosine, cosRefraction);
    sine = s;
    cosine = cosRefraction;
    return true;
}

}  // namespace

CStackPower::CStackPower(const CRParam& param)
    : m_param(param), m_bPanelArc(param.m_bPanelArc == 1), m_bCellArc(param.m_bCellArc == 1) {}

double CStackPower::ConvertiblePower(double cosAoi, double sinAoi) const {
    const CRParam& p = m_param;
    double sine = sinAoi, cosine = cosAoi;
    FresnelInterface i1, i2, i3, i4, i5;
    // A coating's phase needs its entry's sine of incidence and refraction angle.
    const double sinAir = sine;
    bool refracted = Refract(1.0, m_bPanelArc ? p.m_dPanelArcIndex : 1.0, sine, cosine, i1);
    const double sinPanelArc = sine, cosPanelArc = cosine;
    refracted = refracted && Refract(i1.m_dN2, p.m_dPanelIndex, sine, cosine, i2);
    refracted = refracted && Refract(p.m_dPanelIndex, p.m_dEvaIndex, sine, cosine, i3);
    const double sinEva = sine;
    refracted = refracted && Refract(p.m_dEvaIndex, m_bCellArc ? p.m_dCellArcIndex : p.m_dEvaIndex, sine, cosine, i4);
    const double sinCellArc = sine, cosCellArc = cosine;
    refracted = refracted && Refract(i4.m_dN2, p.m_dCellIndex, sine, cosine, i5);
    if (!refracted) {
        StackOptics optics;
        CalcStackOptics(p, std::acos(cosAoi), optics);
        return optics.m_dConvertiblePower;
    }

    const auto coating = [](const FresnelInterface& into, double sinIncidence, double sinRefraction,
                            double cosRefraction) {
        const double k =
            CoatingAmplitude(cosRefraction, sinRefraction / cosRefraction, into.m_dN1 / into.m_dN2, sinIncidence);
        return CoatingTransmittance(into.m_dReff, k);
    };
    // Under a coating the boundary below it costs nothing of its own.
    const double f1 = m_bPanelArc ? 1.0 : i1.m_dTransmit;
    const double f2 = m_bPanelArc ? coating(i1, sinAir, sinPanelArc, cosPanelArc) : i2.m_dTransmit;
    const double f3 = i3.m_dTransmit;
    const double f4 = m_bCellArc ? 1.0 : i4.m_dTransmit;
    const double f5 = m_bCellArc ? coating(i4, sinEva, sinCellArc, cosCellArc) : i5.m_dTransmit;
    return cosAoi * (f1 * f2 * f3 * f4 * f5);
}
