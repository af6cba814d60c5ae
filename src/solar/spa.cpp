#include "solar/spa.h"

#include <cmath>
#include <initializer_list>

#include "project/units.h"
#include "solar/spa_terms.h"

namespace {

constexpr double kSunRadius = 0.26667;  // apparent solar radius, degrees

// The report's own conversions (π/180 · x), unlike the rest of the program's: the
// algorithm matches NREL's reference results to the last bit with them.
double Deg2Rad(double degrees) { return (kPi / 180.0) * degrees; }
double Rad2Deg(double radians) { return (180.0 / kPi) * radians; }

// Reduces to [0, 360).
double LimitDegrees(double degrees) {
    degrees /= 360.0;
    double limited = 360.0 * (degrees - std::floor(degrees));
    if (limited < 0) limited += 360.0;
    return limited;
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

// Σ_i (Σ_rows A·cos(B + C·jme))·jme^i / 10^8, the powers of jme by Horner's rule.
template <int SubTables, int Rows>
double EarthValue(const int (&count)[SubTables], const double (&terms)[SubTables][Rows][3], double jme) {
    double value = 0;
    for (int i = SubTables - 1; i >= 0; --i) {
        double sum = 0;
        for (int row = 0; row < count[i]; ++row) {
            const double* term = terms[i][row];
            sum += term[0] * std::cos(term[1] + term[2] * jme);
        }
        value = value * jme + sum;
    }
    return value / 1.0e8;
}

// Earth heliocentric longitude, latitude and radius, then the geocentric longitude and latitude.
void EarthHeliocentricPosition(SpaData& spa) {
    using namespace spa_terms;
    spa.l = LimitDegrees(Rad2Deg(EarthValue(kLCount, kLTerms, spa.jme)));
    spa.b = Rad2Deg(EarthValue(kBCount, kBTerms, spa.jme));
    spa.r = EarthValue(kRCount, kRTerms, spa.jme);
    spa.theta = spa.l + 180.0;
    if (spa.theta >= 360.0) spa.theta -= 360.0;
    spa.beta = -spa.b;
}

double ThirdOrderPolynomial(double a, double b, double c, double d, double x) {
    return ((a * x + b) * x + c) * x + d;
}

// Nutation in longitude and obliquity, mean and true obliquity of the ecliptic.
void NutationAndObliquity(SpaData& spa) {
    using namespace spa_terms;
    const double jce = spa.jce;
    spa.x0 = ThirdOrderPolynomial(1.0 / 189474.0, -0.0019142, 445267.11148, 297.85036, jce);
    spa.x1 = ThirdOrderPolynomial(-1.0 / 300000.0, -0.0001603, 35999.05034, 357.52772, jce);
    spa.x2 = ThirdOrderPolynomial(1.0 / 56250.0, 0.0086972, 477198.867398, 134.96298, jce);
    spa.x3 = ThirdOrderPolynomial(1.0 / 327270.0, -0.0036825, 483202.017538, 93.27191, jce);
    spa.x4 = ThirdOrderPolynomial(1.0 / 450000.0, 0.0020708, -1934.136261, 125.04452, jce);
    const double x[5] = {spa.x0, spa.x1, spa.x2, spa.x3, spa.x4};

    double sumPsi = 0, sumEpsilon = 0;
    for (int row = 0; row < kNutationRows; ++row) {
        const int* multiplier = kNutationMultipliers[row];
        const double* coefficient = kNutationCoefficients[row];
        double argument = 0;
        for (int j = 0; j < 5; ++j) argument += x[j] * multiplier[j];
        argument = Deg2Rad(argument);
        double sine, cosine;
        ::sincos(argument, &sine, &cosine);
        sumPsi += (coefficient[0] + jce * coefficient[1]) * sine;
        sumEpsilon += (coefficient[2] + jce * coefficient[3]) * cosine;
    }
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

void SiderealTime(SpaData& spa) {
    spa.nu0 = LimitDegrees(280.46061837 + 360.98564736629 * (spa.jd - 2451545.0) +
                           spa.jc * spa.jc * (0.000387933 - spa.jc / 38710000.0));
    spa.nu = spa.nu0 + spa.delta_psi * std::cos(Deg2Rad(spa.epsilon));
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

// Step 4: topocentric position of the sun for the observer, with refraction.
void TopocentricPosition(SpaData& spa) {
    spa.h = LimitDegrees(spa.nu + spa.longitude - spa.alpha);
    spa.xi = 8.794 / (3600.0 * spa.r);

    const double latRad = Deg2Rad(spa.latitude);
    const double xiRad = Deg2Rad(spa.xi);
    const double hRad = Deg2Rad(spa.h);
    const double deltaRad = Deg2Rad(spa.delta);
    double sinLat, cosLat;
    ::sincos(latRad, &sinLat, &cosLat);

    const double u = std::atan(0.99664719 * std::tan(latRad));
    const double y = 0.99664719 * std::sin(u) + spa.elevation * sinLat / 6378140.0;
    const double x = std::cos(u) + spa.elevation * cosLat / 6378140.0;

    double sinXi, sinH, cosH, sinDelta, cosDelta;
    sinXi = std::sin(xiRad);
    ::sincos(hRad, &sinH, &cosH);
    ::sincos(deltaRad, &sinDelta, &cosDelta);
    const double denominator = cosDelta - x * sinXi * cosH;
    const double deltaAlphaRad = std::atan2(-x * sinXi * sinH, denominator);
    spa.delta_prime = Rad2Deg(std::atan2((sinDelta - y * sinXi) * std::cos(deltaAlphaRad), denominator));
    spa.delta_alpha = Rad2Deg(deltaAlphaRad);
    spa.alpha_prime = spa.alpha + spa.delta_alpha;
    spa.h_prime = spa.h - spa.delta_alpha;

    const double deltaPrimeRad = Deg2Rad(spa.delta_prime);
    const double hPrimeRad = Deg2Rad(spa.h_prime);
    double sinDeltaPrime, cosDeltaPrime, sinHPrime, cosHPrime;
    ::sincos(deltaPrimeRad, &sinDeltaPrime, &cosDeltaPrime);
    ::sincos(hPrimeRad, &sinHPrime, &cosHPrime);
    spa.e0 = Rad2Deg(std::asin(sinLat * sinDeltaPrime + cosLat * cosDeltaPrime * cosHPrime));

    spa.delta_e = 0;
    if (spa.e0 >= -1.0 * (kSunRadius + spa.horizon_refraction))
        spa.delta_e = (spa.pressure / 1010.0) * (283.0 / (273.0 + spa.temperature)) * 1.02 /
                      (60.0 * std::tan(Deg2Rad(spa.e0 + 10.3 / (spa.e0 + 5.11))));
    spa.e = spa.e0 + spa.delta_e;
    spa.zenith = 90.0 - spa.e;

    spa.azimuth_from_south =
        LimitDegrees(Rad2Deg(std::atan2(sinHPrime, cosHPrime * sinLat - std::tan(deltaPrimeRad) * cosLat)));
    spa.azimuth = LimitDegrees(spa.azimuth_from_south + 180.0);
}

// Step 5: angle between the sun and the normal of the tilted surface.
void SurfaceIncidence(SpaData& spa) {
    const double zenithRad = Deg2Rad(spa.zenith);
    const double slopeRad = Deg2Rad(spa.slope);
    spa.incidence = Rad2Deg(std::acos(std::cos(zenithRad) * std::cos(slopeRad) +
                                      std::sin(slopeRad) * std::sin(zenithRad) *
                                          std::cos(Deg2Rad(spa.azimuth_from_south) - Deg2Rad(spa.surface_azimuth))));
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

}  // namespace

int CSpa::Calculate(SpaData& spa) {
    const int result = ValidateInputs(spa);
    if (result != 0) return result;

    spa.jd = JulianDay(spa.year, spa.month, spa.day, spa.hour, spa.minute, spa.second, spa.delta_ut1, spa.timezone);
    GeocentricSun(spa);
    TopocentricPosition(spa);
    if (WantsIncidence(spa.function)) SurfaceIncidence(spa);
    if (WantsRiseSet(spa.function)) RiseTransitSet(spa);
    return 0;
}

void CSpa::GeocentricSun(SpaData& spa) {
    JulianCenturies(spa);
    EarthHeliocentricPosition(spa);
    NutationAndObliquity(spa);
    SiderealTime(spa);
    ApparentSunPosition(spa);
}

void CSpa::RiseTransitSet(SpaData& spa) {
    enum { kTransit, kRise, kSet };
    const double h0Prime = -1.0 * (kSunRadius + spa.horizon_refraction);

    const double m = SunMeanLongitude(spa.jme);
    spa.eot = LimitMinutes(4.0 * (m - 0.0057183 - spa.alpha + spa.delta_psi * std::cos(Deg2Rad(spa.epsilon))));

    // Sidereal time at 0:00 UT of the date: only the nutation and obliquity feed it.
    SpaData day = spa;
    day.hour = day.minute = 0;
    day.second = 0;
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
