// Iso-lines by marching squares: open lines across the grid, closed loops, saddles.
#include "charts/iso_lines.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(IsoLines, AnOpenLineCrossesTheGrid) {
    const std::vector<IsoLine> lines = IsoLines(8, 5, [](int i, int) { return double(i); }, 3.5);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 5u) << "a point on every row";
    for (const IsoPoint& p : lines[0]) EXPECT_EQ(p.x, 3.5);
    EXPECT_EQ(std::fabs(lines[0].front().y - lines[0].back().y), 4) << "from edge to edge";
}

TEST(IsoLines, AClosedLoopAroundAPeak) {
    const auto cone = [](int i, int j) { return std::hypot(i - 10.0, j - 10.0); };
    const std::vector<IsoLine> lines = IsoLines(21, 21, cone, 5.5);
    ASSERT_EQ(lines.size(), 1u);
    const IsoLine& loop = lines[0];
    EXPECT_GT(loop.size(), 20u);
    EXPECT_EQ(loop.front().x, loop.back().x);
    EXPECT_EQ(loop.front().y, loop.back().y);
    for (const IsoPoint& p : loop) EXPECT_NEAR(std::hypot(p.x - 10, p.y - 10), 5.5, 0.1);
    const std::vector<IsoLine> arcs = IsoLines(21, 21, cone, 12);
    ASSERT_EQ(arcs.size(), 4u) << "four arcs cutting off the corners";
    for (const IsoLine& arc : arcs) EXPECT_NE(arc.front().x, arc.back().x) << "open";
    EXPECT_TRUE(IsoLines(21, 21, cone, 40).empty()) << "nowhere on the grid";
}

// A saddle: the corners 0 and 2 low, 1 and 3 high; the cell's mean decides which pair joins.
TEST(IsoLines, SaddlesFollowTheCellsMean) {
    const auto saddle = [](double centre) {
        return [centre](int i, int j) { return (i + j) % 2 == 0 ? 0.0 : centre; };
    };
    for (const double high : {1.0, 3.0}) {
        const std::vector<IsoLine> lines = IsoLines(2, 2, saddle(high), 0.9);
        ASSERT_EQ(lines.size(), 2u) << high;
        // Mean 0.5 (below 0.9): the low corners join, the lines cut off the high ones, (1, 0) and (0, 1).
        // Mean 1.5: the high corners join, the lines cut off (0, 0) and (1, 1).
        const double cornerX = high == 1.0 ? 1 : 0;
        const IsoLine& first = lines[0];
        const IsoPoint mid{(first.front().x + first.back().x) / 2, (first.front().y + first.back().y) / 2};
        EXPECT_TRUE(std::fabs(mid.x - cornerX) < 0.5 || std::fabs(mid.x - (1 - cornerX)) < 0.5) << high;
        const bool cutsHighCorners = (mid.x > 0.5) != (mid.y > 0.5);
        EXPECT_EQ(cutsHighCorners, high == 1.0) << high;
    }
}

}  // namespace
