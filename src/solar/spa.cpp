#include "solar/spa.h"

#include <numbers>
#include <algorithm>
#include <cmath>
#include <memory>
#include <initializer_list>
#include <vector>

#include "project/units.h"
#include "solar/spa_terms.h"
#include "solar/vector_math.h"

// Built for AVX-512, AVX2 and the base instruction set, the processor's choice made when the
// library is loaded. Not in a ThreadSanitizer build: the choosing function runs before the
// sanitizer's runtime is ready and would end the program at its start.
#if defined(__SANITIZE_THREAD__)
#define HELIORA_CLONES
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define HELIORA_CLONES
#endif
#endif
#if !defined(HELIORA_CLONES)
#define HELIORA_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#endif

namespace {

constexpr double kSunRadius = 0.26667;  // apparent solar radius, degrees

// The report's own conversions (π/180 · x), unlike the rest of the program's: the
// algorithm matches NREL's reference results to the last bit with them.
double Deg2Rad(double degrees) { return (std::numbers::pi / 180.0) * degrees; }
double Rad2Deg(double radians) { return (180.0 / std::numbers::pi) * radians; }

// Reduces to [0, 360). Without a branch, so that loops over steps take several at a time.
double LimitDegrees(double degrees) {
    degrees /= 360.0;
    const double limited = 360.0 * (degrees - std::floor(degrees));
    return limited < 0 ? limited + 360.0 : limited;
}

// Reduces to [0, 180).
double LimitDegrees180(double degrees) {
    degrees /= 180.0;
    double limited = 180.0 * (degrees - std::floor(degrees));
    if (limited < 0) limited += 180.0;
    return limited;
}

// Reduces to (-180, 180].
double LimitDegrees180pm(double degrees) {
    degrees /= 360.0;
    double limited = 360.0 * (degrees - std::floor(degrees));
    if (limited < -180.0)
        limited += 360.0;
    else if (limited > 180.0)
        limited -= 360.0;
    return limited;
}

// Reduces to [0, 1).
double LimitZeroToOne(double value) {
    double limited = value - std::floor(value);
    if (limited < 0) limited += 1.0;
    return limited;
}

double LimitMinutes(double minutes) {
    if (minutes < -20.0)
        minutes += 1440.0;
    else if (minutes > 20.0)
        minutes -= 1440.0;
    return minutes;
}

// Day fraction after 0:00 UT to local fractional hours.
double DayFractionToLocalHour(double dayFraction, double timezone) {
    return 24.0 * LimitZeroToOne(dayFraction + timezone / 24.0);
}

// The record at 0:00 of its date.
SpaData AtMidnight(const SpaData& spa) {
    SpaData day = spa;
    day.hour = day.minute = 0;
    day.second = 0;
    return day;
}

bool WantsIncidence(int function) { return function == SPA_WITH_INCIDENCE || function == SPA_ALL_OUTPUTS; }
bool WantsRiseSet(int function) { return function == SPA_WITH_RISE_SET || function == SPA_ALL_OUTPUTS; }

// Step 1: the first failing validation code, or 0.
// Each check is written as "not inside the range", so that a value that is not a number
// fails it too.
int ValidateInputs(const SpaData& spa) {
    const auto inside = [](double value, double lo, double hi) { return value >= lo && value <= hi; };
    if (spa.year < -2000 || spa.year > 6000) return 1;
    if (spa.month < 1 || spa.month > 12) return 2;
    if (spa.day < 1 || spa.day > 31) return 3;
    if (spa.hour < 0 || spa.hour > 24) return 4;
    if (spa.minute < 0 || spa.minute > 59) return 5;
    if (!(spa.second >= 0 && spa.second < 60)) return 6;
    if (!inside(spa.pressure, 0, 5000)) return 12;
    if (!(spa.temperature > -273 && spa.temperature <= 6000)) return 13;
    if (!(spa.delta_ut1 > -1 && spa.delta_ut1 < 1)) return 17;
    if (spa.hour == 24 && spa.minute > 0) return 5;
    if (spa.hour == 24 && spa.second > 0) return 6;
    if (!(std::fabs(spa.delta_t) <= 8000)) return 7;
    if (!(std::fabs(spa.timezone) <= 18)) return 8;
    if (!(std::fabs(spa.longitude) <= 180)) return 9;
    if (!(std::fabs(spa.latitude) <= 90)) return 10;
    if (!(std::fabs(spa.horizon_refraction) <= 5)) return 16;
    // Below the Earth's centre, or farther out than 10 000 km, where the parallax terms lose
    // their meaning.
    if (!inside(spa.elevation, -6500000, 10000000)) return 11;
    if (WantsIncidence(spa.function)) {
        if (!(std::fabs(spa.slope) <= 360)) return 14;
        if (!(std::fabs(spa.surface_azimuth) <= 360)) return 15;
    }
    return 0;
}

// Step 2: Julian day of a local clock time.
double JulianDay(int year, int month, int day, int hour, int minute, double second, double deltaUt1,
                 double timezone) {
    const double dayDecimal = day + (hour - timezone + (minute + (second + deltaUt1) / 60.0) / 60.0) / 24.0;
    if (month < 3) {
        month += 12;
        year--;
    }
    double jd = static_cast<int>(365.25 * (year + 4716.0)) + static_cast<int>(30.6001 * (month + 1)) +
                dayDecimal - 1524.5;
    if (jd > 2299160.0) {
        const double a = static_cast<int>(year / 100);
        jd += 2 - a + static_cast<int>(a / 4);
    }
    return jd;
}

void JulianCenturies(SpaData& spa) {
    spa.jc = (spa.jd - 2451545.0) / 36525.0;
    spa.jde = spa.jd + spa.delta_t / 86400.0;
    spa.jce = (spa.jde - 2451545.0) / 36525.0;
    spa.jme = spa.jce / 10.0;
}

// The three earth tables (longitude, latitude, radius) as three arrays of their terms,
// table after table and sub-table after sub-table, so that one vector pass takes every cosine.
class EarthTerms {
public:
    enum Table { kL, kB, kR };

    EarthTerms() {
        using namespace spa_terms;
        Add(kL, kLCount, kLTerms);
        Add(kB, kBCount, kBTerms);
        Add(kR, kRCount, kRTerms);
    }

    // The cosines of every term at jme.
    void Cosines(double jme, double* cosines) const { vecmath::Cosines(m_phase, m_rate, jme, cosines, m_terms); }

    // Σ_i (Σ_rows A·cos(B + C·jme))·jme^i / 10^8 of a table, the powers of jme by Horner's rule.
    double Value(Table table, const double* cosines, double jme) const {
        const Layout& layout = m_layout[table];
        double value = 0;
        for (int i = layout.subTables - 1; i >= 0; --i)
            value = value * jme + Sum(layout.first[i], layout.count[i], layout.inOrder[i], cosines);
        return value / 1.0e8;
    }

    static constexpr int kCapacity = 256;

private:
    // A sub-table whose terms reach this amplitude is summed in its rows' order: the
    // roundings of sums of 10^8 (the zeroth power of the longitude and of the radius) and of
    // 6·10^11 (the first power of the longitude) taken in another order move the sun by
    // 1e-12° today and by 1e-10° in the far centuries. The other sums round far below that.
    static constexpr double kLargeAmplitude = 1e8;

    struct Layout {
        int subTables = 0;
        int first[6] = {}, count[6] = {};
        bool inOrder[6] = {};
    };

    template <int SubTables, int Rows>
    void Add(Table table, const int (&rows)[SubTables], const double (&terms)[SubTables][Rows][3]) {
        Layout& layout = m_layout[table];
        layout.subTables = SubTables;
        for (int i = 0; i < SubTables; ++i) {
            layout.first[i] = m_terms;
            layout.count[i] = rows[i];
            for (int row = 0; row < rows[i]; ++row, ++m_terms) {
                m_amplitude[m_terms] = terms[i][row][0];
                m_phase[m_terms] = terms[i][row][1];
                m_rate[m_terms] = terms[i][row][2];
                layout.inOrder[i] = layout.inOrder[i] || std::fabs(m_amplitude[m_terms]) >= kLargeAmplitude;
            }
        }
    }

    // Σ A·cos(B + C·jme) over the terms first … first + n − 1, from their cosines: four
    // partial sums whose additions do not wait for each other, unless the order is kept.
    double Sum(int first, int n, bool inOrder, const double* cosines) const {
        const double* a = m_amplitude + first;
        const double* c = cosines + first;
        if (inOrder) {
            double sum = 0;
            for (int row = 0; row < n; ++row) sum += a[row] * c[row];
            return sum;
        }
        double lanes[4] = {};
        int row = 0;
        for (; row + 4 <= n; row += 4)
            for (int lane = 0; lane < 4; ++lane) lanes[lane] += a[row + lane] * c[row + lane];
        for (; row < n; ++row) lanes[0] += a[row] * c[row];
        return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    }

    Layout m_layout[3];
    int m_terms = 0;
    double m_amplitude[kCapacity] = {}, m_phase[kCapacity] = {}, m_rate[kCapacity] = {};
};

// Earth heliocentric longitude, latitude and radius, then the geocentric longitude and latitude.
void EarthHeliocentricPosition(SpaData& spa) {
    static const EarthTerms kTerms;
    double cosines[EarthTerms::kCapacity];
    kTerms.Cosines(spa.jme, cosines);
    spa.l = LimitDegrees(Rad2Deg(kTerms.Value(EarthTerms::kL, cosines, spa.jme)));
    spa.b = Rad2Deg(kTerms.Value(EarthTerms::kB, cosines, spa.jme));
    spa.r = kTerms.Value(EarthTerms::kR, cosines, spa.jme);
    spa.theta = spa.l + 180.0;
    if (spa.theta >= 360.0) spa.theta -= 360.0;
    spa.beta = -spa.b;
}

// The nutation table as arrays of its columns, padded with zero rows to a multiple of four.
struct NutationSeries {
    static constexpr int kRows = (spa_terms::kNutationRows + 3) / 4 * 4;
    double multiplier[5][kRows] = {};
    double coefficient[4][kRows] = {};

    NutationSeries() {
        using namespace spa_terms;
        for (int row = 0; row < kNutationRows; ++row) {
            for (int j = 0; j < 5; ++j) multiplier[j][row] = kNutationMultipliers[row][j];
            for (int j = 0; j < 4; ++j) coefficient[j][row] = kNutationCoefficients[row][j];
        }
    }
};

double ThirdOrderPolynomial(double a, double b, double c, double d, double x) {
    return ((a * x + b) * x + c) * x + d;
}

// Nutation in longitude and obliquity, mean and true obliquity of the ecliptic. Built also
// for the wider vector units, where its loops over the table run several rows at a time;
// the arithmetic, and so the result, is the same in every build.
HELIORA_CLONES void NutationAndObliquity(SpaData& spa) {
    using namespace spa_terms;
    const double jce = spa.jce;
    spa.x0 = ThirdOrderPolynomial(1.0 / 189474.0, -0.0019142, 445267.11148, 297.85036, jce);
    spa.x1 = ThirdOrderPolynomial(-1.0 / 300000.0, -0.0001603, 35999.05034, 357.52772, jce);
    spa.x2 = ThirdOrderPolynomial(1.0 / 56250.0, 0.0086972, 477198.867398, 134.96298, jce);
    spa.x3 = ThirdOrderPolynomial(1.0 / 327270.0, -0.0036825, 483202.017538, 93.27191, jce);
    spa.x4 = ThirdOrderPolynomial(1.0 / 450000.0, 0.0020708, -1934.136261, 125.04452, jce);
    const double x[5] = {spa.x0, spa.x1, spa.x2, spa.x3, spa.x4};

    // Each argument Σ x_j·m_j is summed in the order of j, in degrees, before its conversion.
    static const NutationSeries kSeries;
    constexpr int kRows = NutationSeries::kRows;
    double arguments[kRows] = {}, sines[kRows], cosines[kRows];
    for (int j = 0; j < 5; ++j)
        for (int row = 0; row < kRows; ++row) arguments[row] += x[j] * kSeries.multiplier[j][row];
    for (int row = 0; row < kRows; ++row) arguments[row] = Deg2Rad(arguments[row]);
    vecmath::Sin(arguments, sines, kRows);
    vecmath::Cos(arguments, cosines, kRows);
    // Four partial sums: the additions of one do not wait for the others'.
    double psi[4] = {}, epsilon[4] = {};
    const auto& c = kSeries.coefficient;
    for (int row = 0; row < kRows; row += 4) {
        for (int lane = 0; lane < 4; ++lane) {
            const int k = row + lane;
            psi[lane] += (c[0][k] + jce * c[1][k]) * sines[k];
            epsilon[lane] += (c[2][k] + jce * c[3][k]) * cosines[k];
        }
    }
    const double sumPsi = (psi[0] + psi[1]) + (psi[2] + psi[3]);
    const double sumEpsilon = (epsilon[0] + epsilon[1]) + (epsilon[2] + epsilon[3]);
    spa.delta_psi = sumPsi / 36000000.0;
    spa.delta_epsilon = sumEpsilon / 36000000.0;

    const double u = spa.jme / 10.0;
    spa.epsilon0 =
        84381.448 +
        u * (-4680.93 +
             u * (-1.55 +
                  u * (1999.25 +
                       u * (-51.38 + u * (-249.67 + u * (-39.05 + u * (7.12 + u * (27.87 + u * (5.79 + u * 2.45)))))))));
    spa.epsilon = spa.delta_epsilon + spa.epsilon0 / 3600.0;
}

// Greenwich mean sidereal time at a Julian day and its Julian century.
double MeanSiderealTime(double jd, double jc) {
    return LimitDegrees(280.46061837 + 360.98564736629 * (jd - 2451545.0) + jc * jc * (0.000387933 - jc / 38710000.0));
}

// The nutation's share of the apparent sidereal time.
double SiderealNutation(const SpaData& spa) { return spa.delta_psi * std::cos(Deg2Rad(spa.epsilon)); }

void SiderealTime(SpaData& spa) {
    spa.nu0 = MeanSiderealTime(spa.jd, spa.jc);
    spa.nu = spa.nu0 + SiderealNutation(spa);
}

// Aberration, apparent longitude, and the geocentric right ascension and declination.
void ApparentSunPosition(SpaData& spa) {
    spa.delta_tau = -20.4898 / (3600.0 * spa.r);
    spa.lambda = spa.theta + spa.delta_psi + spa.delta_tau;
    const double lambdaRad = Deg2Rad(spa.lambda);
    const double epsilonRad = Deg2Rad(spa.epsilon);
    const double betaRad = Deg2Rad(spa.beta);
    double sinLambda, cosLambda, sinEpsilon, cosEpsilon;
    ::sincos(lambdaRad, &sinLambda, &cosLambda);
    ::sincos(epsilonRad, &sinEpsilon, &cosEpsilon);
    spa.alpha = LimitDegrees(Rad2Deg(std::atan2(sinLambda * cosEpsilon - std::tan(betaRad) * sinEpsilon, cosLambda)));
    spa.delta = Rad2Deg(std::asin(std::sin(betaRad) * cosEpsilon + std::cos(betaRad) * sinEpsilon * sinLambda));
}

// The fast part of the algorithm (steps 4 and 5) over Capacity instants: from the apparent
// sidereal time, the geocentric right ascension and declination and the radius vector at
// each instant, the topocentric position with refraction and the incidence on the surface.
// Every elementary function runs over the whole run as one array.
template <int Capacity>
struct SpaSteps {
    // Inputs
    double nu[Capacity], alpha[Capacity], delta[Capacity], r[Capacity];
    // Outputs
    double h[Capacity], xi[Capacity], delta_alpha[Capacity], delta_prime[Capacity], alpha_prime[Capacity],
        h_prime[Capacity], e0[Capacity], delta_e[Capacity], e[Capacity], zenith[Capacity],
        azimuth_from_south[Capacity], azimuth[Capacity], incidence[Capacity];
};

template <int Capacity>
[[gnu::always_inline]] inline void TopocentricSteps(const SpaData& site, SpaSteps<Capacity>& s, int n = Capacity) {
    if (n <= 0) return;
    double a[Capacity], b[Capacity], c[Capacity], sinXi[Capacity], sinH[Capacity], cosH[Capacity];
    double sinDelta[Capacity], cosDelta[Capacity], denominator[Capacity];

    const double latRad = Deg2Rad(site.latitude);
    const double sinLat = std::sin(latRad), cosLat = std::cos(latRad);
    const double u = std::atan(0.99664719 * std::tan(latRad));
    const double y = 0.99664719 * std::sin(u) + site.elevation * sinLat / 6378140.0;
    const double x = std::cos(u) + site.elevation * cosLat / 6378140.0;

    for (int k = 0; k < n; ++k) {
        s.h[k] = LimitDegrees(s.nu[k] + site.longitude - s.alpha[k]);
        s.xi[k] = 8.794 / (3600.0 * s.r[k]);
        a[k] = Deg2Rad(s.xi[k]);
        b[k] = Deg2Rad(s.h[k]);
        c[k] = Deg2Rad(s.delta[k]);
    }
    vecmath::Sin(a, sinXi, n);
    vecmath::Sin(b, sinH, n);
    vecmath::Cos(b, cosH, n);
    vecmath::Sin(c, sinDelta, n);
    vecmath::Cos(c, cosDelta, n);

    // Parallax in right ascension, then the topocentric declination.
    for (int k = 0; k < n; ++k) {
        denominator[k] = cosDelta[k] - x * sinXi[k] * cosH[k];
        a[k] = -x * sinXi[k] * sinH[k];
    }
    vecmath::Atan2(a, denominator, a, n);  // a: Δα in radians
    vecmath::Cos(a, b, n);
    for (int k = 0; k < n; ++k) b[k] = (sinDelta[k] - y * sinXi[k]) * b[k];
    vecmath::Atan2(b, denominator, b, n);
    for (int k = 0; k < n; ++k) {
        s.delta_prime[k] = Rad2Deg(b[k]);
        s.delta_alpha[k] = Rad2Deg(a[k]);
        s.alpha_prime[k] = s.alpha[k] + s.delta_alpha[k];
        s.h_prime[k] = s.h[k] - s.delta_alpha[k];
        a[k] = Deg2Rad(s.delta_prime[k]);
        b[k] = Deg2Rad(s.h_prime[k]);
    }
    // From here: a = δ′ and b = H′ in radians; the sines and cosines reuse the arrays above.
    double* sinDeltaPrime = sinDelta;
    double* cosDeltaPrime = cosDelta;
    double* sinHPrime = sinH;
    double* cosHPrime = cosH;
    vecmath::Sin(a, sinDeltaPrime, n);
    vecmath::Cos(a, cosDeltaPrime, n);
    vecmath::Sin(b, sinHPrime, n);
    vecmath::Cos(b, cosHPrime, n);

    // Elevation without refraction, then the refraction correction above the horizon.
    for (int k = 0; k < n; ++k) c[k] = sinLat * sinDeltaPrime[k] + cosLat * cosDeltaPrime[k] * cosHPrime[k];
    vecmath::Asin(c, c, n);
    for (int k = 0; k < n; ++k) {
        s.e0[k] = Rad2Deg(c[k]);
        c[k] = Deg2Rad(s.e0[k] + 10.3 / (s.e0[k] + 5.11));
    }
    vecmath::Tan(c, c, n);
    const double refractionFactor = (site.pressure / 1010.0) * (283.0 / (273.0 + site.temperature)) * 1.02;
    for (int k = 0; k < n; ++k) {
        s.delta_e[k] = s.e0[k] >= -1.0 * (kSunRadius + site.horizon_refraction) ? refractionFactor / (60.0 * c[k]) : 0;
        s.e[k] = s.e0[k] + s.delta_e[k];
        s.zenith[k] = 90.0 - s.e[k];
    }

    // Azimuth, westward from south and eastward from north.
    vecmath::Tan(a, a, n);
    for (int k = 0; k < n; ++k) a[k] = cosHPrime[k] * sinLat - a[k] * cosLat;
    vecmath::Atan2(sinHPrime, a, a, n);
    for (int k = 0; k < n; ++k) {
        s.azimuth_from_south[k] = LimitDegrees(Rad2Deg(a[k]));
        s.azimuth[k] = LimitDegrees(s.azimuth_from_south[k] + 180.0);
    }
    if (!WantsIncidence(site.function)) return;

    // Angle between the sun and the normal of the tilted surface.
    const double slopeRad = Deg2Rad(site.slope);
    const double cosSlope = std::cos(slopeRad), sinSlope = std::sin(slopeRad);
    for (int k = 0; k < n; ++k) {
        a[k] = Deg2Rad(s.zenith[k]);
        b[k] = Deg2Rad(s.azimuth_from_south[k]) - Deg2Rad(site.surface_azimuth);
    }
    vecmath::Cos(b, b, n);
    vecmath::Cos(a, c, n);
    vecmath::Sin(a, a, n);
    for (int k = 0; k < n; ++k) c[k] = c[k] * cosSlope + sinSlope * a[k] * b[k];
    vecmath::Acos(c, c, n);
    for (int k = 0; k < n; ++k) s.incidence[k] = Rad2Deg(c[k]);
}

// TopocentricSteps over the first n steps of a day, built also for the wider vector units,
// which take several steps at a time; the arithmetic, and so the result, is the same in
// every build.
using DaySteps = SpaSteps<SpaDayPath::kSteps>;
HELIORA_CLONES void TopocentricDaySteps(const SpaData& site, DaySteps& steps, int n) {
    TopocentricSteps(site, steps, n);
}

// Steps 4 and 5 for the record's own instant.
void TopocentricPosition(SpaData& spa) {
    SpaSteps<1> step;
    step.nu[0] = spa.nu;
    step.alpha[0] = spa.alpha;
    step.delta[0] = spa.delta;
    step.r[0] = spa.r;
    TopocentricSteps(spa, step);
    spa.h = step.h[0];
    spa.xi = step.xi[0];
    spa.delta_alpha = step.delta_alpha[0];
    spa.delta_prime = step.delta_prime[0];
    spa.alpha_prime = step.alpha_prime[0];
    spa.h_prime = step.h_prime[0];
    spa.e0 = step.e0[0];
    spa.delta_e = step.delta_e[0];
    spa.e = step.e[0];
    spa.zenith = step.zenith[0];
    spa.azimuth_from_south = step.azimuth_from_south[0];
    spa.azimuth = step.azimuth[0];
    if (WantsIncidence(spa.function)) spa.incidence = step.incidence[0];
}

double SunMeanLongitude(double jme) {
    return LimitDegrees(
        280.4664567 +
        jme * (360007.6982779 +
               jme * (0.03032028 + jme * (1 / 49931.0 + jme * (-1 / 15300.0 + jme * (-1 / 2000000.0))))));
}

// Interpolates a right ascension or declination of day 0 from the values of days -1, 0, +1.
double InterpolateRiseSetValue(const double (&v)[3], double n) {
    double a = v[1] - v[0];
    double b = v[2] - v[1];
    if (std::fabs(a) >= 2.0) a = LimitZeroToOne(a);
    if (std::fabs(b) >= 2.0) b = LimitZeroToOne(b);
    return v[1] + n * (a + b + (b - a) * n) / 2.0;
}

// The Julian day of every step of a day of local standard time, rounded as JulianDay rounds
// the clock time of each step: the parts that do not change within the day taken once.
[[gnu::always_inline]] inline void StepJulianDays(const SpaGeocentricDay& day, double* jd) {
    int year = day.year, month = day.month;
    if (month < 3) {
        month += 12;
        year--;
    }
    const int whole = static_cast<int>(365.25 * (year + 4716.0)) + static_cast<int>(30.6001 * (month + 1));
    const double a = static_cast<int>(year / 100);
    const double gregorian = 2 - a + static_cast<int>(a / 4);
    // Step k is at hour k / 30, minute 2·(k mod 30); the last step at 24:00.
    constexpr int kStepsPerHour = 3600 / SpaDayPath::kStepSeconds;
    const double second = 0.0 + day.delta_ut1;
    for (int hour = 0; hour <= 24; ++hour) {
        const int steps = hour < 24 ? kStepsPerHour : 1;
        double* out = jd + hour * kStepsPerHour;
        for (int step = 0; step < steps; ++step) {
            const double minute = (SpaDayPath::kStepSeconds / 60) * step;
            const double dayDecimal = day.day + (hour - day.timezone + (minute + second / 60.0) / 60.0) / 24.0;
            const double julian = whole + dayDecimal - 1524.5;
            out[step] = julian + (julian > 2299160.0 ? gregorian : 0.0);
        }
    }
}

// Every step's geocentric values of a day whose nodes are set: the sidereal time exactly,
// the slow terms by Lagrange interpolation. Built also for the wider vector units, which
// take several steps at a time; the arithmetic, and so the result, is the same in every build.
HELIORA_CLONES void InterpolateSteps(SpaGeocentricDay& day) {
    constexpr int kNodes = SpaGeocentricDay::kNodes;
    constexpr int kBlock = 64;
    StepJulianDays(day, day.stepJd);
    for (int first = 0; first < SpaGeocentricDay::kSteps; first += kBlock) {
        const int n = std::min(kBlock, SpaGeocentricDay::kSteps - first);
        // l_j(t) = Π_{m≠j} (t − t_m) / (t_j − t_m), the products before and after j apart.
        double tk[kBlock], before[kNodes][kBlock], after[kNodes][kBlock];
        for (int i = 0; i < n; ++i) {
            tk[i] = day.stepJd[first + i] - day.middle;
            before[0][i] = after[kNodes - 1][i] = 1;
        }
        for (int j = 1; j < kNodes; ++j)
            for (int i = 0; i < n; ++i) before[j][i] = before[j - 1][i] * (tk[i] - day.t[j - 1]);
        for (int j = kNodes - 2; j >= 0; --j)
            for (int i = 0; i < n; ++i) after[j][i] = after[j + 1][i] * (tk[i] - day.t[j + 1]);
        double a[kBlock] = {}, d[kBlock] = {}, radius[kBlock] = {}, nutation[kBlock] = {};
        for (int j = 0; j < kNodes; ++j) {
            for (int i = 0; i < n; ++i) {
                const double weight = before[j][i] * after[j][i] * day.inverseDenominator[j];
                a[i] += weight * day.alpha[j];
                d[i] += weight * day.delta[j];
                radius[i] += weight * day.r[j];
                nutation[i] += weight * day.nutation[j];
            }
        }
        for (int i = 0; i < n; ++i) {
            const double jd = day.stepJd[first + i];
            const double jc = (jd - 2451545.0) / 36525.0;
            day.stepNu[first + i] = MeanSiderealTime(jd, jc) + nutation[i];
            day.stepAlpha[first + i] = a[i];
            day.stepDelta[first + i] = d[i];
            day.stepR[first + i] = radius[i];
        }
    }
}

// The geocentric values of step k of a day into entry `at` of the steps.
template <int Capacity>
void GeocentricStep(const SpaGeocentricDay& day, int k, SpaSteps<Capacity>& steps, int at) {
    steps.nu[at] = day.stepNu[k];
    steps.alpha[at] = day.stepAlpha[k];
    steps.delta[at] = day.stepDelta[k];
    steps.r[at] = day.stepR[k];
}

// Steps first … last of a day.
struct StepRange {
    int first, last;
};

// The steps of a day when the site's sun can stand above the horizon, as ranges in
// ascending order. The topocentric elevation without refraction must reach
// min(0, −(sun radius + horizon refraction)) for the zenith angle to fall below 90°: below it
// the correction is 0. The geocentric elevation differs from it by the parallax (under
// 0.01° up to 10 000 km), the declination moves by under 0.25° from its noon value and the
// hour angle by under 0.01° from its mean rate, so a margin of 1.5° in elevation and two
// steps at each end keep every step that counts.
std::vector<StepRange> StepsAboveHorizon(const SpaData& site, const SpaGeocentricDay& day) {
    constexpr int kLast = SpaDayPath::kSteps - 1;
    constexpr double kElevationMargin = 1.5;
    constexpr int kStepMargin = 2;
    const std::vector<StepRange> wholeDay = {{0, kLast}};
    const double lowest = std::min(0.0, -(kSunRadius + site.horizon_refraction)) - kElevationMargin;

    // The hour angle's bound from the declination at noon.
    const double delta = day.stepDelta[kLast / 2];
    const double latRad = Deg2Rad(site.latitude), deltaRad = Deg2Rad(delta);
    const double numerator = std::sin(Deg2Rad(lowest)) - std::sin(latRad) * std::sin(deltaRad);
    const double denominator = std::cos(latRad) * std::cos(deltaRad);
    // cos H must reach numerator / denominator; near a pole only the sign counts.
    if (denominator < 1e-9) return numerator <= 0 ? wholeDay : std::vector<StepRange>{};
    const double bound = numerator / denominator;
    if (bound <= -1) return wholeDay;
    if (bound >= 1) return {};
    const double largest = Rad2Deg(std::acos(bound));

    // The hour angle at the first step and its mean rate over the day.
    const double start = LimitDegrees180pm(day.stepNu[0] + site.longitude - day.stepAlpha[0]);
    const double turn = 360.98564736629 * (day.stepJd[kLast] - day.stepJd[0]) - (day.stepAlpha[kLast] - day.stepAlpha[0]);
    const double rate = turn / kLast;  // degrees per step

    // |start + rate·k − 360·m| ≤ largest for some whole m.
    std::vector<StepRange> ranges;
    for (int m = -1; m <= 2; ++m) {
        const int first = std::max(0, static_cast<int>(std::ceil((360.0 * m - largest - start) / rate)) - kStepMargin);
        const int last = std::min(kLast, static_cast<int>(std::floor((360.0 * m + largest - start) / rate)) + kStepMargin);
        if (first > last) continue;
        if (!ranges.empty() && first <= ranges.back().last + 1)
            ranges.back().last = std::max(ranges.back().last, last);
        else
            ranges.push_back({first, last});
    }
    return ranges;
}

}  // namespace

int CSpa::Calculate(SpaData& spa) {
    const int result = ValidateInputs(spa);
    if (result != 0) return result;

    spa.jd = JulianDay(spa.year, spa.month, spa.day, spa.hour, spa.minute, spa.second, spa.delta_ut1, spa.timezone);
    GeocentricSun(spa);
    TopocentricPosition(spa);
    if (WantsRiseSet(spa.function)) RiseTransitSet(spa);
    return 0;
}

int CSpa::CalculateDay(const SpaData& inputs, SpaDayPath& path) {
    SpaGeocentricDay day;
    const int result = GeocentricDay(inputs, day);
    if (result != 0) return result;
    auto steps = std::make_unique_for_overwrite<SpaSteps<SpaDayPath::kSteps>>();
    for (int k = 0; k < SpaDayPath::kSteps; ++k) GeocentricStep(day, k, *steps, k);
    TopocentricDaySteps(inputs, *steps, SpaDayPath::kSteps);
    std::copy(steps->zenith, steps->zenith + SpaDayPath::kSteps, path.zenith);
    std::copy(steps->azimuth, steps->azimuth + SpaDayPath::kSteps, path.azimuth);
    if (WantsIncidence(inputs.function))
        std::copy(steps->incidence, steps->incidence + SpaDayPath::kSteps, path.incidence);
    return 0;
}

int CSpa::GeocentricDay(const SpaData& inputs, SpaGeocentricDay& day) {
    const SpaData record = AtMidnight(inputs);
    const int result = ValidateInputs(record);
    if (result != 0) return result;

    day.year = record.year;
    day.month = record.month;
    day.day = record.day;
    day.timezone = record.timezone;
    day.delta_ut1 = record.delta_ut1;
    day.delta_t = record.delta_t;
    const double first = JulianDay(day.year, day.month, day.day, 0, 0, 0, day.delta_ut1, day.timezone);
    const double last = JulianDay(day.year, day.month, day.day, 24, 0, 0, day.delta_ut1, day.timezone);
    day.middle = (first + last) / 2;
    const double half = (last - first) / 2;

    // The slow terms at the nodes. The right ascension is unwrapped across 0°/360°;
    // the nodes' offsets from the middle of the day are exact differences of Julian days.
    constexpr int kNodes = SpaGeocentricDay::kNodes;
    for (int j = 0; j < kNodes; ++j) {
        SpaData node = record;
        node.jd = day.middle + half * std::cos((2 * j + 1) * std::numbers::pi / (2 * kNodes));
        GeocentricSun(node);
        day.t[j] = node.jd - day.middle;
        day.alpha[j] = node.alpha;
        if (j > 0 && day.alpha[j] - day.alpha[0] > 180.0) day.alpha[j] -= 360.0;
        if (j > 0 && day.alpha[j] - day.alpha[0] < -180.0) day.alpha[j] += 360.0;
        day.delta[j] = node.delta;
        day.r[j] = node.r;
        day.nutation[j] = SiderealNutation(node);
    }
    for (int j = 0; j < kNodes; ++j) {
        double product = 1;
        for (int m = 0; m < kNodes; ++m)
            if (m != j) product *= day.t[j] - day.t[m];
        day.inverseDenominator[j] = 1 / product;
    }
    InterpolateSteps(day);
    return 0;
}

namespace {

// The geocentric values at a Julian day exactly: right ascension, declination, radius vector
// and the nutation of the sidereal time.
struct GeocentricValues {
    double alpha, delta, r, nutation;
};
GeocentricValues ExactGeocentric(const SpaData& inputs, double jd) {
    SpaData node = inputs;
    node.jd = jd;
    CSpa::GeocentricSun(node);
    return {node.alpha, node.delta, node.r, SiderealNutation(node)};
}

// The Chebyshev series at u (−1 … 1) by Clenshaw's recurrence.
double Chebyshev(const double* c, int degree, double u) {
    double b1 = 0, b2 = 0;
    for (int k = degree; k >= 1; --k) {
        const double b = 2 * u * b1 - b2 + c[k];
        b2 = b1;
        b1 = b;
    }
    return u * b1 - b2 + c[0];
}

// The piece from first to last through its nodes, the right ascension unwrapped from the
// first node's; whether it meets the tolerance midway between its nodes.
bool FitPiece(const SpaData& inputs, SpaGeocentricSpan::Piece& piece) {
    constexpr int n = SpaGeocentricSpan::kDegree + 1;
    const double middle = (piece.first + piece.last) / 2, half = (piece.last - piece.first) / 2;
    GeocentricValues values[n];
    double u[n];
    for (int j = 0; j < n; ++j) {
        u[j] = std::cos((2 * j + 1) * std::numbers::pi / (2 * n));
        values[j] = ExactGeocentric(inputs, middle + half * u[j]);
        if (j > 0 && values[j].alpha - values[0].alpha > 180.0) values[j].alpha -= 360.0;
        if (j > 0 && values[j].alpha - values[0].alpha < -180.0) values[j].alpha += 360.0;
    }
    for (int k = 0; k < n; ++k) {
        double sums[4] = {};
        for (int j = 0; j < n; ++j) {
            const double t = std::cos(k * (2 * j + 1) * std::numbers::pi / (2 * n));
            sums[0] += values[j].alpha * t;
            sums[1] += values[j].delta * t;
            sums[2] += values[j].r * t;
            sums[3] += values[j].nutation * t;
        }
        const double scale = (k == 0 ? 1.0 : 2.0) / n;
        piece.alpha[k] = sums[0] * scale;
        piece.delta[k] = sums[1] * scale;
        piece.r[k] = sums[2] * scale;
        piece.nutation[k] = sums[3] * scale;
    }
    // The check: between the nodes, where a polynomial strays most, and at the ends.
    for (const double at : {-1.0, -0.5 * (u[0] + u[1]), 0.5 * (u[n / 2 - 1] + u[n / 2]), 0.5 * (u[n - 2] + u[n - 1]), 1.0}) {
        const GeocentricValues exact = ExactGeocentric(inputs, middle + half * at);
        double alpha = exact.alpha;
        if (alpha - values[0].alpha > 180.0) alpha -= 360.0;
        if (alpha - values[0].alpha < -180.0) alpha += 360.0;
        constexpr int d = SpaGeocentricSpan::kDegree;
        constexpr double tolerance = SpaGeocentricSpan::kTolerance;
        if (std::fabs(Chebyshev(piece.alpha, d, at) - alpha) > tolerance ||
            std::fabs(Chebyshev(piece.delta, d, at) - exact.delta) > tolerance ||
            std::fabs(Chebyshev(piece.r, d, at) - exact.r) > tolerance ||
            std::fabs(Chebyshev(piece.nutation, d, at) - exact.nutation) > tolerance)
            return false;
    }
    return true;
}

// The piece's fit, split in halves until each meets the tolerance (at most a day long: the
// days' own seven nodes are far inside it there).
void AddPieces(const SpaData& inputs, double first, double last, std::vector<SpaGeocentricSpan::Piece>& pieces) {
    SpaGeocentricSpan::Piece piece;
    piece.first = first;
    piece.last = last;
    if (FitPiece(inputs, piece) || last - first <= 1) {
        pieces.push_back(piece);
        return;
    }
    AddPieces(inputs, first, (first + last) / 2, pieces);
    AddPieces(inputs, (first + last) / 2, last, pieces);
}

}  // namespace

int CSpa::GeocentricSpan(const SpaData& inputs, const std::vector<std::pair<double, double>>& ranges,
                         SpaGeocentricSpan& span) {
    SpaData record = AtMidnight(inputs);
    record.timezone = 0;
    const int code = ValidateInputs(record);
    if (code != 0) return code;
    span.delta_ut1 = record.delta_ut1;
    span.delta_t = record.delta_t;
    span.pieces.clear();
    for (const auto& [first, last] : ranges) {
        const int count = std::max(1, static_cast<int>(std::ceil((last - first) / SpaGeocentricSpan::kPieceDays)));
        const double length = (last - first) / count;
        for (int p = 0; p < count; ++p)
            AddPieces(record, first + p * length, p + 1 == count ? last : first + (p + 1) * length, span.pieces);
    }
    return 0;
}

double CSpa::JulianDayOfInstant(double utcSeconds) { return 2440587.5 + utcSeconds / 86400.0; }

int CSpa::GeocentricAtInstants(const SpaGeocentricSpan& span, const double* utcSeconds, int n,
                               SpaGeocentricInstants& at) {
    if (span.pieces.empty() && n > 0) return -1;
    for (auto* values : {&at.nu, &at.alpha, &at.delta, &at.r}) values->resize(n);
    size_t piece = 0;
    for (int i = 0; i < n; ++i) {
        const double jd = JulianDayOfInstant(utcSeconds[i]) + span.delta_ut1 / 86400.0;
        // The piece that holds it: mostly the one before, else found by halving.
        const auto holds = [&](size_t k) { return jd >= span.pieces[k].first && jd <= span.pieces[k].last; };
        if (!holds(piece)) {
            const auto after = std::upper_bound(span.pieces.begin(), span.pieces.end(), jd,
                                                [](double t, const SpaGeocentricSpan::Piece& q) { return t < q.first; });
            piece = after == span.pieces.begin() ? 0 : static_cast<size_t>(after - span.pieces.begin()) - 1;
        }
        if (!holds(piece)) return -1;  // a span of other instants: no sun rather than a wrong one
        const SpaGeocentricSpan::Piece& p = span.pieces[piece];
        const double u = (2 * jd - p.first - p.last) / (p.last - p.first);
        constexpr int d = SpaGeocentricSpan::kDegree;
        const double jc = (jd - 2451545.0) / 36525.0;
        at.nu[i] = MeanSiderealTime(jd, jc) + Chebyshev(p.nutation, d, u);
        at.alpha[i] = Chebyshev(p.alpha, d, u);
        at.delta[i] = Chebyshev(p.delta, d, u);
        at.r[i] = Chebyshev(p.r, d, u);
    }
    return 0;
}

int CSpa::SunAtGeocentric(const SpaData& site, const SpaGeocentricInstants& at, const size_t* indices, int n,
                          double* zenith, double* azimuth) {
    SpaData record = AtMidnight(site);
    record.timezone = 0;
    record.function = SPA_ZENITH_AZIMUTH;
    const int code = ValidateInputs(record);
    if (code != 0) return code;
    constexpr int kBlock = SpaDayPath::kSteps;
    auto steps = std::make_unique_for_overwrite<SpaSteps<kBlock>>();
    for (int first = 0; first < n; first += kBlock) {
        const int count = std::min(kBlock, n - first);
        for (int i = 0; i < count; ++i) {
            const size_t k = indices[first + i];
            steps->nu[i] = at.nu[k];
            steps->alpha[i] = at.alpha[k];
            steps->delta[i] = at.delta[k];
            steps->r[i] = at.r[k];
        }
        TopocentricDaySteps(record, *steps, count);
        std::copy(steps->zenith, steps->zenith + count, zenith + first);
        std::copy(steps->azimuth, steps->azimuth + count, azimuth + first);
    }
    return 0;
}

int CSpa::SunSteps(const SpaData& site, const SpaGeocentricDay& day, SpaSunSteps& steps) {
    SpaData record = AtMidnight(site);
    record.function = SPA_ZENITH_AZIMUTH;
    const int result = ValidateInputs(record);
    if (result != 0) return result;

    const std::vector<StepRange> ranges = StepsAboveHorizon(record, day);
    auto sun = std::make_unique_for_overwrite<SpaSteps<SpaDayPath::kSteps>>();
    int n = 0;
    for (const StepRange& range : ranges)
        for (int k = range.first; k <= range.last; ++k) {
            steps.step[n] = k;
            GeocentricStep(day, k, *sun, n++);
        }
    TopocentricDaySteps(record, *sun, n);
    steps.count = n;
    std::copy(sun->zenith, sun->zenith + n, steps.zenith);
    std::copy(sun->azimuth, sun->azimuth + n, steps.azimuth);
    return 0;
}

void CSpa::GeocentricSun(SpaData& spa) {
    JulianCenturies(spa);
    EarthHeliocentricPosition(spa);
    NutationAndObliquity(spa);
    SiderealTime(spa);
    ApparentSunPosition(spa);
}

double CSpa::EquationOfTime(const SpaData& spa) {
    return LimitMinutes(4.0 * (SunMeanLongitude(spa.jme) - 0.0057183 - spa.alpha + SiderealNutation(spa)));
}

void CSpa::RiseTransitSet(SpaData& spa) {
    enum { kTransit, kRise, kSet };
    const double h0Prime = -1.0 * (kSunRadius + spa.horizon_refraction);

    spa.eot = EquationOfTime(spa);

    // Sidereal time at 0:00 UT of the date: only the nutation and obliquity feed it.
    SpaData day = AtMidnight(spa);
    day.delta_ut1 = day.timezone = 0;
    day.jd = JulianDay(day.year, day.month, day.day, 0, 0, 0, 0, 0);
    JulianCenturies(day);
    NutationAndObliquity(day);
    SiderealTime(day);
    const double nu = day.nu;

    double alpha[3], delta[3];
    day.delta_t = 0;
    day.jd--;
    for (int i = 0; i < 3; ++i) {
        GeocentricSun(day);
        alpha[i] = day.alpha;
        delta[i] = day.delta;
        day.jd++;
    }

    const double latRad = Deg2Rad(spa.latitude);
    double mRts[3];
    mRts[kTransit] = (alpha[1] - spa.longitude - nu) / 360.0;
    const double argument = (std::sin(Deg2Rad(h0Prime)) - std::sin(latRad) * std::sin(Deg2Rad(delta[1]))) /
                            (std::cos(latRad) * std::cos(Deg2Rad(delta[1])));
    const bool crossesHorizon = std::fabs(argument) <= 1.0;
    const int events = crossesHorizon ? 3 : 1;  // without rise and set only the transit is computed
    if (crossesHorizon) {
        const double h0 = LimitDegrees180(Rad2Deg(std::acos(argument)));
        mRts[kRise] = LimitZeroToOne(mRts[kTransit] - h0 / 360.0);
        mRts[kSet] = LimitZeroToOne(mRts[kTransit] + h0 / 360.0);
    }
    mRts[kTransit] = LimitZeroToOne(mRts[kTransit]);

    double deltaPrime[3], hPrime[3], hRts[3];
    for (int i = 0; i < events; ++i) {
        const double nuRts = nu + 360.985647 * mRts[i];
        const double n = mRts[i] + spa.delta_t / 86400.0;
        const double alphaPrime = InterpolateRiseSetValue(alpha, n);
        deltaPrime[i] = InterpolateRiseSetValue(delta, n);
        hPrime[i] = LimitDegrees180pm(nuRts + spa.longitude - alphaPrime);
        const double deltaPrimeRad = Deg2Rad(deltaPrime[i]);
        hRts[i] = Rad2Deg(std::asin(std::sin(latRad) * std::sin(deltaPrimeRad) +
                                    std::cos(latRad) * std::cos(deltaPrimeRad) * std::cos(Deg2Rad(hPrime[i]))));
    }
    spa.transit = DayFractionToLocalHour(mRts[kTransit] - hPrime[kTransit] / 360.0, spa.timezone);

    if (!crossesHorizon) {
        // The sun stays below (argument > 1) or above (argument < -1) the horizon all day:
        // 0:00 to 0:00 or 0:00 to 24:00, so that the day length comes out as 0 h or 24 h.
        spa.sunrise_hour_angle = spa.sunset_hour_angle = spa.transit_altitude = -99999;
        spa.sunrise = 0;
        spa.sunset = argument > 1.0 ? 0 : 24;
        return;
    }
    spa.sunrise_hour_angle = hPrime[kRise];
    spa.sunset_hour_angle = hPrime[kSet];
    spa.transit_altitude = hRts[kTransit];
    for (int i : {kRise, kSet}) {
        const double t = mRts[i] + (hRts[i] - h0Prime) / (360.0 * std::cos(Deg2Rad(deltaPrime[i])) * std::cos(latRad) *
                                                          std::sin(Deg2Rad(hPrime[i])));
        (i == kRise ? spa.sunrise : spa.sunset) = DayFractionToLocalHour(t, spa.timezone);
    }
}
