#include "yield/tracker.h"

#include <algorithm>
#include <cmath>

#include "project/units.h"

namespace {

// A direction: east, north, up.
struct Vector {
    double x = 0, y = 0, z = 0;
};
double Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector Cross(const Vector& a, const Vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector Sum(const Vector& a, double f, const Vector& b) { return {a.x + f * b.x, a.y + f * b.y, a.z + f * b.z}; }
Vector Scaled(double f, const Vector& a) { return {f * a.x, f * a.y, f * a.z}; }

// The axis's frame: `right` the side a positive rotation turns toward, `rest` the normal at
// rest (leaning βa toward the axis azimuth γa), both perpendicular to the axis.
struct AxisFrame {
    Vector right, rest;
};
AxisFrame FrameOf(const TrackerAxis& axis) {
    const TrackerFrame f = FrameOfAxis(axis);
    return {{f.right[0], f.right[1], f.right[2]}, {f.rest[0], f.rest[1], f.rest[2]}};
}

Vector SunVector(double zenithDegrees, double azimuthDegrees) {
    const double z = ToRadians(zenithDegrees), a = ToRadians(azimuthDegrees);
    return {std::sin(z) * std::sin(a), std::sin(z) * std::cos(a), std::cos(z)};
}

// The panel's normal: tilt and azimuth (degrees), and the cosine of the sun's incidence.
void SetPlane(const Vector& normal, const Vector& sun, TrackerOrientation& orientation) {
    orientation.surfaceTiltDegrees = ToDegrees(std::acos(std::clamp(normal.z, -1.0, 1.0)));
    double azimuth = ToDegrees(std::atan2(normal.x, normal.y));
    if (azimuth < 0) azimuth += 360;
    orientation.surfaceAzimuthDegrees = azimuth;
    orientation.cosAoi = std::clamp(Dot(normal, sun), -1.0, 1.0);
}

// The angle of incidence, atan2(|n × s|, n · s): exact near 0°, where acos loses half the digits.
void SetIncidence(const Vector& normal, const Vector& sun, TrackerOrientation& orientation) {
    const Vector cross = Cross(normal, sun);
    orientation.aoiDegrees = ToDegrees(std::atan2(std::sqrt(Dot(cross, cross)), Dot(normal, sun)));
}

// The single-axis tracker's orientation but its angle of incidence, with the panel's normal
// and the sun's unit vector for it.
TrackerOrientation Tracked(const TrackerAxis& axis, const TrackerFrame& frame, double zenithDegrees,
                           double azimuthDegrees, Vector& normal, Vector& sun) {
    const Vector right{frame.right[0], frame.right[1], frame.right[2]};
    const Vector rest{frame.rest[0], frame.rest[1], frame.rest[2]};
    sun = SunVector(zenithDegrees, azimuthDegrees);
    TrackerOrientation o;
    o.sunUp = zenithDegrees < 90;
    double theta = 0;
    if (o.sunUp) {
        const double trueTracking = std::atan2(Dot(sun, right), Dot(sun, rest));
        o.trueTrackingDegrees = ToDegrees(trueTracking);
        theta = trueTracking;
        const double cross = ToRadians(axis.crossAxisTiltDegrees);
        const double shadowFree = std::fabs(std::cos(trueTracking - cross)) / (axis.gcr * frame.cosCross);
        if (axis.backtrack && shadowFree < 1) theta -= std::copysign(std::acos(shadowFree), trueTracking);
        const double limit = ToRadians(axis.maxAngleDegrees);
        theta = std::clamp(theta, -limit, limit);
    }
    o.thetaDegrees = ToDegrees(theta);
    normal = {rest.x * std::cos(theta) + right.x * std::sin(theta), rest.y * std::cos(theta) + right.y * std::sin(theta),
              rest.z * std::cos(theta)};
    SetPlane(normal, sun, o);
    return o;
}

}  // namespace

TrackerFrame FrameOfAxis(const TrackerAxis& axis) {
    const double ga = ToRadians(axis.azimuthDegrees), ba = ToRadians(axis.tiltDegrees);
    return {{std::cos(ga), -std::sin(ga), 0},
            {std::sin(ga) * std::sin(ba), std::cos(ga) * std::sin(ba), std::cos(ba)},
            std::cos(ToRadians(axis.crossAxisTiltDegrees))};
}

TrackerOrientation SingleAxisTracker(const TrackerAxis& axis, double zenithDegrees, double azimuthDegrees) {
    Vector normal, sun;
    TrackerOrientation o = Tracked(axis, FrameOfAxis(axis), zenithDegrees, azimuthDegrees, normal, sun);
    SetIncidence(normal, sun, o);
    return o;
}

TrackerOrientation SingleAxisTracker(const TrackerAxis& axis, const TrackerFrame& frame, double zenithDegrees,
                                     double azimuthDegrees) {
    Vector normal, sun;
    return Tracked(axis, frame, zenithDegrees, azimuthDegrees, normal, sun);
}

TrackerOrientation TwoAxisTracker(const TrackerAxis& axis, double zenithDegrees, double azimuthDegrees) {
    TrackerOrientation o;
    o.sunUp = zenithDegrees < 90;
    const double tilt = o.sunUp ? std::min(zenithDegrees, axis.maxAngleDegrees) : 0;
    const double facing = o.sunUp ? azimuthDegrees : axis.azimuthDegrees;
    const Vector normal = SunVector(tilt, facing), sun = SunVector(zenithDegrees, azimuthDegrees);
    SetPlane(normal, sun, o);
    SetIncidence(normal, sun, o);
    o.surfaceAzimuthDegrees = facing;
    return o;
}

double AxisTiltOnSlope(double slopeTiltDegrees, double slopeAzimuthDegrees, double axisAzimuthDegrees) {
    return ToDegrees(std::atan(std::tan(ToRadians(slopeTiltDegrees)) *
                               std::cos(ToRadians(axisAzimuthDegrees - slopeAzimuthDegrees))));
}

double CrossAxisTiltOnSlope(double slopeTiltDegrees, double slopeAzimuthDegrees, double axisAzimuthDegrees) {
    const double axisTilt = ToRadians(AxisTiltOnSlope(slopeTiltDegrees, slopeAzimuthDegrees, axisAzimuthDegrees));
    return ToDegrees(std::atan(std::tan(ToRadians(slopeTiltDegrees)) *
                               std::sin(ToRadians(slopeAzimuthDegrees - axisAzimuthDegrees)) * std::cos(axisTilt)));
}

double TrackerShadedFraction(const TrackerAxis& axis, const TrackerOrientation& orientation) {
    if (!orientation.sunUp) return 0;
    const double theta = ToRadians(orientation.thetaDegrees), trueTracking = ToRadians(orientation.trueTrackingDegrees);
    const double cross = ToRadians(axis.crossAxisTiltDegrees);
    // A row's shadow width over w: all of it where the tracker faces the sun across the axes.
    const double cast = theta == trueTracking ? 1 : std::fabs(std::cos(theta - trueTracking));
    const double gap = std::fabs(std::cos(trueTracking - cross)) / (axis.gcr * std::cos(cross));  // pitch over w
    // At the backtracking angle the two just touch: the roundings of that are no shade.
    constexpr double kTouching = 1e-12;
    if (!(cast > 0) || cast - gap < kTouching) return 0;
    return std::min((cast - gap) / cast, 1.0);
}

double TrackerShadingLimit(const TrackerAxis& axis, const TrackerOrientation& orientation, double azimuthDegrees) {
    const auto [right, rest] = FrameOf(axis);
    const double theta = ToRadians(orientation.thetaDegrees), cross = ToRadians(axis.crossAxisTiltDegrees);
    // Across a row: its width's direction at the rotation, and the ground's between the axes.
    const Vector width = Sum(Scaled(std::cos(theta), right), -std::sin(theta), rest);
    const Vector ground = Sum(Scaled(std::cos(cross), right), -std::sin(cross), rest);
    // The front row stands toward the sun: on the side a positive rotation turns to when the
    // rotation is positive. From the next row's lower edge P to its upper edge Q, s(D − w u).
    const double side = orientation.trueTrackingDegrees < 0 ? -1 : 1;
    const Vector edge = Scaled(side, Sum(Scaled(1 / std::cos(cross), ground), -axis.gcr, width));
    const Vector n = Cross(Cross(right, rest), edge);
    const double a = ToRadians(azimuthDegrees);
    const double rise = -(n.x * std::sin(a) + n.y * std::cos(a));
    return ToDegrees(std::atan2(n.z < 0 ? -rise : rise, std::fabs(n.z)));
}

TrackerAxis TrackerAxisOf(const double* v) {
    TrackerAxis axis;
    axis.tiltDegrees = v[2];
    axis.azimuthDegrees = v[3];
    axis.maxAngleDegrees = v[4];
    axis.backtrack = v[5] == 1;
    axis.gcr = v[6];
    axis.crossAxisTiltDegrees = v[7];
    return axis;
}
