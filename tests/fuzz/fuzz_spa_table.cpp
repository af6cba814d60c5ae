// heliora-cli spa's table reader.
// Invariants: a computed row never shows "nan" or "inf"; a row is computed or the run
// stops with a message.
#include <sstream>

#include "cli/cli_commands.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, err;
    const int status = RunSpaTable(in, out, err);
    FUZZ_CHECK(status == 0 || !err.str().empty());
    std::istringstream rows(out.str());
    std::string row;
    std::getline(rows, row);  // the header
    while (std::getline(rows, row)) {
        // The outputs are the last nine fields: rc and eight numbers or NA.
        size_t at = row.size();
        for (int field = 0; field < 9 && at != std::string::npos; ++field) at = row.rfind('\t', at - 1);
        const std::string outputs = at == std::string::npos ? row : row.substr(at);
        FUZZ_CHECK(outputs.find("nan") == std::string::npos && outputs.find("inf") == std::string::npos);
    }
    return 0;
}
