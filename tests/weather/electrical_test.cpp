// From light to the grid: Huld's module, the PVWatts inverter and the ISO 9806 collector on
// hand-computed cases.
#include "weather/electrical.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Crystalline silicon, k1 … k6 = −0.017237, −0.040465, −0.004702, 0.000149, 0.000170, 0.000005.
// G′ = 1, T′ = 0: the rating. G′ = 1, T′ = 25: 1 − 0.11755 + 0.003125 = 0.885575. G′ = 0.2
// (ln G′ = −1.6094379), T′ = 0: 0.2 (1 + 0.0277418 − 0.1048157) = 0.1845852. G′ = 1.2
// (ln = 0.1823216), T′ = 25: 1.2 (1 − 0.0031427 − 0.0013451 − 0.11755 + 0.0006791 + 0.0001413
// + 0.003125) = 1.2 × 0.8819076 = 1.0582891.
// CIS and CdTe with PVGIS's coefficients: at 1000 W/m² and 60 °C (ln G′ = 0, T′ = 35) the
// power is 1 + 35 k3 + 35² k6: CIS 1 − 0.130305 + 0.001225 = 0.87092, CdTe 1 − 0.07917 −
// 0.00735 = 0.91348; at 500 W/m² and 40 °C (ln G′ = −0.6931472, T′ = 15) CIS 0.4649912 and
// CdTe 0.4801802 by eq. 2 written out.
TEST(Huld, ThinFilmsOnHandComputedPoints) {
    struct Case {
        CellType cell;
        double g, t, relative;
    };
    for (const Case& c : {Case{CellType::kCis, 1000, 60, 0.87092}, Case{CellType::kCis, 500, 40, 0.4649912},
                          Case{CellType::kCdte, 1000, 60, 0.91348}, Case{CellType::kCdte, 500, 40, 0.4801802}})
        EXPECT_NEAR(HuldPower(250, c.g, c.t, c.cell) / 250, c.relative, 1e-7) << static_cast<int>(c.cell) << " " << c.g;
}

TEST(Huld, CrystallineSiliconOnHandComputedPoints) {
    const auto p = [](double g, double t) { return HuldPower(250, g, t, CellType::kCrystallineSilicon) / 250; };
    EXPECT_DOUBLE_EQ(p(1000, 25), 1);
    EXPECT_NEAR(p(1000, 50), 0.885575, 1e-6);
    EXPECT_NEAR(p(200, 25), 0.1845852, 1e-6);
    EXPECT_NEAR(p(1200, 50), 1.0582891, 1e-6);
    EXPECT_EQ(p(0, 25), 0);
    EXPECT_EQ(HuldPower(250, 1e-30, 25, CellType::kCdte), 0) << "never negative";
    EXPECT_NE(HuldPower(250, 500, 40, CellType::kCis), HuldPower(250, 500, 40, CellType::kCdte));
}

// η = (0.96 / 0.9637)(−0.0162 ζ − 0.0059/ζ + 0.9858): 0.921628 at ζ = 0.1, 0.962192 at 0.5 and
// 0.96 at 1, the rating; above it the rating cuts.
TEST(Inverter, PvwattsEfficiencyAndClipping) {
    const Inverter inverter = InverterFor(1200, 1.2);  // P_ac0 1000 W, P_dc0 1041.667 W
    EXPECT_DOUBLE_EQ(inverter.acRating, 1000);
    const double dc0 = 1000 / 0.96;
    EXPECT_NEAR(inverter.AcPower(0.1 * dc0) / (0.1 * dc0), 0.96 / 0.9637 * 0.92518, 1e-9);
    EXPECT_NEAR(inverter.AcPower(0.5 * dc0) / (0.5 * dc0), 0.96 / 0.9637 * 0.9659, 1e-9);
    EXPECT_NEAR(inverter.AcPower(dc0), 1000, 1e-9);
    EXPECT_EQ(inverter.AcPower(1.2 * dc0), 1000);
    EXPECT_NEAR(inverter.Clipped(1.2 * dc0), 1.2 * dc0 * 0.96 / 0.9637 * (-0.0162 * 1.2 - 0.0059 / 1.2 + 0.9858) - 1000,
                1e-9);
    EXPECT_EQ(inverter.Clipped(0.5 * dc0), 0);
    EXPECT_EQ(inverter.AcPower(0), 0);
    EXPECT_EQ(inverter.AcPower(-5), 0);
}

// η0 0.78, a1 3.5, a2 0.015: at 800 W/m² and 30 K above the air 624 − 105 − 13.5 = 505.5 W/m²;
// at 300 W/m² and 60 K, 234 − 210 − 54 < 0: nothing.
TEST(Collector, Iso9806Curve) {
    const CollectorCurve flatPlate;
    EXPECT_NEAR(CollectorPower(flatPlate, 800, 50, 20), 505.5, 1e-9);
    EXPECT_EQ(CollectorPower(flatPlate, 300, 70, 10), 0);
    EXPECT_EQ(CollectorPower(flatPlate, 0, 50, 20), 0);
    // A fluid 20 K below the air gains nothing from it: the optical gain 0.78 × 800 = 624 W/m².
    EXPECT_NEAR(CollectorPower(flatPlate, 800, 10, 30), 624, 1e-9);
}

}  // namespace
