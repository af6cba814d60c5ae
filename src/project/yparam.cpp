/*
 * Fills the yield parameters with presets for the system type and moves them to or from an
 * archive. The constructor applies the presets through SetTypeDefaults; on loading, Serialize
 * replaces them in a fixed field order that is the stored layout.
 */
#include "project/yparam.h"

#include "project/archive.h"
#include "project/units.h"

IMPLEMENT_SERIAL(CYParam, 1)

CYParam::CYParam() { SetTypeDefaults(); }

void CYParam::SetTypeDefaults() {
    if (m_nSystemType == 0) {
        m_nBypassDiodes = 3;
        m_strDiodesOrSurface = u"3";
        m_strPmppOrEfficiency = u"230";
        m_nPmpp = 230;
    } else if (m_nSystemType == 1) {
        m_nBypassDiodes = 32;
        m_nPmpp = 230;
    } else {
        return;
    }
    m_nGrossEfficiency = 75;
    m_dGrossSurface = 2.51;
}

// Needed after loading, since Serialize passes over the radians and leaves their earlier value.
void CYParam::DerivePanelElevationRad() { m_dPanelElevationRad = ToRadians(m_dPanelElevation); }

void CYParam::Serialize(CArchive& ar) {
    if (ar.IsStoring()) m_nReserved = 0;
    ar.Transfer(m_nReserved);
    ar.Transfer(m_nPanelAzimuth);
    ar.Transfer(m_dPanelAzimuthRad);
    ar.Transfer(m_nPanelElevation);
    ar.Transfer(m_dPanelElevation);
    ar.Transfer(m_strWidth);
    ar.Transfer(m_dWidth);
    ar.Transfer(m_strDiodesOrSurface);
    ar.Transfer(m_nBypassDiodes);
    ar.Transfer(m_dGrossSurface);
    ar.Transfer(m_strPmppOrEfficiency);
    ar.Transfer(m_nPmpp);
    ar.Transfer(m_nGrossEfficiency);
    ar.Transfer(m_strPitch);
    ar.Transfer(m_dPitch);
    ar.Transfer(m_strSeparation);
    ar.Transfer(m_dSeparation);
    ar.Transfer(m_nPanelsPerRow);
    ar.Transfer(m_nRows);
    ar.Transfer(m_bRowShading);
    // Twelve values with no count before them, so the array length is part of the layout.
    for (int& sunshine : m_anSunshine) ar.Transfer(sunshine);
    ar.Transfer(m_nConfiguration);
    ar.Transfer(m_nSpare);
    ar.Transfer(m_strAzimuth1);
    ar.Transfer(m_strAzimuth2);
    ar.Transfer(m_strPanels1);
    ar.Transfer(m_strPanels2);
    ar.Transfer(m_strYield);
    ar.Transfer(m_dYield);
    ar.Transfer(m_strYieldKind);
    ar.Transfer(m_strYieldUnit);
    ar.Transfer(m_strSunshineLocation);
    ar.Transfer(m_nRadiation);
    // Loading a type applies no presets, so the diode, surface and power values read above stay as
    // stored.
    ar.Transfer(m_nSystemType);
    ar.Transfer(m_nScaling);
}
