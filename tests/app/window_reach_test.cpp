// Every window fits the screen it opens on, every control is reached by Tab and scrolled
// into view, named for a screen reader, and the buttons' Alt+letters differ. ctest runs
// these cases on several screens and scales (tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QApplication>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <set>

#include "app/about_dlg.h"
#include "main_window_fixture.h"
#include "platform/chart_view.h"
#include "platform/dialog_builder.h"

namespace {

class WindowReachTest : public MainWindowFixture {
protected:
    // A tool window opens beside its owner, over none of it, where the screen has room for both.
    static void BesideWhereThereIsRoom(const QWidget& owner, const QWidget& tool) {
        const QRect available = owner.screen()->availableGeometry();
        const QSize both(owner.frameGeometry().width() + tool.frameGeometry().width(),
                         std::max(owner.frameGeometry().height(), tool.frameGeometry().height()));
        if (both.width() > available.width()) return;
        EXPECT_FALSE(owner.frameGeometry().intersects(tool.frameGeometry()))
            << tool.windowTitle().toStdString() << " at " << tool.x() << "," << tool.y() << " " << tool.frameGeometry().width()
            << "x" << tool.frameGeometry().height() << " over its owner at " << owner.frameGeometry().x() << ","
            << owner.frameGeometry().y() << " " << owner.frameGeometry().width() << "x" << owner.frameGeometry().height();
    }

    // A control kept in view beside the page's view: whole within the scroll area, clear of
    // its scroll bars, and over no part of the view.
    static bool InItsStrip(const QScrollArea& scroll, const QWidget& control) {
        if (control.parentWidget() != &scroll) return false;
        QRect inside = scroll.rect();
        // (The scroll bars stand in containers of their own: their places in the scroll area.)
        const QScrollBar* vertical = scroll.verticalScrollBar();
        const QScrollBar* horizontal = scroll.horizontalScrollBar();
        if (vertical->isVisible()) inside.setRight(vertical->mapTo(&scroll, QPoint(0, 0)).x() - 1);
        if (horizontal->isVisible()) inside.setBottom(horizontal->mapTo(&scroll, QPoint(0, 0)).y() - 1);
        return inside.adjusted(-1, -1, 1, 1).contains(control.geometry()) &&
               !scroll.viewport()->geometry().intersects(control.geometry());
    }

    // The window lies within the screen's free area, every focusable control of it is
    // reached by Tab and is then whole in view, and each has a name.
    static void CheckWindow(QWidget& window) {
        SCOPED_TRACE(window.windowTitle().toStdString());
        // The window's picture for the eye, where the run asks for them.
        if (const QString folder = qEnvironmentVariable("HELIORA_SCREENSHOT_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            window.grab().save(QDir(folder).filePath(window.windowTitle().trimmed() + QStringLiteral(".png")));
        }
        const QRect available = window.screen()->availableGeometry();
        EXPECT_TRUE(available.contains(window.geometry())) << "window " << window.geometry().x() << ","
                                                           << window.geometry().y() << " " << window.width() << "×"
                                                           << window.height();
        const auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("page-scroll"));
        ASSERT_NE(scroll, nullptr);
        const QWidget* viewport = scroll->viewport();

        // (Of a group of radio buttons Tab reaches the checked one; the arrows move on.)
        std::set<QWidget*> focusable;
        for (QWidget* widget : scroll->widget()->findChildren<QWidget*>()) {
            const auto* radio = qobject_cast<QRadioButton*>(widget);
            if (widget->isVisibleTo(&window) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
                !widget->focusProxy() && (!radio || radio->isChecked()))
                focusable.insert(widget);
        }
        ASSERT_FALSE(focusable.empty());

        window.activateWindow();
        QApplication::setActiveWindow(&window);
        (*focusable.begin())->setFocus(Qt::TabFocusReason);
        std::set<QWidget*> reached;
        for (size_t step = 0; step < 2 * focusable.size() + 2; ++step) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << "step " << step;
            QApplication::processEvents();
            // (A control that runs a pixel past its template's edge is whole where the page ends.)
            const QWidget* page = scroll->widget();
            if (page->isAncestorOf(focus)) {
                const QRect onPage = QRect(focus->mapTo(page, QPoint(0, 0)), focus->size()) & page->rect();
                const QRect shown = onPage.translated(page->mapTo(viewport, QPoint(0, 0)));
                // Whole in view (to a pixel of rounding at a fractional scale), or as much of it as
                // the view can hold.
                const bool larger = shown.width() > viewport->width() || shown.height() > viewport->height();
                const QRect view = viewport->rect().adjusted(-1, -1, 1, 1);
                EXPECT_TRUE(view.contains(shown) || (larger && view.intersects(shown)))
                    << focus->objectName().toStdString() << " not in view: " << shown.x() << "," << shown.y() << " "
                    << shown.width() << "x" << shown.height() << " in " << viewport->width() << "x" << viewport->height();
            } else {
                // A control kept in view in its own strip beside the page's view.
                EXPECT_TRUE(InItsStrip(*scroll, *focus))
                    << focus->objectName().toStdString() << " at " << focus->x() << "," << focus->y() << " "
                    << focus->width() << "x" << focus->height() << " in " << scroll->width() << "x" << scroll->height()
                    << ", view at " << scroll->viewport()->x() << "," << scroll->viewport()->y() << " "
                    << scroll->viewport()->width() << "x" << scroll->viewport()->height();
            }
            reached.insert(focus);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(focus);
            ASSERT_NE(accessible, nullptr);
            EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty())
                << focus->metaObject()->className() << " " << focus->objectName().toStdString() << " has no name";
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        for (QWidget* widget : focusable)
            EXPECT_TRUE(reached.count(widget)) << widget->objectName().toStdString() << " never reached by Tab";

        // Alt+letters: no two buttons of the window share one.
        std::set<QChar> letters;
        for (const QAbstractButton* button : scroll->widget()->findChildren<QAbstractButton*>()) {
            const qsizetype at = button->text().indexOf('&');
            if (at < 0 || at + 1 >= button->text().size()) continue;
            EXPECT_TRUE(letters.insert(button->text()[at + 1].toLower()).second) << button->text().toStdString();
        }
    }
};

TEST_F(WindowReachTest, EveryWindowFitsAndEveryControlIsReachable) {
    main.show();
    Settle();
    CheckWindow(main);
    main.Controls().Get<QAbstractButton>(1029)->click();
    main.Controls().Get<QAbstractButton>(1045)->click();
    Settle();
    CheckWindow(*main.YieldDialog().Window());
    BesideWhereThereIsRoom(main, *main.YieldDialog().Window());
    main.YieldDialog().Controls().Get<QAbstractButton>(1129)->click();
    Settle();
    CheckWindow(*main.YieldDialog().m_dlgWeather.Window());
    CheckWindow(*main.RefractionDialog().Window());
    main.RefractionDialog().Controls().Get<QAbstractButton>(1111)->click();
    Settle();
    CheckWindow(*main.RefractionDialog().m_dlgArc.Window());
    CAboutDlg about(main.Workspace().m_resources, &main);
    about.show();
    Settle();
    CheckWindow(about);
}

TEST(ToolWindowPlace, BesideItsOwnerElseWhereItHidesTheLeastOfTheChart) {
    const QRect owner(500, 100, 880, 800);  // frame, with its chart at (530, 140) 810 × 390
    const QRect chart(530, 140, 810, 390);
    struct Case {
        QSize screen, frame;
        QPoint expected;
        const char* where;
    };
    for (const Case& c : {Case{{1920, 1080}, {400, 300}, {1380, 100}, "right"},
                          Case{{1600, 1080}, {400, 300}, {100, 100}, "left: no room right"},
                          Case{{1400, 1080}, {600, 150}, {500, 900}, "below: no room either side"},
                          Case{{1366, 768}, {896, 734}, {0, 34}, "over the owner, hiding the least of its chart"}}) {
        const QRect available(QPoint(0, 0), c.screen);
        const QPoint at = PlaceBeside(owner.intersected(available), c.frame, chart, available);
        EXPECT_EQ(at, c.expected) << c.where;
        EXPECT_TRUE(available.contains(QRect(at, c.frame))) << c.where;
    }
}

// (On the suite's own screen, where every window fits.)
using ToolWindowPlaceTest = MainWindowFixture;

TEST_F(ToolWindowPlaceTest, AToolWindowReopensWhereItWasClosed) {
    main.show();
    Settle();
    main.Controls().Get<QAbstractButton>(1045)->click();
    Settle();
    QWidget* window = main.RefractionDialog().Window();
    window->move(window->pos() + QPoint(-37, 23));
    const QPoint moved = window->pos();
    main.RefractionDialog().OnClose();
    Settle();
    main.Controls().Get<QAbstractButton>(1045)->click();
    Settle();
    EXPECT_EQ(main.RefractionDialog().Window()->pos(), moved);
}

// The command buttons and the result line stay in view whatever part of the page shows.
TEST_F(WindowReachTest, CommandButtonsAndResultsStayInView) {
    main.show();
    Settle();
    main.Controls().Get<QAbstractButton>(1029)->click();
    Settle();
    main.YieldDialog().Controls().Get<QAbstractButton>(1129)->click();
    Settle();
    struct Kept {
        const DialogControls& controls;
        QWidget& window;
        std::vector<int> ids;
    };
    CYieldDlg& yield = main.YieldDialog();
    CWeatherDlg& weather = yield.m_dlgWeather;
    for (const Kept& k : {Kept{main.Controls(), main, {1009, 1029, 1045, 1010, 1061, 1}},
                          Kept{yield.Controls(), *yield.Window(), {1084, 1036, 1085, 1035, 1039, 1040, 1044, 1129, 1034}},
                          Kept{weather.Controls(), *weather.Window(), {2011, 2008, 2009, 2010}}}) {
        auto* scroll = k.window.findChild<QScrollArea*>(QStringLiteral("page-scroll"));
        ASSERT_NE(scroll, nullptr);
        // At the page's start and at its end, both ways.
        for (const int end : {0, 1}) {
            for (QScrollBar* bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()})
                bar->setValue(end ? bar->maximum() : bar->minimum());
            for (const int id : k.ids) {
                QWidget* control = k.controls.Control(id);
                // On the page where it all shows; else in a strip of their own, over none of it.
                if (scroll->widget()->isAncestorOf(control)) {
                    const QRect shown(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
                    EXPECT_TRUE(scroll->viewport()->rect().adjusted(-1, -1, 1, 1).contains(shown))
                        << k.window.windowTitle().toStdString() << " " << id << " at " << shown.x() << "," << shown.y();
                } else {
                    EXPECT_TRUE(InItsStrip(*scroll, *control)) << k.window.windowTitle().toStdString() << " " << id;
                }
            }
            // None of them hides another.
            for (size_t a = 0; a < k.ids.size(); ++a)
                for (size_t b = a + 1; b < k.ids.size(); ++b)
                    EXPECT_FALSE(k.controls.Control(k.ids[a])->geometry().intersects(k.controls.Control(k.ids[b])->geometry()))
                        << k.window.windowTitle().toStdString() << " " << k.ids[a] << " over " << k.ids[b];
        }
    }
}

}  // namespace
