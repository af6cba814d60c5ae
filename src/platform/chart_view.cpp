/*
 * Connects a chart to a Qt widget in both directions: the view registers itself as the chart's
 * host, and passes paint, mouse and key events on in the chart's client coordinates, whose origin
 * lies inside the frame. The context menu leads to the two exports, which ask for a path, write
 * the file and report a failure through the prompts. EnableExport has to come first, since without
 * the prompts no menu opens.
 */
#include "platform/chart_view.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "platform/chart_export.h"
#include "platform/prompts.h"
#include "project/safe_file.h"
#include "platform/qt_canvas.h"

namespace {

constexpr char16_t kExportFilter[] = u"PNG Image (*.png)|*.png|SVG Image (*.svg)|*.svg|PDF Document (*.pdf)|*.pdf||";
constexpr char16_t kDataFilter[] = u"CSV File (*.csv)|*.csv||";

// Only the text is lowered, so the suffix must be given in lower case: "Plan.PDF" ends with
// ".pdf".
bool EndsWith(const std::string& text, const char* suffix) {
    const std::string lower = QString::fromStdString(text).toLower().toStdString();
    return lower.ends_with(suffix);
}

}  // namespace

ChartView::ChartView(CChartWnd& chart, QWidget* parent) : QFrame(parent), m_chart(chart) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setLineWidth(kClientEdge);
    setAccessibleName(QStringLiteral("Output"));
    // Tab reaches the chart: its menu and its cursor work from the keyboard too.
    setFocusPolicy(Qt::StrongFocus);
    m_chart.m_pHost = this;
}

ChartView::~ChartView() {
    // Another view may have become the chart's host since; clearing the pointer then would cut
    // that one off.
    if (m_chart.m_pHost == this) m_chart.m_pHost = nullptr;
}

void ChartView::Create(const Rect& windowRect) {
    // The geometry comes first because contentsRect is derived from it; the chart gets only the
    // size, with its origin at 0, 0.
    setGeometry(windowRect.left, windowRect.top, windowRect.Width(), windowRect.Height());
    const QRect client = contentsRect();
    m_chart.OnCreate({0, 0, client.width(), client.height()});
    show();
}

void ChartView::Relayout(const Rect& windowRect) {
    setGeometry(windowRect.left, windowRect.top, windowRect.Width(), windowRect.Height());
    const QRect client = contentsRect();
    m_chart.m_rcClient = {0, 0, client.width(), client.height()};
    repaint();
}

void ChartView::paintEvent(QPaintEvent* event) {
    // The base class draws the frame with a painter of its own, which must be finished before the
    // one below starts on the same widget.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.save();
    painter.translate(contentsRect().topLeft());
    QtCanvas canvas(painter);
    m_chart.OnPaint(canvas);
    // Undoes the shift, because the focus frame's rectangle is in widget coordinates.
    painter.restore();
    if (!hasFocus()) return;
    // The focus frame, just inside the sunken edge.
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = contentsRect().adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

void ChartView::keyPressEvent(QKeyEvent* event) {
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (event->key()) {
        case Qt::Key_Left: return m_chart.OnArrowKey(-step, 0);
        case Qt::Key_Right: return m_chart.OnArrowKey(step, 0);
        case Qt::Key_Up: return m_chart.OnArrowKey(0, -step);
        case Qt::Key_Down: return m_chart.OnArrowKey(0, step);
        case Qt::Key_Menu: return ShowMenu(mapToGlobal(rect().center()));
        case Qt::Key_F10:
            if (event->modifiers() & Qt::ShiftModifier) return ShowMenu(mapToGlobal(rect().center()));
            break;
    }
    // Other keys, F10 without Shift among them, keep Qt's default handling.
    QFrame::keyPressEvent(event);
}

Point ChartView::ClientPoint(const QMouseEvent* event) const {
    // Qt counts from the widget's corner, frame included: with a frame 2 pixels wide, (12, 7)
    // becomes (10, 5). Over the top or left frame the result is negative.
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

void ChartView::EnableExport(Prompts& prompts, int orientation, std::function<std::string()> startFolder,
                             std::u16string chartName) {
    // Kept as a pointer, so the prompts must outlive their use here. It also serves as the switch
    // that lets ShowMenu open.
    m_pPrompts = &prompts;
    m_strChartName = std::move(chartName);
    m_nOrientation = orientation;
    m_startFolder = std::move(startFolder);
}

void ChartView::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_pPrompts) {
        QFrame::contextMenuEvent(event);
        return;
    }
    // A request from the keyboard has no useful mouse position, so the menu opens at the middle of
    // the view.
    ShowMenu(event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : mapToGlobal(rect().center()));
}

void ChartView::ShowMenu(const QPoint& at) {
    if (!m_pPrompts) return;
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("Export…")), &QAction::triggered, this, &ChartView::ExportChart);
    if (m_dataCsv)
        connect(menu.addAction(QStringLiteral("Export Data…")), &QAction::triggered, this, &ChartView::ExportData);
    if (!m_menuEntries.empty()) menu.addSeparator();
    for (const MenuEntry& entry : m_menuEntries) {
        QAction* action = menu.addAction(entry.label);
        action->setCheckable(true);
        // The menu is built anew each time, so the check mark and the greying follow the owner's
        // current state. The toggle must change that state itself, as the action's own mark is
        // lost with the menu.
        action->setChecked(entry.checked());
        if (entry.enabled) action->setEnabled(entry.enabled());
        connect(action, &QAction::triggered, this, entry.toggle);
    }
    menu.exec(at);
}

void ChartView::EnableDataExport(std::function<std::string()> csv, std::u16string defaultName) {
    m_dataCsv = std::move(csv);
    m_strDataName = std::move(defaultName);
}

void ChartView::AddMenuEntry(const QString& label, std::function<bool()> checked, std::function<void()> toggle,
                             std::function<bool()> enabled) {
    m_menuEntries.push_back({label, std::move(checked), std::move(toggle), std::move(enabled)});
}

// Needs both EnableExport and EnableDataExport beforehand: the prompts are dereferenced and the
// table function is called without a test. The table is built only after a path is chosen, so
// cancelling costs nothing and the file gets the data of that moment.
bool ChartView::ExportData() {
    const std::optional<std::string> path =
        ChooseSaveTarget(*m_pPrompts, this, kDataFilter, m_strDataName,
                         m_startFolder ? m_startFolder() : StartFolder(std::string()), true,
                         [](const std::string& chosen) { return chosen; });
    if (!path) return false;
    const FileResult result = ReplaceFileContents(*path, m_dataCsv());
    if (!result.m_bOk) m_pPrompts->MessageBox(this, result.m_strMessage, kAppName);
    return result.m_bOk;
}

bool ChartView::ExportChart() {
    const std::optional<std::string> path =
        ChooseSaveTarget(*m_pPrompts, this, kExportFilter, m_strChartName + u".png",
                         m_startFolder ? m_startFolder() : StartFolder(std::string()), true,
                         [](const std::string& chosen) { return chosen; });
    if (!path) return false;
    // The whole widget, frame included, because the picture exports draw the edge themselves
    // within this size.
    const Rect window{0, 0, width(), height()};
    FileResult result;
    // The name's ending alone picks the format, whatever filter the dialog showed. "plan.jpg"
    // matches none, so nothing is written and the message takes the same way out as a failed
    // write.
    if (EndsWith(*path, ".pdf"))
        result = ExportChartPdf(m_chart, m_nOrientation, m_strChartName, *path);
    else if (EndsWith(*path, ".svg"))
        result = ExportChartSvg(m_chart, window, m_strChartName, *path);
    else if (EndsWith(*path, ".png"))
        result = ExportChartPng(m_chart, window, *path);
    else
        result = {false, u"A chart is exported as PNG, SVG or PDF: give the file name the ending .png, .svg or .pdf."};
    if (!result.m_bOk) m_pPrompts->MessageBox(this, result.m_strMessage, kAppName);
    return result.m_bOk;
}
