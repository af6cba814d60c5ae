#include "optics/arc_calculator.h"

#include <gtest/gtest.h>

#include "optics/index_texts.h"
#include "project/rparam.h"

namespace {

// The figures the calculator shows for air (1.000), a coating of 1.380 and glass of 1.520,
// from the reference table of the coating calculator.
TEST(ArcCalculator, ReferenceFigures) {
    struct Case {
        int aoi;
        std::array<const char16_t*, 10> results;  // Rs, Rp, Reff, Teff, φt; each boundary
        const char16_t *arel, *pr, *pt;
    };
    const Case cases[] = {
        {0,
         {u"0.025", u"0.002", u"0.025", u"0.002", u"0.025", u"0.002", u"0.975", u"0.998", u"0.000", u"0.000"},
         u"0.000", u"0.000", u"1.000"},
        {45,
         {u"0.064", u"0.004", u"0.004", u"0.001", u"0.034", u"0.003", u"0.966", u"0.997", u"30.824", u"27.723"},
         u"0.097", u"0.000", u"1.000"},
    };
    for (const Case& c : cases) {
        CArcCalculator arc;
        arc.m_nAoi = c.aoi;
        ASSERT_TRUE(arc.ValidateInputs().empty());
        arc.Calculate();
        for (size_t r = 0; r < 10; ++r) EXPECT_EQ(arc.m_astrResult[r], c.results[r]) << c.aoi << " row " << r;
        EXPECT_EQ(arc.m_strArel, c.arel) << c.aoi;
        EXPECT_EQ(arc.m_strPr, c.pr) << c.aoi;
        EXPECT_EQ(arc.m_strPt, c.pt) << c.aoi;
        EXPECT_EQ(arc.m_strCriticalAngle, u"46.439");
    }
    CArcCalculator steep;
    steep.m_nAoi = 89;
    ASSERT_TRUE(steep.ValidateInputs().empty());
    steep.Calculate();
    EXPECT_EQ(steep.m_astrResult[4], u"0.899");
    EXPECT_EQ(steep.m_astrResult[5], u"0.004");
    EXPECT_EQ(steep.m_astrResult[8], u"46.430");
    EXPECT_EQ(steep.m_astrResult[9], u"41.132");
    EXPECT_EQ(steep.m_strArel, u"0.440");
    EXPECT_EQ(steep.m_strPr, u"0.174");
    EXPECT_EQ(steep.m_strPt, u"0.826");
}

TEST(ArcCalculator, FromADenserMediumEverythingIsReflected) {
    // From 1.5 into 1.0 at 60°: sin 60° × 1.5 = 1.3 > 1, total reflection at the first
    // boundary; every angle enters a thinner coating from the denser side, so the largest
    // refraction angle is 90°.
    CArcCalculator arc;
    arc.m_nAoi = 60;
    arc.m_strIndex0 = u"1.5";
    arc.m_strIndex1 = u"1.0";
    ASSERT_TRUE(arc.ValidateInputs().empty());
    arc.Calculate();
    EXPECT_EQ(arc.m_astrResult[0], u"1.000");  // Rs
    EXPECT_EQ(arc.m_astrResult[2], u"1.000");  // Rp
    EXPECT_EQ(arc.m_astrResult[8], u"90.000");
    EXPECT_EQ(arc.m_strArel, u"n/a");
    EXPECT_EQ(arc.m_strPr, u"1.000");
    EXPECT_EQ(arc.m_strPt, u"0.000");
    EXPECT_EQ(arc.m_strCriticalAngle, u"90.000");
}

TEST(ArcCalculator, EveryFailedCheckHasItsMessageInOrder) {
    CArcCalculator arc;
    arc.m_nAoi = 90;
    arc.m_strIndex0 = u"abc";
    arc.m_strIndex2 = u"5.5";
    EXPECT_EQ(arc.ValidateInputs(),
              (std::vector<std::u16string>{u"0 <= AOI < 90", u"1.0 <= n0 <= 5.0", u"1.0 <= n2 <= 5.0"}));
    EXPECT_EQ(arc.m_dIndex0, 0.0) << "letters read as 0";
}

TEST(IndexTexts, ParsedAndCheckedInStackOrder) {
    CRParam param;
    param.m_strPanelArcIndex = u"1,38";  // a decimal comma is no number, not 1
    param.m_strEvaIndex = u"";
    param.m_strCellIndex = u"glass";
    param.m_bCellArc = 0;
    param.m_strCellArcIndex = u"7";  // checked although the coating is off
    EXPECT_EQ(TakeIndexTexts(param),
              (std::vector<std::u16string>{u"1.0 <= Panel ARC Refraction index <= 5.0",
                                           u"1.0 <= EVA Refraction index <= 5.0", u"1.0 <= Cell ARC Refraction index <= 5.0",
                                           u"1.0 <= Cell Refraction index <= 5.0"}));
    EXPECT_EQ(param.m_dPanelArcIndex, 0.0);
    EXPECT_EQ(param.m_dPanelIndex, 1.52);
    EXPECT_EQ(param.m_dCellArcIndex, 7.0) << "kept when its check fails";

    CRParam preset;  // the photovoltaic preset's coating number is 1.415, its text 1.380
    EXPECT_TRUE(TakeIndexTexts(preset).empty());
    EXPECT_EQ(preset.m_dPanelArcIndex, 1.38);
}

}  // namespace
