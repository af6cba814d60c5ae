#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "optics/cosine_table.h"
#include "project/rparam.h"

// What the layer stack passes of the sky's and the ground's light, relative to normal
// incidence, on a flat plate of the tilt (degrees): ∫ τ(θ)/τ(0) cos θ dΩ / ∫ cos θ dΩ over
// the part of the plate's hemisphere that sees the sky, and over the part that sees the
// ground (dΩ = sin θ dθ dφ, so each direction weighs cos θ sin θ; B. Marion, "Numerical
// method for angle-of-incidence correction factors for diffuse radiation incident
// photovoltaic modules", Solar Energy 147 (2017) 344–348, eq. 1). `transmission` takes
// the angle of incidence in radians. A part the plate cannot see (the ground of a flat
// plate) gives 1.
struct DiffuseOptics {
    double sky = 1;
    double ground = 1;
};
DiffuseOptics DiffuseOpticsRatios(const std::function<double(double)>& transmission, double tiltDegrees);

// The model of the stack's transmission: the physical one (optics/physical_optics.h) or the
// coating factors of the refraction chart (optics/stack_optics.h), which pass 84.5 % of grazing light.
enum class OpticsModel { kPhysical, kCoatingFactors };

// What the layer stack passes relative to normal incidence that does not depend on the
// plane: the ratio at the angles of incidence of the hemisphere's cells (for the diffuse
// averages) and the beam's at any angle, from a table on the cosine of incidence where
// tabulated (16 parts of degree 11, each checked against the stack to 1e-14 as it is made),
// for the many records of a run. Made once for the runs that share the stack (a batch's sites).
class StackRatios {
public:
    StackRatios(const CRParam& stack, OpticsModel model, double glassAbsorption, bool tabulatedBeam);
    // (The beam's table computes through this object: it stays where it was made.)
    StackRatios(const StackRatios&) = delete;
    StackRatios& operator=(const StackRatios&) = delete;

    // The beam's ratio at the angle of incidence given by its cosine; 0 from behind.
    double BeamRatio(double cosIncidence) const;
    // The ratio at the hemisphere's angles θ: 180 steps over 0 … 90°, at their midpoints.
    static constexpr int kThetaSteps = 180;
    const std::array<double, kThetaSteps>& ThetaRatios() const { return m_aTheta; }

private:
    // The beam's ratio computed from the stack at the angle's cosine.
    double ExactBeamRatio(double cosIncidence) const;
    // The stack's transmission at the angle of incidence, radians.
    double Transmission(double incidenceRadians) const;

    CRParam m_stack;
    OpticsModel m_model;
    double m_dGlassAbsorption;  // K·L of the physical model
    double m_dNormal = 0;       // the transmission at normal incidence
    std::array<double, kThetaSteps> m_aTheta{};
    std::optional<CCosineTable<16, 11>> m_beamTable;  // the beam's ratio on cos θ, where tabulated
};

// The layer stack's transmission on the field's plane relative to normal incidence: the
// beam's at its angle, the sky's and the ground's averaged once over what the plate sees.
class FieldOptics {
public:
    // With a varying tilt (a tracker's, up to the steepest) the diffuse averages are made for
    // every whole degree of tilt from 0° to one past the steepest, and read between them by
    // straight lines.
    FieldOptics(std::shared_ptr<const StackRatios> stack, double tiltDegrees, bool varyingTilt = false,
                double steepestTilt = 90);
    // With the stack's own ratios (the beam tabulated where asked for).
    FieldOptics(const CRParam& stack, double tiltDegrees, OpticsModel model = OpticsModel::kCoatingFactors,
                double glassAbsorption = 0, bool varyingTilt = false, bool tabulatedBeam = false,
                double steepestTilt = 90);

    double BeamRatio(double cosIncidence) const { return m_stack->BeamRatio(cosIncidence); }
    const DiffuseOptics& Diffuse() const { return m_diffuse; }
    // The diffuse averages at a tilt of a varying-tilt field.
    DiffuseOptics Diffuse(double tiltDegrees) const;

private:
    std::shared_ptr<const StackRatios> m_stack;
    DiffuseOptics m_diffuse;
    std::vector<DiffuseOptics> m_byTilt;  // at 0°, 1°, …, for a varying tilt
};
