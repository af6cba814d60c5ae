/*
 * Checks how the two cursor lines of the sun chart react to the mouse: where a press picks up a
 * line, how far a drag can take it, and when the host is asked to capture, release or repaint. The
 * fixture wires a counting host into the chart, and the tests call the chart's mouse handlers
 * directly. The counters run on through a test, so later expected values include earlier events.
 */
#include "charts/chart_wnd.h"

#include <gtest/gtest.h>

#include "sun_chart_fixture.h"

namespace {

class FakeHost : public IChartHost {
public:
    void CaptureMouse() override { ++captures; }
    void ReleaseMouse() override { ++releases; }
    void RepaintNow() override { ++repaints; }
    int captures = 0, releases = 0, repaints = 0;
};

class CursorTest : public testing::Test, public SunChartFixture {
protected:
    CursorTest() {
        chart.m_pHost = &host;
        Create();
    }

    FakeHost host;
};

TEST_F(CursorTest, HomePosition) {
    EXPECT_EQ(chart.m_ptVertA, (Point{10, 376}));
    EXPECT_EQ(chart.m_ptVertB, (Point{10, 40}));
    EXPECT_EQ(chart.m_ptHorzA, (Point{10, 376}));
    EXPECT_EQ(chart.m_ptHorzB, (Point{796, 376}));
    EXPECT_FALSE(chart.m_bDragVert);
    EXPECT_FALSE(chart.m_bDragHorz);
}

TEST_F(CursorTest, HitAreas) {
    struct Case {
        Point press;
        bool vert, horz;
    };
    // The vertical line's hit area is x 8..11 and y 42..373 (d = 2 shorter at both ends).
    for (const Case& c : {Case{{10, 200}, true, false}, Case{{8, 42}, true, false}, Case{{12, 200}, false, false},
                          Case{{10, 41}, false, false}, Case{{400, 375}, false, true}, Case{{400, 379}, false, false},
                          Case{{10, 376}, false, true}, Case{{500, 100}, false, false}}) {
        // The flags are cleared by hand because no button release is sent between the presses.
        chart.m_bDragVert = chart.m_bDragHorz = false;
        chart.OnLButtonDown(c.press);
        EXPECT_EQ(chart.m_bDragVert, c.vert) << c.press.x << "," << c.press.y;
        EXPECT_EQ(chart.m_bDragHorz, c.horz) << c.press.x << "," << c.press.y;
    }
    // A press on the crossing drags both lines.
    chart.m_ptHorzA.y = chart.m_ptHorzB.y = 200;
    chart.m_bDragVert = chart.m_bDragHorz = false;
    chart.OnLButtonDown({10, 200});
    EXPECT_TRUE(chart.m_bDragVert && chart.m_bDragHorz);
}

TEST_F(CursorTest, DraggingClampsAndReleaseEndsIt) {
    chart.OnLButtonDown({500, 100});  // misses both lines
    EXPECT_EQ(host.captures, 0);
    EXPECT_EQ(host.repaints, 0);
    chart.OnMouseMove({300, 300});
    EXPECT_EQ(chart.m_ptVertA.x, 10) << "no drag, no move";

    chart.OnLButtonDown({10, 200});
    EXPECT_EQ(host.captures, 1);
    // Still one repaint: neither the missed press nor the move without a drag asked for one.
    EXPECT_EQ(host.repaints, 1);
    chart.OnMouseMove({2000, -50});
    EXPECT_EQ(chart.m_ptVertA.x, 796);
    EXPECT_EQ(chart.m_ptVertB.x, 796);
    EXPECT_EQ(chart.m_ptHorzA.y, 376) << "only the vertical line moves";
    chart.OnLButtonUp({2000, -50});
    EXPECT_FALSE(chart.m_bDragVert);
    EXPECT_EQ(host.releases, 1);
    // Press, move and release each asked for one repaint.
    EXPECT_EQ(host.repaints, 3);

    // The horizontal line still lies at its home height, so a press at y 376 takes it.
    chart.OnLButtonDown({400, 376});
    chart.OnMouseMove({400, -50});
    EXPECT_EQ(chart.m_ptHorzA.y, 10);
    EXPECT_EQ(chart.m_ptHorzB.y, 10);
    chart.OnLButtonUp({400, -50});
    chart.OnLButtonUp({400, -50});  // a second release only releases the capture
    EXPECT_EQ(host.releases, 3);
}

}  // namespace
