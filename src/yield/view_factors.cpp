#include "yield/view_factors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "project/units.h"

namespace {

// The length of the vector (x, y), metres: the sections' sizes are far from overflowing, so the
// square root serves where hypot's care costs several times as much in the rear's sums.
double Length(double x, double y) { return std::sqrt(x * x + y * y); }

constexpr int kAzimuthBins = kCurvePoints - 1;  // half degrees around the horizon
constexpr double kBinRadians = 2 * std::numbers::pi / kAzimuthBins;

// The section's corners: the rear panel's lower edge L at the origin, its upper edge U;
// the front row's lower edge B and upper edge T; x toward the way the panels face.
struct Corners {
    double w, p, d, h;  // width, pitch, horizontal depth and height of a panel
    double Lx(double x) const { return std::fabs(x); }
    double Ux(double x) const { return Length(x + d, h); }  // from U to the ground at x
};

Corners CornersOf(const RowSection& rows, const PlaneTilt& tilt) {
    return {rows.width, rows.pitch, rows.width * tilt.cos, rows.width * tilt.sin};
}

// The rear panel's view factor to the ground from a to b (0 ≤ a ≤ b ≤ p).
double GroundSeen(const Corners& c, double a, double b) {
    return (c.Lx(b) + c.Ux(a) - c.Lx(a) - c.Ux(b)) / (2 * c.w);
}

RowViewFactors ViewFactorsOf(const Corners& c) {
    const double lt = Length(c.p - c.d, c.h), ub = c.Ux(c.p);
    return {(c.w + c.p - lt) / (2 * c.w), (c.p + c.w - ub) / (2 * c.w), (lt + ub - 2 * c.w) / (2 * c.p)};
}

}  // namespace

HorizonView::HorizonView(const CurveSamples& horizon) {
    for (int j = 0; j < kAzimuthBins; ++j) {
        const double h = ToRadians(90 - horizon.m_aSamples[j].m_dZenithDeg);
        if (!(h > 0)) continue;
        const double phi = j * kBinRadians;
        m_aBins.push_back({std::cos(phi), std::sin(phi), std::sin(h), std::cos(h), std::sin(h) * std::sin(h) / 2,
                           h / 2 + std::sin(2 * h) / 4, h >= ToRadians(kBandDegrees)});
    }
    if (m_aBins.empty()) return;
    m_adCos.resize(kAzimuthBins);
    m_adSin.resize(kAzimuthBins);
    for (int j = 0; j < kAzimuthBins; ++j) {
        m_adCos[j] = std::cos(j * kBinRadians);
        m_adSin[j] = std::sin(j * kBinRadians);
    }
}

double HorizonView::IsotropicShare(double tiltDegrees, double azimuthDegrees) const {
    if (m_aBins.empty()) return 1;
    const double beta = ToRadians(tiltDegrees), gamma = ToRadians(azimuthDegrees);
    const double a = std::cos(beta);
    const double bc = std::sin(beta) * std::cos(gamma), bs = std::sin(beta) * std::sin(gamma);
    double hidden = 0;
    // ∫ cos θ cos e de from the horizontal to e.
    const auto integral = [&](double b, double e) {
        return a * std::sin(e) * std::sin(e) / 2 + b * (e / 2 + std::sin(2 * e) / 4);
    };
    for (const Bin& bin : m_aBins) {
        const double b = bc * bin.cosAzimuth + bs * bin.sinAzimuth;
        if (a >= 0) {
            // The profile's top behind the plane: all the plane sees there lies above it.
            if (!(a * bin.sinH + b * bin.cosH > 0)) continue;
            hidden += a * bin.halfSinSquared + b * bin.g;
            // The plane's own horizon e0 = atan(−B/A) above the horizontal: below it the
            // profile hides nothing the plane would see.
            if (b < 0) hidden -= integral(b, std::atan2(-b, a));
            continue;
        }
        // A plane facing down (a rear face) sees the sky where A sin e + B cos e > 0:
        // e + φ0 within (0, π), φ0 = atan2(B, A).
        const double phi0 = std::atan2(b, a), h = std::asin(bin.sinH);
        const double lo = std::max(0.0, -phi0), hi = std::min(h, std::numbers::pi - phi0);
        if (hi > lo) hidden += integral(b, hi) - integral(b, lo);
    }
    const double open = std::numbers::pi * (1 + a) / 2;
    if (!(open > 0)) return 1;
    return std::clamp(1 - hidden * kBinRadians / open, 0.0, 1.0);
}

double HorizonView::BandShare(double azimuthDegrees) const {
    if (m_aBins.empty()) return 1;
    const double gamma = ToRadians(azimuthDegrees);
    const double cg = std::cos(gamma), sg = std::sin(gamma);
    const auto weight = [&](double cosAzimuth, double sinAzimuth) {
        return std::max(cg * cosAzimuth + sg * sinAzimuth, 0.0);
    };
    double hidden = 0, all = 0;
    for (const Bin& bin : m_aBins)
        if (bin.aboveBand) hidden += weight(bin.cosAzimuth, bin.sinAzimuth);
    if (hidden == 0) return 1;
    // Over the same half-degree azimuths, so that a profile above the band all round hides all of it.
    for (int j = 0; j < kAzimuthBins; ++j) all += weight(m_adCos[j], m_adSin[j]);
    return std::clamp(1 - hidden / all, 0.0, 1.0);
}

RowViewFactors RowViewFactorsOf(const RowSection& rows) {
    return ViewFactorsOf(CornersOf(rows, PlaneTiltOf(rows.tiltDegrees)));
}

double SunlitGroundSeen(const RowSection& rows, double profileAngleDegrees) {
    if (!(profileAngleDegrees > 0 && profileAngleDegrees < 180)) return 0;
    return SunlitGround(rows).SeenAtCotangent(1 / std::tan(ToRadians(profileAngleDegrees)));
}

SunlitGround::SunlitGround(const RowSection& rows) : SunlitGround(rows, PlaneTiltOf(rows.tiltDegrees)) {}

SunlitGround::SunlitGround(const RowSection& rows, const PlaneTilt& tilt) {
    const Corners c = CornersOf(rows, tilt);
    m_dWidth = c.w;
    m_dPitch = c.p;
    m_dDepth = c.d;
    m_dHeight = c.h;
    m_dAll = GroundSeen(c, 0, c.p);
    m_views = ViewFactorsOf(c);
}

double SunlitGround::SeenAtCotangent(double cotangent) const {
    const Corners c{m_dWidth, m_dPitch, m_dDepth, m_dHeight};
    const double all = m_dAll;
    // The front row's shadow on the ground runs from its lower edge B (x = p) to the shadow
    // of its upper edge, x = p − d − h cot α; as long as a pitch or longer, it covers all.
    const double tip = c.p - c.d - c.h * cotangent;
    const double length = std::fabs(c.p - tip);
    if (length >= c.p) return 0;
    const double near = std::min(c.p, tip);
    const double start = std::fabs(near) < c.p ? near : std::fmod(near, c.p);  // fmod's own value within a pitch
    const double from = start < 0 ? start + c.p : start;  // the shadow within [0, p), maybe wrapping
    const double to = from + length;
    const double shaded = to <= c.p ? GroundSeen(c, from, to) : GroundSeen(c, from, c.p) + GroundSeen(c, 0, to - c.p);
    return std::max(all - shaded, 0.0);
}

namespace {

// The rear face's corners in the section, x toward the way the panels face: its lower edge
// L = (0, y), upper edge U = (−d, y + h), the row behind's lower edge L' = (−p, y).
struct RearCorners {
    double w, p, d, h, y;
    double ul;  // |UL'|
    // The string from U to the ground at x, taut through the opening L'–L. The straight line
    // from U passes height y at −d + (x + d) h/(y + h): past L (> 0) or past L' (< −p) it
    // bends there; compared without the division, the top y + h being positive.
    double UString(double x) const {
        const double top = y + h, run = (x + d) * h;
        if (run > d * top) return w + Length(x, y);
        if (run < (d - p) * top) return ul + Length(x + p, y);
        return Length(x + d, top);
    }
    // The strings' difference: the view factor of [a, b] is (N(a) − N(b))/(2w) = G(a) − G(b).
    double N(double x) const { return Length(x, y) - UString(x); }
    double G(double x) const { return N(x) / (2 * w); }
};

RearCorners RearCornersOf(const RaisedSection& rows, const PlaneTilt& tilt) {
    const double w = rows.width, d = w * tilt.cos, h = w * tilt.sin;
    return {w, rows.pitch, d, h, std::max(rows.lowerEdgeHeight, 1e-9), Length(rows.pitch - d, h)};
}

}  // namespace

RowViewFactors RearViewFactorsOf(const RaisedSection& rows) { return RearViewFactorsOf(rows, PlaneTiltOf(rows.tiltDegrees)); }

RowViewFactors RearViewFactorsOf(const RaisedSection& rows, const PlaneTilt& tilt) {
    // The cell behind a rear face is the front's cell turned over: its sky opening is the
    // front's ground opening and its ground opening the front's sky opening.
    const RowViewFactors front = ViewFactorsOf(CornersOf({rows.width, rows.pitch, rows.tiltDegrees}, tilt));
    return {front.panelGround, front.panelSky, front.groundSky};
}

double SunlitGroundSeenFromRear(const RaisedSection& rows, double profileAngleDegrees) {
    return SunlitGroundSeenFromRear(rows, PlaneTiltOf(rows.tiltDegrees), profileAngleDegrees);
}

double SunlitGroundSeenFromRear(const RaisedSection& rows, const PlaneTilt& tilt, double profileAngleDegrees) {
    if (!(profileAngleDegrees > 0 && profileAngleDegrees < 180)) return 0;
    const RearCorners c = RearCornersOf(rows, tilt);
    const double cot = 1 / std::tan(ToRadians(profileAngleDegrees));
    // The shadow of row 0 on the ground, repeated every pitch.
    const double lower = -c.y * cot, upper = -c.d - (c.y + c.h) * cot;
    const double from = std::min(lower, upper), length = std::fabs(lower - upper);
    if (length >= c.p) return 0;
    // The ground the face sees ends where its own plane meets the ground; twelve pitches
    // on the far side, beyond which the ground counts with the pitch's sunlit share.
    constexpr int kPitches = 12;
    const double end = c.h > 1e-12 ? c.y * c.d / c.h : (kPitches + 1) * c.p;
    const double start = -c.p - kPitches * c.p;
    double strings = 0;  // the sunlit intervals' N(a) − N(b), over 2w once at the end
    for (double k = std::floor((start - from) / c.p) - 1; from + k * c.p < end; ++k) {
        // The sunlit interval after the shadow of row k.
        const double a = std::max(from + k * c.p + length, start), b = std::min(from + (k + 1) * c.p, end);
        if (b > a) strings += c.N(a) - c.N(b);
    }
    const double seen = strings / (2 * c.w);
    // G far north: (|LY| − |UL'| − |L'Y|)/(2w) → (p − |UL'|)/(2w); far south −1/2 (beyond
    // the plane's foot, or on a level face's far side).
    const double north = (c.p - c.ul) / (2 * c.w);
    const double beyond = (north - c.G(start)) + (c.G(end) + 0.5);
    return std::max(seen + beyond * (c.p - length) / c.p, 0.0);
}

double RearBeamLitShare(const RaisedSection& rows, double profileAngleDegrees) {
    const double alpha = ToRadians(profileAngleDegrees), beta = ToRadians(rows.tiltDegrees);
    const double cast = rows.width * std::fabs(std::sin(alpha + beta));
    const double gap = rows.pitch * std::sin(alpha);
    if (!(cast > 0)) return 1;
    return std::clamp(gap / cast, 0.0, 1.0);
}
