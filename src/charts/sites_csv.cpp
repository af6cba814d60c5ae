/*
 * Builds the header and the lines of the sites table; both must get the same weatherRun, or the
 * columns no longer match.
 */
#include "charts/sites_csv.h"

#include "charts/csv.h"

std::u16string SpreadsheetText(const std::u16string& text) {
    // Just the first character counts: "=A1" becomes "'=A1", while "A=1" stays as it is.
    if (!text.empty() && std::u16string_view(u"=+-@\t\r").find(text.front()) != std::u16string_view::npos)
        return u"'" + text;
    return text;
}

std::string SitesCsvHeader(bool weatherRun) {
    return weatherRun ? CsvLine({"line", "name", "yield_kwh", "weather", "poa_global_kwh_m2", "message"})
                      : CsvLine({"line", "name", "yield_kwh", "message"});
}

std::string SiteCsvLine(const SiteRow& row, const SiteResult& result, bool weatherRun) {
    // A missing yield leaves its field empty, which keeps it apart from a yield of zero.
    std::vector<std::string> fields = {std::to_string(row.line), CsvText(SpreadsheetText(row.name)),
                                       result.yield ? CsvNumber(*result.yield) : ""};
    if (weatherRun) {
        fields.push_back(CsvText(SpreadsheetText(row.weather)));
        fields.push_back(result.poaGlobal ? CsvNumber(*result.poaGlobal) : "");
    }
    fields.push_back(CsvText(result.message));
    return CsvLine(fields);
}
