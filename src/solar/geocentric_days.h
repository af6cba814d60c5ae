#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "solar/spa.h"

// Geocentric days shared by the runs of a batch, on any number of threads: each is made
// once for its date, time zone, delta_ut1 and delta_t, by the run that asks first.
class CGeocentricDays {
public:
    // The geocentric day of the record, or nullptr when the record is refused (`code` then
    // holds the validation code).
    std::shared_ptr<const SpaGeocentricDay> Day(const SpaData& inputs, int& code);

private:
    using Key = std::tuple<int, int, int, double, double, double>;
    std::mutex m_mutex;
    std::map<Key, std::shared_ptr<const SpaGeocentricDay>> m_days;
};
