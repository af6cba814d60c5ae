#include "yield/field_optics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "optics/physical_optics.h"
#include "optics/stack_optics.h"
#include "project/units.h"

DiffuseOptics DiffuseOpticsRatios(const std::function<double(double)>& transmission, double tiltDegrees) {
    // The plate's hemisphere in cells of equal angle steps (midpoints): a direction at the
    // angle θ from the normal and the turn φ about it (φ = 0 up the slope) sees the sky
    // where it rises above the horizontal.
    constexpr int kThetaSteps = 180, kPhiSteps = 360;
    const double beta = ToRadians(tiltDegrees);
    const double normal = transmission(0);
    double skyWeighted = 0, skyWeight = 0, groundWeighted = 0, groundWeight = 0;
    for (int i = 0; i < kThetaSteps; ++i) {
        const double theta = (i + 0.5) * (std::numbers::pi / 2) / kThetaSteps;
        const double weight = std::cos(theta) * std::sin(theta);
        const double ratio = normal > 0 ? transmission(theta) / normal : 0;
        for (int k = 0; k < kPhiSteps; ++k) {
            const double phi = (k + 0.5) * 2 * std::numbers::pi / kPhiSteps;
            const double up = std::cos(theta) * std::cos(beta) + std::sin(theta) * std::cos(phi) * std::sin(beta);
            (up > 0 ? skyWeighted : groundWeighted) += weight * ratio;
            (up > 0 ? skyWeight : groundWeight) += weight;
        }
    }
    DiffuseOptics optics;
    if (skyWeight > 0) optics.sky = skyWeighted / skyWeight;
    if (groundWeight > 0) optics.ground = groundWeighted / groundWeight;
    return optics;
}

FieldOptics::FieldOptics(const CRParam& stack, double tiltDegrees, OpticsModel model, double glassAbsorption)
    : m_stack(stack), m_model(model), m_dGlassAbsorption(glassAbsorption) {
    m_dNormal = Transmission(0);
    m_diffuse = DiffuseOpticsRatios([this](double incidence) { return Transmission(incidence); }, tiltDegrees);
}

double FieldOptics::Transmission(double incidenceRadians) const {
    if (m_model == OpticsModel::kPhysical)
        return PhysicalStackOptics(m_stack, incidenceRadians, m_dGlassAbsorption).m_dTransmission;
    StackOptics optics;
    CalcStackOptics(m_stack, incidenceRadians, optics);
    return optics.m_dTransmission;
}

double FieldOptics::BeamRatio(double cosIncidence) const {
    if (!(cosIncidence > 0) || !(m_dNormal > 0)) return 0;
    return Transmission(std::acos(std::clamp(cosIncidence, -1.0, 1.0))) / m_dNormal;
}
