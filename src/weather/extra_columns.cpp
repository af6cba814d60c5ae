/*
 * Maps a weather file's optional columns to field positions and turns each record's text fields
 * into range-checked numbers. The mapping is built once, from header names or explicit positions,
 * and then applied to record after record. Albedo is stored in the record itself, the other extras
 * in the file's parallel columns, and both use NaN for no value.
 */
#include "weather/extra_columns.h"

#include <algorithm>
#include <cmath>

#include "project/table_text.h"

namespace {

struct ExtraKind {
    const char* name;
    double lo, hi;  // the physical range in the table's unit
};

// In the normalised table's units: albedo 0 … 1, pressure hPa, precipitable water cm,
// relative humidity %, dew point °C, precipitation mm an interval, snow depth cm, snowfall cm
// an interval. The ranges leave out the files' missing codes (999, 9999, −9900).
constexpr ExtraKind kKinds[] = {{"albedo", 0, 1},
                                {"pressure", 300, 1100},
                                {"precipitable_water", 0, 15},
                                {"relative_humidity", 0, 100},
                                {"temp_dew", -90, 40},
                                {"precipitation", 0, 500},
                                {"snow_depth", 0, 900},
                                {"snowfall", 0, 500}};
// Rows are indexed by the extra's number: row 0 is the albedo, and row e + 1 describes
// m_aExtras[e].
static_assert(std::size(kKinds) == EXTRA_COUNT + 1);

}  // namespace

const char* ExtraName(int extra) { return kKinds[extra].name; }

std::vector<int> ExtraColumnsPresent(const WeatherFile& file) {
    std::vector<int> present;
    const auto given = [](double value) { return !std::isnan(value); };
    if (std::any_of(file.m_aRecords.begin(), file.m_aRecords.end(), [&](const WeatherRecord& r) { return given(r.albedo); }))
        present.push_back(EXTRA_ALBEDO);
    for (int e = 0; e < EXTRA_COUNT; ++e)
        if (std::any_of(file.m_aExtras[e].begin(), file.m_aExtras[e].end(), given)) present.push_back(e + 1);
    return present;
}

// Names must match exactly; the first match wins, and a name the header lacks adds no mapping.
ExtraColumnReader ExtraColumnReader::OfHeader(const std::vector<std::string>& header, std::initializer_list<Named> named) {
    ExtraColumnReader reader;
    for (const Named& column : named)
        if (const auto found = std::find(header.begin(), header.end(), column.name); found != header.end())
            reader.Map(column.extra, static_cast<size_t>(found - header.begin()), column.scale);
    return reader;
}

void ExtraColumnReader::Map(int extra, size_t at, double scale) { m_columns.push_back({extra, at, scale}); }

// Call once per record: each mapped column other than albedo grows by one value, NaN included,
// which keeps its entries in step with the records.
void ExtraColumnReader::Take(const std::vector<std::string>& fields, WeatherRecord& record, WeatherFile& file) const {
    for (const Column& column : m_columns) {
        const ExtraKind& kind = kKinds[column.extra];
        double value = 0;
        const bool ok = column.at < fields.size() && ParseTableNumber(fields[column.at], false, value);
        value *= column.scale;
        // The range applies after scaling: 101325 at scale 0.01 becomes 1013.25 and passes as
        // pressure, while 9999 at scale 1 becomes NaN.
        const double taken = ok && value >= kind.lo && value <= kind.hi ? value : std::nan("");
        if (column.extra == EXTRA_ALBEDO)
            record.albedo = taken;
        else
            file.m_aExtras[column.extra - 1].push_back(taken);
    }
}
