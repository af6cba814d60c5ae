#pragma once

#include <functional>
#include <string>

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
    // was printed. The PDF file proposed is m_pdfProposal's for the chart's name.
    bool PrintChart(CChartWnd& chart, int orientation, const std::u16string& chartName);

    // Prints the chart on one page of a printer that is already set up.
    static bool PrintOnPrinter(CChartWnd& chart, QPrinter& printer);

    Prompts* m_pPrompts = nullptr;  // shows the print dialog
    // The PDF file that printing to a file proposes for a chart of the name (UTF-8 path).
    std::function<std::string(const std::u16string& chartName)> m_pdfProposal;
};
