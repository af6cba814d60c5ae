#pragma once

#include <string>
#include <string_view>

struct FileResult;

// Writes the bytes to a temporary file beside the target, flushes it to disk and then
// renames it over the target, so that a failure never destroys the previous file.
// A symbolic link at the path keeps pointing to its (replaced) target.
FileResult ReplaceFileContents(const std::string& path, std::string_view bytes);

// "Cannot open file <path>".
std::u16string CannotOpenFileMessage(const std::string& path);
