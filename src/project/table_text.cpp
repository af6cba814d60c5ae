/*
 * Splits CSV and similar text into records, records into fields, and reads fields as names or
 * numbers. ForEachCsvRecord finds where a record ends by counting quotes but leaves them in its
 * text, so that SplitFields can interpret them afterwards. TextLines is the plainer route: it
 * gives no meaning to quotes and ends a line at every line feed.
 */
#include "project/table_text.h"

#include <algorithm>
#include <cctype>

#include "project/text.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr char kBlanks[] = " \t";

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

// The views point into content, so its buffer must outlive them. A line feed at the very end adds
// no empty last line.
std::vector<std::string_view> TextLines(std::string_view content) {
    if (content.substr(0, kBom.size()) == kBom) content.remove_prefix(kBom.size());
    std::vector<std::string_view> lines;
    while (!content.empty()) {
        const size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        content.remove_prefix(end + 1);
    }
    return lines;
}

void ForEachCsvRecord(std::string_view content, const std::function<bool(const TextRecord&)>& take) {
    if (content.substr(0, kBom.size()) == kBom) content.remove_prefix(kBom.size());
    // Reused from record to record, so take has to copy whatever it wants to keep after it
    // returns.
    TextRecord record;
    bool quoted = false;  // the record so far ends inside a quoted field
    int lineNumber = 0;
    while (!content.empty()) {
        const size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        ++lineNumber;
        if (quoted) {
            record.text.append("\n").append(line);
        } else {
            record.text.assign(line);
            record.line = lineNumber;
        }
        // A doubled quote inside a field toggles twice: only the field's own quotes count.
        quoted = quoted != (std::count(line.begin(), line.end(), '"') % 2 == 1);
        if (!quoted && !take(record)) return;
    }
    if (quoted) take(record);  // a quote left open takes the rest of the content
}

std::vector<std::string> SplitFields(std::string_view line, char separator) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // The doubled quote is tested first and consumed as a pair, or its first half would
            // close the field: "a ""b""" gives a "b".
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && Trim(field).empty()) {
            // A quote opens a quoted field only when nothing but blanks came before it, and those
            // are dropped; in 5" pipe it stays an ordinary character.
            field.clear();
            quoted = true;
        } else if (c == separator) {
            fields.emplace_back(Trim(field));
            field.clear();
        } else {
            field += c;
        }
    }
    fields.emplace_back(Trim(field));
    return fields;
}

char CsvSeparatorOf(std::string_view header) { return header.find(';') != std::string_view::npos ? ';' : ','; }

std::string ColumnName(std::string_view field) {
    std::string name(Trim(field.substr(0, field.find_first_of("(["))));
    // tolower is undefined for negative values other than EOF, which bytes beyond ASCII are where
    // char is signed; hence the cast to unsigned char.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return name;
}

bool IsBlankLine(std::string_view line) { return Trim(line).empty(); }

size_t FirstNonBlankLine(const std::vector<std::string_view>& lines) {
    size_t i = 0;
    while (i < lines.size() && IsBlankLine(lines[i])) ++i;
    return i;
}

bool ParseTableNumber(std::string_view field, bool decimalComma, double& value) {
    std::string text(field);
    // Points already there stay, so 1.234,5 turns into 1.234.5, which ParseNumber refuses:
    // thousands separators are not accepted.
    if (decimalComma) std::replace(text.begin(), text.end(), ',', '.');
    return ParseNumber(text, value);
}
