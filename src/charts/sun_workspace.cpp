/*
 * Ties one project to its sun chart, sun path calculation and horizon, and exports the chart's
 * paths as CSV. ComputeSunPaths runs the calculation and then derives the field's curves, the
 * tracker rotation and the shading lines, from the project's records and curve samples. A new
 * mount repeats just that second step. Results are left in the chart's members, where the export
 * finds them, so the paths must be computed before they are exported.
 */
#include "charts/sun_workspace.h"

#include <map>
#include <vector>

#include "charts/csv.h"
#include "charts/iso_lines.h"
#include "project/message_sink.h"
#include "project/text.h"
#include "project/units.h"
#include "yield/shading_grid.h"
#include "yield/yield_validation.h"

// The parts are wired by pointers to this object's own members, so they share one set of site
// parameters and one curve array. The wiring holds only while the workspace stays at its address,
// and the message sink must outlive it.
SunWorkspace::SunWorkspace(IMessageSink& messages) : m_messages(messages) {
    CAParam& site = m_project.m_AParam;
    m_spaInterface.m_pParam = &site;
    m_resources.CreateObjects();
    m_chart.m_pResources = &m_resources;
    m_chart.m_pParam = &site;
    m_calc.m_pProject = &m_project;
    m_calc.m_pParam = &site;
    m_calc.m_pSpaInterface = &m_spaInterface;
    m_calc.m_pCurves = &m_chart.m_aCurves;
    m_horizon.m_pProject = &m_project;
    m_horizon.m_pParam = &site;
    m_horizon.m_pCurves = &m_chart.m_aCurves;
    m_horizon.m_pMessages = &messages;
}

void SunWorkspace::CreateChart(const Rect& dialogClient) {
    m_chart.m_layout.ComputeLayout(dialogClient, 256, 720, 0, m_rcChartWindow);
    m_chart.OnCreate(ClientRectOf(m_rcChartWindow));
}

FileResult SunWorkspace::OpenProject(const std::string& path) {
    const FileResult result = m_project.ReadFile(path);
    if (!result.m_bOk) {
        m_messages.ShowMessage(result.m_strMessage);
        return result;
    }
    // Reached only after a successful read, since the horizon comes from the project just loaded.
    // The sun paths are not recomputed here: that takes a call of ComputeSunPaths.
    m_horizon.LoadProjectHorizon();
    return result;
}

std::string SunWorkspace::SunPathsCsv() const {
    // The date the curves were computed for, which can differ from the project's date if that was
    // edited since. Its month counts from zero, hence the + 1 in the name.
    const CDate& date = m_chart.m_curvesDate;
    const std::u16string names[4] = {u"Dec 21", u"March 21", u"June 21",
                                     FormatText("%04d-%02d-%02d", date.m_nYear, date.m_nMonth + 1, date.m_nDay)};
    // Daylight saving shifts the printed time, not the sample: sample 360 is 12:00 standard time
    // and is written as 13:00.
    const int dstMinutes = m_project.m_AParam.m_timeZone.m_bDST ? 60 : 0;
    const bool rotation = m_chart.m_trackerRotation.m_bVisible && m_chart.m_trackerRotation.m_bHasData;
    std::vector<std::string> header = {"curve", "time", "azimuth", "elevation", "shaded"};
    if (rotation) header.push_back("tracker_theta");
    std::string csv = CsvLine(header);
    for (int curve = CURVE_DEC21; curve <= CURVE_DATE; ++curve) {
        // The chart stores the rotation for the chosen date alone, so the angles of each of the
        // four days are worked out here. Without rotation the array is an unread placeholder.
        const auto thetas = rotation ? TrackerRotationOn(curve) : decltype(TrackerRotationOn(curve)){};
        for (int i = 0; i < kCurvePoints; ++i) {
            // Samples are two minutes of standard time apart; 24:00 ends the day.
            const int minutes = 2 * i + dstMinutes;
            const int hour = minutes == 1440 ? 24 : minutes / 60 % 24;
            const CurveSample& sample = m_project.m_aCurveSamples[curve].m_aSamples[i];
            std::vector<std::string> fields = {
                CsvText(names[curve]), ToUtf8(FormatText("%02d:%02d", hour, minutes % 60)),
                CsvNumber(ToDegrees(sample.m_dAzimuthRad)), CsvNumber(90 - ToDegrees(sample.m_dZenithRad)),
                sample.m_bShaded ? "1" : "0"};
            // "NA" marks a sample for which the field gives no rotation angle.
            if (rotation) fields.push_back(thetas[i] ? CsvNumber(*thetas[i]) : "NA");
            csv += CsvLine(fields);
        }
    }
    if (!m_chart.m_shadingLines.m_bVisible) return csv;
    std::map<int, int> count;  // lines of each loss so far
    for (const ShadingLine& line : m_chart.m_shadingLines.m_aLines) {
        // One loss can have several separate lines: the first is "Shading 10 %", the second
        // "Shading 10 % (2)", so that each keeps a name of its own.
        const int n = ++count[line.m_nLossPercent];
        const std::u16string name = n == 1 ? FormatText("Shading %d %%", line.m_nLossPercent)
                                           : FormatText("Shading %d %% (%d)", line.m_nLossPercent, n);
        for (const auto& [azimuth, elevation] : line.m_aPoints) {
            // Shading lines belong to no time of day, so time and shaded stay empty, as does the
            // tracker column, to keep the header's column count.
            std::vector<std::string> fields = {CsvText(name), "", CsvNumber(azimuth), CsvNumber(elevation), ""};
            if (rotation) fields.push_back("");
            csv += CsvLine(fields);
        }
    }
    return csv;
}

void SunWorkspace::ComputeSunPaths() {
    // The calculation goes first because the field curves read the curve samples; the date is
    // noted with it, so that the export names the day that was computed.
    m_calc.Calculate();
    m_chart.m_curvesDate = m_project.m_AParam.m_date;
    ComputeFieldCurves();
}

void SunWorkspace::SetFieldMount(const FieldMount& mount) {
    m_trackerMount = mount;
    ComputeFieldCurves();
}

void SunWorkspace::ComputeFieldCurves() {
    ComputeTrackerRotation();
    ComputeShadingLines();
}

void SunWorkspace::ComputeShadingLines() {
    std::vector<ShadingLine>& lines = m_chart.m_shadingLines.m_aLines;
    std::u16string& note = m_chart.m_shadingLines.m_strNote;
    // Cleared before the visibility test, so that switching the lines off, or a failed validation,
    // leaves no old lines or note behind.
    lines.clear();
    note.clear();
    if (!m_chart.m_shadingLines.m_bVisible) return;
    // The rows as a yield run would take them: on checked copies of the records.
    CAParam site = m_project.m_AParam;
    CRParam stack = m_project.m_RParam;
    CYParam y = m_project.m_YParam;
    if (!ValidateYieldInputs(site, stack, y).Ok()) {
        note = u"No shading lines: the yield window's inputs do not hold.";
        return;
    }
    const PanelField field(site, y, m_project.m_aCurveSamples[CURVE_HORIZON], m_trackerMount);
    // The extra column repeats column 0 and closes the gap between the last azimuth and north. A
    // line that crosses north still ends at both edges, since IsoLines does not join 0 to 360.
    const ShadingGrid grid(field, false);
    // Columns 0 … 360°, the last north again.
    const auto share = [&](int a, int e) { return grid.At(a % ShadingGrid::kAzimuths, e); };
    // The rows' strips make steps: their edges found between the grid's points.
    const auto between = [&](double a, double e) { return field.RowsLightShare(90 - e, a); };
    // The grid holds the share of light that remains, so a loss of 20 % is the line at level 0.8.
    for (const int loss : kShadingLossPercents) {
        for (const IsoLine& iso :
             IsoLines(ShadingGrid::kAzimuths + 1, ShadingGrid::kElevations, share, 1 - loss / 100.0, between)) {
            ShadingLine line{loss, {}};
            // The grid's steps are degrees, so x and y serve as azimuth and elevation unconverted.
            for (const IsoPoint& p : iso) line.m_aPoints.emplace_back(p.x, p.y);
            lines.push_back(std::move(line));
        }
    }
    // Said, where nothing is drawn: which of the field's choices leaves no shade to draw.
    if (!lines.empty()) return;
    if (m_trackerMount.mount == Mount::kSingleAxis && m_trackerMount.axis.backtrack)
        note = u"No shading lines: backtracking turns the trackers so that no row shades the next.";
    else if (y.m_nRows < 2 || !y.m_bRowShading)
        note = u"No shading lines: row shading needs two rows or more and Apply Row Shading.";
    else
        note = u"No shading lines: the rows shade the direct light at no sun position.";
}

// Follows the field's first group through the day's samples; the field must have at least one
// group. An entry stays empty where the surface has no rotation angle.
std::array<std::optional<double>, kCurvePoints> SunWorkspace::TrackerRotationOn(int curve) const {
    const PanelField field(m_project.m_AParam, m_project.m_YParam, m_project.m_aCurveSamples[CURVE_HORIZON],
                           m_trackerMount);
    std::array<std::optional<double>, kCurvePoints> thetas;
    for (int i = 0; i < kCurvePoints; ++i) {
        const CurveSample& sample = m_project.m_aCurveSamples[curve].m_aSamples[i];
        thetas[i] = field.SurfaceFor(field.Groups().front(), ToDegrees(sample.m_dZenithRad),
                                     ToDegrees(sample.m_dAzimuthRad)).thetaDegrees;
    }
    return thetas;
}

void SunWorkspace::ComputeTrackerRotation() {
    TrackerRotationCurve& rotation = m_chart.m_trackerRotation;
    rotation.m_bHasData = m_trackerMount.mount == Mount::kSingleAxis;
    // Reset before the early return, so that changing from a tracker to another mount leaves no
    // old angles. The azimuths keep their values then, so readers must check m_bHasData first.
    rotation.m_aTheta = {};
    if (!rotation.m_bHasData) return;
    rotation.m_aTheta = TrackerRotationOn(CURVE_DATE);
    for (int i = 0; i < kCurvePoints; ++i)
        rotation.m_adAzimuth[i] = ToDegrees(m_project.m_aCurveSamples[CURVE_DATE].m_aSamples[i].m_dAzimuthRad);
}
