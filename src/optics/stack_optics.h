#pragma once

class CRParam;

// One boundary between two media for unpolarised light (Fresnel equations). Angles in
// radians unless the name ends in Deg; indices dimensionless (air 1.0).
struct FresnelInterface {
    double m_dIncidence = 0;      // angle of incidence θi, set by the caller
    double m_dRefraction = 0;     // refraction angle θt
    double m_dRefractionDeg = 0;  // θt in degrees
    double m_dN1 = 1.0;           // index of the medium the light comes from, set by the caller
    double m_dN2 = 1.0;           // index of the medium it enters, set by the caller
    double m_dRs = 0, m_dRp = 0;  // reflectances, s- and p-polarised
    double m_dTs = 0, m_dTp = 0;  // transmittances, s- and p-polarised
    double m_dReff = 0;           // mean reflectance
    double m_dTeff = 0;           // mean transmittance
    double m_dTransmit = 1.0;     // 1 − m_dReff: the factor the stack multiplies

    // Computes the outputs from θi, n1 and n2. An angle beyond 90° computes nothing:
    // the outputs keep their presets (no refraction, m_dTransmit 1) and the result is false.
    bool Compute();
    // The reflectances and transmittances from the cosines of θi and θt, n1 and n2.
    void SetFresnelPowers(double cosIncidence, double cosRefraction);
};

// The interference factor K = 1 + cos δ of a quarter-wave coating entered through the
// interface (n1 the surrounding medium, n2 the coating), after Compute; 0 at normal incidence.
double CoatingAmplitude(const FresnelInterface& into);
// The same from cos θt, tan θt, n1 / n2 and sin θi.
double CoatingAmplitude(double cosRefraction, double tanRefraction, double indexRatio, double sinIncidence);
// The transmittance of such a coating: 1 − (Reff × K) × K.
double CoatingTransmittance(const FresnelInterface& into);
double CoatingTransmittance(double reflectance, double amplitude);

// Light through the panel's layer stack at one angle of incidence.
struct StackOptics {
    double m_dPhiCell = 0;           // radians: the angle at which the light strikes the cell
    double m_dTransmission = 0;      // fraction of the light that enters the cell
    double m_dConvertiblePower = 0;  // cos(angle of incidence) × transmission
};

// Air, front coating, glass, EVA, cell coating, cell at the angle of incidence dAoi
// (radians from the panel's normal). False when an interface met an angle beyond 90°
// (it then passed the light on unrefracted and unweakened).
bool CalcStackOptics(const CRParam& param, double dAoi, StackOptics& result);
