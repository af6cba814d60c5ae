/*
 * Saves and loads whole projects through real files and compares bytes, fields and messages.
 * WriteFile produces a file that a test reads raw, patches or cuts short, and ReadFile then takes
 * it into a second project, so that nothing can be carried over in memory. Later tests turn to the
 * file system: a failed save, a symbolic link and the permission bits. Each test works in a folder
 * of its own, so directory counts and file names do not collide.
 */
#include "project/project_data.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "byte_builder.h"
#include "solar/spa_interface.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a new empty folder and removes it with its content afterwards, also when an
// assertion has ended the test early.
class ProjectDataTest : public testing::Test {
protected:
    ProjectDataTest() {
        // mkdtemp writes the generated name over the X's, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/heliora-project-XXXXXX";
        dir = mkdtemp(pattern);
    }
    ~ProjectDataTest() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        // The unnamed stream is closed at the end of the statement, so the bytes are in the file
        // before the caller goes on to read it.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path dir;
};

TEST_F(ProjectDataTest, ConstructionGivesAFlatHorizonAndTheDefaultSite) {
    CProjectData project;
    const CurveSamples& horizon = project.m_aCurveSamples[CURVE_HORIZON];
    EXPECT_TRUE(horizon.m_bValid);
    for (const CurveSample& sample : horizon.m_aSamples) {
        EXPECT_EQ(sample.m_dAzimuthRad, 0.0);
        EXPECT_EQ(sample.m_dZenithDeg, 90.0);
    }
    EXPECT_FALSE(project.m_aCurveSamples[CURVE_DATE].m_bValid);
    EXPECT_EQ(project.m_AParam.m_strSiteName, u"Eglisau, Switzerland");

    // One point and one sample moved from 90 to 70 give the reset something to undo; on a new
    // project the checks below would pass without it.
    project.m_AParam.m_horizonPoints = {CPointObj(0, 10)};
    project.m_aCurveSamples[CURVE_HORIZON].m_aSamples[100].m_dZenithDeg = 70.0;
    project.ResetHorizon();
    EXPECT_TRUE(project.m_AParam.m_horizonPoints.empty());
    EXPECT_EQ(project.m_aCurveSamples[CURVE_HORIZON].m_aSamples[100].m_dZenithDeg, 90.0);
}

TEST_F(ProjectDataTest, FileLayoutAfterOneShow) {
    CProjectData project;
    CSpaInterface front;
    front.m_pParam = &project.m_AParam;
    // Fills the computed fields of the parameters before the save, since the checks below compare
    // them with what the file holds.
    front.FillInputs(SPA_WITH_INCIDENCE);
    ASSERT_TRUE(project.WriteFile(Path("a.heliora")).m_bOk);
    const std::string bytes = ReadBytes(Path("a.heliora"));

    // The record starts with four 4-byte integers, so the first double lies at offset 16 and the
    // next at 24.
    EXPECT_EQ(bytes.substr(0, 16), ByteBuilder().Int(0).Int(8).Int(31).Int(0).str());
    EXPECT_EQ(bytes.substr(16, 8), ByteBuilder().Bytes({0x89, 0x88, 0x88, 0x88, 0x88, 0x08, 0x21, 0x40}).str());
    EXPECT_EQ(bytes.substr(24, 8), ByteBuilder().Double(project.m_AParam.m_longitude.m_dRadians).str());
    // The list of objects begins here with its element count in two bytes; as it is empty, the
    // next field follows at once at 166.
    EXPECT_EQ(bytes.substr(164, 2), ByteBuilder().Word(0).str());
    EXPECT_EQ(bytes.substr(166, 4), ByteBuilder().Int(0).str());
    // A text takes a 4-byte prefix and two bytes per character: 4 + 20 * 2 = 44, which puts the
    // next field at 170 + 44 = 214.
    EXPECT_EQ(bytes.substr(170, 44), ByteBuilder().Text(u"Eglisau, Switzerland").str());
    // The last byte of the prefix is the length in characters, 0x14 = 20.
    EXPECT_EQ(bytes.substr(170, 4), ByteBuilder().Bytes({0xFF, 0xFE, 0xFF, 0x14}).str());
    EXPECT_EQ(bytes.substr(214, 8), ByteBuilder().Bytes({0, 0, 0, 0, 0, 0, 0x79, 0x40}).str());
    EXPECT_EQ(bytes.substr(bytes.size() - 4), ByteBuilder().Int(0).str());
}

TEST_F(ProjectDataTest, ResavingGivesTheSameBytesWithReservedWordsZero) {
    CProjectData project;
    project.m_AParam.m_horizonPoints = {CPointObj(0, 3), CPointObj(180, 12), CPointObj(360, 3)};
    project.m_AParam.m_strProjectName = u"Dach Süd";
    project.m_YParam.m_nPanelElevation = 30;
    project.m_YParam.m_dPanelElevation = 30.0;
    ASSERT_TRUE(project.WriteFile(Path("a.heliora")).m_bOk);
    std::string original = ReadBytes(Path("a.heliora"));
    std::string withReserved = original;
    // Integers are stored low byte first, so setting the first of the last four bytes makes the
    // word 1.
    withReserved[withReserved.size() - 4] = 1;  // the project's last word
    withReserved += "trailing bytes are not examined";
    WriteBytes(Path("b.heliora"), withReserved);

    CProjectData loaded;
    ASSERT_TRUE(loaded.ReadFile(Path("b.heliora")).m_bOk);
    EXPECT_EQ(loaded.m_nReserved, 1);
    EXPECT_EQ(loaded.m_AParam.m_strProjectName, u"Dach Süd");
    EXPECT_EQ(loaded.m_AParam.m_horizonPoints.size(), 3u);
    // The panel elevation in radians is not stored, so ReadFile has to derive it from the 30
    // degrees: 30 * pi / 180 = pi / 6. Without that step the value of the default 45 degrees would
    // remain.
    EXPECT_DOUBLE_EQ(loaded.m_YParam.m_dPanelElevationRad, 3.141592653589793 / 6);
    ASSERT_TRUE(loaded.WriteFile(Path("c.heliora")).m_bOk);
    // Compared with the first file and not with the one loaded: the word set to 1 is written as 0
    // again, and the trailing text is gone.
    EXPECT_EQ(ReadBytes(Path("c.heliora")), original);
}

TEST_F(ProjectDataTest, LoadingReplacesTheHorizonPointsAndKeepsTheSamples) {
    CProjectData source;
    source.m_AParam.m_horizonPoints = {CPointObj(0, 3), CPointObj(360, 3)};
    ASSERT_TRUE(source.WriteFile(Path("a.heliora")).m_bOk);

    CProjectData project;
    // A point that must disappear: if loading appended to the list, the size below would be 3
    // instead of 2.
    project.m_AParam.m_horizonPoints = {CPointObj(10, 10)};
    // The samples are not part of the file, so a flag set before loading has to survive it.
    project.m_aCurveSamples[CURVE_DATE].m_bValid = true;
    ASSERT_TRUE(project.ReadFile(Path("a.heliora")).m_bOk);
    EXPECT_EQ(project.m_AParam.m_horizonPoints.size(), 2u);
    EXPECT_TRUE(project.m_aCurveSamples[CURVE_DATE].m_bValid);
}

// ReadFile must either take a file completely or change nothing, however far it got before the
// error.
TEST_F(ProjectDataTest, UnreadableFilesLeaveTheProjectAsItWas) {
    CProjectData source;
    ASSERT_TRUE(source.WriteFile(Path("full.heliora")).m_bOk);
    const std::string full = ReadBytes(Path("full.heliora"));
    // The sum is 242 bytes, the end of the site's record. A file cut there lets all site fields be
    // read before the next record fails, which is the case where a load straight into the project
    // would leave it half replaced.
    const size_t siteRecordSize = 164 + 2 + 4 + 44 + 8 + 4 * 4 + 4;
    WriteBytes(Path("site-only.heliora"), full.substr(0, siteRecordSize));
    WriteBytes(Path("empty.heliora"), "");
    std::string foreign = full;
    foreign[164] = 1;  // a list of one element whose tag is not an object
    WriteBytes(Path("foreign.heliora"), foreign);

    struct Case {
        std::string path;
        std::u16string message;
    };
    const Case cases[] = {
        // The archive's messages name the file as it was given.
        {Path("site-only.heliora"), u"Attempted to access " + dir.u16string() + u"/site-only.heliora past its end."},
        {Path("empty.heliora"), u"Attempted to access " + dir.u16string() + u"/empty.heliora past its end."},
        {Path("foreign.heliora"), dir.u16string() + u"/foreign.heliora has a bad format."},
        {Path("missing.heliora"), u"Cannot open file " + dir.u16string() + u"/missing.heliora"},
        {dir.string(), u"Cannot open file " + dir.u16string()},
    };
    for (const Case& c : cases) {
        CProjectData project;
        // Both values differ from those in the saved files, so even a partly applied load would
        // show.
        project.m_AParam.m_strSiteName = u"Unchanged";
        project.m_AParam.m_longitude.m_nDegrees = 99;
        const FileResult result = project.ReadFile(c.path);
        EXPECT_FALSE(result.m_bOk) << c.path;
        EXPECT_EQ(result.m_strMessage, c.message) << c.path;
        EXPECT_EQ(project.m_AParam.m_strSiteName, u"Unchanged") << c.path;
        EXPECT_EQ(project.m_AParam.m_longitude.m_nDegrees, 99) << c.path;
    }
}

TEST_F(ProjectDataTest, FailedSaveKeepsThePreviousFile) {
    CProjectData project;
    ASSERT_TRUE(project.WriteFile(Path("a.heliora")).m_bOk);
    const std::string before = ReadBytes(Path("a.heliora"));

    // A file-size limit makes the write fail as a full disk would.
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default; when it is ignored,
    // the write returns an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, because a process without privileges can't raise its hard
    // limit again. 100 bytes are too few for a project, whose site record alone takes 242.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    project.m_AParam.m_strSiteName = u"Changed";
    const FileResult result = project.WriteFile(Path("a.heliora"));
    // Limit and signal handler belong to the whole process, so they are put back before the
    // checks, which may print or write themselves.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(result.m_bOk);
    EXPECT_EQ(result.m_strMessage, u"Disk full while accessing " + dir.u16string() + u"/a.heliora.");
    EXPECT_EQ(ReadBytes(Path("a.heliora")), before);
    // The one entry is a.heliora, saved before the limit was set.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary file is left";

    const FileResult noFolder = project.WriteFile(Path("no-such-folder/a.heliora"));
    EXPECT_FALSE(noFolder.m_bOk);
    EXPECT_EQ(noFolder.m_strMessage, u"Cannot open file " + dir.u16string() + u"/no-such-folder/a.heliora");
}

TEST_F(ProjectDataTest, SavingThroughASymbolicLinkReplacesItsTarget) {
    CProjectData project;
    ASSERT_TRUE(project.WriteFile(Path("real.heliora")).m_bOk);
    fs::create_symlink(Path("real.heliora"), Path("link.heliora"));
    project.m_AParam.m_strSiteName = u"Through the link";
    ASSERT_TRUE(project.WriteFile(Path("link.heliora")).m_bOk);
    // is_symlink looks at the link itself: it would be false if the new file had been put in the
    // link's place.
    EXPECT_TRUE(fs::is_symlink(Path("link.heliora")));
    CProjectData loaded;
    ASSERT_TRUE(loaded.ReadFile(Path("real.heliora")).m_bOk);
    EXPECT_EQ(loaded.m_AParam.m_strSiteName, u"Through the link");
}

TEST_F(ProjectDataTest, SavingKeepsTheFilesPermissions) {
    CProjectData project;
    ASSERT_TRUE(project.WriteFile(Path("shared.heliora")).m_bOk);
    // Group read without access for others is mode 0640, which differs from both 0600 and the 0644
    // of a new file under umask 022, so the check below can tell which one was applied.
    fs::permissions(Path("shared.heliora"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(project.WriteFile(Path("shared.heliora")).m_bOk);
    EXPECT_EQ(fs::status(Path("shared.heliora")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A new file gets the usual permissions under the umask, not the temporary file's 0600.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(project.WriteFile(Path("new.heliora")).m_bOk);
    ::umask(mask);
    // With umask 022 the usual 0666 becomes 0644.
    EXPECT_EQ(fs::status(Path("new.heliora")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

}  // namespace
