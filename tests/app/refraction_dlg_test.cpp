/*
 * Opens the refraction dialog with the main dialog's button 1045, works its controls by number and
 * checks the texts, curves and project values that follow. Opening posts a Calculate, so a test
 * lets it run before it reads the chart. The results meet in shared state: the project's m_RParam,
 * the chart's curve arrays and the recorded prompts. Closing and reopening are judged by m_bOpen
 * together with the number of ToolDialog children left under the main dialog.
 */
#include "app/refraction_dlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "main_window_fixture.h"
#include "project/project_data.h"

namespace fs = std::filesystem;

namespace {

// The refraction dialog as the main dialog opens it, driven through its controls.
class RefractionDialogTest : public MainWindowFixture {
protected:
    CRefractionDlg& Dialog() { return main.RefractionDialog(); }
    CProjectData& Project() { return main.Workspace().m_project; }
    // Clicks the main dialog's "Refraction" and lets the posted Calculate run.
    void Open() {
        main.Controls().Get<QAbstractButton>(1045)->click();
        Settle();
    }
    void Click(int id) { Dialog().Controls().Get<QAbstractButton>(id)->click(); }
    void Type(int id, const QString& text) { Dialog().Controls().Get<QLineEdit>(id)->setText(text); }
    // Returns the chart's live array, so a test that compares before and after has to copy it
    // first.
    const std::array<double, 91>& Transmission() {
        return Dialog().m_wndChart.m_aCurves[CRefrCurveWnd::kTransmission].m_adValue;
    }
    // findChildren searches the whole tree below the main dialog, so the calculator counts as well
    // as the dialog that opens it.
    int ToolDialogs() const { return static_cast<int>(main.findChildren<ToolDialog*>().size()); }
};

TEST_F(RefractionDialogTest, OpeningFillsTheChartAtOnce) {
    EXPECT_TRUE(main.Controls().Control(1045)->isEnabled());
    Open();
    ASSERT_TRUE(Dialog().m_bOpen);
    EXPECT_EQ(Dialog().Window()->windowTitle(), " Refraction");
    EXPECT_EQ(Dialog().Controls().Get<QLineEdit>(1033)->text(), "1.520");
    EXPECT_NEAR(Transmission()[0], 0.999907, 5e-7) << "the default stack at normal incidence";
    // The curve holds the angle divided by 90: 28.5258 / 90 is about 0.317, in the last of the 91
    // entries.
    EXPECT_NEAR(Dialog().m_wndChart.m_aCurves[CRefrCurveWnd::kPhiCell].m_adValue[90], 28.5258 / 90, 1e-6);
    EXPECT_TRUE(prompts.messages.empty());

    main.Controls().Get<QAbstractButton>(1045)->click();  // open already: nothing happens
    Settle();
    EXPECT_EQ(ToolDialogs(), 1);
}

TEST_F(RefractionDialogTest, BadIndicesBeepAndReportInOrderAndKeepTheCurves) {
    Open();
    // A copy, since a reference would compare the array with itself after Calculate.
    const std::array<double, 91> before = Transmission();
    Type(1033, "abc");
    Type(1037, "9");
    // Set to zero here so that the count covers Calculate alone: one beep for each of the two
    // refused fields.
    prompts.beeps = 0;
    Click(1047);
    EXPECT_EQ(prompts.beeps, 2);
    EXPECT_EQ(prompts.Texts(), (std::vector<std::u16string>{u"1.0 <= Panel Refraction index <= 5.0",
                                                            u"1.0 <= Cell Refraction index <= 5.0"}));
    EXPECT_EQ(Transmission(), before);
    // "abc" parses to 0.0, which is below 1.0; it is refused but still stored in the project.
    EXPECT_EQ(Project().m_RParam.m_dPanelIndex, 0.0) << "the parsed number stays";
}

TEST_F(RefractionDialogTest, CoatingClickTakesTheInputsOnly) {
    Open();
    const std::array<double, 91> before = Transmission();
    Click(1048);
    EXPECT_EQ(Project().m_RParam.m_bPanelArc, 0);
    // The click changes m_bPanelArc in the project at once, while the curves wait for the next
    // Calculate.
    EXPECT_EQ(Transmission(), before);
    // Enter runs Calculate: now without the front coating.
    QTest::keyClick(Dialog().Controls().Get<QLineEdit>(1033), Qt::Key_Return);
    EXPECT_LT(Transmission()[0], 0.97);
}

TEST_F(RefractionDialogTest, CalculatorOpensOnceAndClosesWithTheDialog) {
    Open();
    Click(1111);
    Click(1111);
    ASSERT_TRUE(Dialog().m_dlgArc.m_bOpen);
    // Two windows are the dialog and one calculator: the second click on 1111 added none.
    EXPECT_EQ(ToolDialogs(), 2);
    EXPECT_EQ(Dialog().m_dlgArc.Controls().Get<QLineEdit>(1116)->text(), "46.439") << "computed on opening";
    Click(1049);
    Settle();
    EXPECT_FALSE(Dialog().m_bOpen);
    EXPECT_FALSE(Dialog().m_dlgArc.m_bOpen);
    EXPECT_EQ(ToolDialogs(), 0);
}

TEST_F(RefractionDialogTest, EscClosesAndTheButtonBringsItBack) {
    Open();
    Click(1111);
    QTest::keyClick(Dialog().m_dlgArc.Window(), Qt::Key_Escape);
    EXPECT_FALSE(Dialog().m_dlgArc.m_bOpen);
    // Esc in the calculator has closed only the calculator; the dialog needs an Esc of its own.
    QTest::keyClick(Dialog().Window(), Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(Dialog().m_bOpen);
    Open();
    EXPECT_TRUE(Dialog().m_bOpen);
    EXPECT_EQ(ToolDialogs(), 1);
    EXPECT_EQ(Dialog().m_wndChart.m_pHost != nullptr, true);
}

// Enter calculates and keeps the calculator open; Esc closes it, keeping what was typed.
TEST_F(RefractionDialogTest, TheCalculatorCalculatesOnEnterAndKeepsWhatWasTypedWhenClosedByEsc) {
    Open();
    const CARCDlg& arc = Dialog().m_dlgArc;
    Click(1111);
    // Used only until the calculator closes; after reopening, the field is looked up again by its
    // number.
    auto* aoi = arc.Controls().Get<QLineEdit>(1095);
    aoi->setText("30");
    QTest::keyClick(aoi, Qt::Key_Return);
    Settle();
    ASSERT_TRUE(arc.m_bOpen);
    EXPECT_EQ(arc.m_calc.m_nAoi, 30) << "computed for it";
    aoi->setText("60");
    QTest::keyClick(aoi, Qt::Key_Escape);
    Settle();
    ASSERT_FALSE(arc.m_bOpen);
    Click(1111);
    EXPECT_EQ(arc.Controls().Get<QLineEdit>(1095)->text(), "60");
    // 60 was typed but never entered before Esc, so m_nAoi was last computed for 30; opening the
    // calculator computes from the kept text.
    EXPECT_EQ(arc.m_calc.m_nAoi, 60) << "and computed for it";
    arc.Controls().Get<QAbstractButton>(1)->click();
    Settle();
    EXPECT_FALSE(arc.m_bOpen) << "Close closes";
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(RefractionDialogTest, ThermalLabelsFromTheStart) {
    // Set before Open, because the labels have to be right without any further step in the dialog.
    Project().m_YParam.m_nSystemType = 1;
    Open();
    EXPECT_EQ(Dialog().Controls().Get<QLabel>(1126)->text(), "Air");
    EXPECT_EQ(Dialog().Controls().Get<QAbstractButton>(1058)->text().remove('&'), " Air");
    EXPECT_EQ(Dialog().Controls().Get<QLabel>(1127)->text(), "Air");
}

TEST_F(RefractionDialogTest, MainWindowSavesOpensAndClosesWithIt) {
    Open();
    Type(1033, "1.600");
    // Control numbers belong to their window: 1037 is the project's name here and the cell index
    // in the refraction dialog.
    main.Controls().Get<QLineEdit>(1037)->setText("Glass");
    const std::string path = (dir / "glass.heliora").string();
    prompts.fileAnswers = {path};
    main.Controls().Get<QAbstractButton>(1057)->click();
    CProjectData saved;
    ASSERT_TRUE(saved.ReadFile(path).m_bOk);
    EXPECT_EQ(saved.m_RParam.m_strPanelIndex, u"1.600") << "saving takes the refraction dialog's inputs";

    // This edit is never saved, so the 1.600 seen after opening can only come from the file.
    Type(1033, "1.700");
    prompts.fileAnswers = {path};
    main.Controls().Get<QAbstractButton>(1056)->click();
    EXPECT_EQ(Dialog().Controls().Get<QLineEdit>(1033)->text(), "1.600") << "an opened project shows in the dialog";

    main.show();
    main.reject();
    Settle();
    EXPECT_FALSE(Dialog().m_bOpen) << "closing the main window closes the tool windows";
    EXPECT_EQ(ToolDialogs(), 0);
}

TEST_F(RefractionDialogTest, ResolutionChangeLaysTheChartOutAnew) {
    Open();
    const std::array<double, 91> curves = Transmission();
    EXPECT_EQ(Dialog().m_wndChart.m_rcClient, (Rect{0, 0, 530, 578}));
    SetScreenLogicalDpiSource([] { return 144; });
    Dialog().DpiChanged();
    // The source is shared by the whole process, so it is put back before the checks.
    SetScreenLogicalDpiSource(nullptr);
    // The plot grows to 1.4 × 450 = 630 pixels; the curves stay.
    EXPECT_EQ(Dialog().m_wndChart.m_layout.m_nPlotWidth, 630);
    // 630 + 112 + 4 - 4 = 742 pixels. The earlier 530 is 450 + 2 × 40, and 1.4 × 40 gives the 56.
    EXPECT_EQ(Dialog().m_wndChart.m_rcClient.Width(), 630 + 2 * 56 + 4 - 4);
    EXPECT_EQ(Transmission(), curves);
}

}  // namespace
