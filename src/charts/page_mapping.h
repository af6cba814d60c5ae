#pragma once

#include "charts/canvas.h"

// The printed page's mapping: the chart's pixels, as a 1000 × 1000 isotropic window,
// onto seven eighths of the printable width and six sevenths of its height, starting
// one eighth of the width from the left and one seventh of the height from the top.
struct PageMapping {
    static constexpr int kWindowExtent = 1000;
    Point viewportExtent;  // device pixels
    Point viewportOrigin;  // device pixels
    double scale = 0;      // device pixels per logical unit, the same in both directions
};

// The mapping for a printable area of hr × vr device pixels.
PageMapping ComputePageMapping(int hr, int vr);

// Applies the mapping to a canvas.
void ApplyPageMapping(Canvas& canvas, const PageMapping& mapping);
