#pragma once

class CYParam;

// The rows of a panel field as the row shading sees them; lengths in metres.
struct RowGeometry {
    double m_dSeparation = 0;  // free ground between a row's upper edge and the next row
    double m_dDepth = 0;       // the panel's horizontal extent: width × cos(tilt)
    double m_dHeight = 0;      // its upper edge above its lower edge: width × sin(tilt)
    int m_nStrips = 0;         // bypass-diode strips across the slope, 0 … 120
    int m_nRows = 1;
};

// The geometry of the record's rows with the given row separation (metres).
RowGeometry RowGeometryOf(const CYParam& y, double separation);

// What the row in front leaves of a row behind it.
struct RowShade {
    double m_dFactor = 1;  // the field's share still lit, 0 … 1
    double m_dLimit = 0;   // degrees: the front row's upper edge seen from a lower edge
    bool m_bInFront = false;  // the sun stands in front of the panels' plane
};

// The row shading of a sun at `deltaRadians` (−π … π) from the rows' azimuth and at the
// zenith angle `zenithDegrees`.
RowShade ShadeOfRows(const RowGeometry& rows, double deltaRadians, double zenithDegrees);
