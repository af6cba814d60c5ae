// The number parsers the dialogs, the files and heliora-cli share.
// Invariants: every number they accept or read is finite.
#include <string>

#include "fuzz_check.h"
#include "project/text.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    double number = 0;
    if (ParseNumber(text, number)) FUZZ_CHECK(std::isfinite(number));
    FUZZ_CHECK(std::isfinite(ParseLeadingNumber(text.c_str())));
    FUZZ_CHECK(std::isfinite(ParseLeadingNumber(FromUtf8(text))));
    int integer = 0;
    ParseInteger(text, integer);
    ParseLeadingInteger(FromUtf8(text));
    return 0;
}
