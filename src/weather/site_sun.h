#pragma once

#include <vector>

#include "project/aparam.h"
#include "project/civil_time.h"
#include "solar/spa_interface.h"

// The exact sun at a site at UTC instants: the solar position record filled from the site
// once (its position, elevation and atmosphere), then each instant set in UTC.
class SiteSun {
public:
    explicit SiteSun(const CAParam& site);
    SiteSun(const SiteSun&) = delete;
    SiteSun& operator=(const SiteSun&) = delete;

    // The apparent zenith and the azimuth (degrees, from north through east) at the
    // instant; false when the algorithm refuses it.
    bool At(UtcSeconds instant, double& zenithDegrees, double& azimuthDegrees);
    // The same at the instants of `at` whose indices are given, from their geocentric sun (to
    // within 1e-9°); false when the algorithm refuses the site.
    bool AtGeocentric(const SpaGeocentricInstants& at, const std::vector<size_t>& indices,
                      std::vector<double>& zenithDegrees, std::vector<double>& azimuthDegrees) const;
    // The site's time zone, hours east of Greenwich.
    double ZoneHours() const { return m_dZoneHours; }
    // The site's latitude and longitude, degrees (negative south and west).
    double Latitude() const { return m_front.m_spa.m_data.latitude; }
    double Longitude() const { return m_front.m_spa.m_data.longitude; }

private:
    CAParam m_site;  // the record the front end works on
    CSpaInterface m_front;
    double m_dZoneHours = 0;
};
