// heliora-cli weather FILE: what a weather file is, or its records as the runs take them.
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>

#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "cli/command_line.h"
#include "project/text.h"
#include "weather/extra_columns.h"
#include "weather/series_gaps.h"
#include "weather/weather_file.h"

namespace {

// "2019-06-21T10:30:00Z".
std::string IsoUtc(UtcSeconds instant) {
    // The whole instant is rounded before it is split into fields, so a fraction carries over:
    // 10:29:59.7 prints as 10:30:00. Rounding the second field alone would print 60 there.
    const CivilTime t = SecondsToCivil(std::round(instant));
    return FormatUtf8("%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day, t.hour, t.minute,
                      static_cast<int>(t.second));
}

// The calendar years the file's records stand in (UTC).
std::vector<int> YearsOf(const WeatherFile& file) {
    // The set drops repeated years and sorts them, so the list ascends whatever the order of the
    // records.
    std::set<int> years;
    for (const WeatherRecord& record : file.m_aRecords) years.insert(SecondsToCivil(record.sun).year);
    return {years.begin(), years.end()};
}

// Who made the file's data: the service or dataset its format belongs to.
std::string SourceOf(const WeatherFile& file) {
    const std::pair<std::u16string_view, const char*> sources[] = {
        {u"CAMS radiation", "CAMS"},  {u"EPW", "EnergyPlus"}, {u"NSRDB PSM", "NSRDB"},
        {u"PVGIS CSV", "PVGIS"},      {u"PVGIS JSON", "PVGIS"}, {u"PVGIS series", "PVGIS"},
        {u"SolarAnywhere", "SolarAnywhere"}, {u"TMY2", "NREL"}, {u"TMY3", "NREL"}};
    for (const auto& [format, source] : sources)
        if (file.m_strFormat == format) return source;
    // A format must equal an entry above exactly to get its source; one without an entry ends
    // here, so a new service's format needs its own row.
    return "measured";
}

// The series' gaps, each from its first to its last missing record at the instant such a
// record's sun would be taken at (the file's usual offset from stamp to instant).
nlohmann::ordered_json GapsOf(const WeatherFile& file) {
    nlohmann::ordered_json gaps = nlohmann::ordered_json::array();
    // The gaps are kept as record stamps, so the same offset in seconds moves both ends: with
    // 1800, a gap from 10:00 to 12:00 is reported as 10:30 to 12:30.
    const double offset = UsualSunOffset(file);
    for (const auto& [from, to] : file.m_aGaps)
        gaps.push_back({{"from_utc", IsoUtc(from + offset)}, {"to_utc", IsoUtc(to + offset)}});
    return gaps;
}

// Serves both --json and the plain summary, which reads first_utc, last_utc, gaps and columns back
// by key; renaming one of these keys means changing RunWeatherCommand too.
nlohmann::ordered_json Description(const WeatherFile& file) {
    // The file must hold at least one record, because front() and back() are taken below without a
    // check.
    const std::vector<WeatherRecord>& records = file.m_aRecords;
    nlohmann::ordered_json columns = nlohmann::ordered_json::array();
    for (const int extra : ExtraColumnsPresent(file)) columns.push_back(ExtraName(extra));
    // ordered_json keeps the keys in the order written here. A file without a time zone gets null,
    // the value of a default-made json, rather than a 0 that would read as UTC.
    nlohmann::ordered_json json = {{"format", ToUtf8(file.m_strFormat)},
                                   {"source", SourceOf(file)},
                                   {"latitude", file.m_dLatitude},
                                   {"longitude", file.m_dLongitude},
                                   {"elevation", file.m_dElevation},
                                   {"time_zone_hours", file.m_optZoneHours ? nlohmann::ordered_json(*file.m_optZoneHours)
                                                                           : nlohmann::ordered_json()},
                                   {"step_minutes", file.m_dStepMinutes},
                                   {"typical", file.m_bTypical},
                                   {"first_utc", IsoUtc(records.front().sun)},
                                   {"last_utc", IsoUtc(records.back().sun)},
                                   {"records", records.size()},
                                   {"years", YearsOf(file)},
                                   {"label", ToUtf8(file.m_strLabel)},
                                   {"gaps", GapsOf(file)},
                                   {"columns", columns}};
    // Made as an array explicitly, so that a file without warnings gives [] and not null.
    nlohmann::ordered_json warnings = nlohmann::ordered_json::array();
    for (const std::u16string& warning : file.m_aWarnings) warnings.push_back(ToUtf8(warning));
    json["warnings"] = warnings;
    return json;
}

// The records as the runs take them: each at the instant its sun is taken at, then the
// optional columns the file gives (NA where a record has none).
std::string RecordsCsv(const WeatherFile& file) {
    // Taken once for the header and the rows, which keeps each value under its own column name.
    const std::vector<int> extras = ExtraColumnsPresent(file);
    std::string out = "time_utc,ghi,dni,dhi,temp_air,wind_speed";
    for (const int extra : extras) out += std::string(",") + ExtraName(extra);
    out += '\n';
    // Counted by index because the extra columns lie in arrays beside the records, entry i
    // belonging to record i.
    for (size_t i = 0; i < file.m_aRecords.size(); ++i) {
        const WeatherRecord& r = file.m_aRecords[i];
        out += IsoUtc(r.sun) + ',' + FormatDouble(r.ghi, 10) + ',' + FormatDouble(r.dni, 10) + ',' +
               FormatDouble(r.dhi, 10) + ',' + FormatDouble(r.airTemperature, 10) + ',' + FormatDouble(r.windSpeed, 10);
        for (const int extra : extras) {
            // Albedo is a field of the record itself; the other extras are stored one place below
            // their number, so extra 3 is read from m_aExtras[2].
            const double value = extra == EXTRA_ALBEDO ? r.albedo : file.m_aExtras[extra - 1][i];
            // NaN marks a value the record lacks. The row still gets its comma and NA, so the
            // column count stays equal to the header's.
            out += ',' + (std::isnan(value) ? std::string("NA") : FormatDouble(value, 10));
        }
        out += '\n';
    }
    return out;
}

}  // namespace

// Reads FILE either as a known weather format or, when table options are given, as a measured
// table; both readers yield the same WeatherFile, so the three outputs below don't depend on which
// one ran.
int RunWeatherCommand(std::vector<std::string> args) {
    const char* usage =
        "usage: heliora-cli weather FILE [--json | --csv]\n"
        "       heliora-cli weather TABLE --columns time=C,ghi=C,dni=C,dhi=C[,temp_air=C][,wind_speed=C][,albedo=C]\n"
        "         --time-zone Z --label start|middle|end --site LAT,LON,ELEVATION [--temp-air T] [--wind-speed W] [--json | --csv]";
    std::vector<std::string> valued = kTableOptions;
    valued.push_back("site");
    const CommandLine line(usage, args, valued, {"json", "csv"});
    // Exactly one file name is needed, as front() is taken from the list below, and only one
    // output form can be chosen.
    if (line.Positional().size() != 1 || (line.IsSet("json") && line.IsSet("csv"))) line.Refuse();
    std::optional<TableReading> table = TableReadingOf(line);
    // The table options and --site must come together or not at all: a known format given --site
    // is refused just like a table without it. The dereferences of the site value below rely on
    // this.
    if (table.has_value() != line.IsSet("site")) throw UsageError{"a measured table needs --site LAT,LON,ELEVATION, and only it"};
    if (table) {
        const std::vector<std::string> site = CommaFields(*line.Value("site"));
        if (site.size() != 3) throw UsageError{"--site takes LAT,LON,ELEVATION, not '" + *line.Value("site") + "'"};
        table->latitude = NumberOption(site[0], 0, -90, 90, "--site's latitude");
        table->longitude = NumberOption(site[1], 0, -180, 180, "--site's longitude");
        table->elevation = NumberOption(site[2], 0, kMinElevation, kMaxElevation, "--site's elevation");
    }
    const std::optional<WeatherFile> file =
        table ? ReadTableReporting(line.Positional().front(), *table) : ReadWeatherReporting(line.Positional().front());
    if (!file) return kExitError;
    // Handled before the description is built, since the CSV has only records: gaps and warnings
    // appear in the other two forms.
    if (line.IsSet("csv")) {
        std::cout << RecordsCsv(*file);
        return kExitOk;
    }
    const nlohmann::ordered_json json = Description(*file);
    if (line.IsSet("json")) {
        std::cout << json.dump(2) << '\n';
        return kExitOk;
    }
    std::cout << ToUtf8(file->m_strFormat) << ", " << ToUtf8(SiteText(file->m_dLatitude, file->m_dLongitude))
              << FormatUtf8(", %.0f m", file->m_dElevation) << '\n'
              << FormatUtf8("%zu records every %g minutes, ", file->m_aRecords.size(), file->m_dStepMinutes)
              << json["first_utc"].get<std::string>() << " … " << json["last_utc"].get<std::string>()
              << (file->m_bTypical ? ", a typical year" : "") << '\n';
    // The json is const, so [] cannot add a missing key and each key read here must be set by
    // Description. One gap prints "1 gap, from …", three print "3 gaps, the first from …".
    if (const auto& gaps = json["gaps"]; !gaps.empty())
        std::cout << FormatUtf8("%zu %s from %s to %s", gaps.size(), gaps.size() == 1 ? "gap," : "gaps, the first",
                                gaps[0]["from_utc"].get<std::string>().c_str(), gaps[0]["to_utc"].get<std::string>().c_str())
                  << '\n';
    if (!json["columns"].empty()) {
        std::string names;
        // The separator is chosen before the name is added: nothing ahead of the first name, a
        // comma and a space ahead of the later ones.
        for (const auto& name : json["columns"]) names += (names.empty() ? "" : ", ") + name.get<std::string>();
        std::cout << "Optional columns: " << names << '\n';
    }
    for (const std::u16string& warning : file->m_aWarnings) std::cout << ToUtf8(warning) << '\n';
    return kExitOk;
}
