// The number parsers the dialogs, the files and heliora-cli share.
// Invariants: every number they accept or read is finite; what the whole-text parsers
// accept is exactly one decimal number (an integer for ParseInteger) between blanks, and
// its value is the C library's reading of it.
#include <cstdlib>
#include <regex>
#include <string>

#include "fuzz_check.h"
#include "project/text.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const std::regex decimal(R"([ \t\r\n\v\f]*([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)[ \t\r\n\v\f]*)");
    static const std::regex whole(R"([ \t\r\n\v\f]*[+-]?[0-9]+[ \t\r\n\v\f]*)");
    double number = 0;
    if (ParseNumber(text, number)) {
        FUZZ_CHECK(std::isfinite(number));
        std::smatch match;
        FUZZ_CHECK(std::regex_match(text, match, decimal));
        FUZZ_CHECK(number == std::strtod(match[1].str().c_str(), nullptr));
    }
    FUZZ_CHECK(std::isfinite(ParseLeadingNumber(text.c_str())));
    FUZZ_CHECK(std::isfinite(ParseLeadingNumber(FromUtf8(text))));
    int integer = 0;
    if (ParseInteger(text, integer)) FUZZ_CHECK(std::regex_match(text, whole));
    ParseLeadingInteger(FromUtf8(text));
    return 0;
}
