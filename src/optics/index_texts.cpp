#include "optics/index_texts.h"

#include "project/rparam.h"
#include "project/text.h"

std::vector<std::u16string> TakeIndexTexts(CRParam& param) {
    struct Index {
        const std::u16string& text;
        double& number;
        const char16_t* message;
    };
    const Index indices[] = {
        {param.m_strPanelArcIndex, param.m_dPanelArcIndex, u"1.0 <= Panel ARC Refraction index <= 5.0"},
        {param.m_strPanelIndex, param.m_dPanelIndex, u"1.0 <= Panel Refraction index <= 5.0"},
        {param.m_strEvaIndex, param.m_dEvaIndex, u"1.0 <= EVA Refraction index <= 5.0"},
        {param.m_strCellArcIndex, param.m_dCellArcIndex, u"1.0 <= Cell ARC Refraction index <= 5.0"},
        {param.m_strCellIndex, param.m_dCellIndex, u"1.0 <= Cell Refraction index <= 5.0"},
    };
    for (const Index& index : indices) index.number = ParseLeadingNumber(index.text);
    std::vector<std::u16string> messages;
    for (const Index& index : indices)
        if (index.number < 1.0 || index.number > 5.0) messages.push_back(index.message);
    return messages;
}
