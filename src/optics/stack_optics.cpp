#include "optics/stack_optics.h"

#include <numbers>
#include <cmath>

#include "project/rparam.h"
#include "project/units.h"

bool FresnelInterface::Compute() {
    m_dTransmit = 1.0;
    m_dRs = m_dRp = m_dTs = m_dTp = m_dReff = m_dTeff = m_dRefraction = 0.0;
    if (std::fabs(m_dIncidence) > std::numbers::pi / 2) return false;

    // Snell's law: n1·sin θi = n2·sin θt.
    double s = std::sin(m_dIncidence) * m_dN1 / m_dN2;
    if (s > 1.0) s = 1.0;
    if (s < -1.0) s = -1.0;
    const double refraction = std::asin(s);
    m_dRefraction = refraction;
    m_dRefractionDeg = ToDegrees(refraction);

    SetFresnelPowers(std::cos(m_dIncidence), std::cos(refraction));
    return true;
}

void FresnelInterface::SetFresnelPowers(double cosIncidence, double cosRefraction) {
    // The Fresnel equations for the s- and p-polarised parts: E. Hecht, Optics, 4th ed.
    // (Addison-Wesley 2002), section 4.6.2, eqs. (4.42)–(4.45) for the amplitude
    // coefficients rs, ts, rp, tp (rp with the opposite sign, which its square does not
    // see); the transmitted power carries the ratio of the beams' cross-sections and speeds,
    // n2·cos θt / n1·cos θi (section 4.6.3). Unpolarised light is the mean of both parts.
    // Beyond the critical angle the clamp makes θt = π/2: Rs = Rp = 1, no transmission.
    const double a = m_dN1 * cosIncidence;
    const double b = m_dN2 * cosRefraction;
    const double c = m_dN1 * cosRefraction;
    const double d = m_dN2 * cosIncidence;
    const double powerRatio = b / a;
    const double rs = (a - b) / (a + b);
    const double ts = 2 * m_dN1 * cosIncidence / (a + b);
    const double rp = (c - d) / (c + d);
    const double tp = 2 * m_dN1 * cosIncidence / (c + d);
    m_dRs = rs * rs;
    m_dTs = ts * ts * powerRatio;
    m_dRp = rp * rp;
    m_dTp = tp * tp * powerRatio;
    m_dReff = (m_dRp + m_dRs) * 0.5;
    m_dTeff = (m_dTp + m_dTs) * 0.5;
    m_dTransmit = 1.0 - m_dReff;
}

double CoatingAmplitude(double cosRefraction, double tanRefraction, double indexRatio, double sinIncidence) {
    // Thin-film interference of a quarter-wave coating: the beams reflected at its upper
    // and lower face differ by the optical path 2·n·d·cos θt (Hecht, Optics, 4th ed.,
    // section 9.4.1, double-beam interference in a dielectric film), a phase δ of π at
    // normal incidence for d = λ/(4n), so that they cancel there (section 9.7.1). By Snell's
    // law δ equals π·cos θt; it is written as the original formula has it, which keeps the
    // results to the last bit. K = 1 + cos δ is this program's model of the reflected
    // amplitude relative to an uncoated face (equal amplitudes of both beams): 0 at normal
    // incidence, growing as the light comes in flatter.
    const double delta = std::numbers::pi * (1.0 / cosRefraction - tanRefraction * indexRatio * sinIncidence);
    return 1 + std::cos(delta);
}

double CoatingAmplitude(const FresnelInterface& into) {
    return CoatingAmplitude(std::cos(into.m_dRefraction), std::tan(into.m_dRefraction), into.m_dN1 / into.m_dN2,
                            std::sin(into.m_dIncidence));
}

double CoatingTransmittance(double reflectance, double amplitude) { return 1 - (reflectance * amplitude) * amplitude; }

double CoatingTransmittance(const FresnelInterface& into) { return CoatingTransmittance(into.m_dReff, CoatingAmplitude(into)); }

bool CalcStackOptics(const CRParam& param, double dAoi, StackOptics& result) {
    const bool panelArc = param.m_bPanelArc == 1;
    const bool cellArc = param.m_bCellArc == 1;
    bool inRange = true;
    // Each interface takes the refraction angle of the one before as its angle of incidence.
    auto compute = [&inRange](FresnelInterface& interface, double incidence, double n1, double n2) {
        interface.m_dIncidence = incidence;
        interface.m_dN1 = n1;
        interface.m_dN2 = n2;
        inRange = interface.Compute() && inRange;
    };

    FresnelInterface i1, i2, i3, i4, i5;
    compute(i1, dAoi, 1.0, panelArc ? param.m_dPanelArcIndex : 1.0);
    compute(i2, i1.m_dRefraction, i1.m_dN2, param.m_dPanelIndex);
    // Under a coating the boundary below it costs nothing of its own.
    const double f1 = panelArc ? 1.0 : i1.m_dTransmit;
    const double f2 = panelArc ? CoatingTransmittance(i1) : i2.m_dTransmit;
    compute(i3, i2.m_dRefraction, param.m_dPanelIndex, param.m_dEvaIndex);
    const double f3 = i3.m_dTransmit;
    compute(i4, i3.m_dRefraction, param.m_dEvaIndex, cellArc ? param.m_dCellArcIndex : param.m_dEvaIndex);
    compute(i5, i4.m_dRefraction, i4.m_dN2, param.m_dCellIndex);
    const double f4 = cellArc ? 1.0 : i4.m_dTransmit;
    const double f5 = cellArc ? CoatingTransmittance(i4) : i5.m_dTransmit;

    result.m_dPhiCell = i5.m_dIncidence;
    result.m_dTransmission = f1 * f2 * f3 * f4 * f5;
    result.m_dConvertiblePower = std::cos(dAoi) * result.m_dTransmission;
    // Total internal reflection at the glass/EVA boundary: light in the glass steeper than
    // the critical angle asin(nEVA / nglass) cannot leave it, so nothing reaches the cell.
    // The Fresnel step already gives F3 ≈ 0 there; the rule makes the transmission exactly 0
    // and marks Phi Cell with 45°. From air it fires only for an EVA index below 1.
    if (param.m_dPanelIndex > param.m_dEvaIndex && i3.m_dIncidence > std::asin(param.m_dEvaIndex / param.m_dPanelIndex)) {
        result.m_dPhiCell = std::numbers::pi / 4;
        result.m_dTransmission = 0.0;
    }
    return inRange;
}
