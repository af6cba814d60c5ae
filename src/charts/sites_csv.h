#pragma once

#include <string>

#include "project/sites_table.h"
#include "weather/site_batch.h"

// The table of a sites batch as heliora-cli yield --sites writes it: the header, then a line
// a site, "line,name,yield_kwh,message", weather runs with the site's weather file and its
// plane's irradiation before the message ("line,name,yield_kwh,weather,poa_global_kwh_m2,message").
std::string SitesCsvHeader(bool weatherRun);
std::string SiteCsvLine(const SiteRow& row, const SiteResult& result, bool weatherRun);

// A text as the table writes it for a spreadsheet: one that a spreadsheet would take for a
// formula (beginning with =, +, -, @, a tab or a carriage return) gets a leading apostrophe.
std::u16string SpreadsheetText(const std::u16string& text);
