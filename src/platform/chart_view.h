#pragma once

#include <QFrame>

#include "charts/chart_wnd.h"

// Hosts a chart in a window with a sunken client edge: paint events draw the chart,
// mouse events go to its cursor handlers.
class ChartView : public QFrame, public IChartHost {
public:
    ChartView(CChartWnd& chart, QWidget* parent);

    // Places the window at the rectangle (in the parent's pixels) and initialises the
    // chart with its client rectangle.
    void Create(const Rect& windowRect);

    CChartWnd& Chart() { return m_chart; }

    void CaptureMouse() override { grabMouse(); }
    void ReleaseMouse() override { releaseMouse(); }
    void RepaintNow() override { repaint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Point ClientPoint(const QMouseEvent* event) const;

    CChartWnd& m_chart;
};
