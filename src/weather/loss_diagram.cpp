/*
 * Turns the per-stage energies into printable lines, each with its change against the line before,
 * and gives each stage its name and caption from one table.
 */
#include "weather/loss_diagram.h"

namespace {

struct StageTexts {
    const char* name;
    const char16_t* caption;
};
// Rows are found by the enum's value, so they must keep the order of LossStage; a row left out at
// the end would leave null pointers.
constexpr StageTexts kStageTexts[kLossStages] = {
    {"global_horizontal", u"Global horizontal irradiation"},
    {"plane_of_array", u"Plane of array (transposition)"},
    {"horizon", u"Horizon (direct)"},
    {"rows", u"Rows (direct)"},
    {"diffuse_shading", u"Diffuse shading"},
    {"optics", u"Optics (incidence angle)"},
    {"bifacial", u"Bifacial gain"},
    {"nominal", u"Nominal energy at the rating"},
    {"irradiance_level", u"Irradiance level"},
    {"temperature", u"Temperature"},
    {"dc_losses", u"DC losses"},
    {"inverter", u"Inverter efficiency"},
    {"clipping", u"Clipping"},
    {"ac", u"AC energy"},
};

}  // namespace

const char* LossStageName(LossStage stage) { return kStageTexts[static_cast<size_t>(stage)].name; }

const char16_t* LossStageCaption(LossStage stage) { return kStageTexts[static_cast<size_t>(stage)].caption; }

std::vector<LossLine> LossDiagram::Lines() const {
    std::vector<LossLine> lines;
    for (size_t s = 0; s < kLossStages; ++s) {
        const LossStage stage = static_cast<LossStage>(s);
        if (stage == LossStage::kBifacial && !bifacial) continue;
        LossLine line{stage, energy[s], 0};
        // Compares with the last line kept, so without the bifacial line, nominal is set against
        // optics: 1000 then 950 gives -5.
        if (!lines.empty() && lines.back().energy != 0) line.percent = 100 * (line.energy / lines.back().energy - 1);
        lines.push_back(line);
    }
    return lines;
}
