#pragma once

#include "optics/stack_optics.h"

class CRParam;

// The glass's absorption K·L when none is given: K = 4 m⁻¹ over L = 2 mm.
inline constexpr double kDefaultGlassAbsorption = 4 * 0.002;

// The reflectance of one boundary from medium n1 into n2 for s and for p light, from
// Fresnel's amplitude coefficients (E. Hecht, Optics, 4th ed., section 4.6.2), the angles
// given by their cosines; where a thin coating of index nFilm lies between them, the
// coating as one film by the characteristic-matrix method (M. Born, E. Wolf, Principles of
// Optics, 7th ed., section 1.6.4; H. A. Macleod, Thin-Film Optical Filters, ch. 2): a
// quarter-wave layer at normal incidence, of phase thickness β = (π/2)·cos θ_film, whose
// reflectance is |r|² with r = (r₀₁ + r₁₂e^{−2iβ}) / (1 + r₀₁r₁₂e^{−2iβ}).
struct PolarisedReflectance {
    double s = 0, p = 0;
};
// sinAir is the sine of the angle of incidence in air (n sin θ is the same in every layer).
PolarisedReflectance BoundaryReflectance(double sinAir, double n1, double n2);
PolarisedReflectance CoatedReflectance(double sinAir, double n1, double nFilm, double n2);

// Light through the panel's layer stack at one angle of incidence (radians), by physics:
// air, front coating, glass, EVA, cell coating, cell of the refraction record, each
// boundary's reflectance for s and p light (coatings as thin films, where they are on),
// the thick layers incoherent: the boundaries' transmittances 1 − R multiply along the
// refracted path, single pass, for s and for p light apart, the two averaged
// (unpolarised light); the glass absorbs exp(−K·L / cos θ_glass). 0 at 90°.
StackOptics PhysicalStackOptics(const CRParam& param, double incidence,
                                double glassAbsorption = kDefaultGlassAbsorption);
