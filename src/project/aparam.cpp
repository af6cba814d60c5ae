/*
 * Fills a new site record with a preset place and moves the record to or from an archive, the same
 * code serving both directions.
 */
#include "project/aparam.h"

#include "project/archive.h"

IMPLEMENT_SERIAL(CAParam, 1)

CAParam::CAParam() { SetDefaultSite(); }

void CAParam::SetDefaultSite() {
    m_strSiteName = u"Eglisau, Switzerland";
    m_dElevation = 400.0;
    m_longitude.m_nHemisphere = 0;
    m_longitude.m_nDegrees = 8;
    m_longitude.m_nMinutes = 31;
    m_longitude.m_nSeconds = 0;
    m_latitude.m_nHemisphere = 0;
    m_latitude.m_nDegrees = 47;
    m_latitude.m_nMinutes = 35;
    m_latitude.m_nSeconds = 0;
    m_timeZone.m_nSign = 0;
    m_timeZone.m_dHours = 1.0;
    m_timeZone.m_bDST = 0;
}

// The order of these calls is the byte layout, since nothing in the stream names a field: a moved
// or dropped line makes existing data unreadable. The texts of sunrise and sunset are not
// transferred.
void CAParam::Serialize(CArchive& ar) {
    m_longitude.Serialize(ar);
    m_latitude.Serialize(ar);
    m_timeZone.Serialize(ar);
    m_date.Serialize(ar);
    m_sunrise.Serialize(ar);
    m_sunset.Serialize(ar);
    ar.TransferObjectList(m_horizonPoints);
    if (ar.IsStoring()) m_nReserved = 0;
    ar.Transfer(m_nReserved);
    ar.Transfer(m_strSiteName);
    ar.Transfer(m_dElevation);
    ar.Transfer(m_strFileName);
    ar.Transfer(m_strProjectName);
    ar.Transfer(m_strHorizonPath);
    ar.Transfer(m_strHorizonFile);
    ar.Transfer(m_bApplyHorizonShading);
}
