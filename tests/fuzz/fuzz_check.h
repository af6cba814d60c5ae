#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

// What the fuzz harnesses share: a check that stops the run with its reason, and a file
// of the process's own to hand the loaders their input.

#define FUZZ_CHECK(condition)                                                          \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                              \
        }                                                                              \
    } while (0)

// Writes the bytes to a file of this process (one per name) and returns its path.
inline std::string FuzzFile(const char* name, const unsigned char* data, size_t size) {
    const std::string path = "/tmp/heliora-fuzz-" + std::to_string(::getpid()) + "-" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}
