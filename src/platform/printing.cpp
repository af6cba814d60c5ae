#include "platform/printing.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "charts/chart_wnd.h"
#include "charts/page_mapping.h"
#include "platform/prompts.h"
#include "platform/qt_canvas.h"

bool CPrinting::PrintChart(CChartWnd& chart, int orientation, const std::u16string& chartName) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setColorMode(QPrinter::Color);
    printer.setDocName(QStringLiteral("Solar Position.pdf"));
    printer.setPrintRange(QPrinter::AllPages);
    // Without a printer the page goes to a PDF file: the dialog proposes it beside the
    // project. (With printers, naming a file would make it the default destination.)
    if (m_pdfProposal && QPrinterInfo::availablePrinterNames().isEmpty())
        printer.setOutputFileName(QString::fromStdString(m_pdfProposal(chartName)));

    if (!m_pPrompts->ChoosePrinter(printer)) return false;
    // A page printed to a PDF file is titled by its chart (the job name titles it otherwise).
    if (printer.outputFormat() == QPrinter::PdfFormat) printer.setDocName(QString::fromStdU16String(chartName));
    return PrintOnPrinter(chart, printer);
}

bool CPrinting::PrintOnPrinter(CChartWnd& chart, QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    QtCanvas canvas(painter);
    // The printable area in device pixels.
    ApplyPageMapping(canvas, ComputePageMapping(printer.width(), printer.height()));
    chart.OnPrintChart(canvas);
    painter.end();
    return true;
}
