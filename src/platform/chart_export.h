#pragma once

#include <string>

#include "project/project_data.h"

class CChartWnd;
struct Rect;

// Export of a chart to a file. PDF gets the printed page (A4 in the given orientation,
// 1 portrait or 2 landscape, the page mapping of printing, the printed-only parts);
// PNG and SVG get the screen picture of the chart window, sunken edge included, at the
// window's size. The chart's m_bScreen is left as it was. A file is replaced only when
// the new one is complete.
FileResult ExportChartPdf(CChartWnd& chart, int orientation, const std::string& path);
FileResult ExportChartPng(CChartWnd& chart, const Rect& windowRect, const std::string& path);
FileResult ExportChartSvg(CChartWnd& chart, const Rect& windowRect, const std::string& path);
