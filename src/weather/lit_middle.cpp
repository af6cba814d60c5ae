#include "weather/lit_middle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kRadians = std::numbers::pi / 180;
// The elevation of the sun's centre at sunrise and sunset: refraction and semidiameter, degrees.
constexpr double kHorizon = -0.833;

// The instant between two whose elevations lie on either side of the horizon, to a second.
UtcSeconds Crossing(UtcSeconds up, UtcSeconds down, double latitude, double longitude) {
    for (int i = 0; i < 40 && std::fabs(up - down) > 1; ++i) {
        const UtcSeconds middle = (up + down) / 2;
        (SpencerElevation(middle, latitude, longitude) > kHorizon ? up : down) = middle;
    }
    return (up + down) / 2;
}

}  // namespace

double SpencerElevation(UtcSeconds instant, double latitudeDegrees, double longitudeDegrees) {
    const CivilTime t = SecondsToCivil(instant);
    const double hours = t.hour + t.minute / 60.0 + t.second / 3600;
    // The day angle Γ = 2π (n − 1) / 365, n the day of the year, at the instant's hour.
    const double gamma = 2 * std::numbers::pi * (DayOfYear(instant) - 1 + hours / 24) / 365;
    const double declination = 0.006918 - 0.399912 * std::cos(gamma) + 0.070257 * std::sin(gamma) -
                               0.006758 * std::cos(2 * gamma) + 0.000907 * std::sin(2 * gamma) -
                               0.002697 * std::cos(3 * gamma) + 0.00148 * std::sin(3 * gamma);
    const double equationMinutes = 229.18 * (0.000075 + 0.001868 * std::cos(gamma) - 0.032077 * std::sin(gamma) -
                                             0.014615 * std::cos(2 * gamma) - 0.040849 * std::sin(2 * gamma));
    const double solarHours = hours + longitudeDegrees / 15 + equationMinutes / 60;
    const double hourAngle = (solarHours - 12) * 15 * kRadians;
    const double latitude = latitudeDegrees * kRadians;
    const double sinElevation = std::sin(latitude) * std::sin(declination) +
                                std::cos(latitude) * std::cos(declination) * std::cos(hourAngle);
    return std::asin(std::clamp(sinElevation, -1.0, 1.0)) / kRadians;
}

void TakeSunAtLitMiddles(WeatherFile& file) {
    if (file.m_strLabel == u"instant") return;
    const double half = file.m_dStepMinutes * 30;
    for (WeatherRecord& record : file.m_aRecords) {
        const UtcSeconds start = record.sun - half, end = record.sun + half;
        const bool upAtStart = SpencerElevation(start, file.m_dLatitude, file.m_dLongitude) > kHorizon;
        const bool upAtEnd = SpencerElevation(end, file.m_dLatitude, file.m_dLongitude) > kHorizon;
        if (upAtStart == upAtEnd) continue;
        // Sunrise: lit from the crossing to the end; sunset: from the start to the crossing.
        const UtcSeconds crossing = upAtEnd ? Crossing(end, start, file.m_dLatitude, file.m_dLongitude)
                                            : Crossing(start, end, file.m_dLatitude, file.m_dLongitude);
        record.sun = upAtEnd ? (crossing + end) / 2 : (start + crossing) / 2;
    }
}
