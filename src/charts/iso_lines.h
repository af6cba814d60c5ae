#pragma once

#include <functional>
#include <vector>

// A point of an iso-line in the grid's units: column x, row y.
struct IsoPoint {
    double x = 0, y = 0;
};
using IsoLine = std::vector<IsoPoint>;

// The lines along which a function sampled on a grid of columns 0 … columns − 1 and rows
// 0 … rows − 1 takes the level, by marching squares (W. E. Lorensen, H. E. Cline, "Marching
// cubes", Computer Graphics 21(4) (1987) 163–169, in two dimensions): in each cell the
// crossings of its edges, placed by linear interpolation, joined into segments (a saddle
// decided by the cell's mean), and the segments joined end to end into lines. Where the
// function is known between the samples too (`between`, at a point in grid units), each
// crossing is found on it by bisection instead: a function with steps then gets its steps'
// edges, not the grid's staircase.
std::vector<IsoLine> IsoLines(int columns, int rows, const std::function<double(int, int)>& value, double level,
                              const std::function<double(double, double)>& between = {});
