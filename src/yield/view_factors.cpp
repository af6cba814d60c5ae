#include "yield/view_factors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "project/units.h"

namespace {

constexpr int kAzimuthBins = kCurvePoints - 1;  // half degrees around the horizon
constexpr double kBinRadians = 2 * std::numbers::pi / kAzimuthBins;

// The section's corners: the rear panel's lower edge L at the origin, its upper edge U;
// the front row's lower edge B and upper edge T; x toward the way the panels face.
struct Corners {
    double w, p, d, h;  // width, pitch, horizontal depth and height of a panel
    double Lx(double x) const { return std::fabs(x); }
    double Ux(double x) const { return std::hypot(x + d, h); }  // from U to the ground at x
};

Corners CornersOf(const RowSection& rows) {
    const double beta = ToRadians(rows.tiltDegrees);
    return {rows.width, rows.pitch, rows.width * std::cos(beta), rows.width * std::sin(beta)};
}

// The rear panel's view factor to the ground from a to b (0 ≤ a ≤ b ≤ p).
double GroundSeen(const Corners& c, double a, double b) {
    return (c.Lx(b) + c.Ux(a) - c.Lx(a) - c.Ux(b)) / (2 * c.w);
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
    for (const Bin& bin : m_aBins) {
        const double b = bc * bin.cosAzimuth + bs * bin.sinAzimuth;
        // The profile's top behind the plane: all the plane sees there lies above it.
        if (!(a * bin.sinH + b * bin.cosH > 0)) continue;
        hidden += a * bin.halfSinSquared + b * bin.g;
        if (b < 0) {
            // The plane's own horizon e0 = atan(−B/A) stands above the horizontal: below it
            // the profile hides nothing the plane would see.
            const double e0 = std::atan2(-b, a);
            hidden -= a * std::sin(e0) * std::sin(e0) / 2 + b * (e0 / 2 + std::sin(2 * e0) / 4);
        }
    }
    const double open = std::numbers::pi * (1 + a) / 2;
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
    const Corners c = CornersOf(rows);
    const double lt = std::hypot(c.p - c.d, c.h), ub = c.Ux(c.p);
    return {(c.w + c.p - lt) / (2 * c.w), (c.p + c.w - ub) / (2 * c.w), (lt + ub - 2 * c.w) / (2 * c.p)};
}

double SunlitGroundSeen(const RowSection& rows, double profileAngleDegrees) {
    const Corners c = CornersOf(rows);
    const double all = GroundSeen(c, 0, c.p);
    if (!(profileAngleDegrees > 0 && profileAngleDegrees < 180)) return 0;
    // The front row's shadow on the ground runs from its lower edge B (x = p) to the shadow
    // of its upper edge, x = p − d − h cot α; as long as a pitch or longer, it covers all.
    const double tip = c.p - c.d - c.h / std::tan(ToRadians(profileAngleDegrees));
    const double length = std::fabs(c.p - tip);
    if (length >= c.p) return 0;
    const double start = std::fmod(std::min(c.p, tip), c.p);
    const double from = start < 0 ? start + c.p : start;  // the shadow within [0, p), maybe wrapping
    const double to = from + length;
    const double shaded = to <= c.p ? GroundSeen(c, from, to) : GroundSeen(c, from, c.p) + GroundSeen(c, 0, to - c.p);
    return std::max(all - shaded, 0.0);
}
