/*
 * Ties one project's site record, chart, calculation and horizon reader together by plain
 * pointers, so that all of them work on the same parameters and the same curve array. These
 * pointers lead into this object's own members, so a member-wise copy would still point into the
 * original.
 */
#include "workspace/sun_workspace.h"

#include "project/message_sink.h"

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
    const std::u16string& horizonPath = m_project.m_AParam.m_strHorizonPath;
    // An empty path and a failed horizon read both end in Clear, so no earlier project's horizon
    // stays behind; the result still reports the project file alone.
    if (horizonPath.empty() || !m_horizon.ReadFile(horizonPath)) m_horizon.Clear();
    return result;
}

void SunWorkspace::ComputeSunPaths() {
    m_calc.Calculate();
    // Set after Calculate, so the date belongs to the curves just computed.
    m_chart.m_curvesDate = m_project.m_AParam.m_date;
}
