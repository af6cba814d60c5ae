#pragma once

#include <string>

#include "project/project_data.h"

class CChartWnd;
struct Rect;

// Export of a chart to a file. PDF gets the printed page (A4 in the given orientation,
// 1 portrait or 2 landscape, the page mapping of printing, the printed-only parts);
// PNG and SVG get the screen picture of the chart window, sunken edge included, at the
// window's size, at 96 pixels to the inch (810 pixels are 214.3 mm). PDF and SVG carry the
// chart's name as their title. The chart's m_bScreen is left as it was. A file is
// replaced only when the new one is complete.
FileResult ExportChartPdf(CChartWnd& chart, int orientation, const std::u16string& title, const std::string& path);
FileResult ExportChartPng(CChartWnd& chart, const Rect& windowRect, const std::string& path);
FileResult ExportChartSvg(CChartWnd& chart, const Rect& windowRect, const std::u16string& title, const std::string& path);
