#pragma once

#include <string>
#include <string_view>
#include <vector>

// Writes indented JSON. Doubles get 17 significant digits (null when not finite),
// texts are written as UTF-8 with escapes, lone surrogates as \u escapes.
class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);
    void Value(int value);
    void Value(double value);
    void Value(const std::u16string& text);

    template <class T>
    void Member(std::string_view key, const T& value) {
        Key(key);
        Value(value);
    }

    const std::string& Text() const { return m_text; }

private:
    void BeforeValue();
    void AppendString(const std::u16string& text);
    void Open(char bracket);
    void Close(char bracket);

    std::string m_text;
    std::vector<bool> m_hasElements;  // per open object or array
    bool m_afterKey = false;
};
