/*
 * Describes a panel field as groups of panels on a fixed or tracking mount and answers, for a sun
 * position, how the planes stand and what light reaches them. The constructor derives the row
 * geometry and, for fixed planes, stores the views that do not change. For each instant SurfaceFor
 * comes first; its surface then goes to the shading, sky, ground and rear methods, and for
 * trackers RowCellOf makes the row section that several of them share. Averages over rows count
 * one row as open and the others as having a neighbour.
 */
#include "yield/panel_field.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "project/aparam.h"
#include "project/units.h"
#include "project/yparam.h"
#include "yield/yield_configuration.h"

// The horizon is kept by pointer, so the caller's samples must outlive the field. The mount is
// copied, and its ground cover ratio is replaced below by that of the project's rows.
PanelField::PanelField(const CAParam& site, const CYParam& y, const CurveSamples& horizon, const FieldMount& mount)
    : m_pHorizon(&horizon),
      m_horizonView(site.m_bApplyHorizonShading == 1 ? HorizonView(horizon) : HorizonView()),
      m_mount(mount) {
    const YieldConfiguration c = ConfigurationOf(y);
    const auto group = [](char name, int panels, double azimuth) {
        return FieldGroup{name, panels, azimuth, ToRadians(azimuth)};
    };
    // Rounded for the group's label only: the tracker calculations take the axis from m_mount,
    // unrounded.
    const int axisAzimuth = RoundToInt(mount.axis.azimuthDegrees);
    const double azimuth = mount.panelAzimuthDegrees.value_or(y.m_nPanelAzimuth);
    // The remainder brings the opposite direction back into the circle: 270° + 180° = 450° becomes
    // 90°.
    const double opposite =
        mount.panelAzimuthDegrees ? std::fmod(*mount.panelAzimuthDegrees + 180, 360) : c.m_nOppositeAzimuth;
    // A tracking mount takes precedence over an east-west layout: all panels form one group.
    if (mount.mount != Mount::kFixed)
        m_groups = {group('T', c.m_nTotalPanels, axisAzimuth)};
    else if (c.m_bEastWest)
        m_groups = {group('E', c.m_nEastPanels, azimuth), group('W', c.m_nWestPanels, opposite)};
    else
        m_groups = {group('S', c.m_nTotalPanels, azimuth)};
    m_dWidth = y.m_dWidth;
    m_dPitch = y.m_dPitch;
    // A width of 2 m at a pitch of 5 m gives 0.4; a pitch of zero gives 1 instead of a division by
    // zero. It is set before the frame is made from the axis.
    m_mount.axis.gcr = m_dPitch > 0 ? m_dWidth / m_dPitch : 1;
    m_trackerFrame = FrameOfAxis(m_mount.axis);
    m_nTotalPanels = c.m_nTotalPanels;
    m_dTiltDegrees = y.m_dPanelElevation;
    m_dTiltRadians = ToRadians(y.m_dPanelElevation);
    m_dCosTilt = std::cos(m_dTiltRadians);
    m_dSinTilt = std::sin(m_dTiltRadians);
    m_rows = RowGeometryOf(y, c.m_dSeparation);
    // An upper edge 1 m high over a separation of 2 m gives about 26.6°. RowsLitShare skips the
    // shade calculation for a sun above this.
    m_dHighestShade = ToDegrees(std::atan2(m_rows.m_dHeight, m_rows.m_dSeparation));
    m_bRowShading = y.m_bRowShading == 1;
    m_bHorizonShading = site.m_bApplyHorizonShading == 1;
    // System type 1 is rated by area and efficiency: 2 m² at 80 % under 1000 W/m² give 1.6 kW.
    // Other types use the panel's peak power, 400 W giving 0.4 kW.
    const double panelKw = y.m_nSystemType == 1
                               ? y.m_dGrossSurface * y.m_nGrossEfficiency / 100.0 * (kStcIrradiance / 1000)
                               : y.m_nPmpp / 1000.0;
    m_dRatedPowerKw = m_nTotalPanels * panelKw;
    // What a fixed plane sees does not change: once.
    if (mount.mount != Mount::kFixed) return;
    // Needs m_rows and m_bRowShading set above. The views after it read this cell, and they are
    // stored in the order of m_groups, on which FixedViewsOf relies.
    if (RearRows()) m_fixedRowCell.emplace(SectionAt(m_dTiltDegrees));
    for (const FieldGroup& g : m_groups) m_aFixedViews.push_back(ViewsOf(m_dTiltDegrees, g.azimuthDegrees));
}

// The result lies above -π and up to π: a sun at 350° seen from a group at 10° gives 340°, brought
// to -20°.
double PanelField::AzimuthFromGroup(const FieldGroup& group, double sunAzimuthDegrees) {
    double delta = ToRadians(sunAzimuthDegrees) - group.azimuthRadians;
    while (delta > std::numbers::pi) delta -= 2 * std::numbers::pi;
    while (delta <= -std::numbers::pi) delta += 2 * std::numbers::pi;
    return delta;
}

// The curve has two samples per degree, so 90° is index 180. The clamp keeps azimuths outside the
// curve at its ends.
int PanelField::AzimuthIndex(double azimuthDegrees) {
    return std::clamp(RoundToInt(2 * azimuthDegrees), 0, kCurvePoints - 1);
}

// A sun exactly on the horizon line counts as hidden. The index must lie within the curve, as
// AzimuthIndex ensures.
bool PanelField::BehindHorizon(int azimuthIndex, double zenithDegrees) const {
    return m_bHorizonShading && zenithDegrees >= m_pHorizon->m_aSamples[azimuthIndex].m_dZenithDeg;
}

RowShade PanelField::ShadeOfRowsFor(const FieldGroup& group, double sunAzimuthDegrees, double zenithDegrees) const {
    return ShadeOfRows(m_rows, AzimuthFromGroup(group, sunAzimuthDegrees), zenithDegrees);
}

// For a single axis this is an upper bound: an axis tilted 20° that turns up to 60° cannot tilt
// the plane beyond 80°.
double PanelField::SteepestTiltDegrees() const {
    switch (m_mount.mount) {
        case Mount::kFixed: return m_dTiltDegrees;
        case Mount::kSingleAxis: return std::min(90.0, m_mount.axis.tiltDegrees + m_mount.axis.maxAngleDegrees);
        default: return std::min(90.0, m_mount.axis.maxAngleDegrees);
    }
}

GroupSurface PanelField::SurfaceFor(const FieldGroup& group, double zenithDegrees, double azimuthDegrees) const {
    GroupSurface surface;
    if (m_mount.mount == Mount::kFixed) {
        const double z = ToRadians(zenithDegrees);
        surface.tiltDegrees = m_dTiltDegrees;
        surface.tilt = {m_dCosTilt, m_dSinTilt};
        surface.azimuthDegrees = group.azimuthDegrees;
        // The cosine turns negative with the sun behind the plane. At zenith 60°, tilt 30° and a
        // sun straight ahead it is 0.25 × √3 twice, 0.866, so the light arrives 30° off the
        // normal.
        surface.cosIncidence = std::cos(z) * m_dCosTilt + std::sin(z) * m_dSinTilt * std::cos(AzimuthFromGroup(group, azimuthDegrees));
        return surface;
    }
    const TrackerOrientation o = m_mount.mount == Mount::kSingleAxis
                                     ? SingleAxisTracker(m_mount.axis, m_trackerFrame, zenithDegrees, azimuthDegrees)
                                     : TwoAxisTracker(m_mount.axis, zenithDegrees, azimuthDegrees);
    surface.tiltDegrees = o.surfaceTiltDegrees;
    surface.tilt = PlaneTiltOf(o.surfaceTiltDegrees);
    surface.azimuthDegrees = o.surfaceAzimuthDegrees;
    surface.cosIncidence = o.cosAoi;
    // With the sun down or on two axes the rotation angles stay unset, which TrackerShadingLimitOf
    // takes as having no limit.
    if (m_mount.mount == Mount::kSingleAxis && o.sunUp) {
        surface.thetaDegrees = o.thetaDegrees;
        // Where backtracking leaves the tracker facing the sun across the axes, the rows stand
        // their shadows' width apart or more: no shade.
        const bool apart = m_mount.axis.backtrack && o.thetaDegrees == o.trueTrackingDegrees;
        // The comparison is exact, so a backtracked angle that differs at all from true tracking
        // still has its shade calculated.
        surface.shadedShare = apart ? 0 : TrackerShadedFraction(m_mount.axis, o);
        surface.trueTrackingDegrees = o.trueTrackingDegrees;
    }
    return surface;
}

// Rebuilds the tracker's orientation from the two angles SurfaceFor stored, which are present only
// for a single axis with the sun up.
std::optional<double> PanelField::TrackerShadingLimitOf(const GroupSurface& surface, double sunAzimuthDegrees) const {
    if (!surface.thetaDegrees || !surface.trueTrackingDegrees) return std::nullopt;
    TrackerOrientation o;
    o.sunUp = true;
    o.thetaDegrees = *surface.thetaDegrees;
    o.trueTrackingDegrees = *surface.trueTrackingDegrees;
    return TrackerShadingLimit(m_mount.axis, o, sunAzimuthDegrees);
}

double PanelField::RowsLitShare(const FieldGroup& group, const GroupSurface& surface, double sunAzimuthDegrees,
                                double zenithDegrees) const {
    if (!m_bRowShading) return 1;
    if (m_mount.mount == Mount::kFixed) {
        // Above the highest a strip's boundary can be shaded from (a sun straight across the
        // rows, the upper edge over the separation), every strip is lit: the shade's own count
        // would give 1 too (the margin keeps the two tests' roundings apart).
        if (90 - zenithDegrees > m_dHighestShade + 1e-9) return 1;
        return ShadeOfRowsFor(group, sunAzimuthDegrees, zenithDegrees).m_dFactor;
    }
    // A strip whose lower boundary lies in the shade is lost (the fixed rows' rule); the
    // first row is never shaded.
    const int strips = std::max(m_rows.m_nStrips, 1);
    // Rounding down drops a partly shaded strip: a shaded share of 0.3 on 4 strips leaves 2 lit.
    // With 5 rows the field then keeps (0.5 × 4 + 1) / 5 = 0.6.
    const int lit = static_cast<int>(std::floor((1 - surface.shadedShare) * strips));
    return (static_cast<double>(lit) / strips * (m_rows.m_nRows - 1) + 1) / m_rows.m_nRows;
}

// The horizon hides the sun from the whole field at once, so it is tested before the rows.
double PanelField::DirectLightShare(double zenithDegrees, double azimuthDegrees) const {
    if (BehindHorizon(AzimuthIndex(azimuthDegrees), zenithDegrees)) return 0;
    return RowsLightShare(zenithDegrees, azimuthDegrees);
}

// The mean is weighted by panels: 60 fully lit and 40 half lit give 0.8. A field without panels
// returns 1, avoiding 0 / 0.
double PanelField::RowsLightShare(double zenithDegrees, double azimuthDegrees) const {
    if (!m_bRowShading || m_nTotalPanels == 0) return 1;
    double lit = 0;
    for (const FieldGroup& group : m_groups) {
        const GroupSurface surface = SurfaceFor(group, zenithDegrees, azimuthDegrees);
        lit += group.panels * RowsLitShare(group, surface, azimuthDegrees, zenithDegrees);
    }
    return lit / m_nTotalPanels;
}

// Decides whether a row section exists at all; a single row, or row shading switched off, is
// treated as standing alone.
bool PanelField::RearRows() const { return m_bRowShading && m_rows.m_nRows > 1; }

// The fixed width is the slope length: a depth of 1.6 m and a height of 1.2 m give 2 m, and a
// separation of 3 m makes the pitch 4.6 m.
RowSection PanelField::SectionAt(double tiltDegrees) const {
    // Fixed rows as the record lays them out; a tracker's at its instant's tilt.
    if (m_mount.mount == Mount::kFixed)
        return {std::hypot(m_rows.m_dDepth, m_rows.m_dHeight), m_rows.m_dSeparation + m_rows.m_dDepth, m_dTiltDegrees};
    return {m_dWidth, m_dPitch, tiltDegrees};
}

// Fixed rows return a copy of the stored cell; a tracker's is built for this surface's tilt, so
// make it once per instant and pass it on.
std::optional<SunlitGround> PanelField::RowCellOf(const GroupSurface& surface) const {
    if (!RearRows()) return std::nullopt;
    return m_fixedRowCell ? m_fixedRowCell : SunlitGround(SectionAt(surface.tiltDegrees), surface.tilt);
}

double PanelField::SkyViewOfRows(double tiltDegrees) const {
    if (!RearRows()) return 1;
    return SkyViewOfRows(std::cos(ToRadians(tiltDegrees)),
                         m_fixedRowCell ? m_fixedRowCell->Views() : RowViewFactorsOf(SectionAt(tiltDegrees)));
}

// Relates the sky seen between rows to that of a free plane. At a 60° tilt the free share is 0.75;
// a panelSky of 0.6 makes the ratio 0.8, and 5 rows average (1 + 4 × 0.8) / 5 = 0.84.
double PanelField::SkyViewOfRows(double cosTilt, const RowViewFactors& views) const {
    const double open = (1 + cosTilt) / 2;
    const double behind = views.panelSky / open;
    return (1 + (m_rows.m_nRows - 1) * behind) / m_rows.m_nRows;
}

// The last value is the horizon's effect on the rear, a plane turned over: tilt 30° facing 180°
// becomes 150° facing 0°. The rows are left out of it because RearOf counts them itself.
PanelField::PlaneViews PanelField::ViewsOf(double tiltDegrees, double azimuthDegrees) const {
    return {m_horizonView.IsotropicShare(tiltDegrees, azimuthDegrees) * SkyViewOfRows(tiltDegrees),
            m_horizonView.BandShare(azimuthDegrees),
            m_horizonView.IsotropicShare(180 - tiltDegrees, std::fmod(azimuthDegrees + 180, 360))};
}

// The angle passes 90° when the sun is behind the plane: at 30° elevation directly behind, it is
// 150°.
double PanelField::ProfileAngle(const GroupSurface& surface, double zenithDegrees, double azimuthDegrees) {
    const double e = ToRadians(90 - zenithDegrees);
    const double across = std::cos(ToRadians(azimuthDegrees - surface.azimuthDegrees));
    return ToDegrees(std::atan2(std::sin(e), std::cos(e) * across));
}

// Groups are matched by address, so pass an element of m_groups; a copy finds nothing and makes
// the callers compute the view afresh. Trackers store no views and get null.
const PanelField::PlaneViews* PanelField::FixedViewsOf(const FieldGroup& group) const {
    for (size_t g = 0; g < m_aFixedViews.size(); ++g)
        if (&m_groups[g] == &group) return &m_aFixedViews[g];
    return nullptr;
}

double PanelField::SkyViewOf(const FieldGroup& group, const GroupSurface& surface,
                             const std::optional<SunlitGround>& cell) const {
    // The stored value already includes the rows, so the cell is not applied again.
    if (const PlaneViews* fixed = FixedViewsOf(group)) return fixed->sky;
    return m_horizonView.IsotropicShare(surface.tiltDegrees, surface.azimuthDegrees) *
           (cell ? SkyViewOfRows(surface.tilt.cos, cell->Views()) : 1);
}

double PanelField::BandShareOf(const FieldGroup& group, const GroupSurface& surface) const {
    if (const PlaneViews* fixed = FixedViewsOf(group)) return fixed->band;
    return m_horizonView.BandShare(surface.azimuthDegrees);
}

RowsGround PanelField::GroundOfRows(const GroupSurface& surface, const std::optional<SunlitGround>& cell,
                                    double zenithDegrees, double azimuthDegrees, bool sunlit) const {
    if (!cell) return {};
    const RowViewFactors& views = cell->Views();
    // With 5 rows, 0.8 of the field looks onto ground between rows and 0.2 onto open ground.
    const double rear = static_cast<double>(m_rows.m_nRows - 1) / m_rows.m_nRows;
    RowsGround ground;
    ground.openShare = 1.0 / m_rows.m_nRows;
    ground.diffuseSeen = rear * views.panelGround * views.groundSky;
    // Leaves before the division by the sine of the elevation, which is zero for a sun on the
    // horizontal.
    if (!sunlit) return ground;
    // The sun's profile angle in the section by its cotangent: its horizontal part across the
    // rows over its height (the sun is up).
    const double e = ToRadians(90 - zenithDegrees);
    const double cotangent = std::cos(e) * std::cos(ToRadians(azimuthDegrees - surface.azimuthDegrees)) / std::sin(e);
    ground.beamSeen = rear * cell->SeenAtCotangent(cotangent);
    return ground;
}

RearSide PanelField::RearOf(const FieldGroup& group, const GroupSurface& surface, double zenithDegrees,
                            double azimuthDegrees, bool sunlit, double heightAboveGround) const {
    RearSide rear;
    rear.tiltDegrees = 180 - surface.tiltDegrees;
    rear.azimuthDegrees = std::fmod(surface.azimuthDegrees + 180, 360);
    rear.cosIncidence = -surface.cosIncidence;
    const RowSection section = SectionAt(surface.tiltDegrees);
    // The given height is that of the panel's middle, so half the rise is taken off for the lower
    // edge, down to the ground at most: 1.5 m with a rise of 1 m leaves 1 m.
    const double rise = section.width * surface.tilt.sin;
    const RaisedSection inner{section.width, section.pitch, surface.tiltDegrees,
                              std::max(heightAboveGround - rise / 2, 0.0)};
    // The last row, or every row without rows behind: a row alone, its neighbours far away.
    RaisedSection alone = inner;
    // A pitch of a million widths lets the same formulas serve a row without neighbours.
    alone.pitch = 1e6 * section.width;
    const double profile = ProfileAngle(surface, zenithDegrees, azimuthDegrees);
    // Adds one kind of row, weighted by its share of the field. Only rows with neighbours reduce
    // beamLit: a share of 0.8 that is 0.75 lit takes off 0.2.
    const auto add = [&](const RaisedSection& rows, double share) {
        const RowViewFactors views = RearViewFactorsOf(rows, surface.tilt);
        rear.sky += share * views.panelSky;
        rear.diffuseSeen += share * views.panelGround * views.groundSky;
        if (sunlit) rear.beamSeen += share * SunlitGroundSeenFromRear(rows, surface.tilt, profile);
        if (rows.pitch < alone.pitch) rear.beamLit -= share * (1 - RearBeamLitShare(rows, profile));
    };
    const double behind = RearRows() ? static_cast<double>(m_rows.m_nRows - 1) / m_rows.m_nRows : 0;
    if (behind > 0) add(inner, behind);
    add(alone, 1 - behind);
    const PlaneViews* fixed = FixedViewsOf(group);
    // Applied after both kinds of row are summed, and to the sky alone; the light seen from the
    // ground is left as it is.
    rear.sky *= fixed ? fixed->rearHorizon : m_horizonView.IsotropicShare(rear.tiltDegrees, rear.azimuthDegrees);
    return rear;
}

double PanelField::RatedPowerKw() const { return m_dRatedPowerKw; }
