/*
 * Turns numbers and text into CSV fields, which CsvLine joins as given, so text must pass through
 * CsvText first.
 */
#include "charts/csv.h"

#include <charconv>

#include "project/text.h"

std::string CsvNumber(double value) {
    char buffer[32];
    // Ten digits with sign, point and exponent stay far below 32 characters, so the conversion
    // cannot run out of room.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
    return std::string(buffer, result.ptr);
}

std::string CsvText(std::u16string_view text) {
    const std::string utf8 = ToUtf8(text);
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
    std::string quoted = "\"";
    for (const char c : utf8) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string CsvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + fields[i];
    return line + '\n';
}
