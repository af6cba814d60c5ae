#include "yield/row_shading.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "project/units.h"
#include "project/yparam.h"

RowGeometry RowGeometryOf(const CYParam& y, double separation) {
    const double tilt = y.m_dPanelElevationRad;
    RowGeometry rows;
    rows.m_dSeparation = separation;
    rows.m_dDepth = std::cos(tilt) * y.m_dWidth;
    rows.m_dHeight = std::sin(tilt) * y.m_dWidth;
    // Bounded whatever the record holds: the checks refuse more than 120 strips.
    rows.m_nStrips = std::min(y.m_nBypassDiodes, 120);
    rows.m_nRows = y.m_nRows;
    return rows;
}

// The geometry of mutual shading between long parallel rows: J. Appelbaum and J. Bany,
// "Shadow effect of adjacent solar collectors in large scale systems", Solar Energy 23
// (1979) 497–507. Seen from the rear row, the front row's upper edge lies at the horizontal
// distance separation / cos(delta) along the sun's azimuth and at the panel's height; a
// point of the rear panel is shaded when the sun is lower than that edge seen from it.
// The electrical side follows the bypass-diode substring view of C. Deline et al., "A
// simplified model of uniform shading in large photovoltaic arrays", Solar Energy 96 (2013)
// 274–282, simplified to: a panel has one diode per strip across its slope, and a strip
// whose lower boundary lies in the shade is lost. The front row is never shaded.
RowShade ShadeOfRows(const RowGeometry& rows, double deltaRadians, double zenithDegrees) {
    RowShade shade;
    if (!(std::fabs(deltaRadians) < std::numbers::pi / 2)) return shade;  // the sun behind the panels' plane
    shade.m_bInFront = true;
    const double cosDelta = std::cos(deltaRadians);
    shade.m_dLimit = ToDegrees(std::atan2(rows.m_dHeight, rows.m_dSeparation / cosDelta));
    const int strips = rows.m_nStrips;
    if (strips < 1) return shade;
    // Strip boundary j lies j/strips of the slope below the upper edge.
    int lit = 0;
    for (int j = 1; j <= strips; ++j) {
        const double x = ((strips - j) * rows.m_dDepth / strips + rows.m_dSeparation) / cosDelta;
        const double height = j * rows.m_dHeight / strips;
        if (90 - ToDegrees(std::atan2(height, x)) > zenithDegrees) ++lit;
    }
    // The rear rows keep their lit strips, the front row all of them.
    shade.m_dFactor = (static_cast<double>(lit) / strips * (rows.m_nRows - 1) + 1) / rows.m_nRows;
    return shade;
}
