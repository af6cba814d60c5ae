#pragma once

// Trackers: the orientation of a panel that turns with the sun. Angles in degrees; azimuths
// from north through east.

// A tracker's rotation limit where none is given, degrees: every front end's.
inline constexpr double kDefaultMaxAngle = 60;

// A single-axis tracker's axis and limits, or a two-axis tracker's tilt limit.
struct TrackerAxis {
    double tiltDegrees = 0;        // the axis's tilt from the horizontal, 0 … 45, dipping toward its azimuth
    double azimuthDegrees = 180;   // the direction the axis points (the rest normal leans that way)
    double maxAngleDegrees = kDefaultMaxAngle;  // the rotation limit ±, 0 … 90 (two-axis: the largest tilt)
    bool backtrack = true;         // rotate back so that no row shades the next
    double gcr = 0.35;             // ground coverage ratio: panel width across the axis / row pitch
    double crossAxisTiltDegrees = 0;  // the ground's slope across the axes, −30 … 30 (right-handed)

    bool operator==(const TrackerAxis&) const = default;
};

// The inputs of a single-axis tracker's case as heliora-cli tracker and the Python module take
// them: the sun's apparent zenith angle and azimuth, then the axis's fields (backtrack 0 or 1),
// each with its value where none is given and its range.
struct TrackerInput {
    const char* name;
    bool required;
    double defaultValue;
    double lo, hi;
};
inline constexpr TrackerInput kTrackerInputs[] = {
    {"zenith", true, 0, 0, 180},      {"azimuth", true, 0, 0, 360},   {"axis_tilt", false, 0, 0, 45},
    {"axis_azimuth", false, 180, 0, 360}, {"max_angle", false, kDefaultMaxAngle, 0, 90}, {"backtrack", false, 1, 0, 1},
    {"gcr", false, 0.35, 0.01, 1},    {"cross_axis_tilt", false, 0, -30, 30},
};
inline constexpr int kTrackerInputCount = sizeof(kTrackerInputs) / sizeof(kTrackerInputs[0]);
// A case's axis from its values in the order of kTrackerInputs.
TrackerAxis TrackerAxisOf(const double* values);

// A tracked panel at one instant.
struct TrackerOrientation {
    bool sunUp = false;              // with the sun down the tracker lies level and nothing else counts
    double thetaDegrees = 0;         // the rotation about the axis: 0 level, positive turning toward
                                     // the west for a level axis pointing south
    double trueTrackingDegrees = 0;  // the rotation that would face the sun most, without limit or backtracking
    double aoiDegrees = 0;           // the angle of incidence on the panel
    double cosAoi = 1;               // its cosine, from the normal and the sun's unit vectors
    double surfaceTiltDegrees = 0;
    double surfaceAzimuthDegrees = 0;
};

// A single-axis tracker for the sun at the apparent zenith angle and azimuth: true
// tracking θT = atan2(sin z sin(γ − γa), sin z cos(γ − γa) sin βa + cos z cos βa)
// (W. F. Marion, A. P. Dobos, "Rotation angle for the optimum tracking of one-axis
// trackers", NREL/TP-6A20-58891 (2013), eq. 7, which for a level axis is E. Lorenzo,
// L. Narvarte, J. Muñoz, "Tracking and back-tracking", Prog. Photovolt. 19 (2011) 747–753);
// backtracking on ground that slopes across the axes by βc: θ = θT − sign(θT)·
// acos(|cos(θT − βc)| / (GCR cos βc)) where that argument is below 1 (K. Anderson,
// M. Mikofski, "Slope-aware backtracking for single-axis trackers", NREL/TP-5K00-76626
// (2020), eq. 14); then the limit. The sun down: level.
TrackerOrientation SingleAxisTracker(const TrackerAxis& axis, double zenithDegrees, double azimuthDegrees);
// The axis's unit vectors east, north, up: `right`, the side a positive rotation turns toward,
// and `rest`, the normal at rest; and the cosine of the cross-axis slope. Made once for the
// many instants of a run, which the tracker then takes as below, with the same results but
// for aoiDegrees, left 0: the runs take the incidence by its cosine, cosAoi.
struct TrackerFrame {
    double right[3], rest[3];
    double cosCross;
};
TrackerFrame FrameOfAxis(const TrackerAxis& axis);
TrackerOrientation SingleAxisTracker(const TrackerAxis& axis, const TrackerFrame& frame, double zenithDegrees,
                                     double azimuthDegrees);

// A two-axis tracker faces the sun, its tilt at most the axis's maxAngleDegrees.
TrackerOrientation TwoAxisTracker(const TrackerAxis& axis, double zenithDegrees, double azimuthDegrees);

// The axis tilt and the cross-axis tilt of trackers on a slope of the tilt and azimuth (the
// direction it faces downhill) whose axes point toward axisAzimuth (Anderson & Mikofski
// 2020, eqs. 25 and 26): βa = atan(tan βs cos(γa − γs)), βc = atan(tan βs sin(γs − γa) cos βa).
double AxisTiltOnSlope(double slopeTiltDegrees, double slopeAzimuthDegrees, double axisAzimuthDegrees);
double CrossAxisTiltOnSlope(double slopeTiltDegrees, double slopeAzimuthDegrees, double axisAzimuthDegrees);

// The share of a tracker row's width the next row shades, in the plane across the axes
// (Lorenzo 2011): the rows' projections along the sun's direction overlap by
// w|cos(θ − θT)| − p|cos(θT − βc)|/cos βc of the w|cos(θ − θT)| a row casts; 0 with the sun down.
double TrackerShadedFraction(const TrackerAxis& axis, const TrackerOrientation& orientation);

// The elevation (degrees) at the sun's azimuth of the front row's upper edge seen from the
// next row's lower edge, the rows turned as `orientation` has them: the sun below it shades
// the next row. The edge is a line along the axis; a ray from the lower edge meets it when
// it lies in the plane through both, n = a × (Q − P), so tan e = −(n_E sin γ + n_N cos γ) / n_up.
// The rows stand a pitch of 1 apart across the axes, on the ground's cross slope (along it
// 1/cos βc), and are GCR wide. Negative where the edge lies below the lower edge's horizon.
double TrackerShadingLimit(const TrackerAxis& axis, const TrackerOrientation& orientation, double azimuthDegrees);
