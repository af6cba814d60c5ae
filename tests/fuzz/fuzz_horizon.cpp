// The horizon file reader.
// Invariants: a profile that was read has at least two points and stays within 0 … 90°
// (0 … 256 on the chart); a failed read leaves no horizon behind.
#include "fuzz_check.h"
#include "project/message_sink.h"
#include "project/text.h"
#include "charts/sun_workspace.h"

namespace {

class SilentMessages : public IMessageSink {
public:
    void ShowMessage(const std::u16string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    SilentMessages messages;
    SunWorkspace workspace(messages);
    CAParam& site = workspace.m_project.m_AParam;
    site.m_strHorizonPath = FromUtf8(FuzzFile("horizon", data, size));
    const CurveRecord& profile = workspace.m_chart.m_aCurves[CURVE_HORIZON];
    if (!workspace.m_horizon.ReadFile(site.m_strHorizonPath)) {
        FUZZ_CHECK(!profile.m_bHasData);
        FUZZ_CHECK(site.m_horizonPoints.empty());
        return 0;
    }
    FUZZ_CHECK(site.m_horizonPoints.size() >= 2);
    for (const CurvePoint& point : profile.m_aPoints) {
        FUZZ_CHECK(point.m_dValue >= 0 && point.m_dValue <= 90);
        FUZZ_CHECK(point.m_nY >= 0 && point.m_nY <= 256);
    }
    return 0;
}
