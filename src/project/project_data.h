#pragma once

#include <array>
#include <string>

#include "project/aparam.h"
#include "project/curve_samples.h"
#include "project/file_result.h"
#include "project/object.h"
#include "project/rparam.h"
#include "project/yparam.h"

// The project: site, refraction and yield parameters, and the per-curve samples.
// Its archive is the project file.
class CProjectData : public CObject {
    DECLARE_SERIAL(CProjectData)
public:
    CProjectData();
    ~CProjectData() override;
    CProjectData(const CProjectData&) = delete;
    CProjectData& operator=(const CProjectData&) = delete;

    void Serialize(CArchive& ar) override;

    // Empties the horizon points and makes the horizon samples a flat horizon (zenith 90°).
    void ResetHorizon();

    // Stores the project at the path. The previous file is replaced only once the new
    // one is completely written; on failure it is left as it was.
    FileResult WriteFile(const std::string& path);

    // Loads the project file at the path. Only a completely read file replaces the three
    // parameter records; otherwise the project stays as it was. The samples stay.
    FileResult ReadFile(const std::string& path);

    std::array<CurveSamples, CURVE_COUNT> m_aCurveSamples{};
    CAParam m_AParam;
    CRParam m_RParam;
    CYParam m_YParam;
    int m_nReserved = 0;
};
