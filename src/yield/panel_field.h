#pragma once

#include <optional>
#include <vector>

#include "project/curve_samples.h"
#include "yield/row_shading.h"
#include "yield/tracker.h"
#include "yield/view_factors.h"

class CAParam;
class CYParam;

// One group of panels facing one azimuth: the field of the "S" layout, or the east and the
// west half of an east-west field.
struct FieldGroup {
    char name = 'S';          // 'S', or 'E' and 'W'
    int panels = 0;
    double azimuthDegrees = 0;  // from north through east
    double azimuthRadians = 0;
};

// The irradiance of standard test conditions, W/m², at which data sheets rate a panel's Pmpp.
inline constexpr double kStcIrradiance = 1000;

// How the panels are mounted: fixed in the record's layout (S, or E and W), or on trackers
// (one group, the axis and its limits given; the ground coverage ratio is the record's
// panel width over its row pitch).
enum class Mount { kFixed, kSingleAxis, kTwoAxis };
struct FieldMount {
    Mount mount = Mount::kFixed;
    TrackerAxis axis;
    // Fixed panels: their azimuth in any degrees where a sites table gives it so, in place
    // of the record's whole degrees (an east-west field's other half faces the opposite way).
    std::optional<double> panelAzimuthDegrees;

    bool operator==(const FieldMount&) const = default;
};

// A group's plane at one instant.
struct GroupSurface {
    double tiltDegrees = 0;
    PlaneTilt tilt;             // of tiltDegrees, for the many uses of a record
    double azimuthDegrees = 0;  // from north through east
    double cosIncidence = 0;    // of the sun on the plane
    std::optional<double> thetaDegrees;  // a single-axis tracker's rotation, with the sun up
    double shadedShare = 0;     // a tracker row's width the next row shades
    std::optional<double> trueTrackingDegrees;  // a single-axis tracker's, with the sun up
};

// The ground's reflected light on a field whose rear rows see the ground between them:
// albedo × (GHI × (1 − cos β)/2 × openShare + (GHI − DHI) × beamSeen + DHI × diffuseSeen).
// The first row sees the open ground (openShare, 1/rows); each rear row sees the sunlit
// ground between it and the row in front (beamSeen, its view factor of that ground, the
// sun up and not behind the horizon) and all that ground's diffuse light through the
// ground's own view of the sky (diffuseSeen). With row shading off or a single row: the
// open ground alone.
struct RowsGround {
    double openShare = 1;
    double beamSeen = 0;
    double diffuseSeen = 0;
};

// What the panels' rear faces see at an instant (field means): the rear of each row but the
// last sees past the row behind it (RearViewFactorsOf and its kin), the last row's the open
// field with its own shadow. Its light: beam DNI × cos(incidence) × beamLit (the sun behind
// the panels' plane, up and not behind the horizon); isotropic sky DHI × sky; ground albedo
// × ((GHI − DHI) × beamSeen + DHI × diffuseSeen).
struct RearSide {
    double tiltDegrees = 180, azimuthDegrees = 0;  // the rear face's plane
    double cosIncidence = 0;                       // of the sun on it
    double sky = 0;          // the sky's view factor, the horizon profile's share included
    double beamSeen = 0;     // the sunlit ground's view factor (0 without sun on the ground)
    double diffuseSeen = 0;  // the ground's, times the ground's own view of the sky
    double beamLit = 1;      // the share of the rear the sun reaches past the row behind
};

// The panel field of a yield record as every light source sees it: its groups and their
// tilt, the rows and their shading of the direct light, the horizon profile, the rear rows'
// view of the sky and the rated power. The clear-sky and the weather yield both drive this
// one field; neither holds a copy of its geometry.
class PanelField {
public:
    PanelField(const CAParam& site, const CYParam& y, const CurveSamples& horizon, const FieldMount& mount = {});

    const std::vector<FieldGroup>& Groups() const { return m_groups; }
    int TotalPanels() const { return m_nTotalPanels; }
    bool EastWest() const { return m_groups.size() == 2; }
    double TiltDegrees() const { return m_dTiltDegrees; }
    double TiltRadians() const { return m_dTiltRadians; }
    const RowGeometry& Rows() const { return m_rows; }
    bool RowShading() const { return m_bRowShading; }

    // The sun's azimuth from the group's, radians in (−π, π].
    static double AzimuthFromGroup(const FieldGroup& group, double sunAzimuthDegrees);
    // The half-degree index of an azimuth (degrees from north through east) into the
    // horizon profile and the chart's curves, 0 … 720.
    static int AzimuthIndex(double azimuthDegrees);
    // Whether the horizon profile hides a sun at the zenith angle (degrees) at that index;
    // false with horizon shading off.
    bool BehindHorizon(int azimuthIndex, double zenithDegrees) const;
    // What the rows leave lit of the group's panels for a sun at (azimuth, zenith), degrees.
    RowShade ShadeOfRowsFor(const FieldGroup& group, double sunAzimuthDegrees, double zenithDegrees) const;

    bool Tracking() const { return m_mount.mount != Mount::kFixed; }
    // The steepest the panels' plane stands, degrees: a fixed field's tilt; a single-axis
    // tracker's axis tilt and its rotation limit together (the plane's normal is the rest
    // normal turned about the axis: cos tilt = cos βa cos θ); a two-axis tracker's limit.
    double SteepestTiltDegrees() const;
    const FieldMount& Mounting() const { return m_mount; }
    // The group's plane for a sun at (zenith, azimuth), degrees: the fixed tilt and the
    // group's azimuth, or where the tracker turns it.
    GroupSurface SurfaceFor(const FieldGroup& group, double zenithDegrees, double azimuthDegrees) const;
    // The share of the group's panels the direct light reaches past the row in front, with
    // row shading on (1 off): the fixed rows' (Appelbaum & Bany), or a tracker row's shaded
    // width charged through the same strips and bypass-diode rule.
    double RowsLitShare(const FieldGroup& group, const GroupSurface& surface, double sunAzimuthDegrees,
                        double zenithDegrees) const;
    // A single-axis tracker row's shading limit at the sun's azimuth (TrackerShadingLimit),
    // turned as the surface has it; none for other mounts or with the sun down.
    std::optional<double> TrackerShadingLimitOf(const GroupSurface& surface, double sunAzimuthDegrees) const;

    // The share of the field's direct light the horizon and the rows let through for a sun
    // at (zenith, azimuth), degrees: 0 behind the horizon profile (with horizon shading on),
    // else what the rows leave lit (RowsLitShare), the groups' mean by their panels; 1 with
    // neither shading on.
    double DirectLightShare(double zenithDegrees, double azimuthDegrees) const;
    // The same, the rows alone.
    double RowsLightShare(double zenithDegrees, double azimuthDegrees) const;

    // The share of the isotropic sky the field's panels see, the rows behind the first
    // seeing less of it past the row in front (1 with row shading off or a single row): a
    // rear panel sees the sky's view factor of the rows' section across them (crossed
    // strings, see RowViewFactorsOf) for the open plane's (1 + cos β)/2 (J. A. Duffie,
    // W. A. Beckman, Solar Engineering of Thermal Processes, 4th ed., section 2.16).
    double SkyViewOfRows() const { return SkyViewOfRows(m_dTiltDegrees); }
    double SkyViewOfRows(double tiltDegrees) const;
    // The factor on the isotropic sky of the group's plane at this instant: the share the
    // horizon profile leaves it (with horizon shading on) times the rows'. The two are taken
    // as independent, though both hide the low sky. Fixed groups' are computed once.
    double SkyViewOf(const FieldGroup& group, const GroupSurface& surface, const std::optional<SunlitGround>& cell) const;
    // The share of the Perez horizon band the horizon profile leaves the group's plane.
    double BandShareOf(const FieldGroup& group, const GroupSurface& surface) const;
    // The ground's light on the field's panels (field means): see RowsGround.
    RowsGround GroundOfRows(const GroupSurface& surface, const std::optional<SunlitGround>& cell,
                            double zenithDegrees, double azimuthDegrees, bool sunlit) const;
    // The rows' cell at the surface's tilt (its view factors and its sunlit ground), for the
    // two above; a fixed mount's made once; none without rows behind the first.
    std::optional<SunlitGround> RowCellOf(const GroupSurface& surface) const;

    // The rear faces of the group's plane at this instant, the rows' centres at the height
    // above the ground (metres); `sunlit`: the sun up and not behind the horizon profile.
    RearSide RearOf(const FieldGroup& group, const GroupSurface& surface, double zenithDegrees,
                    double azimuthDegrees, bool sunlit, double heightAboveGround) const;

    // The field's rated power at standard test conditions (1000 W/m², 25 °C), kW: the
    // panels' Pmpp as data sheets give it; for thermal collectors the gross surface times
    // the efficiency at 1 kW/m².
    double RatedPowerKw() const;

private:
    bool RearRows() const;  // rows behind the first, with row shading on
    // The sky views of a plane (the horizon's and the rows'); on fixed mounts once per group.
    struct PlaneViews {
        double sky = 1, band = 1;
        double rearHorizon = 1;  // the horizon profile's share of the rear face's sky
    };
    PlaneViews ViewsOf(double tiltDegrees, double azimuthDegrees) const;
    // A fixed group's, computed once; none for another mount or a group of another field.
    const PlaneViews* FixedViewsOf(const FieldGroup& group) const;
    double SkyViewOfRows(double cosTilt, const RowViewFactors& views) const;
    // The sun's angle above the horizontal in the section across the rows, degrees from the
    // way the plane faces (0 … 180).
    static double ProfileAngle(const GroupSurface& surface, double zenithDegrees, double azimuthDegrees);
    // The rows' section at the tilt: the record's rows, or the trackers' at their instant's tilt.
    RowSection SectionAt(double tiltDegrees) const;

    std::vector<FieldGroup> m_groups;
    int m_nTotalPanels = 0;
    double m_dTiltDegrees = 0, m_dTiltRadians = 0;
    double m_dCosTilt = 1, m_dSinTilt = 0;  // of a fixed field's tilt
    RowGeometry m_rows;
    bool m_bRowShading = false;
    bool m_bHorizonShading = false;
    const CurveSamples* m_pHorizon;  // the horizon's zenith angle per half degree
    HorizonView m_horizonView;       // the sky over it, with horizon shading on
    std::vector<PlaneViews> m_aFixedViews;  // fixed mounts: per group
    double m_dRatedPowerKw = 0;
    std::optional<SunlitGround> m_fixedRowCell;  // fixed rear rows: their section's cell, once
    double m_dHighestShade = 90;  // degrees: the highest sun a fixed row can shade the next from
    TrackerFrame m_trackerFrame{};  // a single-axis tracker's axis, once
    FieldMount m_mount;
    double m_dWidth = 0, m_dPitch = 0;  // metres: a panel across the rows, and the rows' pitch
};
