/*
 * Reads the layer stack's index texts into numbers and checks their range. Taking the texts ends
 * in the same check that stored numbers get, so both routes give the same messages.
 */
#include "optics/index_texts.h"

#include "project/rparam.h"
#include "project/text.h"

// The numbers are overwritten before the check, so a caller that gets messages back holds a record
// with the rejected values in it.
std::vector<std::u16string> TakeIndexTexts(CRParam& param) {
    param.m_dPanelArcIndex = ParseFieldNumber(param.m_strPanelArcIndex);
    param.m_dPanelIndex = ParseFieldNumber(param.m_strPanelIndex);
    param.m_dEvaIndex = ParseFieldNumber(param.m_strEvaIndex);
    param.m_dCellArcIndex = ParseFieldNumber(param.m_strCellArcIndex);
    param.m_dCellIndex = ParseFieldNumber(param.m_strCellIndex);
    return CheckIndexNumbers(param);
}

// The bounds themselves pass: 1.0 and 5.0 give no message, 0.99 does.
std::vector<std::u16string> CheckIndexNumbers(const CRParam& param) {
    const std::pair<double, const char16_t*> indices[] = {
        {param.m_dPanelArcIndex, u"1.0 <= Panel ARC Refraction index <= 5.0"},
        {param.m_dPanelIndex, u"1.0 <= Panel Refraction index <= 5.0"},
        {param.m_dEvaIndex, u"1.0 <= EVA Refraction index <= 5.0"},
        {param.m_dCellArcIndex, u"1.0 <= Cell ARC Refraction index <= 5.0"},
        {param.m_dCellIndex, u"1.0 <= Cell Refraction index <= 5.0"},
    };
    std::vector<std::u16string> messages;
    // Written so that a number that is not one fails too.
    for (const auto& [index, message] : indices)
        if (!(index >= 1.0 && index <= 5.0)) messages.push_back(message);
    return messages;
}
