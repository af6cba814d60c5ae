#pragma once

#include <array>
#include <cstddef>
#include <vector>

// The loss diagram of a photovoltaic weather run: from the global horizontal irradiation to
// the energy at the grid, one stage after the other, each taking one effect more than the
// one before. Every stage is an energy in kWh: the irradiation stages as the energy the
// field would make of them at its rated efficiency (the irradiation in kWh/m² times the
// rated power in kW at 1 kW/m²), so that one unit runs through the diagram.
enum class LossStage {
    kGlobalHorizontal,  // the start: the global horizontal irradiation
    kPlane,             // on the plane, unshaded: the transposition's gain
    kHorizon,           // the horizon profile on the direct and circumsolar light
    kRows,              // the rows on the direct and circumsolar light
    kDiffuseShading,    // the horizon and the rows on the sky's isotropic light, its horizon band and the ground's
    kOptics,            // the layer stack's transmission at the angle of incidence
    kBifacial,          // the rear's light the cells take (bifacial panels only)
    kNominal,           // the energy at the rating (a milestone: the same as the stage before)
    kIrradianceLevel,   // the module's efficiency at the irradiance, at 25 °C
    kTemperature,       // the module's efficiency at its temperature
    kDcLosses,          // soiling, wiring, mismatch and the others (without the chain: the lumped losses)
    kInverter,          // the inverter's efficiency
    kClipping,          // the inverter's AC rating
    kAc,                // the energy at the grid (a milestone)
    kCount
};
inline constexpr size_t kLossStages = static_cast<size_t>(LossStage::kCount);

// The stage's name in tables ("plane_of_array") and its caption in the chart ("Plane of array").
const char* LossStageName(LossStage stage);
const char16_t* LossStageCaption(LossStage stage);

// One line of the diagram: the stage's energy and its change against the line before, per
// cent (the first line's 0; 0 where the line before is 0).
struct LossLine {
    LossStage stage = LossStage::kGlobalHorizontal;
    double energy = 0;   // kWh
    double percent = 0;  // per cent
};

// The stages' energies summed over a run's records.
struct LossDiagram {
    std::array<double, kLossStages> energy{};  // kWh, by LossStage
    bool bifacial = false;                     // the rear was computed: its stage is a line

    double& operator[](LossStage stage) { return energy[static_cast<size_t>(stage)]; }
    double operator[](LossStage stage) const { return energy[static_cast<size_t>(stage)]; }
    // The lines in order, the bifacial stage only when the rear was computed.
    std::vector<LossLine> Lines() const;
};
