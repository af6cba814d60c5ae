/*
 * Derives the panel split, opposite azimuth and row gap from a parameter record. RowSeparation
 * needs the pitch, width and radian tilt filled in first; SetSeparation stores a gap as number and
 * text.
 */
#include "yield/yield_configuration.h"

#include <cmath>

#include "project/text.h"
#include "project/units.h"
#include "project/yparam.h"

YieldConfiguration ConfigurationOf(const CYParam& y) {
    YieldConfiguration c;
    c.m_bEastWest = y.m_nConfiguration != 0;
    c.m_nTotalPanels = y.m_nRows * y.m_nPanelsPerRow;
    // Rounding up gives the odd panel to the east: 5 panels split into 3 and 2.
    c.m_nEastPanels = (c.m_nTotalPanels + 1) / 2;
    c.m_nWestPanels = c.m_nTotalPanels - c.m_nEastPanels;
    c.m_nOppositeAzimuth = (y.m_nPanelAzimuth + 180) % 360;
    c.m_dSeparation = RowSeparation(y);
    return c;
}

double RowSeparation(const CYParam& y) { return y.m_dPitch - std::cos(y.m_dPanelElevationRad) * y.m_dWidth; }

void SetSeparation(CYParam& y, double separation) {
    y.m_dSeparation = separation;
    y.m_strSeparation = FormatText("%2.1f", separation);
}

bool FacesAwayFromEquator(const CYParam& y, bool southernSite) {
    if (y.m_nConfiguration != 0 || y.m_nPanelElevation <= 0) return false;
    const double equator = southernSite ? 0 : 180;  // degrees from north through east
    // The small margin keeps rounding at exactly 90° or 270° from counting as facing away.
    return std::cos(ToRadians(y.m_nPanelAzimuth - equator)) < -1e-9;
}
