/*
 * Turns horizon profiles from several outside layouts into one list of points with azimuths
 * counted from north, after deciding from the content which layout it has. DetectHorizonFormat
 * runs first, testing the most telling marks before the vaguer ones, and its result selects the
 * parser inside ParseForeignHorizon, which must get the same content because two of the parsers
 * rely on what detection already checked. The parsers share no state and are all or nothing: the
 * first bad row sets the error text and drops the points read so far. Points keep the file's order
 * and remember their line or entry; nothing is sorted or merged here.
 */
#include "solar/horizon_formats.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "project/table_text.h"
#include "project/text.h"

namespace {

// The words of a column name: runs of letters and digits (bytes of UTF-8 letters count).
std::vector<std::string> Words(const std::string& name) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : name) {
        // The cast matters: isalnum is undefined for a negative char, which UTF-8 bytes are where
        // char is signed. Keeping bytes from 0x80 up holds "höhe" together as one word.
        if (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    // A name rarely ends in a separator, so its last word is still pending here.
    if (!word.empty()) words.push_back(word);
    return words;
}

// True when one whole word equals a candidate, so "az" matches "az_deg" but not "hazard". The
// comparison is case-sensitive and the candidates are lower case.
bool HasWord(const std::string& name, std::initializer_list<const char*> candidates) {
    const std::vector<std::string> words = Words(name);
    return std::any_of(words.begin(), words.end(), [&](const std::string& word) {
        return std::any_of(candidates.begin(), candidates.end(), [&](const char* c) { return word == c; });
    });
}

// Column names compared by whole words (lower case, units dropped): "horizon_azimuth" is
// an azimuth, not a horizon height.
bool IsAzimuthColumn(const std::string& name) {
    // "a" counts only as the entire name; as a word in the list it would also claim names such as
    // "height a".
    return name == "a" || HasWord(name, {"azimuth", "azimut", "az", "bearing"});
}

bool IsElevationColumn(const std::string& name) {
    // "h_hor" has to be compared as a whole, because Words splits it into "h" and "hor", neither
    // of which is a candidate.
    return name == "h_hor" ||
           HasWord(name, {"elevation", "angle", "angles", "altitude", "alt", "height", "höhe", "el"});
}

// A column without a name, or a table's row index.
bool IsSkippedColumn(const std::string& name) { return name.empty() || name == "index"; }

// The two numbers at the start of a line of PVGIS's basic output (tab or blank separated).
bool TwoNumbers(std::string_view line, double& first, double& second) {
    // Reading stops after two tokens, so anything further on the line is ignored. With fewer than
    // two tokens the result is false and the outputs are not set.
    std::vector<std::string> tokens;
    size_t at = 0;
    while (tokens.size() < 2) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) break;
        // For a token that reaches the end of the line the search gives npos, which min turns into
        // the line's length.
        const size_t end = std::min(line.find_first_of(" \t", at), line.size());
        tokens.emplace_back(line.substr(at, end - at));
        at = end;
    }
    return tokens.size() == 2 && ParseTableNumber(tokens[0], false, first) && ParseTableNumber(tokens[1], false, second);
}

// PVGIS's basic output as PVGIS writes it: every line two numbers, the azimuths ascending
// from -180 on the first line to 180 on the last. (The program's own lines may hold an
// azimuth below 0 too, so that less would take them for PVGIS's.)
bool IsPvgisBasic(const std::vector<std::string_view>& lines) {
    std::vector<double> azimuths;
    for (const std::string_view line : lines) {
        if (IsBlankLine(line)) continue;
        double azimuth, height;
        if (!TwoNumbers(line, azimuth, height)) return false;
        // Equal azimuths fail as well: the order must be strictly ascending.
        if (!azimuths.empty() && azimuth <= azimuths.back()) return false;
        azimuths.push_back(azimuth);
    }
    // The size test comes first so that front and back are never taken from an empty list. Lines
    // starting at 0 and ending at 350 fail here and stay the program's own.
    return azimuths.size() >= 2 && azimuths.front() == -180 && azimuths.back() == 180;
}

// The PVGIS text table's header line: tab-separated fields that include A and H_hor.
std::optional<size_t> PvgisHeader(const std::vector<std::string_view>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find('\t') == std::string_view::npos) continue;
        // Fields must equal A and H_hor exactly, including case; their order and any further
        // columns do not matter.
        const std::vector<std::string> fields = SplitFields(lines[i], '\t');
        if (std::count(fields.begin(), fields.end(), "A") && std::count(fields.begin(), fields.end(), "H_hor")) return i;
    }
    return std::nullopt;
}

std::u16string LineError(int line, const std::string& reason) {
    return FormatText("Error in line %d:\n%s", line, reason.c_str());
}

// PVGIS counts the azimuth from south, west positive; the program from north through east.
double FromSouthBased(double azimuth) { return azimuth + 180; }

std::optional<std::vector<HorizonFilePoint>> ParsePvgisJson(const std::string& content, std::u16string& error) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(content);
    } catch (const nlohmann::json::exception& fault) {
        // A syntax error knows the byte where it was found: its line is named.
        const auto* syntax = dynamic_cast<const nlohmann::json::parse_error*>(&fault);
        const size_t end = syntax ? std::min<size_t>(syntax->byte, content.size()) : content.size();
        error = LineError(static_cast<int>(std::count(content.begin(), content.begin() + end, '\n')) + 1,
                          "The file is not valid JSON.");
        return std::nullopt;
    }
    const nlohmann::json* profile = nullptr;
    // Each level is tested before it is indexed: a string key on an array would throw outside the
    // try block above.
    if (document.is_object() && document.contains("outputs") && document["outputs"].is_object() &&
        document["outputs"].contains("horizon_profile"))
        profile = &document["outputs"]["horizon_profile"];
    // An empty list passes and yields no points, without an error.
    if (!profile || !profile->is_array()) {
        error = u"The JSON file holds no list outputs.horizon_profile.";
        return std::nullopt;
    }
    std::vector<HorizonFilePoint> points;
    int entry = 0;
    for (const nlohmann::json& item : *profile) {
        ++entry;
        const auto number = [&item](const char* key) -> std::optional<double> {
            if (!item.is_object() || !item.contains(key) || !item[key].is_number()) return std::nullopt;
            return item[key].get<double>();
        };
        const std::optional<double> a = number("A"), h = number("H_hor");
        // The range is written as a negated "inside" test so that NaN would fail too. The height
        // only has to be finite.
        if (!a || !h || !(*a >= -180 && *a <= 180) || !std::isfinite(*h)) {
            error = FormatText("Error in entry %d of outputs.horizon_profile:\n"
                               "A (-180 ... 180) and H_hor must be numbers.",
                               entry);
            return std::nullopt;
        }
        // A = -180 becomes 0 and A = 180 becomes 360: both ends are north, and 360 is not folded
        // back to 0.
        points.push_back({FromSouthBased(*a), *h, entry});
    }
    return points;
}

std::optional<std::vector<HorizonFilePoint>> ParsePvgisText(const std::vector<std::string_view>& lines,
                                                            std::u16string& error) {
    // Needs lines in which PvgisHeader finds a header, since the result is used unchecked;
    // detection returns kPvgisText only after finding one.
    const size_t header = *PvgisHeader(lines);
    const std::vector<std::string> names = SplitFields(lines[header], '\t');
    const size_t a = std::find(names.begin(), names.end(), "A") - names.begin();
    const size_t h = std::find(names.begin(), names.end(), "H_hor") - names.begin();
    std::vector<HorizonFilePoint> points;
    // The table runs to the first line that does not begin with a number: the notes follow.
    for (size_t i = header + 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = SplitFields(lines[i], '\t');
        double first;
        if (!ParseTableNumber(fields[0], false, first)) break;
        const int line = static_cast<int>(i) + 1;
        double azimuth, height;
        // The field count is tested before indexing. A short row that starts with a number is
        // therefore an error, not the end of the table.
        if (std::max(a, h) >= fields.size() || !ParseTableNumber(fields[a], false, azimuth) ||
            !ParseTableNumber(fields[h], false, height) || !(azimuth >= -180 && azimuth <= 180)) {
            error = LineError(line, "A (-180 ... 180) and H_hor must be numbers.");
            return std::nullopt;
        }
        points.push_back({FromSouthBased(azimuth), height, line});
    }
    return points;
}

std::optional<std::vector<HorizonFilePoint>> ParsePvgisBasic(const std::vector<std::string_view>& lines,
                                                             std::u16string& error) {
    std::vector<HorizonFilePoint> points;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (IsBlankLine(lines[i])) continue;
        double azimuth = 0, height = 0;
        // The result is not tested because detection chose this format only after every non-blank
        // line gave two numbers.
        TwoNumbers(lines[i], azimuth, height);
        if (!(azimuth >= -180 && azimuth <= 180)) {
            error = LineError(static_cast<int>(i) + 1, "A (-180 ... 180) and H_hor must be numbers.");
            return std::nullopt;
        }
        points.push_back({FromSouthBased(azimuth), height, static_cast<int>(i) + 1});
    }
    return points;
}

std::optional<std::vector<HorizonFilePoint>> ParseCsv(const std::vector<std::string_view>& lines,
                                                      std::u16string& error) {
    const size_t header = FirstNonBlankLine(lines);
    const char separator = CsvSeparatorOf(lines[header]);
    const std::vector<std::string> names = SplitFields(lines[header], separator);
    // The number of columns stands for "not found yet", as no valid index can equal it.
    size_t azimuthColumn = names.size(), elevationColumn = names.size();
    for (size_t c = 0; c < names.size(); ++c) {
        const std::string name = ColumnName(names[c]);
        if (IsSkippedColumn(name)) continue;
        // The first match wins, and azimuth is tried first, so a leading "azimuth angle" is taken
        // as the azimuth although "angle" is also an elevation word. For an unnamed column
        // followed by horizon_azimuth and horizon_angles the result is 1 and 2.
        if (azimuthColumn == names.size() && IsAzimuthColumn(name))
            azimuthColumn = c;
        else if (elevationColumn == names.size() && IsElevationColumn(name))
            elevationColumn = c;
    }
    if (azimuthColumn == names.size() || elevationColumn == names.size()) {
        error = LineError(static_cast<int>(header) + 1, "The header must name an azimuth and an elevation column.");
        return std::nullopt;
    }
    // PVGIS's own names, in a table a spreadsheet saved again: the azimuth counts from south.
    const bool southBased = azimuthColumn < names.size() && ColumnName(names[azimuthColumn]) == "a" &&
                            ColumnName(names[elevationColumn]) == "h_hor";
    std::vector<HorizonFilePoint> points;
    for (size_t i = header + 1; i < lines.size(); ++i) {
        if (IsBlankLine(lines[i])) continue;
        const std::vector<std::string> fields = SplitFields(lines[i], separator);
        double azimuth, elevation;
        // Decimal commas are allowed only with semicolons: "90,5;3,2" is two fields, while in a
        // comma file the same commas separate fields.
        if (std::max(azimuthColumn, elevationColumn) >= fields.size() ||
            !ParseTableNumber(fields[azimuthColumn], separator == ';', azimuth) ||
            !ParseTableNumber(fields[elevationColumn], separator == ';', elevation)) {
            error = LineError(static_cast<int>(i) + 1, "Azimuth and elevation must be numbers.");
            return std::nullopt;
        }
        // Only azimuths from south are held to this range; those from north are passed on as read,
        // neither checked nor wrapped.
        if (southBased && !(azimuth >= -180 && azimuth <= 180)) {
            error = LineError(static_cast<int>(i) + 1, "A (-180 ... 180) and H_hor must be numbers.");
            return std::nullopt;
        }
        // -90 from south becomes 90, east; a value of 90 from north stays 90.
        points.push_back({southBased ? FromSouthBased(azimuth) : azimuth, elevation, static_cast<int>(i) + 1});
    }
    return points;
}

}  // namespace

HorizonFormat DetectHorizonFormat(const std::string& content, const std::string& path) {
    // The program's own extension: its lines whatever they look like.
    if (path.size() >= 4 && std::equal(path.end() - 4, path.end(), ".hor", [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
        }))
        return HorizonFormat::kOwn;
    const std::vector<std::string_view> lines = TextLines(content);
    const size_t header = FirstNonBlankLine(lines);
    // Equal positions mean that the first character after the blanks is the opening brace. A file
    // starting with a bracket is not taken for JSON.
    if (header < lines.size() && lines[header].find_first_not_of(" \t") == lines[header].find('{'))
        return HorizonFormat::kPvgisJson;
    // Tested before CSV, so that a comma in the site information above the table cannot turn it
    // into a CSV file.
    if (PvgisHeader(lines)) return HorizonFormat::kPvgisText;
    // A CSV header: separators, and a first field that is no number (a .hor line's is).
    if (header < lines.size() && lines[header].find_first_of(",;") != std::string_view::npos) {
        double number;
        // "azimuth,elevation" starts with a word and is CSV; "0,10" starts with a number and goes
        // on to the tests below.
        if (!ParseTableNumber(SplitFields(lines[header], CsvSeparatorOf(lines[header]))[0], false, number))
            return HorizonFormat::kCsv;
    }
    // Comes late because it has only the numbers to go by, and the program's own lines can look
    // alike.
    if (IsPvgisBasic(lines)) return HorizonFormat::kPvgisBasic;
    return HorizonFormat::kOwn;
}

std::optional<std::vector<HorizonFilePoint>> ParseForeignHorizon(HorizonFormat format, const std::string& content,
                                                                  std::u16string& error) {
    // The error text is written only on failure. kOwn leaves the switch for the message below,
    // since its lines are not parsed here.
    switch (format) {
        case HorizonFormat::kPvgisJson:
            return ParsePvgisJson(content, error);
        case HorizonFormat::kPvgisText:
            return ParsePvgisText(TextLines(content), error);
        case HorizonFormat::kPvgisBasic:
            return ParsePvgisBasic(TextLines(content), error);
        case HorizonFormat::kCsv:
            return ParseCsv(TextLines(content), error);
        case HorizonFormat::kOwn:
            break;
    }
    error = u"Not a horizon file of another tool.";
    return std::nullopt;
}
