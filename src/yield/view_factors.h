#pragma once

#include <vector>

#include "project/curve_samples.h"
#include "yield/plane_tilt.h"

// View factors of the panel field: how much of the sky and of the ground a panel sees past
// the horizon profile and the rows around it. Angles in degrees, lengths in metres.

// The sky a plane sees over a horizon profile. The plane's view of an isotropic sky is the
// integral over the dome above the profile of cos θ (θ from the plane's normal, where
// positive) dΩ; over a level horizon it is π(1 + cos β)/2. With the sky element at elevation
// e and azimuth φ, cos θ = A sin e + B cos e (A = cos β, B = sin β cos(φ − γ)), and
// ∫ cos θ cos e de = A sin²e/2 + B(e/2 + sin 2e/4): summed over the profile's half-degree
// azimuths where the profile stands above both the horizontal and the plane's own horizon.
class HorizonView {
public:
    // The profile's zenith angles per half degree of azimuth (samples 0 … 719; 720 is north
    // again); a profile below the horizontal counts as level.
    explicit HorizonView(const CurveSamples& horizon);
    HorizonView() = default;  // a level horizon

    // Whether the profile stands above the horizontal anywhere: else every share is 1.
    bool Empty() const { return m_aBins.empty(); }

    // The share of the isotropic sky the plane (tilt 0 … 180, azimuth) sees over the profile,
    // of what it sees over a level horizon; cos²h for a level plane and a uniform profile h.
    double IsotropicShare(double tiltDegrees, double azimuthDegrees) const;

    // The share of the Perez horizon band the plane still sees: the band is the sky's lowest
    // 6.5° (R. Perez, R. Seals, P. Ineichen, R. Stewart, D. Menicucci, "A new simplified
    // version of the Perez diffuse irradiance model for tilted surfaces", Solar Energy 39
    // (1987) 221–231, its horizon zone); where the profile stands above the band it is hidden.
    // A plane sees the band at azimuth φ weighted by max(cos(φ − γ), 0), as its F2 sin β term
    // has it.
    double BandShare(double azimuthDegrees) const;

    static constexpr double kBandDegrees = 6.5;

private:
    struct Bin {
        double cosAzimuth, sinAzimuth;
        double sinH, cosH;  // of the profile's elevation h
        double halfSinSquared;  // sin²h/2
        double g;               // h/2 + sin 2h/4
        bool aboveBand;
    };
    std::vector<Bin> m_aBins;  // the azimuths where the profile stands above the horizontal
    std::vector<double> m_adCos, m_adSin;  // of every half-degree azimuth, with a profile
};

// Long parallel rows on flat ground in the section across them: panels of the width, their
// lower edges on the ground a pitch apart, all at the tilt, facing the next row in front.
// Their view factors by Hottel's crossed strings (H. C. Hottel, A. F. Sarofim, Radiative
// Transfer (1967), ch. 2): a rear panel (lower edge L, upper edge U) sees the sky through
// the opening between its upper edge and the upper edge T of the row in front, the ground
// from its own lower edge to the front row's lower edge B, and that row's back between;
// the infinite-sheds geometry of C. Marion et al., "A practical irradiance model for
// bifacial PV modules", NREL/CP-5J00-67847 (2017).
struct RowSection {
    double width = 1, pitch = 2, tiltDegrees = 0;
};

struct RowViewFactors {
    double panelSky = 0;     // a rear panel's front to the sky: (w + p − |LT|)/(2w)
    double panelGround = 0;  // to the ground between the rows: (p + w − |UB|)/(2w)
    double groundSky = 0;    // that ground to the sky, the mean over the pitch: (|LT| + |UB| − 2w)/(2p)
};
RowViewFactors RowViewFactorsOf(const RowSection& rows);

// A rear panel's view factor to the sunlit part of the ground between the rows, for the sun
// at the profile angle (degrees above the horizontal in the section, from the direction the
// panels face: 0 … 180): the row in front casts its shadow from its lower edge to where its
// upper edge's shadow lands, repeated every pitch; each ground interval [a, b] is seen with
// (|Lb| + |Ua| − |La| − |Ub|)/(2w). 0 where the shadows cover the ground.
double SunlitGroundSeen(const RowSection& rows, double profileAngleDegrees);
// The same for a section made once, at the profile angle given by its cotangent (the sun's
// horizontal over its vertical in the section; the sun above the horizon); with the
// section's view factors (RowViewFactorsOf), which come from the same corners.
class SunlitGround {
public:
    explicit SunlitGround(const RowSection& rows);
    // With the tilt's cosine and sine known.
    SunlitGround(const RowSection& rows, const PlaneTilt& tilt);
    double SeenAtCotangent(double cotangent) const;
    const RowViewFactors& Views() const { return m_views; }

private:
    double m_dWidth, m_dPitch, m_dDepth, m_dHeight;  // a panel's width, the pitch, its depth and height
    double m_dAll;                                  // the whole ground between the rows, seen
    RowViewFactors m_views;
};

// The rows' section for the panels' rear: the same rows with their lower edges at a height
// above the ground (metres; the panel's centre at that height plus half its rise).
struct RaisedSection {
    double width = 1, pitch = 2, tiltDegrees = 0, lowerEdgeHeight = 1;
};

// A rear face's view factors in the section (the 2-D infinite sheds of C. Marion et al.,
// NREL/CP-5J00-67847 (2017); M. Mikofski et al., "Bifacial performance modeling in large
// arrays", PVSC 2019), by crossed strings in the cell between the panel (lower edge L,
// upper edge U) and the row behind it (L', U'): the sky through the opening U–U',
// (w + p − |LU'|)/(2w); the ground through the opening L–L', (w + p − |UL'|)/(2w); the
// ground's own mean view of the sky as for the front. Nothing passes below the lower edges
// but to the ground, nothing above the upper edges but to the sky.
RowViewFactors RearViewFactorsOf(const RaisedSection& rows);
RowViewFactors RearViewFactorsOf(const RaisedSection& rows, const PlaneTilt& tilt);  // the tilt's trig known

// A rear face's view factor to the sunlit ground, for the sun at the profile angle (degrees,
// from the direction the panels face, 0 … 180): each row's shadow runs between the shadows
// of its edges, x − y cot α; each sunlit interval [a, b] is seen with (|Lb| + |Ua| − |La| −
// |Ub|)/(2w), the strings taut through the opening L–L' (wrapped round L or L' where the
// straight line would cross a panel). Summed over twelve pitches on the far side; the
// ground beyond them counts with the pitch's sunlit share.
double SunlitGroundSeenFromRear(const RaisedSection& rows, double profileAngleDegrees);
double SunlitGroundSeenFromRear(const RaisedSection& rows, const PlaneTilt& tilt, double profileAngleDegrees);

// The share of a rear face the sun reaches past the row behind, for the sun behind the
// panels' plane (profile angle α above 180° − β): the rows' projections across the sun's
// direction overlap by w |sin(α + β)| − p sin α of the w |sin(α + β)| a row casts (as for
// tracker rows, E. Lorenzo et al. 2011).
double RearBeamLitShare(const RaisedSection& rows, double profileAngleDegrees);
