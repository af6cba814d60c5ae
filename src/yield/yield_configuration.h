#pragma once

class CYParam;

// The panel field's layout as the yield computation splits it: all panels facing the
// panel azimuth ("S"), or half of them facing the opposite way ("EW", the odd panel
// going east).
struct YieldConfiguration {
    bool m_bEastWest = false;
    int m_nTotalPanels = 0;
    int m_nEastPanels = 0, m_nWestPanels = 0;
    int m_nOppositeAzimuth = 0;  // degrees from north through east
    double m_dSeparation = 0;    // metres of free ground between rows: pitch − cos(tilt) × width
};

YieldConfiguration ConfigurationOf(const CYParam& y);

// The free ground between rows, metres: pitch − cos(tilt) × width. The one computation of
// the row separation; the record's fields hold what it gave last (see SetSeparation).
double RowSeparation(const CYParam& y);

// Whether tilted panels of the "S" layout face away from the equator: their azimuth more
// than 90° from south at a northern site (southern: false), from north at a southern one.
// (An east-west field faces east and west on purpose.)
bool FacesAwayFromEquator(const CYParam& y, bool southernSite);

// The record's separation and its text ("%2.1f"), as the yield window shows them.
void SetSeparation(CYParam& y, double separation);
