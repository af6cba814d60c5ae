/*
 * Keeps computed days in a map with a recency list beside it, both guarded by one mutex that is
 * released while a day is computed.
 */
#include "solar/geocentric_days.h"

std::shared_ptr<const SpaGeocentricDay> CGeocentricDays::Day(const SpaData& inputs, int& code) {
    const Key key{inputs.year, inputs.month, inputs.day, inputs.timezone, inputs.delta_ut1, inputs.delta_t};
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_days.find(key);
        if (found != m_days.end()) {
            // Splicing moves the node without invalidating the iterator held in the entry.
            m_uses.splice(m_uses.begin(), m_uses, found->second.use);
            code = 0;
            return found->second.day;
        }
    }
    // Made outside the lock; when two threads make the same day, both results are equal.
    auto day = std::make_shared<SpaGeocentricDay>();
    code = CSpa::GeocentricDay(inputs, *day);
    if (code != 0) return nullptr;
    std::lock_guard lock(m_mutex);
    const auto [entry, added] = m_days.try_emplace(key, Entry{std::move(day), {}});
    // Another thread stored this day meanwhile; its key is already listed, and a second push would
    // leave a duplicate for eviction.
    if (!added) return entry->second.day;
    m_uses.push_front(key);
    entry->second.use = m_uses.begin();
    while (m_days.size() > m_nCapacity) {
        m_days.erase(m_uses.back());
        m_uses.pop_back();
    }
    return entry->second.day;
}

size_t CGeocentricDays::Size() {
    std::lock_guard lock(m_mutex);
    return m_days.size();
}
