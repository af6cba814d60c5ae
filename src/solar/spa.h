#pragma once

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
    // Inputs
    int year = 0;                     // 4-digit year, -2000..6000
    int month = 0;                    // 1..12
    int day = 0;                      // 1..31
    int hour = 0;                     // local clock hour 0..24
    int minute = 0;                   // 0..59
    double second = 0;                // 0 <= second < 60
    double delta_ut1 = 0;             // UT1 - UTC in seconds, -1 < delta_ut1 < 1
    double delta_t = 0;               // TT - UT in seconds, |delta_t| <= 8000
    double timezone = 0;              // hours from Greenwich, negative west, |timezone| <= 18
    double longitude = 0;             // negative west of Greenwich, |longitude| <= 180
    double latitude = 0;              // negative south of the equator, |latitude| <= 90
    double elevation = 0;             // metres above sea level, >= -6 500 000
    double pressure = 0;              // annual mean pressure, millibars, 0..5000
    double temperature = 0;           // annual mean temperature, degrees Celsius, -273 < t <= 6000
    double slope = 0;                 // surface tilt from the horizontal, |slope| <= 360
    double surface_azimuth = 0;       // surface azimuth rotation from south, negative east, |.| <= 360
    double horizon_refraction = 0;    // refraction at sunrise and sunset, |.| <= 5
    int function = 0;                 // SPA_ZENITH_AZIMUTH .. SPA_ALL_OUTPUTS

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

    // From jd and delta_t: jc .. delta (geocentric right ascension and declination).
    static void GeocentricSun(SpaData& spa);

    // Equation of time, rise, transit and set of the record's date. Needs the
    // values that GeocentricSun left in the record.
    static void RiseTransitSet(SpaData& spa);

    SpaData m_data;
};
