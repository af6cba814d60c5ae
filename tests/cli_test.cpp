// heliora-cli end to end: runs the built program and checks its output and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Result of one finished run, with both output streams captured whole, so tests can compare exact
// text including the final newline.
struct CliResult {
    // Stays distinguishable from a real exit code: -1 means the command did not exit normally, for
    // instance because a signal ended it.
    int status = -1;
    std::string out;
    std::string err;
};

// GoogleTest builds a new fixture object for each test, so every test works in its own directory
// and names such as a.heliora can be reused without clashing.
class CliTest : public testing::Test {
protected:
    CliTest() {
        char pattern[] = "/tmp/heliora-cli-XXXXXX";
        // mkdtemp overwrites the XXXXXX in place, which is why the pattern is a local array and
        // not a pointer to a literal.
        dir = mkdtemp(pattern);
    }
    ~CliTest() override { fs::remove_all(dir); }

    // Binary mode keeps the bytes as they are on disk, which the file comparison after a resave
    // depends on. A file that cannot be opened reads as an empty string.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Runs heliora-cli with the arguments (shell words) and the given standard input.
    CliResult Run(const std::string& args, const std::string& input = "") const {
        // The temporary stream is closed at the end of this statement, so the input is on disk
        // before the shell opens it. With empty input the file still exists, and the program sees
        // end of file at once.
        std::ofstream(dir / "stdin") << input;
        // The arguments go in unquoted, so the shell splits them and "" means no arguments at all.
        // The capture files have fixed names and are overwritten by the next run.
        const std::string command = std::string(HELIORA_CLI) + " " + args + " <" + (dir / "stdin").string() + " >" +
                                    (dir / "stdout").string() + " 2>" + (dir / "stderr").string();
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so the code must be unpacked
        // first.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read(dir / "stdout"), Read(dir / "stderr")};
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
};

// Empty fields between tabs are kept, but one after the last tab is lost: "a\t\tb" gives three
// fields, "a\t" only one. Field counts therefore also require a non-empty last column.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
    return fields;
}

// A final newline adds no extra entry, so "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

TEST_F(CliTest, SpaReproducesTheReportExample) {
    const std::string input =
        "year\tmonth\tday\thour\tminute\tsecond\ttimezone\tdelta_t\tlongitude\tlatitude\televation\tpressure\t"
        "temperature\tslope\tsurface_azimuth\n"
        "2003\t10\t17\t12\t30\t30\t-7\t67\t-105.1786\t39.742476\t1830.14\t820\t11\t30\t-10\n";
    const CliResult result = Run("spa", input);
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 2u);
    // The input header comes back unchanged with nine result columns appended; data rows likewise
    // repeat their input text first.
    EXPECT_EQ(lines[0], Lines(input)[0] + "\trc\tjd\tzenith\tazimuth\tincidence\teot\tsunrise\tsunset\ttransit");
    const auto fields = SplitTabs(lines[1]);
    ASSERT_EQ(fields.size(), 15u + 9u);
    EXPECT_EQ(fields[0], "2003");
    EXPECT_EQ(fields[8], "-105.1786");
    EXPECT_EQ(fields[15], "0");
    const double expected[] = {2452930.312847, 50.111622, 194.340241, 25.187, 14.6415, 6.212067, 17.338667};
    const double tolerance[] = {5e-7, 5e-7, 5e-7, 5e-7, 5e-5, 5e-7, 5e-7};
    // Fields 0 to 14 are input and 15 is rc, so i = 0 reads jd in field 16 and i = 6 reads sunset
    // in field 22. eot has a wider tolerance because its expected value has only four decimals.
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(std::stod(fields[16 + i]), expected[i], tolerance[i]) << i;
    // The extra character is the decimal point.
    EXPECT_EQ(fields[16].size(), 17u + 1) << "17 significant digits: " << fields[16];
}

TEST_F(CliTest, SpaPolarDaysFunctionsAndValidationCodes) {
    const std::string input =
        "year\tmonth\tday\thour\tminute\tlongitude\tlatitude\ttimezone\tfunction\n"
        "2020\t6\t21\t12\t0\t8.5\t80\t1\t2\n"
        "2020\t12\t21\t12\t0\t8.5\t80\t1\t3\n"
        "2020\t6\t21\t12\t0\t8.5\t80\t1\t1\n"
        "2020\t6\t21\t12\t0\t8.5\t90.5\t1\t3\n";
    const CliResult result = Run("spa", input);
    // The last row has an out-of-range latitude, yet the run succeeds: such a value is reported in
    // that row's rc, unlike malformed text, which ends the run with status 1.
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 5u);
    auto outputs = [&](int line) {
        auto fields = SplitTabs(lines[line]);
        return std::vector<std::string>(fields.begin() + 9, fields.end());
    };
    // rc jd zenith azimuth incidence eot sunrise sunset transit
    EXPECT_EQ(outputs(1)[4], "NA");
    // At latitude 80 in June the sun never sets, given as sunrise 0 and sunset 24; the December
    // row has 0 for both because it never rises.
    EXPECT_EQ(outputs(1)[6], "0");
    EXPECT_EQ(outputs(1)[7], "24");
    EXPECT_NE(outputs(2)[4], "NA");
    EXPECT_EQ(outputs(2)[6], "0");
    EXPECT_EQ(outputs(2)[7], "0");
    EXPECT_NE(outputs(3)[4], "NA");
    EXPECT_EQ(outputs(3)[5], "NA");
    EXPECT_EQ(outputs(3)[8], "NA");
    EXPECT_EQ(outputs(4), std::vector<std::string>({"10", "NA", "NA", "NA", "NA", "NA", "NA", "NA", "NA"}));
}

TEST_F(CliTest, SpaRejectsMalformedInput) {
    struct Case {
        std::string input;
        std::string line;
    };
    const std::string header = "year\tmonth\tday\thour\tminute\tlongitude\tlatitude\n";
    const Case cases[] = {
        {"year\tmonth\tday\thour\tminute\tlongitude\n", "line 1"},                 // latitude missing
        {"year\tmonth\tday\thour\tminute\tlongitude\tlatitude\tcolour\n", "line 1"},  // unknown column
        {header + "2020\t6\t21\t12\t0\t8.5\t47\n2020\t6\t21\t12\t0\t8.5\n", "line 3"},
        {header + "2020\t6\t21\t12\t0\teast\t47\n", "line 2"},
        {header + "2020\t6.5\t21\t12\t0\t8.5\t47\n", "line 2"},
        {"", "line 1"},
    };
    for (const Case& c : cases) {
        const CliResult result = Run("spa", c.input);
        EXPECT_EQ(result.status, 1) << c.input;
        EXPECT_NE(result.err.find(c.line), std::string::npos) << result.err;
    }
}

TEST_F(CliTest, ProjectNewShowResave) {
    ASSERT_EQ(Run("project new " + Path("a.heliora")).status, 0);
    const CliResult shown = Run("project show " + Path("a.heliora"));
    ASSERT_EQ(shown.status, 0) << shown.err;
    // These are fragments of the output, but the m_date one spans line breaks and indentation, so
    // a layout change also fails here.
    for (const char* expected :
         {"\"site\": {", "\"m_strSiteName\": \"Eglisau, Switzerland\"", "\"m_longitude\": {", "\"m_nDegrees\": 8",
          "\"m_dElevation\": 400", "\"m_date\": {\n      \"m_nYear\": 0,\n      \"m_nMonth\": 0,\n      \"m_nDay\": 1",
          "\"m_horizonPoints\": []", "\"refraction\": {", "\"m_strPanelArcIndex\": \"1.380\"",
          "\"m_dPanelArcIndex\": 1.415", "\"yield\": {", "\"m_dPanelAzimuthRad\": 3.1415926535897931",
          "\"m_dPanelElevationRad\": 0.78539816339744828", "\"m_dSeparation\": 3.2000000000000002",
          "\"m_strSunshineLocation\": \"Zurich-Kloten\"", "\"reserved\": 0"})
        EXPECT_NE(shown.out.find(expected), std::string::npos) << expected;

    ASSERT_EQ(Run("project resave " + Path("a.heliora") + " " + Path("b.heliora")).status, 0);
    // Loading and saving again must reproduce the file byte for byte.
    EXPECT_EQ(Read(dir / "a.heliora"), Read(dir / "b.heliora"));

    ASSERT_EQ(Run("project new " + Path("d.heliora") + " --date 2024-02-29").status, 0);
    // The stored month counts from 0, so February appears as 1.
    EXPECT_NE(Run("project show " + Path("d.heliora")).out.find("\"m_nYear\": 2024,\n      \"m_nMonth\": 1,"),
              std::string::npos);
}

TEST_F(CliTest, ProjectShowReportsUnreadableFiles) {
    ASSERT_EQ(Run("project new " + Path("a.heliora")).status, 0);
    // Cuts a valid project after 300 bytes, so reading starts well and then runs out of data.
    std::ofstream(Path("truncated.heliora"), std::ios::binary) << Read(dir / "a.heliora").substr(0, 300);
    std::ofstream(Path("empty.heliora"));
    std::ofstream(Path("foreign.heliora")) << "<html>not a project</html>\n";
    for (const char* name : {"truncated.heliora", "empty.heliora", "foreign.heliora"}) {
        const CliResult result = Run("project show " + Path(name));
        EXPECT_EQ(result.status, 1) << name;
        // Nothing may reach standard output when loading fails, not even the part that was read.
        EXPECT_EQ(result.out, "") << name;
        EXPECT_EQ(result.err, "Attempted to access an unnamed file past its end.\n") << name;
    }
    const CliResult missing = Run("project show " + Path("missing.heliora"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "Cannot open file " + Path("missing.heliora") + "\n");
}

TEST_F(CliTest, Sunrise) {
    CliResult result = Run("sunrise --date 2020-06-21");
    ASSERT_EQ(result.status, 0) << result.err;
    // Hours are padded to two characters, hence the space before 4:28.
    EXPECT_EQ(result.out, "sunrise\t 4:28\nsunset\t20:27\n");
    result = Run("sunrise --date 2020-06-21 --dst 1");
    EXPECT_EQ(result.out, "sunrise\t 5:28\nsunset\t21:27\n");
    ASSERT_EQ(Run("project new " + Path("a.heliora")).status, 0);
    result = Run("sunrise " + Path("a.heliora") + " --date 2020-12-21");
    EXPECT_EQ(result.out, "sunrise\t 8:11\nsunset\t16:37\n");
}

// Status 2 is for command lines that cannot be accepted, including impossible dates and surplus
// arguments; status 1 is for input or files that fail once the command runs.
TEST_F(CliTest, BadUsageExitsWithTwo) {
    for (const char* args : {"", "nonsense", "sunrise --date 2020-13-01", "sunrise --date yesterday",
                             "sunrise --dst 2", "project", "project show", "project resave a", "spa extra"})
        EXPECT_EQ(Run(args).status, 2) << args;
}

}  // namespace
