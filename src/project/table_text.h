#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Reading text tables that other programs write (CSV, tab-separated): lines, fields and
// column names.

// The content's lines without their line ends (LF or CR LF); a UTF-8 byte-order mark at
// the start is dropped.
std::vector<std::string_view> TextLines(std::string_view content);

// A record of a CSV table and the line it starts on (from 1).
struct TextRecord {
    std::string text;
    int line = 0;
};

// Hands each record of a CSV content (RFC 4180) to `take`, in order, until it returns false:
// its lines, except that a line break inside a quoted field belongs to the field (as a line
// feed) and the record goes on. A UTF-8 byte-order mark at the start is dropped. One record
// is held at a time, whatever the content's size.
void ForEachCsvRecord(std::string_view content, const std::function<bool(const TextRecord&)>& take);

// The fields of a line, blanks around each trimmed; a field in double quotes may hold the
// separator, and "" inside it stands for one quote.
std::vector<std::string> SplitFields(std::string_view line, char separator);

// The separator of a CSV table, told by its header line: a semicolon where it holds one,
// otherwise a comma.
char CsvSeparatorOf(std::string_view header);

// A column name compared loosely: lower case, a unit in brackets and blanks around dropped
// ("Azimuth (deg)" is "azimuth").
std::string ColumnName(std::string_view field);

bool IsBlankLine(std::string_view line);
// The index of the first line that holds more than blanks, or the number of lines.
size_t FirstNonBlankLine(const std::vector<std::string_view>& lines);

// A field holding one finite decimal number (see ParseNumber); with decimalComma a comma
// stands for the decimal point, as semicolon-separated tables write it.
bool ParseTableNumber(std::string_view field, bool decimalComma, double& value);
