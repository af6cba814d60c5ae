#pragma once

#include <vector>

class PanelField;

// The share of a field's direct light that the horizon and the rows let through, on a grid of
// sun positions: azimuths 0 … 359° and elevations 0 … 90° (the sun's apparent elevation) in
// steps of 1°.
class ShadingGrid {
public:
    static constexpr int kAzimuths = 360, kElevations = 91;

    // With the horizon profile (PanelField::DirectLightShare), or of the rows alone.
    explicit ShadingGrid(const PanelField& field, bool horizon = true);

    // 1 unshaded … 0 fully shaded.
    double At(int azimuthDegrees, int elevationDegrees) const {
        return m_adShare[elevationDegrees * kAzimuths + azimuthDegrees];
    }

private:
    std::vector<double> m_adShare;
};
