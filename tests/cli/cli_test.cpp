// heliora-cli end to end: runs the built program and checks its output and exit status.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <numbers>

#include "project/civil_time.h"
#include "project/project_data.h"
#include "project/text.h"

namespace fs = std::filesystem;

// Whether the programs run under AddressSanitizer (gcc says so by a macro, clang by a feature).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature is tested in an #if of its own because a preprocessor without __has_feature cannot
// parse the call, even when a defined() check stands before it on the same line. Joining the two
// conditions would break the build for such a compiler.
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
// Taken when the compiler defines neither the macro nor __has_feature. With the other branches it
// makes the constant exist in every build, so a test can use it in a plain if and keep both paths
// compiled.
constexpr bool kAddressSanitizer = false;
#endif

namespace {

// What one run of a program left behind: Run fills it after the process has ended, so the texts
// are complete and can be searched or compared as often as a test needs.
struct CliResult {
    // A status of −1 stands for a run that did not end by an ordinary exit. The tests expect 0, 1
    // or 2, so such a run fails any comparison with them.
    int status = -1;
    std::string out;
    std::string err;
};

class CliTest : public testing::Test {
protected:
    // mkdtemp writes the chosen name over the six X in place, which is why the pattern is a
    // writable array and not a pointer to a literal. The returned pointer leads into that local
    // array; assigning it to dir copies the text before the array goes out of scope. Every test
    // thus works in a folder of its own and can reuse names such as p.heliora.
    CliTest() {
        char pattern[] = "/tmp/heliora-cli-XXXXXX";
        dir = mkdtemp(pattern);
    }
    // Runs also when an ASSERT ends a test early, since that is a plain return from the test body.
    // A symbolic link in the folder is removed as a link; what it points to is not followed.
    ~CliTest() override { fs::remove_all(dir); }

    // Reads the bytes as they are, so files can be compared exactly and PNG data survives. A file
    // that cannot be opened comes back as an empty string and raises no error: tests that care
    // whether the file exists look at the exit status or at fs::exists as well.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Runs heliora-cli with the arguments (shell words) and the given standard input, with
    // the environment's variables (shell words "NAME=value") where given.
    CliResult Run(const std::string& args, const std::string& input = "", const std::string& environment = "") const {
        // The stream is a temporary that lives to the end of the statement, so the input is
        // flushed and closed before the command starts. With a named stream still open, the
        // program could read a file that is partly written. Without input given the file is empty,
        // and the program meets the end of its input at once instead of waiting for a terminal.
        std::ofstream(dir / "stdin") << input;
        // The pieces are joined without quoting: the shell splits the arguments at blanks, so a
        // path or value passed in must hold no blank or shell character. A NAME=value in front of
        // the program sets that variable for this one command. Since both outputs go to files, the
        // program sees no terminal on either.
        const std::string command = environment + " " + std::string(HELIORA_CLI) + " " + args + " <" +
                                    (dir / "stdin").string() + " >" +
                                    (dir / "stdout").string() + " 2>" + (dir / "stderr").string();
        // std::system waits for the shell and returns a wait status, not an exit code: exit 1
        // would appear as 256 on Linux. WIFEXITED and WEXITSTATUS take it apart, and the output
        // files are read only after this call has returned.
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read(dir / "stdout"), Read(dir / "stderr")};
    }

    // Gives the full path as text for a command line or for the project's own ReadFile and
    // WriteFile. It only joins names; the file need not exist, and several tests use it for a file
    // they expect to be absent.
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // A new project p.heliora with rows at 30° under row shading: their number, width and
    // pitch (metres, as typed) and bypass diodes; the changes of `more` on top.
    void WriteRowsProject(int rows, const char16_t* width, const char16_t* pitch, int diodes,
                          const std::function<void(CProjectData&)>& more = {}) const {
        // The file is first made by the program and then read back, changed and written by the
        // project library, so fields not set here keep the values of a new project. A second call
        // in the same test starts again from a fresh p.heliora, and nothing of the first call's
        // changes remains.
        EXPECT_EQ(Run("project new " + Path("p.heliora")).status, 0);
        CProjectData project;
        EXPECT_TRUE(project.ReadFile(Path("p.heliora")).m_bOk);
        CYParam& y = project.m_YParam;
        y.m_nPanelElevation = 30;
        y.m_nRows = rows;
        y.m_bRowShading = 1;
        y.m_nBypassDiodes = diodes;
        y.m_strWidth = width;
        y.m_strPitch = pitch;
        // An empty std::function tests false, which covers callers that pass no changes. It runs
        // after the fields above are set, so it can also override them, and before the write, or
        // its changes would be lost.
        if (more) more(project);
        EXPECT_TRUE(project.WriteFile(Path("p.heliora")).m_bOk);
    }

    // The big-endian word at the offset of a PNG file: 16 holds the width, 20 the height.
    static uint32_t PngWord(const std::string& png, size_t at) {
        // Each byte passes through uint8_t because char may be signed, and a byte from 0x80 up
        // would otherwise spread its sign over the higher bits. The first is widened to uint32_t
        // before its shift by 24, which could reach the sign bit of an int. A width of 810 is
        // stored as 00 00 03 2A: 3 · 256 + 42. The caller must have checked that at + 4 bytes
        // exist.
        return (uint32_t(uint8_t(png[at])) << 24) | (uint8_t(png[at + 1]) << 16) | (uint8_t(png[at + 2]) << 8) |
               uint8_t(png[at + 3]);
    }

    // Written by the constructor and removed by the destructor; Run keeps its stdin, stdout and
    // stderr files here too, so a test should not use those three names for files of its own. Each
    // Run overwrites them.
    fs::path dir;
};

// std::getline keeps empty fields between two tabs but yields none after a trailing tab: "a\t\tb"
// gives three fields, "a\t" gives one, and an empty line gives none. A test that indexes into the
// result therefore checks the size first where a row could be short.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
    return fields;
}

// The fields of a CSV line without quotes.
std::vector<std::string> SplitCsv(const std::string& line) {
    // As with tabs, an empty last field is lost: "2,Eglisau,0.7," gives three fields, not four.
    // Tests that care about an empty last column look at the line's last character instead, and
    // the column counts they expect allow for this.
    std::vector<std::string> fields;
    std::istringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
    return fields;
}

// The newline that ends the text adds no extra line, so a table of a header and 24 rows counts as
// 25. Empty lines inside the text do count. A quoted CSV field that holds a line break is split
// over two entries, which one of the sites tests relies on.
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
    // The fifteen input columns include values the other tests leave out, such as delta_t,
    // pressure, temperature and slope. The output repeats them and appends nine results, so the
    // results start at field 15 with the return code.
    const CliResult result = Run("spa", input);
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Lines(input)[0] + "\trc\tjd\tzenith\tazimuth\tincidence\teot\tsunrise\tsunset\ttransit");
    const auto fields = SplitTabs(lines[1]);
    // Fixing the size at 24 first makes the indices below valid: 0 to 14 are the inputs, 15 is rc,
    // and 16 + i for i from 0 to 6 runs from jd to sunset. The transit in field 23 is counted but
    // not compared.
    ASSERT_EQ(fields.size(), 15u + 9u);
    EXPECT_EQ(fields[0], "2003");
    EXPECT_EQ(fields[8], "-105.1786");
    EXPECT_EQ(fields[15], "0");
    // The Julian day can be checked by hand: 12:30:30 at UTC−7 is 19:30:30 UTC, which is 7 h 30
    // min 30 s after noon, when the day number 2452930 begins. That is 27030 s / 86400 s =
    // 0.312847.
    const double expected[] = {2452930.312847, 50.111622, 194.340241, 25.187, 14.6415, 6.212067, 17.338667};
    // Each tolerance is half a unit of the last decimal known: 5e-7 for six decimals, 5e-5 for the
    // equation of time, which is given to four.
    const double tolerance[] = {5e-7, 5e-7, 5e-7, 5e-7, 5e-5, 5e-7, 5e-7};
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(std::stod(fields[16 + i]), expected[i], tolerance[i]) << i;
    // The length is seventeen digits and the decimal point. It guards the output's precision,
    // which the comparison to six decimals above would not notice.
    EXPECT_EQ(fields[16].size(), 17u + 1) << "17 significant digits: " << fields[16];
}

TEST_F(CliTest, SpaPolarDaysFunctionsAndValidationCodes) {
    // The same site and clock time are run with different values in the function column, which
    // decides the groups of results computed: here 1 gives the incidence without the times, 2 the
    // times without the incidence, and 3 both. The last row has a latitude beyond 90°.
    const std::string input =
        "year\tmonth\tday\thour\tminute\tlongitude\tlatitude\ttimezone\tfunction\n"
        "2020\t6\t21\t12\t0\t8.5\t80\t1\t2\n"
        "2020\t12\t21\t12\t0\t8.5\t80\t1\t3\n"
        "2020\t6\t21\t12\t0\t8.5\t80\t1\t1\n"
        "2020\t6\t21\t12\t0\t8.5\t90.5\t1\t3\n";
    const CliResult result = Run("spa", input);
    // The run succeeds although its last row is out of range. A value that can be read but is
    // refused by the algorithm is reported in that row's rc column; exit status 1 is kept for
    // input that cannot be read, as the malformed cases show.
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 5u);
    // Drops the nine input columns, so that index 0 is rc, 4 the incidence, 5 the equation of
    // time, 6 and 7 sunrise and sunset, and 8 the transit. It refers to lines and takes the line
    // number with the header as 0.
    auto outputs = [&](int line) {
        auto fields = SplitTabs(lines[line]);
        return std::vector<std::string>(fields.begin() + 9, fields.end());
    };
    // rc jd zenith azimuth incidence eot sunrise sunset transit
    EXPECT_EQ(outputs(1)[4], "NA");
    // At 80° N on 21 June the sun does not set: the day is written as running from 0 to 24. The
    // next case, in December, is the opposite, and its day from 0 to 0 has no length. Neither is
    // NA, so a reader can tell the two apart from times that were not asked for.
    EXPECT_EQ(outputs(1)[6], "0");
    EXPECT_EQ(outputs(1)[7], "24");
    EXPECT_NE(outputs(2)[4], "NA");
    EXPECT_EQ(outputs(2)[6], "0");
    EXPECT_EQ(outputs(2)[7], "0");
    EXPECT_NE(outputs(3)[4], "NA");
    EXPECT_EQ(outputs(3)[5], "NA");
    EXPECT_EQ(outputs(3)[8], "NA");
    // When the input is refused, rc carries the code and the eight results are NA, so the row
    // keeps its place and its number of columns. A reader can match rows to inputs by position.
    EXPECT_EQ(outputs(4), std::vector<std::string>({"10", "NA", "NA", "NA", "NA", "NA", "NA", "NA", "NA"}));
}

// Five hundred random cases across the inputs' ranges and the four functions, with the results
// this program gave for them when the algorithm was first checked against the report: later
// changes for speed keep every angle within 1e-12° and every time within the time the sun
// takes for 1e-12° of hour angle.
TEST_F(CliTest, SpaKeepsItsResultsOnFiveHundredRandomCases) {
    const std::string table = Read(HELIORA_TEST_DATA "/spa_random_cases.tsv");
    const auto expected = Lines(table);
    // A header and five hundred cases. The count is asserted because an unreadable file would come
    // back as empty text, and the loops below would then have nothing to compare.
    ASSERT_EQ(expected.size(), 501u);
    constexpr size_t kInputs = 18;  // the columns before rc
    std::string input;
    for (const std::string& line : expected) {
        const auto fields = SplitTabs(line);
        // The header line goes through the same loop, so the stored file's first eighteen column
        // names become the header of the input. The stored results are cut off and serve only for
        // comparison. Changing kInputs without changing the table would feed results back in as
        // inputs or drop a column.
        for (size_t i = 0; i < kInputs; ++i) input += fields[i] + (i + 1 < kInputs ? "\t" : "\n");
    }
    const CliResult result = Run("spa", input);
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), expected.size());
    EXPECT_EQ(lines[0], expected[0]);
    // rc jd zenith azimuth incidence eot sunrise sunset transit: the largest difference each
    // may have, and the period it wraps around (0: none).
    const double kDegrees = 1e-12, kMinutes = 4 * kDegrees, kHours = kDegrees / 15;
    // Both arrays are indexed by the position after the inputs, in the order of the comment above.
    // The zeros for rc and jd ask for exactly equal values.
    const double tolerance[] = {0, 0, kDegrees, kDegrees, kDegrees, kMinutes, kHours, kHours, kHours};
    const double period[] = {0, 0, 0, 360, 0, 0, 24, 24, 24};
    for (size_t n = 1; n < lines.size(); ++n) {
        const auto got = SplitTabs(lines[n]);
        const auto want = SplitTabs(expected[n]);
        ASSERT_EQ(got.size(), want.size()) << lines[n];
        for (size_t i = 0; i + kInputs < want.size(); ++i) {
            const std::string& a = got[kInputs + i];
            const std::string& b = want[kInputs + i];
            // NA has to be handled before the conversion, since std::stod throws on it. If only
            // one side is NA the texts differ and the case fails; if both are, there is no number
            // left to compare.
            if (a == "NA" || b == "NA") {
                EXPECT_EQ(a, b) << "case " << n << " output " << i;
                continue;
            }
            double difference = std::fabs(std::stod(a) - std::stod(b));
            // Values near the two ends of a period are close neighbours: azimuths of 359.9999 and
            // 0.0001 differ by 359.9998 as numbers, and 360 − 359.9998 leaves 0.0002. Without this
            // an azimuth just past north, or a time just past midnight, would fail by a whole
            // turn.
            if (period[i] > 0) difference = std::min(difference, period[i] - difference);
            EXPECT_LE(difference, tolerance[i]) << "case " << n << " output " << i << ": " << a << " against " << b;
        }
    }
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

// The tracker table: the input columns, then the rotation, incidence and surface; NA with
// the sun down; a line that cannot be read is named on stderr, the others still computed.
TEST_F(CliTest, TrackerTable) {
    const CliResult result =
        Run("tracker", "zenith\tazimuth\tbacktrack\n40\t270\t0\n95\t300\t1\n30\tnorth\t1\n50\t90\t0\n");
    // The exit status reports that some row failed, while the remaining rows are still printed. A
    // caller that looks at the status alone does not learn how much was computed; one that counts
    // rows must allow for the gap.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "heliora-cli tracker: line 4: 'north' is no azimuth from 0 to 360\n");
    const std::vector<std::string> lines = Lines(result.out);
    // Four lines for four input rows and a header: the row with 'north' is left out of the output.
    // That is why lines[3] below belongs to the fourth data row, the sun at 50° from the zenith in
    // the east.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "zenith\tazimuth\tbacktrack\ttracker_theta\taoi\tsurface_tilt\tsurface_azimuth");
    const std::vector<std::string> west = SplitTabs(lines[1]);
    ASSERT_EQ(west.size(), 7u);
    // With the sun 40° from the zenith due west the axis turns by 40° to the west, the panel faces
    // the sun and the incidence is 0. West counts positive and east negative, so the sun at 50° in
    // the east gives −50 further down.
    EXPECT_EQ(west[3], "40");
    EXPECT_NEAR(std::stod(west[4]), 0, 1e-12);
    EXPECT_EQ(west[6], "270");
    EXPECT_EQ(lines[2], "95\t300\t1\tNA\tNA\tNA\tNA");
    EXPECT_EQ(SplitTabs(lines[3])[3], "-50");
    EXPECT_EQ(Run("tracker", "azimuth\n180\n").status, 1) << "the zenith is required";
    // Without a limit given, the limit of every front end: 60°.
    EXPECT_NEAR(std::stod(SplitTabs(Lines(Run("tracker", "zenith\tazimuth\tbacktrack\n80\t90\t0\n").out)[1])[3]), -60,
                1e-12);
}

TEST_F(CliTest, ProjectNewShowResave) {
    // Without --date the stored date stays at year 0, month 0, day 1, as the output below shows.
    // The run commands in other tests therefore give a date, either here or with their own --date
    // option.
    ASSERT_EQ(Run("project new " + Path("a.heliora")).status, 0);
    const CliResult shown = Run("project show " + Path("a.heliora"));
    ASSERT_EQ(shown.status, 0) << shown.err;
    // Numbers in the shortest form that reads back to the same double.
    for (const char* expected :
         {"\"site\": {", "\"m_strSiteName\": \"Eglisau, Switzerland\"", "\"m_longitude\": {", "\"m_nDegrees\": 8",
          "\"m_dElevation\": 400.0", "\"m_date\": {\n      \"m_nYear\": 0,\n      \"m_nMonth\": 0,\n      \"m_nDay\": 1",
          "\"m_horizonPoints\": []", "\"refraction\": {", "\"m_strPanelArcIndex\": \"1.380\"",
          "\"m_dPanelArcIndex\": 1.415", "\"yield\": {", "\"m_dPanelAzimuthRad\": 3.141592653589793",
          "\"m_dPanelElevationRad\": 0.7853981633974483", "\"m_dSeparation\": 3.2",
          "\"m_strSunshineLocation\": \"Zurich-Kloten\"", "\"reserved\": 0"})
        EXPECT_NE(shown.out.find(expected), std::string::npos) << expected;

    // Reading and writing again must reproduce the file byte for byte. A field that is read but
    // not written, or rounded on the way, would show up here even if no command uses it.
    ASSERT_EQ(Run("project resave " + Path("a.heliora") + " " + Path("b.heliora")).status, 0);
    EXPECT_EQ(Read(dir / "a.heliora"), Read(dir / "b.heliora"));

    // A date the program does not compute for is not written.
    const CliResult yearZero = Run("project new " + Path("z.heliora") + " --date 0000-01-01");
    // The date 0000-01-01 is well formed but outside the years the program covers, so this is exit
    // 1 with the range as its message. A date that does not exist, such as 30 February, counts as
    // bad usage and exits with 2 in the last test.
    EXPECT_EQ(yearZero.status, 1);
    EXPECT_EQ(yearZero.err, "2010 <= Year <= 2080\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "z.heliora"));
    ASSERT_EQ(Run("project new " + Path("d.heliora") + " --date 2024-02-29").status, 0);
    // Months are stored counting from 0: February is 1. Tests that fill m_nMonth themselves follow
    // the same rule, where 2 means March and 5 means June.
    EXPECT_NE(Run("project show " + Path("d.heliora")).out.find("\"m_nYear\": 2024,\n      \"m_nMonth\": 1,"),
              std::string::npos);
}

TEST_F(CliTest, ProjectShowReportsUnreadableFiles) {
    ASSERT_EQ(Run("project new " + Path("a.heliora")).status, 0);
    // The three files fail in different ways, cut off after 300 bytes, empty, or of another kind,
    // yet they are to give the same message. The first checks as well that a partly read project
    // prints nothing: its standard output must be empty.
    std::ofstream(Path("truncated.heliora"), std::ios::binary) << Read(dir / "a.heliora").substr(0, 300);
    std::ofstream(Path("empty.heliora"));
    std::ofstream(Path("foreign.heliora")) << "<html>not a project</html>\n";
    for (const char* name : {"truncated.heliora", "empty.heliora", "foreign.heliora"}) {
        const CliResult result = Run("project show " + Path(name));
        EXPECT_EQ(result.status, 1) << name;
        EXPECT_EQ(result.out, "") << name;
        EXPECT_EQ(result.err, "Attempted to access " + Path(name) + " past its end.\n") << name;
    }
    const CliResult missing = Run("project show " + Path("missing.heliora"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "Cannot open file " + Path("missing.heliora") + "\n");
}

TEST_F(CliTest, Sunrise) {
    CliResult result = Run("sunrise --date 2020-06-21");
    ASSERT_EQ(result.status, 0) << result.err;
    // The hour is padded to two places with a blank, so the text has to match to the character.
    // Sunrise at 4:28 and sunset at 20:27 have their middle near 12:27, the time of the sun's
    // highest point at this site in its own zone.
    EXPECT_EQ(result.out, "sunrise\t 4:28\nsunset\t20:27\n");
    result = Run("sunrise --date 2020-06-21 --dst 1");
    EXPECT_EQ(result.out, "sunrise\t 5:28\nsunset\t21:27\n");
    ASSERT_EQ(Run("project new " + Path("a.heliora")).status, 0);
    // Here the site comes from the project and the date from the option, which takes the place of
    // the stored one: a new project has no usable date of its own.
    result = Run("sunrise " + Path("a.heliora") + " --date 2020-12-21");
    EXPECT_EQ(result.out, "sunrise\t 8:11\nsunset\t16:37\n");
}

TEST_F(CliTest, Sunpath) {
    const CliResult result = Run("sunpath --date 2020-06-21");
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = Lines(result.out);
    // Four curves of 721 samples each. A sample stands for two minutes, so 0 to 720 spans the
    // whole day with both ends included, and sample 360 is noon.
    ASSERT_EQ(lines.size(), 4u * 721);
    const auto noon = SplitTabs(lines[3 * 721 + 360]);
    ASSERT_EQ(noon.size(), 8u);
    EXPECT_EQ(noon[0], "3");
    EXPECT_EQ(noon[1], "360");
    // At noon by the clock the sun has not yet reached the south, so the azimuth is below 180°.
    // The zenith angle here and the elevation in field 6 add up to 90° within the rounding of the
    // expected figures.
    EXPECT_NEAR(std::stod(noon[2]), 164.62, 0.005);
    EXPECT_NEAR(std::stod(noon[3]), 24.77, 0.005);
    EXPECT_EQ(noon[4], "329");
    EXPECT_EQ(noon[5], "186");
    EXPECT_EQ(noon[6].substr(0, 5), "65.22");
    EXPECT_EQ(noon[6].size(), 11u) << "10 significant digits";
    EXPECT_EQ(noon[7], "0");
}

TEST_F(CliTest, HorizonProfilesAndTheirErrors) {
    // Four points describe the full circle, and the profile is printed in half degrees, which
    // makes 721 lines from 0° to 360°. Between two points the height is interpolated.
    std::ofstream(Path("hills.hor")) << "0 5\n90 10\n180 2\n270 20\n";
    CliResult result = Run("horizon " + Path("hills.hor"));
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 721u);
    EXPECT_EQ(lines[630], "630\t630\t36\t12.5\t77.5");
    EXPECT_EQ(lines[720], "720\t720\t14\t5\t85");

    std::ofstream(Path("unordered.hor")) << "0 0\n180 30\n90 10\n";
    result = Run("horizon " + Path("unordered.hor"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Error in line 3:\nThe horizon points must be ordered\nby ascending azimuth.\n");

    std::ofstream(Path("single.hor")) << "45\n";
    result = Run("horizon " + Path("single.hor"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Error in line 1:\nSingle token only.\nThe horizon file must provide\nat least two points.\n");
}

TEST_F(CliTest, TablesAsCsv) {
    // One command line with the shape expected of its table. The member first holds only the
    // beginning of the first data row, so that a figure can be left open where just the slot or
    // the curve's name matters; the comparison cuts the line to that length.
    struct Case {
        const char* args;
        size_t lines;
        const char* header;
        const char* first;
    };
    for (const Case& c : {
             Case{"sunpath --csv --date 2020-06-21", 1 + 4 * 721, "curve,time,azimuth,elevation,shaded",
                  "Dec 21,00:00,"},
             Case{"sunpath --csv --date 2020-06-21 --dst 1", 1 + 4 * 721, "curve,time,azimuth,elevation,shaded",
                  "Dec 21,01:00,"},
             Case{"optics --csv", 1 + 91, "angle,phi_cell,transmission,convertible_power",
                  "0,0,0.9999072371,0.9999072371"},
             Case{"yield --day --csv --date 2020-06-21", 1 + 24, "slot,energy_kwh,mean_kwh", "0,0,"},
             Case{"yield --year --csv --date 2020-06-21", 1 + 12, "slot,energy_kwh,mean_kwh", "1,"},
         }) {
        const CliResult result = Run(c.args);
        ASSERT_EQ(result.status, 0) << c.args << result.err;
        const auto lines = Lines(result.out);
        ASSERT_EQ(lines.size(), c.lines) << c.args;
        EXPECT_EQ(lines[0], c.header) << c.args;
        EXPECT_EQ(lines[1].substr(0, std::string(c.first).size()), c.first) << c.args;
    }
    // The selected date's path is named by its date; the noon sample as the tab table has it.
    const auto lines = Lines(Run("sunpath --csv --date 2020-06-21").out);
    // The index counts the header, then three whole curves, then 360 samples. In the table with
    // tabs the same sample stands one line earlier because there is no header.
    EXPECT_EQ(lines[1 + 3 * 721 + 360].substr(0, 17), "2020-06-21,12:00,");
    EXPECT_EQ(lines[1 + 3 * 721 + 360].substr(lines[1 + 3 * 721 + 360].size() - 2), ",0");
}

// With a tracker the sun paths' CSV ends in its rotation: on a level north–south axis
// without backtracking or limit, atan2(sin z sin(γ − 180°)·(−1), cos z); NA where the sun is down.
TEST_F(CliTest, SunPathCsvCarriesTheTrackerRotation) {
    const CliResult result = Run("sunpath --csv --date 2020-03-20 --tracker single --backtrack 0 --max-angle 90");
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 1u + 4 * 721);
    EXPECT_EQ(lines[0], "curve,time,azimuth,elevation,shaded,tracker_theta");
    // Counts the samples with the sun up. The check on it after the loop makes sure that the
    // comparison with the formula took place for more than 800 of the 2884 rows, and that a table
    // full of NA could not pass.
    int up = 0;
    for (size_t n = 1; n < lines.size(); ++n) {
        std::vector<std::string> fields;
        std::stringstream row(lines[n]);
        for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
        ASSERT_EQ(fields.size(), 6u) << lines[n];
        const double azimuth = std::stod(fields[2]) * std::numbers::pi / 180;
        const double elevation = std::stod(fields[3]) * std::numbers::pi / 180;
        // At or below the horizon there is no rotation to compare, and the row must say NA. The
        // formula would still give a number there, so the order matters: this test comes before
        // it.
        if (elevation <= 0) {
            EXPECT_EQ(fields[5], "NA") << lines[n];
            continue;
        }
        ++up;
        // The formula in terms of elevation and azimuth. For a sun in the west, 270°, and 50° high
        // it gives atan2(cos 50°, sin 50°) = 40°, the same rotation the tracker command gives for
        // a zenith of 40°.
        const double expected = std::atan2(-std::cos(elevation) * std::sin(azimuth), std::sin(elevation)) * 180 / std::numbers::pi;
        EXPECT_NEAR(std::stod(fields[5]), expected, 1e-6) << lines[n];
    }
    EXPECT_GT(up, 4 * 200);
    EXPECT_EQ(Run("sunpath --tracker single").status, 2) << "the rotation comes with --csv";
    EXPECT_EQ(Run("sunpath --csv --tracker dual").status, 2);
}

// The shading grid: 360 × 91 sun positions; a hill hides the sun behind it, and two rows at
// 30° (1 m wide, 1 m apart, two bypass diodes) lose the rear row's lower strip to a sun
// 19° high in the south: (1/2 + 1)/2 = 0.75 of the field lit.
TEST_F(CliTest, ShadingGridOfTheHorizonAndTheRows) {
    // The heights rise from 0° at 59° to 20° at 60° and fall again after 120°, which makes a hill
    // in the east with steep sides. The sun at azimuth 90° is behind it at 10° and above it at
    // 30°.
    std::ofstream(Path("hill.hor")) << "0 0\n59 0\n60 20\n120 20\n121 0\n360 0\n";
    const auto hill = [&](CProjectData& p) {
        p.m_AParam.m_strHorizonPath = FromUtf8(Path("hill.hor"));
        p.m_AParam.m_bApplyHorizonShading = 1;
    };
    // The pitch is counted from row to row, not as the free space between them: 1 m · cos 30° =
    // 0.866 m of panel on the ground plus 1 m of gap gives 1.866 m.
    WriteRowsProject(2, u"1.00", u"1.866", 2, hill);

    const CliResult result = Run("shading " + Path("p.heliora"));
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = Lines(result.out);
    // Azimuths run from 0 to 359 and elevations from 0 to 90 within each, so the line of a
    // position is azimuth · 91 + elevation. The lines checked below are addressed that way, and
    // the CSV adds one for its header.
    ASSERT_EQ(lines.size(), 360u * 91);
    EXPECT_EQ(lines[0], "0\t0\t0") << "the sun on the horizontal";
    EXPECT_EQ(lines[90 * 91 + 10], "90\t10\t0") << "behind the hill";
    EXPECT_EQ(lines[90 * 91 + 30], "90\t30\t1");
    // The front row's upper edge is 0.5 m high and 1 m before the rear row. With tan 19° = 0.344
    // its shadow ends about 0.195 m up the 1 m panel, inside the lower of two strips, and that
    // strip is lost as a whole. From 40° no shadow reaches the rear row, since the limit is
    // atan(0.5) = 26.6°.
    EXPECT_EQ(lines[180 * 91 + 19], "180\t19\t0.75");
    EXPECT_EQ(lines[180 * 91 + 40], "180\t40\t1");
    const auto csv = Lines(Run("shading " + Path("p.heliora") + " --csv").out);
    ASSERT_EQ(csv.size(), 1 + 360u * 91);
    EXPECT_EQ(csv[0], "azimuth,elevation,factor");
    EXPECT_EQ(csv[1 + 180 * 91 + 19], "180,19,0.75");
    // Trackers turn their rows; a bad record is refused with the yield checks' message.
    EXPECT_EQ(Run("shading " + Path("p.heliora") + " --tracker single").status, 0);
    // The file is written anew with no bypass diode at all. A strip count of 0 is outside the
    // range, so the command must stop with the message and not go on to divide a row into strips.
    WriteRowsProject(2, u"1.00", u"1.866", 0, hill);
    const CliResult bad = Run("shading " + Path("p.heliora"));
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "1 <= Bypass Diodes <= 120\n");
    EXPECT_EQ(Run("shading --date 2020-01-01").status, 2);
}

// The sun chart's shading lines: in the CSV after the paths, and in its pictures. Five rows
// at 30°, 2 m wide, 4 m apart, three bypass diodes: the field loses 1 … 20 % (0.733 lit)
// where the upper strip's boundary is shaded, at 180° from 23.79° down (the upper edge, 1 m
// high, 2.268 m away); 40 % (0.467 lit) below the second boundary, atan(0.6667 / 2.8453) = 13.187°.
TEST_F(CliTest, ShadingLinesOnTheSunChart) {
    // Only the first of the five rows is free of shade. If the other four lose one strip of three,
    // (1 + 4 · 2/3) / 5 = 0.733 of the field stays lit; if they lose two, (1 + 4 · 1/3) / 5 =
    // 0.467. These are the two steps the lines below have to show.
    WriteRowsProject(5, u"2.00", u"4.0", 3);
    const std::string sunpath = "sunpath " + Path("p.heliora") + " --csv --date 2020-06-21";
    const CliResult result = Run(sunpath + " --shading-lines");
    ASSERT_EQ(result.status, 0) << result.err;
    std::map<std::string, double> atSouth;  // the elevation of each line at 180°
    size_t points = 0;
    for (const std::string& line : Lines(result.out)) {
        // rfind with position 0 can match nowhere but at the beginning, which makes it a test of
        // the prefix. Rows of the sun paths are passed over this way and only the shading lines
        // are collected.
        if (line.rfind("Shading", 0) != 0) continue;
        ++points;
        const std::vector<std::string> fields = SplitCsv(line);
        // The row has five columns, but the empty last one gives no field when split. The check
        // for a trailing comma below proves that the column is there.
        ASSERT_EQ(fields.size(), 4u) << line;
        EXPECT_EQ(fields[1], "");
        EXPECT_EQ(line.back(), ',') << "the shaded column empty";
        if (fields[2] == "180") atSouth[fields[0]] = std::stod(fields[3]);
    }
    EXPECT_GT(points, 100u);
    // Both keys are checked first because operator[] on a map creates a missing entry with the
    // value 0. The comparisons after it would then fail with a misleading number instead of naming
    // the absent line.
    ASSERT_TRUE(atSouth.count("Shading 1 %") && atSouth.count("Shading 40 %"));
    EXPECT_NEAR(atSouth["Shading 1 %"], std::atan2(1, 4 - std::sqrt(3.0)) * 180 / std::numbers::pi, 1e-6);
    // The lit share drops from 1 straight to 0.733, a loss of 26.7 %, so the limits of 1 % and 20
    // % are crossed at the same elevation. The two are compared for equality, not within a
    // tolerance.
    EXPECT_EQ(atSouth["Shading 20 %"], atSouth["Shading 1 %"]) << "one step of the strips";
    // The second boundary lies 2/3 m up the rear panel, at a height of 1/3 m. From the front row's
    // upper edge, 1 m high, it is 2/3 m lower, and 4 − √3 + √3/3 = 2.845 m away.
    EXPECT_NEAR(atSouth["Shading 40 %"], std::atan2(2.0 / 3, 4 - std::sqrt(3.0) / 3 * 2) * 180 / std::numbers::pi, 1e-6);
    EXPECT_EQ(Lines(Run(sunpath).out).size(), 1 + 4 * 721u) << "without the option the paths alone";

    const std::string render = "render " + Path("p.heliora") + " --chart sun --date 2020-06-21";
    for (const char* view : {"", " --polar"}) {
        ASSERT_EQ(Run(render + view + " --out " + Path("plain.png")).status, 0);
        ASSERT_EQ(Run(render + " --shading-lines" + view + " --out " + Path("l.png")).status, 0);
        // The pictures are compared as whole files: the option must change something in either
        // view. What exactly is drawn is not examined here; the figures are covered by the CSV
        // above.
        EXPECT_NE(Read(dir / "l.png"), Read(dir / "plain.png")) << view;
    }
    EXPECT_EQ(Run("render --chart refraction --shading-lines --out " + Path("r.png")).status, 2);
    EXPECT_EQ(Run("sunpath --shading-lines").status, 2) << "the lines come with --csv";
    // Backtracking trackers shade no row: the chart says why it draws no line.
    ASSERT_EQ(Run(render + " --shading-lines --tracker single --out " + Path("t.svg")).status, 0);
    EXPECT_NE(Read(dir / "t.svg").find("No shading lines: backtracking turns the trackers so that no row shades the next."),
              std::string::npos);
}

// Solar access, TOF and TSRF: a table of the months and the year, or JSON naming its source.
TEST_F(CliTest, SolarAccessFigures) {
    WriteRowsProject(5, u"2.00", u"4.0", 3);
    const std::string access = "access " + Path("p.heliora") + " --date 2019-06-01";
    const CliResult table = Run(access);
    ASSERT_EQ(table.status, 0) << table.err;
    const auto lines = Lines(table.out);
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], "month\tsolar_access\ttof\ttsrf");
    EXPECT_EQ(lines[13].substr(0, 5), "year\t");
    const CliResult json = Run(access + " --json");
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"source\": \"clear sky\""), std::string::npos);
    for (const char* key : {"\"solar_access\": 0.", "\"tof\": ", "\"tsrf\": 0.", "\"year\": {"})
        EXPECT_NE(json.out.find(key), std::string::npos) << key;
    // A day of weather gives no year: its message, exit 1.
    std::ofstream(Path("day.csv")) << "Latitude (decimal degrees): 47.583\nLongitude (decimal degrees): 8.517\n"
                                      "Elevation (m): 400\nmonth,year\n6,2019\ntime(UTC),T2m,G(h),Gb(n),Gd(h),WS10m\n";
    // The file is opened again for each hour in append mode, so the header written before it
    // stays. The result is a valid file of 24 dark hours on one June day, and it is refused for
    // the months it lacks, not for its format.
    for (int h = 0; h < 24; ++h) std::ofstream(Path("day.csv"), std::ios::app) << FormatUtf8("20190621:%02d00,20.0,0.0,0.0,0.0,2.0\n", h);
    const CliResult day = Run(access + " --weather " + Path("day.csv"));
    EXPECT_EQ(day.status, 1);
    EXPECT_NE(day.err.find("a year needs all twelve months"), std::string::npos) << day.err;
    EXPECT_EQ(Run(access + " --sky isotropic").status, 2) << "sky options with a weather file only";
}

TEST_F(CliTest, HorizonFromAPvgisProfileCountedFromSouth) {
    // A 20° hill from −100° to −80°: east of south, so around 90° counted from north.
    std::string text = "Latitude (decimal degrees):\t47.000\n\nA\tH_hor\n";
    // Forty-nine points in steps of 7.5° run from −180° to 180°. The hill falls on −97.5°, −90°
    // and −82.5°; the other points are at 2°.
    for (int i = 0; i <= 48; ++i) {
        const double a = -180 + 7.5 * i;
        text += std::to_string(a) + "\t" + (a >= -100 && a <= -80 ? "20" : "2") + "\n";
    }
    std::ofstream(Path("pvgis.txt")) << text + "\nH_hor: Horizon height (degree)\n";
    const CliResult result = Run("horizon " + Path("pvgis.txt"));
    ASSERT_EQ(result.status, 0) << result.err;
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 721u);
    EXPECT_EQ(SplitTabs(lines[180])[3], "20");  // azimuth 90°
    EXPECT_EQ(SplitTabs(lines[540])[3], "2");   // azimuth 270°
}

TEST_F(CliTest, YieldOfManySites) {
    // A table with semicolons between the fields and commas in the numbers, with headings in
    // words. It holds two good sites and two bad ones, an empty line in between, and a last field
    // left blank.
    std::ofstream(Path("sites.csv")) << "Name;Latitude;Longitude;Elevation (m);Time zone;Panel azimuth\n"
                                        "Eglisau;47,5833;8,5167;350;1;180\n"
                                        "Nowhere;47,5;east;350;1;180\n"
                                        "\n"
                                        "Cape Town;-33,92;18,42;10;2;0\n"
                                        "Beyond;95;10;0;1;\n";
    const CliResult result = Run("yield --day --date 2021-06-21 --sites " + Path("sites.csv"));
    // A failing site makes the exit status 1 even though the others are computed and printed. The
    // reason stands in the message column of that site's own row.
    EXPECT_EQ(result.status, 1) << "a site failed";
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 5u) << result.out << result.err;
    EXPECT_EQ(lines[0], "line,name,yield_kwh,message");
    EXPECT_EQ(lines[1].substr(0, 10), "2,Eglisau,");
    EXPECT_EQ(lines[1].back(), ',') << "no message";
    EXPECT_EQ(lines[2], "3,Nowhere,,Error in line 3: The longitude is not a number.");
    EXPECT_EQ(lines[3].substr(0, 12), "5,Cape Town,");
    EXPECT_EQ(lines[4], "6,Beyond,,0° <= Latitude <= 90°");

    // The first site alone gives the yield of the same project with its position.
    const double eglisau = std::stod(lines[1].substr(10));
    std::ofstream(Path("one.csv")) << "name,latitude,longitude,elevation,time zone\nEglisau,47.5833,8.5167,350,1\n";
    const CliResult one = Run("yield --day --date 2021-06-21 --sites " + Path("one.csv"));
    EXPECT_EQ(one.status, 0);
    // The whole row is compared, with line number and yield. It shows that the notation of the
    // numbers makes no difference, and that a site without a panel azimuth gets the project's own,
    // which faces south like the 180 in the first table.
    EXPECT_EQ(Lines(one.out)[1], lines[1]);
    EXPECT_GT(eglisau, 0);

    // Cape Town's line is the yield of a project at 33°55' S, 18°25' E (the table's
    // decimal degrees to whole minutes), 10 m, UTC+2, panels facing north.
    CProjectData capeTown;
    CAParam& site = capeTown.m_AParam;
    // Hemisphere 1 is the south. The minutes come from the decimal part: 0.92 · 60 = 55.2 becomes
    // 55, and 0.42 · 60 = 25.2 becomes 25. The longitude's hemisphere is not set, since the
    // default already lies in the east.
    site.m_latitude.m_nHemisphere = 1;
    site.m_latitude.m_nDegrees = 33;
    site.m_latitude.m_nMinutes = 55;
    site.m_longitude.m_nDegrees = 18;
    site.m_longitude.m_nMinutes = 25;
    site.m_dElevation = 10;
    site.m_timeZone.m_dHours = 2;
    capeTown.m_YParam.m_nPanelAzimuth = 0;
    ASSERT_TRUE(capeTown.WriteFile(Path("cape.heliora")).m_bOk);
    const CliResult project = Run("yield " + Path("cape.heliora") + " --day --date 2021-06-21");
    ASSERT_EQ(project.status, 0) << project.err;
    const size_t at = project.out.find("\"yield_kwh\": ");
    ASSERT_NE(at, std::string::npos);
    char tenDigits[32];
    // The JSON gives the yield with more digits than the table. Printing it again with ten
    // significant digits brings both to the same form, so that they can be compared as text. The
    // offset 13 is the length of the key with its quotes, colon and blank.
    std::snprintf(tenDigits, sizeof tenDigits, "%.10g", std::stod(project.out.substr(at + 13)));
    EXPECT_EQ(lines[3], "5,Cape Town," + std::string(tenDigits) + ",");

    std::ofstream(Path("bad.csv")) << "place,lat\nX,1\n";
    const CliResult bad = Run("yield --day --sites " + Path("bad.csv"));
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err,
              "Error in line 1:\nThe header must name the columns name, latitude, longitude, elevation and time "
              "zone.\n");
}

// Sites in as many time zones as there are sites keep the batch's memory bounded: the
// geocentric days of a zone are not all kept to the end (they took 10.5 MB a zone).
TEST_F(CliTest, ABatchOfManyTimeZonesKeepsItsMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
#endif
#endif
    std::string table = "name,latitude,longitude,elevation,time zone\n";
    // The longitudes go from −170° to 166.3° in steps of 5.7°, so neighbouring zones differ by
    // 0.38 hours plus the small term with i. That gives sixty different offsets that stay within
    // ±12 hours, and no two sites can share the work done for a zone.
    for (int i = 0; i < 60; ++i) {
        const double longitude = -170 + 5.7 * i;
        table += FormatUtf8("S%d,%d,%.2f,100,%.3f\n", i, 30 + i % 25, longitude, longitude / 15 + 0.001 * i);
    }
    std::ofstream(Path("zones.csv")) << table;
    const CliResult result = Run("yield --year --quiet --sites " + Path("zones.csv"));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Lines(result.out).size(), 61u);
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    // On Linux ru_maxrss counts kilobytes, so the limit is 300 MB. For children it is the peak of
    // the largest single process waited for so far, not a sum, and runs of earlier tests in the
    // same process count too. Sixty zones at 10.5 MB would come to 630 MB, well above the limit.
    EXPECT_LT(usage.ru_maxrss, 300 * 1024) << "kB at the peak";
}

TEST_F(CliTest, SitesTableFromAFileOrStandardInputOnly) {
    fs::create_directory(dir / "folder");
    std::ofstream(Path("huge.csv")) << "name,latitude,longitude,elevation,time zone\n";
    // Growing the file leaves a hole that takes almost no space on file systems with sparse files,
    // while its size of 100 MB is over the limit. The program has to refuse it by its size.
    fs::resize_file(Path("huge.csv"), 100 << 20);  // sparse: no time to write it
    struct Case {
        std::string path, message;
    };
    for (const Case& c : {Case{Path("folder"), "Cannot open file " + Path("folder")},
                          Case{"/dev/zero", "Cannot open file /dev/zero"},
                          Case{Path("huge.csv"), "The file " + Path("huge.csv") + " is larger than 64 MB."}}) {
        // Each path can be opened or named like a file but is not a table that can be read: a
        // folder, a device that delivers bytes without end, and a file that is too large. The
        // device would keep a program that reads to the end busy for ever.
        const CliResult result = Run("yield --day --sites " + c.path);
        EXPECT_EQ(result.status, 1) << c.path;
        EXPECT_EQ(result.err, c.message + "\n");
        EXPECT_EQ(result.out, "");
    }

    // From standard input; a name a spreadsheet would run as a formula is written as text.
    const std::string table = "name,latitude,longitude,elevation,time zone\n"
                              "=HYPERLINK(\"x\"),47,8,400,1\n-Sion,46.2,7.4,500,1\n\"Zur\nich\",47.4,8.5,408,1\n"
                              "Bern,46.9,7.4,540,1\n";
    const CliResult all = Run("yield --day --date 2021-06-21 --sites - --quiet", table);
    EXPECT_EQ(all.status, 0) << all.err;
    const auto lines = Lines(all.out);
    ASSERT_EQ(lines.size(), 6u) << all.out;
    // Two things happen to the name: an apostrophe in front keeps a spreadsheet from running it,
    // and the quotes inside are doubled because the field itself is quoted. The name with a
    // leading minus needs the apostrophe but no quotes.
    EXPECT_EQ(lines[1].rfind("2,\"'=HYPERLINK(\"\"x\"\")\",0.", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].substr(0, 9), "3,'-Sion,");
    EXPECT_EQ(lines[3], "4,\"Zur") << "one site with a line break in its name";
    EXPECT_EQ(lines[4].substr(0, 5), "ich\",");
    EXPECT_EQ(lines[5].substr(0, 7), "6,Bern,");
    EXPECT_EQ(all.err, "") << "no progress line where standard error is no terminal";

    // Shards take the lines whose number is K modulo N; together they are the whole.
    const CliResult first = Run("yield --day --date 2021-06-21 --sites - --shard 1/2", table);
    const CliResult second = Run("yield --day --date 2021-06-21 --sites - --shard=2/2", table);
    EXPECT_EQ(first.out, "line,name,yield_kwh,message\n" + lines[2] + "\n");
    EXPECT_EQ(second.out, "line,name,yield_kwh,message\n" + lines[1] + "\n" + lines[3] + "\n" + lines[4] + "\n" +
                              lines[5] + "\n");
    for (const char* shard : {"0/2", "3/2", "1", "a/b", "1/0"})
        EXPECT_EQ(Run(std::string("yield --day --sites - --shard ") + shard, table).status, 2) << shard;
}

TEST_F(CliTest, YieldUnderATypicalYearsWeather) {
    // A PVGIS day at Eglisau in UTC: light at 11:00 only (its sun at 11:10).
    std::string csv = "Latitude (decimal degrees): 47.583\nLongitude (decimal degrees): 8.517\nElevation (m): 400\n"
                      "Irradiance Time Offset (h): 0.1667\nmonth,year\n6,2019\ntime(UTC),T2m,G(h),Gb(n),Gd(h),WS10m\n";
    for (int h = 0; h < 24; ++h)
        csv += "20190621:" + std::string(h < 10 ? "0" : "") + std::to_string(h) + "00,20.0," +
               (h == 11 ? "800.0,700.0,150.0" : "0.0,0.0,0.0") + ",2.0\n";
    std::ofstream(Path("day.csv")) << csv << "\nT2m: 2-m air temperature\n";
    ASSERT_EQ(Run("project new " + Path("p.heliora")).status, 0);
    // With the project in UTC, the file's day is the project's.
    CProjectData project;
    ASSERT_TRUE(project.ReadFile(Path("p.heliora")).m_bOk);
    // The default project is one hour ahead of UTC, so its day would begin at 23:00 UTC of the day
    // before, an hour the file does not hold. With the zone at 0 the two days coincide, and the 24
    // records are just enough.
    project.m_AParam.m_timeZone.m_dHours = 0;
    ASSERT_TRUE(project.WriteFile(Path("p.heliora")).m_bOk);

    CliResult result = Run("yield " + Path("p.heliora") + " --day --date 2019-06-21 --weather " + Path("day.csv") + " --hourly");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], "time_utc,sun_time_utc,zenith,azimuth,ghi,dni,dhi,temp_air,wind_speed,group,aoi,poa_beam,poa_sky,"
                        "poa_ground,poa_global,poa_effective,temp_cell,energy_kwh,surface_tilt,surface_azimuth,"
                        "tracker_theta,sky_view,poa_back,poa_back_effective,p_dc_kwh,p_ac_kwh");
    const std::vector<std::string> noon = SplitCsv(lines[12]);
    ASSERT_EQ(noon.size(), 26u);
    EXPECT_EQ(noon[18] + "," + noon[19] + "," + noon[20] + "," + noon[21] + "," + noon[22] + "," + noon[23], "45,180,NA,1,0,0")
        << "a fixed field's plane, no rotation, the open sky, no rear";
    EXPECT_EQ(noon[24], noon[17]) << "without the chain, DC is the energy";
    EXPECT_EQ(noon[25], noon[17]);
    // The offset of 0.1667 hours in the file's header moves the sun's position by ten minutes,
    // while the record keeps its own stamp. Both times are printed, one after the other.
    EXPECT_EQ(lines[12].rfind("2019-06-21T11:00:00Z,2019-06-21T11:10:00Z,", 0), 0u) << lines[12];
    EXPECT_NE(lines[12].find(",S,"), std::string::npos);
    EXPECT_EQ(SplitCsv(lines[11])[17], "0") << "no light, no energy";

    result = Run("yield " + Path("p.heliora") + " --day --date 2019-06-21 --weather " + Path("day.csv"));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("\"records\": 24"), std::string::npos);
    EXPECT_NE(result.out.find("\"weather_format\": \"PVGIS CSV\""), std::string::npos);

    // A bad file: its message, exit 1, nothing computed.
    std::ofstream(Path("bad.csv")) << csv.substr(0, csv.find("20190621:05"));
    result = Run("yield --day --weather " + Path("bad.csv"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "The weather file holds 5 hourly records: from 24 to 8784 are read.\n");
    EXPECT_EQ(result.out, "");
    // A day gives no year, nor another day: refused with what the file covers.
    result = Run("yield " + Path("p.heliora") + " --year --date 2019-06-21 --weather " + Path("day.csv"));
    // Here the options are valid and the file can be read, but the two do not fit together. That
    // is exit 1 with a message about the data, whereas an unknown value for an option, as in the
    // run with --sky cloudy below, is exit 2.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "The weather file covers 24 hours of June; a year needs all twelve months.\n");
    EXPECT_EQ(result.out, "");
    result = Run("yield " + Path("p.heliora") + " --day --date 2019-06-22 --weather " + Path("day.csv"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "The weather file covers 24 hours of June; a day run needs 22 June.\n");
    EXPECT_EQ(Run("yield --day --weather " + Path("day.csv") + " --sky cloudy").status, 2);
    const std::string day = "yield " + Path("p.heliora") + " --day --date 2019-06-21 --weather " + Path("day.csv");
    // The coating factors' optics and the physical ones differ in every hour with light;
    // Faiman's u0 and u1 move the cell temperature.
    const std::vector<std::string> part = Lines(Run(day + " --hourly --optics part").out);
    const std::vector<std::string> physics = Lines(Run(day + " --hourly").out);
    ASSERT_EQ(part.size(), 25u);
    ASSERT_EQ(physics.size(), 25u);
    EXPECT_NE(part[12], physics[12]);
    // The part of the row before the group holds the times, the sun and the weather, and must be
    // the same for both models. What follows it depends on the optics, and the two rows as a whole
    // have to differ.
    EXPECT_EQ(part[12].substr(0, part[12].find(",S,")), physics[12].substr(0, physics[12].find(",S,")))
        << "the same record and sun";
    EXPECT_NE(Run(day + " --u0 30 --u1 5").out, Run(day).out);
    EXPECT_EQ(Run(day + " --optics prism").status, 2);
    // On a single-axis tracker (a level north–south axis, ±60°, backtracking) the plane
    // turns with the sun and takes more of its light over a sunny day than the fixed field;
    // two axes more still.
    std::string sunny = csv.substr(0, csv.find("20190621:"));
    // The header of the first file is kept and the records are replaced: light from 4:00 to 18:00,
    // the same in each of these hours. A day with light in one hour alone would not show what it
    // gains to follow the sun from east to west.
    for (int h = 0; h < 24; ++h)
        sunny += FormatUtf8("20190621:%02d00,20.0,%s,2.0\n", h, h >= 4 && h <= 18 ? "600.0,500.0,120.0" : "0.0,0.0,0.0");
    std::ofstream(Path("sunny.csv")) << sunny;
    const auto poa = [&](const std::string& extra) {
        const std::string out =
            Run("yield " + Path("p.heliora") + " --day --date 2019-06-21 --weather " + Path("sunny.csv") + extra).out;
        // Finds the key in the JSON and reads the number that follows; 21 is the length of the key
        // with quotes, colon and blank. A missing key gives 0, and the comparisons with the fixed
        // field then fail.
        const size_t at = out.find("\"poa_global_kwh_m2\": ");
        return at == std::string::npos ? 0.0 : std::stod(out.substr(at + 21));
    };
    const double fixed = poa(""), single = poa(" --tracker single --max-angle 60"), dual = poa(" --tracker dual");
    EXPECT_GT(single, fixed);
    EXPECT_GT(dual, single);
    const std::vector<std::string> tracked = Lines(Run(day + " --hourly --tracker single").out);
    ASSERT_EQ(tracked.size(), 25u);
    EXPECT_NE(tracked[12].find(",T,"), std::string::npos);
    EXPECT_NE(SplitCsv(tracked[12])[20], "NA") << "the sun up: a rotation";
    EXPECT_EQ(SplitCsv(tracked[12]).size(), 26u);
    EXPECT_EQ(SplitCsv(tracked[1])[20], "NA") << "the sun down: none";
    // The first is an unknown kind of tracker, the second a tracker's option without a tracker,
    // and the last two are values outside their range. Each is found from the command line alone
    // and ends with status 2.
    for (const char* refused : {" --tracker triple", " --axis-tilt 10", " --tracker single --max-angle 95",
                                " --tracker single --backtrack 2"})
        EXPECT_EQ(Run(day + refused).status, 2) << refused;
    // The clear-sky runs and the sites table take the same options.
    const CliResult clearSky = Run("yield " + Path("p.heliora") + " --day --date 2019-06-21 --tracker single");
    EXPECT_EQ(clearSky.status, 0) << clearSky.err;
    // The ranges modules have: γ −1 … 0 %/K, u0 from 5 W/m²K, u1 from 0.
    for (const char* impossible : {" --u0 0", " --u0 4.9", " --u1 -1", " --gamma -10", " --gamma 0.5", " --gamma -1.1"})
        EXPECT_EQ(Run(day + impossible).status, 2) << impossible;
    EXPECT_EQ(Run(day + " --gamma -1 --u0 5 --u1 0").status, 0);
    // Bifacial panels: the rear's irradiation and gain in the JSON, its light at the end of
    // each hour; the companions need --bifacial, --bifacial a weather file.
    const CliResult bifacial = Run(day + " --bifacial --bifaciality 0.8 --height-above-ground 1 --rear-loss 5");
    ASSERT_EQ(bifacial.status, 0) << bifacial.err;
    // Reads the first number stored under the key; the 4 stands for the two quotes, the colon and
    // the blank. The −1 for a missing key makes checks such as "at least 0" fail, which a default
    // of 0 would let pass.
    const auto number = [](const std::string& json, const std::string& key) {
        const size_t at = json.find("\"" + key + "\": ");
        return at == std::string::npos ? -1.0 : std::stod(json.substr(at + key.size() + 4));
    };
    EXPECT_GT(number(bifacial.out, "poa_back_kwh_m2"), 0);
    EXPECT_GT(number(bifacial.out, "bifacial_gain"), 0);
    EXPECT_GT(number(bifacial.out, "yield_kwh"), number(Run(day).out, "yield_kwh"));
    EXPECT_EQ(number(Run(day).out, "bifacial_gain"), 0);
    const std::vector<std::string> rear = Lines(Run(day + " --hourly --bifacial").out);
    ASSERT_EQ(rear.size(), 25u);
    EXPECT_NE(SplitCsv(rear[12])[22], "0") << rear[12];
    for (const char* refused : {" --bifaciality 0.7", " --bifacial --bifaciality 1.5", " --bifacial --rear-loss -1",
                                " --bifacial --height-above-ground 0"})
        EXPECT_EQ(Run(day + refused).status, 2) << refused;
    EXPECT_EQ(Run("yield " + Path("p.heliora") + " --day --bifacial").status, 2);
    // The module and inverter models: DC, AC and clipping in the JSON; the lumped --loss is
    // not theirs; a photovoltaic field takes no collector curve.
    const CliResult chain = Run(day + " --module huld --cell-type cis --dc-loss 10 --dc-ac 1.3");
    ASSERT_EQ(chain.status, 0) << chain.err;
    // The field's yield is what leaves the inverter, so it equals the AC figure and lies below the
    // DC figure. Without a module model, as the line after the clipping check shows, the yield
    // equals the DC figure.
    EXPECT_LT(number(chain.out, "ac_kwh"), number(chain.out, "dc_kwh"));
    EXPECT_EQ(number(chain.out, "ac_kwh"), number(chain.out, "yield_kwh"));
    EXPECT_GE(number(chain.out, "clipping_kwh"), 0);
    EXPECT_EQ(number(Run(day).out, "dc_kwh"), number(Run(day).out, "yield_kwh"));
    for (const char* refused : {" --module huld --loss 14", " --cell-type cis", " --module simple --cell-type cis",
                                " --module hybrid", " --dc-ac 0", " --collector 0.8,3", " --fluid-temperature 40",
                                " --collector 1.5,3,0.01"})
        EXPECT_EQ(Run(day + refused).status, 2) << refused;
    // The DC losses as one figure or as soiling, wiring, mismatch and the others: they multiply.
    EXPECT_EQ(number(Run(day + " --module simple --dc-loss 10").out, "dc_kwh"),
              number(Run(day + " --module simple --dc-loss 0,0,0,10").out, "dc_kwh"));
    // Two losses of 10 % leave 0.9 · 0.9 = 0.81, not 0.80. Against a single loss of 10 %, which
    // leaves 0.9, that is the ratio in the expected value.
    EXPECT_NEAR(number(Run(day + " --module simple --dc-loss 10,10,0,0").out, "dc_kwh"),
                0.81 / 0.9 * number(Run(day + " --module simple --dc-loss 10").out, "dc_kwh"), 1e-12);
    for (const char* refused : {" --dc-loss 2,2,2", " --dc-loss 2,2,2,101", " --dc-loss 2,,2,2", " --dc-loss -1"})
        EXPECT_EQ(Run(day + refused).status, 2) << refused;
    const CliResult photovoltaicCurve = Run(day + " --collector 0.8,3,0.01");
    // The curve is well formed, so the command line is accepted; it is the project's kind of field
    // that rules it out. The two malformed curves in the list above end with 2 instead.
    EXPECT_EQ(photovoltaicCurve.status, 1);
    EXPECT_EQ(photovoltaicCurve.err, "A collector curve is a thermal collector's; this field's panels are photovoltaic.\n");
    // Losses and the temperature coefficient in per cent, as the window takes them; the
    // fractions they once took are refused, naming per cent.
    result = Run(day + " --loss 14 --gamma -0.4");
    EXPECT_EQ(result.status, 0) << result.err;
    // Both numbers lie inside the permitted ranges if taken as per cent: 0.14 % would be a very
    // small loss. They are refused so that an old command line does not quietly give a different
    // result, and the message has to say why.
    for (const char* fraction : {" --loss 0.14", " --gamma -0.004"}) {
        result = Run(day + fraction);
        EXPECT_EQ(result.status, 2) << fraction;
        EXPECT_NE(result.err.find("takes per cent, not the fraction"), std::string::npos) << result.err;
    }
    EXPECT_EQ(Run("yield --day --hourly").status, 2) << "weather options without --weather";

    // The loss diagram: a line a stage from the global horizontal light to the AC energy,
    // the first at 0 %, each later one its change against the one before, the JSON's list
    // the same; a thermal field has none.
    const CliResult losses = Run(day + " --module huld --dc-ac 1.1 --losses");
    ASSERT_EQ(losses.status, 0) << losses.err;
    const std::vector<std::string> stages = Lines(losses.out);
    // The header and thirteen stages. Entry 10 is the stage dc_losses, whose −14 is checked below;
    // a new stage in front of it would move that index.
    ASSERT_EQ(stages.size(), 14u) << losses.out;
    EXPECT_EQ(stages[0], "stage,energy_kwh,percent");
    std::string names;
    for (size_t i = 1; i < stages.size(); ++i) names += SplitCsv(stages[i])[0] + " ";
    EXPECT_EQ(names, "global_horizontal plane_of_array horizon rows diffuse_shading optics nominal irradiance_level "
                     "temperature dc_losses inverter clipping ac ");
    EXPECT_EQ(SplitCsv(stages[1])[2], "0");
    EXPECT_EQ(SplitCsv(stages[10])[2], "-14") << "the default DC losses";
    const std::string json = Run(day + " --module huld --dc-ac 1.1").out;
    // The tolerance is relative to the figure itself, because the table rounds to fewer digits
    // than the JSON prints. A fixed limit would be too strict or too loose depending on the size
    // of the yield.
    EXPECT_NEAR(std::stod(SplitCsv(stages.back())[1]), number(json, "ac_kwh"), 1e-9 * number(json, "ac_kwh"));
    EXPECT_NE(json.find("\"losses\": [\n    {\n      \"stage\": \"global_horizontal\",\n      \"energy_kwh\": "),
              std::string::npos)
        << json;
    EXPECT_EQ(Lines(Run(day + " --bifacial --losses").out).size(), 15u) << "the rear's line";
    for (const char* refused : {" --losses --csv", " --losses --hourly"}) EXPECT_EQ(Run(day + refused).status, 2) << refused;
    EXPECT_EQ(Run("yield " + Path("p.heliora") + " --day --date 2019-06-21 --losses").status, 2) << "without weather";
    // The object still holds the project as read above, with its zone set to UTC; only the kind of
    // field changes, and it is written under another name. The weather file covers its day just as
    // it does for the first project.
    project.m_YParam.m_nSystemType = 1;
    ASSERT_TRUE(project.WriteFile(Path("thermal.heliora")).m_bOk);
    const std::string heat = "yield " + Path("thermal.heliora") + " --day --date 2019-06-21 --weather " + Path("day.csv");
    const CliResult thermal = Run(heat + " --losses");
    EXPECT_EQ(thermal.status, 1);
    EXPECT_EQ(thermal.err, "The loss diagram follows a photovoltaic field's energy to the grid; this field's panels are "
                           "thermal collectors.\n");
    EXPECT_EQ(Run(heat).out.find("\"losses\""), std::string::npos);
}

// PVGIS weather at Eglisau in UTC for a year, light from 8:00 to 15:00, brighter from April
// to September, and warmer by `warmer` kelvin.
std::string WeatherYear(double warmer) {
    std::string csv = "Latitude (decimal degrees): 47.583\nLongitude (decimal degrees): 8.517\nElevation (m): 400\n"
                      "time(UTC),T2m,G(h),Gb(n),Gd(h),WS10m\n";
    for (int d = 0; d < 365; ++d) {
        // The day is given as a day of January, up to 365, and relies on the conversion to carry
        // it over into the later months. Turning the seconds back into a date yields the month
        // that decides between the two levels of light.
        const CivilTime day = SecondsToCivil(CivilToSeconds(2019, 1, 1 + d, 0, 0, 0));
        const bool summer = day.month >= 4 && day.month <= 9;
        for (int h = 0; h < 24; ++h)
            csv += FormatUtf8("%04d%02d%02d:%02d00,%.1f,%s,2.0\n", day.year, day.month, day.day, h, 10 + warmer,
                              h < 8 || h > 15 ? "0.0,0.0,0.0" : summer ? "700.0,600.0,150.0" : "300.0,200.0,100.0");
    }
    return csv;
}

// yield --sites --weather-dir: each site under its own weather file, found in the folder or
// by its path, with its own panels, rows and mount; the figures those of a run of its own.
// Shards the way the schedulers count them, and --out that writes the whole table or none.
TEST_F(CliTest, WeatherBatchesShardsAndCompleteOutputs) {
    fs::create_directory(dir / "weather");
    std::ofstream(Path("weather/a.csv")) << WeatherYear(0);
    std::ofstream(Path("b.csv")) << WeatherYear(10);
    ASSERT_EQ(Run("project new " + Path("p.heliora") + " --date 2019-06-21").status, 0);
    // Each row changes one thing against the first, and Plain is row 1 of the output. Tracked,
    // Warm, Half and Rows vary the mount, the weather, the tilt and the number of rows; Thirty is
    // the round neighbour of Half and the single-row partner of Rows. The last three must fail,
    // each for a reason of its own.
    const std::string table = "name,latitude,longitude,elevation,time zone,weather,tilt,azimuth,tracker,rows,pitch\n"
                              "Plain,47.583,8.517,400,1,a.csv,,,,,\n"
                              "Tracked,47.583,8.517,400,1,a.csv,,,single,,\n"
                              "Warm,47.583,8.517,400,1," + Path("b.csv") + ",,,,,\n"
                              "Half,47.583,8.517,400,1,a.csv,30.5,180.5,,,\n"
                              "Thirty,47.583,8.517,400,1,a.csv,30,180,,,\n"
                              "Rows,47.583,8.517,400,1,a.csv,30,180,,3,4\n"
                              "None,47.583,8.517,400,1,,,,,,\n"
                              "Steep,47.583,8.517,400,1,a.csv,90.5,180,,,\n"
                              "Missing,47.583,8.517,400,1,c.csv,,,,,\n";
    std::ofstream(Path("sites.csv")) << table;
    const std::string batch = "yield --year --sites " + Path("sites.csv") + " --weather-dir " + Path("weather") + " " +
                              Path("p.heliora");
    const CliResult all = Run(batch);
    EXPECT_EQ(all.status, 1) << "sites without a yield";
    const std::vector<std::string> lines = Lines(all.out);
    ASSERT_EQ(lines.size(), 10u) << all.out << all.err;
    EXPECT_EQ(lines[0], "line,name,yield_kwh,weather,poa_global_kwh_m2,message");
    // The columns are those of the header just checked, counted from 0, with the message as 5. A
    // successful row ends in an empty message, which gives no field when split, so column 5 may be
    // asked for only in rows that failed.
    const auto field = [&](int line, int column) { return SplitCsv(lines[line])[column]; };
    // Runs a single project under one weather file and prints its yield with ten digits, as the
    // table does. Equal text then means that the batch computes what the command for one site
    // computes. A missing key gives an empty string, which equals no yield.
    const auto alone = [&](const std::string& weather, const std::string& extra) {
        const std::string json = Run("yield --year " + Path("p.heliora") + " --weather " + weather + extra).out;
        const size_t at = json.find("\"yield_kwh\": ");
        return at == std::string::npos ? std::string() : FormatUtf8("%.10g", std::stod(json.substr(at + 13)));
    };
    EXPECT_EQ(field(1, 2), alone(Path("weather/a.csv"), ""));
    EXPECT_EQ(field(1, 3), "a.csv");
    EXPECT_EQ(field(2, 2), alone(Path("weather/a.csv"), " --tracker single"));
    EXPECT_EQ(field(3, 2), alone(Path("b.csv"), "")) << "a path of its own";
    EXPECT_LT(std::stod(field(3, 2)), std::stod(field(1, 2))) << "warmer cells";
    EXPECT_NE(field(4, 2), field(5, 2)) << "30.5° is not 30°";
    // Three rows hold three times the panels of one, and the shade between them takes part of that
    // away. The factor 2.5 leaves room for the loss but would not be met if the column for the
    // rows were ignored.
    EXPECT_GT(std::stod(field(6, 2)), 2.5 * std::stod(field(5, 2))) << "three rows";
    EXPECT_EQ(field(7, 5), "The site names no weather file.");
    EXPECT_EQ(field(8, 5), "0 <= Elevation <= 90");
    EXPECT_EQ(field(9, 5), "Cannot open file " + Path("weather/c.csv"));
    // The clear-sky batch takes whole degrees only.
    EXPECT_NE(Run("yield --year --sites " + Path("sites.csv")).out.find("must be a whole number of degrees"),
              std::string::npos);

    // --out: the same table in the file, nothing on standard output; a folder that is not
    // there leaves no file and says why.
    const CliResult out = Run(batch + " --out " + Path("out.csv"));
    // The status is still 1 because three sites have no yield, although the file was written in
    // full. The file must equal what the run without --out printed, messages of the failed sites
    // included.
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.out, "");
    EXPECT_EQ(Read(dir / "out.csv"), all.out);
    const CliResult nowhere = Run(batch + " --out " + Path("nowhere/out.csv"));
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_NE(nowhere.err, "");
    EXPECT_FALSE(fs::exists(dir / "nowhere"));

    // --shard auto: each scheduler's index, 0-based; the shards together are the table.
    std::string joined;
    for (int task = 0; task < 3; ++task) {
        const CliResult shard = Run(batch + " --shard auto", "", FormatUtf8("SLURM_ARRAY_TASK_ID=%d SLURM_ARRAY_TASK_COUNT=3", task));
        EXPECT_EQ(shard.out.rfind(lines[0] + "\n", 0), 0u) << shard.err;
        // Each shard begins with the header. Its length and one more for the newline are cut off,
        // so that the joined text holds rows only.
        joined += shard.out.substr(lines[0].size() + 1);
    }
    std::vector<std::string> sorted = Lines(joined);
    // std::stoi stops at the first comma and so reads the line number in front of each row. The
    // shards interleave the lines, and sorting by that number restores the table's order for the
    // comparison.
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
    EXPECT_EQ(sorted, std::vector<std::string>(lines.begin() + 1, lines.end()));
    // The scheduler's index counts from 0 and the shard from 1, so index 1 of 3 is shard 2/3. All
    // the environments accepted below describe this one task and must give the same output.
    const std::string second = Run(batch + " --shard 2/3").out;
    // A task's own index in the array as first submitted, also where it runs again alone
    // (sbatch --array=1,2 of an array of 3 sets MIN 1, MAX 2, COUNT 2): then the count is given.
    const std::pair<const char*, const char*> accepted[] = {
        {"SLURM_ARRAY_TASK_ID=1 SLURM_ARRAY_TASK_MIN=0 SLURM_ARRAY_TASK_MAX=2 SLURM_ARRAY_TASK_COUNT=3", ""},
        {"SLURM_ARRAY_TASK_ID=1 SLURM_ARRAY_TASK_MIN=1 SLURM_ARRAY_TASK_MAX=2 SLURM_ARRAY_TASK_COUNT=2", " --shard-count 3"},
        {"SLURM_ARRAY_TASK_ID=1 SLURM_ARRAY_TASK_MIN=1 SLURM_ARRAY_TASK_MAX=1 SLURM_ARRAY_TASK_STEP=1", " --shard-count 3"},
        {"AWS_BATCH_JOB_ARRAY_INDEX=1", " --shard-count 3"},
        {"JOB_COMPLETION_INDEX=1", " --shard-count 3"}};
    for (const auto& [environment, count] : accepted)
        EXPECT_EQ(Run(batch + " --shard auto" + count, "", environment).out, second) << environment;
    // These variables fit two readings: an array of two tasks, or tasks 1 and 2 of a larger array
    // run again. Taking the first would compute the wrong sites without a sign of it, so the
    // program asks for the count.
    const CliResult rerun = Run(batch + " --shard auto", "",
                                "SLURM_ARRAY_TASK_ID=1 SLURM_ARRAY_TASK_MIN=1 SLURM_ARRAY_TASK_MAX=2 SLURM_ARRAY_TASK_COUNT=2");
    EXPECT_EQ(rerun.status, 2);
    EXPECT_NE(rerun.err.find("give --shard-count N"), std::string::npos) << rerun.err;
    // Ambiguous or contradicting variables, and indices beyond any array.
    const std::pair<const char*, const char*> refused[] = {
        {"SLURM_ARRAY_TASK_ID=1 SLURM_ARRAY_TASK_MIN=0 SLURM_ARRAY_TASK_MAX=2 SLURM_ARRAY_TASK_COUNT=3", " --shard-count 4"},
        {"SLURM_ARRAY_TASK_ID=1 SLURM_ARRAY_TASK_MIN=1 SLURM_ARRAY_TASK_MAX=2 SLURM_ARRAY_TASK_COUNT=5", " --shard-count 3"},
        {"SLURM_ARRAY_TASK_ID=1 SLURM_ARRAY_TASK_MIN=1 SLURM_ARRAY_TASK_MAX=7 SLURM_ARRAY_TASK_COUNT=2", " --shard-count 3"},
        {"SLURM_ARRAY_TASK_ID=9 SLURM_ARRAY_TASK_MIN=1 SLURM_ARRAY_TASK_MAX=2", " --shard-count 30"},
        {"AWS_BATCH_JOB_ARRAY_INDEX=1 JOB_COMPLETION_INDEX=1", " --shard-count 3"},
        {"SLURM_ARRAY_TASK_ID=1 AWS_BATCH_JOB_ARRAY_INDEX=1", " --shard-count 3"},
        {"SLURM_ARRAY_TASK_ID=2147483647 SLURM_ARRAY_TASK_MIN=0 SLURM_ARRAY_TASK_MAX=2147483647", ""},
        {"SLURM_ARRAY_TASK_ID=2147483647 SLURM_ARRAY_TASK_COUNT=2147483647", ""},
        {"JOB_COMPLETION_INDEX=-1", " --shard-count 3"}};
    for (const auto& [environment, count] : refused) {
        const CliResult result = Run(batch + " --shard auto" + count, "", environment);
        EXPECT_EQ(result.status, 2) << environment << count;
        // The prefix shows that the refusal comes from reading the scheduler's variables. Status 2
        // alone could also come from a mistake elsewhere in the long command line.
        EXPECT_EQ(result.err.rfind("heliora-cli: --shard auto: ", 0), 0u) << result.err;
    }
    EXPECT_EQ(Run(batch + " --shard 1/3 --shard-count 3").status, 2);
    EXPECT_EQ(Run("yield --year --weather-dir " + Path("weather")).status, 2) << "a folder of weather needs sites";
    EXPECT_EQ(Run("yield --year --sites " + Path("sites.csv") + " --sky isotropic").status, 2) << "weather options need the folder";
}

// A batch's --out never replaces one of the run's inputs, nor a link to nothing; sites far
// from their weather file run only where allowed; the table's own columns are checked.
TEST_F(CliTest, WeatherBatchesGuardTheirInputsAndTheirSites) {
    fs::create_directory(dir / "weather");
    std::ofstream(Path("weather/a.csv")) << WeatherYear(0);
    ASSERT_EQ(Run("project new " + Path("p.heliora") + " --date 2019-06-21").status, 0);
    // The second site is moved north, the third and fourth differ in their time zone, on either
    // side of the upper limit of 14 hours. The column notes belongs to no field of a site and has
    // to be mentioned, while its content is ignored.
    std::ofstream(Path("sites.csv")) << "name,latitude,longitude,elevation,time zone,weather,notes\n"
                                        "Near,47.583,8.517,400,1,a.csv,roof\n"
                                        "Away,49.0,8.517,400,1,a.csv,\n"
                                        "Kiritimati,47.583,8.517,400,14,a.csv,\n"
                                        "Beyond,47.583,8.517,400,15,a.csv,\n";
    const std::string batch = "yield --year --quiet --sites " + Path("sites.csv") + " --weather-dir " + Path("weather") +
                              " " + Path("p.heliora");
    // The table, the project and the weather file are each tried as the target. The contents are
    // read before and after, because a program that opened the file for writing first and checked
    // later would already have emptied it.
    for (const std::string input : {"sites.csv", "p.heliora", "weather/a.csv"}) {
        const std::string before = Read(dir / input);
        const CliResult onto = Run(batch + " --out " + Path(input));
        EXPECT_EQ(onto.status, 1) << input;
        EXPECT_NE(onto.err.find("is the run's own input"), std::string::npos) << onto.err;
        EXPECT_EQ(Read(dir / input), before) << input;
    }
    // The link exists but its target does not. Writing through it would create a file under a name
    // that was not given on the command line. The checks below want both: the target not created,
    // and the link left as it was.
    fs::create_symlink("nothing.csv", dir / "dangling.csv");
    const CliResult dangling = Run(batch + " --out " + Path("dangling.csv"));
    EXPECT_EQ(dangling.status, 1);
    EXPECT_NE(dangling.err.find("is a symbolic link to nothing"), std::string::npos) << dangling.err;
    EXPECT_FALSE(fs::exists(dir / "nothing.csv"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.csv"));

    // Gives one entry per line of the output, the header's word "message" first, and the standard
    // error text last. Index 2 is therefore the site Away. The weather batch has five columns
    // before the message, and commas inside the message do not matter because the search stops
    // after the fifth.
    const auto messages = [&](const std::string& extra) {
        const CliResult result = Run(batch + extra);
        std::vector<std::string> found;
        for (const std::string& line : Lines(result.out)) {
            // The message: all after the fifth comma, its quotes dropped.
            size_t at = 0;
            for (int comma = 0; comma < 5; ++comma) at = line.find(',', at) + 1;
            std::string message = line.substr(at);
            if (message.size() > 1 && message.front() == '"') message = message.substr(1, message.size() - 2);
            found.push_back(message);
        }
        found.push_back(result.err);
        return found;
    };
    // The sites differ by 49.000 − 47.583 = 1.417° of latitude, at about 111 km a degree some 158
    // km. That is beyond the default of 1° and the 100 km asked for next, but within 200 km, where
    // the site runs and the distance is only noted.
    const std::string distant = "The weather file is for 47.583 N, 8.517 E; the site is 49.000 N, 8.517 E, 158 km away ";
    const std::string unknown = "Line 1: the sites table's column 'notes' is no column of a site and is left out.\n";
    EXPECT_EQ(messages(""), (std::vector<std::string>{"message", "", distant + "(more than 1°): give "
                             "--allow-distant-weather to run it.", "", "-12 <= time zone <= +14", unknown}));
    EXPECT_EQ(messages(" --max-distance 100")[2], distant + "(more than 100 km): give --allow-distant-weather to run it.");
    EXPECT_EQ(messages(" --max-distance 200")[2], "The weather file is for 47.583 N, 8.517 E; the project's site is "
                                                  "49.000 N, 8.517 E.") << "run, and noted";
    EXPECT_EQ(messages(" --allow-distant-weather")[2], messages(" --max-distance 200")[2]);
    for (const char* wrong : {" --max-distance -1", " --max-distance x", " --cache-files 0",
                              " --max-distance 5 --allow-distant-weather"})
        EXPECT_EQ(Run(batch + wrong).status, 2) << wrong;
    EXPECT_EQ(Run("yield --year --sites " + Path("sites.csv") + " --cache-files 2").status, 2) << "weather batches only";

    // Columns named twice are refused, naming both.
    std::ofstream(Path("twice.csv")) << "name,lat,latitude,longitude,elevation,time zone\nA,47,47,8,400,1\n";
    const CliResult twice = Run("yield --year --sites " + Path("twice.csv"));
    EXPECT_EQ(twice.status, 1);
    EXPECT_EQ(twice.err, "Error in line 1:\nThe columns 'lat' and 'latitude' both name the latitude.\n");
}

// Sites interleaved over many weather files: the files resident stay few whatever the order
// (each was kept until its last site, 443 MB for 600 sites over 300 files). The files are
// hard links of one, each read under its own name.
TEST_F(CliTest, AWeatherBatchKeepsFewFilesResident) {
    fs::create_directory(dir / "weather");
    std::ofstream(Path("weather/f0.csv")) << WeatherYear(0);
    constexpr int kFiles = 3000, kSites = 6000;
    for (int f = 1; f < kFiles; ++f)
        fs::create_hard_link(dir / "weather/f0.csv", dir / FormatUtf8("weather/f%d.csv", f));
    std::string table = "name,latitude,longitude,elevation,time zone,weather\n";
    // Site s and site s + 3000 share a file, so the two uses of each file lie as far apart as the
    // table allows. A program that kept each file until its last site would hold all of them when
    // half the sites are done.
    for (int s = 0; s < kSites; ++s) table += FormatUtf8("S%d,47.583,8.517,400,1,f%d.csv\n", s, s % kFiles);
    std::ofstream(Path("sites.csv")) << table;
    ASSERT_EQ(Run("project new " + Path("p.heliora") + " --date 2019-06-21").status, 0);
    const CliResult result = Run("yield --year --quiet --sites " + Path("sites.csv") + " --weather-dir " +
                                 Path("weather") + " " + Path("p.heliora"));
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), kSites + 1u);
    // The first and the last site have the same position and files with the same content, so their
    // yields must be equal as text. A file dropped and read again, or mixed up with another, would
    // show here.
    EXPECT_EQ(SplitCsv(lines[1])[2], SplitCsv(lines[kSites])[2]) << "one weather, one yield";
    EXPECT_EQ(SplitCsv(lines[kSites])[0], FormatUtf8("%d", kSites + 1)) << "in the table's order";
    // The skip comes this late so that the results above are checked under the sanitizer too. Only
    // the limit on memory is left out.
    if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer's shadow memory and quarantine are no measure of the program's own";
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    // By the rate in the comment above, about 1.5 MB a file, 3000 files kept at once would need
    // over 4 GB. The limit of 300 MB leaves room for the program and a small number of files.
    EXPECT_LT(usage.ru_maxrss, 300 * 1024) << "peak KB of the largest run";
}

// The settings kept beside a project are read as the windows read them: its mount for the
// clear-sky yield, its weather choices for a weather run, the options given on top of them;
// --no-settings reads none.
TEST_F(CliTest, TheSettingsBesideTheProjectAreRead) {
    ASSERT_EQ(Run("project new " + Path("p.heliora") + " --date 2019-06-21").status, 0);
    std::ofstream(Path("day.csv")) << WeatherYear(0);
    // The settings file has the project's path with "-weather" added. It gives an albedo and a
    // tracker limited to 50°, values that differ from the defaults, so that reading it has a
    // visible effect on the yield.
    std::ofstream(Path("p.heliora-weather"))
        << "{\"format_version\": 3, \"albedo\": 0.5, \"mount\": {\"type\": \"single\", \"max_angle\": 50}}\n";
    // Returns the key and number as printed, up to the comma. Two runs are thus equal only if each
    // printed digit is, which is what shows that settings and options lead to the same
    // computation.
    const auto yield = [&](const std::string& args) {
        const CliResult result = Run("yield " + Path("p.heliora") + " " + args);
        EXPECT_EQ(result.status, 0) << args << ": " << result.err;
        const size_t at = result.out.find("\"yield_kwh\": ");
        return at == std::string::npos ? std::string() : result.out.substr(at, result.out.find(',', at) - at);
    };
    EXPECT_EQ(yield("--day"), yield("--day --no-settings --tracker single --max-angle 50"));
    // Without this check the line before would also pass if the settings and the tracker options
    // had no effect at all.
    EXPECT_NE(yield("--day"), yield("--day --no-settings"));
    EXPECT_EQ(yield("--day --max-angle 30"), yield("--day --no-settings --tracker single --max-angle 30"))
        << "an option given applies on the settings";
    const std::string weather = "--year --weather " + Path("day.csv");
    EXPECT_EQ(yield(weather), yield(weather + " --no-settings --tracker single --max-angle 50 --albedo 0.5"));
    EXPECT_EQ(yield(weather + " --albedo 0.3"), yield(weather + " --no-settings --tracker single --max-angle 50 --albedo 0.3"));
    // Settings that cannot all be read: what can be is taken, the rest said.
    std::ofstream(Path("p.heliora-weather")) << "{\"format_version\": 3, \"albedo\": 7}\n";
    const CliResult refused = Run("yield " + Path("p.heliora") + " " + weather);
    EXPECT_EQ(refused.status, 0);
    EXPECT_NE(refused.err.find("hold values that were refused"), std::string::npos) << refused.err;
}

// Weather at Eglisau in UTC for a year with the seasons, clear and cloudy days and the air's
// temperature following the day: a mix that reaches every part of the chain.
std::string MixedWeatherYear() {
    // The values come from formulas without any random part, because the stored reference figures
    // depend on them. A change to one number here changes the weather behind
    // tests/data/reference_runs.txt, and that file would have to be written anew.
    std::string csv = "Latitude (decimal degrees): 47.583\nLongitude (decimal degrees): 8.517\nElevation (m): 400\n"
                      "Irradiance Time Offset (h): 0.1667\ntime(UTC),T2m,G(h),Gb(n),Gd(h),WS10m\n";
    for (int d = 0; d < 365; ++d) {
        const CivilTime day = SecondsToCivil(CivilToSeconds(2019, 1, 1 + d, 0, 0, 0));
        // Day 80, counted from 0, is 22 March, where the sine is 0. It reaches 1 a quarter of a
        // year later, around 21 June.
        const double season = std::sin((d - 80) * 2 * std::numbers::pi / 365);  // −1 in winter … 1 in summer
        const bool cloudy = d % 3 == 0;
        for (int h = 0; h < 24; ++h) {
            // A half sine wave over the day, cut off at 0 for the night. At season 0 it rises at
            // 5:00, peaks at 11:30 and ends at 18:00, as its length is 13 hours. The season
            // changes both the start and the length.
            const double light = std::max(0.0, std::sin((h - 5 - 1.5 * season) * std::numbers::pi / (13 + 3 * season)));
            const double dni = light > 0 ? (cloudy ? 60 : 650 + 150 * season) * std::sqrt(light) : 0;
            const double dhi = light > 0 ? (cloudy ? 180 : 90) * light : 0;
            // The global light is built from its two parts, as a measured file would have it, so
            // the three columns agree with one another. On a clear day at season 0 with light 1
            // that is 650 · 0.6 + 90 = 480 W/m².
            const double ghi = dni * light * (0.6 + 0.25 * season) + dhi;
            csv += FormatUtf8("%04d%02d%02d:%02d00,%.2f,%.2f,%.2f,%.2f,%.1f\n", day.year, day.month, day.day, h,
                              8 + 10 * season + 6 * light, ghi, dni, dhi, 1 + (d + h) % 6 * 0.7);
        }
    }
    return csv;
}

// Each option of the chain given alone reaches the run: its yield is another.
TEST_F(CliTest, EachChainOptionAloneReachesTheRun) {
    std::ofstream(Path("mixed.csv")) << MixedWeatherYear();
    ASSERT_EQ(Run("project new " + Path("p.heliora") + " --date 2019-06-21").status, 0);
    const auto yield = [&](const std::string& options) {
        const CliResult result = Run("yield " + Path("p.heliora") + " --year --weather " + Path("mixed.csv") + options);
        EXPECT_EQ(result.status, 0) << options << ": " << result.err;
        const size_t at = result.out.find("\"yield_kwh\": ");
        return at == std::string::npos ? std::string() : result.out.substr(at, result.out.find(',', at) - at);
    };
    // Maps each yield to the options that gave it and starts with the run without options. An
    // option is thus compared with the default and with all those before it, so two options that
    // lead to the same figure are found too.
    std::map<std::string, std::string> seen = {{yield(""), ""}};
    for (const char* option : {" --dc-ac 1.6", " --dc-loss 5", " --dc-loss 1,2,3,4", " --module simple", " --module huld",
                               " --module huld --cell-type cis", " --module huld --cell-type cdte"}) {
        const std::string figure = yield(option);
        // emplace changes nothing if the yield is already there and returns the existing entry,
        // whose options go into the message. Assigning with operator[] would overwrite them and
        // lose the comparison.
        const auto [at, added] = seen.emplace(figure, option);
        EXPECT_TRUE(added) << option << " gives what" << at->second << " gives";
    }
}

// The figures of reference runs (three projects under a year of mixed weather, each with
// the models the chain offers), to their last printed digit, as they were made before the
// weather engine's physics moved into one function: tests/data/reference_runs.txt. (With
// HELIORA_WRITE_REFERENCE=1 the run writes the file anew instead.)
TEST_F(CliTest, TheReferenceRunsKeepTheirFigures) {
    std::ofstream(Path("mixed.csv")) << MixedWeatherYear();
    ASSERT_EQ(Run("project new " + Path("default.heliora") + " --date 2019-06-21").status, 0);
    // Four projects are run in all: the default one, this field of four rows as p.heliora, and two
    // from the examples folder. Together with ten sets of options and two kinds of run that makes
    // eighty runs before the loss table and the hourly table.
    WriteRowsProject(4, u"1.70", u"5.0", 3);
    const std::string examples = std::string(HELIORA_TEST_DATA) + "/../../examples/";
    const std::vector<std::string> projects = {Path("default.heliora"), Path("p.heliora"), examples + "roof.heliora",
                                               examples + "east-west.heliora"};
    const std::vector<std::string> options = {"",
                                              " --tracker single",
                                              " --tracker single --backtrack 0 --max-angle 45",
                                              " --tracker dual",
                                              " --bifacial --bifaciality 0.7 --height-above-ground 1.2",
                                              " --tracker single --bifacial",
                                              " --module huld --cell-type cis --dc-loss 2,1.5,1,3 --dc-ac 1.3",
                                              " --module simple --dc-ac 1.1 --gamma -0.35",
                                              " --sky haydavies --albedo 0.35 --optics part",
                                              " --sky isotropic --u0 20 --u1 4"};
    std::string out;
    for (const std::string& project : projects)
        for (const std::string& option : options)
            for (const char* kind : {" --year --date 2019-06-21", " --month --date 2019-03-10"}) {
                // --no-settings keeps a settings file lying beside one of the examples from
                // changing the figures. The dates are given for the same reason: the result must
                // depend on nothing but what stands in the command and the files.
                const std::string args = "yield " + project + kind + " --no-settings --weather " + Path("mixed.csv") + option;
                const CliResult result = Run(args);
                // The heading names the file without its folder, since the temporary folder has
                // another name in each test. The status is not checked, but the text on standard
                // error is recorded with the output, so a run that fails shows up as a difference.
                out += "$ " + fs::path(project).filename().string() + kind + option + "\n" + result.out + result.err;
            }
    const CliResult losses = Run("yield " + Path("p.heliora") + " --year --date 2019-06-21 --no-settings --losses --module huld --weather " +
                                 Path("mixed.csv"));
    out += "$ losses\n" + losses.out;
    const CliResult hourly = Run("yield " + Path("p.heliora") + " --day --date 2019-06-21 --no-settings --hourly "
                                 "--bifacial --tracker single --weather " + Path("mixed.csv"));
    out += "$ hourly\n" + hourly.out;
    const std::string reference = std::string(HELIORA_TEST_DATA) + "/reference_runs.txt";
    // The variable counts by being set, whatever its value, even 0 or nothing. The test then ends
    // as skipped, not passed, so that a run which wrote its own reference is not taken for one
    // that was compared with it.
    if (std::getenv("HELIORA_WRITE_REFERENCE")) {
        std::ofstream(reference, std::ios::binary) << out;
        GTEST_SKIP() << "written anew: " << reference;
    }
    const std::vector<std::string> expected = Lines(Read(reference)), got = Lines(out);
    ASSERT_EQ(got.size(), expected.size());
    // ASSERT stops at the first line that differs. After a change in the physics nearly every
    // later line may differ too, and the first is the one to look up under its heading.
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i]) << "line " << i + 1;
}

// weather FILE: what the file is, as text or JSON, or its records as the runs take them;
// a file of no format names the formats tried.
TEST_F(CliTest, TheWeatherCommandDescribesAFile) {
    const std::string nsrdb = std::string(HELIORA_TEST_DATA) + "/weather-samples/nsrdb_psm3_sample.csv";
    const CliResult json = Run("weather " + nsrdb + " --json");
    ASSERT_EQ(json.status, 0) << json.err;
    for (const char* entry : {"\"format\": \"NSRDB PSM\"", "\"latitude\": 40.53", "\"time_zone_hours\": -7.0",
                              "\"step_minutes\": 30.0", "\"typical\": false", "\"first_utc\": \"2017-01-01T07:00:00Z\"",
                              "\"records\": 17520", "\"label\": \"instant\"", "\"source\": \"NSRDB\"",
                              "\"columns\": [\n    \"albedo\",\n    \"pressure\","})
        EXPECT_NE(json.out.find(entry), std::string::npos) << entry << "\n" << json.out;
    const std::vector<std::string> csv = Lines(Run("weather " + nsrdb + " --csv").out);
    ASSERT_EQ(csv.size(), 17521u);
    EXPECT_EQ(csv[0], "time_utc,ghi,dni,dhi,temp_air,wind_speed,albedo,pressure,precipitable_water,relative_humidity,"
                      "temp_dew");
    // Line 28: Surface Albedo 0.8, Pressure 775 mbar, Precipitable Water 0.5 cm, Relative
    // Humidity 62.97 %, Dew Point −5.9 °C.
    EXPECT_EQ(csv[25], "2017-01-01T19:00:00Z,295,197,207,0.3,6.4,0.8,775,0.5,62.97,-5.9") << "12:00 at UTC−7";
    // TMY3's missing precipitation (−9900) is NA.
    const std::vector<std::string> tmy3 =
        Lines(Run("weather " + std::string(HELIORA_TEST_DATA) + "/weather-samples/tmy3_sand_point_703165TY.csv --csv").out);
    ASSERT_GT(tmy3.size(), 14u);
    EXPECT_EQ(tmy3[0], "time_utc,ghi,dni,dhi,temp_air,wind_speed,albedo,pressure,precipitable_water,relative_humidity,"
                       "temp_dew,precipitation");
    EXPECT_EQ(tmy3[13], "1997-01-01T21:30:00Z,49,0,49,5,4.6,0.24,1012,0.3,87,3,NA");
    // The year is one of local time at UTC−7, so in UTC it begins at 7:00 on 1 January and its
    // last record, 17519 half hours later, falls at 6:30 on 1 January of the next year.
    EXPECT_EQ(Lines(Run("weather " + nsrdb).out)[1], "17520 records every 30 minutes, 2017-01-01T07:00:00Z … "
                                                     "2018-01-01T06:30:00Z");
    std::ofstream(Path("notes.csv")) << "some,notes\n";
    const CliResult refused = Run("weather " + Path("notes.csv"));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("CAMS radiation or PVGIS series"), std::string::npos) << refused.err;
    EXPECT_EQ(Run("weather").status, 2);
}

// A measured table of the user's, read by its column map at the project's site (yield) or
// the site given (weather): its times in their zone and label, no temperature or wind said.
TEST_F(CliTest, AMeasuredTableIsReadByItsColumnMap) {
    std::string table = "Date;Time;G;B;D;T\n";
    for (int i = 0; i < 96; ++i) {
        // The light is computed for the middle of each quarter hour, 0.125 hours after its start,
        // as half a sine wave from 5:00 to 20:00. The table itself has semicolons, the date and
        // time in two columns and the month before the day, all of which the column map has to
        // cope with.
        const double hour = i / 4.0 + 0.125, light = std::max(0.0, std::sin((hour - 5) / 15 * std::numbers::pi));
        table += FormatUtf8("06/21/2019;%02d:%02d;%.1f;%.1f;%.1f;%.1f\n", i / 4, i % 4 * 15, 750 * light, 700 * light,
                            100 * light, 15 + 5 * light);
    }
    std::ofstream(Path("table.csv")) << table;
    const std::string map = " --columns time=Date+Time,ghi=G,dni=B,dhi=D,temp_air=T --time-zone 1 --label end";
    const CliResult described = Run("weather " + Path("table.csv") + map + " --site 47.58,8.52,400 --json");
    ASSERT_EQ(described.status, 0) << described.err;
    // The first label is 0:00 at UTC+1, or 23:00 UTC. As the label marks the end of a quarter
    // hour, the record stands for the interval before it, whose middle is 7.5 minutes earlier:
    // 22:52:30 on the day before.
    for (const char* entry : {"\"format\": \"table\"", "\"step_minutes\": 15.0", "\"records\": 96",
                              "\"first_utc\": \"2019-06-20T22:52:30Z\"", "\"label\": \"end\"",
                              "The table gives no wind speed: the runs take 1 m/s."})
        EXPECT_NE(described.out.find(entry), std::string::npos) << entry << "\n" << described.out;
    ASSERT_EQ(Run("project new " + Path("p.heliora") + " --date 2019-06-21").status, 0);
    const CliResult day = Run("yield " + Path("p.heliora") + " --day --weather " + Path("table.csv") + map);
    ASSERT_EQ(day.status, 0) << day.err;
    EXPECT_NE(day.out.find("\"records\": 95"), std::string::npos) << "the first record's interval ends the day before";
    EXPECT_NE(day.err.find("no wind speed"), std::string::npos);
    // What a table lacks or a map gets wrong is said.
    const CliResult noDni =
        Run("weather " + Path("table.csv") + " --columns time=Date+Time,ghi=G --time-zone 1 --label end --site 1,1,1");
    EXPECT_EQ(noDni.status, 1);
    EXPECT_NE(noDni.err.find("The table gives no dni column"), std::string::npos) << noDni.err;
    // In order: no time zone, an unknown label, an unknown quantity in the map, no site, and a
    // table's option without a map. These can be told from the command line and exit with 2, while
    // the missing dni above depends on what a table must provide and exits with 1.
    for (const char* wrong : {" --columns time=Date+Time,ghi=G,dni=B,dhi=D --label end --site 1,1,1",
                              " --columns time=Date+Time,ghi=G,dni=B,dhi=D --time-zone 1 --label late --site 1,1,1",
                              " --columns colour=G --time-zone 1 --label end --site 1,1,1",
                              " --columns time=Date+Time,ghi=G,dni=B,dhi=D --time-zone 1 --label end",
                              " --time-zone 1"})
        EXPECT_EQ(Run("weather " + Path("table.csv") + wrong).status, 2) << wrong;
    EXPECT_EQ(Run("yield --day --label end").status, 2) << "a table's options go with --weather";
}

TEST_F(CliTest, RenderTheSunChart) {
    ASSERT_EQ(Run("render --chart sun --date 2020-06-21 --out " + Path("sun.png")).status, 0);
    // Not onto the project it draws, even through a link named .pdf.
    ASSERT_EQ(Run("project new " + Path("p.heliora") + " --date 2019-06-21").status, 0);
    const std::string project = Read(dir / "p.heliora");
    // The name ends in .pdf, a type the command accepts, so the refusal cannot come from the
    // ending. The program has to find out that the link leads to the project it is reading, and
    // the file must be unchanged afterwards.
    fs::create_symlink("p.heliora", dir / "p.pdf");
    const CliResult onto = Run("render " + Path("p.heliora") + " --chart sun --out " + Path("p.pdf"));
    EXPECT_EQ(onto.status, 1);
    EXPECT_NE(onto.err.find("is the run's own input"), std::string::npos) << onto.err;
    EXPECT_EQ(Read(dir / "p.heliora"), project);
    const std::string png = Read(dir / "sun.png");
    // The width and height occupy bytes 16 to 23 of a PNG file, after the signature of 8 bytes and
    // the length and type of the first chunk. The check has to come before PngWord, which does not
    // test the range itself.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(PngWord(png, 16), 810u);
    EXPECT_EQ(PngWord(png, 20), 390u);

    ASSERT_EQ(Run("render --chart sun --date 2020-06-21 --out " + Path("sun.pdf")).status, 0);
    const std::string pdf = Read(dir / "sun.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    size_t pages = 0;
    // The text "/Type /Page" is also the beginning of "/Type /Pages", the node that gathers the
    // pages. Comparing twelve characters sorts it out: compare returns 0 for the node, which adds
    // nothing, and another value for a real page, which adds 1.
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        pages += pdf.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 1u);

    ASSERT_EQ(Run("render --chart sun --out " + Path("sun.svg")).status, 0);
    EXPECT_NE(Read(dir / "sun.svg").find("<svg"), std::string::npos);

    ASSERT_EQ(Run("render --chart sun --polar --date 2020-06-21 --out " + Path("polar.png")).status, 0);
    const std::string polar = Read(dir / "polar.png");
    EXPECT_EQ(PngWord(polar, 16), 810u);
    EXPECT_NE(polar, png);
    EXPECT_EQ(Run("render --chart refraction --polar --out " + Path("r.png")).status, 2);

    // A single-axis tracker's rotation is drawn on the cartesian chart only.
    ASSERT_EQ(Run("render --chart sun --date 2020-06-21 --tracker single --out " + Path("tracked.png")).status, 0);
    EXPECT_NE(Read(dir / "tracked.png"), png);
    for (const char* refused : {"render --chart sun --tracker dual", "render --chart sun --polar --tracker single",
                                "render --chart refraction --tracker single", "render --chart sun --max-angle 30"})
        EXPECT_EQ(Run(std::string(refused) + " --out " + Path("t.png")).status, 2) << refused;

    // An ending or a chart the command does not know is bad usage and gives 2. A folder that does
    // not exist is found only when the file is opened, and gives 1 with a message.
    EXPECT_EQ(Run("render --chart sun --out " + Path("sun.gif")).status, 2);
    EXPECT_EQ(Run("render --chart bars --out " + Path("sun.png")).status, 2);
    const CliResult noFolder = Run("render --chart sun --out " + Path("missing/sun.png"));
    EXPECT_EQ(noFolder.status, 1);
    EXPECT_NE(noFolder.err.find("Cannot open file"), std::string::npos);
}

TEST_F(CliTest, OpticsReproducesTheLayerStackTable) {
    // The default stack with its index texts taken: front coating 1.38, glass 1.52, EVA 1.491,
    // cell coating 2.094, cell 3.493. Expected rows: the reference table of the layer-stack
    // optics (angle, Phi Cell in degrees, transmission, convertible power).
    ASSERT_EQ(Run("project new " + Path("p.heliora")).status, 0);
    // In a new project the text of the coating's index says 1.380 and the number beside it 1.415.
    // The option selects the texts, and the reference table belongs to them.
    const CliResult result = Run("optics " + Path("p.heliora") + " --from-texts");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 91u);
    // The columns can be followed by hand. At 30° the refracted angle is asin(sin 30° / 2.094) =
    // 13.814°, and the convertible power is the transmission times the cosine of the incidence:
    // 0.999892 · 0.866025 = 0.865932. At 90° the cosine is 0 and no power is left, although the
    // transmission is not 0.
    const double table[][4] = {{0, 0.0, 0.999907, 0.999907},
                               {30, 13.8144, 0.999892, 0.865932},
                               {60, 24.4296, 0.996146, 0.498073},
                               {80, 28.0538, 0.938606, 0.162987},
                               {90, 28.5258, 0.805977, 0.0}};
    for (const auto& row : table) {
        // The table has a line per degree from 0 to 90 and no header, so the angle itself is the
        // index of its line.
        const std::vector<std::string> fields = SplitTabs(lines[static_cast<size_t>(row[0])]);
        ASSERT_EQ(fields.size(), 4u);
        EXPECT_EQ(std::stoi(fields[0]), row[0]);
        // The limits are half a unit of the last decimal in the reference table: four decimals for
        // the angle, six for the two shares.
        EXPECT_NEAR(std::stod(fields[1]), row[1], 5e-5) << row[0];
        EXPECT_NEAR(std::stod(fields[2]), row[2], 5e-7) << row[0];
        EXPECT_NEAR(std::stod(fields[3]), row[3], 5e-7) << row[0];
    }
    // The physical model of the same stack: nothing passes at 90°; without absorption more
    // passes than with it; --absorption belongs to it alone, as --csv to the other.
    const CliResult physical = Run("optics " + Path("p.heliora") + " --from-texts --physical");
    ASSERT_EQ(physical.status, 0) << physical.err;
    const std::vector<std::string> rows = Lines(physical.out);
    ASSERT_EQ(rows.size(), 91u);
    EXPECT_EQ(SplitTabs(rows[90])[2], "0");
    const CliResult clear = Run("optics " + Path("p.heliora") + " --from-texts --physical --absorption 0");
    EXPECT_GT(std::stod(SplitTabs(Lines(clear.out)[0])[2]), std::stod(SplitTabs(rows[0])[2]));
    for (const char* refused : {" --absorption 0.01", " --physical --csv", " --physical --absorption 2"})
        EXPECT_EQ(Run("optics " + Path("p.heliora") + refused).status, 2) << refused;
}

TEST_F(CliTest, YieldOfAnEquinoxDay) {
    // The default project (one 230 W panel facing south at 45°, Eglisau) on 21 March 2020:
    // about 0.61 kWh by the hand computation of the yield tests.
    ASSERT_EQ(Run("project new " + Path("p.heliora") + " --date 2020-03-21").status, 0);
    const CliResult result = Run("yield " + Path("p.heliora") + " --day");
    // The date was stored in the project by the command above, so the run needs no --date of its
    // own. The month's run below uses the same stored date to choose its month.
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("\"kind\": \"Day Yield\""), std::string::npos);
    EXPECT_NE(result.out.find("\"text\": \"0.615\""), std::string::npos) << result.out.substr(0, 300);
    EXPECT_NE(result.out.find("\"unit\": \"kWh\""), std::string::npos);
    EXPECT_NE(result.out.find("\"curve_power\""), std::string::npos);
    const CliResult month = Run("yield " + Path("p.heliora") + " --month");
    ASSERT_EQ(month.status, 0) << month.err;
    EXPECT_EQ(month.out.find("curve_power"), std::string::npos) << "the curves belong to a day";
}

TEST_F(CliTest, AMovedHorizonFileLeavesTheStoredHorizonShading) {
    // A ridge of 80° all around hides the sun of a whole equinox day.
    CProjectData project;
    project.m_AParam.m_date.m_nYear = 2020;
    // Months count from 0, so 2 is March and the date is the equinox of 2020.
    project.m_AParam.m_date.m_nMonth = 2;
    project.m_AParam.m_date.m_nDay = 21;
    project.m_AParam.m_horizonPoints = {CPointObj(0, 80), CPointObj(360, 80)};
    // The folder "moved" is not created, so the path leads nowhere, while the two points above are
    // stored in the project itself. That is the state of a project whose horizon file was moved
    // away after it had been read.
    project.m_AParam.m_strHorizonPath = FromUtf8(Path("moved/ridge.hor"));
    project.m_AParam.m_strHorizonFile = u"ridge.hor";
    project.m_AParam.m_bApplyHorizonShading = 1;
    ASSERT_TRUE(project.WriteFile(Path("ridge.heliora")).m_bOk);
    const CliResult result = Run("yield " + Path("ridge.heliora") + " --day");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "The horizon file " + Path("moved/ridge.hor") +
                              " cannot be read; the horizon stored in the project is used.\n");
    // A yield of zero proves that the stored ridge was applied. Without it the field would give a
    // clear day's yield, and a warning alone would not show the difference.
    EXPECT_NE(result.out.find("\"text\": \"0.000\""), std::string::npos) << result.out.substr(0, 300);
}

TEST_F(CliTest, ArcCalculator) {
    // The reference figures of the coating calculator for 1.000 / 1.380 / 1.520 at 45°.
    CliResult result = Run("arc 45 1.000 1.380 1.520");
    ASSERT_EQ(result.status, 0) << result.err;
    // Some of the figures follow from Snell's law: asin(sin 45° / 1.38) = 30.824° in the coating,
    // asin(sin 45° / 1.52) = 27.723° in the glass, and asin(1 / 1.38) = 46.439° as the critical
    // angle. The effective transmissions are 1 less the effective reflections.
    EXPECT_EQ(result.out,
              "rs_1\t0.064\nrs_2\t0.004\nrp_1\t0.004\nrp_2\t0.001\nreff_1\t0.034\nreff_2\t0.003\nteff_1\t0.966\n"
              "teff_2\t0.997\nphi_t_1\t30.824\nphi_t_2\t27.723\narel\t0.097\npr\t0.000\npt\t1.000\n"
              "critical_angle\t46.439\n");
    EXPECT_EQ(result.err, "");

    result = Run("arc 90 1.000 1.380 1.520");
    // 90 passes the check on the number typed, which allows 0 to 90, and fails the one on the
    // calculation, which needs less than 90. The value 91 further down fails both and brings both
    // messages.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "0 <= AOI < 90\n");
    // The window's messages, all of them in its order (its exchange up to the first field
    // refused, then its checks on what was taken), and no table.
    struct Refused {
        const char* args;
        const char* messages;
    };
    // The first case shows the early stop: 91 is refused, so the 0.5 after it is not looked at and
    // brings no message. 2147483648 is one more than an int can hold, and 1e2 is a number but not
    // written as an integer. "1,5" and "1.5e" do not count as numbers in the range.
    for (const Refused& r : {Refused{"91 1.000 0.5 1.520", "Enter an integer between 0 and 90.\n0 <= AOI < 90\n"},
                             Refused{"nan 1.5 1.2 1", "Enter an integer.\n"},
                             Refused{"2147483648 1.0 1.5 1.2", "Enter an integer.\n"},
                             Refused{"1e2 1.0 1.5 1.2", "Enter an integer.\n"},
                             Refused{"45 1.0001 1.5 1.2", "Enter no more than 5 characters.\n"},
                             Refused{"45 1,5 1.5 1.2", "1.0 <= n0 <= 5.0\n"},
                             Refused{"45 abc abc 1.2", "1.0 <= n0 <= 5.0\n1.0 <= n1 <= 5.0\n"},
                             Refused{"45 1.0 1.5e 1.2", "1.0 <= n1 <= 5.0\n"}}) {
        result = Run(std::string("arc ") + r.args);
        EXPECT_EQ(result.status, 1) << r.args;
        EXPECT_EQ(result.out, "") << r.args;
        EXPECT_EQ(result.err, r.messages) << r.args;
    }

    result = Run("arc 60 1.5 1.0 1.52");
    // Here the light goes from 1.5 into the thinner 1.0. The quotient 1.5 / 1.0 has no arc sine,
    // and 90.000 is printed in place of a critical angle. The relative figure has no value either
    // and appears as n/a, while the run itself still succeeds.
    ASSERT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("critical_angle\t90.000\n"), std::string::npos);
    EXPECT_NE(result.out.find("arel\tn/a\n"), std::string::npos);
}

TEST_F(CliTest, RenderTheRefractionChart) {
    ASSERT_EQ(Run("project new " + Path("p.heliora")).status, 0);
    CliResult result = Run("render " + Path("p.heliora") + " --chart refraction --out " + Path("r.png"));
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string png = Read(dir / "r.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Width and height in the header: the chart window of 534 × 582 pixels.
    EXPECT_EQ(PngWord(png, 16), 534u);
    EXPECT_EQ(PngWord(png, 20), 582u);

    result = Run("render " + Path("p.heliora") + " --chart refraction --out " + Path("r.pdf"));
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string pdf = Read(dir / "r.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("/MediaBox [0 0 595.000000 842"), std::string::npos) << "a portrait A4 page";
}

TEST_F(CliTest, RenderTheYieldChart) {
    ASSERT_EQ(Run("project new " + Path("p.heliora")).status, 0);
    CliResult result = Run("render " + Path("p.heliora") + " --chart yield --year --date 2020-06-21 --out " + Path("y.png"));
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string png = Read(dir / "y.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(PngWord(png, 16), 828u) << "the chart window of the yield dialog";
    EXPECT_EQ(PngWord(png, 20), 382u);

    result = Run("render " + Path("p.heliora") + " --chart yield --day --date 2020-06-21 --out " + Path("y.pdf"));
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string pdf = Read(dir / "y.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("/MediaBox [0 0 842.000000 595"), std::string::npos) << "a landscape A4 page";

    // The picture's numbers keep their point whatever the locale (the suite runs under
    // de_DE.UTF-8 too, where the title once read 0,747 kWh).
    result = Run("render " + Path("p.heliora") + " --chart yield --day --date 2020-06-21 --out " + Path("y.svg"));
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string svg = Read(dir / "y.svg");
    EXPECT_NE(svg.find(">Day Yield     0.747 kWh<"), std::string::npos);
    EXPECT_NE(svg.find(">0.08<"), std::string::npos) << "an axis label";
    // 828 × 382 pixels at 96 to the inch, as the PNG; the title names the chart.
    EXPECT_NE(svg.find("<svg width=\"219.075mm\" height=\"101.071mm\""), std::string::npos);
    EXPECT_NE(svg.find("<title>Yield</title>"), std::string::npos);
    result = Run("yield " + Path("p.heliora") + " --day --date 2020-06-21 --csv");
    // The row begins and ends with a line break in the search text, so the slot number and both
    // figures must match completely. It is the row of the hour from 8:00.
    EXPECT_NE(result.out.find("\n8,0.04954161408,0.03112827152\n"), std::string::npos);

    EXPECT_EQ(Run("render " + Path("p.heliora") + " --chart yield --out " + Path("z.png")).status, 2) << "no run kind";
    EXPECT_EQ(Run("render " + Path("p.heliora") + " --chart sun --day --out " + Path("z.png")).status, 2);
}

TEST_F(CliTest, HostileValuesAreRefusedNotComputed) {
    // Project files hold values the window never lets through; each command refuses them
    // with the window's message instead of printing nan, inf or -2147483648.
    const auto write = [&](const std::string& name, void (*change)(CProjectData&)) {
        CProjectData project;
        project.m_AParam.m_date.m_nYear = 2020;
        project.m_AParam.m_date.m_nMonth = 5;
        project.m_AParam.m_date.m_nDay = 21;
        change(project);
        EXPECT_TRUE(project.WriteFile(Path(name)).m_bOk);
        return Path(name);
    };
    struct Case {
        const char* command;
        std::string file;
        const char* message;
    };
    // The files are written while this table is built, all before the first command runs, which is
    // why their names must differ. A NaN is a special case for range checks: a comparison with it
    // is false, so a test for "too small or too large" lets it through.
    const Case cases[] = {
        {"sunrise", write("zone.heliora", [](CProjectData& p) { p.m_AParam.m_timeZone.m_dHours = std::nan(""); }),
         "0.0 <= Time Zone Hours <= 12.0"},
        {"sunpath", write("high.heliora", [](CProjectData& p) { p.m_AParam.m_dElevation = 1e308; }),
         "-500.0 <= Elevation <= 10'000.0"},
        {"site", write("month.heliora", [](CProjectData& p) { p.m_AParam.m_date.m_nMonth = 2147483647; }),
         "January <= Month <= December"},
        {"yield --day", write("coating.heliora", [](CProjectData& p) { p.m_RParam.m_dPanelArcIndex = 2e-306; }),
         "1.0 <= Panel ARC Refraction index <= 5.0"},
        {"optics", write("glass.heliora", [](CProjectData& p) { p.m_RParam.m_dPanelIndex = std::nan(""); }),
         "1.0 <= Panel Refraction index <= 5.0"},
        {"yield --day", write("strips.heliora", [](CProjectData& p) {
             // A thermal field with two rows and row shading on, so that the number of strips is
             // used. It shows that this kind of field is checked like the photovoltaic one before
             // anything is computed.
             p.m_YParam.m_nSystemType = 1;
             p.m_YParam.m_nBypassDiodes = 2147483647;
             p.m_YParam.m_bRowShading = 1;
             p.m_YParam.m_nRows = 2;
         }),
         "1 <= Bypass Diodes <= 120"},
    };
    for (const Case& c : cases) {
        const CliResult result = Run(std::string(c.command) + " " + c.file);
        EXPECT_EQ(result.status, 1) << c.command << " " << c.file;
        // Nothing may stand on standard output: a table that began before the check would leave
        // the caller with partial figures.
        EXPECT_EQ(result.out, "") << c.file;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.file << ": " << result.err;
    }

    // heliora-cli spa: a number must be a decimal number.
    for (const char* bad : {"nan", "inf", "1e400", "0x1p3"}) {
        const CliResult result = Run("spa", std::string("year\tmonth\tday\thour\tminute\tlongitude\tlatitude\televation\n") +
                                                "2020\t6\t21\t12\t0\t8.5\t47.5\t" + bad + "\n");
        EXPECT_EQ(result.status, 1) << bad;
        EXPECT_NE(result.err.find("line 2"), std::string::npos) << bad << ": " << result.err;
        EXPECT_EQ(result.out.find("nan"), std::string::npos);
    }
}

TEST_F(CliTest, HelpVersionAndOptionsWithTheirValueAttached) {
    CliResult result = Run("--version");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "heliora-cli " HELIORA_VERSION "\n");
    result = Run("yield --help");
    EXPECT_EQ(result.status, 0);
    // Only the beginning of the usage line is compared, so options can be added after it without
    // touching this test. For project show the whole text is fixed.
    EXPECT_EQ(result.out.rfind("usage: heliora-cli yield [FILE] (--day | --month | --year)", 0), 0u) << result.out;
    EXPECT_EQ(Run("project show --help").out, "usage: heliora-cli project show FILE\n");

    result = Run("yield --day --date=2020-06-21 --csv");
    EXPECT_EQ(result.status, 0) << result.err;
    // The two command lines differ in the form of the date option and in the order of the options,
    // and neither may matter.
    EXPECT_EQ(result.out, Run("yield --csv --date 2020-06-21 --day").out);
    // A negative number is an argument, not an option: the calculator refuses it.
    result = Run("arc -5 1.0 1.5 1.2");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("Enter an integer between 0 and 90.\n", 0), 0u) << result.err;
}

TEST_F(CliTest, TheWindowWithoutADisplaySaysSoInOneLine) {
    // Run starts heliora-cli, so the window program gets a command line of its own. env -u removes
    // the variables from its environment, which makes the test behave alike on a desktop and on a
    // machine without a screen.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + std::string(HELIORA_GUI) +
                                " >" + Path("stdout") + " 2>" + Path("stderr");
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    EXPECT_EQ(Read(dir / "stderr"),
              "heliora: no display; heliora-cli renders the charts and runs every computation without one (see README)\n");
    const std::string version = std::string(HELIORA_GUI) + " --version >" + Path("stdout");
    // The raw wait status is compared here: 0 means an ordinary exit with status 0. The variables
    // are not removed this time, as the version has to be printed without a window.
    EXPECT_EQ(std::system(version.c_str()), 0);
    EXPECT_EQ(Read(dir / "stdout"), "heliora " HELIORA_VERSION "\n");
}

TEST_F(CliTest, OutputThatCannotBeWrittenIsAFailure) {
    ASSERT_EQ(Run("project new " + Path("p.heliora")).status, 0);
    std::ofstream(Path("cases.tsv")) << "year\tmonth\tday\thour\tminute\tlongitude\tlatitude\n2020\t6\t21\t12\t0\t8\t47\n";
    std::ofstream(Path("sites.csv")) << "name,latitude,longitude,elevation,time zone\nA,47,8,400,1\n";
    std::ofstream(Path("ridge.hor")) << "0 5\n360 5\n";
    // The list covers short texts and long tables. A short output stays in the buffer until the
    // program ends, so the error appears only at the final flush; a program that checked its
    // stream before that would report success.
    for (const std::string& command :
         std::vector<std::string>{"sunpath --csv", "project show " + Path("p.heliora"), "yield --day", "yield --day --sites " + Path("sites.csv"),
          "horizon " + Path("ridge.hor"), "optics", "arc 45 1.0 1.38 1.52", "sunrise", "spa <" + Path("cases.tsv"),
          "--help"}) {
        // /dev/full refuses each write with the error for a full device. Run cannot be used
        // because it sends standard output to its own file. The spa entry brings its own
        // redirection for the input, which is why its text holds a "<".
        const std::string line = std::string(HELIORA_CLI) + " " + command + " >/dev/full 2>" + Path("stderr");
        const int raw = std::system(line.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << command;
        EXPECT_EQ(Read(dir / "stderr"), "Cannot write the output: No space left on device\n") << command;
    }
}

TEST_F(CliTest, BadUsageExitsWithTwo) {
    // The files named here, such as w.csv, do not exist in the test. Status 2 and not 1 therefore
    // shows that the command line is judged before a file is opened. Among the dates are a
    // thirteenth month, 30 February, and 29 February in a year that has none.
    for (const char* args : {"", "nonsense", "sunrise --date 2020-13-01", "sunrise --date yesterday",
                             "sunrise --dst 2", "project", "project show", "project resave a", "spa extra",
                             "project new x.heliora --date 2020-02-30", "sunrise --date 2021-02-29",
                             "yield --year --weather w.csv --shard 1/2", "yield --year --weather w.csv --quiet",
                             "yield --day --weather w.csv --hourly --csv"})
        EXPECT_EQ(Run(args).status, 2) << args;
}

}  // namespace
