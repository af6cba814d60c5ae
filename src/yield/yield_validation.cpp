#include "yield/yield_validation.h"

#include <cmath>

#include "optics/index_texts.h"
#include "project/aparam.h"
#include "project/calendar.h"
#include "project/site_checks.h"
#include "project/text.h"
#include "project/units.h"
#include "project/yparam.h"
#include "yield/yield_configuration.h"

namespace {

bool Outside(int value, int lo, int hi) { return value < lo || value > hi; }
bool Outside(double value, double lo, double hi) { return value < lo || value > hi; }

// The date checks, then the site's angles (which the solar position refuses beyond 90°
// and 180°: the minutes fields reach 90° 59'), elevation and time zone, as the main
// window checks them; a message when one fails.
std::u16string CheckSite(const CAParam& site) {
    if (std::u16string message = CheckDate(site.m_date); !message.empty()) return message;
    if (!AngleWithin(site.m_latitude, 90)) return u"0° <= Latitude <= 90°";
    if (!AngleWithin(site.m_longitude, 180)) return u"0° <= Longitude <= 180°";
    return CheckSiteInputs(site);
}

}  // namespace

YieldValidation ValidateYieldInputs(const CAParam& site, const CRParam& refraction, CYParam& y) {
    YieldValidation result;
    if (std::u16string message = CheckSite(site); !message.empty()) {
        result.m_aMessages.push_back(message);
        result.m_bDateFailed = true;
        return result;
    }
    auto fail = [&result](std::u16string message) { result.m_aMessages.push_back(std::move(message)); };

    // The angles' real and radian forms follow valid angles only, so that an elevation
    // out of range does not also upset the row separation below.
    if (Outside(y.m_nPanelAzimuth, 0, 360))
        fail(u"0 <= Azimuth <= 360");
    else
        y.m_dPanelAzimuthRad = ToRadians(y.m_nPanelAzimuth);
    if (Outside(y.m_nPanelElevation, 0, 90)) {
        fail(u"0 <= Elevation <= 90");
    } else {
        y.m_dPanelElevation = y.m_nPanelElevation;
        y.m_dPanelElevationRad = ToRadians(y.m_dPanelElevation);
    }
    y.m_dWidth = ParseFieldNumber(y.m_strWidth);
    if (Outside(y.m_dWidth, 0.1, 2.0)) fail(u"0.1 <= Panel Width <= 2.0");
    if (Outside(y.m_nRadiation, 100, 3000)) fail(u"100 <= Radiation <= 3000");
    // The strip count of row shading is the diode count for thermal collectors too: a
    // file may hold any number there, and each strip costs a loop turn at every step.
    if (y.m_nSystemType != 0 && y.m_nSystemType != 1) fail(u"Photovoltaic <= System Type <= Thermal");
    if (Outside(y.m_nBypassDiodes, 1, 120)) fail(FormatText("1 <= Bypass Diodes <= %d", 120));
    if (y.m_nSystemType == 0) {
        if (Outside(y.m_nPmpp, 1, 2000)) fail(u"1 <= Pmpp @ 800 W/m2 <= 2000");
    } else if (y.m_nSystemType == 1) {
        if (Outside(y.m_dGrossSurface, 0.1, 5.0)) fail(u"0.1 <= Gross Panel Surface <= 5.0");
        if (Outside(y.m_nGrossEfficiency, 10, 100)) fail(u"10% <= Gross Efficiency <= 100%");
    }
    if (Outside(y.m_nRows, 1, 100)) fail(u"1 <= Nuber of Rows <= 100");
    if (y.m_nRows == 1) y.m_strPitch = u"10.0";
    y.m_dPitch = ParseFieldNumber(y.m_strPitch);
    if (y.m_dWidth > y.m_dPitch) {
        fail(u"Row Pitch < Panel Width");
    } else {
        SetSeparation(y, RowSeparation(y));
        if (Outside(y.m_dSeparation, 0.1, 10.0)) fail(u"0.1 <= Row Separation <= 10.0");
    }
    if (Outside(y.m_nPanelsPerRow, 1, 100)) fail(u"1 <= Panels per Row <= 100");
    // Read as unsigned: a negative figure counts as too large.
    for (int m = 0; m < 12; ++m) {
        if (static_cast<unsigned>(y.m_anSunshine[m]) > 100) {
            fail(FormatText("0 <= Relative Sunshine Hours in %s <= 100", kMonthAbbreviations[m]));
            break;
        }
    }
    // The layer stack as the refraction dialog checks it: a failed Calculate or a file can
    // leave numbers there that the optics cannot use.
    for (std::u16string& message : CheckIndexNumbers(refraction)) fail(std::move(message));
    return result;
}
