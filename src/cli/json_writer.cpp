/*
 * Builds JSON text in one string as the calls arrive, with a stack of flags, one per open object
 * or array, that tells whether a comma is due. Every key, value and opening bracket first passes
 * through BeforeValue, which places the separator and the indent. Calls must nest properly, and
 * inside an object each value needs a Key before it.
 */
#include "cli/json_writer.h"

#include <cmath>
#include <cstdio>

#include "cli/cli_common.h"
#include "project/text.h"

namespace {

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

void JsonWriter::BeforeValue() {
    // A value after its key stays on the key's line; the key has already placed the comma and the
    // indent.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_hasElements.empty()) return;
    if (m_hasElements.back()) m_text += ',';
    m_hasElements.back() = true;
    m_text += '\n';
    // Two spaces per open level: a member of the outermost object is indented by 2, one nested
    // inside it by 4.
    m_text.append(2 * m_hasElements.size(), ' ');
}

void JsonWriter::Open(char bracket) {
    BeforeValue();
    m_text += bracket;
    m_hasElements.push_back(false);
}

void JsonWriter::Close(char bracket) {
    // Needs an open level. An empty one closes on the same line, as "{}"; otherwise the bracket
    // goes on its own line at the outer level's indent, hence the pop before the append.
    const bool hadElements = m_hasElements.back();
    m_hasElements.pop_back();
    if (hadElements) {
        m_text += '\n';
        m_text.append(2 * m_hasElements.size(), ' ');
    }
    m_text += bracket;
    if (m_hasElements.empty()) m_text += '\n';
}

void JsonWriter::BeginObject() { Open('{'); }
void JsonWriter::EndObject() { Close('}'); }
void JsonWriter::BeginArray() { Open('['); }
void JsonWriter::EndArray() { Close(']'); }

void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    AppendString(std::u16string(key.begin(), key.end()));
    m_text += ": ";
    m_afterKey = true;
}

void JsonWriter::Value(int value) {
    BeforeValue();
    m_text += std::to_string(value);
}

void JsonWriter::Value(double value) {
    BeforeValue();
    // JSON has no notation for NaN or infinity.
    m_text += std::isfinite(value) ? FormatDouble(value) : "null";
}


void JsonWriter::Value(const std::u16string& text) {
    BeforeValue();
    AppendString(text);
}

void JsonWriter::AppendString(const std::u16string& text) {
    m_text += '"';
    size_t plainStart = 0;  // start of the run of units that go out as UTF-8
    auto flush = [&](size_t end) { m_text += ToUtf8(std::u16string_view(text).substr(plainStart, end - plainStart)); };
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A complete surrogate pair stays in the plain run, since both halves are needed to form
        // one UTF-8 character.
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            ++i;
            continue;
        }
        const bool quote = unit == u'"' || unit == u'\\';
        if (!quote && unit >= 0x20 && !IsHighSurrogate(unit) && !IsLowSurrogate(unit)) continue;
        flush(i);
        char escape[8];
        if (quote)
            std::snprintf(escape, sizeof escape, "\\%c", static_cast<char>(unit));
        else
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
        m_text += escape;
        plainStart = i + 1;
    }
    flush(text.size());
    m_text += '"';
}
