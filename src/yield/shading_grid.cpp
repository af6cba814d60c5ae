#include "yield/shading_grid.h"

#include "yield/panel_field.h"

ShadingGrid::ShadingGrid(const PanelField& field) : m_adShare(kAzimuths * kElevations) {
    for (int e = 0; e < kElevations; ++e)
        for (int a = 0; a < kAzimuths; ++a) m_adShare[e * kAzimuths + a] = field.DirectLightShare(90.0 - e, a);
}
