#include "app/yield_dlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QToolTip>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <tuple>

#include "main_window_fixture.h"
#include "platform/dialog_builder.h"
#include "project/project_data.h"
#include "project/text.h"

namespace fs = std::filesystem;

namespace {

// The yield dialog as the main dialog opens it, driven through its controls.
class YieldDialogTest : public MainWindowFixture {
protected:
    CYieldDlg& Dialog() { return main.YieldDialog(); }
    // The live record by reference: a test can plant a value in it before a check and read what a
    // run wrote to it afterwards.
    CYParam& Y() { return main.Workspace().m_project.m_YParam; }
    // Opening also starts a day run when the record is valid, so a test that goes on from here
    // begins with a result and not with empty fields.
    void Open() {
        main.Controls().Get<QAbstractButton>(1029)->click();
        Settle();
    }
    void Click(int id) { Dialog().Controls().Get<QAbstractButton>(id)->click(); }
    // setText replaces the whole text and emits textChanged, but neither textEdited nor
    // editingFinished, so a handler on those two signals would not see this input.
    void Type(int id, const QString& text) { Dialog().Controls().Get<QLineEdit>(id)->setText(text); }
    QString Shown(int id) { return Dialog().Controls().Get<QLineEdit>(id)->text(); }
    QString Label(int id) { return Dialog().Controls().Get<QLabel>(id)->text(); }
    bool PowerBoxTicked() { return main.Controls().Get<QAbstractButton>(1028)->isChecked(); }
};

TEST_F(YieldDialogTest, OpeningRunsADayYield) {
    Open();
    // An ASSERT, since the checks below read the controls of the open window.
    ASSERT_TRUE(Dialog().m_bOpen);
    EXPECT_EQ(Dialog().Window()->windowTitle(), " Yield");
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Y().m_strYieldKind, u"Day Yield");
    EXPECT_EQ(Shown(1036), "0.747") << "21 June 2020 at Eglisau";
    EXPECT_EQ(Label(1084), "Yield");
    EXPECT_EQ(Label(1085), "kWh");
    EXPECT_EQ(Label(1128), "Azimuth South");
    EXPECT_TRUE(PowerBoxTicked()) << "a day run shows the power curve, and the box says so";
    EXPECT_EQ(main.Workspace().m_chart.m_aCurves[CURVE_POWER].m_bVisible, 1);

    main.Controls().Get<QAbstractButton>(1029)->click();  // open already: nothing happens
    // The search covers all descendants of the main dialog, so a second window made by the second
    // click would count as 2.
    EXPECT_EQ(main.findChildren<ToolDialog*>().size(), 1);
}

// The window names the model of its figures, says when the panels face away from the
// equator, and S after EW shows the configuration at once.
TEST_F(YieldDialogTest, ANoteNamesTheModelAndPanelsFacingAwayAndSShowsAtOnce) {
    Open();
    EXPECT_EQ(Label(1130), "Clear sky \u00d7 sunshine hours of Zurich-Kloten");
    // Azimuth counts from north: 0 turns the panels north, away from the equator at this northern
    // site, and 180 turns them south.
    Type(1031, "0");
    Click(1035);
    EXPECT_EQ(Label(1130), "Clear sky \u00d7 sunshine hours of Zurich-Kloten\nThe panels face away from the equator.");
    Type(1031, "180");
    Type(1063, "5");
    Type(1064, "3");
    // 5 × 3 = 15 panels. The east-west layout splits the odd total into 8 and 7; the south layout,
    // clicked next, shows all 15 in the first field and empties the second.
    Click(1078);
    EXPECT_EQ(Shown(1081), "8");
    EXPECT_EQ(Shown(1082), "7");
    Click(1077);
    EXPECT_EQ(Shown(1081), "15");
    EXPECT_EQ(Shown(1082), "");
    EXPECT_EQ(Label(1130), "Clear sky \u00d7 sunshine hours of Zurich-Kloten");
}

// On a single-axis tracker the azimuth and elevation fields are the axis's, the day turns
// with the sun, and the mount is kept beside the project and read back with it.
TEST_F(YieldDialogTest, ASingleAxisTrackerIsChosenRunAndKept) {
    Open();
    const QString fixedDay = Shown(1036);
    auto* mount = Dialog().Controls().Get<QComboBox>(1131);
    mount->setCurrentIndex(1);
    mount->activated(1);
    EXPECT_EQ(Label(1128), "Axis Azimuth");
    EXPECT_FALSE(Dialog().Controls().Get<QWidget>(1032)->isEnabled()) << "the tracker sets the panel's elevation";
    EXPECT_TRUE(Dialog().Controls().Get<QWidget>(1137)->isEnabled());
    EXPECT_EQ(Shown(1137), "0") << "the axis's own tilt, not the panel's";
    Click(1035);
    EXPECT_TRUE(prompts.messages.empty()) << ToUtf8(prompts.messages[0].text);
    EXPECT_NE(Shown(1036), fixedDay);
    // The sun chart's rotation follows the run's mount: west of south turned west, level at night.
    const TrackerRotationCurve& rotation = main.Workspace().m_chart.m_trackerRotation;
    ASSERT_TRUE(rotation.m_bHasData);
    EXPECT_FALSE(rotation.m_aTheta[0]) << "midnight";
    for (int i = 0; i < kCurvePoints; ++i) {
        if (rotation.m_aTheta[i] && std::fabs(rotation.m_adAzimuth[i] - 180) > 1) {
            EXPECT_EQ(*rotation.m_aTheta[i] > 0, rotation.m_adAzimuth[i] > 180) << i;
        }
    }
    // A refused field of the mount stops the run: the figure stays.
    const QString tracked = Shown(1036);
    for (const auto& [id, text, message] : {std::tuple{1137, "50", u"Tracker axis tilt in degrees: enter a number between 0 and 45."},
                                            std::tuple{1132, "95", u"Tracker rotation limit in degrees: enter a number between 0 and 90."},
                                            std::tuple{1132, "-5", u"Tracker rotation limit in degrees: enter a number between 0 and 90."},
                                            std::tuple{1134, "40", u"Ground slope across the tracker axes in degrees: enter a number between -30 and 30."}}) {
        const QString before = Shown(id);
        Type(id, text);
        prompts.messages.clear();
        Click(1040);
        EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{message}) << text;
        EXPECT_EQ(Shown(1036), tracked) << "no run with " << text;
        Type(id, before);
    }
    Type(1137, "10");
    Click(1035);
    EXPECT_NE(Label(1130).toStdString().find("The tracker's axis tilts 10°."), std::string::npos);
    Type(1137, "0");
    Click(1035);

    main.Controls().Get<QLineEdit>(1037)->setText("Tracked");
    prompts.fileAnswers = {(dir / "Tracked.heliora").string()};
    main.Controls().Get<QAbstractButton>(1057)->click();
    std::ifstream in(dir / "Tracked.heliora-weather");
    const std::string json((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(json.find("\"type\": \"single\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"format_version\": 3"), std::string::npos);
    mount->setCurrentIndex(0);
    prompts.fileAnswers = {(dir / "Tracked.heliora").string()};
    prompts.saveAnswers = {Prompts::SaveChoice::kDiscard};
    main.Controls().Get<QAbstractButton>(1056)->click();
    EXPECT_EQ(mount->currentIndex(), 1);
    EXPECT_EQ(Label(1128), "Axis Azimuth") << "the labels follow the mount read back";

    // Fixed rows use none of the tracker's fields: greyed, and what they hold blocks nothing.
    mount->setCurrentIndex(0);
    mount->activated(0);
    for (const int id : {1132, 1133, 1134, 1137}) EXPECT_FALSE(Dialog().Controls().Get<QWidget>(id)->isEnabled()) << id;
    Type(1132, "abc");
    prompts.messages.clear();
    Click(1035);
    EXPECT_TRUE(prompts.messages.empty()) << ToUtf8(prompts.messages[0].text);
    EXPECT_EQ(Shown(1036), fixedDay);
}

TEST_F(YieldDialogTest, AnInvalidRecordIsReportedAtOnceAndNotRun) {
    // Months count from zero, so index 5 is June. The value goes into the record before the dialog
    // opens, because the check made on opening has to meet it.
    Y().m_anSunshine[5] = 150;
    Open();
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"0 <= Relative Sunshine Hours in Jun <= 100"});
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_TRUE(Y().m_strYieldKind.empty()) << "no run";
}

TEST_F(YieldDialogTest, ChecksInOrderWithBeepsButTheDateWithout) {
    Open();
    // Drops whatever opening left behind, so that the messages and beeps counted below belong to
    // the one click.
    prompts.messages.clear();
    prompts.beeps = 0;
    // Both fields are wrong at once: the check goes on after the first error and reports the
    // azimuth before the elevation, with one beep for each.
    Type(1031, "400");
    Type(1032, "95");
    Click(1035);
    EXPECT_EQ(prompts.Texts(), (std::vector<std::u16string>{u"0 <= Azimuth <= 360", u"0 <= Elevation <= 90"}));
    EXPECT_EQ(prompts.beeps, 2);

    Type(1031, "180");
    Type(1032, "45");
    // 2023 is not a leap year, so February ends at 28 and day 29 is one too many. Azimuth and
    // elevation are valid again, which leaves the date as the only error.
    main.Controls().Get<QLineEdit>(1004)->setText("2023");
    main.Controls().Get<QComboBox>(1005)->setEditText(" February");
    main.Controls().Get<QLineEdit>(1006)->setText("29");
    prompts.messages.clear();
    prompts.beeps = 0;
    // A copy, not a reference, so that a run that wrote a new yield would show up in the
    // comparison.
    const std::u16string before = Y().m_strYield;
    Click(1035);
    // The main dialog's own check first (it takes its inputs), then the yield's.
    ASSERT_FALSE(prompts.Texts().empty());
    EXPECT_EQ(prompts.Texts().back(), u"1 <= Day <= 28");
    EXPECT_EQ(prompts.beeps, 0);
    EXPECT_EQ(Y().m_strYield, before);
}

TEST_F(YieldDialogTest, DiodesPitchAndRefractionNumbers) {
    Open();
    prompts.messages.clear();
    // One click takes both fields. 2.5 fails the integer check, so the record keeps 3 and the
    // field is written back as 3; the pitch of 7 gives way to 10.0 without a message.
    Type(1053, "2.5");
    Type(1054, "7");
    Click(1035);
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"The number of bypass diodes must be an integer."});
    EXPECT_EQ(Y().m_nBypassDiodes, 3);
    EXPECT_EQ(Shown(1053), "3");
    EXPECT_EQ(Shown(1054), "10.0") << "one row: the pitch of a single row";

    // A layer stack the refraction dialog refused stays in the record: no run on it.
    main.Workspace().m_project.m_RParam.m_dEvaIndex = 0.5;
    prompts.messages.clear();
    // Opening has left "Day Yield" here. Once it is cleared, a kind that is still empty after the
    // click proves that nothing ran.
    Y().m_strYieldKind.clear();
    Click(1035);
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"1.0 <= EVA Refraction index <= 5.0"});
    EXPECT_TRUE(Y().m_strYieldKind.empty());
}

TEST_F(YieldDialogTest, TypeChangeRelabelsBothDialogsWithoutAYieldRun) {
    main.Controls().Get<QAbstractButton>(1045)->click();
    Open();
    const std::u16string yield = Y().m_strYield;
    auto* type = Dialog().Controls().Get<QComboBox>(1124);
    type->setCurrentIndex(1);
    emit type->activated(1);
    Settle();
    EXPECT_EQ(Label(1120), "Gross Surface");
    EXPECT_EQ(Label(1123), "m2");
    EXPECT_EQ(Label(1122), "%");
    EXPECT_EQ(Shown(1053), "2.51");
    EXPECT_EQ(Shown(1062), "75");
    CRefractionDlg& refraction = main.RefractionDialog();
    EXPECT_EQ(refraction.Controls().Get<QLabel>(1126)->text(), "Air");
    EXPECT_EQ(refraction.Controls().Get<QLineEdit>(1114)->text(), "1.000");
    // Thermal: no coatings under the glass, the chart recomputed with air below it.
    EXPECT_NEAR(refraction.m_wndChart.m_aCurves[CRefrCurveWnd::kTransmission].m_adValue[0], 0.957, 0.001);
    EXPECT_NE(yield, u"");
    EXPECT_EQ(Y().m_strYield, u"") << "no yield run, and the last one's figure gone with its type";

    // The collector's 2.51 m² is read back as shown, whatever the desktop's locale (the
    // suite also runs under de_DE.UTF-8, where a comma once made it 2 m²).
    Click(1035);
    EXPECT_EQ(Y().m_dGrossSurface, 2.51);
    EXPECT_EQ(Shown(1036), "4.726") << "21 June 2020 at Eglisau";
}

TEST_F(YieldDialogTest, MonthRunShowsTheProgressAndHidesThePowerCurve) {
    Open();
    bool progressShown = false;
    // Queued before the click, because the click returns only when the run is over. The timer
    // fires in the event loop that runs meanwhile, the one moment when the progress window can be
    // seen open.
    QTimer::singleShot(0, [&] { progressShown = Dialog().m_dlgProgress.m_bOpen; });
    Click(1039);
    EXPECT_TRUE(progressShown);
    EXPECT_FALSE(Dialog().m_dlgProgress.m_bOpen);
    EXPECT_EQ(Y().m_strYieldKind, u"Month Yield");
    EXPECT_FALSE(PowerBoxTicked());
    EXPECT_EQ(main.Workspace().m_chart.m_aCurves[CURVE_POWER].m_bVisible, 0);
    // Series 1 is the month, and June has 30 days.
    EXPECT_EQ(Dialog().m_view.m_aSeries[1].m_nValues, 30);
}

TEST_F(YieldDialogTest, TheProgressBelongsToTheYieldWindowAndTheFocusComesBack) {
    // A widget becomes the application's focus widget only in an active window, so the windows are
    // shown and activated first. The ASSERT below makes sure the button had the focus before the
    // run; otherwise the last check would prove nothing.
    main.show();
    Open();
    auto* month = Dialog().Controls().Get<QAbstractButton>(1039);
    Dialog().Window()->activateWindow();
    month->setFocus();
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), month);
    QWidget* progressParent = nullptr;
    // Read while the run is on, since the progress window is closed again by the time click
    // returns.
    QTimer::singleShot(0, [&] { progressParent = Dialog().m_dlgProgress.Window()->parentWidget(); });
    month->click();
    Settle();
    EXPECT_EQ(progressParent, Dialog().Window());
    // Not the main window's Print button, where Enter would end the program.
    EXPECT_EQ(QApplication::focusWidget(), month);
}

TEST_F(YieldDialogTest, ACancelledYearKeepsThePreviousYield) {
    Open();
    const double before = Y().m_dYield;
    // Cancels from inside the event loop of the run, as a user would. The result of the opening
    // run must then survive in the record, in the view, where series 0 is the day, and in the
    // power box.
    QTimer::singleShot(0, [&] { Dialog().m_dlgProgress.OnCancel(); });
    Click(1040);
    EXPECT_FALSE(Dialog().m_dlgProgress.m_bOpen);
    EXPECT_EQ(Y().m_dYield, before);
    EXPECT_EQ(Y().m_strYieldKind, u"Day Yield");
    EXPECT_EQ(Dialog().m_view.m_nCurrentSeries, 0);
    EXPECT_TRUE(PowerBoxTicked());
}

// A year run shows the field's solar access under the clear-sky model, and prints it with
// the chart; a day run has none.
TEST_F(YieldDialogTest, AYearRunShowsTheSolarAccess) {
    Open();
    // Empty, because opening made a day run.
    EXPECT_EQ(Label(1136), "");
    Click(1040);
    EXPECT_TRUE(Label(1136).startsWith("Solar access (clear sky)")) << Label(1136).toStdString();
    // Three line breaks make four lines, the same number as the rows of the table printed with the
    // chart.
    EXPECT_EQ(Label(1136).count('\n'), 3);
    EXPECT_EQ(Dialog().m_wndChart.m_aPageTable.size(), 4u);
    Click(1035);
    EXPECT_EQ(Label(1136), "");
    EXPECT_TRUE(Dialog().m_wndChart.m_aPageTable.empty());
}

// The last run's figures go when an input they depend on changes, and when another project
// is opened: chart, solar access table and yield box.
TEST_F(YieldDialogTest, ChangedInputsAndAnotherProjectClearTheLastRun) {
    Open();
    const auto filled = [&] { return Dialog().m_view.m_aSeries[Dialog().m_view.m_nCurrentSeries].m_bFilled; };
    for (const auto& change : std::vector<std::function<void()>>{
             [&] {
                 auto* mount = Dialog().Controls().Get<QComboBox>(1131);
                 mount->setCurrentIndex(1);
                 emit mount->activated(1);
             },
             [&] { QTest::keyClicks(Dialog().Controls().Get<QLineEdit>(1063), "2"); },
             [&] { Dialog().Controls().Get<QAbstractButton>(1055)->click(); },
             [&] { QTest::keyClicks(main.Controls().Get<QLineEdit>(1008), "0"); }}) {
        Click(1040);
        ASSERT_TRUE(filled());
        ASSERT_NE(Label(1136), "");
        change();
        EXPECT_FALSE(filled()) << "the chart of other inputs";
        EXPECT_EQ(Label(1136), "");
        EXPECT_EQ(Shown(1036), "");
    }
    prompts.fileAnswers = {(dir / "other.heliora").string()};
    main.Controls().Get<QAbstractButton>(1057)->click();
    Click(1040);
    ASSERT_TRUE(filled());
    prompts.fileAnswers = {(dir / "other.heliora").string()};
    prompts.saveAnswers = {Prompts::SaveChoice::kDiscard};
    main.Controls().Get<QAbstractButton>(1056)->click();
    EXPECT_FALSE(filled()) << "another project's figures";
    EXPECT_EQ(Label(1136), "");
}

// A digits-only field refuses a minus, a point or a paste of them with a tip at the field,
// instead of dropping them silently.
TEST_F(YieldDialogTest, DigitsOnlyFieldsSayWhatTheyRefuse) {
    Open();
    auto* azimuth = Dialog().Controls().Get<QLineEdit>(1031);
    azimuth->clear();
    QTest::keyClicks(azimuth, "-10");
    EXPECT_EQ(azimuth->text(), "10");
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8(kDigitsOnlyTip));
    QToolTip::hideText();
    QApplication::clipboard()->setText("1.5");
    auto* rows = Dialog().Controls().Get<QLineEdit>(1064);
    rows->setText("3");
    rows->selectAll();
    rows->paste();
    EXPECT_EQ(rows->text(), "3") << "a paste of other characters is refused whole";
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8(kDigitsOnlyTip));
}

TEST_F(YieldDialogTest, PrintsOneLandscapePage) {
    Open();
    prompts.printTo = (dir / "yield.pdf").string();
    Click(1044);
    std::ifstream in(dir / "yield.pdf", std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("/Count 1"), std::string::npos);
    EXPECT_NE(pdf.find("/MediaBox [0 0 842"), std::string::npos) << "landscape";
    EXPECT_TRUE(Dialog().m_wndChart.m_bScreen);
    // The page names the field its figures rate: its kWp, mount and ground coverage, and the specific yield.
    const std::u16string& line = Dialog().m_wndChart.m_strPageLine;
    EXPECT_EQ(line.rfind(u"    Field:   Rated power (STC) 230 W \u00d7 1 = 0.23 kWp, fixed, GCR 0.10, ", 0), 0u) << ToUtf8(line);
    EXPECT_TRUE(line.ends_with(u" kWh/kWp")) << ToUtf8(line);
    // (The PDF's title in UTF-16, big-endian.)
    EXPECT_NE(pdf.find(std::string("/Title (\xfe\xff\0Y\0i\0e\0l\0d)", 21)), std::string::npos)
        << "the file titled by its chart";
}

TEST_F(YieldDialogTest, ReopensWithItsValuesAndSavesItsEdits) {
    Open();
    Type(1064, "4");
    Type(1054, "3.5");
    // Esc closes the dialog without taking its fields: the 4 typed above is gone on reopening.
    QTest::keyClick(Dialog().Window(), Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(Dialog().m_bOpen);
    Open();
    EXPECT_EQ(Shown(1064), "1") << "Esc took nothing: the record as before";
    Type(1064, "4");
    Type(1054, "3.5");
    main.Controls().Get<QLineEdit>(1037)->setText("Rows");
    const std::string path = (dir / "rows.heliora").string();
    prompts.fileAnswers = {path};
    main.Controls().Get<QAbstractButton>(1057)->click();
    // A separate project object read from disk, so the values compared are those in the file and
    // not those in the running program.
    CProjectData saved;
    ASSERT_TRUE(saved.ReadFile(path).m_bOk);
    EXPECT_EQ(saved.m_YParam.m_nRows, 4);
    // With four rows the typed pitch is kept, unlike the single row, whose pitch is set to 10.0.
    EXPECT_EQ(saved.m_YParam.m_strPitch, u"3.5");

    // Opening a project shows its record in the open dialog.
    Type(1064, "9");
    prompts.fileAnswers = {path};
    main.Controls().Get<QAbstractButton>(1056)->click();
    EXPECT_EQ(Shown(1064), "4");
    main.show();
    main.reject();
    Settle();
    EXPECT_FALSE(Dialog().m_bOpen) << "closing the main window closes the tool windows";
}

}  // namespace
