#pragma once

#include <array>
#include <string>
#include <vector>

// The anti-reflection coating calculator: for one angle of incidence and the indices n0
// (surrounding medium), n1 (coating) and n2 (substrate), the Fresnel values of the
// boundaries n0 → n1 and n1 → n2, and the quarter-wave coating figures of the first.
// The inputs and results persist between openings of the calculator's window.
class CArcCalculator {
public:
    // Parses the three index texts into their numbers and checks the inputs; the messages
    // of every failed check, in order (empty when all pass).
    std::vector<std::u16string> ValidateInputs();
    // Computes every result from the checked inputs and formats it with "%1.3f".
    void Calculate();

    int m_nAoi = 0;  // angle of incidence, whole degrees
    std::u16string m_strIndex0 = u"1.000", m_strIndex1 = u"1.380", m_strIndex2 = u"1.520";
    // Rs, Rp, Reff, Teff, φt (degrees), each first of n0 → n1, then of n1 → n2.
    std::array<std::u16string, 10> m_astrResult;
    std::u16string m_strPr, m_strPt, m_strArel, m_strCriticalAngle;
    double m_dIndex0 = 0, m_dIndex1 = 0, m_dIndex2 = 0;
    std::array<double, 10> m_adResult{};
    double m_dPr = 0, m_dPt = 0, m_dArel = 0;
    double m_dCriticalAngle = 0;  // degrees
};
