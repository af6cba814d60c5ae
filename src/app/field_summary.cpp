/*
 * Builds the line from a PanelField made of the project's inputs, which supplies the panel count
 * and rated power; a nonzero system type returns early with the gross surface, so an energy passed
 * for it is ignored.
 */
#include "app/field_summary.h"

#include <algorithm>

#include "project/project_data.h"
#include "project/text.h"

std::u16string FieldSummary(const CProjectData& project, Mount mount, std::optional<double> energyKwh) {
    const CYParam& y = project.m_YParam;
    const PanelField field(project.m_AParam, y, project.m_aCurveSamples[CURVE_HORIZON]);
    constexpr const char16_t* kMounts[3] = {u"fixed", u"single-axis", u"two-axis"};
    // The clamp keeps an out-of-range mount inside the three names.
    const std::u16string mounted = kMounts[std::clamp(static_cast<int>(mount), 0, 2)];
    // A pitch of zero or less gives 1.00 instead of a division by zero.
    const std::u16string gcr = FormatText(", GCR %.2f", y.m_dPitch > 0 ? y.m_dWidth / y.m_dPitch : 1);
    if (y.m_nSystemType != 0)
        return FormatText("Gross surface %.2f m\u00b2 \u00d7 %d = %.1f m\u00b2, ", y.m_dGrossSurface, field.TotalPanels(),
                          y.m_dGrossSurface * field.TotalPanels()) +
               mounted + gcr;
    const double kwp = field.RatedPowerKw();
    std::u16string text = FormatText("Rated power (STC) %d W \u00d7 %d = %.2f kWp, ", y.m_nPmpp, field.TotalPanels(), kwp) +
                          mounted + gcr;
    // 4600 kWh from 4.6 kWp adds "1000 kWh/kWp"; without rated power nothing is added.
    if (energyKwh && kwp > 0) text += FormatText(", %.0f kWh/kWp", *energyKwh / kwp);
    return text;
}
