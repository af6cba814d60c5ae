// The layer stack by physics: Fresnel's boundaries, quarter-wave films, incoherent thick
// layers and the glass's absorption. Figures worked out by hand from the closed forms.
#include "optics/physical_optics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "project/rparam.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kGlass = 1.526;

double Radians(double degrees) { return degrees * kPi / 180; }

// Plain glass: no coatings, EVA and cell of the glass's index, so one air–glass boundary.
CRParam PlainGlass() {
    CRParam param;
    param.m_bPanelArc = param.m_bCellArc = 0;
    param.m_dPanelIndex = param.m_dEvaIndex = param.m_dCellIndex = kGlass;
    return param;
}

// T = 1 − (Rs + Rp)/2 of one air–glass boundary (n = 1.526), and with the glass's
// absorption exp(−0.008 / cos θ_glass), at 0°, 30°, 60°, 80° and 89°.
TEST(PhysicalOptics, PlainGlassIsOneFresnelBoundaryWithAbsorption) {
    struct Case {
        double degrees, clear, absorbing;
    };
    for (const Case& c : {Case{0, 0.956638450, 0.949015874}, Case{30, 0.955063254, 0.947010473},
                          Case{60, 0.906537259, 0.897771782}, Case{80, 0.608122306, 0.601786808},
                          Case{89, 0.095168778, 0.094166284}}) {
        EXPECT_NEAR(PhysicalStackOptics(PlainGlass(), Radians(c.degrees), 0).m_dTransmission, c.clear, 1e-9) << c.degrees;
        EXPECT_NEAR(PhysicalStackOptics(PlainGlass(), Radians(c.degrees)).m_dTransmission, c.absorbing, 1e-9)
            << c.degrees;
    }
    // Relative to normal incidence: 0.634 at 80° (the coating-factor model passes 0.950).
    EXPECT_NEAR(PhysicalStackOptics(PlainGlass(), Radians(80)).m_dTransmission /
                    PhysicalStackOptics(PlainGlass(), 0).m_dTransmission,
                0.634117, 1e-6);
}

TEST(PhysicalOptics, AQuarterWaveCoatingOfTheRootIndexReflectsNothingAtNormalIncidence) {
    const PolarisedReflectance coated = CoatedReflectance(0, 1.0, std::sqrt(kGlass), kGlass);
    EXPECT_NEAR(coated.s, 0, 1e-15);
    EXPECT_NEAR(coated.p, 0, 1e-15);
    // Without it the boundary reflects ((n − 1)/(n + 1))² = 0.0433616.
    EXPECT_NEAR(BoundaryReflectance(0, 1.0, kGlass).s, 0.0433616, 1e-7);
}

// At grazing incidence every surface, coated or not, reflects all light.
TEST(PhysicalOptics, NothingPassesAtNinetyDegreesWhateverTheCoatings) {
    for (int front = 0; front <= 1; ++front)
        for (int cellCoating = 0; cellCoating <= 1; ++cellCoating) {
            CRParam param;
            param.m_bPanelArc = front;
            param.m_dPanelArcIndex = 1.38;
            param.m_dPanelIndex = 1.52;
            param.m_dEvaIndex = 1.48;
            param.m_bCellArc = cellCoating;
            param.m_dCellArcIndex = 2.0;
            param.m_dCellIndex = 3.9;
            EXPECT_EQ(PhysicalStackOptics(param, kPi / 2).m_dTransmission, 0) << front << cellCoating;
            EXPECT_GT(PhysicalStackOptics(param, Radians(60)).m_dTransmission, 0.5) << front << cellCoating;
        }
}

// Brewster's angle atan(n2/n1): a bare boundary reflects no p light there, but s light.
TEST(PhysicalOptics, PLightPassesWhollyAtBrewstersAngle) {
    const double brewster = std::atan(kGlass);
    const PolarisedReflectance r = BoundaryReflectance(std::sin(brewster), 1.0, kGlass);
    EXPECT_NEAR(r.p, 0, 1e-15);
    EXPECT_GT(r.s, 0.1);
    EXPECT_GT(BoundaryReflectance(std::sin(brewster + 0.1), 1.0, kGlass).p, 1e-4);
}

}  // namespace
