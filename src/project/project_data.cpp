/*
 * Saves and loads a project through a single Serialize that runs in both directions. Writing
 * builds the archive in memory first and then hands its finished bytes to ReplaceFileContents.
 * Reading fills a second project object and copies its parameter records over once the load has
 * succeeded, so the curve samples are untouched by it.
 */
#include "project/project_data.h"

#include <memory>
#include <sstream>

#include "project/archive.h"
#include "project/file_reading.h"
#include "project/safe_file.h"
#include "project/text.h"

IMPLEMENT_SERIAL(CProjectData, 1)

CProjectData::CProjectData() {
    ResetHorizon();
    m_AParam.SetDefaultSite();
}

CProjectData::~CProjectData() { ResetHorizon(); }

void CProjectData::Serialize(CArchive& ar) {
    // The order of these calls is the layout of the project file; swapping two of them would
    // misread existing files.
    m_AParam.Serialize(ar);
    m_RParam.Serialize(ar);
    m_YParam.Serialize(ar);
    // Zeroed before storing, so a value loaded from a file is not written back.
    if (ar.IsStoring()) m_nReserved = 0;
    ar.Transfer(m_nReserved);
}

void CProjectData::ResetHorizon() {
    m_AParam.m_horizonPoints.clear();
    CurveSamples& horizon = m_aCurveSamples[CURVE_HORIZON];
    for (CurveSample& sample : horizon.m_aSamples) {
        sample.m_dAzimuthRad = 0.0;
        sample.m_dZenithDeg = 90.0;
    }
    horizon.m_bValid = true;
}

FileResult CProjectData::WriteFile(const std::string& path) {
    CArchive ar;
    Serialize(ar);
    return ReplaceFileContents(path, ar.Bytes());
}

FileResult CProjectData::ReadFile(const std::string& path) {
    std::u16string message;
    const std::optional<std::string> content = ReadRegularFile(path, kMaxProjectFileBytes, message);
    if (!content) return {false, message, true};
    std::istringstream in(*content);

    // Load into a project of its own, so that a file that ends early or breaks the
    // object rules leaves this project as it was.
    auto loaded = std::make_unique<CProjectData>();
    try {
        CArchive ar(in);
        loaded->Serialize(ar);
    } catch (const ArchiveError& error) {
        return {false, error.Message(FromUtf8(path))};
    }
    m_AParam = loaded->m_AParam;
    m_RParam = loaded->m_RParam;
    m_YParam = loaded->m_YParam;
    m_YParam.DerivePanelElevationRad();
    m_nReserved = loaded->m_nReserved;
    return {};
}
