#include "project/file_reading.h"

#include <sys/stat.h>

#include <cstdio>

#include "project/safe_file.h"
#include "project/text.h"

std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes, std::u16string& message) {
    message = CannotOpenFileMessage(path);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const std::u16string tooLarge =
        u"The file " + FromUtf8(path) + FormatText(" is larger than %zu MB.", maxBytes >> 20);
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        message = tooLarge;
        return std::nullopt;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    // Read to the end, not to the size seen before: the file may have grown meanwhile.
    std::string content;
    char buffer[65536];
    size_t count;
    while (content.size() <= maxBytes && (count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    if (content.size() > maxBytes) {
        message = tooLarge;
        return std::nullopt;
    }
    message.clear();
    return content;
}
