/*
 * Turns the text of a sites table into rows, and a row into the records of a site and its yield.
 * ReadSitesTable walks the content twice: the first walk reads the header into a map from column
 * to field and counts the sites, the second has ReadRow convert each kept line through that map. A
 * bad header or too many sites refuses the whole table, while a bad line only fills its own row's
 * error. ApplySiteRow is a separate step that does not look at that error.
 */
#include "project/sites_table.h"

#include <algorithm>
#include <cmath>

#include "project/table_text.h"
#include "project/text.h"
#include "project/units.h"

namespace {

// The order carries meaning: the required columns come first, the numbers stand before the texts,
// and kRows, kPanels and kPmpp are adjacent. The two limits below, the titles, the name lists in
// ColumnOf and the pointer arrays in ReadRow rest on it and have to change with it.
enum Column {
    kName, kLatitude, kLongitude, kElevation, kTimeZone,
    kPanelAzimuth, kPanelElevation, kPitch, kRows, kPanels, kPmpp,  // numbers
    kWeather, kHorizon, kTracker,                                  // texts
    kColumns
};
constexpr int kRequiredColumns = kTimeZone + 1;
constexpr int kFirstText = kWeather;
const char* const kColumnTitles[kColumns] = {"name",   "latitude", "longitude",     "elevation",       "time zone",
                                             "panel azimuth", "panel elevation", "pitch", "rows", "panels",
                                             "pmpp",   "weather",  "horizon",       "tracker"};

// The column a header field names, or kColumns.
int ColumnOf(std::string_view field) {
    std::string name = ColumnName(field);
    // ColumnName has already lowered the case and cut the unit, so "Panel_Azimuth (deg)" arrives
    // here as "panel_azimuth" and is looked up as "panelazimuth".
    std::erase_if(name, [](char c) { return c == ' ' || c == '_' || c == '-'; });
    // One list for each Column value, in the enum's order, since the loop below indexes it with
    // the enum. A spelling matches only if it is written in lower case without blanks, underscores
    // or hyphens.
    const std::vector<std::vector<const char*>> names = {
        {"name", "site", "sitename"},
        {"latitude", "lat"},
        {"longitude", "lon", "lng", "long"},
        {"elevation", "altitude", "height", "elev"},
        {"timezone", "tz", "utcoffset"},
        {"panelazimuth", "azimuth"},
        {"panelelevation", "paneltilt", "tilt"},
        {"pitch", "rowpitch"},
        {"rows"},
        {"panels", "panelsperrow"},
        {"pmpp"},
        {"weather", "weatherfile"},
        {"horizon", "horizonfile"},
        {"tracker", "mount"}};
    for (int c = 0; c < kColumns; ++c)
        if (std::find(names[c].begin(), names[c].end(), name) != names[c].end()) return c;
    return kColumns;
}

// Decimal degrees to degrees, whole minutes and the hemisphere (1 for a negative angle).
void SetAngle(double value, CAngle& angle) {
    // The minutes come from the fraction of the magnitude itself, so that they stay within
    // 0 … 59 even where the degrees saturate (far outside any angle the checks accept).
    const double magnitude = std::fabs(value);
    double degrees = std::floor(magnitude);
    // Rounding can give 60, which is then carried into the degrees: 33.999 leaves floor(59.94 +
    // 0.5) = 60 minutes, hence 34° 0′.
    int minutes = SaturatedInt(std::floor((magnitude - degrees) * 60 + 0.5));
    if (minutes == 60) {
        degrees += 1;
        minutes = 0;
    }
    angle.m_nDegrees = SaturatedInt(degrees);
    angle.m_nMinutes = minutes;
    angle.m_nSeconds = 0;
    angle.m_nHemisphere = value < 0 ? 1 : 0;
}

// A line after the header as a site, or the reason it cannot be read in the row's error.
SiteRow ReadRow(const TextRecord& record, char separator, const int* position, bool decimalAngles) {
    SiteRow row;
    row.line = record.line;
    const std::vector<std::string> fields = SplitFields(record.text, separator);
    // Null both when the header lacks the column (position -1) and when this line has too few
    // fields, so the code below treats the two alike.
    const auto field = [&](int column) -> const std::string* {
        const int p = position[column];
        return p >= 0 && p < static_cast<int>(fields.size()) ? &fields[p] : nullptr;
    };
    row.name = field(kName) ? FromUtf8(*field(kName)) : u"";
    std::u16string* const texts[kColumns - kFirstText] = {&row.weather, &row.horizon, &row.tracker};
    for (int column = kFirstText; column < kColumns; ++column)
        if (field(column)) *texts[column - kFirstText] = FromUtf8(*field(column));
    const auto fail = [&](int column, const char* reason) {
        row.error = FormatText("Error in line %d:\nThe %s %s.", row.line, kColumnTitles[column], reason);
    };
    double* const numbers[kRequiredColumns] = {nullptr, &row.latitude, &row.longitude, &row.elevation, &row.timeZone};
    std::optional<int>* const counts[] = {&row.rows, &row.panels, &row.pmpp};
    // Stops at the first failure in the enum's order, not the table's, so the row carries one
    // message and the numbers after it keep their defaults.
    for (int column = kLatitude; column < kFirstText && row.error.empty(); ++column) {
        const std::string* text = field(column);
        if (!text) {
            if (column < kRequiredColumns) fail(column, "is missing");
            continue;
        }
        // An empty required field is not skipped: it goes on to the parser and is reported as not
        // a number.
        if (column >= kRequiredColumns && text->empty()) continue;  // an optional column left empty
        double value;
        const bool angle = column == kPanelAzimuth || column == kPanelElevation;
        // Decimal commas are taken only where a semicolon separates: there "47,5" is 47.5, while
        // in a comma table the same quoted text is refused.
        if (!ParseTableNumber(*text, separator == ';', value)) {
            fail(column, "is not a number");
        } else if (column < kRequiredColumns) {
            *numbers[column] = value;
        } else if (column == kPitch) {
            row.pitch = value;
        } else if (std::fabs(value) > 1e9 || (value != std::floor(value) && !(angle && decimalAngles))) {
            // A count of 2.5 ends here, as does a tilt of 30.5 unless decimalAngles is set. The
            // 1e9 bound keeps the cast to int further down within range.
            fail(column, angle ? "must be a whole number of degrees" : "must be a whole number");
        } else if (angle) {
            (column == kPanelAzimuth ? row.panelAzimuth : row.panelElevation) = value;
        } else {
            *counts[column - kRows] = static_cast<int>(value);
        }
    }
    return row;
}

}  // namespace

std::optional<std::vector<SiteRow>> ReadSitesTable(const std::string& content, std::u16string& error,
                                                   bool decimalAngles, const SitesReading& reading) {
    std::vector<SiteRow> rows;
    bool header = false, refused = false;
    char separator = ',';
    int position[kColumns];
    // -1 marks a column the header has not named; the duplicate check, the check for required
    // columns and ReadRow's lookup rest on it.
    std::fill(position, position + kColumns, -1);
    // The header: each column named once, the required ones there; unknown ones warned of.
    const auto readHeader = [&](const TextRecord& record) {
        separator = CsvSeparatorOf(record.text);
        const std::vector<std::string> titles = SplitFields(record.text, separator);
        std::vector<std::string> unknown;
        for (size_t i = 0; i < titles.size(); ++i) {
            const int column = ColumnOf(titles[i]);
            if (column == kColumns) {
                if (!titles[i].empty()) unknown.push_back("'" + titles[i] + "'");
                continue;
            }
            if (position[column] >= 0) {
                error = FormatText("Error in line %d:\nThe columns '%s' and '%s' both name the %s.", record.line,
                                   titles[position[column]].c_str(), titles[i].c_str(), kColumnTitles[column]);
                return false;
            }
            position[column] = static_cast<int>(i);
        }
        if (std::any_of(position, position + kRequiredColumns, [](int p) { return p < 0; })) {
            error = FormatText("Error in line %d:\nThe header must name the columns name, latitude, longitude, "
                               "elevation and time zone.",
                               record.line);
            return false;
        }
        if (!unknown.empty() && reading.warning) {
            std::string names;
            for (const std::string& name : unknown) names += (names.empty() ? "" : ", ") + name;
            const bool one = unknown.size() == 1;
            *reading.warning = FormatText("Line %d: the sites table's %s %s %s of a site and %s left out.", record.line,
                                          one ? "column" : "columns", names.c_str(), one ? "is no column" : "are no columns",
                                          one ? "is" : "are");
        }
        return true;
    };
    // The header and the count of the sites first, so that a table refused whole builds nothing.
    size_t sites = 0;
    int firstBeyond = 0;
    ForEachCsvRecord(content, [&](const TextRecord& record) {
        if (IsBlankLine(record.text)) return true;
        if (!header) {
            header = true;
            refused = !readHeader(record);
            return !refused;
        }
        // Lines filtered out do not count towards the limit, so a shard of a larger table can
        // still be read.
        if (reading.keep && !reading.keep(record.line)) return true;
        if (++sites > kMaxSites) {
            firstBeyond = record.line;
            return false;
        }
        return true;
    });
    if (firstBeyond) {
        error = FormatText("Error in line %d:\nA sites table holds at most %zu sites; split it into shards "
                           "(--shard K/N takes a part).",
                           firstBeyond, kMaxSites);
        return std::nullopt;
    }
    if (header && !refused) {
        rows.reserve(sites);
        bool pastHeader = false;
        // Has to select the same lines as the first walk for the count to hold, so keep, asked
        // twice about a line, must answer the same both times.
        ForEachCsvRecord(content, [&](const TextRecord& record) {
            if (IsBlankLine(record.text)) return true;
            if (!pastHeader) return pastHeader = true;
            if (!reading.keep || reading.keep(record.line))
                rows.push_back(ReadRow(record, separator, position, decimalAngles));
            return true;
        });
    }
    if (!header) error = u"The sites table is empty.";
    if (!header || refused) return std::nullopt;
    return rows;
}

// Expects a row without an error, since a failed one holds defaults in the numbers not reached.
// Optional values the row lacks leave yield as it was, and the weather, horizon and tracker texts
// are not applied here.
void ApplySiteRow(const SiteRow& row, CAParam& site, CYParam& yield) {
    site.m_strSiteName = row.name;
    SetAngle(row.latitude, site.m_latitude);
    SetAngle(row.longitude, site.m_longitude);
    site.m_dElevation = row.elevation;
    site.m_timeZone.m_nSign = row.timeZone < 0 ? 1 : 0;
    site.m_timeZone.m_dHours = std::fabs(row.timeZone);
    if (row.panelAzimuth) yield.m_nPanelAzimuth = RoundToInt(*row.panelAzimuth);
    if (row.panelElevation) yield.m_nPanelElevation = RoundToInt(*row.panelElevation);
    // Seventeen significant digits bring back the same double when the text is parsed; 0.1 is
    // therefore written as 0.10000000000000001.
    if (row.pitch) yield.m_strPitch = FormatText("%.17g", *row.pitch);
    if (row.rows) yield.m_nRows = *row.rows;
    if (row.panels) yield.m_nPanelsPerRow = *row.panels;
    if (row.pmpp) yield.m_nPmpp = *row.pmpp;
}
