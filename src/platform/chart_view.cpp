#include "platform/chart_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/qt_canvas.h"

ChartView::ChartView(CChartWnd& chart, QWidget* parent) : QFrame(parent), m_chart(chart) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setLineWidth(kClientEdge);
    setAccessibleName(QStringLiteral("Output"));
    m_chart.m_pHost = this;
}

void ChartView::Create(const Rect& windowRect) {
    setGeometry(windowRect.left, windowRect.top, windowRect.Width(), windowRect.Height());
    const QRect client = contentsRect();
    m_chart.OnCreate({0, 0, client.width(), client.height()});
    show();
}

void ChartView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.translate(contentsRect().topLeft());
    QtCanvas canvas(painter);
    m_chart.OnPaint(canvas);
}

Point ChartView::ClientPoint(const QMouseEvent* event) const {
    const QPoint p = event->position().toPoint() - contentsRect().topLeft();
    return {p.x(), p.y()};
}

void ChartView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_chart.OnLButtonDown(ClientPoint(event));
}

void ChartView::mouseMoveEvent(QMouseEvent* event) { m_chart.OnMouseMove(ClientPoint(event)); }

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_chart.OnLButtonUp(ClientPoint(event));
}
