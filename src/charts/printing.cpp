/*
 * Prints a chart in two steps: PrintChart sets up a printer and lets the user confirm it, then
 * PrintOnPrinter draws on it.
 */
#include "charts/printing.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "charts/chart_wnd.h"
#include "charts/page_mapping.h"
#include "platform/qt_canvas.h"

bool CPrinting::PrintChart(CChartWnd& chart, int orientation) {
    if (QPrinterInfo::defaultPrinter().isNull() && QPrinterInfo::availablePrinters().isEmpty()) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setColorMode(QPrinter::Color);
    printer.setDocName(QStringLiteral("Solar Position.pdf"));
    printer.setPrintRange(QPrinter::AllPages);

    // The dialog edits the printer in place, so PrintOnPrinter measures the page only after the
    // user's choices. Cancelling returns false, just as having no printer does.
    QPrintDialog dialog(&printer);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted) return false;
    return PrintOnPrinter(chart, printer);
}

bool CPrinting::PrintOnPrinter(CChartWnd& chart, QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    QtCanvas canvas(painter);
    // The printable area in device pixels.
    ApplyPageMapping(canvas, ComputePageMapping(printer.width(), printer.height()));
    chart.OnPrintChart(canvas);
    // Ends the print job while the printer still exists. True means that painting began and the
    // chart was drawn.
    painter.end();
    return true;
}
