#include "charts/bar_wnd.h"

#include <gtest/gtest.h>

#include "charts/yield_view.h"
#include "project/aparam.h"
#include "project/yparam.h"
#include "chart_drawing.h"
#include "recording_canvas.h"

namespace {

using Kind = RecordingCanvas::Kind;

// The bar chart as the yield dialog lays it out at 96 dpi: window (30, 30, 858, 412),
// client 824 × 378, plot 744 × 250 with its origin at (40, 322).
class BarWndTest : public testing::Test {
protected:
    // The origin is the lower left corner of the plot and y grows downwards, so a height h lies at
    // Y0 - h.
    static constexpr int X0 = 40, Y0 = 322, W = 744, H = 250;

    BarWndTest() {
        resources.CreateObjects();
        chart.m_pResources = &resources;
        chart.m_pAParam = &site;
        chart.m_pYParam = &yield;
        chart.m_pView = &view;
        site.m_date = {};
        site.m_date.m_nYear = 2020;
        // Months count from zero, so 5 is June, as the dates in the titles show.
        site.m_date.m_nMonth = 5;
        site.m_date.m_nDay = 21;
        Rect window;
        chart.m_layout.ComputeLayout({0, 0, 888, 865}, 250, 744, 0, window);
        EXPECT_EQ(window, (Rect{30, 30, 858, 412}));
        chart.OnCreate({0, 0, 824, 378});
    }

    // Series s with the raw values, scaled at calibration 1 as after a run.
    void Fill(int s, std::vector<double> raw, int scaling = 0) {
        view.SelectSeries(s);
        for (size_t b = 0; b < raw.size(); ++b) view.m_aSeries[s].m_aBar[b].m_dRaw = raw[b];
        // The number of values is set before scaling, since the mean is taken over that many bars.
        view.m_aSeries[s].m_nValues = static_cast<int>(raw.size());
        // Scaling 0 fits the top of the axis to the data: 2.5 gives 3, 7 gives 10 and 50 gives
        // 100.
        view.ScaleSeries(s, 1.0, scaling, H);
    }

    RecordingCanvas Draw(bool screen = true) { return DrawOnCanvas(chart, screen); }

    CResources resources;
    CAParam site;
    CYParam yield;
    CYieldView view;
    CBarWnd chart;
};

TEST_F(BarWndTest, TitleAndDateOfEachSeries) {
    // Until the first run the year series is current, with its table axis.
    RecordingCanvas canvas = Draw();
    EXPECT_EQ(view.m_nCurrentSeries, 2);
    EXPECT_EQ(Only(canvas, u"Year Yield").rect, (Rect{226, 37, 598, 67}));
    const RecordingCanvas::Item year = Only(canvas, u" 2020");
    EXPECT_EQ(year.rect, (Rect{598, 45, 784, 59}));
    EXPECT_EQ(year.align, TextAlign::kRight);
    EXPECT_EQ(Only(canvas, u"Yield [%]").align, TextAlign::kCenter);
    EXPECT_EQ(canvas.Texts(u" 100").size(), 1u) << "axis 0 … 100";
    // Twelve slots share 744 pixels, 62 each, so January is centred 31 pixels from the origin, in
    // a box of 40 × 16.
    EXPECT_EQ(Only(canvas, u"Jan").rect, (Rect{X0 + 31 - 20, Y0 + 13 - 8, X0 + 31 + 20, Y0 + 13 + 8}));

    yield.m_dYield = 747;
    Fill(0, {0.1, 0.2});
    view.ShowResult(0, yield);
    canvas = Draw();
    EXPECT_EQ(canvas.Texts(u"Day Yield     747.000 kWh").size(), 1u);
    EXPECT_EQ(canvas.Texts(u"Jun 21, 2020").size(), 1u);
    EXPECT_EQ(canvas.Texts(u" 0").size(), 1u) << "hours from 0";
    EXPECT_EQ(canvas.Texts(u"23").size(), 1u);
    // Fill also selects the series, so the next draw is the month chart and its date drops the
    // day.
    Fill(1, {1.0});
    EXPECT_EQ(Draw().Texts(u"Jun 2020").size(), 1u);
}

TEST_F(BarWndTest, EnergyAxisLabelsSwitchFormatAtTen) {
    Fill(2, {2.5});  // axis top 3 kWh in six steps
    RecordingCanvas canvas = Draw();
    EXPECT_EQ(Only(canvas, u"0.00").rect, (Rect{X0 - 22 - 15, Y0 - 8, X0 - 22 + 15, Y0 + 8}));
    EXPECT_EQ(Only(canvas, u"0.50").rect.top, Y0 - 42 - 8);  // 250 / 6 = 41.7, rounded
    EXPECT_EQ(canvas.Texts(u"3.00").size(), 1u);
    EXPECT_EQ(canvas.Texts(u"kWh").size(), 1u);

    Fill(2, {7});  // axis top 10 kWh: whole numbers
    canvas = Draw();
    // Whole numbers are padded to a width of four, hence the leading blanks.
    EXPECT_EQ(canvas.Texts(u"  10").size(), 1u);
    EXPECT_EQ(canvas.Texts(u"   0").size(), 1u);
    EXPECT_TRUE(canvas.Texts(u"10.00").empty());
}

TEST_F(BarWndTest, AMonthOfThirtyDaysHasThirtyOneSlots) {
    // 50 on an axis of 100 is half of the 250 pixels, so each bar is 125 high.
    Fill(1, std::vector<double>(30, 50.0));  // axis 100 kWh, bars half high
    const RecordingCanvas canvas = Draw();
    EXPECT_EQ(canvas.Texts(u" 1").size(), 1u);
    EXPECT_EQ(canvas.Texts(u"31").size(), 1u);
    const auto bars = canvas.WithPen(Kind::kPolygon, &resources.m_aPen[10]);
    ASSERT_EQ(bars.size(), 30u) << "slot 31 has no bar";
    // Half width 744 × 3 / (8 × 31) = 9; slot 0 centred at 40 + 744 / 62 = 52.
    EXPECT_EQ(bars[0].points, (std::vector<Point>{{43, Y0 - 1}, {61, Y0 - 1}, {61, Y0 - 125}, {43, Y0 - 125}}));
    EXPECT_EQ(bars[0].brush, &resources.m_aBrush[4]);
    // The mean over the thirty days: 50 kWh at 125 pixels, written " 50.00" up to an axis of 100.
    const RecordingCanvas::Item mean = Only(canvas, u" 50.00");
    EXPECT_EQ(mean.rect, (Rect{X0 + W + 20 - 20, Y0 - 125 - 7, X0 + W + 20 + 20, Y0 - 125 + 7}));
    EXPECT_EQ(mean.align, TextAlign::kLeft);
    const auto red = canvas.WithPen(Kind::kLine, &resources.m_aPen[8]);
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0].points, (std::vector<Point>{{X0 + 1, Y0 - 125}, {X0 + W, Y0 - 125}}));
}

TEST_F(BarWndTest, TheMeanLabelWritesTheMeanNotItsLinesHeight) {
    // 13.11 kWh on an axis of 30 kWh: 250 × 13.11 / 30 = 109.25 pixels, drawn at 109, which
    // would read back as 13.08.
    Fill(2, {13.11});
    const RecordingCanvas canvas = Draw();
    EXPECT_EQ(Only(canvas, u" 13.11").rect.top, Y0 - 109 - 7);
    EXPECT_TRUE(canvas.Texts(u" 13.08").empty());
}

// A fixed scale of 1 kWh under bars of 5 and 0.5 kWh: the tall bar ends at the plot's top,
// the mean (2.75 kWh) draws no line over the title, and a note says why.
TEST_F(BarWndTest, AScaleBelowTheFiguresCutsTheBarsAndSaysSo) {
    Fill(2, {5, 0.5}, 3);
    ASSERT_EQ(view.m_aSeries[2].m_dAxisMax, 1);
    const RecordingCanvas canvas = Draw();
    const auto bars = canvas.WithPen(Kind::kPolygon, &resources.m_aPen[10]);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].points[2].y, Y0 - H);
    EXPECT_EQ(bars[1].points[2].y, Y0 - 125);
    EXPECT_TRUE(canvas.WithPen(Kind::kLine, &resources.m_aPen[8]).empty());
    EXPECT_EQ(canvas.Texts(u"The scale is too small for these figures: the bars are cut at its top.").size(), 1u);
    Fill(2, {0.5});
    EXPECT_TRUE(Draw().Texts(u"The scale is too small for these figures: the bars are cut at its top.").empty());
}

// With "Bar Values" each bar's energy stands above it (axis 10 kWh: a bar of 5 is 125
// pixels high, its label 8 pixels above its top).
TEST_F(BarWndTest, BarValuesStandAboveTheirBars) {
    Fill(2, {5, 2.5});
    EXPECT_TRUE(Draw().Texts(u" 5.00").empty());
    chart.m_bBarValues = true;
    const RecordingCanvas canvas = Draw();
    ASSERT_EQ(canvas.Texts(u" 5.00").size(), 1u);
    EXPECT_EQ(canvas.Texts(u" 5.00")[0].rect.bottom, Y0 - 125 - 8 + 7);
    EXPECT_EQ(canvas.Texts(u" 2.50").size(), 1u);
}

TEST_F(BarWndTest, AnEmptySeriesDrawsTheMeanOnTheAxisAndNoBars) {
    Fill(0, std::vector<double>(24, 0.0));
    const RecordingCanvas canvas = Draw();
    EXPECT_TRUE(canvas.WithPen(Kind::kPolygon, &resources.m_aPen[9]).empty());
    const auto red = canvas.WithPen(Kind::kLine, &resources.m_aPen[8]);
    ASSERT_EQ(red.size(), 1u);
    // A mean of 0 has no height, so its line falls on the axis itself.
    EXPECT_EQ(red[0].points[0].y, Y0);
    EXPECT_EQ(canvas.Texts(u" 0.00").size(), 1u);
}

TEST_F(BarWndTest, CursorReadsTheEnergyAxis) {
    Fill(2, {250.0});  // axis top 300 kWh: whole numbers above 100
    // Both ends of the cursor line move together. 125 of 250 pixels on an axis of 300 kWh reads
    // 150.
    chart.m_ptHorzA.y = chart.m_ptHorzB.y = Y0 - 125;
    RecordingCanvas canvas = Draw();
    const RecordingCanvas::Item value = Only(canvas, u"  150");
    EXPECT_EQ(value.rect, (Rect{chart.m_ptHorzB.x - 10 - 20, Y0 - 125 - 7, chart.m_ptHorzB.x - 10 + 20, Y0 - 125 + 7}));
    // Below the axis: no value, and on paper no line.
    chart.m_ptHorzA.y = chart.m_ptHorzB.y = Y0 + 20;
    EXPECT_TRUE(Draw().Texts(u"    0").empty());
    EXPECT_TRUE(Draw(false).WithPen(Kind::kLine, &resources.m_aPen[2]).empty());
    // On the screen the line is still drawn below the axis, so that it can be picked up and
    // dragged back.
    EXPECT_EQ(Draw().WithPen(Kind::kLine, &resources.m_aPen[2]).size(), 1u);
}

TEST_F(BarWndTest, DragsOnlyTheHorizontalLineWithinTenPixels) {
    const Point start = chart.m_ptHorzA;
    // The line starts ten pixels above the lower edge of the client area, 378 - 10 = 368.
    EXPECT_EQ(start, (Point{10, 368}));
    chart.OnLButtonDown({400, 369});  // within 2 pixels of the line
    ASSERT_TRUE(chart.m_bDragHorz);
    // The pointer goes to y = 2, but the line stops at 10 and so keeps ten pixels from the upper
    // edge.
    chart.OnMouseMove({400, 2});
    EXPECT_EQ(chart.m_ptHorzA.y, 10);
    EXPECT_EQ(chart.m_ptHorzB.y, 10);
    chart.OnLButtonUp({400, 2});
    EXPECT_FALSE(chart.m_bDragHorz);
    // The line now lies at y = 10, so a press at 300 is far away and starts no drag.
    chart.OnLButtonDown({400, 300});
    EXPECT_FALSE(chart.m_bDragHorz);
}

TEST_F(BarWndTest, PrintedParameterBlock) {
    site.m_strProjectName = u"Field";
    yield.m_strYieldKind = u"Year Yield";
    yield.m_strYield = u"1.234";
    yield.m_strYieldUnit = u"MWh";
    yield.m_nBypassDiodes = 3;
    yield.m_nPmpp = 230;
    EXPECT_TRUE(Draw().Texts(u"Project:   Field").empty()) << "paper only";

    RecordingCanvas canvas = Draw(false);
    // The height of one printed row in pixels; the boxes below are counted in rows from the axis.
    const int L = 30;
    EXPECT_EQ(Only(canvas, u"Project:   Field").rect, (Rect{X0, Y0 + 2 * L, X0 + W, Y0 + 3 * L}));
    struct Row {
        const char16_t *caption, *value;
        int column, row;
    };
    const Row rows[] = {
        {u"Panel Azimuth", u"180°", 0, 0},     {u"Panel Width", u"1.00 m", 0, 2}, {u"Bypass Diodes", u" 3", 0, 3},
        {u"Pmpp @ 800 W/m2", u"230 W", 0, 4}, {u"Horizon Shading", u"NO", 0, 5}, {u"Row Pitch", u"4.0 m", 1, 0},
        {u"Panels per Row", u"  1", 1, 2},     {u"Configuration", u"South", 1, 5}, {u"Year Yield", u"1.234 MWh", 2, 0},
        {u"Radiation", u"800 W/m2", 2, 1},     {u"System Type", u"Electrical", 2, 2},
    };
    // The width is cut into 17 parts: three columns of five parts with a gap of one between them.
    // The first runs from 40 to 40 + 3720 / 17 = 258, the second starts at 40 + 4464 / 17 = 302.
    const int lefts[3] = {X0, X0 + 6 * W / 17, X0 + 12 * W / 17};
    const int rights[3] = {X0 + 5 * W / 17, X0 + 11 * W / 17, X0 + W};
    for (const Row& r : rows) {
        // The parameters start four rows below the axis, so row 0 runs from 322 + 120 = 442 to
        // 472. Caption and value share the box, the value aligned to its right side.
        const Rect box{lefts[r.column], Y0 + (4 + r.row) * L, rights[r.column], Y0 + (5 + r.row) * L};
        const auto captions = canvas.Texts(r.caption);  // "Year Yield" is the title too
        ASSERT_FALSE(captions.empty());
        // The last match is the one in the block, as the title is drawn before it.
        EXPECT_EQ(captions.back().rect, box) << r.column << " " << r.row;
        EXPECT_FALSE(captions.back().clip);
        const auto values = canvas.Texts(r.value);
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(values.back().align, TextAlign::kRight);
    }
    EXPECT_EQ(Only(canvas, u"Zurich-Kloten").rect.left, lefts[2]);

    // A thermal field in two directions.
    yield.m_nSystemType = 1;
    yield.m_dGrossSurface = 2.51;
    yield.m_nGrossEfficiency = 75;
    yield.m_nConfiguration = 1;
    site.m_bApplyHorizonShading = 1;
    canvas = Draw(false);
    EXPECT_EQ(canvas.Texts(u"Gross Surface").size(), 1u);
    EXPECT_EQ(canvas.Texts(u"2.51").size(), 1u);
    EXPECT_EQ(canvas.Texts(u"75 %").size(), 1u);
    EXPECT_EQ(canvas.Texts(u"East/West").size(), 1u);
    EXPECT_EQ(canvas.Texts(u"Thermal").size(), 1u);
    EXPECT_EQ(canvas.Texts(u"YES").size(), 1u) << "horizon shading on, row shading off";
    // The gross surface takes the place of the bypass diodes, which a collector does not have.
    EXPECT_TRUE(canvas.Texts(u"Bypass Diodes").empty());
}

TEST(YieldViewHeights, AHugeBarStaysAnInteger) {
    CYieldView view;
    view.SelectSeries(2);
    view.m_aSeries[2].m_aBar[0].m_dRaw = 1e12;  // a large field's kWh on the fixed 0.1 kWh scale
    view.m_aSeries[2].m_nValues = 12;
    view.ScaleSeries(2, 1.0, 1, 250);
    // Even at one pixel per kWh the height would be 1e12, far beyond the 2147483647 an int can
    // hold, so it is capped at 1e9.
    EXPECT_EQ(view.m_aSeries[2].m_aBar[0].m_nHeight, 1000000000) << "past the plot top, without overflow";
    // A mean that had overflowed could come out negative; a positive one shows that the capped
    // heights can still be averaged.
    EXPECT_GT(view.m_aSeries[2].m_nMeanHeight, 0);
}

}  // namespace
