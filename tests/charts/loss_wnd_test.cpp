#include "charts/loss_wnd.h"

#include <gtest/gtest.h>

#include "chart_drawing.h"
#include "recording_canvas.h"

namespace {

using Kind = RecordingCanvas::Kind;

// The loss chart in a client area of 600 × 400 pixels at 96 dpi: captions from x 12 to 202,
// bars from 210 to 438 (the largest energy's length), texts from 446.
class LossWndTest : public testing::Test {
protected:
    LossWndTest() {
        resources.CreateObjects();
        chart.m_pResources = &resources;
        chart.OnCreate({0, 0, 600, 400});
    }

    // A diagram of round figures: 1000 kWh of light, 1200 on the plane, 900 at the grid.
    static LossDiagram Figures() {
        LossDiagram d;
        const double energies[kLossStages] = {1000, 1200, 1150, 1100, 1050, 1000, 1000, 1000, 990, 960, 930, 910, 900, 900};
        std::copy(std::begin(energies), std::end(energies), d.energy.begin());
        return d;
    }

    // The rectangles drawn with the brush's colour.
    static std::vector<Rect> Bars(const RecordingCanvas& canvas, Rgb colour) {
        std::vector<Rect> bars;
        for (const RecordingCanvas::Item& item : canvas.Items())
            if (item.kind == Kind::kRectangle && item.brush && item.brush->colour == colour) bars.push_back(item.rect);
        return bars;
    }

    CResources resources;
    CLossWnd chart;
};

TEST_F(LossWndTest, EachStageABarWithItsEnergyAndChange) {
    chart.m_diagram = Figures();
    const RecordingCanvas canvas = DrawOnCanvas(chart);
    // Thirteen lines without the rear's, each in a row of (400 − 12 − 46) / 13 = 26 pixels.
    const RecordingCanvas::Item first = Only(canvas, u"Global horizontal irradiation");
    EXPECT_EQ(first.rect, (Rect{12, 51, 202, 67}));
    EXPECT_EQ(Only(canvas, u"AC energy").rect.top, 51 + 12 * 26);
    EXPECT_TRUE(canvas.Texts(u"Bifacial gain").empty());
    Only(canvas, u"1000 kWh");  // the start: no change
    Only(canvas, u"1200 kWh  +20.0 %");
    Only(canvas, u"900 kWh  -1.1 %");
    Only(canvas, u"900 kWh  +0.0 %");
    // The milestones in blue, the plane's bar with its gain in green from where the light
    // before ended (1000 of 1200: x 400), the horizon's loss in red up to the plane's end.
    const std::vector<Rect> milestones = Bars(canvas, {0, 170, 255});
    ASSERT_EQ(milestones.size(), 3u);
    EXPECT_EQ(milestones[0], (Rect{210, 51, 400, 67})) << "a fifth of the row above and below";
    const std::vector<Rect> gains = Bars(canvas, {60, 180, 75});
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_EQ(gains[0], (Rect{400, 77, 438, 93}));
    const std::vector<Rect> losses = Bars(canvas, {230, 60, 40});
    ASSERT_EQ(losses.size(), 9u) << "each stage that loses";
    EXPECT_EQ(losses[0].left, 210 + 228 * 1150 / 1200 + 1);
    EXPECT_EQ(losses[0].right, 438);
}

TEST_F(LossWndTest, BeforeARunTheCaptionsAloneOnPaperTheProjectLine) {
    chart.m_strPageLine = u"Project:   Roof";
    RecordingCanvas canvas = DrawOnCanvas(chart);
    Only(canvas, u"Temperature");
    EXPECT_TRUE(Bars(canvas, {0, 170, 255}).empty());
    EXPECT_TRUE(canvas.Texts(u"Project:   Roof").empty()) << "paper only";
    canvas = DrawOnCanvas(chart, false);
    EXPECT_EQ(Only(canvas, u"Project:   Roof").rect.top, 430);
}

TEST(LossDiagramCsv, AStageALineItsChangeAgainstTheLineBefore) {
    LossDiagram d;
    d[LossStage::kGlobalHorizontal] = 1000;
    d[LossStage::kPlane] = 1250;
    d[LossStage::kBifacial] = 2;  // no line without the rear
    d[LossStage::kAc] = 500;
    EXPECT_EQ(LossDiagramCsv(d),
              "stage,energy_kwh,percent\nglobal_horizontal,1000,0\nplane_of_array,1250,25\nhorizon,0,-100\nrows,0,0\n"
              "diffuse_shading,0,0\noptics,0,0\nnominal,0,0\nirradiance_level,0,0\ntemperature,0,0\ndc_losses,0,0\n"
              "inverter,0,0\nclipping,0,0\nac,500,0\n");
    d.bifacial = true;
    EXPECT_NE(LossDiagramCsv(d).find("\noptics,0,0\nbifacial,2,0\nnominal,0,-100\n"), std::string::npos);
    EXPECT_EQ(LossDiagramCsv(std::nullopt), "stage,energy_kwh,percent\n");
}

}  // namespace
