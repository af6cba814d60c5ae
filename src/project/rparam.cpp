#include "project/rparam.h"

#include "project/archive.h"

IMPLEMENT_SERIAL(CRParam, 1)

CRParam::CRParam() { ApplyPanelType(0); }

void CRParam::ApplyPanelType(int nType) {
    if (nType != 0 && nType != 1) return;
    const bool thermal = nType == 1;
    m_bPanelArc = 1;
    m_strPanelArcIndex = u"1.380";
    // The photovoltaic preset's number is 1.415 while its text says "1.380", and both are
    // kept so: the computations use the number until the refraction dialog's Calculate
    // parses the text, and project files hold both as the original presets wrote them.
    // At normal incidence the two give the same transmission (a quarter-wave coating
    // cancels its reflection whatever its index); they part at flat angles (0.949699
    // against 0.938606 at 80°).
    m_dPanelArcIndex = thermal ? 1.52 : 1.415;
    m_strPanelIndex = u"1.520";
    m_dPanelIndex = 1.52;
    // Under the glass of a thermal collector the layers are air.
    m_strEvaIndex = thermal ? u"1.000" : u"1.491";
    m_dEvaIndex = thermal ? 1.0 : 1.491;
    m_bCellArc = thermal ? 0 : 1;
    m_strCellArcIndex = thermal ? u"1.000" : u"2.094";
    m_dCellArcIndex = thermal ? 1.0 : 2.094;
    m_strCellIndex = thermal ? u"1.000" : u"3.493";
    m_dCellIndex = thermal ? 1.0 : 3.493;
}

void CRParam::Serialize(CArchive& ar) {
    if (ar.IsStoring()) m_nReserved = 0;
    ar.Transfer(m_nReserved);
    ar.Transfer(m_bPanelArc);
    ar.Transfer(m_strPanelArcIndex);
    ar.Transfer(m_dPanelArcIndex);
    ar.Transfer(m_strPanelIndex);
    ar.Transfer(m_dPanelIndex);
    ar.Transfer(m_strEvaIndex);
    ar.Transfer(m_dEvaIndex);
    ar.Transfer(m_bCellArc);
    ar.Transfer(m_strCellArcIndex);
    ar.Transfer(m_dCellArcIndex);
    ar.Transfer(m_strCellIndex);
    ar.Transfer(m_dCellIndex);
}
