/*
 * Drives the main dialog the way a user does, typing into controls by id and clicking buttons,
 * then compares the controls, the project model and the recorded prompts with fixed expectations.
 * Text set in a control reaches the model when an action takes the inputs, and the model reaches
 * the controls when it is shown again, so many checks look at one side while the other still
 * differs. The recorded messages add up within a test until they are cleared. File dialogs answer
 * from a queue that must be filled before the click that opens them. The last test covers the
 * about dialog on its own.
 */
#include "app/heliora_dlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/about_dlg.h"
#include "fake_prompts.h"
#include "platform/chart_view.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary folder, a scripted set of prompts and a dialog whose idea of
// today is passed in, so that dates and sun times are the same on every run.
class MainDialogTest : public testing::Test {
protected:
    MainDialogTest() {
        // mkdtemp writes the unique name over the X characters, so the pattern has to be a
        // writable array and not a string literal.
        char pattern[] = "/tmp/heliora-dialog-XXXXXX";
        dir = mkdtemp(pattern);
    }
    ~MainDialogTest() override { fs::remove_all(dir); }

    // The dialog as it starts on the given day.
    CHelioraDlg& Start(QDate today = QDate(2020, 6, 21)) {
        // A second call in the same test replaces the dialog, and with it the model, but keeps the
        // prompts and their recorded messages. The day is captured by value because the dialog
        // keeps the function after this call has returned.
        dialog = std::make_unique<CHelioraDlg>(prompts, [today] { return today; });
        return *dialog;
    }

    // Sets the text of whichever kind of control has the id. In a combo box this leaves the
    // current index alone, so tests that pick a month also set the index.
    void Type(int id, const QString& text) {
        if (auto* edit = dialog->Controls().Get<QLineEdit>(id)) edit->setText(text);
        if (auto* combo = dialog->Controls().Get<QComboBox>(id)) combo->setEditText(text);
    }
    QString Shown(int id) const {
        if (auto* edit = dialog->Controls().Get<QLineEdit>(id)) return edit->text();
        return dialog->Controls().Get<QComboBox>(id)->currentText();
    }
    // click() runs the connected handlers before it returns, so the results can be checked on the
    // next line. A disabled button ignores it.
    void Click(int id) { dialog->Controls().Get<QAbstractButton>(id)->click(); }
    // Refers to the current dialog's model; a reference kept across another Start would dangle.
    CAParam& Site() { return dialog->Workspace().m_project.m_AParam; }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
    FakePrompts prompts;
    // Declared after the prompts so that it is destroyed before them, as it was constructed with
    // them.
    std::unique_ptr<CHelioraDlg> dialog;
};

TEST_F(MainDialogTest, StartsWithTodayAndTheDefaultSite) {
    Start(QDate(2026, 5, 3));
    EXPECT_EQ(dialog->windowTitle(), "Solar Position Calculator");
    EXPECT_EQ(dialog->width(), 870);
    // The chart leaves 30 pixels on either side: 30 + 810 + 30 is the dialog's width of 870.
    EXPECT_EQ(dialog->ChartWindow().geometry(), QRect(30, 30, 810, 390));
    EXPECT_EQ(Site().m_date.m_nYear, 2026);
    // Months count from 0 in the model, so May is 4, while days count from 1.
    EXPECT_EQ(Site().m_date.m_nMonth, 4);
    EXPECT_EQ(Site().m_date.m_nDay, 3);
    EXPECT_EQ(Site().m_timeZone.m_bDST, 1) << "May: daylight saving";
    EXPECT_EQ(Shown(1088), "Eglisau, Switzerland");
    EXPECT_EQ(Shown(1012), " North");
    EXPECT_EQ(Shown(1005), " May");
    EXPECT_EQ(Shown(1018), "400");
    EXPECT_EQ(Shown(1008), "1");
    EXPECT_EQ(Shown(1011), " Today");
    EXPECT_FALSE(Shown(1093).isEmpty());
    EXPECT_FALSE(dialog->Controls().Control(1029)->isEnabled());
    EXPECT_TRUE(prompts.messages.empty());

    Start(QDate(2026, 10, 3));
    EXPECT_EQ(Site().m_timeZone.m_bDST, 0) << "October: the preset's flag";
}

TEST_F(MainDialogTest, ShowComputesSunriseAndSunset) {
    Start();
    // Hours are padded with a blank to two characters, hence the leading space before 5:28 and
    // none before 21:27.
    EXPECT_EQ(Shown(1093), " 5:28");
    EXPECT_EQ(Shown(1094), "21:27");
    Click(1016);  // DST off recomputes at once
    EXPECT_EQ(Shown(1093), " 4:28");
    Type(1005, " December");
    // Index 11 is December, counting from 0. The day stays 21 and daylight saving stays off from
    // the click above.
    dialog->Controls().Get<QComboBox>(1005)->setCurrentIndex(11);
    Click(1009);
    EXPECT_EQ(Shown(1093), " 8:11");
    EXPECT_EQ(Shown(1094), "16:37");
}

TEST_F(MainDialogTest, ValidationChecksInOrder) {
    Start();
    // Copied, because each case below starts a new dialog. Every start uses the same day and site,
    // so an equal sunrise afterwards shows that the refused input did not replace the computed
    // result.
    const std::u16string sunrise = Site().m_strSunrise;
    struct Case {
        int id;
        QString text;
        std::vector<std::u16string> messages;
    };
    // Two stages can complain: taking the fields, then checking the ranges. 13 hours is reported
    // by both, since the number is stored despite the first message; "abc" gives no number to
    // store and is reported once; 2081 passes the first stage and fails the second.
    const Case cases[] = {
        {1004, "2081", {u"2010 <= Year <= 2080"}},
        {1006, "31", {u"1 <= Day <= 30"}},  // June
        {1018, "10001", {u"0.0 <= Elevation <= 10'000.0"}},
        {1008, "13", {u"Enter a number between 0 and 12.", u"0.0 <= Time Zone Hours <= 12.0"}},
        {1002, "abc", {u"Enter an integer."}},
        // A value out of its range is taken before the range is checked.
        {1000, "181", {u"Enter an integer between 0 and 180.", u"0° <= Longitude <= 180°"}},
        {1005, " Juni", {u"January <= Month <= December"}},
        {1007, "x", {u"Enter an integer between 0 and 1."}},
    };
    for (const Case& c : cases) {
        Start();
        prompts.messages.clear();
        Type(c.id, c.text);
        Click(1009);
        EXPECT_EQ(prompts.Texts(), c.messages) << c.id;
        EXPECT_EQ(Site().m_strSunrise, sunrise);
    }
    // Elevation is checked first, whatever else is wrong.
    Start();
    prompts.messages.clear();
    Type(1018, "20000");
    Type(1004, "1999");
    Click(1009);
    // The year 1999 is out of range too, yet there is one message: the checks stop at the first
    // failure.
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"0.0 <= Elevation <= 10'000.0"});
    EXPECT_EQ(prompts.messages[0].caption, u"Heliora");
}

TEST_F(MainDialogTest, ExchangeStopsAtTheFirstBadField) {
    Start();
    Type(1008, "13");
    Type(1004, "2025");  // after the bad field: not taken
    Click(1009);
    EXPECT_EQ(Site().m_date.m_nYear, 2020);
    EXPECT_EQ(Site().m_timeZone.m_dHours, 13.0) << "taken, then found out of range";
    // The refused text is left selected, so that typing replaces it.
    EXPECT_EQ(dialog->Controls().Get<QLineEdit>(1008)->selectedText(), "13");
}

TEST_F(MainDialogTest, LeapDaysAndOutOfRangeAngles) {
    Start();
    Type(1004, "2024");
    Type(1005, " February");
    dialog->Controls().Get<QComboBox>(1005)->setCurrentIndex(1);
    Type(1006, "29");
    Click(1009);
    EXPECT_TRUE(prompts.messages.empty());
    // February and 29 remain in the controls, so changing the year alone makes the day invalid:
    // 2024 has 29 days in February, 2023 has 28.
    Type(1004, "2023");
    Click(1009);
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"1 <= Day <= 28"});

    Start();
    prompts.messages.clear();
    // 90 and 30 are each accepted by their own field; it is the sum, 90°30', that exceeds the
    // limit.
    Type(1002, "90");
    Type(1003, "30");
    Click(1009);
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"0° <= Latitude <= 90°"});
    prompts.messages.clear();
    // The 30 minutes typed above remain, and 47°30' is a valid latitude. That leaves the
    // longitude, 180°1', one minute too large, as the single error.
    Type(1002, "47");
    Type(1000, "180");
    Type(1001, "1");
    Click(1009);
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"0° <= Longitude <= 180°"});
}

TEST_F(MainDialogTest, PresetsKeepDateNameAndHorizon) {
    Start();
    Type(1037, "Roof");
    Type(1088, "Elsewhere");
    Type(1002, "12");
    Click(1019);
    EXPECT_EQ(Shown(1088), "Aequator, Greenwich");
    EXPECT_EQ(Shown(1002), "0");
    EXPECT_EQ(Shown(1018), "0");
    EXPECT_EQ(Shown(1037), "Roof");
    EXPECT_EQ(Site().m_date.m_nDay, 21);
    EXPECT_EQ(Shown(1093), " 5:58");  // computed again for the equator
    Click(1017);
    EXPECT_EQ(Shown(1088), "Eglisau, Switzerland");
    EXPECT_EQ(Shown(1002), "47");
    EXPECT_EQ(Shown(1037), "Roof");
    // 2030 is typed but not taken with Show; the next button puts the year of the injected day
    // back.
    Type(1004, "2030");
    Click(1015);
    EXPECT_EQ(Shown(1004), "2020");
}

TEST_F(MainDialogTest, SaveNamesAndTheEmptyNameMessage) {
    Start();
    Click(1057);
    EXPECT_EQ(prompts.beeps, 1);
    // Asserted, not just expected, because the next lines index the first message.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, u"Please enter a project name !");
    EXPECT_EQ(prompts.messages[0].caption, u"Error");

    // The dot in the folder's name must not be taken for the start of a file extension when Barn
    // is saved there.
    fs::create_directory(dir / "a.folder");
    struct Case {
        std::string chosen, written;
        std::u16string name;
    };
    // An extension other than the project's is replaced, as Roof.old becomes Roof.heliora. A name
    // without one is written as it stands, although the model's file name still gets .heliora
    // added.
    for (const Case& c : {Case{"Roof.old", "Roof.heliora", u"Roof"}, Case{"Roof", "Roof", u"Roof"},
                          Case{"a.folder/Barn", "a.folder/Barn", u"Barn"}}) {
        Type(1037, "Farm");
        prompts.fileAnswers = {Path(c.chosen)};
        Click(1057);
        EXPECT_EQ(prompts.initialNames.back(), u"Farm.heliora");
        EXPECT_TRUE(fs::exists(Path(c.written))) << c.written;
        EXPECT_EQ(Site().m_strProjectName, c.name);
        EXPECT_EQ(Site().m_strFileName, c.name + u".heliora");
        EXPECT_EQ(Shown(1037), "Farm") << "the box shows the new name only when the model is shown";
    }
    EXPECT_EQ(prompts.filters.back(), u"Heliora Project Files (*.heliora)|*.heliora||");
}

TEST_F(MainDialogTest, OpenReplacesTheProjectOrLeavesItAsItWas) {
    Start();
    Type(1037, "Saved");
    Type(1088, "Saved site");
    prompts.fileAnswers = {Path("saved.heliora")};
    Click(1057);
    Type(1088, "Current site");
    // Show takes the typed name into the model, which gives the cancelled and the failed open
    // below a known state to preserve.
    Click(1009);

    prompts.fileAnswers = {std::nullopt};  // cancel: the model is shown again and computed
    Type(1088, "Typed only");
    Click(1056);
    EXPECT_EQ(Shown(1088), "Current site") << "the inputs are not taken before the model is shown";

    // Six bytes are too short for a project, so loading fails partway; the site name checked below
    // shows that the current project survives that.
    std::ofstream(Path("broken.heliora"), std::ios::binary) << "broken";
    prompts.messages.clear();
    prompts.fileAnswers = {Path("broken.heliora")};
    Click(1056);
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"Attempted to access an unnamed file past its end."});
    EXPECT_EQ(Site().m_strSiteName, u"Current site");

    prompts.messages.clear();
    prompts.fileAnswers = {Path("saved.heliora")};
    Click(1056);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Shown(1088), "Saved site");
    EXPECT_EQ(Shown(1037), "saved") << "saving named the project after its file";

    prompts.fileAnswers = {Path("missing.heliora")};
    Click(1056);
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"Cannot open file " + dir.u16string() + u"/missing.heliora"});
}

TEST_F(MainDialogTest, HorizonReadAndClear) {
    Start();
    std::ofstream(Path("hills.hor")) << "0 5\n90 10\n180 2\n270 20\n";
    prompts.fileAnswers = {Path("hills.hor")};
    Click(1021);
    EXPECT_EQ(prompts.filters.back(), u"Horizon Files (*.hor)|*.hor||");
    EXPECT_EQ(Shown(1022), "hills.hor");
    EXPECT_TRUE(dialog->Controls().Get<QAbstractButton>(1014)->isChecked());
    EXPECT_EQ(Site().m_horizonPoints.size(), 4u);

    std::ofstream(Path("bad.hor")) << "45\n";
    prompts.fileAnswers = {Path("bad.hor")};
    Click(1021);
    // One bad line gives two messages: the first for the line itself, the second because no two
    // points remain once reading is done.
    EXPECT_EQ(prompts.Texts(), (std::vector<std::u16string>{u"Error in line 1:\nSingle token only.",
                                                            u"The horizon file must provide\nat least two points."}));
    EXPECT_EQ(Shown(1022), "hills.hor") << "no show after a failed read";

    // A file that cannot be opened leaves the loaded horizon and its path.
    prompts.fileAnswers = {Path("hills.hor")};
    // Reads the good file again after the failed read, so that the checks below have a loaded
    // horizon to find unchanged.
    Click(1021);
    prompts.messages.clear();
    prompts.fileAnswers = {Path("missing.hor")};
    Click(1021);
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"Cannot open horizon file\n" + dir.u16string() + u"/missing.hor"});
    EXPECT_EQ(Site().m_strHorizonFile, u"hills.hor");
    EXPECT_EQ(Site().m_strHorizonPath, dir.u16string() + u"/hills.hor");

    Click(1020);
    EXPECT_EQ(Shown(1022), "");
    EXPECT_FALSE(dialog->Controls().Get<QAbstractButton>(1014)->isChecked());
    EXPECT_TRUE(Site().m_horizonPoints.empty());
}

TEST_F(MainDialogTest, TextLimits) {
    Start();
    auto* name = dialog->Controls().Get<QLineEdit>(1037);
    name->setFocus();
    QTest::keyClicks(name, QString(45, 'x'));
    EXPECT_EQ(name->text().size(), 40) << "typing stops at the limit";

    // A longer name from a project file is shown whole and refused when taken.
    Site().m_strProjectName = std::u16string(45, u'y');
    // false copies the model to the controls, true copies the controls to the model and returns
    // whether every field was accepted.
    dialog->UpdateData(false);
    EXPECT_EQ(name->text().size(), 45);
    EXPECT_FALSE(dialog->UpdateData(true));
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"Enter no more than 40 characters."});
}

TEST_F(MainDialogTest, PrintWithAnInvalidFieldStillPrints) {
    Start();
    prompts.printTo = Path("chart.pdf");
    Type(1088, "Printed site");
    Type(1008, "13");
    Click(1010);
    // Printing takes the fields but does not go on to the range check, so the second message that
    // Show gives for 13 hours is absent.
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"Enter a number between 0 and 12."});
    if (prompts.printDialogs == 1) {  // only where a printer is installed
        std::ifstream in(Path("chart.pdf"), std::ios::binary);
        const std::string pdf((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    }
    // The site name is taken before the time zone field stops the exchange, so it reaches the
    // model in spite of the error.
    EXPECT_EQ(Site().m_strSiteName, u"Printed site");
    // The chart must be back in screen mode after printing, whether or not a print dialog came up.
    EXPECT_TRUE(dialog->Workspace().m_chart.m_bScreen);
}

TEST_F(MainDialogTest, TakeInputsMessageShowsTheFieldMessageTwice) {
    Start();
    Type(1008, "13");
    EXPECT_EQ(SendMessage(*dialog, UWM_TAKE_INPUTS), 0);
    // One field message more than Show gives for the same input, followed by the same range
    // message.
    EXPECT_EQ(prompts.Texts(), (std::vector<std::u16string>{u"Enter a number between 0 and 12.",
                                                            u"Enter a number between 0 and 12.",
                                                            u"0.0 <= Time Zone Hours <= 12.0"}));
}

TEST_F(MainDialogTest, OkClosesOnlyWhenEveryFieldIsTaken) {
    Start();
    // Without this the dialog would never be visible, and the check that a refused OK keeps it
    // open would fail.
    dialog->show();
    Type(1004, "x");
    Click(1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"Enter an integer."});
    Type(1004, "2021");
    Click(1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST(AboutDialog, FortyOneRowsInAFixedWindow) {
    CResources resources;
    resources.CreateObjects();
    CAboutDlg about(resources, nullptr);
    EXPECT_EQ(about.windowTitle(), "About Heliora");
    EXPECT_EQ(about.TextWindow()->geometry(), QRect(30, 80, 720, 660));
    const QStringList lines = CAboutWnd::Lines();
    // Asserted because the lines below index into the list.
    ASSERT_EQ(lines.size(), 41);
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_TRUE(lines[2].contains("Solar Position Algorithm for Solar Radiation Applications"));
    for (const QString& line : lines) EXPECT_LE(line.size(), 93);
    // grab() paints the text window into a pixmap, so the drawing code runs although the dialog is
    // never shown.
    EXPECT_EQ(about.TextWindow()->grab().size(), QSize(720, 660));
}

}  // namespace
