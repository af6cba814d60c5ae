#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "weather/weather_file.h"

// The name of an optional column in the normalised table ("pressure", …; "albedo" for
// EXTRA_ALBEDO).
const char* ExtraName(int extra);

// The optional columns a file gives (the ground's albedo first, then the others in their
// order), those that hold at least one value.
std::vector<int> ExtraColumnsPresent(const WeatherFile& file);

// Reads a file's optional columns record by record: each mapped to its place among a
// record's fields and the factor that turns the file's unit into the table's. A field that is
// empty, no number, a missing code or outside the column's physical range is none (NaN).
class ExtraColumnReader {
public:
    struct Named {
        int extra;
        const char* name;  // the file's header's name for it
        double scale = 1;
    };
    // The columns of a header by their names, those it holds.
    static ExtraColumnReader OfHeader(const std::vector<std::string>& header, std::initializer_list<Named> named);
    // The field at `at` (past a record's end: none) as the extra, times `scale`.
    void Map(int extra, size_t at, double scale = 1);
    // The record's albedo and one value of each other mapped column into the file's columns.
    void Take(const std::vector<std::string>& fields, WeatherRecord& record, WeatherFile& file) const;

private:
    struct Column {
        int extra;
        size_t at;
        double scale;
    };
    std::vector<Column> m_columns;
};
