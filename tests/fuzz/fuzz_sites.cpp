// heliora-cli yield --sites' table reader and the site records it fills.
// Invariants: every row either says why it cannot be read or holds finite numbers; rows
// come in the table's line order; a read row fills the records without touching anything
// the checks would not see.
#include <cmath>

#include "project/sites_table.h"
#include "fuzz_check.h"
#include "project/rparam.h"
#include "yield/yield_validation.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    std::u16string error;
    const std::optional<std::vector<SiteRow>> rows =
        ReadSitesTable(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!rows) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    int line = 0;
    for (const SiteRow& row : *rows) {
        FUZZ_CHECK(row.line > line);
        line = row.line;
        if (!row.error.empty()) continue;
        for (const double value : {row.latitude, row.longitude, row.elevation, row.timeZone})
            FUZZ_CHECK(std::isfinite(value));
        CAParam site;
        CRParam refraction;
        CYParam yield;
        ApplySiteRow(row, site, yield);
        FUZZ_CHECK(site.m_latitude.m_nMinutes >= 0 && site.m_latitude.m_nMinutes < 60);
        FUZZ_CHECK(site.m_longitude.m_nMinutes >= 0 && site.m_longitude.m_nMinutes < 60);
        ValidateYieldInputs(site, refraction, yield);
    }
    return 0;
}
