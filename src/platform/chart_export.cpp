/*
 * Renders a chart completely into memory and only then hands the bytes to ReplaceFileContents, so
 * drawing never touches the target file. The PDF takes the print path, a page mapping followed by
 * OnPrintChart, while PNG and SVG share PaintWindow, which draws the frame by hand around OnPaint.
 * Each export ends its painter in an inner block before it uses the output.
 */
#include "platform/chart_export.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "charts/chart_wnd.h"
#include "charts/page_mapping.h"
#include "platform/qt_canvas.h"
#include "project/safe_file.h"
#include "project/units.h"

namespace {

constexpr int kExportDpi = 96;

// Writes what was rendered into the buffer to the file.
FileResult Store(const QByteArray& bytes, const std::string& path) {
    // The explicit size matters because PDF and PNG bytes may contain zeros. The view copies
    // nothing, so the array must live through the call.
    return ReplaceFileContents(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// The window's sunken client edge, then the chart as the screen paints it.
void PaintWindow(QPainter& painter, CChartWnd& chart, int width, int height) {
    const QColor outerDark(160, 160, 160), outerLight(255, 255, 255), innerDark(105, 105, 105),
        innerLight(227, 227, 227);
    // The order shapes the corners: the light fill covers everything and the outer dark lines stop
    // one pixel short, so at width 810 the top line ends at x = 808 and column 809 stays light.
    painter.fillRect(0, 0, width, height, outerLight);
    painter.fillRect(0, 0, width - 1, 1, outerDark);
    painter.fillRect(0, 0, 1, height - 1, outerDark);
    painter.fillRect(1, 1, width - 3, 1, innerDark);
    painter.fillRect(1, 1, 1, height - 3, innerDark);
    painter.fillRect(1, height - 2, width - 2, 1, innerLight);
    painter.fillRect(width - 2, 1, 1, height - 2, innerLight);
    painter.save();
    painter.translate(kClientEdge, kClientEdge);
    // Set after the shift, the clip is in the chart's own coordinates and keeps its drawing off
    // the edge.
    painter.setClipRect(0, 0, width - 2 * kClientEdge, height - 2 * kClientEdge);
    QtCanvas canvas(painter);
    const bool screen = chart.m_bScreen;
    chart.OnPaint(canvas);
    chart.m_bScreen = screen;
    painter.restore();
}

}  // namespace

FileResult ExportChartPdf(CChartWnd& chart, int orientation, const std::u16string& title, const std::string& path) {
    // Declared outside the block because the end of the PDF is written only when the painter
    // finishes; Store has to come after that.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(QString::fromStdU16String(title));
        writer.setCreator(QStringLiteral("Heliora"));
        // Any orientation other than 2 gives portrait. With zero margins the writer's width and
        // height span the whole sheet.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        QtCanvas canvas(painter);
        ApplyPageMapping(canvas, ComputePageMapping(writer.width(), writer.height()));
        const bool screen = chart.m_bScreen;
        chart.m_bScreen = false;
        chart.OnPrintChart(canvas);
        chart.m_bScreen = screen;
    }
    return Store(bytes, path);
}

FileResult ExportChartPng(CChartWnd& chart, const Rect& windowRect, const std::string& path) {
    QImage image(windowRect.Width(), windowRect.Height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // The image takes whole dots per metre: 96 / 0.0254 = 3779.5 becomes 3780.
    image.setDotsPerMeterX(RoundToInt(kExportDpi / 0.0254));
    image.setDotsPerMeterY(RoundToInt(kExportDpi / 0.0254));
    {
        QPainter painter(&image);
        PaintWindow(painter, chart, image.width(), image.height());
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Store(bytes, path);
}

FileResult ExportChartSvg(CChartWnd& chart, const Rect& windowRect, const std::u16string& title,
                          const std::string& path) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        // An equal size and view box make one drawing unit one pixel; both must be set before the
        // painter starts.
        generator.setSize(QSize(windowRect.Width(), windowRect.Height()));
        generator.setViewBox(QRect(0, 0, windowRect.Width(), windowRect.Height()));
        generator.setTitle(QString::fromStdU16String(title));
        // The screen's pixels at 96 to the inch, as the PNG says.
        generator.setResolution(kExportDpi);
        QPainter painter(&generator);
        PaintWindow(painter, chart, windowRect.Width(), windowRect.Height());
    }
    return Store(bytes, path);
}
