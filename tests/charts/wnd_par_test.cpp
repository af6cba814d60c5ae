/*
 * Checks the pixel layout of the charts at several screen resolutions, the one-time creation of
 * fonts, pens and brushes, and the mapping of a chart to a printed page. The resolution comes from
 * a replaceable source; the fixture installs one that returns g_dpi, which has to be set before
 * the layout is computed. The page mapping is tested without the fixture.
 */
#include "charts/wnd_par.h"

#include <gtest/gtest.h>

#include "charts/page_mapping.h"
#include "charts/resources.h"

namespace {

int g_dpi = 96;
int TestDpi() { return g_dpi; }

class WndParTest : public testing::Test {
protected:
    WndParTest() { SetScreenLogicalDpiSource(TestDpi); }
    // Runs even after a failed assertion, so a changed resolution does not leak into the next
    // test.
    ~WndParTest() override {
        SetScreenLogicalDpiSource(nullptr);
        g_dpi = 96;
    }
};

TEST_F(WndParTest, ScaleFactorsByResolution) {
    // The factor is not simply dpi / 96: 120 gives 1.2 rather than 1.25, and 110 and 240 fall back
    // to 1.0.
    const std::pair<int, double> cases[] = {{96, 1.0}, {120, 1.2}, {144, 1.4}, {168, 1.6}, {192, 1.8}, {110, 1.0}, {240, 1.0}};
    for (auto [dpi, scale] : cases) {
        g_dpi = dpi;
        CWndPar layout;
        Rect window;
        layout.ComputeLayout({0, 0, 870, 600}, 256, 720, 0, window);
        EXPECT_EQ(layout.m_dScale, scale) << dpi;
    }
}

TEST_F(WndParTest, SunChartInTheMainDialog) {
    CWndPar layout;
    Rect window;
    layout.ComputeLayout({0, 0, 870, 600}, 256, 720, 0, window);
    EXPECT_EQ(layout.m_nPlotWidth, 726);
    // The height keeps the 256 : 720 proportion passed in: 726 × 256 / 720 = 258.1.
    EXPECT_EQ(layout.m_nPlotHeight, 258);
    EXPECT_EQ(window, (Rect{30, 30, 840, 420}));
    EXPECT_EQ(layout.m_nLeftMargin, 40);
    EXPECT_EQ(layout.m_nLabelGap, 16);
}

TEST_F(WndParTest, FixedModeAndScaledMetrics) {
    g_dpi = 120;
    CWndPar layout;
    Rect window;
    layout.ComputeLayout({0, 0, 1000, 1000}, 450, 450, 1, window);
    EXPECT_EQ(layout.m_nPlotWidth, 540);
    EXPECT_EQ(layout.m_nPlotHeight, 540);
    EXPECT_EQ(window, (Rect{36, 36, 676, 733}));
    EXPECT_EQ(layout.m_nOuterMargin, 36);
    EXPECT_EQ(layout.m_nLeftMargin, 48);
    EXPECT_EQ(layout.m_nTickHalfLength, 4);
    EXPECT_EQ(layout.m_nArrowLength, 10);
    EXPECT_EQ(layout.m_nLabelGap, 19);

    layout.ComputeLayout({0, 0, 1000, 1000}, 450, 450, 7, window);
    // A mode such as 7 gives an empty window at the outer margin and leaves the plot size of the
    // previous call.
    EXPECT_EQ(window, (Rect{36, 36, 36, 36}));
    EXPECT_EQ(layout.m_nPlotWidth, 540);  // unchanged

    g_dpi = 144;
    layout.ComputeLayout({0, 0, 1000, 1000}, 450, 450, 1, window);
    EXPECT_EQ(layout.Scale(-15), -21);
    EXPECT_EQ(layout.Scale(15), 21);
}

TEST_F(WndParTest, ResourcesAreCreatedOnce) {
    CResources resources;
    resources.CreateObjects();
    EXPECT_TRUE(resources.m_bCreated);
    EXPECT_EQ(resources.m_aFont[0].face, "Arial");
    EXPECT_EQ(resources.m_aFont[0].pixelHeight, 11);  // 8 points at 96 dpi
    EXPECT_EQ(resources.m_aFont[2].face, "Arial Bold");
    EXPECT_EQ(resources.m_aFont[2].pixelHeight, 16);
    EXPECT_EQ(resources.m_aPen[3].style, PenStyle::kDotted);
    EXPECT_EQ(resources.m_aPen[10].colour, (Rgb{0, 170, 255}));
    EXPECT_EQ(resources.m_aBrush[1].colour, (Rgb{172, 172, 172}));
    g_dpi = 120;
    // The zero marks the font: creating it again, now at 120 dpi, would overwrite it.
    resources.m_aFont[0].pixelHeight = 0;
    resources.CreateObjects();
    EXPECT_EQ(resources.m_aFont[0].pixelHeight, 0) << "the second call creates nothing";
}

TEST(PageMapping, PrintedPages) {
    const PageMapping landscape = ComputePageMapping(6814, 4760);
    // The extent is 7/8 of the width and 6/7 of the height, truncated: 6814 × 7 / 8 = 5962 and
    // 4760 × 6 / 7 = 4080. The origin takes the remaining 1/8 and 1/7, and the scale is the
    // smaller extent divided by 1000.
    EXPECT_EQ(landscape.viewportExtent, (Point{5962, 4080}));
    EXPECT_DOUBLE_EQ(landscape.scale, 4.08);
    EXPECT_EQ(landscape.viewportOrigin, (Point{851, 680}));

    const PageMapping portrait = ComputePageMapping(4760, 6814);
    EXPECT_EQ(portrait.viewportExtent, (Point{4165, 5840}));
    EXPECT_DOUBLE_EQ(portrait.scale, 4.165);
    EXPECT_EQ(portrait.viewportOrigin, (Point{595, 973}));
}

}  // namespace
