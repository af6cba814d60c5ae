#include "solar/geocentric_days.h"

std::shared_ptr<const SpaGeocentricDay> CGeocentricDays::Day(const SpaData& inputs, int& code) {
    const Key key{inputs.year, inputs.month, inputs.day, inputs.timezone, inputs.delta_ut1, inputs.delta_t};
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_days.find(key);
        if (found != m_days.end()) {
            code = 0;
            return found->second;
        }
    }
    // Made outside the lock; when two threads make the same day, both results are equal.
    auto day = std::make_shared<SpaGeocentricDay>();
    code = CSpa::GeocentricDay(inputs, *day);
    if (code != 0) return nullptr;
    std::lock_guard lock(m_mutex);
    return m_days.emplace(key, std::move(day)).first->second;
}
