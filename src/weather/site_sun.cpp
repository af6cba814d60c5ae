/*
 * Answers where the sun stands at UTC instants for one site, from a solar position record filled
 * once and then reused, either one instant at a time or for a batch with geocentric values already
 * made.
 */
#include "weather/site_sun.h"

#include "solar/sun_at_instants.h"

SiteSun::SiteSun(const CAParam& site) : m_site(site) {
    m_front.m_pParam = &m_site;
    m_front.FillInputs(SPA_ZENITH_AZIMUTH);
    // The zone is saved before it is zeroed: instants are set in UTC, and a zone left in would
    // shift them.
    m_dZoneHours = m_front.m_spa.m_data.timezone;
    m_front.m_spa.m_data.timezone = 0;
}

bool SiteSun::At(UtcSeconds instant, double& zenithDegrees, double& azimuthDegrees) {
    SpaData& spa = m_front.m_spa.m_data;
    SetSpaInstant(spa, instant);
    if (CSpa::Calculate(spa) != 0) return false;
    zenithDegrees = spa.zenith;
    azimuthDegrees = spa.azimuth;
    return true;
}

bool SiteSun::AtGeocentric(const SpaGeocentricInstants& at, const std::vector<size_t>& indices,
                           std::vector<double>& zenithDegrees, std::vector<double>& azimuthDegrees) const {
    zenithDegrees.resize(indices.size());
    azimuthDegrees.resize(indices.size());
    return CSpa::SunAtGeocentric(m_front.m_spa.m_data, at, indices.data(), static_cast<int>(indices.size()),
                                 zenithDegrees.data(), azimuthDegrees.data()) == 0;
}
