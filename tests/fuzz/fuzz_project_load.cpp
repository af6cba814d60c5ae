// The project loader alone, fast enough to reach long point lists and strings.
// Invariants: those of LoadChecked.
#include "project_loading.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    CProjectData project;
    LoadChecked(project, data, size);
    return 0;
}
