/*
 * Lays out solar access fractions as text columns that line up in a fixed-width font: a
 * 26-character caption, then twelve months and the year at six characters each. TableText joins
 * the lines.
 */
#include "app/solar_access_table.h"

#include "project/calendar.h"
#include "project/text.h"

std::vector<std::u16string> SolarAccessTableLines(const SolarAccessResult& result) {
    std::u16string head = result.fromWeather ? u"Solar access (weather)" : u"Solar access (clear sky)";
    head.resize(26, u' ');
    for (int m = 0; m < 12; ++m) head += FormatText("%6s", kMonthAbbreviations[m]);
    head += u"  Year";
    std::vector<std::u16string> lines = {head};
    const auto row = [&](const char* caption, std::optional<double> (*figure)(const AccessFigures&)) {
        std::u16string line = FormatText("%-26s", caption);
        const auto cell = [&](const AccessFigures& f) {
            const std::optional<double> value = figure(f);
            // A fraction of 0.875 prints as "  87.5"; a missing figure becomes five spaces and a
            // dash, keeping the six-character width.
            line += value ? FormatText("%6.1f", 100 * *value) : u"     \u2013";
        };
        for (const AccessFigures& f : result.months) cell(f);
        cell(result.year);
        lines.push_back(line);
    };
    row("Solar Access %", [](const AccessFigures& f) { return f.solarAccess; });
    row("TOF %", [](const AccessFigures& f) { return f.tof; });
    row("TSRF %", [](const AccessFigures& f) { return f.Tsrf(); });
    return lines;
}

std::u16string TableText(const std::vector<std::u16string>& lines) {
    std::u16string text;
    // The break goes before each line but the first, so the text has no trailing newline.
    for (const std::u16string& line : lines) text += (text.empty() ? u"" : u"\n") + line;
    return text;
}
