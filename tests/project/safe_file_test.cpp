// Files replaced whole: links followed or replaced, stale temporary files removed, a
// pending file that is never committed leaves nothing behind.
#include "project/safe_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Opens the path through any link, so for a link it gives the target's content.
std::string Content(const fs::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Each test starts in an empty folder, which the count of directory entries below relies on.
class SafeFileTest : public testing::Test {
protected:
    SafeFileTest() {
        char pattern[] = "/tmp/heliora-safe-file-XXXXXX";
        dir = mkdtemp(pattern);
    }
    ~SafeFileTest() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(SafeFileTest, ALinkIsFollowedOrReplacedAsAsked) {
    std::ofstream(dir / "target.txt") << "target";
    // A relative target is resolved from the link's own folder, not from the working directory.
    fs::create_symlink("target.txt", dir / "followed");
    fs::create_symlink("target.txt", dir / "replaced");
    ASSERT_TRUE(ReplaceFileContents((dir / "followed").string(), "through the link").m_bOk);
    EXPECT_EQ(Content(dir / "target.txt"), "through the link");
    EXPECT_TRUE(fs::is_symlink(dir / "followed"));

    ASSERT_TRUE(ReplaceFileContents((dir / "replaced").string(), "a file of its own", LinkHandling::kReplace).m_bOk);
    // The target still has the text of the first call: replacing the second link did not write
    // through it.
    EXPECT_EQ(Content(dir / "target.txt"), "through the link");
    EXPECT_FALSE(fs::is_symlink(dir / "replaced"));
    EXPECT_EQ(Content(dir / "replaced"), "a file of its own");

    // A link that points to itself is replaced too; through it nothing could be written.
    fs::create_symlink("loop", dir / "loop");
    EXPECT_TRUE(ReplaceFileContents((dir / "loop").string(), "no loop", LinkHandling::kReplace).m_bOk);
    EXPECT_EQ(Content(dir / "loop"), "no loop");
}

TEST_F(SafeFileTest, StaleTemporariesGoAndAnUncommittedFileLeavesNothing) {
    const fs::path file = dir / "Field.heliora";
    std::ofstream(file) << "before";
    // Of these three neighbours only the first has the file's full name, a dot and a six-character
    // ending. The second ends in five characters and the third belongs to a longer file name, so a
    // looser match would delete files that are not leftovers.
    std::ofstream(dir / "Field.heliora.aB3xY9") << "left by a killed save";
    std::ofstream(dir / "Field.heliora.notes") << "the user's";
    std::ofstream(dir / "Field.heliora-weather.aB3xY9") << "another file's";
    {
        // The constructor already writes the new content and clears the leftovers, but the file
        // itself keeps its old content until Commit. Without Commit, the end of this block
        // discards what was written.
        PendingFile pending(file.string(), "after");
        ASSERT_TRUE(pending.Written().m_bOk);
        EXPECT_FALSE(fs::exists(dir / "Field.heliora.aB3xY9"));
        EXPECT_TRUE(fs::exists(dir / "Field.heliora.notes"));
        EXPECT_TRUE(fs::exists(dir / "Field.heliora-weather.aB3xY9"));
    }
    EXPECT_EQ(Content(file), "before");
    // The three are the file, the notes and the other file's temporary.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3) << "no temporary file stays";

    PendingFile pending(file.string(), "after");
    // The same steps with Commit: only now does the new content appear under the file's name.
    ASSERT_TRUE(pending.Commit().m_bOk);
    EXPECT_EQ(Content(file), "after");
    // A folder at the path is not replaced.
    fs::create_directory(dir / "folder");
    EXPECT_FALSE(ReplaceFileContents((dir / "folder").string(), "x", LinkHandling::kReplace).m_bOk);
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
}

}  // namespace
