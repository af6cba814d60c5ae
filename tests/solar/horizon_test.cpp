#include "solar/horizon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "collecting_messages.h"
#include "project/project_data.h"
#include "project/text.h"
#include "solar/helioracalc.h"
#include "solar/spa_interface.h"

namespace fs = std::filesystem;

namespace {

class HorizonTest : public testing::Test {
protected:
    HorizonTest() {
        char pattern[] = "/tmp/heliora-horizon-XXXXXX";
        dir = mkdtemp(pattern);
        horizon.m_pProject = &project;
        horizon.m_pParam = &project.m_AParam;
        horizon.m_pCurves = &curves;
        horizon.m_pMessages = &messages;
    }
    ~HorizonTest() override { fs::remove_all(dir); }

    // Writes the text to a horizon file of the name and reads it.
    bool Read(const std::string& text, const std::string& name = "test.hor") {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        project.m_AParam.m_strHorizonPath = FromUtf8(path.string());
        project.m_AParam.m_strHorizonFile = FromUtf8(name);
        return horizon.ReadFile(project.m_AParam.m_strHorizonPath);
    }
    // Another tool's file under the name that tool gives it.
    bool ReadForeign(const std::string& text) {
        const bool json = text.find('{') != std::string::npos;
        const bool csv = text.find_first_of(",;") != std::string::npos && text.find('\t') == std::string::npos;
        return Read(text, json ? "profile.json" : csv ? "profile.csv" : "profile.txt");
    }

    const CurvePoint& Profile(int j) const { return curves[CURVE_HORIZON].m_aPoints[j]; }
    double Zenith(int j) const { return project.m_aCurveSamples[CURVE_HORIZON].m_aSamples[j].m_dZenithDeg; }
    bool Loaded() const { return curves[CURVE_HORIZON].m_bHasData && curves[CURVE_HORIZON].m_bVisible == 1; }

    fs::path dir;
    CProjectData project;
    CurveRecords curves;
    CollectingMessages messages;
    CHorizon horizon;
};

TEST_F(HorizonTest, FourPointProfile) {
    ASSERT_TRUE(Read("0 5\n90 10\n180 2\n270 20\n"));
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(Loaded());
    EXPECT_EQ(project.m_AParam.m_horizonPoints.size(), 4u);
    struct Case {
        int j, y;
        double elevation;
    };
    for (const Case& c : {Case{0, 14, 5}, Case{180, 28, 10}, Case{630, 36, 12.5}, Case{720, 14, 5}, Case{540, 57, 20}}) {
        EXPECT_EQ(Profile(c.j).m_nX, c.j);
        EXPECT_EQ(Profile(c.j).m_nY, c.y) << c.j;
        EXPECT_EQ(Profile(c.j).m_dValue, c.elevation) << c.j;
        EXPECT_EQ(Zenith(c.j), 90 - c.elevation) << c.j;
    }
    EXPECT_EQ(Profile(90).m_dValue, 7.5);  // halfway up from 5° to 10°
    EXPECT_TRUE(project.m_aCurveSamples[CURVE_HORIZON].m_bValid);
}

TEST_F(HorizonTest, ProfileShapes) {
    // A first point past azimuth 0 rises from the ground.
    ASSERT_TRUE(Read("30 10\n360 10\n"));
    EXPECT_EQ(Profile(0).m_dValue, 0);
    EXPECT_EQ(Profile(30).m_dValue, 5);
    EXPECT_EQ(Profile(60).m_dValue, 10);
    EXPECT_EQ(Profile(720).m_dValue, 0);  // a copy of azimuth 0

    // Equal azimuths make a vertical step; blank lines are skipped.
    ASSERT_TRUE(Read("0 5\n\n100 5\n100 25\n360 25\n"));
    EXPECT_EQ(Profile(199).m_dValue, 5);
    EXPECT_EQ(Profile(200).m_dValue, 25);

    // Rounding and limits: 10.5 → 11, −0.4 → 0, 365 → 360, 95 → 90; a header of words is (0, 0).
    ASSERT_TRUE(Read("Azimuth Elevation\n10.5 -0.4\n365 95\n"));
    const auto& points = project.m_AParam.m_horizonPoints;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].m_nX, 0);
    EXPECT_EQ(points[0].m_nY, 0);
    EXPECT_EQ(points[1].m_nX, 11);
    EXPECT_EQ(points[1].m_nY, 0);
    EXPECT_EQ(points[2].m_nX, 360);
    EXPECT_EQ(points[2].m_nY, 90);

    // Tabs, carriage returns and extra tokens.
    ASSERT_TRUE(Read("0\t5 extra\r\n360\t5\r\n"));
    EXPECT_EQ(Profile(360).m_dValue, 5);
}

TEST_F(HorizonTest, Errors) {
    struct Case {
        const char* text;
        std::vector<std::u16string> messages;
    };
    const Case cases[] = {
        {"45\n", {u"Error in line 1:\nSingle token only.", u"The horizon file must provide\nat least two points."}},
        {"0 0\n180 30\n90 10\n",
         {u"Error in line 3:\nThe horizon points must be ordered\nby ascending azimuth."}},
        {"\n\n0 0\n10 5\n20\n", {u"Error in line 5:\nSingle token only."}},
        {"", {u"The horizon file must provide\nat least two points."}},
        {"0 5\n", {u"The horizon file must provide\nat least two points."}},
    };
    for (const Case& c : cases) {
        messages.messages.clear();
        EXPECT_FALSE(Read(c.text)) << c.text;
        EXPECT_EQ(messages.messages, c.messages) << c.text;
        EXPECT_FALSE(Loaded()) << c.text;
        EXPECT_TRUE(project.m_AParam.m_horizonPoints.empty()) << c.text;
        EXPECT_EQ(project.m_AParam.m_strHorizonFile, u"") << c.text;
        EXPECT_EQ(Zenith(100), 90.0) << c.text;
    }
}

TEST_F(HorizonTest, LongLinesAreReadInPiecesOf255Characters) {
    // The first physical line holds 255 characters and then "360 5": two lines by count,
    // so the single token on the next physical line is in line 3.
    EXPECT_FALSE(Read("0 5" + std::string(252, ' ') + "360 5\n7\n"));
    EXPECT_EQ(messages.messages, std::vector<std::u16string>{u"Error in line 3:\nSingle token only."});
}

TEST_F(HorizonTest, UnreadablePathsKeepThePreviousHorizon) {
    ASSERT_TRUE(Read("0 5\n360 5\n"));
    EXPECT_FALSE(horizon.ReadFile(u""));
    EXPECT_FALSE(horizon.ReadFile(FromUtf8((dir / "missing.hor").string())));
    EXPECT_EQ(messages.messages,
              (std::vector<std::u16string>{u"No file name given.",
                                           u"Cannot open horizon file\n" + FromUtf8((dir / "missing.hor").string())}));
    EXPECT_TRUE(Loaded());
    EXPECT_EQ(project.m_AParam.m_horizonPoints.size(), 2u);
}

TEST_F(HorizonTest, ClearForgetsTheHorizonEverywhere) {
    ASSERT_TRUE(Read("0 20\n360 20\n"));
    horizon.Clear();
    EXPECT_FALSE(Loaded());
    EXPECT_EQ(Profile(100).m_dValue, 0);
    EXPECT_TRUE(project.m_AParam.m_horizonPoints.empty());
    EXPECT_EQ(project.m_AParam.m_strHorizonFile, u"");
    EXPECT_EQ(project.m_AParam.m_strHorizonPath, u"");
    EXPECT_EQ(Zenith(100), 90.0);
}

}  // namespace

namespace {

template <typename... Args>
std::string FormatTextUtf8(const char* format, Args... args) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// A PVGIS profile every 7.5° from −180 (north, counted from south) to 180, flat at 2° with
// a 20° hill from −100° to −80° (east of south's −90°).
std::vector<std::pair<double, double>> PvgisProfile() {
    std::vector<std::pair<double, double>> rows;
    for (int i = 0; i <= 48; ++i) {
        const double a = -180 + 7.5 * i;
        rows.emplace_back(a, a >= -100 && a <= -80 ? 20.0 : 2.0);
    }
    return rows;
}

std::string PvgisJson() {
    std::string text = "{\"inputs\": {\"location\": {\"latitude\": 45.0}},\n \"outputs\": {\"horizon_profile\": [\n";
    for (const auto& [a, h] : PvgisProfile())
        text += FormatTextUtf8("  {\"A\": %.1f, \"H_hor\": %.1f},\n", a, h);
    text.resize(text.size() - 2);
    return text + "\n]}}\n";
}

// The same profile as the program's own lines, turned to north = 0.
std::string OwnLines() {
    std::string text;
    for (const auto& [a, h] : PvgisProfile()) text += FormatTextUtf8("%.1f %.1f\n", a + 180, h);
    return text;
}

}  // namespace

TEST_F(HorizonTest, OtherToolsProfilesKeepTheirPrecisionInEveryForm) {
    // PVGIS's profile in 7.5° steps with heights in tenths, in every form a file of it takes:
    // the samples are the straight lines between the file's own points (azimuth + 180°).
    std::vector<std::pair<double, double>> profile;  // north-based azimuth, height
    std::string json = "{\"outputs\": {\"horizon_profile\": [\n", text = "A\tH_hor\n", basic, pvlib = ",horizon_azimuth,horizon_elevation\n",
                older = "index,horizon_azimuth,horizon_angles\n", spreadsheet = "A;H_hor\n";
    for (int i = 0; i <= 48; ++i) {
        const double a = -180 + 7.5 * i;
        // (North, -180 and 180, is one direction: one height.)
        const double h = (a >= -100 && a <= -80 ? 20.0 : 2.0) + 0.1 * (i % 48 % 10);
        profile.emplace_back(a + 180, h);
        json += FormatTextUtf8("%s{\"A\": %.1f, \"H_hor\": %.1f}", i ? ",\n" : "", a, h);
        text += FormatTextUtf8("%.1f\t%.1f\n", a, h);
        basic += FormatTextUtf8("%.1f\t%.1f\n", a, h);
        pvlib += FormatTextUtf8("%d,%.1f,%.1f\n", i, a + 180, h);
        older += FormatTextUtf8("%d,%.1f,%.1f\n", i, a + 180, h);
        std::string row = FormatTextUtf8("%.1f;%.1f\n", a, h);
        std::replace(row.begin(), row.end(), '.', ',');  // a table a spreadsheet saved again
        spreadsheet += row;
    }
    json += "]}}\n";
    const auto expected = [&](double azimuth) {
        for (size_t i = profile.size(); i-- > 0;) {
            if (profile[i].first > azimuth) continue;
            if (profile[i].first == azimuth || i + 1 == profile.size()) return profile[i].second;
            const auto [a1, h1] = profile[i];
            const auto [a2, h2] = profile[i + 1];
            return h1 + (azimuth - a1) * (h2 - h1) / (a2 - a1);
        }
        return profile.front().second;
    };
    for (const std::string& file : {json, text, basic, pvlib, older, spreadsheet}) {
        messages.messages.clear();
        ASSERT_TRUE(ReadForeign(file)) << file.substr(0, 40) << (messages.messages.empty() ? "" : ToUtf8(messages.messages[0]));
        for (int j = 0; j < kCurvePoints; ++j)
            ASSERT_NEAR(90 - project.m_aCurveSamples[CURVE_HORIZON].m_aSamples[j].m_dZenithDeg, expected(j / 2.0), 1e-9)
                << file.substr(0, 30) << " sample " << j;
        EXPECT_TRUE(Loaded());
        EXPECT_EQ(project.m_AParam.m_horizonPoints[1].m_nX, 8) << "the project file keeps whole degrees: 7.5 → 8";
    }
    // A hill east of south in the basic output: -90 is east.
    EXPECT_NEAR(90 - project.m_aCurveSamples[CURVE_HORIZON].m_aSamples[180].m_dZenithDeg, expected(90), 1e-9);
    EXPECT_GT(expected(90), 20);
}

TEST_F(HorizonTest, OwnLinesKeepTheWholeDegreeRule) {
    // The program's own lines with PVGIS's 7.5° steps: whole degrees, as always.
    ASSERT_TRUE(Read(OwnLines()));
    EXPECT_NEAR(90 - project.m_aCurveSamples[CURVE_HORIZON].m_aSamples[180].m_dZenithDeg, 20, 1e-9);
    EXPECT_EQ(project.m_AParam.m_horizonPoints[1].m_nX, 8);
    // A whole-degree profile reads the same from a CSV as from its own lines.
    const CurveSamples own = project.m_aCurveSamples[CURVE_HORIZON];
    ASSERT_TRUE(ReadForeign("azimuth,elevation\n0,5\n90,10\n180,2\n270,20\n360,5\n"));
    const CurveSamples csv = project.m_aCurveSamples[CURVE_HORIZON];
    ASSERT_TRUE(Read("0 5\n90 10\n180 2\n270 20\n360 5\n"));
    for (int j = 0; j < kCurvePoints; ++j)
        EXPECT_NEAR(csv.m_aSamples[j].m_dZenithDeg, project.m_aCurveSamples[CURVE_HORIZON].m_aSamples[j].m_dZenithDeg, 1e-12) << j;
    (void)own;
}

TEST_F(HorizonTest, AHillInTheEastOfASouthBasedProfileShadesTheMorning) {
    ASSERT_TRUE(ReadForeign(PvgisJson()));
    CSpaInterface front;
    front.m_pParam = &project.m_AParam;
    CHelioraCalc calc;
    calc.m_pProject = &project;
    calc.m_pParam = &project.m_AParam;
    calc.m_pSpaInterface = &front;
    calc.m_pCurves = &curves;
    // The equinox: the sun rises in the east.
    project.m_AParam.m_date.m_nYear = 2020;
    project.m_AParam.m_date.m_nMonth = 2;
    project.m_AParam.m_date.m_nDay = 21;
    calc.Calculate();
    // The sun above 3° within 8° of east is behind the 20° hill in the morning; within 8° of
    // west, in the evening, it stands above the 2° horizon.
    int morning = 0, evening = 0;
    for (int i = 0; i < kCurvePoints; ++i) {
        const CurvePoint& point = curves[CURVE_MAR21].m_aPoints[i];
        if (point.m_dValue < 3 || std::abs(point.m_nX - (i < 360 ? 180 : 540)) > 16) continue;
        const bool shaded = project.m_aCurveSamples[CURVE_MAR21].m_aSamples[i].m_bShaded;
        if (i < 360) {
            EXPECT_TRUE(shaded) << "morning sample " << i;
            ++morning;
        } else {
            EXPECT_FALSE(shaded) << "evening sample " << i;
            ++evening;
        }
    }
    EXPECT_GE(morning, 3);
    EXPECT_GE(evening, 3);
}

// The program's own lines are never taken for PVGIS's basic output: a .hor file is always
// its own format, and elsewhere two numbers a line are PVGIS's only when their azimuths
// ascend from -180 to 180, as PVGIS writes them.
TEST_F(HorizonTest, OwnLinesWithAzimuthsBelowZeroStayOwnLines) {
    ASSERT_TRUE(Read("-180 5\n0 10\n180 5\n"));
    EXPECT_EQ(project.m_AParam.m_horizonPoints.size(), 3u) << "three .hor points, not PVGIS's turned by 180°";
    EXPECT_EQ(project.m_AParam.m_horizonPoints[2].m_nX, 180);
    EXPECT_EQ(Zenith(360), 85) << "5° at 180°: its own azimuth";
    ASSERT_TRUE(Read("-10 5\n90 10\n270 20\n", "hills.txt")) << ToUtf8(messages.messages.back());
    EXPECT_EQ(project.m_AParam.m_horizonPoints[1].m_nX, 90);
    ASSERT_TRUE(Read("-180 5\n0 10\n180 5\n", "basic.txt"));
    EXPECT_EQ(Zenith(360), 80) << "PVGIS's south (0) is 180°: its 10° there";
}

TEST_F(HorizonTest, ForeignFileThatCannotBeReadKeepsTheLoadedHorizon) {
    struct Case {
        std::string text;
        std::u16string message;
    };
    const Case cases[] = {
        {"{\"outputs\": {\"horizon_profile\": [{\"A\": -180, \"H_hor\": 2}, {\"A\": 0}]}}",
         u"Error in entry 2 of outputs.horizon_profile:\nA (-180 ... 180) and H_hor must be numbers."},
        {"{\"outputs\": {}}", u"The JSON file holds no list outputs.horizon_profile."},
        {"{\"outputs\": {\"horizon_profile\": [{\"A\": 0, \"H_hor\": 1e999}]}}",
         u"Error in line 1:\nThe file is not valid JSON."},  // a number beyond a double
        {"{\"outputs\":\n {\"horizon_profile\": [,]}}", u"Error in line 2:\nThe file is not valid JSON."},
        {"Site\nA\tH_hor\n-180\t2\n-172.5\tx\n", u"Error in line 4:\nA (-180 ... 180) and H_hor must be numbers."},
        {"azimuth,elevation\n0,5\n10\n", u"Error in line 3:\nAzimuth and elevation must be numbers."},
        {"name,value\n0,5\n", u"Error in line 1:\nThe header must name an azimuth and an elevation column."},
        {"az,el\n90,5\n10,5\n", u"Error in line 3:\nThe horizon points must be ordered\nby ascending azimuth."},
        {"az,el\n90,5\n", u"The horizon file must provide\nat least two points."},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Read("0 7\n360 7\n"));
        messages.messages.clear();
        EXPECT_FALSE(ReadForeign(c.text)) << c.text;
        EXPECT_EQ(messages.messages, std::vector<std::u16string>{c.message}) << c.text;
        EXPECT_TRUE(Loaded()) << c.text;
        EXPECT_EQ(project.m_AParam.m_horizonPoints.size(), 2u) << c.text;
        EXPECT_EQ(Zenith(100), 83) << c.text;
    }
}
