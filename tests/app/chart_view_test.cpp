/*
 * Drives a chart view through synthetic mouse events, an off-screen grab, PDF printing and file
 * export, then checks the chart's state, the pixels and the written bytes. Each test gets a new
 * view from the fixture, while canned prompt answers stand in for the file dialogs. View
 * coordinates include a 2-pixel edge that the chart's client coordinates leave out.
 */
#include "platform/chart_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "fake_prompts.h"
#include "sun_chart_fixture.h"

namespace {

class ChartViewTest : public testing::Test, public SunChartFixture {
protected:
    ChartViewTest() : view(chart, &parent) {
        parent.resize(870, 600);
        view.Create(window);
    }

    QWidget parent;
    // Declared after the parent, so it is destroyed first and has left the parent's child list
    // before the parent deletes its remaining children.
    ChartView view;
};

TEST_F(ChartViewTest, PlacesTheWindowAndItsClientArea) {
    EXPECT_EQ(view.geometry(), QRect(30, 30, 810, 390));
    // The edge takes 2 pixels on each side: 810 − 4 = 806 and 390 − 4 = 386.
    EXPECT_EQ(chart.m_rcClient, (Rect{0, 0, 806, 386}));
    EXPECT_EQ(chart.m_pHost, &view);
}

TEST_F(ChartViewTest, MouseDragsTheCursor) {
    // Client point (10, 200) lies 2 pixels inside the sunken edge.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(12, 202));
    EXPECT_TRUE(chart.m_bDragVert);
    // A drag move names no button as its cause but lists the left one as held. sendEvent delivers
    // it at once, so the cursor can be checked on the next line: 302 − 2 = 300.
    QMouseEvent move(QEvent::MouseMove, QPointF(302, 202), QPointF(302, 202), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&view, &move);
    EXPECT_EQ(chart.m_ptVertA.x, 300);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(302, 202));
    EXPECT_FALSE(chart.m_bDragVert);
}

TEST_F(ChartViewTest, PaintsTheChartOnWhite) {
    const QImage picture = view.grab().toImage();
    // Stops the test on a wrong size, because the pixel positions below hold only for this one.
    ASSERT_EQ(picture.size(), QSize(810, 390));
    EXPECT_EQ(picture.pixelColor(400, 200), QColor(Qt::white));
    // The azimuth axis: black at the origin's row, 2 pixels of edge further in.
    EXPECT_EQ(picture.pixelColor(2 + 200, 2 + 330), QColor(Qt::black));
    EXPECT_FALSE(chart.m_bScreen) << "set only while painting";
}

}  // namespace

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include "platform/printing.h"

namespace {

TEST_F(ChartViewTest, PrintsOnePageWithThePrintedParts) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("page.pdf"));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QStringLiteral("Solar Position.pdf"));
    ASSERT_TRUE(CPrinting::PrintOnPrinter(chart, printer));
    QFile file(dir.filePath("page.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    // The character after "/Page" keeps the page tree's "/Type /Pages" entry out of the count.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
}

}  // namespace

TEST_F(ChartViewTest, ExportWritesTheFormatOfTheFileName) {
    namespace fs = std::filesystem;
    // mkdtemp overwrites the X's in place, so this must be a writable array.
    char pattern[] = "/tmp/heliora-export-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    FakePrompts prompts;
    view.EnableExport(prompts, 2, [&] { return dir.string(); }, u"Sun Paths");
    struct Case {
        const char* name;
        std::string head;
    };
    // The upper-case ending checks that the format is chosen regardless of case.
    for (const Case& c : {Case{"chart.png", "\x89PNG"}, Case{"chart.SVG", "<?xml"}, Case{"chart.pdf", "%PDF-"}}) {
        prompts.fileAnswers = {(dir / c.name).string()};
        EXPECT_TRUE(view.ExportChart()) << c.name;
        std::ifstream in(dir / c.name, std::ios::binary);
        // Filled with zero bytes, so a missing or too short file fails the comparison.
        std::string head(c.head.size(), '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        EXPECT_EQ(head, c.head) << c.name;
    }
    EXPECT_EQ(prompts.folders.back(), dir.string());
    EXPECT_EQ(prompts.initialNames.back(), u"Sun Paths.png") << "the chart's own name";

    prompts.fileAnswers = {(dir / "chart.jpg").string()};
    EXPECT_FALSE(view.ExportChart());
    // A count of one also shows that the three successful exports gave no message.
    EXPECT_EQ(prompts.Texts().size(), 1u) << "an unknown ending is refused with a message";
    EXPECT_FALSE(fs::exists(dir / "chart.jpg"));
    fs::remove_all(dir);
}

TEST_F(ChartViewTest, ExportDataWritesTheOwnersTable) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/heliora-export-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    FakePrompts prompts;
    view.EnableExport(prompts, 2, [&] { return dir.string(); }, u"Table");
    view.EnableDataExport([] { return std::string("a,b\n1,2\n"); }, u"Table.csv");
    prompts.fileAnswers = {(dir / "table.csv").string()};
    EXPECT_TRUE(view.ExportData());
    EXPECT_EQ(prompts.initialNames.back(), u"Table.csv");
    // Binary mode keeps line ends as written, so the comparison is byte for byte.
    std::ifstream in(dir / "table.csv", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a,b\n1,2\n");

    // The "missing" folder is never created, which makes opening the file fail.
    prompts.fileAnswers = {(dir / "missing" / "t.csv").string()};
    EXPECT_FALSE(view.ExportData());
    EXPECT_EQ(prompts.Texts().size(), 1u) << "a failed write is reported";
    fs::remove_all(dir);
}
