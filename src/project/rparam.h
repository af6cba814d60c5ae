#pragma once

#include <string>

#include "project/object.h"

// The optical description of a panel's layer stack. Every refractive index is held as
// the text the user edits and as the number the optics uses; the two are not kept in
// step here (the refraction dialog's Calculate parses the texts).
class CRParam : public CObject {
    DECLARE_SERIAL(CRParam)
public:
    CRParam();
    void Serialize(CArchive& ar) override;

    // Resets every member but m_nReserved to the preset of a system type
    // (0 photovoltaic, 1 thermal); any other value changes nothing.
    void ApplyPanelType(int nType);

    int m_bPanelArc = 0;               // front anti-reflection coating present (only 1 counts)
    std::u16string m_strPanelArcIndex;
    double m_dPanelArcIndex = 0;
    std::u16string m_strPanelIndex;
    double m_dPanelIndex = 0;
    std::u16string m_strEvaIndex;
    double m_dEvaIndex = 0;
    int m_bCellArc = 0;                // coating on the cell present (only 1 counts)
    std::u16string m_strCellArcIndex;
    double m_dCellArcIndex = 0;
    std::u16string m_strCellIndex;
    double m_dCellIndex = 0;
    int m_nReserved = 0;
};
