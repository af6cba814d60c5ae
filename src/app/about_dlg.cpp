/*
 * Shows the acknowledgement, a text built into the program, inside a dialog laid out from a
 * template. The dialog creates the text window on its page at a fixed place, and the window paints
 * the rows itself instead of using a text control. Painting and the description for screen readers
 * both take their rows from the same function, so they cannot differ.
 */
#include "app/about_dlg.h"

#include <QFile>
#include <QPainter>
#include <QPushButton>

#include "charts/chart_wnd.h"
#include "charts/resources.h"
#include "platform/dialog_builder.h"
#include "platform/qt_canvas.h"

namespace {

constexpr int kTextTemplate = 100;
const QRect kTextWindow(30, 80, 720, 660);  // dialog client pixels, not scaled
constexpr int kRowPitch = 15;               // pixels from one row to the next

}  // namespace

CAboutWnd::CAboutWnd(const CResources& resources, QWidget* parent) : QFrame(parent), m_resources(resources) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setLineWidth(kClientEdge);
    setAccessibleName(QStringLiteral("Reference"));
}

QStringList CAboutWnd::Lines() {
    QFile file(QStringLiteral(":/about.txt"));
    file.open(QIODevice::ReadOnly);
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // Splitting after the file's final newline leaves an empty last element, which is not a row;
    // an empty text gives no rows at all.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

void CAboutWnd::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The contents rectangle leaves out the frame the base class has just painted, so the white
    // fill does not cover it.
    const QRect client = contentsRect();
    painter.fillRect(client, Qt::white);
    painter.setFont(QtCanvas::ToQFont(m_resources.m_aFont[3]));
    painter.setPen(Qt::black);
    QRect text(client.left() + 20, client.top() + 20, client.width() - 40, client.height() - 60);
    for (const QString& line : Lines()) {
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line);
        // The pitch is fixed and ignores the height a line took: the row with index 40 starts 20 +
        // 40 × 15 = 620 pixels below the top.
        text.translate(0, kRowPitch);
    }
}

CAboutDlg::CAboutDlg(const CResources& resources, QWidget* parent) : QDialog(parent) {
    const DialogControls controls = BuildDialog(LoadDialogTemplate(kTextTemplate), *this);
    connect(controls.Get<QPushButton>(1), &QPushButton::clicked, this, &QDialog::accept);
    // The page becomes the window's parent and deletes it, so the pointer kept here does not own
    // it.
    m_pText = new CAboutWnd(resources, controls.Page());
    m_pText->setGeometry(kTextWindow);
    // A screen reader reads the text the window paints.
    m_pText->setAccessibleName(windowTitle());
    m_pText->setAccessibleDescription(CAboutWnd::Lines().join(QLatin1Char('\n')));
}

void CAboutDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show fits the dialog; a later one leaves its size and place alone.
    if (!m_bFitted) FitToScreen(*this);
    m_bFitted = true;
}
