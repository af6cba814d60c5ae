// The progress control, the progress window and month and year runs on a worker thread.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTest>

#include "app/yield_progress_dlg.h"
#include "platform/background_run.h"
#include "platform/text_progress_ctrl.h"
#include "project/project_data.h"
#include "yield/yield_validation.h"

namespace {

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    // Qt drops a filter when the filtering object is destroyed, so the counter may go before the
    // widget it watches.
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // false passes the event on to the widget; true would swallow the paint and the bar would
        // not be drawn.
        return false;
    }
    int paints = 0;
};

TEST(TextProgressCtrl, RepaintsWhenTheFilledWidthOrTheTextChanges) {
    QWidget parent;
    CTextProgressCtrl bar(&parent);
    bar.setGeometry(0, 0, 324, 23);
    parent.show();
    // Delivers the paints caused by showing the window before the counter is attached, so the
    // count starts at 0.
    QApplication::processEvents();
    PaintCounter counter(bar);

    // SetPos returns the position before the call and paints at once: the count is read without
    // running the event loop in between.
    EXPECT_EQ(bar.SetPos(0), 0);
    EXPECT_EQ(counter.paints, 1) << "the first position always repaints";
    bar.SetPos(0);
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(bar.SetPos(1), 0) << "the previous position";
    EXPECT_EQ(counter.paints, 2) << "1 % of 324 pixels: 3 pixels filled";
    bar.resize(200, 23);
    QApplication::processEvents();
    // The resize may paint by itself, so the count is taken anew. The position then stays at 1,
    // and the repaint comes only because the bar's width has changed.
    const int afterResize = counter.paints;
    bar.SetPos(1);
    EXPECT_EQ(counter.paints, afterResize + 1) << "the first position after a resize repaints";

    bar.SetWindowText("Busy");
    bar.SetWindowText("Busy");
    // A change of text is painted from the event loop, so events have to run before counting. The
    // total is one paint for the position and one for the text.
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, afterResize + 2) << "the same text twice repaints once";
    EXPECT_EQ(bar.GetWindowText(), "Busy");
}

TEST(TextProgressCtrl, ColoursOfTheEmptyAndTheFilledBar) {
    QWidget parent;
    CTextProgressCtrl bar(&parent);
    bar.setGeometry(0, 0, 200, 20);
    const QPalette& palette = bar.palette();
    EXPECT_EQ(bar.m_crBar, palette.color(QPalette::Highlight));
    EXPECT_EQ(bar.m_crBack, palette.color(QPalette::Base));
    // The text takes the opposite colour of what lies under it, so it stays readable where the
    // edge of the filled part crosses it.
    EXPECT_EQ(bar.m_crTextOnBack, bar.m_crBar);
    EXPECT_EQ(bar.m_crTextOnBar, bar.m_crBack);
    bar.SetPos(0);
    EXPECT_EQ(bar.grab().toImage().pixelColor(2, 2), bar.m_crBack) << "0 %: all empty";
    bar.SetPos(100);
    // The far corner of the 200 × 20 bar, the last part to be filled. grab renders the widget by
    // itself, so the parent need not be shown.
    EXPECT_EQ(bar.grab().toImage().pixelColor(197, 17), bar.m_crBar) << "100 %: all filled";
    bar.SetPos(50);
    // Half of 200 pixels is 100, so x = 2 lies in the filled part and x = 197 in the empty one.
    const QImage half = bar.grab().toImage();
    EXPECT_EQ(half.pixelColor(2, 2), bar.m_crBar);
    EXPECT_EQ(half.pixelColor(197, 2), bar.m_crBack);
}

TEST(YieldProgressDlg, CancelEscAndTheCloseBoxAskTheRunToStop) {
    QWidget owner;
    owner.setGeometry(100, 100, 600, 400);
    CYieldProgressDlg progress;
    // Set before the window is opened, which centres itself on this owner.
    progress.m_pOwner = &owner;
    int stops = 0;
    progress.OpenForRun([&] { ++stops; });
    ASSERT_TRUE(progress.m_bOpen);
    QDialog* window = progress.Window();
    EXPECT_EQ(window->windowTitle(), " Yield Calcualtion Progress");
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    // Two pixels of tolerance allow for the rounding of halves in both rectangles.
    EXPECT_NEAR(window->geometry().center().x(), owner.geometry().center().x(), 2) << "centred on its owner";
    EXPECT_NEAR(window->geometry().center().y(), owner.geometry().center().y(), 2);
    progress.Create(&owner);  // open already: nothing
    EXPECT_EQ(progress.Window(), window);

    progress.ShowPosition(45);
    EXPECT_EQ(progress.Progress()->m_nPos, 45);
    // The button, Esc and the close box each pass the request on, so three of them count 3 even
    // though the first has already set m_bCancel. None of them closes the window.
    progress.Controls().Get<QAbstractButton>(2)->click();
    QTest::keyClick(window, Qt::Key_Escape);
    window->close();
    EXPECT_EQ(stops, 3);
    EXPECT_TRUE(progress.m_bCancel);
    EXPECT_TRUE(progress.m_bOpen) << "the window stays until the run ends";

    progress.CloseAfterRun();
    EXPECT_FALSE(progress.m_bOpen);
    // A late cancel must not reach the stop function, which belongs to a run that has ended.
    progress.OnCancel();
    EXPECT_EQ(stops, 3) << "no run to stop any more";
}

// The progress window as a run sees it; asks to stop once a position is reached.
class FakeRunWindow : public IRunProgressWindow {
public:
    void OpenForRun(std::function<void()> requestStop) override {
        ++opened;
        stop = std::move(requestStop);
    }
    void ShowPosition(int position) override {
        positions.push_back(position);
        // Asks from inside the report and asks again at each later position, so the stop function
        // has to bear repeated calls. OpenForRun must come first, because calling an empty
        // std::function throws. A stopAt of 0 never stops.
        if (stopAt > 0 && position >= stopAt) stop();
    }
    void CloseAfterRun() override { ++closed; }

    int opened = 0, closed = 0;
    int stopAt = 0;
    std::vector<int> positions;
    std::function<void()> stop;
};

class BackgroundRunTest : public testing::Test {
protected:
    BackgroundRunTest() {
        CProjectData project;
        project.m_AParam.m_date.m_nYear = 2020;
        // Months count from zero: this is January, with 31 days.
        project.m_AParam.m_date.m_nMonth = 0;
        project.m_AParam.m_date.m_nDay = 15;
        project.m_YParam.m_nRows = 3;
        project.m_YParam.m_bRowShading = 1;
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(ValidateYieldInputs(project.m_AParam, project.m_RParam, project.m_YParam).Ok());
        inputs = {project.m_AParam, project.m_RParam, project.m_YParam, project.m_aCurveSamples[CURVE_HORIZON]};
    }

    YieldInputs inputs;
    FakeRunWindow window;
};

TEST_F(BackgroundRunTest, AYearOnTheWorkerEqualsTheDirectRun) {
    // Without a progress object the run stays on this thread and reports nothing; it is the
    // reference for the run on the worker.
    const std::optional<YieldResult> direct = CYieldCalc(inputs).RunYearYield(nullptr);
    const std::optional<YieldResult> background = RunInBackground(
        [this](IYieldProgress* progress) { return CYieldCalc(inputs).RunYearYield(progress); }, window);
    ASSERT_TRUE(direct && background);
    // Compared without a tolerance: the same calculation on the same inputs must give the same
    // bits, whichever thread it runs on.
    EXPECT_EQ(background->m_dYield, direct->m_dYield);
    EXPECT_EQ(background->m_adRaw, direct->m_adRaw);
    EXPECT_EQ(background->m_adPower, direct->m_adPower);
    EXPECT_EQ(background->m_adShadingLimit, direct->m_adShadingLimit);
    EXPECT_EQ(window.opened, 1);
    EXPECT_EQ(window.closed, 1);
    // A year counts 365 positions here, although 2020 is a leap year.
    EXPECT_EQ(window.positions.size(), 365u) << "every position arrives before the run returns";
    EXPECT_EQ(window.positions.back(), 100);
}

TEST_F(BackgroundRunTest, AMonthOfThirtyOneDaysReportsInThreePercentSteps) {
    RunInBackground([this](IYieldProgress* progress) { return CYieldCalc(inputs).RunMonthYield(progress); }, window);
    ASSERT_EQ(window.positions.size(), 31u);
    EXPECT_EQ((std::vector<int>(window.positions.begin(), window.positions.begin() + 4)), (std::vector<int>{3, 6, 9, 12}));
    // Day × 100 / 31 in whole numbers. The first four also fit steps of three; the fifth, 500 / 31
    // = 16 and not 15, is the first to tell the two apart.
    EXPECT_EQ(window.positions[4], 16) << "5 × 100 / 31";
    EXPECT_EQ(window.positions.back(), 100);
}

TEST_F(BackgroundRunTest, AStoppedRunReturnsNothing) {
    // 3 × 100 / 365 is 0 and 4 × 100 / 365 is 1, so the request comes with the fourth report.
    window.stopAt = 1;  // the fourth day of 365
    const std::optional<YieldResult> result = RunInBackground(
        [this](IYieldProgress* progress) { return CYieldCalc(inputs).RunYearYield(progress); }, window);
    EXPECT_FALSE(result);
    // The worker may finish more days before it sees the request, so the exact number is not
    // fixed, only that the year was not completed.
    EXPECT_LT(window.positions.size(), 365u);
    EXPECT_EQ(window.closed, 1);
}

}  // namespace
