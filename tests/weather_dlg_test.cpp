// The weather window: a file read, a year run into its chart, and its choices kept beside
// the project.
#include "app/weather_dlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <fstream>

#include "main_window_fixture.h"
#include "project/text.h"

namespace {

// Drives the weather window through its parent windows by control id, with file choices and
// messages passing through the fixture's prompts. The constructor writes a small weather file,
// then opens the yield window and from it the weather window, so both tests start with the window
// open and no file read. One test follows a file from reading to chart to saved project and back;
// the other covers running without a file and closing.
class WeatherDialogTest : public MainWindowFixture {
protected:
    WeatherDialogTest() {
        // Two days of PVGIS weather at Eglisau, light around noon.
        std::string csv = "Latitude (decimal degrees): 47.583\nLongitude (decimal degrees): 8.517\nElevation (m): 400\n"
                          "month,year\n6,2020\ntime(UTC),T2m,G(h),Gb(n),Gd(h),WS10m\n";
        // k counts hours across both days: k = 32 gives day 21 + 32 / 24 = 22 and hour 32 % 24 =
        // 8, the first lit hour of the second day.
        for (int k = 0; k < 48; ++k) {
            const int h = k % 24;
            const bool light = h >= 8 && h <= 15;
            csv += FormatUtf8("202006%02d:%02d00,20.0,%s,2.0\n", 21 + k / 24, h, light ? "700.0,600.0,150.0" : "0.0,0.0,0.0");
        }
        // The temporary stream closes at the end of this statement, so the rows are on disk before
        // a test reads them.
        std::ofstream(Path("weather.csv")) << csv;
        main.Controls().Get<QAbstractButton>(1029)->click();
        Settle();
        main.YieldDialog().Controls().Get<QAbstractButton>(1129)->click();
        Settle();
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    CWeatherDlg& Weather() { return main.YieldDialog().m_dlgWeather; }
    QString Label(int id) { return Weather().Controls().Get<QLabel>(id)->text(); }
    QString Shown(int id) { return Weather().Controls().Get<QLineEdit>(id)->text(); }
    void Click(int id) { Weather().Controls().Get<QAbstractButton>(id)->click(); }
};

TEST_F(WeatherDialogTest, ReadsAFileRunsTheYearAndKeepsItsChoicesBesideTheProject) {
    ASSERT_TRUE(Weather().m_bOpen);
    // The answer has to be in place before the click, which asks for the file and is checked
    // straight after without a Settle.
    prompts.fileAnswers = {Path("weather.csv")};
    Click(2002);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Label(2003), "PVGIS CSV, 47.583 N, 8.517 E, 400 m, 48 hours of 2020");
    EXPECT_EQ(Shown(2001).toStdString(), Path("weather.csv"));

    Click(2008);
    Settle();
    EXPECT_TRUE(Label(2011).startsWith("Year ")) << Label(2011).toStdString();
    const CYieldSeries& months = Weather().m_view.m_aSeries[YIELD_YEAR];
    EXPECT_EQ(months.m_nValues, 12);
    // Bars count months from 0, so 5 is June, the one month with data, and 0 is January, which
    // stays at zero.
    EXPECT_GT(months.m_aBar[5].m_dEnergy, 0) << "June";
    EXPECT_EQ(months.m_aBar[0].m_dEnergy, 0);

    // Saved beside the project; opened back with it; another project has its own.
    Weather().Controls().Get<QLineEdit>(2005)->setText("0.3");
    main.Controls().Get<QLineEdit>(1037)->setText("Field");
    prompts.fileAnswers = {Path("Field.heliora")};
    main.Controls().Get<QAbstractButton>(1057)->click();
    std::ifstream in(Path("Field.heliora-weather"));
    const std::string json((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(json.find("\"albedo\": 0.3"), std::string::npos) << json;
    EXPECT_NE(json.find(Path("weather.csv")), std::string::npos);

    // Only the project is copied, not its weather companion, so opening the copy must show albedo
    // 0.2 and an empty path instead of keeping Field's values.
    std::filesystem::copy_file(Path("Field.heliora"), Path("Other.heliora"));
    prompts.fileAnswers = {Path("Other.heliora")};
    main.Controls().Get<QAbstractButton>(1056)->click();
    EXPECT_EQ(Shown(2005), "0.2");
    EXPECT_EQ(Shown(2001), "");
    prompts.fileAnswers = {Path("Field.heliora")};
    main.Controls().Get<QAbstractButton>(1056)->click();
    EXPECT_EQ(Shown(2005), "0.3");
    EXPECT_EQ(Label(2003), "PVGIS CSV, 47.583 N, 8.517 E, 400 m, 48 hours of 2020");

    // A file that is no weather: its message, and everything stays.
    std::ofstream(Path("notes.csv")) << "some,notes\n";
    // Texts() is compared as a whole below, so earlier messages must go first.
    prompts.messages.clear();
    prompts.fileAnswers = {Path("notes.csv")};
    Click(2002);
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::u16string>{u"Error in line 1:\nNot a weather file: PVGIS typical year (JSON or CSV) or EPW."});
    EXPECT_EQ(Shown(2001).toStdString(), Path("weather.csv"));
}

TEST_F(WeatherDialogTest, AYearNeedsAFileAndClosesWithTheYieldWindow) {
    // The fixture is built anew for this test, so no file chosen in the other one carries over.
    Click(2008);
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"Read a weather file first."});
    main.YieldDialog().OnClose();
    Settle();
    EXPECT_FALSE(Weather().m_bOpen);
}

}  // namespace
