/*
 * Tabulates the chosen light share once per whole degree, elevation by elevation, so that At is a
 * plain lookup.
 */
#include "yield/shading_grid.h"

#include "yield/panel_field.h"

ShadingGrid::ShadingGrid(const PanelField& field, bool horizon) : m_adShare(kAzimuths * kElevations) {
    for (int e = 0; e < kElevations; ++e)
        for (int a = 0; a < kAzimuths; ++a)
            m_adShare[e * kAzimuths + a] = horizon ? field.DirectLightShare(90.0 - e, a) : field.RowsLightShare(90.0 - e, a);
}
