/*
 * Draws the refraction chart on a recording canvas and checks its axes, curves, cursor read-outs
 * and printed page. The chart plots fractions from 0 to 1 against angles from 0° to 90°, and the
 * same height can be read in percent on the left and in degrees on the right. The fixture links
 * the resources and both parameter sets to the chart before layout and creation. The tests then
 * change parameters, samples or cursor points and draw again; one of them fills the curves from
 * the stack with FillRefractionCurves.
 */
#include "charts/refr_curve_wnd.h"

#include <gtest/gtest.h>

#include "project/aparam.h"
#include "project/rparam.h"
#include "chart_drawing.h"
#include "recording_canvas.h"

namespace {

using Kind = RecordingCanvas::Kind;

// The refraction chart at 96 dpi: plot 450 × 450 (mode 1), window 534 × 582, client
// 530 × 578, origin (40, 522).
class RefrCurveWndTest : public testing::Test {
protected:
    static constexpr int ox = 40, oy = 522, W = 450, H = 450;

    RefrCurveWndTest() {
        resources.CreateObjects();
        chart.m_pResources = &resources;
        chart.m_pAParam = &site;
        chart.m_pRParam = &stack;
        Rect window;
        // Mode 1 keeps the plot at 450 × 450, and the frame adds 84 and 132 pixels: 30 + 450 + 84
        // = 564 and 30 + 450 + 132 = 612.
        chart.m_layout.ComputeLayout({0, 0, 825, 632}, 450, 450, 1, window);
        EXPECT_EQ(window, (Rect{30, 30, 564, 612}));
        chart.OnCreate({0, 0, 530, 578});
    }

    RecordingCanvas Draw(bool screen = true) { return DrawOnCanvas(chart, screen); }

    // The chart is declared last and so destroyed first, which keeps the objects it points to
    // alive for as long as it exists.
    CResources resources;
    CAParam site;
    CRParam stack;
    CRefrCurveWnd chart;
};

TEST_F(RefrCurveWndTest, TitleAxesAndTheirLabels) {
    const RecordingCanvas canvas = Draw();
    struct Label {
        const char16_t* text;
        Rect box;
        TextAlign align;
    };
    const Label labels[] = {
        {u"Solar Panel Refraction", {153, 37, 377, 67}, TextAlign::kCenter},
        {u"Transm", {18, 30, 62, 46}, TextAlign::kCenter},
        {u"Phi Cell", {468, 30, 512, 46}, TextAlign::kCenter},
        {u"100", {-15, 64, 35, 80}, TextAlign::kRight},    // left axis, 100 % at the plot top
        {u" +0", {20, 533, 60, 549}, TextAlign::kCenter},  // bottom axis
        {u"+50", {270, 533, 310, 549}, TextAlign::kCenter},
        {u"+90", {470, 533, 510, 549}, TextAlign::kCenter},
    };
    for (const Label& label : labels) {
        const RecordingCanvas::Item item = Only(canvas, label.text);
        EXPECT_EQ(item.rect, label.box);
        EXPECT_EQ(item.align, label.align);
    }
    // The left axis steps 45 pixels (10 %), the right one 50 pixels (10°) up to 90° at the top.
    const auto tens = canvas.Texts(u"10");
    // The left scale is drawn first, so tens[0] is 10 % at y 522 − 45 = 477 and tens[1] is 10° at
    // y 522 − 50 = 472, each box reaching 8 pixels up and down.
    ASSERT_EQ(tens.size(), 2u);
    EXPECT_EQ(tens[0].rect, (Rect{-15, 469, 35, 485}));
    EXPECT_EQ(tens[1].rect, (Rect{487, 464, 517, 480}));
    const auto nineties = canvas.Texts(u"90");
    ASSERT_EQ(nineties.size(), 2u);
    EXPECT_EQ(nineties[1].rect, (Rect{487, 64, 517, 80}));
    EXPECT_EQ(canvas.Texts(u"00").size(), 0u) << "no label at the origin";
    // Ten horizontal and nine vertical grid lines; three arrow heads.
    EXPECT_EQ(canvas.WithPen(Kind::kLine, &resources.m_aPen[3]).size(), 19u);
    // There are three heads because the chart has two upright axes besides the bottom one.
    EXPECT_EQ(canvas.WithPen(Kind::kPolygon, &resources.m_aPen[0]).size(), 3u);
}

TEST_F(RefrCurveWndTest, CurvesAreFractionsOfThePlotHeight) {
    // Samples are one degree apart and hold fractions: index 45 with 0.5 lands 45 × 5 = 225 pixels
    // to the right and 0.5 × 450 = 225 up. Segment n joins samples n and n + 1, so lines[44] ends
    // at sample 45.
    chart.m_aCurves[CRefrCurveWnd::kPhiCell].m_adValue[45] = 0.5;
    chart.m_aCurves[CRefrCurveWnd::kPhiCell].m_adValue[90] = 1.0;
    const RecordingCanvas canvas = Draw();
    const auto lines = canvas.WithPen(Kind::kLine, &resources.m_aPen[9]);
    ASSERT_EQ(lines.size(), 90u) << "a polyline through the 91 samples";
    EXPECT_EQ(lines[44].points[1], (Point{ox + 225, oy - 225}));
    EXPECT_EQ(lines[89].points[1], (Point{ox + W, oy - H}));
    // Before the first Calculate the other curves lie on the bottom axis.
    for (const auto& line : canvas.WithPen(Kind::kLine, &resources.m_aPen[7])) EXPECT_EQ(line.points[1].y, oy);
}

TEST_F(RefrCurveWndTest, CursorReadOuts) {
    // Parked in the bottom-left corner: no read-out, and on paper no lines either.
    RecordingCanvas canvas = Draw();
    EXPECT_EQ(canvas.WithPen(Kind::kLine, &resources.m_aPen[2]).size(), 2u);
    EXPECT_TRUE(canvas.Texts(u"+0").empty());
    canvas = Draw(false);
    EXPECT_EQ(canvas.WithPen(Kind::kLine, &resources.m_aPen[2]).size(), 0u);

    // Half way up and across.
    chart.m_ptHorzA.y = chart.m_ptHorzB.y = oy - 225;
    chart.m_ptVertA.x = chart.m_ptVertB.x = ox + 225;
    canvas = Draw();
    // One height is read on both scales: 225 of 450 pixels is 45° on the right and 50.0 % on the
    // left.
    EXPECT_EQ(Only(canvas, u"45°").align, TextAlign::kLeft);
    EXPECT_EQ(Only(canvas, u"50.0%").align, TextAlign::kRight);
    EXPECT_EQ(Only(canvas, u" +45").rect, (Rect{ox + 225 - 15, chart.m_ptVertA.y - 7, ox + 225 + 15, chart.m_ptVertA.y + 7}));

    // Above the plot: 90° and 100.0 %; right of it the angle is not limited.
    chart.m_ptHorzA.y = chart.m_ptHorzB.y = 20;
    chart.m_ptVertA.x = chart.m_ptVertB.x = ox + W + 20;
    canvas = Draw();
    EXPECT_EQ(canvas.Texts(u"90°").size(), 1u);
    EXPECT_EQ(canvas.Texts(u"100.0%").size(), 1u);
    // The plot has 5 pixels to the degree, so 470 pixels right of the origin read as 94.
    EXPECT_EQ(canvas.Texts(u" +94").size(), 1u);
}

TEST_F(RefrCurveWndTest, PrintedBlockAndLegend) {
    site.m_strProjectName = u"Roof";
    stack.m_dPanelIndex = 1.52;
    // Turning off one of the two coating flags leaves one YES and one NO on the page.
    stack.m_bCellArc = 0;
    RecordingCanvas canvas = Draw();
    EXPECT_TRUE(canvas.Texts(u"Project:   Roof").empty()) << "paper only";

    canvas = Draw(false);
    const int L = 30;
    EXPECT_EQ(Only(canvas, u"Project:   Roof").rect, (Rect{ox, oy + 2 * L, ox + W, oy + 3 * L}));
    const RecordingCanvas::Item glass = Only(canvas, u"1.520");
    EXPECT_EQ(glass.rect, (Rect{ox, oy + 4 * L, ox + W, oy + 5 * L}));
    EXPECT_EQ(glass.align, TextAlign::kRight);
    EXPECT_EQ(Only(canvas, u"Cell AR Coating").rect.top, oy + 8 * L);
    EXPECT_EQ(canvas.Texts(u"YES").size(), 1u);
    EXPECT_EQ(canvas.Texts(u"NO").size(), 1u);
    // The legend right of the plot, each entry's line in its curve's pen.
    const Point legend{ox + W + 40, oy - H};
    EXPECT_EQ(chart.m_ptLegend, legend);
    EXPECT_EQ(Only(canvas, u"Convertible Power").rect, (Rect{legend.x + 46, legend.y + 112, legend.x + 144, legend.y + 128}));
    // The curve's segments come first and the legend sample last, so back() picks the sample.
    const auto greens = canvas.WithPen(Kind::kLine, &resources.m_aPen[7]);
    EXPECT_EQ(greens.back().points, (std::vector<Point>{{legend.x, legend.y + 80}, {legend.x + 40, legend.y + 80}}));
}

// The physical model's transmission, dashed, only when asked for: on screen and on paper
// with its legend entry; nothing passes at 90°.
TEST_F(RefrCurveWndTest, ThePhysicalModelBesideTheCoatingFactorsWhenAsked) {
    stack.m_bPanelArc = 0;
    stack.m_bCellArc = 0;
    stack.m_dPanelIndex = 1.52;
    stack.m_dEvaIndex = 1.49;
    stack.m_dCellIndex = 3.5;
    // The stack must be complete before the curves are filled from it. At the cell face, for
    // example, ((3.5 − 1.49) / (3.5 + 1.49))² = 0.162 is reflected, which leaves the factor 0.838
    // in the product checked below.
    FillRefractionCurves(stack, chart);
    const PenDesc* dashed = &resources.m_aPen[13];
    EXPECT_EQ(dashed->style, PenStyle::kDashed);
    EXPECT_TRUE(Draw().WithPen(Kind::kLine, dashed).empty()) << "off by default: the chart as it always was";
    EXPECT_TRUE(Draw(false).Texts(u"Transmission, physical").empty());

    // The values were filled while this flag was still off, so it decides about drawing and not
    // about calculation.
    chart.m_bShowPhysical = true;
    const auto lines = Draw().WithPen(Kind::kLine, dashed);
    ASSERT_EQ(lines.size(), 90u) << "a segment from each degree to the next";
    EXPECT_EQ(lines.back().points.back(), (Point{ox + W, oy})) << "0 at 90°";
    EXPECT_EQ(chart.m_physical.m_adValue[90], 0);
    EXPECT_NEAR(chart.m_physical.m_adValue[0], 0.795606, 1e-6);  // 0.956 × 0.99990 × 0.838 × e^−0.008
    EXPECT_EQ(Draw(false).Texts(u"Transmission, physical").size(), 1u);
}

}  // namespace
