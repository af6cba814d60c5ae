// Trackers: true tracking, backtracking on flat and sloped ground, the limit, two axes.
#include "yield/tracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
double Rad(double degrees) { return degrees * kPi / 180; }

// The slope of Anderson & Mikofski's worked example (NREL/TP-5K00-76626): 10° facing south,
// axes heading 195°: axis tilt 9.666°, cross-axis tilt −2.576°.
TEST(Tracker, AxisAndCrossAxisTiltOfTheReportsSlope) {
    EXPECT_NEAR(AxisTiltOnSlope(10, 180, 195), 9.666, 5e-4);
    EXPECT_NEAR(CrossAxisTiltOnSlope(10, 180, 195), -2.576, 5e-4);
    EXPECT_NEAR(CrossAxisTiltOnSlope(10, 180, 180), 0, 1e-12) << "axes down the slope";
}

// A level north–south axis at solar noon lies level; a sun in the plane of the axis too;
// a western sun turns it west (positive), an eastern one east.
TEST(Tracker, TrueTrackingOfALevelAxis) {
    TrackerAxis axis;
    axis.backtrack = false;
    EXPECT_NEAR(SingleAxisTracker(axis, 30, 180).thetaDegrees, 0, 1e-12);
    EXPECT_NEAR(SingleAxisTracker(axis, 60, 0).thetaDegrees, 0, 1e-12) << "the sun north, in the axis's plane";
    const TrackerOrientation west = SingleAxisTracker(axis, 40, 270);
    EXPECT_NEAR(west.thetaDegrees, 40, 1e-12);
    EXPECT_NEAR(west.aoiDegrees, 0, 1e-6);
    EXPECT_NEAR(west.surfaceTiltDegrees, 40, 1e-9);
    EXPECT_NEAR(west.surfaceAzimuthDegrees, 270, 1e-9);
    EXPECT_NEAR(SingleAxisTracker(axis, 40, 90).thetaDegrees, -40, 1e-12);
    // tan θ = tan z sin(γ − γa): z 50°, γ 240°: θ = atan(1.191754 × 0.866025) = 45.9047°.
    EXPECT_NEAR(SingleAxisTracker(axis, 50, 240).thetaDegrees, 45.9047, 1e-4);
    // The sun down: level, nothing to see.
    const TrackerOrientation night = SingleAxisTracker(axis, 95, 300);
    EXPECT_FALSE(night.sunUp);
    EXPECT_EQ(night.thetaDegrees, 0);
}

TEST(Tracker, TheLimitHolds) {
    TrackerAxis axis;
    axis.backtrack = false;
    axis.maxAngleDegrees = 45;
    EXPECT_EQ(SingleAxisTracker(axis, 80, 270).thetaDegrees, 45);
    EXPECT_EQ(SingleAxisTracker(axis, 80, 90).thetaDegrees, -45);
    EXPECT_NEAR(SingleAxisTracker(axis, 30, 270).thetaDegrees, 30, 1e-12);
}

// Backtracking, on flat and on sloped ground: no row shades the next. In the plane across
// the axes, rows one pitch apart (the pitch horizontal, the ground rising by the cross-axis
// tilt), each of width w about its axis: their extents across the sun's direction just
// touch while backtracking, and backtracking is true tracking where that casts no shadow.
TEST(Tracker, BacktrackingLetsNoRowShadeTheNext) {
    for (const double cross : {0.0, -2.576, 8.0}) {
        TrackerAxis axis;
        axis.gcr = 0.4;
        axis.crossAxisTiltDegrees = cross;
        axis.maxAngleDegrees = 90;
        const double w = 2.0, p = w / axis.gcr;
        for (double zenith = 5; zenith < 90; zenith += 2.5) {
            for (const double azimuth : {90.0, 120.0, 250.0, 270.0}) {
                const TrackerOrientation o = SingleAxisTracker(axis, zenith, azimuth);
                const double theta = Rad(o.thetaDegrees), sunAngle = Rad(o.trueTrackingDegrees);
                // x' to the side of positive rotation, z' up from the axes; the ground rises
                // toward x' by −βc (right-handed: positive rises to the other side).
                const double rise = -std::tan(Rad(cross)) * p;
                const double ux = std::cos(sunAngle), uz = -std::sin(sunAngle);  // across the sun's direction
                const auto extent = [&](double cx, double cz) {
                    const double ex = w / 2 * std::cos(theta), ez = -w / 2 * std::sin(theta);
                    const double a = (cx + ex) * ux + (cz + ez) * uz, b = (cx - ex) * ux + (cz - ez) * uz;
                    return std::pair{std::min(a, b), std::max(a, b)};
                };
                const auto first = extent(0, 0), next = extent(p, rise);
                const double overlap = std::min(first.second, next.second) - std::max(first.first, next.first);
                EXPECT_LE(overlap, 1e-9 * w) << cross << " " << zenith << " " << azimuth;
                axis.backtrack = false;
                const TrackerOrientation free = SingleAxisTracker(axis, zenith, azimuth);
                axis.backtrack = true;
                if (TrackerShadedFraction(axis, free) == 0)
                    EXPECT_EQ(o.thetaDegrees, free.thetaDegrees) << cross << " " << zenith << " " << azimuth;
                else
                    EXPECT_NEAR(overlap, 0, 1e-9 * w) << "the shadow's edge at the next row's edge";
                EXPECT_EQ(TrackerShadedFraction(axis, o), 0);
            }
        }
    }
}

// Without backtracking a low sun shades the rear rows: at GCR 0.5 with the sun 10° high on
// a level axis, the row casts w |cos 0| and the pitch leaves 2 cos 80° = 0.347 w of it lit.
TEST(Tracker, TrueTrackingShadesTheNextRowAtALowSun) {
    TrackerAxis axis;
    axis.backtrack = false;
    axis.maxAngleDegrees = 90;
    axis.gcr = 0.5;
    const TrackerOrientation low = SingleAxisTracker(axis, 80, 270);
    EXPECT_NEAR(TrackerShadedFraction(axis, low), 1 - 2 * std::cos(Rad(80)), 1e-12);
    EXPECT_EQ(TrackerShadedFraction(axis, SingleAxisTracker(axis, 20, 270)), 0);
}

// The shading limit at a sun's azimuth: a sun at it just touches the next row (the shaded
// share of the plane across the axes is 0 there, positive below, 0 above), on level and
// tilted axes and on cross slopes; on a level N–S axis with the sun due west it is the
// angle in that plane, atan2(w sin θ, p − w cos θ).
TEST(Tracker, TheShadingLimitIsWhereTheNextRowIsJustShaded) {
    struct Case {
        double axisTilt, axisAzimuth, crossTilt, gcr, theta, sunAzimuth;
    };
    for (const Case& c : {Case{0, 180, 0, 0.5, 30, 270}, Case{0, 180, 0, 0.4, -45, 100},
                          Case{20, 195, -2.576, 0.35, 50, 250}, Case{9.666, 195, -2.576, 0.5, -20, 120},
                          Case{0, 180, 10, 0.45, 60, 290}, Case{0, 170, -8, 0.6, -70, 60}}) {
        TrackerAxis axis{c.axisTilt, c.axisAzimuth, 90, false, c.gcr, c.crossTilt};
        const auto turned = [&](double elevation) {
            TrackerOrientation o = SingleAxisTracker(axis, 90 - elevation, c.sunAzimuth);
            o.thetaDegrees = c.theta;
            return o;
        };
        const double limit = TrackerShadingLimit(axis, turned(30), c.sunAzimuth);
        ASSERT_GT(limit, 1) << c.theta;
        EXPECT_NEAR(TrackerShadedFraction(axis, turned(limit)), 0, 1e-9) << c.theta;
        EXPECT_GT(TrackerShadedFraction(axis, turned(limit - 0.5)), 0) << c.theta;
        EXPECT_EQ(TrackerShadedFraction(axis, turned(limit + 0.5)), 0) << c.theta;
    }
    const TrackerAxis level{0, 180, 90, false, 0.5, 0};
    TrackerOrientation west = SingleAxisTracker(level, 60, 270);
    west.thetaDegrees = 30;
    EXPECT_NEAR(TrackerShadingLimit(level, west, 270), std::atan2(0.5 * std::sin(Rad(30)), 1 - 0.5 * std::cos(Rad(30))) * 180 / kPi,
                1e-12);
}

// A run's tracker, its axis frame made once, turns as the plain one does; it leaves the angle
// of incidence to its cosine, which is the angle's own. And where backtracking leaves the
// tracker on the sun, the rows cast no shade on the next (the run takes that without counting).
TEST(Tracker, TheRunsFrameGivesThePlainTrackersOrientation) {
    for (const TrackerAxis& axis : {TrackerAxis{}, TrackerAxis{20, 195, 55, true, 0.45, -2.576},
                                    TrackerAxis{5, 170, 90, false, 0.6, 8}}) {
        const TrackerFrame frame = FrameOfAxis(axis);
        for (double zenith = 0; zenith <= 100; zenith += 12.5) {
            for (double azimuth = 15; azimuth < 360; azimuth += 45) {
                const TrackerOrientation plain = SingleAxisTracker(axis, zenith, azimuth);
                const TrackerOrientation run = SingleAxisTracker(axis, frame, zenith, azimuth);
                EXPECT_EQ(run.sunUp, plain.sunUp);
                EXPECT_EQ(run.thetaDegrees, plain.thetaDegrees);
                EXPECT_EQ(run.trueTrackingDegrees, plain.trueTrackingDegrees);
                EXPECT_EQ(run.surfaceTiltDegrees, plain.surfaceTiltDegrees);
                EXPECT_EQ(run.surfaceAzimuthDegrees, plain.surfaceAzimuthDegrees);
                EXPECT_EQ(run.cosAoi, plain.cosAoi);
                EXPECT_NEAR(plain.cosAoi, std::cos(Rad(plain.aoiDegrees)), 1e-15) << zenith << " " << azimuth;
                if (axis.backtrack && plain.sunUp && plain.thetaDegrees == plain.trueTrackingDegrees) {
                    EXPECT_EQ(TrackerShadedFraction(axis, plain), 0) << zenith << " " << azimuth;
                }
            }
        }
    }
}

TEST(Tracker, TwoAxesFaceTheSunWithinTheirLimit) {
    TrackerAxis axis;
    axis.maxAngleDegrees = 60;
    const TrackerOrientation o = TwoAxisTracker(axis, 35, 200);
    EXPECT_NEAR(o.aoiDegrees, 0, 1e-6);
    EXPECT_NEAR(o.surfaceTiltDegrees, 35, 1e-9);
    EXPECT_EQ(o.surfaceAzimuthDegrees, 200);
    const TrackerOrientation low = TwoAxisTracker(axis, 80, 100);
    EXPECT_NEAR(low.surfaceTiltDegrees, 60, 1e-9);
    EXPECT_NEAR(low.aoiDegrees, 20, 1e-9);
}

}  // namespace
