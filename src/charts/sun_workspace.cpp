#include "charts/sun_workspace.h"

#include "charts/csv.h"
#include "project/message_sink.h"
#include "project/text.h"
#include "project/units.h"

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
    m_horizon.LoadProjectHorizon();
    return result;
}

std::string SunWorkspace::SunPathsCsv() const {
    const CDate& date = m_chart.m_curvesDate;
    const std::u16string names[4] = {u"Dec 21", u"March 21", u"June 21",
                                     FormatText("%04d-%02d-%02d", date.m_nYear, date.m_nMonth + 1, date.m_nDay)};
    const int dstMinutes = m_project.m_AParam.m_timeZone.m_bDST ? 60 : 0;
    std::string csv = CsvLine({"curve", "time", "azimuth", "elevation", "shaded"});
    for (int curve = CURVE_DEC21; curve <= CURVE_DATE; ++curve) {
        for (int i = 0; i < kCurvePoints; ++i) {
            // Samples are two minutes of standard time apart; 24:00 ends the day.
            const int minutes = 2 * i + dstMinutes;
            const int hour = minutes == 1440 ? 24 : minutes / 60 % 24;
            const CurveSample& sample = m_project.m_aCurveSamples[curve].m_aSamples[i];
            csv += CsvLine({CsvText(names[curve]), ToUtf8(FormatText("%02d:%02d", hour, minutes % 60)),
                            CsvNumber(ToDegrees(sample.m_dAzimuthRad)), CsvNumber(90 - ToDegrees(sample.m_dZenithRad)),
                            sample.m_bShaded ? "1" : "0"});
        }
    }
    return csv;
}

void SunWorkspace::ComputeSunPaths() {
    m_calc.Calculate();
    m_chart.m_curvesDate = m_project.m_AParam.m_date;
}
