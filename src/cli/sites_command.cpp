// heliora-cli yield --sites: the yield of many sites with the other parameters of one project.
#include <algorithm>
#include <atomic>
#include <iostream>
#include <thread>

#include "charts/csv.h"
#include "project/file_reading.h"
#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "project/sites_table.h"
#include "charts/yield_view.h"
#include "project/text.h"
#include "charts/sun_workspace.h"
#include "yield/yield_calc.h"
#include "yield/yield_validation.h"

namespace {

struct SiteResult {
    std::optional<double> yield;  // kWh
    std::u16string message;       // why the site has no yield
};

// Messages on one line: each message's line breaks become spaces, messages are joined by "; ".
std::u16string OneLine(const std::vector<std::u16string>& messages) {
    std::u16string text;
    for (const std::u16string& message : messages) {
        if (!text.empty()) text += u"; ";
        text += message;
    }
    std::replace(text.begin(), text.end(), u'\n', u' ');
    return text;
}

SiteResult RunSite(const SiteRow& row, const CProjectData& project, int kind) {
    if (!row.error.empty()) return {std::nullopt, OneLine({row.error})};
    CAParam site = project.m_AParam;
    CRParam refraction = project.m_RParam;
    CYParam yield = project.m_YParam;
    ApplySiteRow(row, site, yield);
    const YieldValidation validation = ValidateYieldInputs(site, refraction, yield);
    if (!validation.Ok()) return {std::nullopt, OneLine(validation.m_aMessages)};
    ShowConfiguration(yield);
    // The sites share the cores: each run keeps to its own thread.
    CYieldCalc calc({site, refraction, yield, project.m_aCurveSamples[CURVE_HORIZON]});
    calc.m_nThreads = 1;
    return {RunYieldKind(calc, kind).m_dYield, u""};
}

}  // namespace

int RunYieldSitesCommand(const std::string& sitesPath, int kind, const ProjectOptions& options) {
    std::u16string error;
    const std::optional<std::string> content = ReadRegularFile(sitesPath, kMaxTableFileBytes, error);
    if (!content) {
        PrintMessage(error);
        return kExitError;
    }
    const std::optional<std::vector<SiteRow>> rows = ReadSitesTable(*content, error);
    if (!rows) {
        PrintMessage(error);
        return kExitError;
    }

    StderrMessages messages;
    SunWorkspace workspace(messages);
    if (!PrepareProject(options, workspace)) return kExitError;

    // Every core takes the next site in turn; the results keep the table's order.
    std::vector<SiteResult> results(rows->size());
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        for (size_t i; (i = next++) < rows->size();) results[i] = RunSite((*rows)[i], workspace.m_project, kind);
    };
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, std::max<size_t>(rows->size(), 1));
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& thread : pool) thread.join();

    std::string out = CsvLine({"line", "name", "yield_kwh", "message"});
    bool allRan = true;
    for (size_t i = 0; i < rows->size(); ++i) {
        const SiteResult& result = results[i];
        allRan = allRan && result.yield.has_value();
        out += CsvLine({std::to_string((*rows)[i].line), CsvText((*rows)[i].name),
                        result.yield ? CsvNumber(*result.yield) : "", CsvText(result.message)});
    }
    std::cout << out;
    return allRan ? kExitOk : kExitError;
}
