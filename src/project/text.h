#pragma once

#include <string>
#include <string_view>

// Text helpers shared by the core: the program's texts are UTF-16, file-system
// paths and standard streams are UTF-8.

// printf-style formatting ("%2d:%02d", "%3.3f") of ASCII output into a UTF-16 text.
std::u16string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// UTF-8 to UTF-16 and back. Invalid UTF-8 becomes U+FFFD; a lone surrogate becomes U+FFFD in UTF-8.
std::u16string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view text);

// Replaces every "%1" in a message template with the argument.
std::u16string ReplacePlaceholder(std::u16string message, std::u16string_view argument);
