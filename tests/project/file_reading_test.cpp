/*
 * Checks that reading a file yields its whole content or nothing plus a message, using a ten-byte
 * file on disk.
 */
#include "project/file_reading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "project/text.h"

namespace {

TEST(FileReading, OnlyARegularFileWithinItsLimit) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "heliora-file-reading";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "ten.txt").string();
    std::ofstream(file) << "0123456789";
    std::u16string message;

    // Ten bytes fit a limit of 1048576, and a limit of 9 refuses them; the message counts whole
    // megabytes, so 9 becomes 0 MB.
    EXPECT_EQ(ReadRegularFile(file, size_t{1} << 20, message), "0123456789");
    EXPECT_EQ(message, u"");
    EXPECT_FALSE(ReadRegularFile(file, 9, message));
    EXPECT_EQ(message, u"The file " + FromUtf8(file) + u" is larger than 0 MB.");
    // A folder, a missing path and an endless device share one message.
    for (const std::string& path : {dir.string(), (dir / "missing").string(), std::string("/dev/zero")}) {
        EXPECT_FALSE(ReadRegularFile(path, size_t{1} << 20, message)) << path;
        EXPECT_EQ(message, u"Cannot open file " + FromUtf8(path));
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
