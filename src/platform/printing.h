#pragma once

class CChartWnd;
class Prompts;
class QPrinter;

// The one print path of all charts.
class CPrinting {
public:
    virtual ~CPrinting() = default;

    // Lets the user choose a printer (starting from the default one, with the given
    // orientation, 1 portrait or 2 landscape, and colour forced) and prints the chart on
    // one page of the job "Solar Position.pdf"; without a printer, the dialog offers
    // printing to a PDF file. Cancel prints nothing and says nothing. True when a page
    // was printed.
    bool PrintChart(CChartWnd& chart, int orientation);

    // Prints the chart on one page of a printer that is already set up.
    static bool PrintOnPrinter(CChartWnd& chart, QPrinter& printer);

    Prompts* m_pPrompts = nullptr;  // shows the print dialog
};
