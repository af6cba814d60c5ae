#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// NREL Solar Position Algorithm (I. Reda, A. Andreas, NREL/TP-560-34302, rev. 2008).
// Angles are in degrees unless a field says otherwise.

enum {
    SPA_ZENITH_AZIMUTH = 0,  // zenith and azimuth only
    SPA_WITH_INCIDENCE = 1,  // plus the incidence on the surface given by slope and surface_azimuth
    SPA_WITH_RISE_SET = 2,   // plus equation of time, sunrise, transit and sunset
    SPA_ALL_OUTPUTS = 3,     // all of the above
};

// Inputs, intermediates and outputs of one evaluation, in the report's order.
struct SpaData {
    // Inputs: unit, valid range, and the code Calculate returns when the value is outside
    // it (checked in the order 1 … 6, 12, 13, 17, 7 … 10, 16, 11, then 14 and 15 where the
    // function asks for the incidence).
    int year = 0;                   // 4-digit year; -2000 … 6000; code 1
    int month = 0;                  // 1 … 12; code 2
    int day = 0;                    // day of the month, 1 … 31; code 3
    int hour = 0;                   // local clock hour, 0 … 24 (24 only with minute and second 0); code 4
    int minute = 0;                 // 0 … 59 (0 at hour 24); code 5
    double second = 0;              // 0 ≤ second < 60 (0 at hour 24); code 6
    double delta_ut1 = 0;           // UT1 − UTC, seconds; −1 < delta_ut1 < 1; code 17
    double delta_t = 0;             // TT − UT1, seconds; −8000 … 8000; code 7
    double timezone = 0;            // hours from Greenwich, negative west; −18 … 18; code 8
    double longitude = 0;           // degrees, negative west of Greenwich; −180 … 180; code 9
    double latitude = 0;            // degrees, negative south of the equator; −90 … 90; code 10
    double elevation = 0;           // metres above sea level; −6 500 000 (the Earth's centre) …
                                    // 10 000 000 (10 000 km, beyond which the parallax terms lose
                                    // their meaning); code 11
    double pressure = 0;            // annual mean local pressure, millibars; 0 … 5000; code 12
    double temperature = 0;         // annual mean local temperature, °C; −273 < t ≤ 6000; code 13
    double slope = 0;               // surface tilt from the horizontal, degrees; −360 … 360; code 14
    double surface_azimuth = 0;     // surface azimuth rotation, degrees from south, west positive
                                    // (NREL's convention); −360 … 360; code 15
    double horizon_refraction = 0;  // atmospheric refraction at sunrise and sunset, degrees
                                    // (0.5667 typical); −5 … 5; code 16
    int function = 0;               // SPA_ZENITH_AZIMUTH … SPA_ALL_OUTPUTS

    // Intermediates
    double jd = 0, jc = 0, jde = 0, jce = 0, jme = 0;  // Julian day, century; ephemeris day, century, millennium
    double l = 0, b = 0, r = 0;       // earth heliocentric longitude, latitude (degrees), radius vector (AU)
    double theta = 0, beta = 0;       // geocentric longitude and latitude
    double x0 = 0, x1 = 0, x2 = 0, x3 = 0, x4 = 0;  // nutation arguments (not reduced)
    double delta_psi = 0, delta_epsilon = 0;        // nutation in longitude and in obliquity
    double epsilon0 = 0;              // mean obliquity of the ecliptic, arc seconds
    double epsilon = 0;               // true obliquity of the ecliptic
    double delta_tau = 0, lambda = 0; // aberration correction, apparent sun longitude
    double nu0 = 0, nu = 0;           // Greenwich mean and apparent sidereal time
    double alpha = 0, delta = 0;      // geocentric right ascension and declination
    double h = 0, xi = 0;             // observer local hour angle, equatorial horizontal parallax
    double delta_alpha = 0, delta_prime = 0, alpha_prime = 0, h_prime = 0;  // topocentric values
    double e0 = 0, delta_e = 0, e = 0;  // topocentric elevation without refraction, correction, with it
    double eot = 0;                   // equation of time, minutes
    double sunrise_hour_angle = 0, sunset_hour_angle = 0, transit_altitude = 0;

    // Outputs
    double zenith = 0;                // topocentric zenith angle, refraction included
    double azimuth_from_south = 0;    // topocentric azimuth, westward from south
    double azimuth = 0;               // topocentric azimuth, eastward from north, 0..360
    double incidence = 0;             // angle between the sun and the surface normal
    double transit = 0, sunrise = 0, sunset = 0;  // local fractional hours 0..24
};

// The sun at every step of a day: kSteps instants kStepSeconds apart, 0:00 to 24:00 local
// standard time of the record's date.
struct SpaDayPath {
    static constexpr int kSteps = 721;
    static constexpr int kStepSeconds = 120;
    double zenith[kSteps];
    double azimuth[kSteps];    // eastward from north, 0..360
    double incidence[kSteps];  // when the function asks for it
};

// The geocentric sun over one day of local standard time at every step of SpaDayPath: the
// apparent sidereal time exactly, the slow terms (right ascension, declination, radius vector
// and the nutation of the sidereal time) interpolated through their values at seven instants
// of the day (Chebyshev nodes). It depends only on the date, the time zone, delta_ut1 and
// delta_t, so every site of a time zone shares it.
struct SpaGeocentricDay {
    static constexpr int kNodes = 7;
    static constexpr int kSteps = SpaDayPath::kSteps;
    int year = 0, month = 0, day = 0;
    double timezone = 0, delta_ut1 = 0, delta_t = 0;
    double middle = 0;  // Julian day of the middle of the day
    double t[kNodes] = {};  // the nodes, days from the middle
    double alpha[kNodes] = {}, delta[kNodes] = {}, r[kNodes] = {}, nutation[kNodes] = {};  // right ascension unwrapped
    double inverseDenominator[kNodes] = {};  // of each node's Lagrange polynomial
    // Each step's Julian day, apparent sidereal time, right ascension (unwrapped as the
    // nodes'), declination and radius vector.
    double stepJd[kSteps], stepNu[kSteps], stepAlpha[kSteps], stepDelta[kSteps], stepR[kSteps];
};

// The sun of one site at the steps of a day when it can stand above the horizon (the
// others, with a margin, left out): SpaDayPath's step indices in ascending order with the
// zenith angle and azimuth of each.
struct SpaSunSteps {
    int count = 0;
    int step[SpaDayPath::kSteps];
    double zenith[SpaDayPath::kSteps];
    double azimuth[SpaDayPath::kSteps];  // eastward from north, 0..360
};

// The geocentric sun over a span of days, for the instants of a weather file: the right
// ascension (unwrapped), declination, radius vector and the nutation of the sidereal time as
// Chebyshev series over pieces of the span, each through its values at kDegree + 1 Chebyshev
// nodes and checked against the exact algorithm between them and at its ends when it is made
// (a piece that misses kTolerance is split in two). The exact algorithm's own rounding
// (its periodic terms' arguments run to millions of degrees) stays near 4e-10°, below the
// tolerance; the nutation's shortest terms (5.6 days) are the ones that need the degree. It
// depends only on the span, delta_ut1 and delta_t.
struct SpaGeocentricSpan {
    static constexpr int kDegree = 16;
    static constexpr double kPieceDays = 16;   // the pieces' length before any split
    static constexpr double kTolerance = 1e-9;  // degrees (and AU for the radius vector)
    struct Piece {
        double first = 0, last = 0;  // Julian days
        double alpha[kDegree + 1] = {}, delta[kDegree + 1] = {}, r[kDegree + 1] = {}, nutation[kDegree + 1] = {};
    };
    double delta_ut1 = 0, delta_t = 0;
    std::vector<Piece> pieces;  // in order; end to end over each range given
};

// The geocentric sun at given instants: each one's apparent sidereal time, right ascension
// (unwrapped as its span piece's), declination and radius vector, from a span.
struct SpaGeocentricInstants {
    std::vector<double> nu, alpha, delta, r;
};

class CSpa {
public:
    virtual ~CSpa() = default;

    // Validates the inputs and computes the outputs that `function` asks for.
    // Returns 0, or the first failing validation code (1..17), in which case no
    // intermediate or output field changes.
    static int Calculate(SpaData& spa);

    // The day of the record's date at every step of SpaDayPath (its hour, minute and second
    // are not read): the same results as Calculate at each step, to within 1e-9° in zenith
    // and incidence and 1e-8° in azimuth, at a small part of the cost. The earth's position,
    // nutation and aberration change slowly, so the geocentric right ascension and declination,
    // the radius vector and the nutation of the sidereal time are evaluated exactly at seven
    // instants of the day (Chebyshev nodes) and interpolated; the rest is computed at every
    // step. Returns 0, or the first failing validation code with `path` unchanged.
    static int CalculateDay(const SpaData& inputs, SpaDayPath& path);

    // The geocentric part of CalculateDay for the record's date, time zone, delta_ut1 and
    // delta_t. Returns 0, or the first failing validation code of the record (its hour,
    // minute and second not read) with `day` unchanged.
    static int GeocentricDay(const SpaData& inputs, SpaGeocentricDay& day);

    // The site's sun (the record's position, elevation, pressure, temperature and refraction)
    // over a geocentric day at the steps where its zenith angle can be below 90°: the same
    // values as CalculateDay's at those steps. Every step left out has a zenith angle of 90°
    // or more. Returns 0, or the first failing validation code of the record.
    static int SunSteps(const SpaData& site, const SpaGeocentricDay& day, SpaSunSteps& steps);

    // The geocentric span over the ranges of Julian days (first, last), in ascending order,
    // for the record's delta_ut1 and delta_t. Returns 0, or the validation code of a delta_t
    // or delta_ut1 out of range.
    static int GeocentricSpan(const SpaData& inputs, const std::vector<std::pair<double, double>>& ranges,
                              SpaGeocentricSpan& span);

    // The span's geocentric values at the n UTC instants. Returns 0, or −1 for an instant
    // outside the span's pieces.
    static int GeocentricAtInstants(const SpaGeocentricSpan& span, const double* utcSeconds, int n,
                                    SpaGeocentricInstants& at);
    // The site's sun (the record's position, elevation, pressure, temperature and refraction)
    // at the instants of `at` whose indices are given (n of them): the zenith angle and azimuth
    // Calculate gives there, to within 1e-9°. Returns 0, or the site's validation code with
    // nothing written.
    static int SunAtGeocentric(const SpaData& site, const SpaGeocentricInstants& at, const size_t* indices, int n,
                               double* zenith, double* azimuth);
    // The Julian day of the UTC instant (seconds since 1970), 2440587.5 + seconds / 86400:
    // what Calculate takes from its date and time (delta_ut1 0), to the rounding.
    static double JulianDayOfInstant(double utcSeconds);

    // From jd and delta_t: jc .. delta (geocentric right ascension and declination).
    static void GeocentricSun(SpaData& spa);

    // Equation of time, rise, transit and set of the record's date. Needs the
    // values that GeocentricSun left in the record.
    static void RiseTransitSet(SpaData& spa);

    // The equation of time, minutes (the report's appendix A.1), from the values that
    // GeocentricSun left in the record.
    static double EquationOfTime(const SpaData& spa);

    SpaData m_data;
};
