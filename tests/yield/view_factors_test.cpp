// View factors: the sky over a horizon profile, and the rows' sky and ground in the section
// across them.
#include "yield/view_factors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
double Rad(double degrees) { return degrees * kPi / 180; }

// A profile of elevation h(azimuth) in degrees on the half-degree samples.
CurveSamples Profile(const std::function<double(double)>& elevation) {
    CurveSamples samples;
    for (int j = 0; j < kCurvePoints; ++j) samples.m_aSamples[j].m_dZenithDeg = 90 - elevation(j / 2.0);
    return samples;
}

// The share by brute force: cos θ over the sky above the profile, 0.05° steps of elevation
// and of azimuth, over the same without a profile.
double BruteIsotropicShare(const CurveSamples& profile, double tilt, double azimuth) {
    const double beta = Rad(tilt), gamma = Rad(azimuth), step = Rad(0.05);
    double seen = 0, open = 0;
    for (int i = 0; i < 7200; ++i) {
        const double phi = (i + 0.5) * step;
        const double h = Rad(90 - profile.m_aSamples[static_cast<int>(std::lround(phi / Rad(0.5))) % 720].m_dZenithDeg);
        for (int k = 0; k < 1800; ++k) {
            const double e = (k + 0.5) * step;
            const double c = std::max(std::sin(e) * std::cos(beta) + std::cos(e) * std::sin(beta) * std::cos(phi - gamma), 0.0);
            open += c * std::cos(e);
            if (e > h) seen += c * std::cos(e);
        }
    }
    return seen / open;
}

TEST(HorizonView, AUniformProfileLeavesALevelPlaneCosSquaredOfItsSky) {
    for (const double h : {5.0, 10.0, 20.0}) {
        const HorizonView view(Profile([h](double) { return h; }));
        EXPECT_NEAR(view.IsotropicShare(0, 180), std::pow(std::cos(Rad(h)), 2), 1e-12) << h;
    }
    // 3.0 % of the sky at 10°, as the figures say.
    EXPECT_NEAR(1 - HorizonView(Profile([](double) { return 10.0; })).IsotropicShare(0, 0), 0.0302, 1e-4);
}

TEST(HorizonView, ALevelProfileChangesNothing) {
    const HorizonView view(Profile([](double) { return 0.0; }));
    EXPECT_TRUE(view.Empty());
    EXPECT_EQ(view.IsotropicShare(35, 180), 1);
    EXPECT_EQ(view.BandShare(180), 1);
    EXPECT_TRUE(HorizonView(Profile([](double) { return -3.0; })).Empty()) << "below the horizontal: level";
}

TEST(HorizonView, AWallOverHalfTheHorizonHalvesALevelPlanesSky) {
    const HorizonView view(Profile([](double azimuth) { return azimuth < 180 ? 90.0 : 0.0; }));
    EXPECT_NEAR(view.IsotropicShare(0, 0), 0.5, 1e-12);
}

// Tilted planes against the brute-force integral, the profile in front of the plane and
// behind it (where the plane's own horizon stands above the profile, which hides nothing),
// and planes facing down as a panel's rear does.
TEST(HorizonView, TiltedPlanesAgreeWithTheIntegral) {
    const CurveSamples hills = Profile([](double azimuth) { return 12 + 10 * std::sin(Rad(2 * azimuth)); });
    const CurveSamples north = Profile([](double azimuth) { return azimuth < 90 || azimuth > 270 ? 25.0 : 2.0; });
    struct Case {
        const CurveSamples* profile;
        double tilt, azimuth;
    };
    for (const Case& c : {Case{&hills, 30, 180}, Case{&hills, 60, 120}, Case{&hills, 90, 250}, Case{&north, 45, 180},
                          Case{&north, 20, 0}, Case{&hills, 150, 300}, Case{&north, 120, 0}}) {
        EXPECT_NEAR(HorizonView(*c.profile).IsotropicShare(c.tilt, c.azimuth),
                    BruteIsotropicShare(*c.profile, c.tilt, c.azimuth), 2e-4)
            << c.tilt << " " << c.azimuth;
    }
}

// The band is hidden where the profile stands above it, as the plane's azimuth weights it.
TEST(HorizonView, TheHorizonBandIsHiddenWhereTheProfileStandsAboveIt) {
    EXPECT_NEAR(HorizonView(Profile([](double) { return 7.0; })).BandShare(180), 0, 1e-12);
    EXPECT_EQ(HorizonView(Profile([](double) { return 6.0; })).BandShare(180), 1) << "below the band's top";
    const HorizonView north(Profile([](double azimuth) { return azimuth < 90 || azimuth > 270 ? 25.0 : 0.0; }));
    EXPECT_NEAR(north.BandShare(180), 1, 1e-12) << "behind a south-facing plane";
    EXPECT_NEAR(north.BandShare(0), 0, 1e-12) << "in front of a north-facing one";
    EXPECT_NEAR(north.BandShare(90), 0.5, 3e-3) << "half, to the half-degree bin at the profile's edge";
}

// The rows' view factors: by crossed strings on one geometry worked by hand (w 1 m, p 2 m,
// β 30°: |LT| = √(1.1340² + 0.5²) = 1.2393, |UB| = √(2.8660² + 0.5²) = 2.9093), the same
// as integrating (1 + cos(β + ε))/2 over the panel (0.880343); and with the rows far apart,
// the open plane's (1 ± cos β)/2 and an open ground.
TEST(RowViewFactors, CrossedStringsAndTheOpenField) {
    const RowViewFactors f = RowViewFactorsOf({1, 2, 30});
    EXPECT_NEAR(f.panelSky, (1 + 2 - 1.2393137) / 2, 1e-7);
    EXPECT_NEAR(f.panelSky, 0.8803431625, 1e-9);
    EXPECT_NEAR(f.panelGround, (2 + 1 - 2.9093129) / 2, 1e-7);
    EXPECT_NEAR(f.groundSky, (1.2393137 + 2.9093129 - 2) / 4, 1e-7);
    for (const double tilt : {0.0, 25.0, 60.0}) {
        const RowViewFactors open = RowViewFactorsOf({1, 1e7, tilt});
        EXPECT_NEAR(open.panelSky, (1 + std::cos(Rad(tilt))) / 2, 1e-6) << tilt;
        EXPECT_NEAR(open.panelGround, (1 - std::cos(Rad(tilt))) / 2, 1e-6) << tilt;
        EXPECT_NEAR(open.groundSky, 1, 1e-6) << tilt;
    }
}

// The sunlit ground a rear panel sees: the front row's shadow runs from its lower edge
// (x = 2) to its upper edge's shadow, x = 2 − d − h cot α, within the pitch or wrapped into
// the next; a low sun shades all of it.
TEST(RowViewFactors, SunlitGroundFollowsTheRowsShadow) {
    const RowSection rows{1, 2, 30};
    const double d = std::cos(Rad(30)), h = 0.5;
    const auto seen = [&](double a, double b) {  // crossed strings from L(0, 0) and U(−d, h)
        return (b + std::hypot(a + d, h) - a - std::hypot(b + d, h)) / 2;
    };
    const double all = RowViewFactorsOf(rows).panelGround;
    EXPECT_NEAR(all, seen(0, 2), 1e-12);
    const auto tip = [&](double alpha) { return 2 - d - h / std::tan(Rad(alpha)); };
    EXPECT_NEAR(SunlitGroundSeen(rows, 90), seen(0, 2 - d), 1e-12) << "the shadow under the front panel";
    EXPECT_NEAR(SunlitGroundSeen(rows, 60), seen(0, tip(60)), 1e-12) << "in front, within the pitch";
    EXPECT_NEAR(SunlitGroundSeen(rows, 120), all - seen(tip(120), 2), 1e-12) << "behind, within the pitch";
    EXPECT_NEAR(SunlitGroundSeen(rows, 160), all - seen(0, tip(160) - 2), 1e-12) << "behind, wrapped";
    EXPECT_EQ(SunlitGroundSeen(rows, 5), 0) << "a low sun";
    EXPECT_EQ(SunlitGroundSeen(rows, 0), 0) << "the sun down";
}

// The rear: by crossed strings the sky through the gap behind and the ground below; a single
// row far above the ground sees the open sky's (1 − cos β)/2 and the open ground's
// (1 + cos β)/2, all of it sunlit but its own shadow, which shrinks to nothing with height.
TEST(RearViewFactors, CrossedStringsAndASingleRowHighUp) {
    const RowViewFactors f = RearViewFactorsOf({1, 2, 30, 1});
    const double d = std::cos(Rad(30)), h = 0.5;
    EXPECT_NEAR(f.panelSky, (1 + 2 - std::hypot(2 + d, h)) / 2, 1e-12);
    EXPECT_NEAR(f.panelGround, (1 + 2 - std::hypot(2 - d, h)) / 2, 1e-12);
    EXPECT_NEAR(f.groundSky, RowViewFactorsOf({1, 2, 30}).groundSky, 1e-12) << "the same ground as the front's";
    for (const double tilt : {10.0, 30.0, 60.0}) {
        const RaisedSection alone{1, 1e6, tilt, 1e4};
        const RowViewFactors open = RearViewFactorsOf(alone);
        EXPECT_NEAR(open.panelSky, (1 - std::cos(Rad(tilt))) / 2, 1e-6) << tilt;
        EXPECT_NEAR(open.panelGround, (1 + std::cos(Rad(tilt))) / 2, 1e-6) << tilt;
        EXPECT_NEAR(SunlitGroundSeenFromRear(alone, 50), open.panelGround, 1e-4) << tilt;
    }
}

// The sunlit ground the rear sees, against a ray count of the same section: rays from 200
// points of the face, every 0.1°, to the first panel or the ground, lit where no row's
// shadow lies.
TEST(RearViewFactors, SunlitGroundAgreesWithRays) {
    const auto rays = [](const RaisedSection& rows, double alpha) {
        const double beta = Rad(rows.tiltDegrees), d = rows.width * std::cos(beta), h = rows.width * std::sin(beta);
        const double y = rows.lowerEdgeHeight, cot = 1 / std::tan(Rad(alpha));
        const double lower = -y * cot, upper = -d - (y + h) * cot;
        const double from = std::min(lower, upper), length = std::fabs(lower - upper);
        const auto lit = [&](double x) { return std::fmod(std::fmod(x - from, rows.pitch) + rows.pitch, rows.pitch) > length; };
        // Does the ray from (px, py) along (dx, dy) meet the panel of row k first, before t?
        const auto hitsPanel = [&](double px, double py, double dx, double dy, double t) {
            for (int k = -25; k <= 25; ++k) {
                const double ax = k * rows.pitch, ay = y, bx = ax - d, by = y + h;  // its lower and upper edges
                const double ex = bx - ax, ey = by - ay, den = dx * ey - dy * ex;
                if (std::fabs(den) < 1e-15) continue;
                const double s = ((ax - px) * ey - (ay - py) * ex) / den, u = ((ax - px) * dy - (ay - py) * dx) / den;
                if (s > 1e-9 && s < t && u >= 0 && u <= 1) return true;
            }
            return false;
        };
        double sum = 0;
        const int points = 200, angles = 1800;
        for (int i = 0; i < points; ++i) {
            const double f = (i + 0.5) / points;  // from L to U
            const double px = -f * d, py = y + f * h;
            for (int j = 0; j < angles; ++j) {
                const double phi = -kPi / 2 + (j + 0.5) * kPi / angles;  // from the rear normal (−sin β, −cos β)
                const double nx = -std::sin(beta), ny = -std::cos(beta);
                const double dx = nx * std::cos(phi) - ny * std::sin(phi), dy = nx * std::sin(phi) + ny * std::cos(phi);
                if (dy >= 0) continue;
                const double t = -py / dy;
                if (hitsPanel(px, py, dx, dy, t) || !lit(px + t * dx)) continue;
                sum += std::cos(phi) * (kPi / angles) / 2;
            }
        }
        return sum / points;
    };
    for (const RaisedSection& rows : {RaisedSection{1, 2, 30, 1}, RaisedSection{2, 5, 20, 0.3}, RaisedSection{1, 3, 0, 1.5}})
        for (const double alpha : {40.0, 90.0, 130.0})
            EXPECT_NEAR(SunlitGroundSeenFromRear(rows, alpha), rays(rows, alpha), 2e-3) << rows.tiltDegrees << " " << alpha;
}

// The rear's beam past the row behind: all of it while the rows' projections leave a gap,
// none with the sun low behind them.
TEST(RearViewFactors, TheRowBehindShadesTheRearsBeam) {
    const RaisedSection rows{1, 2, 30, 1};
    EXPECT_EQ(RearBeamLitShare(rows, 120), 1);
    const double alpha = 175;  // sin(α + β) = sin 205° = −0.4226; gap 2 sin 5° = 0.1743
    EXPECT_NEAR(RearBeamLitShare(rows, alpha), 2 * std::sin(Rad(5)) / std::fabs(std::sin(Rad(205))), 1e-12);
}

}  // namespace
