#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The size limits of the files the program reads: far beyond any real file of the kind,
// so that a wrong file (a disk image, /dev/zero behind a link) is refused, not read.
inline constexpr size_t kMaxProjectFileBytes = size_t{16} << 20;
inline constexpr size_t kMaxHorizonFileBytes = size_t{16} << 20;
inline constexpr size_t kMaxTableFileBytes = size_t{64} << 20;
inline constexpr size_t kMaxWeatherFileBytes = size_t{128} << 20;  // many years of a series

// The whole content of the regular file at the path (UTF-8), when it has at most maxBytes
// bytes. Otherwise nothing, and the message says why: "Cannot open file <path>" for a
// path that names no regular file or cannot be opened or read, "The file <path> is larger
// than <n> MB." for a larger one.
std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes, std::u16string& message);

// All of standard input, when it has at most maxBytes bytes; otherwise nothing and
// "Cannot read the standard input" or "The standard input is larger than <n> MB.".
std::optional<std::string> ReadStandardInput(size_t maxBytes, std::u16string& message);
