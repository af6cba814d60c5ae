#include "charts/iso_lines.h"

#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace {

using Segment = std::pair<IsoPoint, IsoPoint>;

// An end point's key: crossings shared by two cells are computed alike, so equal to the last bit.
using Key = std::pair<double, double>;
Key KeyOf(const IsoPoint& p) { return {p.x, p.y}; }

// Joins the segments end to end: each line starts at an end that no other segment continues
// backwards, or anywhere on a closed loop.
std::vector<IsoLine> Join(const std::vector<Segment>& segments) {
    std::multimap<Key, size_t> ends;
    for (size_t s = 0; s < segments.size(); ++s) {
        ends.emplace(KeyOf(segments[s].first), s);
        ends.emplace(KeyOf(segments[s].second), s);
    }
    std::vector<bool> used(segments.size(), false);
    // The unused segment at the point, other than `except`.
    const auto next = [&](const IsoPoint& at, size_t except) -> std::optional<size_t> {
        const auto [from, to] = ends.equal_range(KeyOf(at));
        for (auto it = from; it != to; ++it)
            if (it->second != except && !used[it->second]) return it->second;
        return std::nullopt;
    };
    const auto grow = [&](IsoLine& line, size_t s) {
        for (std::optional<size_t> at = s; at; ) {
            used[*at] = true;
            const Segment& segment = segments[*at];
            const IsoPoint& end = line.back();
            const IsoPoint& far = KeyOf(segment.first) == KeyOf(end) ? segment.second : segment.first;
            line.push_back(far);
            at = next(far, *at);
        }
    };
    std::vector<IsoLine> lines;
    // Open lines from their free ends first, then the closed loops.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t s = 0; s < segments.size(); ++s) {
            if (used[s]) continue;
            const Segment& segment = segments[s];
            const bool freeFirst = ends.count(KeyOf(segment.first)) == 1;
            const bool freeSecond = ends.count(KeyOf(segment.second)) == 1;
            if (pass == 0 && !freeFirst && !freeSecond) continue;
            IsoLine line{freeFirst || pass == 1 ? segment.first : segment.second};
            grow(line, s);
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

}  // namespace

std::vector<IsoLine> IsoLines(int columns, int rows, const std::function<double(int, int)>& value, double level,
                              const std::function<double(double, double)>& between) {
    std::vector<Segment> segments;
    // The crossing on the edge from corner a to corner b (values va, vb on either side of the level).
    const auto cross = [&](IsoPoint a, IsoPoint b, double va, double vb) {
        if (!between) {
            const double t = (level - va) / (vb - va);
            return IsoPoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        }
        // 30 halvings: a billionth of a cell.
        double lo = 0, hi = 1;
        const bool belowAtA = va < level;
        for (int k = 0; k < 30; ++k) {
            const double t = (lo + hi) / 2;
            const bool below = between(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)) < level;
            (below == belowAtA ? lo : hi) = t;
        }
        const double t = (lo + hi) / 2;
        return IsoPoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    };
    for (int i = 0; i + 1 < columns; ++i) {
        for (int j = 0; j + 1 < rows; ++j) {
            // Corners counter-clockwise from (i, j); bit k set where corner k lies below the level.
            const IsoPoint p[4] = {{double(i), double(j)}, {double(i + 1), double(j)}, {double(i + 1), double(j + 1)},
                                   {double(i), double(j + 1)}};
            const double v[4] = {value(i, j), value(i + 1, j), value(i + 1, j + 1), value(i, j + 1)};
            int index = 0;
            for (int k = 0; k < 4; ++k)
                if (v[k] < level) index |= 1 << k;
            if (index == 0 || index == 15) continue;
            // The crossings of the four edges (edge k from corner k to corner k + 1) that change side.
            std::vector<IsoPoint> at;
            std::vector<int> edges;
            for (int k = 0; k < 4; ++k) {
                const int n = (k + 1) % 4;
                if (((index >> k) & 1) != ((index >> n) & 1)) {
                    // Always from the edge's left or lower corner, so that neighbours compute it alike.
                    const bool forward = p[k].x < p[n].x || p[k].y < p[n].y;
                    at.push_back(forward ? cross(p[k], p[n], v[k], v[n]) : cross(p[n], p[k], v[n], v[k]));
                    edges.push_back(k);
                }
            }
            if (at.size() == 2) {
                segments.emplace_back(at[0], at[1]);
                continue;
            }
            // A saddle: the corners below the level are 0 and 2, or 1 and 3. Where the cell's
            // mean lies below the level too they join, and the lines pass the other corners.
            const bool belowJoin = (v[0] + v[1] + v[2] + v[3]) / 4 < level;
            const bool evenBelow = (index & 1) != 0;
            // Edges 0…3 in order; corners 1 and 3 cut off: (0,1) and (2,3); corners 0 and 2: (3,0) and (1,2).
            if (belowJoin == evenBelow) {
                segments.emplace_back(at[0], at[1]);
                segments.emplace_back(at[2], at[3]);
            } else {
                segments.emplace_back(at[3], at[0]);
                segments.emplace_back(at[1], at[2]);
            }
        }
    }
    return Join(segments);
}
