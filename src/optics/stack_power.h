#pragma once

#include "project/rparam.h"

// The layer stack's convertible power at many angles of incidence, for the yield's steps:
// the same value as CalcStackOptics' m_dConvertiblePower to a few units in the last place,
// at a fraction of its cost. Each boundary hands on the sine and cosine of its refraction
// angle (Snell's law and √(1 − s²)) instead of the angle, so that only the coatings' phases
// need a cosine.
class CStackPower {
public:
    explicit CStackPower(const CRParam& param);

    // cos θ and sin θ of the angle of incidence θ, 0 … 90° from the panel's normal.
    double ConvertiblePower(double cosAoi, double sinAoi) const;

private:
    CRParam m_param;
    bool m_bPanelArc, m_bCellArc;
};
