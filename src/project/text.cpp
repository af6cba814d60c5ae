/*
 * Formats text, converts between UTF-8 and UTF-16, and parses numbers, independently of the
 * process locale where a decimal point is involved. Damaged input to the conversions becomes
 * U+FFFD instead of failing. Decimal parsing first lets ScanDecimal mark the end of an accepted
 * number and then has strtod convert just that stretch. On top of this stand a lenient reading of
 * a leading number, strict parsers that want the whole text to be a number, and field versions
 * that turn a refusal into 0.
 */
#include "project/text.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// The "C" locale, for formatting and parsing whatever locale the process runs in.
locale_t CLocale() {
    // Created at the first call and kept for the life of the process, since callers hold no
    // ownership of it.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return cLocale;
}

std::string FormatArgs(const char* format, va_list args) {
    // The C library formats in the thread's locale: the "C" one for the time of the call.
    const locale_t previous = uselocale(CLocale());
    va_list copy;
    // The first pass, which only measures, uses up its argument list, so it gets a copy and the
    // second pass the original.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // One more than the length for the closing NUL. A negative length, meaning a formatting error,
    // ends as empty text.
    std::vector<char> buffer(length > 0 ? length + 1 : 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    // Restores the thread's own locale; otherwise its later formatting would stay in the "C"
    // locale.
    uselocale(previous);
    return std::string(buffer.data(), length > 0 ? length : 0);
}

}  // namespace

std::string FormatUtf8(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatArgs(format, args);
    va_end(args);
    return text;
}

std::u16string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = FormatArgs(format, args);
    va_end(args);
    return FromUtf8(text);
}

std::u16string FromUtf8(std::string_view utf8) {
    // The smallest code that needs 0, 1, 2 or 3 extra bytes. A smaller one is an overlong form: C0
    // 80 decodes to 0, below 0x80, and is refused.
    static constexpr char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
    std::u16string text;
    text.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // Counts the bytes that follow the lead byte; -1 marks a byte that cannot start a
        // character.
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        bool valid = extra >= 0 && i + extra < utf8.size();
        // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 extra bytes.
        // For C3 A9 the lead gives 3, and adding the next six bits gives 0xE9.
        char32_t code = valid ? (lead & (extra == 0 ? 0x7F : 0x7F >> (extra + 1))) : 0;
        for (int k = 1; valid && k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        valid = valid && code >= kMinimum[extra] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (!valid) {
            text.push_back(u'\uFFFD');
            // Steps over a single byte, so an intact character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            // Splits the code into a surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives
            // D83D and DE00.
            code -= 0x10000;
            text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(code));
        }
        i += extra + 1;
    }
    return text;
}

std::string ToUtf8(std::u16string_view text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // A high surrogate counts just with a low one after it; a lone half becomes U+FFFD below,
        // so the result stays valid UTF-8.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            utf8.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            utf8.push_back(static_cast<char>(0xC0 | (code >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            utf8.push_back(static_cast<char>(0xE0 | (code >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            utf8.push_back(static_cast<char>(0xF0 | (code >> 18)));
            utf8.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return utf8;
}

std::u16string ReplacePlaceholder(std::u16string message, std::u16string_view argument) {
    // The search resumes after the inserted text, so a "%1" inside the argument is neither
    // replaced nor able to keep the loop running.
    for (size_t at = message.find(u"%1"); at != std::u16string::npos; at = message.find(u"%1", at + argument.size()))
        message.replace(at, 2, argument);
    return message;
}

namespace {

// The process locale may use a decimal comma; numbers in files and fields never do.
double StrtodC(const char* text, char** end) { return strtod_l(text, end, CLocale()); }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// True when nothing but blanks follows.
bool OnlyBlanks(const char* rest) {
    while (IsBlank(*rest)) ++rest;
    return *rest == '\0';
}

// The end of the longest prefix of the form [sign]digits[.digits][(e|E)[sign]digits] at p,
// or nullptr when p does not begin with a number (no "nan", "inf" or hexadecimal).
const char* ScanDecimal(const char* p) {
    if (*p == '+' || *p == '-') ++p;
    auto digits = [&p] {
        const char* from = p;
        while (*p >= '0' && *p <= '9') ++p;
        return p - from;
    };
    long mantissaDigits = digits();
    if (*p == '.') {
        ++p;
        mantissaDigits += digits();
    }
    // At least one digit is needed on either side of the point: "5." and ".5" pass, "." does not.
    if (mantissaDigits == 0) return nullptr;
    if (*p == 'e' || *p == 'E') {
        const char* exponent = p++;
        if (*p == '+' || *p == '-') ++p;
        // An exponent without digits is not part of the number, so for "12em" the end goes back to
        // before the "e".
        if (digits() == 0) p = exponent;
    }
    return p;
}

// The decimal number from start to end, or nothing when it overflows a double.
std::optional<double> DecimalValue(const char* start, const char* end) {
    // The copy keeps strtod within the scanned stretch. Given the whole of "0x10" it would read
    // hexadecimal, whereas here it sees "0".
    const double value = StrtodC(std::string(start, end).c_str(), nullptr);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

double ParseLeadingNumber(const char* text) {
    const char* start = text;
    while (IsBlank(*start)) ++start;
    const char* end = ScanDecimal(start);
    // Text without a leading number counts as 0, while "12.5 m" gives 12.5.
    if (!end) return 0.0;
    // A number too large for a double is no valid prefix either.
    return DecimalValue(start, end).value_or(0.0);
}

double ParseLeadingNumber(std::u16string_view text) {
    // Only ASCII can belong to a number: anything else ends it.
    std::string narrow;
    // 0x7F is neither blank nor digit. Cutting a unit to its low byte instead would turn U+0131
    // into the digit 1.
    for (char16_t unit : text) narrow.push_back(unit < 0x80 ? static_cast<char>(unit) : '\x7F');
    return ParseLeadingNumber(narrow.c_str());
}

double ParseFieldNumber(std::u16string_view text) {
    double value = 0;
    // Stricter than ParseLeadingNumber: "12 m" gives 0 here, not 12.
    return ParseNumber(ToUtf8(text), value) ? value : 0.0;
}

int ParseFieldInteger(std::u16string_view text) {
    int value = 0;
    return ParseInteger(ToUtf8(text), value) ? value : 0;
}

bool ParseInteger(std::string_view text, int& value) {
    // A NUL would end the C string early and hide what follows it.
    if (text.find('\0') != std::string_view::npos) return false;
    const std::string copy(text);
    const char* p = copy.c_str();
    while (IsBlank(*p)) ++p;
    const char* digits = p + (*p == '+' || *p == '-');
    // Without this test a blank text would pass as 0, because strtol reports no error when it
    // finds no digits.
    if (*digits < '0' || *digits > '9') return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older error would look
    // like a failure.
    errno = 0;
    const long parsed = std::strtol(p, &end, 10);
    // long may be wider than int, so 3000000000 can be parsed without an error and still has to be
    // refused. On refusal value is left unchanged.
    if (errno != 0 || parsed < INT_MIN || parsed > INT_MAX || !OnlyBlanks(end)) return false;
    value = static_cast<int>(parsed);
    return true;
}

bool ParseNumber(std::string_view text, double& value) {
    if (text.find('\0') != std::string_view::npos) return false;
    const std::string copy(text);
    const char* start = copy.c_str();
    while (IsBlank(*start)) ++start;
    const char* end = ScanDecimal(start);
    // Blanks may surround the number, but other text after it refuses the whole; value is assigned
    // after the last check.
    if (!end || !OnlyBlanks(end)) return false;
    const std::optional<double> parsed = DecimalValue(start, end);
    if (!parsed) return false;
    value = *parsed;
    return true;
}
