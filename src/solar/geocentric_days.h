#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "solar/spa.h"

// Geocentric days shared by the runs of a batch, on any number of threads: each is made
// once for its date, time zone, delta_ut1 and delta_t, by the run that asks first. The
// least recently used days go when more than the capacity are kept (a day holds some
// 29 kB), so that a batch of many time zones keeps its memory; a day still in use by a run
// stays alive with it.
class CGeocentricDays {
public:
    // Eight time zones' years: every zone of a continent, each day made once per batch.
    static constexpr size_t kDefaultCapacity = 8 * 366;

    explicit CGeocentricDays(size_t capacity = kDefaultCapacity) : m_nCapacity(capacity) {}

    // The geocentric day of the record, or nullptr when the record is refused (`code` then
    // holds the validation code).
    std::shared_ptr<const SpaGeocentricDay> Day(const SpaData& inputs, int& code);

    // The days kept now.
    size_t Size();

private:
    using Key = std::tuple<int, int, int, double, double, double>;
    struct Entry {
        std::shared_ptr<const SpaGeocentricDay> day;
        std::list<Key>::iterator use;  // its place in m_uses
    };
    size_t m_nCapacity;
    std::mutex m_mutex;
    std::map<Key, Entry> m_days;
    std::list<Key> m_uses;  // the keys, the most recently used first
};
