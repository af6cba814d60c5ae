// Files replaced whole: links followed or replaced, the program's own stale temporary files
// removed, concurrent saves of one path, a
// pending file that is never committed leaves nothing behind.
#include "project/safe_file.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// Only the program's own temporary files go, and only those a day old: a younger one may be
// another process's save in progress. Files the user named beside the target stay.
TEST_F(SafeFileTest, OnlyStaleTemporariesOfItsOwnGoAndAnUncommittedFileLeavesNothing) {
    const fs::path file = dir / "Field.heliora";
    std::ofstream(file) << "before";
    const fs::path stale = dir / ".Field.heliora.heliora-tmp-aB3xY9";
    const fs::path running = dir / ".Field.heliora.heliora-tmp-Zz9Qq1";
    std::ofstream(stale) << "left by a killed save";
    std::ofstream(running) << "another process's save";
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(25));
    const std::vector<std::string> users = {"Field.heliora.backup", "Field.heliora.OLD123", "Field.heliora.aB3xY9",
                                            "Field.heliora.notes", ".Field.heliora-weather.heliora-tmp-aB3xY9"};
    for (const std::string& name : users) {
        std::ofstream(dir / name) << "the user's";
        fs::last_write_time(dir / name, fs::file_time_type::clock::now() - std::chrono::hours(48));
    }
    {
        PendingFile pending(file.string(), "after");
        ASSERT_TRUE(pending.Written().m_bOk);
        EXPECT_FALSE(fs::exists(stale));
        EXPECT_TRUE(fs::exists(running));
        for (const std::string& name : users) EXPECT_TRUE(fs::exists(dir / name)) << name;
    }
    EXPECT_EQ(Content(file), "before");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2 + users.size())
        << "no temporary file of its own stays";

    PendingFile pending(file.string(), "after");
    ASSERT_TRUE(pending.Commit().m_bOk);
    EXPECT_EQ(Content(file), "after");
    // A name of 255 bytes leaves its temporary file room to be made.
    const fs::path longest = dir / (std::string(250, 'n') + ".csv");
    EXPECT_TRUE(ReplaceFileContents(longest.string(), "long").m_bOk);
    EXPECT_EQ(Content(longest), "long");
    fs::remove(longest);
    // A folder at the path is not replaced.
    fs::create_directory(dir / "folder");
    EXPECT_FALSE(ReplaceFileContents((dir / "folder").string(), "x", LinkHandling::kReplace).m_bOk);
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
}

// Two processes saving one path 400 times each: every save succeeds, the file is always one
// whole content, and neither removes a file of the other's or of the user's.
TEST_F(SafeFileTest, TwoProcessesSavingOnePathBothSucceed) {
    const fs::path file = dir / "out.csv";
    std::ofstream(dir / "out.csv.backup") << "the user's";
    const std::string contents[2] = {std::string(20000, 'a'), std::string(30000, 'b')};
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = fork();
        ASSERT_GE(children[child], 0);
        if (children[child] == 0) {
            int failures = 0;
            for (int save = 0; save < 400; ++save)
                failures += !ReplaceFileContents(file.string(), contents[child]).m_bOk;
            _exit(failures == 0 ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    const std::string last = Content(file);
    EXPECT_TRUE(last == contents[0] || last == contents[1]);
    EXPECT_EQ(Content(dir / "out.csv.backup"), "the user's");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

}  // namespace
