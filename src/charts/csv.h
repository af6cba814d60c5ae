#pragma once

#include <string>
#include <string_view>
#include <vector>

// The charts' data as CSV: UTF-8, comma separated, a header line, a point as the decimal
// separator whatever the locale, numbers with ten significant digits as the command-line
// tables print them.
std::string CsvNumber(double value);
// A text field, quoted where it holds a comma, a quote or a line break.
std::string CsvText(std::u16string_view text);
// The fields joined by commas, with the line feed.
std::string CsvLine(const std::vector<std::string>& fields);
