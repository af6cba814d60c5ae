// The number parsers the dialogs, the files and heliora-cli share.
// Invariants: every number they accept or read is finite; what the whole-text parsers
// accept is exactly one decimal number (an integer for ParseInteger) between blanks, and
// its value is the C library's reading of it.
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "project/text.h"

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// The number within the text when the text is blanks, one decimal number ([sign] digits
// [. digits] [e [sign] digits], a digit at least before the exponent; integer: digits
// only) and blanks; nothing otherwise. (A scanner, not std::regex, whose recursion
// overflows the stack on long inputs.)
std::optional<std::string> WholeNumber(const std::string& text, bool integer) {
    size_t i = 0;
    while (i < text.size() && Blank(text[i])) ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && Digit(text[i])) ++i, ++digits;
    if (!integer && i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && Digit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (!integer && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        size_t exponent = 0;
        while (i < text.size() && Digit(text[i])) ++i, ++exponent;
        if (exponent == 0) return std::nullopt;
    }
    const size_t end = i;
    while (i < text.size() && Blank(text[i])) ++i;
    if (i != text.size()) return std::nullopt;
    return text.substr(start, end - start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    double number = 0;
    if (ParseNumber(text, number)) {
        FUZZ_CHECK(std::isfinite(number));
        const std::optional<std::string> whole = WholeNumber(text, false);
        FUZZ_CHECK(whole);
        FUZZ_CHECK(number == std::strtod(whole->c_str(), nullptr));
    }
    FUZZ_CHECK(std::isfinite(ParseLeadingNumber(text.c_str())));
    FUZZ_CHECK(std::isfinite(ParseLeadingNumber(FromUtf8(text))));
    int integer = 0;
    if (ParseInteger(text, integer)) FUZZ_CHECK(WholeNumber(text, true));
    FUZZ_CHECK(std::isfinite(ParseFieldNumber(FromUtf8(text))));
    ParseFieldInteger(FromUtf8(text));
    return 0;
}
