#pragma once

#include "charts/curve_wnd.h"
#include "charts/resources.h"
#include "project/aparam.h"

// The sun chart as the 870-pixel main dialog lays it out at 96 dpi: window (30, 30,
// 840, 420), client 806 × 386, plot 726 × 258 with its origin at (40, 330). The date of
// the site and of the curves is 21 June 2020.
struct SunChartFixture {
    SunChartFixture() {
        resources.CreateObjects();
        chart.m_pResources = &resources;
        chart.m_pParam = &site;
        site.m_date.m_nYear = 2020;
        site.m_date.m_nMonth = 5;
        site.m_date.m_nDay = 21;
        chart.m_curvesDate = site.m_date;
        chart.m_layout.ComputeLayout({0, 0, 870, 600}, 256, 720, 0, window);
    }
    // Initialises the chart on its client rectangle, as creating its window does.
    void Create() { chart.OnCreate({0, 0, 806, 386}); }

    CResources resources;
    CAParam site;
    CCurveWnd chart;
    Rect window;  // the chart window in the dialog's client area
};
