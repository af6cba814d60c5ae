/*
 * Drives the main window through its controls and compares three things after each action: the
 * text shown, the project model behind it, and the prompts it raised. A test builds the dialog
 * with a fixed date, queues answers for the file, replace, save and print prompts, sets fields by
 * numeric control id and clicks buttons by id. Typed text stays in the window until an action
 * takes it into the model, so many tests check which side changed and in which order. The fake
 * prompts outlive a restarted dialog, so recorded messages add up until a test clears them. Two
 * short tests at the end cover number formatting and the About window.
 */
#include "app/heliora_dlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPrinterInfo>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "app/about_dlg.h"
#include "app/heliora_app.h"
#include "recording_canvas.h"
#include "fake_prompts.h"
#include "platform/chart_view.h"
#include "platform/numeric_locale.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary folder, prompts and dialog. The dialog works on the fixture's
// prompts object, so prompts is declared before dialog: members are destroyed in reverse order and
// the dialog goes first.
class MainDialogTest : public testing::Test {
protected:
    MainDialogTest() {
        // mkdtemp writes the chosen name over the six X characters, so the pattern has to be a
        // writable array and not a string literal.
        char pattern[] = "/tmp/heliora-dialog-XXXXXX";
        dir = mkdtemp(pattern);
    }
    // The destructor body runs before the members are destroyed, so the folder is removed while
    // the last dialog still exists.
    ~MainDialogTest() override { fs::remove_all(dir); }

    // The dialog as it starts on the given day.
    CHelioraDlg& Start(QDate today = QDate(2020, 6, 21)) {
        // The lambda holds its own copy of the date, so the dialog sees the same day however often
        // it asks. A second call builds the new dialog before the old one is destroyed, and it
        // ends the life of references obtained through the old one, such as the result of Site().
        dialog = std::make_unique<CHelioraDlg>(prompts, [today] { return today; });
        return *dialog;
    }

    // Puts text in a field without taking it into the model. Ids used here: 1002, 1003 and 1012
    // are latitude degrees, minutes and hemisphere; 1000, 1001 and 1013 the same for longitude;
    // 1004 to 1006 year, month and day; 1008 time zone hours; 1018 elevation; 1037 project name;
    // 1088 site name.
    void Type(int id, const QString& text) {
        if (auto* edit = dialog->Controls().Get<QLineEdit>(id)) edit->setText(text);
        // setEditText changes the text in the box but not the selected index. Tests that want an
        // item selected at once call setCurrentIndex themselves.
        if (auto* combo = dialog->Controls().Get<QComboBox>(id)) combo->setEditText(text);
    }
    // Reads what the user sees, which can differ from the model. An id that is neither a line edit
    // nor a combo box must not be passed, because the second lookup is used without a check.
    QString Shown(int id) const {
        if (auto* edit = dialog->Controls().Get<QLineEdit>(id)) return edit->text();
        return dialog->Controls().Get<QComboBox>(id)->currentText();
    }
    // Runs the button's handler before returning, so results can be checked on the next line. Ids
    // used here: 1009 Show, 1015 Today, 1017 and 1019 the two site presets, 1056 open, 1057 save,
    // 1021 and 1020 read and clear the horizon, 1010 Print, 1 OK.
    void Click(int id) { dialog->Controls().Get<QAbstractButton>(id)->click(); }
    CAParam& Site() { return dialog->Workspace().m_project.m_AParam; }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
    FakePrompts prompts;
    std::unique_ptr<CHelioraDlg> dialog;
};

TEST_F(MainDialogTest, StartsWithTodayAndTheDefaultSite) {
    Start(QDate(2026, 5, 3));
    EXPECT_EQ(dialog->windowTitle(), "Solar Position Calculator");
    EXPECT_EQ(dialog->width(), 870);
    EXPECT_EQ(dialog->ChartWindow().geometry(), QRect(30, 30, 810, 390));
    EXPECT_EQ(Site().m_date.m_nYear, 2026);
    // Months count from zero in the model, as in the month list: May is 4 and December is 11. Days
    // and years are stored as written.
    EXPECT_EQ(Site().m_date.m_nMonth, 4);
    EXPECT_EQ(Site().m_date.m_nDay, 3);
    EXPECT_EQ(Site().m_timeZone.m_bDST, 1) << "May: daylight saving";
    EXPECT_EQ(Shown(1088), "Eglisau, Switzerland");
    EXPECT_EQ(Shown(1012), " North");
    EXPECT_EQ(Shown(1005), " May");
    EXPECT_EQ(Shown(1018), "400");
    EXPECT_EQ(Shown(1008), "1");
    EXPECT_EQ(Shown(1011), " Today");
    // Sunrise is filled in by starting alone; no button has been clicked yet.
    EXPECT_FALSE(Shown(1093).isEmpty());
    EXPECT_TRUE(dialog->Controls().Control(1029)->isEnabled());
    EXPECT_TRUE(prompts.messages.empty());

    Start(QDate(2026, 10, 3));
    EXPECT_EQ(Site().m_timeZone.m_bDST, 0) << "October: the preset's flag";
}

TEST_F(MainDialogTest, ShowComputesSunriseAndSunset) {
    Start();
    // Times are padded to five characters, so an hour below ten has a leading space. The start
    // date is in June with daylight saving on, and switching it off below moves 5:28 to 4:28.
    EXPECT_EQ(Shown(1093), " 5:28");
    EXPECT_EQ(Shown(1094), "21:27");
    Click(1016);  // DST off recomputes at once
    EXPECT_EQ(Shown(1093), " 4:28");
    Type(1005, " December");
    // Selects December by index, which also sets the text. Nothing is computed until Show is
    // clicked.
    dialog->Controls().Get<QComboBox>(1005)->setCurrentIndex(11);
    Click(1009);
    EXPECT_EQ(Shown(1093), " 8:11");
    EXPECT_EQ(Shown(1094), "16:37");
}

// Enters one bad value per row and expects the exact messages in order. Text that cannot be read
// as a number gives one message. A number outside its field's limits gives two, one from the field
// and one from the range check: 13 time zone hours fails "between 0 and 12" and then "0.0 <= Time
// Zone Hours <= 12.0". Year, day and elevation get the range message alone.
TEST_F(MainDialogTest, ValidationChecksInOrder) {
    Start();
    // A copy, not a reference, because the loop replaces the dialog this value comes from.
    const std::u16string sunrise = Site().m_strSunrise;
    struct Case {
        int id;
        QString text;
        std::vector<std::u16string> messages;
    };
    // The upper limit for the day depends on the month, so 31 is refused for June with 30 as the
    // limit. List fields are refused when the text matches no item, as " Juni" does.
    const Case cases[] = {
        {1004, "2081", {u"2010 <= Year <= 2080"}},
        {1006, "31", {u"1 <= Day <= 30"}},  // June
        {1018, "10001", {u"-500.0 <= Elevation <= 10'000.0"}},
        {1018, "-501", {u"-500.0 <= Elevation <= 10'000.0"}},
        {1008, "13", {u"Time Zone GMT hours: Enter a number between 0 and 12.", u"0.0 <= Time Zone Hours <= 12.0"}},
        {1002, "abc", {u"Latitude degrees: Enter an integer."}},
        // Only decimal numbers are numbers.
        {1018, "nan", {u"Elevation: Enter a number."}},
        {1008, "1e400", {u"Time Zone GMT hours: Enter a number."}},
        {1008, "inf", {u"Time Zone GMT hours: Enter a number."}},
        // A value out of its range is taken before the range is checked.
        {1000, "181", {u"Longitude degrees: Enter an integer between 0 and 180.", u"0° <= Longitude <= 180°"}},
        {1005, " Juni", {u"Date month: Select an item from the list."}},
        {1012, "Sud", {u"Latitude hemisphere: Select an item from the list."}},
        // A refused negative or too large part never reaches the computation.
        {1002, "-40", {u"Latitude degrees: Enter an integer between 0 and 90.", u"0° <= Latitude <= 90°"}},
        {1003, "-5", {u"Latitude minutes: Enter an integer between 0 and 59.", u"0° <= Latitude <= 90°"}},
        {1001, "75", {u"Longitude minutes: Enter an integer between 0 and 59.", u"0° <= Longitude <= 180°"}},
        {1007, "x", {u"Time Zone GMT sign: Enter an integer between 0 and 1."}},
    };
    // Copied by value as the baseline for the date curve, since the dialog that computed it is
    // destroyed by the next Start.
    const CurveRecord today = Start().Workspace().m_chart.m_aCurves[CURVE_DATE];
    for (const Case& c : cases) {
        Start();
        // Start does not empty the prompts, so without this the messages of the previous row would
        // be compared too.
        prompts.messages.clear();
        Type(c.id, c.text);
        Click(1009);
        EXPECT_EQ(prompts.Texts(), c.messages) << c.id;
        // Model, window and curve must all still hold the result of the start date. A refused
        // input that reached the computation would change at least one of them.
        EXPECT_EQ(Site().m_strSunrise, sunrise) << c.id;
        EXPECT_EQ(Shown(1093).toStdU16String(), sunrise) << c.id;
        const auto& points = dialog->Workspace().m_chart.m_aCurves[CURVE_DATE].m_aPoints;
        EXPECT_TRUE(std::equal(points.begin(), points.end(), today.m_aPoints.begin(),
                               [](const CurvePoint& a, const CurvePoint& b) { return a.m_dValue == b.m_dValue; }))
            << c.id;
    }
    // Elevation is checked first, whatever else is wrong.
    Start();
    prompts.messages.clear();
    Type(1018, "20000");
    Type(1004, "1999");
    // Both values are out of range, 20000 for elevation and 1999 for the year, yet a single
    // message is expected: checking ends at the first failure.
    Click(1009);
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"-500.0 <= Elevation <= 10'000.0"});
    EXPECT_EQ(prompts.messages[0].caption, u"Heliora");
}

// Fields are taken in a fixed order and time zone hours come before the year. When 13 is refused,
// the valid year 2025 behind it is never read and the model keeps 2020.
TEST_F(MainDialogTest, ExchangeStopsAtTheFirstBadField) {
    Start();
    Type(1008, "13");
    Type(1004, "2025");  // after the bad field: not taken
    Click(1009);
    EXPECT_EQ(Site().m_date.m_nYear, 2020);
    EXPECT_EQ(Site().m_timeZone.m_dHours, 13.0) << "taken, then found out of range";
    // The refused text is selected as a whole, so the next keystroke replaces it.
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
    // Only the year changes; month and day stay at 29 February. That day exists in 2024 but not in
    // 2023, where the limit drops to 28.
    Type(1004, "2023");
    Click(1009);
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"1 <= Day <= 28"});

    Start();
    prompts.messages.clear();
    // 90 degrees and 30 minutes each lie within their own field's limits, but together they make
    // 90.5 degrees. Just the combined check can catch this, hence one message instead of two.
    Type(1002, "90");
    Type(1003, "30");
    Click(1009);
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"0° <= Latitude <= 90°"});
    prompts.messages.clear();
    // Makes the latitude valid again, 47 degrees 30 minutes, so that the message can come from the
    // longitude alone: 180 degrees 1 minute is just over 180.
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
    // Typed but never taken. The preset overwrites it together with the site name, while the
    // project name and the date are kept.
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
    Type(1004, "2030");
    // Today puts back the year of the date given to Start, so the typed 2030 is replaced by 2020.
    Click(1015);
    EXPECT_EQ(Shown(1004), "2020");
}

TEST_F(MainDialogTest, SaveNamesAndTheEmptyNameMessage) {
    Start();
    // No project name has been typed, so saving ends with a beep and an error message.
    Click(1057);
    EXPECT_EQ(prompts.beeps, 1);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, u"Please enter a project name !");
    EXPECT_EQ(prompts.messages[0].caption, u"Error");

    // The dot in the folder name checks that the extension is looked for in the file name alone. A
    // search through the whole path would find ".folder" and spoil the path of Barn.
    fs::create_directory(dir / "a.folder");
    struct Case {
        std::string chosen, written;
        std::u16string name;
    };
    // An extension other than the project's is replaced, so Roof.old is written as Roof.heliora. A
    // name without an extension is written as chosen. The project is named after the file without
    // its extension in each case.
    for (const Case& c : {Case{"Roof.old", "Roof.heliora", u"Roof"}, Case{"Roof", "Roof", u"Roof"},
                          Case{"a.folder/Barn", "a.folder/Barn", u"Barn"}}) {
        // Typed again in each round because saving renames the project to the chosen file name,
        // and the proposed name is checked against Farm.
        Type(1037, "Farm");
        prompts.fileAnswers = {Path(c.chosen)};
        Click(1057);
        EXPECT_EQ(prompts.initialNames.back(), u"Farm.heliora");
        EXPECT_TRUE(fs::exists(Path(c.written))) << c.written;
        EXPECT_EQ(Site().m_strProjectName, c.name);
        EXPECT_EQ(Site().m_strFileName, c.name + u".heliora");
        EXPECT_EQ(Shown(1037), QString::fromStdU16String(c.name)) << "the box shows the name saved under";
    }
    EXPECT_EQ(prompts.filters.back(), u"Heliora Project Files (*.heliora)|*.heliora||");
}

// Walks through four outcomes in one dialog: cancelled, unreadable, opened and missing. The order
// matters, because the unreadable file must leave "Current site" in the model before the good file
// replaces it.
TEST_F(MainDialogTest, OpenReplacesTheProjectOrLeavesItAsItWas) {
    Start();
    Type(1037, "Saved");
    Type(1088, "Saved site");
    prompts.fileAnswers = {Path("saved.heliora")};
    Click(1057);
    Type(1088, "Current site");
    // Takes "Current site" into the model, so it differs both from the saved file and from the
    // text typed next.
    Click(1009);

    prompts.fileAnswers = {std::nullopt};  // cancel: the model is shown again and computed
    Type(1088, "Typed only");
    Click(1056);
    EXPECT_EQ(Shown(1088), "Current site") << "the inputs are not taken before the model is shown";

    // The unnamed stream is destroyed at the end of the statement, which writes and closes the
    // file before the click reads it. Six bytes are too few for a project, so the reader reports
    // running past the end.
    std::ofstream(Path("broken.heliora"), std::ios::binary) << "broken";
    prompts.messages.clear();
    prompts.fileAnswers = {Path("broken.heliora")};
    Click(1056);
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::u16string>{u"Attempted to access " + dir.u16string() + u"/broken.heliora past its end."});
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
    // Four points, each an azimuth and a height in degrees, in rising azimuth order.
    std::ofstream(Path("hills.hor")) << "0 5\n90 10\n180 2\n270 20\n";
    prompts.fileAnswers = {Path("hills.hor")};
    Click(1021);
    // The first 48 characters are the first entry's description with its closing bar, so the list
    // of patterns after it is not checked here.
    EXPECT_EQ(prompts.filters.back().substr(0, 48), u"All Horizon Profiles (*.hor *.json *.txt *.csv)|") << "every format it reads first";
    EXPECT_NE(prompts.filters.back().find(u"|Horizon Files (*.hor)|*.hor|"), std::u16string::npos);
    EXPECT_EQ(Shown(1022), "hills.hor");
    EXPECT_TRUE(dialog->Controls().Get<QAbstractButton>(1014)->isChecked());
    EXPECT_EQ(Site().m_horizonPoints.size(), 4u);

    // One number on the line is not a pair, so the line is refused and no points remain, which
    // gives the second message. This file could be opened, and reading it drops the horizon loaded
    // before; the missing file further down leaves it alone.
    std::ofstream(Path("bad.hor")) << "45\n";
    prompts.fileAnswers = {Path("bad.hor")};
    Click(1021);
    EXPECT_EQ(prompts.Texts(), (std::vector<std::u16string>{u"Error in line 1:\nSingle token only.",
                                                            u"The horizon file must provide\nat least two points."}));
    EXPECT_EQ(Shown(1022), "") << "the window shows the horizon the model holds: none";

    // A file that cannot be opened leaves the loaded horizon and its path.
    prompts.fileAnswers = {Path("hills.hor")};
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

// A refused field: its name in the message, the focus on it with its text selected, every
// typed value kept in every field, and nothing computed or shown for a site nobody entered.
TEST_F(MainDialogTest, ARefusedFieldKeepsEveryTypedValue) {
    Start();
    dialog->show();
    const std::u16string sunrise = Site().m_strSunrise;
    prompts.messages.clear();
    Type(1002, "33");
    Type(1003, "55");
    dialog->Controls().Get<QComboBox>(1012)->setCurrentIndex(1);
    Type(1000, "18");
    // Minutes must be whole numbers, so "25.2" is refused. The latitude fields come before it in
    // the taking order and the time zone after it; both sides must still show what was typed.
    Type(1001, "25.2");
    Type(1008, "2");
    Click(1009);
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"Longitude minutes: Enter an integer."});
    for (const auto& [id, text] : {std::pair{1002, "33"}, {1003, "55"}, {1012, " South"}, {1000, "18"}, {1001, "25.2"},
                                   {1008, "2"}})
        EXPECT_EQ(Shown(id), text) << id;
    EXPECT_EQ(Shown(1093).toStdU16String(), sunrise);
    EXPECT_EQ(Site().m_strSunrise, sunrise);
    auto* minutes = dialog->Controls().Get<QLineEdit>(1001);
    // Asks the window for its own focus widget, which does not require the window to be the active
    // one on the desktop.
    EXPECT_EQ(dialog->focusWidget(), minutes);
    EXPECT_EQ(minutes->selectedText(), "25.2");
}

// Enter in a field shows the site, as Show does; only OK closes.
TEST_F(MainDialogTest, EnterInAFieldShowsAndKeepsTheWindowOpen) {
    Start();
    dialog->show();
    const std::u16string sunrise = Site().m_strSunrise;
    auto* day = dialog->Controls().Get<QLineEdit>(1006);
    day->setText("21");
    dialog->Controls().Get<QComboBox>(1005)->setCurrentIndex(11);
    // Return goes to the line edit itself, as when a user presses it there. In a QDialog that key
    // can also trigger the default button, which must not close the window here.
    QTest::keyClick(day, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(Site().m_strSunrise, sunrise) << "21 December's sunrise";
    EXPECT_EQ(Site().m_date.m_nMonth, 11);
}

// Every button and check box of the main window has an Alt+letter, Print among them.
TEST_F(MainDialogTest, EveryButtonHasAnAltLetter) {
    Start();
    // Searches the whole widget tree, so a button added later is checked without a change here. Qt
    // takes the letter after & as the shortcut.
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        EXPECT_TRUE(button->text().contains('&')) << button->text().toStdString();
    EXPECT_TRUE(dialog->Controls().Get<QAbstractButton>(1010)->text().contains('&'));
}

// Decimal degrees typed into a degrees field fill degrees, minutes and hemisphere.
TEST_F(MainDialogTest, DecimalDegreesFillDegreesMinutesAndHemisphere) {
    Start();
    prompts.messages.clear();
    // The fraction becomes whole minutes: 0.92 times 60 is 55.2, kept as 55, and 0.42 times 60 is
    // 25.2, kept as 25. The minus sign turns into the South item.
    Type(1002, "-33.92");
    Type(1000, "18.42");
    Type(1008, "2");
    Click(1009);
    EXPECT_TRUE(prompts.messages.empty());
    for (const auto& [id, text] : {std::pair{1002, "33"}, {1003, "55"}, {1012, " South"}, {1000, "18"}, {1001, "25"},
                                   {1013, " East"}})
        EXPECT_EQ(Shown(id), text) << id;
    // The model value is built from the whole minutes, 33.9167 and not the typed 33.92, with a
    // minus sign for South. The tolerance is tight enough to tell the two apart.
    EXPECT_NEAR(Site().m_latitude.m_dValue, -(33 + 55 / 60.0), 1e-12);
    EXPECT_NEAR(Site().m_longitude.m_dValue, 18 + 25 / 60.0, 1e-12);
}

// Tab follows the layout: group by group, top to bottom, left to right.
TEST_F(MainDialogTest, TabFollowsTheLayout) {
    Start();
    dialog->show();
    // QApplication::focusWidget() returns null unless a window of the application is active, and
    // the loop sends its keys to that widget.
    QApplication::setActiveWindow(dialog.get());
    QWidget* at = dialog->Controls().Control(1088);
    at->setFocus();
    std::vector<int> stops;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        for (const int id : {1002, 1003, 1012, 1017, 1000, 1001, 1013})
            if (dialog->Controls().Control(id) == QApplication::focusWidget() ||
                dialog->Controls().Control(id)->isAncestorOf(QApplication::focusWidget()))
                stops.push_back(id);
    }
    // Six Tabs give six stops. The longitude hemisphere, 1013, is in the lookup list but would be
    // the seventh.
    EXPECT_EQ(stops, (std::vector<int>{1002, 1003, 1012, 1017, 1000, 1001}));
}

// A site below sea level computes (Amsterdam's weather station stands at −2 m).
TEST_F(MainDialogTest, ASiteBelowSeaLevelComputes) {
    Start();
    prompts.messages.clear();
    Type(1018, "-2");
    Click(1009);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Site().m_dElevation, -2.0);
    EXPECT_FALSE(Site().m_strSunrise.empty());
}

TEST_F(MainDialogTest, TextLimits) {
    Start();
    auto* name = dialog->Controls().Get<QLineEdit>(1037);
    name->setFocus();
    // Sends 45 single key presses, because the limit of 40 applies to typing.
    QTest::keyClicks(name, QString(45, 'x'));
    EXPECT_EQ(name->text().size(), 40) << "typing stops at the limit";

    // A longer name from a project file is shown whole and refused when taken.
    Site().m_strProjectName = std::u16string(45, u'y');
    // False copies the model to the window and true, below, copies the window to the model. A
    // plain QLineEdit maximum length would also cut text set by code, so 45 shown characters prove
    // that a long stored name is not shortened silently.
    dialog->UpdateData(false);
    EXPECT_EQ(name->text().size(), 45);
    EXPECT_FALSE(dialog->UpdateData(true));
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"Project name: Enter no more than 40 characters."});
}

TEST_F(MainDialogTest, PrintWithAnInvalidFieldStillPrints) {
    Start();
    prompts.printTo = Path("chart.pdf");
    Type(1088, "Printed site");
    Type(1008, "13");
    Click(1010);
    // Printing reports the refused field once and skips the range message that Show would add.
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"Time Zone GMT hours: Enter a number between 0 and 12."});
    if (prompts.printDialogs == 1) {  // only where a printer is installed
        std::ifstream in(Path("chart.pdf"), std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration.
        const std::string pdf((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    }
    // The site name is taken before the time zone hours, so it reaches the model although the
    // later field is refused.
    EXPECT_EQ(Site().m_strSiteName, u"Printed site");
    // Must be true after the click whether or not a print dialog appeared, since the same chart
    // object serves the window.
    EXPECT_TRUE(dialog->Workspace().m_chart.m_bScreen);
}

TEST_F(MainDialogTest, PrintingToAFileProposesTheProjectsFolderAndName) {
    Start();
    Type(1037, "Roof");
    prompts.fileAnswers = {Path("Roof.heliora")};
    Click(1057);
    Click(1010);  // the print dialog is cancelled
    // Stops the test here if no proposal was recorded, since the next lines read the first entry.
    ASSERT_EQ(prompts.proposedPrintFiles.size(), 1u);
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {  // with printers, a printer is proposed
        EXPECT_EQ(prompts.proposedPrintFiles[0], Path("Roof - Sun Paths.pdf"));
    }
}

TEST_F(MainDialogTest, TakeInputsMessageShowsTheFieldMessageTwice) {
    Start();
    Type(1008, "13");
    // Show gives the field message once and then the range message for the same input; this
    // message gives the field message twice before it. The return value 0 reports that the inputs
    // were not accepted.
    EXPECT_EQ(SendMessage(*dialog, UWM_TAKE_INPUTS), 0);
    EXPECT_EQ(prompts.Texts(), (std::vector<std::u16string>{u"Time Zone GMT hours: Enter a number between 0 and 12.",
                                                            u"Time Zone GMT hours: Enter a number between 0 and 12.",
                                                            u"0.0 <= Time Zone Hours <= 12.0"}));
}

TEST_F(MainDialogTest, OkClosesOnlyWhenEveryFieldIsTaken) {
    Start();
    dialog->show();
    Type(1004, "x");
    Click(1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"Date year: Enter an integer."});
    Type(1004, "2021");
    Click(1);
    EXPECT_FALSE(dialog->isVisible());
    // Hidden alone would not tell OK from cancel; the result does.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(MainDialogTest, TypedListTextSelectsTheItemItNames) {
    Start();
    // List items start with a space and a capital. Matching ignores case and surrounding spaces,
    // so "south" finds " South", and afterwards the box shows the item's own spelling.
    Type(1012, "south");
    Type(1005, "  DECEMBER ");
    Click(1009);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Site().m_latitude.m_nHemisphere, 1);
    EXPECT_EQ(Site().m_date.m_nMonth, 11);
    EXPECT_EQ(Shown(1012), " South");
    EXPECT_EQ(Shown(1005), " December");
    EXPECT_EQ(Shown(1093), " 5:24") << "a southern summer day";
}

TEST_F(MainDialogTest, DateLabelNamesTheDateOfTheCurves) {
    Start();
    Type(1004, "2081");
    Click(1009);
    EXPECT_EQ(Site().m_date.m_nYear, 2081) << "the model keeps the refused year";
    RecordingCanvas canvas;
    dialog->Workspace().m_chart.DrawChart(canvas);
    // Looks for ", 20", which fits both 2020 and 2081, so the label is found with either year and
    // the comparison below decides which one was drawn.
    const auto label = std::find_if(canvas.Items().begin(), canvas.Items().end(), [](const RecordingCanvas::Item& item) {
        return item.text.find(u", 20") != std::u16string::npos;
    });
    ASSERT_NE(label, canvas.Items().end());
    EXPECT_EQ(label->text, u"Jun 21, 2020");
}

TEST_F(MainDialogTest, FailedHorizonReadLeavesWindowModelAndFileInAgreement) {
    Start();
    std::ofstream(Path("hills.hor")) << "0 5\n90 10\n180 2\n270 20\n";
    std::ofstream(Path("unordered.hor")) << "0 0\n180 30\n90 10\n";
    // Answers are used up in order, one per click: the first read succeeds and the second is
    // refused because azimuth 90 follows 180.
    prompts.fileAnswers = {Path("hills.hor"), Path("unordered.hor")};
    Click(1021);
    Click(1021);
    EXPECT_EQ(Shown(1022), "");
    EXPECT_FALSE(dialog->Controls().Get<QAbstractButton>(1014)->isChecked());
    Click(1009);  // taking the inputs brings no stale name back
    EXPECT_EQ(Site().m_strHorizonFile, u"");

    Type(1037, "Shed");
    prompts.fileAnswers = {Path("Shed.heliora")};
    Click(1057);
    // Reads the file into a separate project, so the check covers what was written and not what
    // the dialog remembers.
    CProjectData saved;
    ASSERT_TRUE(saved.ReadFile(Path("Shed.heliora")).m_bOk);
    EXPECT_EQ(saved.m_AParam.m_strHorizonFile, u"");
    EXPECT_EQ(saved.m_AParam.m_strHorizonPath, u"");
    EXPECT_TRUE(saved.m_AParam.m_horizonPoints.empty());

    // A missing file while no horizon is loaded names no horizon either.
    prompts.fileAnswers = {Path("missing.hor")};
    Click(1021);
    EXPECT_EQ(Site().m_strHorizonFile, u"");
    EXPECT_EQ(Site().m_strHorizonPath, u"");
    EXPECT_EQ(Shown(1022), "");
}

TEST_F(MainDialogTest, ProjectWhoseHorizonFileMovedKeepsTheHorizonItHolds) {
    Start();
    std::ofstream(Path("hills.hor")) << "0 5\n90 10\n180 2\n270 20\n";
    prompts.fileAnswers = {Path("hills.hor")};
    Click(1021);
    dialog->Controls().Get<QAbstractButton>(1087)->setChecked(true);
    Type(1037, "Hills");
    prompts.fileAnswers = {Path("hills.heliora")};
    Click(1057);
    // The project keeps a path to this file as well as the points, so removing it forces the next
    // opening to use the stored points.
    fs::remove(Path("hills.hor"));

    Start();
    prompts.messages.clear();
    prompts.fileAnswers = {Path("hills.heliora")};
    Click(1056);
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"The horizon file " + dir.u16string() +
                                                           u"/hills.hor cannot be read; the horizon stored in the project is used."});
    EXPECT_EQ(Shown(1022), "hills.hor");
    EXPECT_TRUE(dialog->Controls().Get<QAbstractButton>(1014)->isChecked());
    // A reference into the running dialog, so the check near the end sees the state after the last
    // opening.
    const CurveRecord& profile = dialog->Workspace().m_chart.m_aCurves[CURVE_HORIZON];
    ASSERT_TRUE(profile.m_bHasData);
    // Entries are half a degree apart, so 630 stands for azimuth 315, halfway between 270 and 360.
    // Halfway from 20 down to 5 is 12.5.
    EXPECT_EQ(profile.m_aPoints[630].m_dValue, 12.5) << "the closing segment from 20° at 270° to 5° at 360°";
    // Entry 180 is azimuth 90, where the file gives a height of 10 degrees; the zenith angle is 90
    // minus 10.
    EXPECT_EQ(dialog->Workspace().m_project.m_aCurveSamples[CURVE_HORIZON].m_aSamples[180].m_dZenithDeg, 80.0);

    // Saving again keeps the points, the file's name and the shading switch.
    prompts.fileAnswers = {Path("again.heliora")};
    Click(1057);
    CProjectData saved;
    ASSERT_TRUE(saved.ReadFile(Path("again.heliora")).m_bOk);
    EXPECT_EQ(saved.m_AParam.m_horizonPoints.size(), 4u);
    EXPECT_EQ(saved.m_AParam.m_strHorizonPath, dir.u16string() + u"/hills.hor");
    EXPECT_EQ(saved.m_AParam.m_strHorizonFile, u"hills.hor");
    EXPECT_EQ(saved.m_AParam.m_bApplyHorizonShading, 1);

    // A project whose file holds no usable points has nothing to fall back on.
    saved.m_AParam.m_horizonPoints.clear();
    // Keeps the horizon path but no points, so opening this project has neither a file nor stored
    // points to use.
    ASSERT_TRUE(saved.WriteFile(Path("bare.heliora")).m_bOk);
    prompts.messages.clear();
    prompts.fileAnswers = {Path("bare.heliora")};
    Click(1056);
    EXPECT_EQ(prompts.Texts(), std::vector<std::u16string>{u"Cannot open horizon file\n" + dir.u16string() + u"/hills.hor"});
    EXPECT_FALSE(profile.m_bHasData);
    EXPECT_EQ(Shown(1022), "");
}

TEST_F(MainDialogTest, OverwriteQuestionNamesTheFileWritten) {
    Start();
    std::ofstream(Path("Shed.heliora")) << "previous";
    Type(1037, "Shed");
    // "No" returns to the file dialog, which is then cancelled: nothing is written.
    prompts.fileAnswers = {Path("Shed.old"), std::nullopt};
    prompts.replaceAnswers = {false};
    Click(1057);
    // The chosen Shed.old becomes Shed.heliora before the check for an existing file, so the
    // question names the file that would really be replaced.
    EXPECT_EQ(prompts.replaceQuestions, std::vector<std::string>{Path("Shed.heliora")});
    EXPECT_EQ(prompts.initialNames.back(), u"Shed.old");
    std::ifstream kept(Path("Shed.heliora"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "previous");

    prompts.fileAnswers = {Path("Shed.old")};
    prompts.replaceAnswers = {true};
    Click(1057);
    // The old content is eight bytes, so a larger size shows that the project replaced it.
    EXPECT_GT(fs::file_size(Path("Shed.heliora")), 100u);
    EXPECT_FALSE(fs::exists(Path("Shed.old")));
    EXPECT_EQ(dialog->windowTitle(), "Solar Position Calculator — Shed.heliora");

    // A name nobody holds yet is written without a question.
    prompts.replaceQuestions.clear();
    prompts.fileAnswers = {Path("Barn.heliora")};
    Click(1057);
    EXPECT_TRUE(prompts.replaceQuestions.empty());
}

TEST_F(MainDialogTest, FileDialogsStartInTheProjectFolder) {
    Start();
    Click(1056);  // cancelled
    // A project that has not been saved has no folder yet, so the dialog starts in the home
    // folder. Once saved, the horizon dialog starts in the project's folder too.
    EXPECT_EQ(prompts.folders.back(), QDir::homePath().toStdString());
    Type(1037, "Roof");
    prompts.fileAnswers = {Path("Roof.heliora")};
    Click(1057);
    Click(1021);
    EXPECT_EQ(prompts.folders.back(), dir.string());
}

TEST_F(MainDialogTest, LeavingWithUnsavedChangesAsksFirst) {
    Start();
    dialog->show();
    dialog->reject();  // nothing changed: no question
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(prompts.saveQuestions.empty());

    Start();
    dialog->show();
    // Text not yet taken already counts as a change, so leaving right after typing still asks.
    Type(1088, "Typed, not yet taken");
    prompts.saveAnswers = {Prompts::SaveChoice::kCancel};
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(prompts.saveQuestions, std::vector<std::u16string>{u"Untitled"});
    EXPECT_TRUE(prompts.messages.empty()) << "the fields are taken without messages";

    Type(1037, "Farm");
    prompts.saveAnswers = {Prompts::SaveChoice::kSave};
    prompts.fileAnswers = {Path("Farm.heliora")};
    // OK asks the same question as cancelling does. The window closes only after the save has gone
    // through.
    Click(1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(prompts.saveQuestions.back(), u"Farm.heliora");
    CProjectData saved;
    ASSERT_TRUE(saved.ReadFile(Path("Farm.heliora")).m_bOk);
    EXPECT_EQ(saved.m_AParam.m_strSiteName, u"Typed, not yet taken");

    // Saving that is cancelled keeps the window open.
    Start();
    dialog->show();
    Type(1037, "Barn");
    prompts.saveAnswers = {Prompts::SaveChoice::kSave};
    prompts.fileAnswers = {std::nullopt};
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(MainDialogTest, OpensTheProjectNamedOnTheCommandLine) {
    Start();
    Type(1037, "Named");
    Type(1088, "Named site");
    prompts.fileAnswers = {Path("named.heliora")};
    Click(1057);

    const QString current = QDir::currentPath();
    // The working folder belongs to the whole process and a relative argument is resolved against
    // it. It is put back before the first assertion, so a failure cannot leave later tests in a
    // folder that has been removed.
    QDir::setCurrent(QString::fromStdString(dir.string()));
    const std::optional<std::string> argument = CHelioraApp::ParseArguments({"heliora", "named.heliora"}).m_project;
    QDir::setCurrent(current);
    ASSERT_TRUE(argument);
    EXPECT_EQ(*argument, Path("named.heliora"));
    EXPECT_FALSE(CHelioraApp::ParseArguments({"heliora"}).m_project);
    EXPECT_EQ(CHelioraApp::ParseArguments({"heliora", "--help"}).m_kind, StartRequest::kHelp);
    EXPECT_EQ(CHelioraApp::ParseArguments({"heliora", "--version"}).m_kind, StartRequest::kVersion);
    EXPECT_EQ(CHelioraApp::ParseArguments({"heliora", "--bogus"}).m_kind, StartRequest::kBadUsage);

    Start();
    dialog->OpenProject(*argument);
    EXPECT_EQ(Shown(1088), "Named site");
    EXPECT_EQ(dialog->windowTitle(), "Solar Position Calculator — named.heliora");
    dialog->show();
    dialog->reject();
    EXPECT_TRUE(prompts.saveQuestions.empty()) << "an opened project holds nothing unsaved";
}

TEST_F(MainDialogTest, EveryFieldHasTheNameOfItsLabel) {
    Start();
    std::set<QString> names;
    for (const QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        // An editable combo box holds a line edit of its own, which would otherwise be counted as
        // a separate field.
        if (qobject_cast<QComboBox*>(edit->parentWidget())) continue;
        EXPECT_FALSE(edit->accessibleName().isEmpty()) << edit->objectName().toStdString();
        names.insert(edit->accessibleName());
    }
    // A set drops duplicates, so two fields sharing one name would bring the count below 13.
    EXPECT_EQ(names.size(), 13u);
    EXPECT_EQ(dialog->Controls().Control(1002)->accessibleName(), "Latitude degrees");
    EXPECT_EQ(dialog->Controls().Control(1003)->accessibleName(), "Latitude minutes");
    EXPECT_EQ(dialog->Controls().Control(1037)->accessibleName(), "Project name");
}

TEST_F(MainDialogTest, ResolutionChangeLaysTheChartOutAnew) {
    Start();
    EXPECT_EQ(dialog->ChartWindow().geometry(), QRect(30, 30, 810, 390));
    SetScreenLogicalDpiSource([] { return 144; });
    dialog->OnDpiChanged();
    // The resolution source is shared by the whole process, so it is reset before the checks and
    // does not reach later tests.
    SetScreenLogicalDpiSource(nullptr);
    const QRect moved = dialog->ChartWindow().geometry();
    EXPECT_NE(moved, QRect(30, 30, 810, 390)) << "margins scale with the resolution";
    const Rect client = dialog->Workspace().m_chart.m_rcClient;
    // The chart's drawing area must follow the new window size, staying four pixels smaller in
    // each direction.
    EXPECT_EQ(client.Width(), moved.width() - 4);
    EXPECT_EQ(client.Height(), moved.height() - 4);
}

TEST(NumericLocale, TheWindowsWriteNumbersWithAPoint) {
    // The suite runs once more under de_DE.UTF-8: the application object must not hand
    // that locale's decimal comma to printf or to Qt's number formatting.
    EXPECT_TRUE(NumbersUseCLocale());
    // QLocale() is the default locale that the window code formats with; under a German default
    // this would read 2,51.
    EXPECT_EQ(QLocale().toString(2.51), "2.51");
}

TEST(AboutDialog, FortyOneRowsInAFixedWindow) {
    CResources resources;
    resources.CreateObjects();
    CAboutDlg about(resources, nullptr);
    EXPECT_EQ(about.windowTitle(), "About Heliora");
    EXPECT_EQ(about.TextWindow()->geometry(), QRect(30, 80, 720, 660));
    const QStringList lines = CAboutWnd::Lines();
    // Stops the test on a wrong count, since fixed rows are read next.
    ASSERT_EQ(lines.size(), 41);
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_TRUE(lines[2].contains("Solar Position Algorithm for Solar Radiation Applications"));
    for (const QString& line : lines) EXPECT_LE(line.size(), 93);
    // grab() paints the widget into an image, so the drawing code runs without the window being
    // shown.
    EXPECT_EQ(about.TextWindow()->grab().size(), QSize(720, 660));
}

}  // namespace
