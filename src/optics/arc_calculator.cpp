/*
 * Works out a single coating between two media as two Fresnel boundaries in a row. ValidateInputs
 * turns the index texts into numbers and has to run first, with no messages, because Calculate
 * uses those numbers unchecked. Results are kept both as numbers and as text.
 */
#include "optics/arc_calculator.h"

#include <numbers>
#include <algorithm>
#include <cmath>

#include "optics/stack_optics.h"
#include "project/text.h"
#include "project/units.h"

std::vector<std::u16string> CArcCalculator::ValidateInputs() {
    m_dIndex0 = ParseFieldNumber(m_strIndex0);
    m_dIndex1 = ParseFieldNumber(m_strIndex1);
    m_dIndex2 = ParseFieldNumber(m_strIndex2);
    std::vector<std::u16string> messages;
    if (m_nAoi < 0 || m_nAoi > 89) messages.push_back(u"0 <= AOI < 90");
    const std::pair<double, const char16_t*> indices[] = {
        {m_dIndex0, u"1.0 <= n0 <= 5.0"}, {m_dIndex1, u"1.0 <= n1 <= 5.0"}, {m_dIndex2, u"1.0 <= n2 <= 5.0"}};
    // A text without a number parses to 0.0 and so fails the lower bound.
    for (const auto& [index, message] : indices)
        if (index < 1.0 || index > 5.0) messages.push_back(message);
    return messages;
}

void CArcCalculator::Calculate() {
    FresnelInterface first, second;
    first.m_dIncidence = ToRadians(m_nAoi);
    first.m_dN1 = m_dIndex0;
    first.m_dN2 = m_dIndex1;
    first.Compute();
    // The light meets the second boundary at the angle at which it left the first, so the first
    // must be computed before this.
    second.m_dIncidence = first.m_dRefraction;
    second.m_dN1 = m_dIndex1;
    second.m_dN2 = m_dIndex2;
    second.Compute();

    const FresnelInterface* interfaces[2] = {&first, &second};
    for (int b = 0; b < 2; ++b) {
        const FresnelInterface& i = *interfaces[b];
        const double values[5] = {i.m_dRs, i.m_dRp, i.m_dReff, i.m_dTeff, i.m_dRefractionDeg};
        // Rows of two, one column a boundary: Reff (row 2) of the second boundary lands at 2 * 2 +
        // 1 = 5.
        for (int row = 0; row < 5; ++row) m_adResult[2 * row + b] = values[row];
    }
    for (size_t r = 0; r < m_adResult.size(); ++r) m_astrResult[r] = FormatText("%1.3f", m_adResult[r]);

    // When the first boundary reflects totally, no light enters the coating and its
    // figures have no meaning: everything is reflected.
    const bool totalReflection = first.m_dRefraction >= std::numbers::pi / 2;
    m_dArel = CoatingAmplitude(first);
    // At normal incidence the amplitude is 0, so Pr is 0 and Pt is 1.
    m_dPr = totalReflection ? 1.0 : (m_dArel * first.m_dReff) * m_dArel;
    m_dPt = 1 - m_dPr;
    m_strArel = totalReflection ? u"n/a" : FormatText("%1.3f", m_dArel);
    m_strPr = FormatText("%1.3f", m_dPr);
    m_strPt = FormatText("%1.3f", m_dPt);
    // From a denser medium (n0 > n1) every angle refracts into the coating; its largest
    // refraction angle is then 90°.
    m_dCriticalAngle = ToDegrees(std::asin(std::min(1.0, m_dIndex0 / m_dIndex1)));
    m_strCriticalAngle = FormatText("%1.3f", m_dCriticalAngle);
}
