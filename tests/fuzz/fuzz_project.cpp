// The project loader, then what the window runs after opening a file: the horizon, Show's
// checks, the sun paths and a day yield.
// Invariants: those of LoadChecked; nothing computed on an accepted project is NaN.
#include "charts/yield_view.h"
#include "project/message_sink.h"
#include "project_loading.h"
#include "project/site_checks.h"
#include "charts/sun_workspace.h"
#include "yield/yield_validation.h"

namespace {

class SilentMessages : public IMessageSink {
public:
    void ShowMessage(const std::u16string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    SilentMessages messages;
    SunWorkspace workspace(messages);
    workspace.CreateChart({0, 0, 870, 0});
    CProjectData& project = workspace.m_project;
    if (!LoadChecked(project, data, size)) return 0;

    // The horizon as opening builds it: the named file, or the points the project holds.
    workspace.m_horizon.LoadProjectHorizon();
    CAParam& site = project.m_AParam;
    if (!CheckSiteInputs(site).empty()) return 0;
    workspace.ComputeSunPaths();
    for (int c = CURVE_DEC21; c <= CURVE_DATE; ++c)
        for (const CurvePoint& point : workspace.m_chart.m_aCurves[c].m_aPoints) FUZZ_CHECK(std::isfinite(point.m_dValue));
    FUZZ_CHECK(site.m_strSunrise.find(u"nan") == std::u16string::npos);

    if (!ValidateYieldInputs(site, project.m_RParam, project.m_YParam).Ok()) return 0;
    ShowConfiguration(project.m_YParam);
    CYieldCalc calc({site, project.m_RParam, project.m_YParam, project.m_aCurveSamples[CURVE_HORIZON]});
    const YieldResult result = calc.RunDayYield();
    FUZZ_CHECK(std::isfinite(result.m_dYield) && result.m_dYield >= 0);
    CYieldView view;
    view.ShowRun(result, project.m_YParam, workspace.m_chart.m_aCurves, 250);
    FUZZ_CHECK(project.m_YParam.m_strYield.find(u"nan") == std::u16string::npos);
    return 0;
}
