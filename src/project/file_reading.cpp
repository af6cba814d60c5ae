/*
 * Reads a whole file or the standard input into memory up to the caller's limit, and returns the
 * content or a message saying why there is none. Both readers use one loop that stops once the
 * limit is passed, so the size of the result tells them whether there was too much.
 */
#include "project/file_reading.h"

#include <sys/stat.h>

#include <cstdio>

#include "project/safe_file.h"
#include "project/text.h"

namespace {

// The stream's content to its end, or to just beyond maxBytes; nothing after a read error.
std::optional<std::string> ReadToEnd(std::FILE* file, size_t maxBytes) {
    std::string content;
    char buffer[65536];
    size_t count;
    // Content of exactly maxBytes still gets another read, which shows whether more follows; the
    // result can exceed the limit by at most one buffer.
    while (content.size() <= maxBytes && (count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, count);
    // A count of 0 ends the loop both at the end and on an error; only this test tells them apart.
    if (std::ferror(file) != 0) return std::nullopt;
    return content;
}

std::u16string TooLarge(const std::u16string& what, size_t maxBytes) {
    return what + FormatText(" is larger than %zu MB.", maxBytes >> 20);
}

}  // namespace

std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes, std::u16string& message) {
    // Set in advance for the early returns below; the size checks replace it and success clears
    // it.
    message = CannotOpenFileMessage(path);
    struct stat info;
    // The type is tested before opening, because opening a named pipe could wait for a writer.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const std::u16string tooLarge = TooLarge(u"The file " + FromUtf8(path), maxBytes);
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        message = tooLarge;
        return std::nullopt;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    // Read to the end, not to the size seen before: the file may have grown meanwhile.
    std::optional<std::string> content = ReadToEnd(file, maxBytes);
    std::fclose(file);
    if (!content) return std::nullopt;
    if (content->size() > maxBytes) {
        message = tooLarge;
        return std::nullopt;
    }
    message.clear();
    return content;
}

std::optional<std::string> ReadStandardInput(size_t maxBytes, std::u16string& message) {
    std::optional<std::string> content = ReadToEnd(stdin, maxBytes);
    if (!content) {
        message = u"Cannot read the standard input.";
        return std::nullopt;
    }
    if (content->size() > maxBytes) {
        message = TooLarge(u"The standard input", maxBytes);
        return std::nullopt;
    }
    message.clear();
    return content;
}
