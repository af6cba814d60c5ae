#pragma once

#include <string>
#include <string_view>

// Text helpers shared by the core: the program's texts are UTF-16, file-system
// paths and standard streams are UTF-8.

// printf-style formatting ("%2d:%02d", "%3.3f") into a UTF-16 text; the format and
// its text arguments are UTF-8. Numbers are written in the "C" locale, with a point,
// whatever locale the process runs in.
std::u16string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same into UTF-8.
std::string FormatUtf8(const char* format, ...) __attribute__((format(printf, 1, 2)));

// UTF-8 to UTF-16 and back. Invalid UTF-8 becomes U+FFFD; a lone surrogate becomes U+FFFD in UTF-8.
std::u16string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view text);

// Replaces every "%1" in a message template with the argument.
std::u16string ReplacePlaceholder(std::u16string message, std::u16string_view argument);

// The decimal number at the start of the text in the "C" locale: blanks skipped, then
// the longest prefix of sign, digits, decimal point and exponent; 0 when the text does
// not begin with a number or the number overflows a double.
double ParseLeadingNumber(const char* text);
double ParseLeadingNumber(std::u16string_view text);

// A number field's value: the number when the whole text (blanks around it allowed) is one
// finite decimal number as ParseNumber reads it, or one integer as ParseInteger reads it;
// 0 otherwise, which lies outside the range of every field read this way, so that "1,5"
// or "2.5 m" gets the field's range message instead of being cut to its leading number.
double ParseFieldNumber(std::u16string_view text);
int ParseFieldInteger(std::u16string_view text);

// A whole text holding one integer (blanks around it allowed), as dialog fields take it.
// A text with a NUL byte anywhere holds no number.
bool ParseInteger(std::string_view text, int& value);
// A whole text holding one finite decimal number in the "C" locale (blanks around it
// allowed): sign, digits, decimal point and exponent only, no "nan", "inf" or hexadecimal,
// and no NUL byte anywhere.
bool ParseNumber(std::string_view text, double& value);
