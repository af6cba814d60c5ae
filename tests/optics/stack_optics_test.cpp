#include "optics/stack_optics.h"
#include "optics/stack_power.h"
#include "optics/stack_power_table.h"

#include <gtest/gtest.h>

#include <cmath>

#include "project/rparam.h"

namespace {

constexpr double kDeg = 6.283185307179586 / 360;

// The default stack with the front coating's text "1.380" taken as its number.
CRParam ParsedDefaults() {
    CRParam param;
    param.m_dPanelArcIndex = 1.38;
    return param;
}

TEST(StackOptics, ReferenceTable) {
    struct Row {
        int angle;
        double phiCellDeg, transmission, power;
    };
    const CRParam param = ParsedDefaults();
    for (const Row& row : {Row{0, 0.0, 0.999907, 0.999907}, Row{30, 13.8144, 0.999892, 0.865932},
                           Row{60, 24.4296, 0.996146, 0.498073}, Row{80, 28.0538, 0.938606, 0.162987},
                           Row{90, 28.5258, 0.805977, 0.0}}) {
        StackOptics optics;
        EXPECT_TRUE(CalcStackOptics(param, row.angle * kDeg, optics));
        EXPECT_NEAR(optics.m_dPhiCell / kDeg, row.phiCellDeg, 5e-5) << row.angle;
        EXPECT_NEAR(optics.m_dTransmission, row.transmission, 5e-7) << row.angle;
        EXPECT_NEAR(optics.m_dConvertiblePower, row.power, 5e-7) << row.angle;
    }
    StackOptics grazing;
    CalcStackOptics(param, 1.5707963267948966, grazing);
    EXPECT_LT(grazing.m_dConvertiblePower, 1e-16);
    EXPECT_GT(grazing.m_dConvertiblePower, 0);
}

TEST(StackOptics, NormalIncidenceLosesOnlyAtTheGlassEvaBoundary) {
    const double expected = 1 - std::pow((1.52 - 1.491) / (1.52 + 1.491), 2);
    for (double coating : {1.38, 1.415, 1.0}) {
        CRParam param = ParsedDefaults();
        param.m_dPanelArcIndex = coating;
        StackOptics optics;
        CalcStackOptics(param, 0, optics);
        EXPECT_NEAR(optics.m_dTransmission, expected, 1e-12) << coating;
    }
    CRParam constructed;  // front coating 1.415, as constructed
    StackOptics optics;
    CalcStackOptics(constructed, 80 * kDeg, optics);
    EXPECT_NEAR(optics.m_dTransmission, 0.949699, 5e-7);
}

TEST(StackOptics, WithoutCoatings) {
    CRParam param = ParsedDefaults();
    param.m_bPanelArc = 0;
    param.m_bCellArc = 0;
    for (auto [angle, transmission] : {std::pair{0, 0.802865}, {30, 0.801301}, {60, 0.758027}, {80, 0.506745}}) {
        StackOptics optics;
        CalcStackOptics(param, angle * kDeg, optics);
        EXPECT_NEAR(optics.m_dTransmission, transmission, 5e-7) << angle;
    }
    StackOptics grazing;
    CalcStackOptics(param, 90 * kDeg, grazing);
    EXPECT_LT(grazing.m_dTransmission, 1e-6);
    EXPECT_NEAR(grazing.m_dPhiCell / kDeg, 42.1204, 5e-5);
}

TEST(StackOptics, CoatingOfTheSurroundingIndexHidesTheGlass) {
    CRParam param = ParsedDefaults();
    param.m_dPanelArcIndex = 1.0;
    StackOptics coated;
    CalcStackOptics(param, 60 * kDeg, coated);
    FresnelInterface glassEva;
    glassEva.m_dIncidence = std::asin(std::sin(60 * kDeg) / 1.52);
    glassEva.m_dN1 = 1.52;
    glassEva.m_dN2 = 1.491;
    glassEva.Compute();
    FresnelInterface evaCoating;
    evaCoating.m_dIncidence = glassEva.m_dRefraction;
    evaCoating.m_dN1 = 1.491;
    evaCoating.m_dN2 = 2.094;
    evaCoating.Compute();
    EXPECT_NEAR(coated.m_dTransmission, glassEva.m_dTransmit * CoatingTransmittance(evaCoating), 1e-12);
}

TEST(FresnelInterface, NullInterfacesAndAnglesBeyondNinety) {
    FresnelInterface null;
    null.m_dIncidence = 0.7;
    null.m_dN1 = null.m_dN2 = 1.491;
    EXPECT_TRUE(null.Compute());
    EXPECT_NEAR(null.m_dReff, 0, 1e-15);
    EXPECT_NEAR(null.m_dTransmit, 1, 1e-15);
    EXPECT_NEAR(null.m_dRefraction, 0.7, 1e-15);

    FresnelInterface beyond;
    beyond.m_dIncidence = 1.6;
    beyond.m_dN1 = 1.0;
    beyond.m_dN2 = 1.5;
    beyond.m_dRefractionDeg = 12.0;
    EXPECT_FALSE(beyond.Compute());
    EXPECT_EQ(beyond.m_dTransmit, 1.0);
    EXPECT_EQ(beyond.m_dRefraction, 0.0);
    EXPECT_EQ(beyond.m_dRefractionDeg, 12.0) << "left as it was";

    CRParam param = ParsedDefaults();
    StackOptics optics;
    EXPECT_FALSE(CalcStackOptics(param, 1.6, optics));
}

// The coating calculator's boundary pair: air 1.000, coating 1.380, glass 1.520.
TEST(FresnelInterface, CoatingCalculatorFigures) {
    struct Row {
        int angle;
        double rs1, rp1, reff1, teff1, phi1, rs2, rp2, reff2, teff2, phi2, arel, pr;
    };
    const Row rows[] = {
        {0, 0.025, 0.025, 0.025, 0.975, 0.000, 0.002, 0.002, 0.002, 0.998, 0.000, 0.000, 0.000},
        {45, 0.064, 0.004, 0.034, 0.966, 30.824, 0.004, 0.001, 0.003, 0.997, 27.723, 0.097, 0.000},
    };
    for (const Row& row : rows) {
        FresnelInterface first, second;
        first.m_dIncidence = row.angle * 6.283185307179586 / 360;
        first.m_dN1 = 1.0;
        first.m_dN2 = 1.38;
        first.Compute();
        second.m_dIncidence = first.m_dRefraction;
        second.m_dN1 = 1.38;
        second.m_dN2 = 1.52;
        second.Compute();
        const double arel = CoatingAmplitude(first);
        EXPECT_NEAR(first.m_dRs, row.rs1, 5e-4);
        EXPECT_NEAR(first.m_dRp, row.rp1, 5e-4);
        EXPECT_NEAR(first.m_dReff, row.reff1, 5e-4);
        EXPECT_NEAR(first.m_dTeff, row.teff1, 5e-4);
        EXPECT_NEAR(first.m_dRefractionDeg, row.phi1, 5e-4);
        EXPECT_NEAR(second.m_dRs, row.rs2, 5e-4);
        EXPECT_NEAR(second.m_dRp, row.rp2, 5e-4);
        EXPECT_NEAR(second.m_dReff, row.reff2, 5e-4);
        EXPECT_NEAR(second.m_dTeff, row.teff2, 5e-4);
        EXPECT_NEAR(second.m_dRefractionDeg, row.phi2, 5e-4);
        EXPECT_NEAR(arel, row.arel, 5e-4);
        EXPECT_NEAR(1 - CoatingTransmittance(first), row.pr, 5e-4);
    }
    FresnelInterface steep;
    steep.m_dIncidence = 89 * 6.283185307179586 / 360;
    steep.m_dN1 = 1.0;
    steep.m_dN2 = 1.38;
    steep.Compute();
    EXPECT_NEAR(steep.m_dReff, 0.899, 5e-4);
    EXPECT_NEAR(steep.m_dRefractionDeg, 46.430, 5e-4);
    EXPECT_NEAR(CoatingAmplitude(steep), 0.440, 5e-4);
    EXPECT_NEAR(1 - CoatingTransmittance(steep), 0.174, 5e-4);

    // From the denser medium at a large angle: total reflection.
    FresnelInterface total;
    total.m_dIncidence = 80 * 6.283185307179586 / 360;
    total.m_dN1 = 1.52;
    total.m_dN2 = 1.0;
    total.Compute();
    EXPECT_NEAR(total.m_dRefractionDeg, 90.0, 1e-9);
    EXPECT_NEAR(total.m_dRs, 1.0, 5e-4);
    EXPECT_NEAR(total.m_dRp, 1.0, 5e-4);
}

TEST(StackOptics, TotalReflectionAtTheGlassEvaBoundary) {
    // Light leaving glass (1.52) for a thinner layer (0.8) beyond the critical angle
    // asin(0.8 / 1.52) = 31.8° is reflected entirely. From air at 60° the angle in the glass
    // is asin(sin 60° / 1.52) = 34.7°, beyond it; at 30° it is 19.2°, short of it.
    CRParam param;
    param.m_dEvaIndex = 0.8;
    StackOptics optics;
    CalcStackOptics(param, 60 * kDeg, optics);
    EXPECT_EQ(optics.m_dTransmission, 0.0);
    EXPECT_DOUBLE_EQ(optics.m_dPhiCell, 0.7853981633974483) << "45°, as the rule has it";
    CalcStackOptics(param, 30 * kDeg, optics);
    EXPECT_GT(optics.m_dTransmission, 0.5);
}

}  // namespace

namespace {

// The yield's per-step optics give the angle-based power to a few units in the last place,
// with and without coatings, and where a ray is totally reflected inside the stack.
TEST(StackPower, AgreesWithTheAngleBasedOptics) {
    CRParam coated = ParsedDefaults();
    coated.m_bPanelArc = coated.m_bCellArc = 1;
    CRParam bare = ParsedDefaults();
    bare.m_bPanelArc = bare.m_bCellArc = 0;
    CRParam reflecting = coated;  // a cell coating below 1: total reflection at steep angles
    reflecting.m_dCellArcIndex = 0.8;
    CRParam glassBelowEva = bare;  // the glass below the EVA's index: the glass/EVA rule never fires
    glassBelowEva.m_dPanelIndex = 1.3;
    for (const CRParam& param : {coated, bare, reflecting, glassBelowEva}) {
        const CStackPower power(param);
        for (double degrees = 0; degrees < 90; degrees += 0.25) {
            const double aoi = degrees * kDeg;
            StackOptics optics;
            CalcStackOptics(param, aoi, optics);
            EXPECT_NEAR(power.ConvertiblePower(std::cos(aoi), std::sin(aoi)), optics.m_dConvertiblePower, 1e-14)
                << degrees << "°";
        }
    }
}

// The table of a run's optics against the stack, on a grid far finer than its parts: within
// its tolerance everywhere, from the stack's own computation where a part cannot hold it.
TEST(StackPowerTable, AgreesWithTheStack) {
    CRParam coated = ParsedDefaults();
    coated.m_bPanelArc = coated.m_bCellArc = 1;
    CRParam bare = ParsedDefaults();
    bare.m_bPanelArc = bare.m_bCellArc = 0;
    CRParam reflecting = coated;  // total reflection at the cell coating beyond some 53°
    reflecting.m_dCellArcIndex = 0.8;
    CRParam dense = coated;  // a dense glass on a light EVA under a dense cell coating
    dense.m_dPanelIndex = 1.9;
    dense.m_dEvaIndex = 1.3;
    dense.m_dCellArcIndex = 2.6;
    struct Case {
        const char* name;
        const CRParam& param;
        bool smooth;  // every part a polynomial (not so where rays are totally reflected)
    };
    for (const Case& c : {Case{"coated", coated, true}, Case{"bare", bare, true}, Case{"reflecting", reflecting, false},
                          Case{"dense", dense, true}}) {
        const CStackPower stack(c.param);
        const CStackPowerTable table(stack);
        if (c.smooth) {
            EXPECT_EQ(table.ExactPieces(), 0) << c.name;
        }
        double worst = 0;
        for (int i = 0; i <= 200000; ++i) {
            const double cosine = i / 200000.0;
            const double exact = stack.ConvertiblePower(cosine, std::sqrt((1 - cosine) * (1 + cosine)));
            worst = std::max(worst, std::fabs(table.ConvertiblePower(cosine) - exact));
        }
        EXPECT_LE(worst, CStackPowerTable::kTolerance) << c.name;
    }
}

}  // namespace
