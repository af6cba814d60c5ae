// The weather window: a file read, a year run into its chart, and its choices kept beside
// the project.
#include "app/weather_dlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "main_window_fixture.h"
#include "recording_canvas.h"
#include "project/text.h"
#include "weather/weather_file.h"

namespace {

// Puts each test in front of an open weather window, with a full and a short weather file on disk.
// Dialogs are answered from the lists in prompts, so a test has to fill fileAnswers or
// yesNoAnswers before the click that asks. Messages and questions pile up there, which is why
// tests clear messages before they count them.
class WeatherDialogTest : public MainWindowFixture {
protected:
    // The order matters: the Yield window must be open and settled before its own button 1129 can
    // open the weather window. The files are written first, but no test has read one yet when its
    // body begins.
    WeatherDialogTest() {
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before the program opens it.
        std::ofstream(Path("weather.csv")) << Year(2019, 365);
        // 150 days end on May 30 (31 + 28 + 31 + 30 = 120 days to the end of April, then 30 more)
        // and make 150 × 24 = 3600 hours, the figure the refusal of a year run quotes.
        std::ofstream(Path("spring.csv")) << Year(2019, 150);
        main.Controls().Get<QAbstractButton>(1029)->click();
        Settle();
        main.YieldDialog().Controls().Get<QAbstractButton>(1129)->click();
        Settle();
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // PVGIS weather at Eglisau in UTC for the first days of the year, light from 8:00 to
    // 15:00, brighter from April to September.
    static std::string Year(int year, int days) {
        // Three lines of site data, then the column names. The latitude is the first place where
        // 47.583 appears, which the test of another site's file relies on when it replaces the
        // text.
        std::string csv = "Latitude (decimal degrees): 47.583\nLongitude (decimal degrees): 8.517\nElevation (m): 400\n"
                          "time(UTC),T2m,G(h),Gb(n),Gd(h),WS10m\n";
        for (int d = 0; d < days; ++d) {
            // The day is counted on from January 1 and goes past 31 on purpose: d = 31 asks for
            // January 32, and the way through seconds and back turns it into February 1.
            const CivilTime day = SecondsToCivil(CivilToSeconds(year, 1, 1 + d, 0, 0, 0));
            const bool summer = day.month >= 4 && day.month <= 9;
            for (int h = 0; h < 24; ++h) {
                // Both ends count, so a day has eight hours with light.
                const bool light = h >= 8 && h <= 15;
                // The one %s fills three columns, G(h), Gb(n) and Gd(h), so each of its texts must
                // hold exactly two commas. January 1 at eight gives
                // "20190101:0800,10.0,300.0,200.0,100.0,2.0".
                csv += FormatUtf8("%04d%02d%02d:%02d00,10.0,%s,2.0\n", day.year, day.month, day.day, h,
                                  !light ? "0.0,0.0,0.0" : summer ? "700.0,600.0,150.0" : "300.0,200.0,100.0");
            }
        }
        return csv;
    }
    CWeatherDlg& Weather() { return main.YieldDialog().m_dlgWeather; }
    // A list item picked as the user picks it.
    void Pick(int id, int index) {
        // In Qt setCurrentIndex does not send activated, which is kept for a choice made by the
        // user. Without the emit below, the list would show the new item but a handler of
        // activated would not run.
        auto* combo = Weather().Controls().Get<QComboBox>(id);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    QString Label(int id) { return Weather().Controls().Get<QLabel>(id)->text(); }
    QString Shown(int id) { return Weather().Controls().Get<QLineEdit>(id)->text(); }
    // QAbstractButton::click does nothing on a disabled button, so a click on a greyed one passes
    // silently and shows only in the checks that follow. On a tick box it flips the state.
    void Click(int id) { Weather().Controls().Get<QAbstractButton>(id)->click(); }
};

// One long session: each step starts from the fields, the file and the figures the step before
// left, so steps cannot be reordered or dropped on their own.
TEST_F(WeatherDialogTest, ReadsAFileRunsTheYearAndKeepsItsChoicesBesideTheProject) {
    ASSERT_TRUE(Weather().m_bOpen);
    prompts.fileAnswers = {Path("weather.csv")};
    Click(2002);
    EXPECT_TRUE(prompts.messages.empty());
    // 365 days × 24 hours = 8760; the position and height come from the file's first three lines.
    EXPECT_EQ(Label(2003), "PVGIS CSV, 47.583 N, 8.517 E, 400 m, 8760 hours of 2019");
    EXPECT_EQ(Shown(2001).toStdString(), Path("weather.csv"));

    Click(2008);
    // A run's figures are read only after Settle; a refused run has its message as soon as the
    // click returns, so those checks go without it.
    Settle();
    EXPECT_TRUE(Label(2011).startsWith("Year ")) << Label(2011).toStdString();
    EXPECT_TRUE(Label(2011).contains(" kWh from weather file weather.csv (Pmpp at 1000 W/m²) "))
        << Label(2011).toStdString();
    const CYieldSeries& months = Weather().m_view.m_aSeries[YIELD_YEAR];
    // One bar for each month. Every day of the file has hours with light, so no month may come out
    // as zero.
    EXPECT_EQ(months.m_nValues, 12);
    for (int m = 0; m < 12; ++m) EXPECT_GT(months.m_aBar[m].m_dEnergy, 0) << m;

    // Bifacial panels: the rear's irradiation and gain with the totals.
    Weather().Controls().Get<QAbstractButton>(2016)->click();
    EXPECT_EQ(Label(2011), "") << "another model's figures go";
    Weather().Controls().Get<QLineEdit>(2017)->setText("0.8");
    Click(2008);
    Settle();
    EXPECT_TRUE(Label(2011).contains("    rear ") && Label(2011).contains("bifacial gain")) << Label(2011).toStdString();
    // The height is put back to 1.5 after the refusal, or the runs further down would be refused
    // as well.
    Weather().Controls().Get<QLineEdit>(2018)->setText("0");
    prompts.messages.clear();
    Click(2008);
    EXPECT_EQ(prompts.messages.size(), 1u) << "a height of 0 is refused";
    Weather().Controls().Get<QLineEdit>(2018)->setText("1.5");

    // Huld's module and the inverter: DC, AC and clipping with the totals.
    Pick(2020, 2);
    EXPECT_EQ(Label(2011), "") << "another model's figures go";
    Weather().Controls().Get<QLineEdit>(2023)->setText("2.5");
    Click(2008);
    Settle();
    EXPECT_TRUE(Label(2011).contains("    DC ") && Label(2011).contains("clipped")) << Label(2011).toStdString();
    // At a DC/AC ratio of 2.5 the inverter is rated at 1 / 2.5 = 40 % of the DC power, so the
    // bright hours must lose energy and a printed zero would mean the limit was not applied.
    EXPECT_FALSE(Label(2011).contains("clipped 0.0 kWh")) << "a ratio of 2.5 clips";

    // Saved beside the project; opened back with it; another project has its own.
    Weather().Controls().Get<QLineEdit>(2005)->setText("0.3");
    main.Controls().Get<QLineEdit>(1037)->setText("Field");
    prompts.fileAnswers = {Path("Field.heliora")};
    main.Controls().Get<QAbstractButton>(1057)->click();
    // The settings file's name is the project's whole file name with "-weather" added, not a
    // changed extension.
    std::ifstream in(Path("Field.heliora-weather"));
    const std::string json((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(json.find("\"albedo\": 0.3"), std::string::npos) << json;
    EXPECT_NE(json.find(Path("weather.csv")), std::string::npos);
    // The search covers line breaks, indentation and the order of the keys, so a change to the
    // layout of the written JSON fails here even when the values are right.
    EXPECT_NE(json.find("\"bifacial\": {\n    \"on\": true,\n    \"bifaciality\": 0.8"), std::string::npos) << json;
    EXPECT_NE(json.find("\"chain\": {\n    \"module\": \"huld\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"dc_ac_ratio\": 2.5"), std::string::npos) << json;

    // Only the project is copied, not its settings file. Opening the copy must therefore show the
    // defaults, albedo 0.2 and no weather file, and nothing left over from Field.
    std::filesystem::copy_file(Path("Field.heliora"), Path("Other.heliora"));
    prompts.fileAnswers = {Path("Other.heliora")};
    main.Controls().Get<QAbstractButton>(1056)->click();
    EXPECT_EQ(Shown(2005), "0.2");
    EXPECT_EQ(Shown(2001), "");
    prompts.fileAnswers = {Path("Field.heliora")};
    main.Controls().Get<QAbstractButton>(1056)->click();
    EXPECT_EQ(Shown(2005), "0.3");
    EXPECT_TRUE(Weather().Controls().Get<QAbstractButton>(2016)->isChecked());
    EXPECT_EQ(Shown(2017), "0.8");
    EXPECT_EQ(Weather().Controls().Get<QComboBox>(2020)->currentIndex(), 2);
    // The description is back too, not just the path in the field, so opening the project restores
    // the weather file itself.
    EXPECT_EQ(Label(2003), "PVGIS CSV, 47.583 N, 8.517 E, 400 m, 8760 hours of 2019");

    // A file that is no weather: its message, and everything stays.
    std::ofstream(Path("notes.csv")) << "some,notes\n";
    prompts.messages.clear();
    prompts.fileAnswers = {Path("notes.csv")};
    Click(2002);
    ASSERT_EQ(prompts.Texts().size(), 1u);
    // Only the start is compared; the list of what each format begins with follows and may grow
    // without touching this test.
    EXPECT_TRUE(prompts.Texts()[0].starts_with(u"Error in line 1:\nNot a weather file: PVGIS typical year (JSON or CSV), "
                                              u"EPW, TMY3, TMY2, NSRDB PSM, SolarAnywhere, CAMS radiation or PVGIS "
                                              u"series.\nIt lacks what each begins with: "))
        << ToUtf8(prompts.Texts()[0]);
    EXPECT_EQ(Shown(2001).toStdString(), Path("weather.csv"));
}

// Open replaces the window's view: the fresh one draws as the empty chart.
TEST_F(WeatherDialogTest, OpeningAProjectWithTheWindowOpenDrawsAnEmptyChart) {
    main.Controls().Get<QLineEdit>(1037)->setText("Field");
    prompts.fileAnswers = {Path("Field.heliora")};
    main.Controls().Get<QAbstractButton>(1057)->click();
    prompts.fileAnswers = {Path("Field.heliora")};
    main.Controls().Get<QAbstractButton>(1056)->click();
    Settle();
    RecordingCanvas canvas;
    // Draws straight into a canvas that records each item with its text, so the check needs no
    // pixels.
    Weather().m_wndChart.DrawChart(canvas);
    const auto january = std::find_if(canvas.Items().begin(), canvas.Items().end(),
                                      [](const RecordingCanvas::Item& item) { return item.text == u"Jan"; });
    EXPECT_NE(january, canvas.Items().end());
    const auto unit = std::find_if(canvas.Items().begin(), canvas.Items().end(),
                                   [](const RecordingCanvas::Item& item) { return item.text == u"kWh"; });
    EXPECT_NE(unit, canvas.Items().end()) << "an energy axis, not a yield in per cent";
}

// The run takes what the Yield window shows; a file of five months gives no year; another
// file or sky model takes the figures of the last run away; the page prints the weather
// run's own parameters.
TEST_F(WeatherDialogTest, ARunTakesTheShownInputsNeedsAYearAndItsFiguresFollowTheFile) {
    prompts.fileAnswers = {Path("weather.csv")};
    Click(2002);
    Click(2008);
    Settle();
    // Kept to compare with the run after the elevation changes; equal texts would mean the second
    // run used the old angle.
    const QString at30 = Label(2011);
    // In Qt setText sends neither textEdited nor editingFinished, so this stands for a figure
    // typed but not yet confirmed, which the run has to fetch from the Yield window.
    main.YieldDialog().Controls().Get<QLineEdit>(1032)->setText("60");
    Click(2008);
    Settle();
    EXPECT_EQ(main.Workspace().m_project.m_YParam.m_nPanelElevation, 60);
    EXPECT_NE(Label(2011), at30) << at30.toStdString();

    prompts.printTo = Path("weather.pdf");
    Weather().OnPrint();
    RecordingCanvas page;
    // The PDF is not read back. The page is drawn a second time into the recording canvas with the
    // screen flag off, and the flag is set again afterwards because the window goes on using the
    // same chart.
    Weather().m_wndChart.m_bScreen = false;
    Weather().m_wndChart.DrawChart(page);
    Weather().m_wndChart.m_bScreen = true;
    std::vector<std::u16string> texts;
    for (const RecordingCanvas::Item& item : page.Items()) texts.push_back(item.text);
    // The values are rounded for the page: 47.583 and 8.517 in the file print as 47.58 and 8.52.
    for (const char16_t* expected : {u" 2019", u"Sky, Albedo", u"Perez, 0.20", u"Module", u"Lumped", u"DC/AC Ratio",
                                     u"Losses", u"14.0 %", u"Data Years", u"Data Site", u"47.58 N, 8.52 E", u"Year Yield",
                                     u"Specific", u"Performance Ratio"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << ToUtf8(expected);
    // A caption and its value share their box, with room between them in the page's fixed
    // font (27 characters a column): no "Weather Sit45.000 N".
    std::map<std::tuple<int, int, int, int>, size_t> inBox;
    // Texts with the same rectangle are added up as one box; rectangles 300 units wide or more are
    // left out, as they are not columns. "Data Site" with "47.58 N, 8.52 E" makes 9 + 15 = 24
    // characters, which fits, while 27 would leave no gap.
    for (const RecordingCanvas::Item& item : page.Items())
        if (item.kind == RecordingCanvas::Kind::kText && item.rect.right - item.rect.left < 300)
            inBox[{item.rect.left, item.rect.top, item.rect.right, item.rect.bottom}] += item.text.size();
    for (const auto& [box, characters] : inBox) EXPECT_LT(characters, 27u) << std::get<0>(box) << "," << std::get<1>(box);
    // The page names the weather and the field as the run rated it.
    const auto pageLine = std::find_if(texts.begin(), texts.end(), [](const std::u16string& t) {
        return t.starts_with(u"Project:       Weather:   weather.csv    Field:   Rated power (STC) ");
    });
    // Has to be an ASSERT: the next line dereferences the iterator, which must not happen at the
    // end of the list.
    ASSERT_NE(pageLine, texts.end());
    EXPECT_NE(pageLine->find(u" kWp, fixed, GCR "), std::u16string::npos) << ToUtf8(*pageLine);
    EXPECT_TRUE(Label(2033).startsWith("Rated power (STC) ")) << Label(2033).toStdString();
    EXPECT_TRUE(Label(2011).contains(" kWh/kWp")) << "the specific yield";
    EXPECT_EQ(std::find(texts.begin(), texts.end(), u"Sunshine Data Location:"), texts.end());
    // The solar access under the same weather, shown and printed.
    EXPECT_TRUE(Label(2015).startsWith("Solar access (weather)")) << Label(2015).toStdString();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::u16string& t) { return t.starts_with(u"TSRF %"); }));

    Pick(2004, 2);
    EXPECT_EQ(Label(2011), "");
    EXPECT_EQ(Label(2015), "") << "another model's figures";
    // The label and the chart's series are cleared separately, so both are checked.
    EXPECT_FALSE(Weather().m_view.m_aSeries[YIELD_YEAR].m_bFilled);

    Click(2008);
    Settle();
    // Makes sure there are figures again; otherwise the empty label after the next file would
    // prove nothing.
    ASSERT_NE(Label(2011), "");
    prompts.messages.clear();
    prompts.fileAnswers = {Path("spring.csv")};
    Click(2002);
    EXPECT_EQ(Label(2011), "");
    EXPECT_FALSE(Weather().m_view.m_aSeries[YIELD_YEAR].m_bFilled);
    Click(2008);
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"The weather file covers 3600 hours of January to May; a "
                                                           u"year needs all twelve months."});
    EXPECT_EQ(Label(2011), "");
}

// Esc keeps what the fields hold: they are the project's choices.
// The fields the module, the panel type and the options do not use are greyed and block
// no run, whatever they hold.
TEST_F(WeatherDialogTest, FieldsNotInUseAreGreyedAndBlockNothing) {
    // Asked through QWidget, so the one helper serves fields, lists, tick boxes and buttons alike.
    const auto enabled = [&](int id) { return Weather().Controls().Get<QWidget>(id)->isEnabled(); };
    // Lumped losses: no DC-loss row, no cell type, no collector; the bifacial companions wait for their box.
    for (const int id : {2022, 2029, 2030, 2031, 2023, 2021, 2024, 2025, 2017, 2018, 2019}) EXPECT_FALSE(enabled(id)) << id;
    for (const int id : {2006, 2007, 2016, 2020}) EXPECT_TRUE(enabled(id)) << id;
    prompts.fileAnswers = {Path("weather.csv")};
    Click(2002);
    // Both fields are greyed at this point. The mismatch field 2030 refuses the same text once
    // Huld's module is in use, as the losses test shows.
    Weather().Controls().Get<QLineEdit>(2030)->setText("abc");
    Weather().Controls().Get<QLineEdit>(2017)->setText("abc");
    prompts.messages.clear();
    Click(2008);
    Settle();
    // The message is streamed only when the check fails, so the first element is not touched while
    // the list is empty. The same pattern comes back in the save test below.
    EXPECT_TRUE(prompts.messages.empty()) << ToUtf8(prompts.messages[0].text);
    EXPECT_TRUE(Label(2011).startsWith("Year ")) << "run with the fields in use";
    // Huld's module: the lumped losses and the temperature coefficient are its own.
    Pick(2020, 2);
    EXPECT_FALSE(enabled(2006));
    EXPECT_FALSE(enabled(2007));
    EXPECT_TRUE(enabled(2021));
    // The field still holds "abc": greying left the text alone, and from here on it would block a
    // run.
    EXPECT_TRUE(enabled(2030));
    Weather().Controls().Get<QAbstractButton>(2016)->click();
    EXPECT_TRUE(enabled(2017)) << "the bifacial box ticked";
}

TEST_F(WeatherDialogTest, EscKeepsTheChoicesTyped) {
    Pick(2012, 1);
    Weather().Controls().Get<QLineEdit>(2013)->setText("30");
    // The key goes to the field being edited, as it does for a user, and the window has to close
    // from there.
    QTest::keyClick(Weather().Controls().Get<QLineEdit>(2013), Qt::Key_Escape);
    Settle();
    // If the window had stayed open, the fields below would show their texts without anything
    // having been kept.
    ASSERT_FALSE(Weather().m_bOpen);
    main.YieldDialog().Controls().Get<QAbstractButton>(1129)->click();
    Settle();
    EXPECT_EQ(Weather().Controls().Get<QComboBox>(2012)->currentIndex(), 1);
    EXPECT_EQ(Shown(2013), "30");
}

// Losses… runs the year where there is no run and shows its diagram in a window of its own,
// which forgets it with the run and closes with the weather window; the DC losses are
// four fields, each checked; thermal collectors have no diagram.
TEST_F(WeatherDialogTest, LossesShowsTheYearsDiagramInItsOwnWindow) {
    prompts.fileAnswers = {Path("weather.csv")};
    Click(2002);
    // The reference is held through the whole test, while the window is closed and asked for
    // again.
    CLossDlg& losses = Weather().m_dlgLosses;
    Pick(2020, 2);
    // The first entry must spell out std::pair: it fixes the element type for the list, and the
    // plain braces after it cannot be deduced by themselves. Huld's module is picked beforehand
    // because the lumped losses leave these fields greyed.
    for (const auto& [id, text] : {std::pair{2022, "2"}, {2029, "1.5"}, {2030, "1"}, {2031, "3"}})
        Weather().Controls().Get<QLineEdit>(id)->setText(text);
    Click(2032);
    Settle();
    ASSERT_TRUE(losses.m_bOpen);
    // Checked before m_diagram is dereferenced below; an ASSERT ends the test here instead.
    ASSERT_TRUE(losses.m_wndChart.m_diagram);
    EXPECT_TRUE(Label(2011).startsWith("Year ")) << "the year was run first";
    const std::vector<LossLine> lines = losses.m_wndChart.m_diagram->Lines();
    // The diagram's last line and the AC total in the label must agree to the printed decimal, so
    // both have to come from the same run.
    EXPECT_TRUE(Label(2011).contains(QString::fromStdU16String(FormatText("AC %.1f kWh", lines.back().energy))))
        << Label(2011).toStdString();
    const auto dc = std::find_if(lines.begin(), lines.end(), [](const LossLine& l) { return l.stage == LossStage::kDcLosses; });
    ASSERT_NE(dc, lines.end());
    // 0.98 × 0.985 × 0.99 × 0.97 = 0.92698, a loss of 7.30 %. Adding the four would give 7.5 %,
    // far outside the tolerance.
    EXPECT_NEAR(dc->percent, 100 * (0.98 * 0.985 * 0.99 * 0.97 - 1), 1e-9) << "the four DC losses multiply";
    EXPECT_EQ(losses.m_wndChart.m_strTitle, u"Losses of the year, weather.csv");

    Weather().Controls().Get<QLineEdit>(2030)->setText("abc");
    prompts.messages.clear();
    Click(2008);
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"Mismatch loss in per cent: enter a number."});
    EXPECT_EQ(Weather().m_pChoices->m_chain.dcLosses.mismatchPercent, 1) << "a refused value is not kept";
    Weather().Controls().Get<QLineEdit>(2030)->setText("1");
    Pick(2004, 1);
    EXPECT_FALSE(losses.m_wndChart.m_diagram) << "another model's figures go";
    EXPECT_EQ(losses.m_wndChart.m_strTitle, u"Losses") << "and the title that named their file";
    prompts.messages.clear();
    // A path is supplied although no print is expected: if printing went ahead it would leave this
    // file, and the check that it does not exist would catch it.
    prompts.printTo = (dir / "losses.pdf").string();
    losses.OnPrint();
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"No loss diagram to print: run the year in the weather "
                                                           u"window first."});
    EXPECT_FALSE(std::filesystem::exists(dir / "losses.pdf"));
    Click(2032);
    Settle();
    EXPECT_TRUE(losses.m_wndChart.m_diagram) << "run again";

    QTest::keyClick(Weather().Controls().Get<QLineEdit>(2013), Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(losses.m_bOpen) << "closed with the weather window";
    // The values stand in the order of fields 2022, 2029, 2030 and 2031, and have survived the
    // refused "abc" and the closing of the window.
    EXPECT_EQ(Weather().m_pChoices->m_chain.dcLosses, (DcLosses{2, 1.5, 1, 3}));

    // Type 1 is the thermal collector. It is set in the project while the weather window is
    // closed, and the window is then opened anew so that it meets the changed type.
    main.Workspace().m_project.m_YParam.m_nSystemType = 1;
    main.YieldDialog().Controls().Get<QAbstractButton>(1129)->click();
    Settle();
    prompts.messages.clear();
    Click(2032);
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"The loss diagram follows a photovoltaic field's energy to the "
                                                           u"grid; this field's panels are thermal collectors."});
    EXPECT_FALSE(losses.m_bOpen);
}

// A file for another site is said once, not at every run of it; a thermal field's figures
// are a collector's.
TEST_F(WeatherDialogTest, AnotherSitesFileIsSaidOnceAndCollectorsShowTheirOwnFigures) {
    std::string far = Year(2019, 365);
    // Replaces the first match only, the latitude line. Both texts are six characters long, so the
    // rest of the file stays as it was.
    far.replace(far.find("47.583"), 6, "46.000");
    std::ofstream(Path("far.csv")) << far;
    prompts.fileAnswers = {Path("far.csv")};
    Click(2002);
    // Two runs of the same file: a message at each would make two, and the check below allows one.
    for (int run = 0; run < 2; ++run) {
        Click(2008);
        Settle();
    }
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.starts_with(u"The weather file is for 46.000 N")) << ToUtf8(prompts.messages[0].text);

    // Pick cannot be used here, as it looks only in the weather window; this list belongs to the
    // Yield window and needs the same emit.
    auto* type = main.YieldDialog().Controls().Get<QComboBox>(1124);
    type->setCurrentIndex(1);
    emit type->activated(1);
    Click(2008);
    Settle();
    // The efficiency is shown as a fraction below 1, hence the "0." in the text; cell and
    // performance ratio belong to photovoltaic panels.
    EXPECT_TRUE(Label(2011).contains("collector efficiency 0.")) << Label(2011).toStdString();
    EXPECT_FALSE(Label(2011).contains("cell")) << Label(2011).toStdString();
    EXPECT_FALSE(Label(2011).contains("performance ratio"));
}

TEST_F(WeatherDialogTest, AYearNeedsAFileAndClosesWithTheYieldWindow) {
    Click(2008);
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"Read a weather file first."});
    main.YieldDialog().OnClose();
    Settle();
    EXPECT_FALSE(Weather().m_bOpen);
}

// Returns the file's whole text, following a link if the path is one. A file that cannot be opened
// gives an empty string and no error, so a search in it fails like a search for missing text.
std::string Content(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST_F(WeatherDialogTest, ASettingsFileThatFailsItsChecksIsReportedAndReplacedOnlyOnAYes) {
    Weather().Controls().Get<QLineEdit>(2005)->setText("0.3");
    prompts.fileAnswers = {Path("Field.heliora")};
    main.Controls().Get<QLineEdit>(1037)->setText("Field");
    main.Controls().Get<QAbstractButton>(1057)->click();
    // Three values fail: the albedo is a text and not a number, the loss is above 100 and the
    // sky's name has a capital letter. Only the last value holds.
    const std::string planted =
        "{\"albedo\": \"0.5\", \"loss_percent\": 120, \"sky\": \"Perez\", \"gamma_percent_per_kelvin\": -0.5}\n";
    std::ofstream(Path("Field.heliora-weather")) << planted;

    prompts.messages.clear();
    prompts.fileAnswers = {Path("Field.heliora")};
    main.Controls().Get<QAbstractButton>(1056)->click();
    // The text is compared in full, so the order counts as well: sky, albedo, loss, which is not
    // the order in the file.
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::u16string>{u"The weather settings in " + FromUtf8(Path("Field.heliora-weather")) +
                                          u" hold values that were refused:\nsky \"Perez\": perez, haydavies or "
                                          u"isotropic\nalbedo \"0.5\": a number from 0 to 1\n"
                                          u"loss_percent 120: a number from 0 to 100\nThese keep their defaults; the others were read."});
    EXPECT_EQ(Shown(2007), "-0.5") << "the value that held is kept";
    // The default, neither the refused 0.5 nor the 0.3 typed before the project was opened again.
    EXPECT_EQ(Shown(2005), "0.2");

    // No: the project is saved, the file stays as it was; Yes: it is replaced.
    prompts.fileAnswers = {Path("Field.heliora")};
    prompts.yesNoAnswers = {false};
    main.Controls().Get<QAbstractButton>(1057)->click();
    ASSERT_EQ(prompts.yesNoQuestions.size(), 1u);
    // Compared with the whole planted text: after a No not even the spacing may change.
    EXPECT_EQ(Content(Path("Field.heliora-weather")), planted);
    prompts.fileAnswers = {Path("Field.heliora")};
    prompts.yesNoAnswers = {true};
    main.Controls().Get<QAbstractButton>(1057)->click();
    // The count runs on from the first save. The No left the refused file in place, so the second
    // save had to ask again.
    EXPECT_EQ(prompts.yesNoQuestions.size(), 2u);
    EXPECT_NE(Content(Path("Field.heliora-weather")).find("\"gamma_percent_per_kelvin\": -0.5"), std::string::npos);
    prompts.fileAnswers = {Path("Field.heliora")};
    main.Controls().Get<QAbstractButton>(1057)->click();
    EXPECT_EQ(prompts.yesNoQuestions.size(), 2u) << "a file written since is not asked about";

    // Larger than 1 MB: refused with its message, not read.
    std::ofstream(Path("Field.heliora-weather")) << "{\"file\": \"" << std::string(1 << 20, 'x') << "\"}";
    // The run of x alone is 1 048 576 bytes and the key, quotes and braces add 12, so the file is
    // over 1 MB whether that means 1 000 000 or 1 048 576.
    prompts.messages.clear();
    prompts.fileAnswers = {Path("Field.heliora")};
    main.Controls().Get<QAbstractButton>(1056)->click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].text.find(u"is larger than 1 MB."), std::u16string::npos);
    EXPECT_EQ(Shown(2005), "0.2");
}

TEST_F(WeatherDialogTest, SaveReplacesAPlantedLinkAndWritesBothFilesOrNeither) {
    Weather().Controls().Get<QLineEdit>(2005)->setText("0.3");
    std::ofstream(Path("victim.txt")) << "not the program's";
    // The link sits where the settings file will go. Writing through it would overwrite
    // victim.txt, so the save has to put a new file in the link's place.
    std::filesystem::create_symlink(Path("victim.txt"), Path("Field.heliora-weather"));
    // The relative target is looked up in the link's own folder, so the link points at itself and
    // nothing can be opened through it. A save that opens the old path to write would fail here.
    std::filesystem::create_symlink("Loop.heliora-weather", Path("Loop.heliora-weather"));
    main.Controls().Get<QLineEdit>(1037)->setText("Field");
    prompts.fileAnswers = {Path("Field.heliora")};
    main.Controls().Get<QAbstractButton>(1057)->click();
    EXPECT_EQ(Content(Path("victim.txt")), "not the program's");
    EXPECT_FALSE(std::filesystem::is_symlink(Path("Field.heliora-weather")));
    EXPECT_NE(Content(Path("Field.heliora-weather")).find("\"albedo\": 0.3"), std::string::npos);

    main.Controls().Get<QLineEdit>(1037)->setText("Loop");
    prompts.fileAnswers = {Path("Loop.heliora")};
    main.Controls().Get<QAbstractButton>(1057)->click();
    // is_regular_file follows links, so a loop still in place would not pass.
    EXPECT_TRUE(std::filesystem::is_regular_file(Path("Loop.heliora-weather")));

    // A file name that leaves no room for the settings file's: neither file is written.
    const std::string name(240, 'n');
    prompts.messages.clear();
    // The project's name is 240 + 8 = 248 characters and the settings file's 256, one more than
    // the 255 that common file systems allow for a name.
    prompts.fileAnswers = {Path(name + ".heliora")};
    main.Controls().Get<QAbstractButton>(1057)->click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, u"The weather settings cannot be written to " +
                                             FromUtf8(Path(name + ".heliora-weather")) + u":\nCannot open file " +
                                             FromUtf8(Path(name + ".heliora-weather")) + u"\nThe project was not saved.");
    // The project's own name of 248 characters would have fitted, so its absence shows that the
    // failed settings file stopped the whole save.
    EXPECT_FALSE(std::filesystem::exists(Path(name + ".heliora")));
    // With the default choices there is nothing to keep beside it: the project is saved.
    Weather().Controls().Get<QLineEdit>(2005)->setText("0.2");
    prompts.messages.clear();
    prompts.fileAnswers = {Path(name + ".heliora")};
    main.Controls().Get<QAbstractButton>(1057)->click();
    EXPECT_TRUE(prompts.messages.empty()) << ToUtf8(prompts.messages[0].text);
    // The same long name now works, because no settings file is needed and the limit that stopped
    // the first attempt does not come into play.
    EXPECT_TRUE(std::filesystem::exists(Path(name + ".heliora")));
}

}  // namespace
