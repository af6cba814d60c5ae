#pragma once

#include "fuzz_check.h"
#include "project/archive.h"
#include "project/project_data.h"

// The project file as the archive writes it.
inline std::string ProjectBytes(CProjectData& project) {
    CArchive ar;
    project.Serialize(ar);
    return ar.Bytes();
}

// Loads the input into the project and checks the loader's invariants: a failed load
// leaves the project as it was; a loaded project stores, loads and stores again to the
// same bytes. True when the input was loaded.
inline bool LoadChecked(CProjectData& project, const unsigned char* data, size_t size) {
    const std::string before = ProjectBytes(project);
    if (!project.ReadFile(FuzzFile("project", data, size)).m_bOk) {
        FUZZ_CHECK(ProjectBytes(project) == before);
        return false;
    }
    const std::string stored = ProjectBytes(project);
    CProjectData again;
    FUZZ_CHECK(again.ReadFile(FuzzFile("project-again", reinterpret_cast<const unsigned char*>(stored.data()),
                                       stored.size()))
                   .m_bOk);
    FUZZ_CHECK(ProjectBytes(again) == stored);
    return true;
}
