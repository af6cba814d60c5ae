#include "app/project_inputs.h"

#include "project/aparam.h"
#include "project/rparam.h"
#include "project/text.h"
#include "project/yparam.h"

namespace {

// Collects the fields, each followed by a separator no field holds.
class InputList {
public:
    InputList& operator<<(const std::u16string& text) {
        m_text += text;
        m_text += u'\x1F';
        return *this;
    }
    InputList& operator<<(int value) { return *this << FormatText("%d", value); }
    // As the dialogs show a number: up to 15 significant digits, so that a number read
    // from a file and taken back from its field counts as the same.
    InputList& operator<<(double value) { return *this << FormatText("%.15g", value); }
    InputList& operator<<(const CAngle& angle) {
        return *this << angle.m_nHemisphere << angle.m_nDegrees << angle.m_nMinutes << angle.m_nSeconds;
    }
    const std::u16string& Text() const { return m_text; }

private:
    std::u16string m_text;
};

}  // namespace

std::u16string ProjectInputs(const CAParam& site, const CRParam& refraction, const CYParam& yield) {
    InputList inputs;
    inputs << site.m_strProjectName << site.m_strSiteName << site.m_longitude << site.m_latitude
           << site.m_dElevation << site.m_timeZone.m_nSign << site.m_timeZone.m_dHours << site.m_timeZone.m_bDST
           << site.m_date.m_nYear << site.m_date.m_nMonth << site.m_date.m_nDay << site.m_strHorizonPath
           << site.m_strHorizonFile << site.m_bApplyHorizonShading;
    for (const CPointObj& point : site.m_horizonPoints) inputs << point.m_nX << point.m_nY;

    inputs << refraction.m_bPanelArc << refraction.m_strPanelArcIndex << refraction.m_strPanelIndex
           << refraction.m_strEvaIndex << refraction.m_bCellArc << refraction.m_strCellArcIndex
           << refraction.m_strCellIndex;

    const CYParam& y = yield;
    inputs << y.m_nSystemType << y.m_nPanelAzimuth << y.m_nPanelElevation << y.m_strWidth;
    // The type's two fields as the yield window shows them.
    if (y.m_nSystemType == 0)
        inputs << y.m_nBypassDiodes << y.m_nPmpp;
    else if (y.m_nSystemType == 1)
        inputs << FormatText("%2.2f", y.m_dGrossSurface) << y.m_nGrossEfficiency;
    else
        inputs << y.m_strDiodesOrSurface << y.m_strPmppOrEfficiency;
    // A single row has no pitch: the yield checks fix its text at "10.0".
    if (y.m_nRows != 1) inputs << y.m_strPitch;
    inputs << y.m_nPanelsPerRow << y.m_nRows << y.m_bRowShading << y.m_nConfiguration << y.m_strSunshineLocation
           << y.m_nRadiation << y.m_nScaling;
    for (const int sunshine : y.m_anSunshine) inputs << sunshine;
    return inputs.Text();
}
