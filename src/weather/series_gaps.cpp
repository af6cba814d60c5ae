/*
 * Fills holes in a weather series with instants and clear-sky values. The gap instants borrow the
 * median stamp-to-sun offset of the records present, so they fall where a typical record's sun
 * would.
 */
#include "weather/series_gaps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "weather/lit_middle.h"

double UsualSunOffset(const WeatherFile& file) {
    std::vector<double> offsets;
    offsets.reserve(file.m_aRecords.size());
    for (const WeatherRecord& record : file.m_aRecords) offsets.push_back(record.sun - record.stamp);
    if (offsets.empty()) return 0;
    // Partial ordering is enough for the middle element; an even count yields the upper of the two
    // middle offsets.
    std::nth_element(offsets.begin(), offsets.begin() + offsets.size() / 2, offsets.end());
    return offsets[offsets.size() / 2];
}

std::vector<UtcSeconds> MissingInstants(const WeatherFile& file) {
    std::vector<UtcSeconds> instants;
    if (file.m_aGaps.empty()) return instants;
    const double offset = UsualSunOffset(file), step = file.m_dStepMinutes * 60;
    for (const auto& [from, to] : file.m_aGaps)
        for (UtcSeconds stamp = from; stamp <= to; stamp += step) instants.push_back(stamp + offset);
    return instants;
}

double HaurwitzGhi(double cosZenith) { return cosZenith > 0 ? 1098 * cosZenith * std::exp(-0.059 / cosZenith) : 0; }

double ClearSkyGhi(UtcSeconds instant, double latitudeDegrees, double longitudeDegrees) {
    // The sine of the elevation is the cosine of the zenith angle.
    return HaurwitzGhi(std::sin(SpencerElevation(instant, latitudeDegrees, longitudeDegrees) * std::numbers::pi / 180));
}
