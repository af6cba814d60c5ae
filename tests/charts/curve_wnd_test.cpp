/*
 * Checks the sun chart by drawing it on a recording canvas and reading back the lines, shapes and
 * texts with their pens, fonts and pixel boxes. The tests share one flow: change the chart or site
 * data, call Draw, then query the returned recording. A recording does not follow later changes,
 * so each new state needs another Draw. State set early in a test stays in force for its later
 * parts. The second fixture reuses the first with the polar flag set, so both diagrams are tested
 * with the same plot and helpers.
 */
#include "charts/curve_wnd.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "chart_drawing.h"
#include "recording_canvas.h"
#include "sun_chart_fixture.h"

namespace {

using Kind = RecordingCanvas::Kind;

// The sun chart at 96 dpi in the 870-pixel main dialog: plot 726 × 258, origin (40, 330).
class CurveWndTest : public testing::Test, public SunChartFixture {
protected:
    // Expected pixels are worked out from these with integer division: position p lies at ox + p *
    // W / 720 and height h at oy - h * H / 256. Height 128, for example, gives 330 - 129 = 201.
    // Keep the multiplication before the division, or the fractions are lost.
    static constexpr int ox = 40, oy = 330, W = 726, H = 258;

    CurveWndTest() { Create(); }

    // With screen false the chart is drawn as for paper, which adds the site block and legend and
    // leaves out cursor lines that lie outside the plot.
    RecordingCanvas Draw(bool screen = true) { return DrawOnCanvas(chart, screen); }

    // A curve at constant height y over the azimuth positions 0..720.
    void FillCurve(int c, int y, double value) {
        // The sample index serves as the azimuth position too, so time and azimuth run together:
        // sample 360 is noon and also south. The height and the value are independent; the tests
        // pass pairs that agree, such as 128 and 45.0, where elevation matters.
        for (int i = 0; i < kCurvePoints; ++i) chart.m_aCurves[c].m_aPoints[i] = {i, y, value};
    }

    // Comparing centres lets a test check where a label stands without fixing the size of its box.
    static Point BoxCentre(const RecordingCanvas::Item& item) {
        return {(item.rect.left + item.rect.right) / 2, (item.rect.top + item.rect.bottom) / 2};
    }
};

TEST_F(CurveWndTest, Creation) {
    EXPECT_EQ(chart.m_nCursorCurve, CURVE_DATE);
    // Indexed by curve number, like the two tables below. Other tests find a curve's lines by
    // these pens, 9 for CURVE_DATE for instance, so a changed pen breaks them as well.
    const int pens[CURVE_COUNT] = {10, 7, 8, 9, 5, 11, 6};
    const char16_t* labels[CURVE_COUNT] = {u"Elevation", u"Elevation", u"Elevation", u"Elevation",
                                           u"Horizon",   u"Power",     u"Radiation"};
    const int visible[CURVE_COUNT] = {1, 1, 1, 1, 0, 0, 1};
    for (int i = 0; i < CURVE_COUNT; ++i) {
        EXPECT_EQ(chart.m_aCurves[i].m_pPen, &resources.m_aPen[pens[i]]) << i;
        EXPECT_EQ(chart.m_aCurves[i].m_strLabel, labels[i]) << i;
        EXPECT_EQ(chart.m_aCurves[i].m_bVisible, visible[i]) << i;
        // The horizon starts without data, which is why HorizonArea has to set the flag itself.
        EXPECT_EQ(chart.m_aCurves[i].m_bHasData, i != CURVE_HORIZON) << i;
    }
}

TEST_F(CurveWndTest, AxesTitlesAndLabels) {
    const RecordingCanvas canvas = Draw();
    EXPECT_EQ(chart.m_ptOrigin, (Point{ox, oy}));

    struct Label {
        const char16_t* text;
        Rect box;
        TextAlign align;
    };
    // Boxes are built around anchor points. The title, for example, is centred on x 403 and y 330
    // - 20 - 258 = 52, in a box of 180 × 30 pixels; the date shares that y but ends at the plot's
    // right edge.
    const Label labels[] = {
        {u"Sun Trajectories", {ox + W / 2 - 90, oy - 20 - H - 15, ox + W / 2 + 90, oy - 20 - H + 15}, TextAlign::kCenter},
        {u"Jun 21, 2020", {ox + W - 90, oy - 20 - H - 7, ox + W, oy - 20 - H + 7}, TextAlign::kRight},
        {u"Elevation", {ox - 28, oy - 32 - H - 8, ox + 28, oy - 32 - H + 8}, TextAlign::kCenter},
        {u"00", {ox - 42, oy - 8, ox - 2, oy + 8}, TextAlign::kRight},
        {u"90", {ox - 42, oy - H - 8, ox - 2, oy - H + 8}, TextAlign::kRight},
        {u" +0", {ox - 20, oy + 11, ox + 20, oy + 27}, TextAlign::kCenter},
        {u"+180", {ox + W / 2 - 20, oy + 11, ox + W / 2 + 20, oy + 27}, TextAlign::kCenter},
        {u"+360", {ox + W - 20, oy + 11, ox + W + 20, oy + 27}, TextAlign::kCenter},
        {u"East", {ox + 3 * W / 12 - 20, oy + 27, ox + 3 * W / 12 + 20, oy + 43}, TextAlign::kCenter},
        {u"South", {ox + W / 2 - 20, oy + 27, ox + W / 2 + 20, oy + 43}, TextAlign::kCenter},
        {u"West", {ox + 9 * W / 12 - 20, oy + 27, ox + 9 * W / 12 + 20, oy + 43}, TextAlign::kCenter},
    };
    for (const Label& label : labels) {
        const auto found = canvas.Texts(label.text);
        // An ASSERT, because found[0] is read next. The message narrows the UTF-16 text character
        // by character, which works as the labels are plain ASCII.
        ASSERT_EQ(found.size(), 1u) << std::string(label.text, label.text + std::char_traits<char16_t>::length(label.text));
        EXPECT_EQ(found[0].rect, label.box);
        EXPECT_EQ(found[0].align, label.align);
    }
    // North stands at both ends of the axis, at 0° and 360°.
    EXPECT_EQ(canvas.Texts(u"North").size(), 2u);
    EXPECT_EQ(canvas.Texts(u"+30").size(), 0u) << "only every 60°";
    EXPECT_EQ(canvas.Texts(u"Sun Trajectories")[0].font, &resources.m_aFont[2]);

    // Nine horizontal and twelve vertical grid lines.
    EXPECT_EQ(canvas.WithPen(Kind::kLine, &resources.m_aPen[3]).size(), 21u);
    // Both arrow heads are black triangles.
    const auto arrows = canvas.WithPen(Kind::kPolygon, &resources.m_aPen[0]);
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(arrows[0].points, (std::vector<Point>{{ox - 3, oy - 16 - H}, {ox, oy - 24 - H}, {ox + 3, oy - 16 - H}}));
    EXPECT_EQ(arrows[0].brush, &resources.m_aBrush[0]);
    // The azimuth axis runs 10 pixels past the plot to x 776, where the arrow head's base stands;
    // its tip is at 784.
    const int e = ox + W + 10;
    EXPECT_EQ(arrows[1].points, (std::vector<Point>{{e + 8, oy}, {e, oy - 3}, {e, oy + 3}}));
}

TEST_F(CurveWndTest, HourMarksAndLabels) {
    FillCurve(CURVE_JUN21, 128, 45.0);
    // 128 * 258 / 256 = 129, so the curve runs at y 201.
    const int y = oy - 128 * H / 256;
    const int xAt30 = ox + 30 * W / 720;

    // Every 60 samples (two hours), the first at 0:00.
    RecordingCanvas canvas = Draw();
    // Pen 0 also draws the arrow heads, but those are polygons, so the ellipses are the hour marks
    // alone.
    auto marks = canvas.WithPen(Kind::kEllipse, &resources.m_aPen[0]);
    ASSERT_EQ(marks.size(), 12u);
    EXPECT_EQ(marks[0].rect, (Rect{ox - 3, y - 3, ox + 3, y + 3}));
    EXPECT_EQ(marks[1].rect.left, ox + 60 * W / 720 - 3);
    EXPECT_FALSE(marks[0].filled);
    // The mark at 0:00 is labelled 24, not 0.
    ASSERT_EQ(canvas.Texts(u"24").size(), 1u);
    EXPECT_EQ(BoxCentre(canvas.Texts(u"24")[0]), (Point{ox, y - 15}));
    EXPECT_EQ(BoxCentre(canvas.Texts(u"12")[0]).x, ox + 360 * W / 720);

    // With daylight saving the mark at 1:00 standard time is 2:00 on the clock; 24 is at sample 690.
    site.m_timeZone.m_bDST = 1;
    canvas = Draw();
    EXPECT_EQ(BoxCentre(canvas.Texts(u" 2")[0]), (Point{xAt30, y - 15}));
    EXPECT_EQ(BoxCentre(canvas.Texts(u"24")[0]).x, ox + 690 * W / 720);

    // Southern sites label the December curve.
    site.m_latitude.m_nHemisphere = 1;
    canvas = Draw();
    // The June curve still has its height here, so the missing label shows that the marks no
    // longer come from it.
    EXPECT_TRUE(canvas.Texts(u"24").empty());
    FillCurve(CURVE_DEC21, 64, 22.5);
    canvas = Draw();
    // Daylight saving is still on, hence " 2" again. 64 * 258 / 256 gives 64, so the mark is at y
    // 266 and its label at 251.
    EXPECT_EQ(BoxCentre(canvas.Texts(u" 2")[0]).y, oy - 64 * H / 256 - 15);

    // No marks where the sun is down.
    FillCurve(CURVE_JUN21, 0, 0.0);
    FillCurve(CURVE_DEC21, 0, 0.0);
    canvas = Draw();
    EXPECT_TRUE(canvas.WithPen(Kind::kEllipse, &resources.m_aPen[0]).empty());
}

TEST_F(CurveWndTest, CurvesSkipTheNightAndWrapAtNorth) {
    CurveRecord& curve = chart.m_aCurves[CURVE_DATE];
    // Positions climb from 680 and stop at 720, which sample 40 reaches. All heights start at 0,
    // which counts as night.
    for (int i = 0; i < kCurvePoints; ++i) curve.m_aPoints[i] = {std::min(720, 680 + i), 0, 0.0};
    // Above the horizon from sample 10 on; at sample 40 the azimuth passes north.
    for (int i = 10; i < 40; ++i) curve.m_aPoints[i].m_nY = 100;
    // The azimuth starts again at 0, so the step from sample 39 to 40 goes from position 719 to 0.
    for (int i = 40; i < 60; ++i) curve.m_aPoints[i] = {i - 40, 100, 39.0};
    const RecordingCanvas canvas = Draw();
    const auto lines = canvas.WithPen(Kind::kLine, &resources.m_aPen[9]);
    const int y = oy - 100 * H / 256;
    // Segments 1..9 lie on the horizon line and are not drawn: the first line rises to sample 10.
    EXPECT_EQ(lines.front().points[1], (Point{ox + 690 * W / 720, y}));
    // The segment that passes north is split in two. This finds the first part, which ends on the
    // plot's right edge.
    const auto toEdge = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.points[1].x == ox + W; });
    ASSERT_NE(toEdge, lines.end());
    EXPECT_EQ(toEdge->points[1], (Point{ox + W, y}));
    // The second part comes next in drawing order and starts at the left edge. Sample 40 is itself
    // at position 0, so this part has no length.
    EXPECT_EQ((toEdge + 1)->points, (std::vector<Point>{{ox, y}, {ox, y}}));
    // Unsplit, the step from 719 to 0 would draw a line back across nearly the whole plot.
    for (const auto& line : lines) EXPECT_LT(std::abs(line.points[1].x - line.points[0].x), W / 2);
}

TEST_F(CurveWndTest, HiddenCurvesAreNotDrawn) {
    FillCurve(CURVE_DATE, 100, 39.0);
    FillCurve(CURVE_RADIATION, 100, 39.0);
    for (CurveRecord& curve : chart.m_aCurves) curve.m_bVisible = 0;
    const RecordingCanvas canvas = Draw();
    for (int pen : {10, 7, 8, 9, 5, 11, 6}) EXPECT_TRUE(canvas.WithPen(Kind::kLine, &resources.m_aPen[pen]).empty());
    EXPECT_TRUE(canvas.WithPen(Kind::kEllipse, &resources.m_aPen[0]).empty());
    chart.m_aCurves[CURVE_RADIATION].m_bVisible = 1;
    EXPECT_TRUE(Draw().WithPen(Kind::kLine, &resources.m_aPen[6]).empty()) << "record 6 is never drawn";
}

TEST_F(CurveWndTest, HorizonArea) {
    site.m_horizonPoints = {CPointObj(0, 5), CPointObj(90, 10), CPointObj(360, 5)};
    // The horizon area is drawn without a pen, so nullptr tells it from the arrow heads. Points in
    // the site alone draw nothing; the curve needs its data flag and its visible flag too.
    EXPECT_TRUE(Draw().WithPen(Kind::kPolygon, nullptr).empty());
    chart.m_aCurves[CURVE_HORIZON].m_bHasData = true;
    chart.m_aCurves[CURVE_HORIZON].m_bVisible = 1;
    const auto areas = Draw().WithPen(Kind::kPolygon, nullptr);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].brush, &resources.m_aBrush[1]);
    // The outline starts and ends on the azimuth axis to close the area. Pixels are rounded here,
    // not cut off: 10° is 10 * 258 / 90 = 28.7, drawn at 29, and 90° is 181.5, drawn at 182.
    EXPECT_EQ(areas[0].points,
              (std::vector<Point>{{ox, oy}, {ox, oy - 14}, {ox + 182, oy - 29}, {ox + W, oy - 14}, {ox + W, oy}}));
}

TEST_F(CurveWndTest, CursorReadings) {
    FillCurve(CURVE_DATE, 186, 65.2283);
    chart.m_aCurves[CURVE_DATE].m_aPoints[400].m_dValue = 95.0;  // above 90: never read
    chart.m_ptVertA.x = chart.m_ptVertB.x = ox + 363;              // azimuth 180°, position 360
    // Half the plot's height is 129 of 258 pixels, which reads as 45°.
    chart.m_ptHorzA.y = chart.m_ptHorzB.y = oy - H / 2;
    RecordingCanvas canvas = Draw();
    ASSERT_EQ(canvas.Texts(u"+180").size(), 2u);  // the axis label and the cursor's azimuth
    // The axis label is recorded before the cursor's, so index 1 is the cursor's.
    EXPECT_EQ(canvas.Texts(u"+180")[1].rect, (Rect{ox + 363 - 15, 376 - 7, ox + 363 + 15, 376 + 7}));
    ASSERT_EQ(canvas.Texts(u"Elevation\r\n65.2°").size(), 1u);
    EXPECT_EQ(BoxCentre(canvas.Texts(u"Elevation\r\n65.2°")[0]), (Point{ox + 363, 40}));
    ASSERT_EQ(canvas.Texts(u"45°").size(), 1u);
    EXPECT_EQ(canvas.Texts(u"45°")[0].align, TextAlign::kLeft);

    // Power is read although its curve is hidden by default, and with three decimals where
    // elevation has one.
    chart.m_nCursorCurve = CURVE_POWER;
    FillCurve(CURVE_POWER, 50, 0.25);
    EXPECT_EQ(Draw().Texts(u"Power\r\n0.250").size(), 1u);

    // One below the first record, the radiation record, and one past the last: none of them gives
    // a reading.
    for (int outside : {-1, 6, 7}) {
        chart.m_nCursorCurve = outside;
        canvas = Draw();
        // A reading joins label and value with a line break, so searching for the break finds one
        // whatever its label.
        for (const auto& item : canvas.Items())
            EXPECT_TRUE(item.text.find(u"\r\n") == std::u16string::npos) << "index " << outside;
    }

    // Left of the origin: no readings; the line shows on the screen only.
    chart.m_nCursorCurve = CURVE_DATE;
    chart.m_ptVertA.x = chart.m_ptVertB.x = ox - 5;
    canvas = Draw();
    EXPECT_TRUE(canvas.Texts(u"Elevation\r\n65.2°").empty());
    // Pen 2 draws both cursor lines. The horizontal one is still inside the plot, so it is the one
    // left on paper.
    EXPECT_EQ(canvas.WithPen(Kind::kLine, &resources.m_aPen[2]).size(), 2u);
    EXPECT_EQ(Draw(false).WithPen(Kind::kLine, &resources.m_aPen[2]).size(), 1u);

    // Below the azimuth axis: no elevation reading, and not printed.
    chart.m_ptHorzA.y = chart.m_ptHorzB.y = oy + 20;
    canvas = Draw();
    EXPECT_TRUE(canvas.Texts(u"45°").empty());
    EXPECT_EQ(Draw(false).WithPen(Kind::kLine, &resources.m_aPen[2]).size(), 0u);
}

TEST_F(CurveWndTest, CursorValueNearestPositionLaterWins) {
    CurveRecord& curve = chart.m_aCurves[CURVE_DATE];
    // The other samples all sit at position 0, far from the cursor at 360. The two set below are
    // both 2 away, and the tie goes to the higher index.
    curve.m_aPoints.fill({0, 0, 0.0});
    curve.m_aPoints[100] = {358, 10, 3.5};
    curve.m_aPoints[200] = {362, 20, 7.5};
    chart.m_ptVertA.x = chart.m_ptVertB.x = ox + 363;
    EXPECT_EQ(Draw().Texts(u"Elevation\r\n7.5°").size(), 1u);
}

TEST_F(CurveWndTest, PrintedSiteBlockAndLegend) {
    EXPECT_TRUE(Draw(true).Texts(u"NONE").empty());
    site.m_strProjectName = u"Roof";
    const RecordingCanvas canvas = Draw(false);
    // L is the height of a text row, and r0 = 480 is the row from which the horizon file's row is
    // counted.
    const int L = 30, r0 = oy + 5 * L;
    ASSERT_EQ(canvas.Texts(u"NONE").size(), 1u);
    EXPECT_EQ(canvas.Texts(u"NONE")[0].rect, (Rect{ox + 9 * W / 16, r0 + L, ox + W, r0 + 2 * L}));
    EXPECT_EQ(canvas.Texts(u"Project:   Roof")[0].rect, (Rect{ox, oy + 3 * L, ox + W, oy + 4 * L}));
    const auto latitude = canvas.Texts(u"47° 35' N");
    ASSERT_EQ(latitude.size(), 1u);
    EXPECT_EQ(latitude[0].align, TextAlign::kRight);
    EXPECT_EQ(latitude[0].font, &resources.m_aFont[1]);
    EXPECT_EQ(canvas.Texts(u"08° 31' E").size(), 1u);
    EXPECT_EQ(canvas.Texts(u"400.0 m asl").size(), 1u);
    EXPECT_EQ(canvas.Texts(u"GMT +1.0").size(), 1u);
    EXPECT_EQ(canvas.Texts(u"NO").size(), 1u);
    // Unclipped, so a long place name is not cut off at its box.
    EXPECT_EQ(canvas.Texts(u"Eglisau, Switzerland")[0].clip, false);

    // The legend's corner is (806, 72); its entries follow at y 192, 212, 232, 252 and 272.
    const Point legend{ox + W + 40, oy - H};
    const char16_t* entries[] = {u"Dec 21", u"March 21", u"June 21", u"Today", u"Horizon"};
    const int pens[] = {10, 7, 8, 9, 5};
    for (int e = 0; e < 5; ++e) {
        const int y = legend.y + 120 + 20 * e;
        ASSERT_EQ(canvas.Texts(entries[e]).size(), 1u) << e;
        EXPECT_EQ(canvas.Texts(entries[e])[0].rect, (Rect{legend.x + 60, y - 8, legend.x + 140, y + 8}));
        const auto lines = canvas.WithPen(Kind::kLine, &resources.m_aPen[pens[e]]);
        ASSERT_FALSE(lines.empty());
        // The curves use the same pens, so the legend's sample is taken as the last line drawn
        // with each.
        EXPECT_EQ(lines.back().points, (std::vector<Point>{{legend.x, y}, {legend.x + 40, y}}));
    }
    EXPECT_EQ(chart.m_ptLegend, legend);

    site.m_strHorizonFile = u"alps.hor";
    site.m_latitude.m_nHemisphere = 1;
    site.m_timeZone.m_nSign = 1;
    site.m_timeZone.m_bDST = 1;
    const RecordingCanvas changed = Draw(false);
    EXPECT_EQ(changed.Texts(u"alps.hor").size(), 1u);
    EXPECT_EQ(changed.Texts(u"47° 35' S").size(), 1u);
    // The sign flag turns the offset negative. Daylight saving does not change the offset shown,
    // just the YES below.
    EXPECT_EQ(changed.Texts(u"GMT -1.0").size(), 1u);
    EXPECT_EQ(changed.Texts(u"YES").size(), 1u);
}

}  // namespace

namespace {

// The polar diagram in the same plot: centre (403, 201), radius 129 − 8 = 121.
class PolarCurveWndTest : public CurveWndTest {
protected:
    static constexpr int cx = 403, cy = 201, R = 121;
    // The base constructor has already created the chart; the flag takes effect when the chart is
    // next drawn.
    PolarCurveWndTest() { chart.m_bPolar = true; }
};

TEST_F(PolarCurveWndTest, RimCentreAndHourMarks) {
    EXPECT_EQ(chart.PolarCentre(), (Point{cx, cy}));
    EXPECT_EQ(chart.PolarRadius(), R);
    FillCurve(CURVE_JUN21, 128, 45.0);  // 45° at every azimuth: a circle of radius 60.5
    const RecordingCanvas canvas = Draw();
    const auto axis = canvas.WithPen(Kind::kEllipse, &resources.m_aPen[0]);
    // The rim, the centre dot and the hour marks share pen 0, so each is looked for by its box and
    // by whether it is filled.
    const auto has = [&](const Rect& rect, bool filled) {
        return std::any_of(axis.begin(), axis.end(),
                           [&](const RecordingCanvas::Item& item) { return item.rect == rect && item.filled == filled; });
    };
    EXPECT_TRUE(has({cx - R, cy - R, cx + R, cy + R}, false)) << "the rim: elevation 0°";
    EXPECT_TRUE(has({cx - 2, cy - 2, cx + 2, cy + 2}, true)) << "the centre: the zenith";
    // 0:00 lies at azimuth 0 (north, up), 6:00 at sample 180, azimuth 90° (east, right).
    EXPECT_TRUE(has({cx - 3, cy - 61 - 3, cx + 3, cy - 61 + 3}, false));
    // The radius falls evenly from 121 at the horizon to 0 at the zenith: 45° gives 60.5, rounded
    // to 61.
    EXPECT_TRUE(has({cx + 61 - 3, cy - 3, cx + 61 + 3, cy + 3}, false));
    ASSERT_EQ(canvas.Texts(u" 6").size(), 1u);
    EXPECT_EQ(BoxCentre(canvas.Texts(u" 6")[0]), (Point{cx + 61, cy - 15}));
    for (const char16_t* word : {u"North", u"East", u"South", u"West"}) EXPECT_EQ(canvas.Texts(word).size(), 1u);
    EXPECT_TRUE(canvas.Texts(u"+180").empty()) << "no cartesian azimuth axis";
}

TEST_F(PolarCurveWndTest, HourLabelsKeepClearOfTheRingLabels) {
    // A tropical June day: the sun circles near the zenith, its midnight-to-noon marks up
    // the north axis where "70°" stands. 75° is 20 pixels from the centre, the 70° ring 27.
    FillCurve(CURVE_JUN21, 213, 75.0);
    const RecordingCanvas canvas = Draw();
    ASSERT_EQ(canvas.Texts(u"70°").size(), 1u);
    const Rect ring = canvas.Texts(u"70°")[0].rect;
    ASSERT_EQ(canvas.Texts(u"24").size(), 1u);
    const Point label = BoxCentre(canvas.Texts(u"24")[0]);
    // The mark is at y 181. A label in its usual place, 15 pixels above, would run into the ring's
    // label, so it moves to y 196.
    EXPECT_EQ(label, (Point{cx, cy - 20 + 15})) << "below its mark: above it would cover 70°";
    EXPECT_FALSE(ring.Intersects({label.x - 8, label.y - 7, label.x + 8, label.y + 7}));
}

// The convertible power is no elevation: the polar diagram draws no line of it (it ran to
// the centre); a shading line's label clears what lies under it; the chosen shading lines
// that are none say why.
TEST_F(PolarCurveWndTest, NoPowerLineAndShadingLabelsClearTheRings) {
    chart.m_aCurves[CURVE_POWER].m_bVisible = 1;
    // Height 256 is the top of the scale, which as an elevation would be the zenith.
    FillCurve(CURVE_POWER, 256, 0.9);
    EXPECT_TRUE(Draw().WithPen(Kind::kLine, chart.m_aCurves[CURVE_POWER].m_pPen).empty());
    chart.m_shadingLines.m_bVisible = true;
    // A line for 10 %, given as pairs of azimuth and elevation.
    chart.m_shadingLines.m_aLines = {{10, {{90, 10}, {180, 20}, {270, 10}}}};
    RecordingCanvas canvas = Draw();
    ASSERT_EQ(canvas.Texts(u"10 %").size(), 1u);
    std::vector<RecordingCanvas::Item> fills;
    for (const RecordingCanvas::Item& item : canvas.Items())
        if (item.kind == Kind::kFillRect) fills.push_back(item);
    // The one filled rectangle is the background that clears the rings behind the shading line's
    // label.
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_TRUE(fills[0].rect.Contains(BoxCentre(canvas.Texts(u"10 %")[0])));
    chart.m_shadingLines.m_aLines.clear();
    // With no lines to draw, the note appears in their place, while the shading lines are still
    // switched on.
    chart.m_shadingLines.m_strNote = u"No shading lines: backtracking turns the trackers so that no row shades the next.";
    EXPECT_EQ(Draw().Texts(chart.m_shadingLines.m_strNote).size(), 1u);
}

TEST_F(PolarCurveWndTest, CursorFollowsThePressedMouse) {
    FillCurve(CURVE_DATE, 128, 45.0);
    EXPECT_TRUE(Draw().Texts(u"Elevation\r\n45.0°").empty()) << "hidden until pressed";
    chart.OnLButtonDown({cx, cy + 60});  // south, about 45° up
    EXPECT_TRUE(chart.m_bDragPolar);
    EXPECT_DOUBLE_EQ(chart.m_dPolarAzimuth, 180);
    // 60 of 121 pixels from the centre gives about 45.4°.
    EXPECT_NEAR(chart.m_dPolarElevation, 90 * (1 - 60.0 / R), 1e-12);
    // A drag goes on outside the rim: the direction still sets the azimuth, while the elevation
    // stops at 0.
    chart.OnMouseMove({cx + 500, cy});  // beyond the rim: east, on the horizon
    EXPECT_DOUBLE_EQ(chart.m_dPolarAzimuth, 90);
    EXPECT_DOUBLE_EQ(chart.m_dPolarElevation, 0);
    chart.OnLButtonUp({cx + 500, cy});
    EXPECT_FALSE(chart.m_bDragPolar);
    const RecordingCanvas canvas = Draw();
    // The cursor stays after the release. The reading is the curve's value at azimuth 90°, not the
    // mouse's own elevation, which is 0.
    EXPECT_EQ(canvas.Texts(u"Elevation\r\n45.0°").size(), 1u);
    EXPECT_EQ(canvas.Texts(u" +90").size(), 1u);

    // Unlike a move during a drag, a press beyond the rim is ignored.
    chart.OnLButtonDown({cx + R + 20, cy});  // outside the diagram: nothing
    EXPECT_FALSE(chart.m_bDragPolar);
}

}  // namespace
