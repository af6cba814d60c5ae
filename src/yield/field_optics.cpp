#include "yield/field_optics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "optics/physical_optics.h"
#include "optics/stack_optics.h"
#include "project/units.h"

namespace {

// The plate's hemisphere in cells of equal angle steps (midpoints): a direction at the angle
// θ from the normal and the turn φ about it (φ = 0 up the slope).
constexpr int kThetaSteps = StackRatios::kThetaSteps, kPhiSteps = 360;
using ThetaRatios = std::array<double, kThetaSteps>;

// The stack's transmission over its normal one at each θ of the cells.
ThetaRatios RatiosOf(const std::function<double(double)>& transmission) {
    const double normal = transmission(0);
    ThetaRatios ratios{};
    for (int i = 0; i < kThetaSteps; ++i)
        ratios[i] = normal > 0 ? transmission((i + 0.5) * (std::numbers::pi / 2) / kThetaSteps) / normal : 0;
    return ratios;
}

// The averages of the ratios over the cells that see the sky, where a direction rises above
// the horizontal, and over those that see the ground. At each θ the cells that see the sky
// are those of the largest cos φ: counted by halving over cos φ sorted, with the same test
// as a cell's own, which rises with cos φ.
DiffuseOptics Averages(const ThetaRatios& ratios, double tiltDegrees) {
    static const std::array<double, kPhiSteps> cosPhi = [] {
        std::array<double, kPhiSteps> values{};
        for (int k = 0; k < kPhiSteps; ++k) values[k] = std::cos((k + 0.5) * 2 * std::numbers::pi / kPhiSteps);
        std::sort(values.begin(), values.end(), std::greater<>());
        return values;
    }();
    struct Cell {
        double cosTheta, sinTheta, weight;
    };
    static const std::array<Cell, kThetaSteps> cells = [] {
        std::array<Cell, kThetaSteps> values{};
        for (int i = 0; i < kThetaSteps; ++i) {
            const double theta = (i + 0.5) * (std::numbers::pi / 2) / kThetaSteps;
            values[i] = {std::cos(theta), std::sin(theta), std::cos(theta) * std::sin(theta)};
        }
        return values;
    }();
    const double beta = ToRadians(tiltDegrees);
    const double cosBeta = std::cos(beta), sinBeta = std::sin(beta);
    double skyWeighted = 0, skyWeight = 0, groundWeighted = 0, groundWeight = 0;
    for (int i = 0; i < kThetaSteps; ++i) {
        // (Plain copies: clang 14 lets no lambda take a structured binding.)
        const double cosTheta = cells[i].cosTheta, sinTheta = cells[i].sinTheta, weight = cells[i].weight;
        const auto up = [&](double c) { return cosTheta * cosBeta + sinTheta * c * sinBeta > 0; };
        const auto firstDown = std::partition_point(cosPhi.begin(), cosPhi.end(), up);
        const double sky = static_cast<double>(firstDown - cosPhi.begin()), ground = kPhiSteps - sky;
        skyWeighted += sky * weight * ratios[i];
        skyWeight += sky * weight;
        groundWeighted += ground * weight * ratios[i];
        groundWeight += ground * weight;
    }
    DiffuseOptics optics;
    if (skyWeight > 0) optics.sky = skyWeighted / skyWeight;
    if (groundWeight > 0) optics.ground = groundWeighted / groundWeight;
    return optics;
}

}  // namespace

DiffuseOptics DiffuseOpticsRatios(const std::function<double(double)>& transmission, double tiltDegrees) {
    return Averages(RatiosOf(transmission), tiltDegrees);
}

StackRatios::StackRatios(const CRParam& stack, OpticsModel model, double glassAbsorption, bool tabulatedBeam)
    : m_stack(stack), m_model(model), m_dGlassAbsorption(glassAbsorption) {
    m_dNormal = Transmission(0);
    if (tabulatedBeam) m_beamTable.emplace([this](double c) { return ExactBeamRatio(c); });
    m_aTheta = RatiosOf([this](double incidence) { return Transmission(incidence); });
}

double StackRatios::Transmission(double incidenceRadians) const {
    if (m_model == OpticsModel::kPhysical)
        return PhysicalStackOptics(m_stack, incidenceRadians, m_dGlassAbsorption).m_dTransmission;
    StackOptics optics;
    CalcStackOptics(m_stack, incidenceRadians, optics);
    return optics.m_dTransmission;
}

double StackRatios::BeamRatio(double cosIncidence) const {
    if (!(cosIncidence > 0) || !(m_dNormal > 0)) return 0;
    return m_beamTable ? m_beamTable->At(std::min(cosIncidence, 1.0)) : ExactBeamRatio(cosIncidence);
}

double StackRatios::ExactBeamRatio(double cosIncidence) const {
    if (!(m_dNormal > 0)) return 0;
    return Transmission(std::acos(std::clamp(cosIncidence, -1.0, 1.0))) / m_dNormal;
}

FieldOptics::FieldOptics(std::shared_ptr<const StackRatios> stack, double tiltDegrees, bool varyingTilt,
                         double steepestTilt)
    : m_stack(std::move(stack)) {
    // The stack's ratios once, the averages at each tilt from them.
    const ThetaRatios& ratios = m_stack->ThetaRatios();
    m_diffuse = Averages(ratios, tiltDegrees);
    if (varyingTilt) {
        const int last = std::clamp(static_cast<int>(std::ceil(steepestTilt)) + 1, 1, 90);
        for (int tilt = 0; tilt <= last; ++tilt) m_byTilt.push_back(Averages(ratios, tilt));
    }
}

FieldOptics::FieldOptics(const CRParam& stack, double tiltDegrees, OpticsModel model, double glassAbsorption,
                         bool varyingTilt, bool tabulatedBeam, double steepestTilt)
    : FieldOptics(std::make_shared<const StackRatios>(stack, model, glassAbsorption, tabulatedBeam), tiltDegrees,
                  varyingTilt, steepestTilt) {}

DiffuseOptics FieldOptics::Diffuse(double tiltDegrees) const {
    if (m_byTilt.empty()) return m_diffuse;
    const int last = static_cast<int>(m_byTilt.size()) - 1;
    const double at = std::clamp(tiltDegrees, 0.0, static_cast<double>(last));
    const int below = std::min(static_cast<int>(at), last - 1);
    const double share = at - below;
    const DiffuseOptics &low = m_byTilt[below], &high = m_byTilt[below + 1];
    return {low.sky + share * (high.sky - low.sky), low.ground + share * (high.ground - low.ground)};
}
