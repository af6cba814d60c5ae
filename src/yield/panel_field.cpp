#include "yield/panel_field.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "project/aparam.h"
#include "project/units.h"
#include "project/yparam.h"
#include "yield/yield_configuration.h"

namespace {

constexpr double kStcIrradianceKw = 1;  // kW/m² at standard test conditions

}  // namespace

PanelField::PanelField(const CAParam& site, const CYParam& y, const CurveSamples& horizon)
    : m_pHorizon(&horizon) {
    const YieldConfiguration c = ConfigurationOf(y);
    const auto group = [](char name, int panels, int azimuth) {
        return FieldGroup{name, panels, azimuth, ToRadians(azimuth)};
    };
    if (c.m_bEastWest)
        m_groups = {group('E', c.m_nEastPanels, y.m_nPanelAzimuth), group('W', c.m_nWestPanels, c.m_nOppositeAzimuth)};
    else
        m_groups = {group('S', c.m_nTotalPanels, y.m_nPanelAzimuth)};
    m_nTotalPanels = c.m_nTotalPanels;
    m_dTiltDegrees = y.m_dPanelElevation;
    m_dTiltRadians = ToRadians(y.m_dPanelElevation);
    m_rows = RowGeometryOf(y, c.m_dSeparation);
    m_bRowShading = y.m_bRowShading == 1;
    m_bHorizonShading = site.m_bApplyHorizonShading == 1;
    const double panelKw = y.m_nSystemType == 1 ? y.m_dGrossSurface * y.m_nGrossEfficiency / 100.0 * kStcIrradianceKw
                                                : y.m_nPmpp / 1000.0;
    m_dRatedPowerKw = m_nTotalPanels * panelKw;
}

double PanelField::AzimuthFromGroup(const FieldGroup& group, double sunAzimuthDegrees) {
    double delta = ToRadians(sunAzimuthDegrees) - group.azimuthRadians;
    while (delta > std::numbers::pi) delta -= 2 * std::numbers::pi;
    while (delta <= -std::numbers::pi) delta += 2 * std::numbers::pi;
    return delta;
}

int PanelField::AzimuthIndex(double azimuthDegrees) {
    return std::clamp(RoundToInt(2 * azimuthDegrees), 0, kCurvePoints - 1);
}

bool PanelField::BehindHorizon(int azimuthIndex, double zenithDegrees) const {
    return m_bHorizonShading && zenithDegrees >= m_pHorizon->m_aSamples[azimuthIndex].m_dZenithDeg;
}

RowShade PanelField::ShadeOfRowsFor(const FieldGroup& group, double sunAzimuthDegrees, double zenithDegrees) const {
    return ShadeOfRows(m_rows, AzimuthFromGroup(group, sunAzimuthDegrees), zenithDegrees);
}

double PanelField::SkyViewOfRows() const {
    if (!m_bRowShading || m_rows.m_nRows <= 1) return 1;
    const double beta = m_dTiltRadians;
    const double psi = std::atan2(m_rows.m_dHeight / 2, m_rows.m_dSeparation + m_rows.m_dDepth / 2);
    const double behind = (1 + std::cos(beta + psi)) / (1 + std::cos(beta));
    return (1 + (m_rows.m_nRows - 1) * behind) / m_rows.m_nRows;
}

double PanelField::RatedPowerKw() const { return m_dRatedPowerKw; }
