#include "platform/tool_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "platform/chart_view.h"
#include "platform/qt_canvas.h"

ToolDialog::ToolDialog(ToolWindow& owner, QWidget* parent) : QDialog(parent), m_owner(owner) {
    setModal(false);
}

// Escape arrives here. The base method is not called, so the dialog does not hide itself behind
// the owner's back.
void ToolDialog::reject() { m_owner.OnClose(); }

void ToolDialog::accept() { m_owner.OnEnter(); }

void ToolDialog::closeEvent(QCloseEvent* event) {
    // The owner decides; its close destroys the window itself.
    event->ignore();
    m_owner.OnClose();
}

void ToolDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool hasDefault = [this] {
        for (const QPushButton* button : findChildren<QPushButton*>())
            if (button->isDefault()) return true;
        return false;
    }();
    // With a default button, QDialog presses it on Enter; only without one does the key go to the
    // owner.
    if (enter && !hasDefault && event->modifiers() == Qt::NoModifier) {
        m_owner.OnEnter();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ToolDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The native window exists from the first show on: follow its screen's resolution.
    if (m_bWatchingScreen || !windowHandle()) return;
    // Later shows of the same dialog must not connect the signals again, or one change would be
    // handled twice.
    m_bWatchingScreen = true;
    FitToScreen(*this);
    connect(windowHandle(), &QWindow::screenChanged, this, [this] { m_owner.OnDpiChanged(); });
    if (QScreen* screen = windowHandle()->screen())
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { m_owner.OnDpiChanged(); });
}

ToolWindow::~ToolWindow() { delete m_pWindow; }

void ToolWindow::Create(QWidget* parent) {
    if (m_bOpen) return;
    m_pWindow = new ToolDialog(*this, parent);
    m_controls = BuildDialog(LoadDialogTemplate(m_nTemplate), *m_pWindow);
    m_controls.Page()->m_onPaint = [this](QPainter& painter) {
        QtCanvas canvas(painter);
        OnPaint(canvas);
    };
    m_bOpen = true;
    OnInitDialog();
    // Placed at the size it opens at on this screen (fitted to it, its kept controls beside
    // the page where it scrolls), so that beside its owner means beside it.
    FitToScreen(*m_pWindow);
    Place(parent);
    m_pWindow->show();
    m_pWindow->activateWindow();
    m_pWindow->setFocus(Qt::ActiveWindowFocusReason);
}

void ToolWindow::Place(QWidget* parent) {
    QWidget* owner = parent ? parent->window() : nullptr;
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // The position is left to the window system when there is no screen, or when there is neither
    // a remembered position nor a visible owner to stand beside.
    if (!screen || (!m_lastPosition && (!m_bPlaceBeside || !owner || !owner->isVisible()))) return;
    const QRect available = screen->availableGeometry();
    // The frame as the window manager will draw it: a title bar and thin borders.
    const QSize frame = m_pWindow->size().grownBy(QMargins(4, 30, 4, 4)).boundedTo(available.size());
    if (m_lastPosition) {
        m_pWindow->move(*m_lastPosition);  // the first show keeps it on the screen
        return;
    }
    // (ChartView has no meta-object of its own: it is told among the frames by its type.)
    QRect chart;
    for (const QFrame* frame : owner->findChildren<QFrame*>()) {
        // The first chart found counts; with none, the rectangle passed on stays empty.
        if (dynamic_cast<const ChartView*>(frame) == nullptr) continue;
        chart = QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size());
        break;
    }
    m_pWindow->move(PlaceBeside(owner->frameGeometry(), frame, chart, available));
}

void ToolWindow::DestroyWindow() {
    m_bOpen = false;
    m_controls = DialogControls();
    // Read before hide(); a window that is already hidden keeps the position remembered earlier.
    if (m_pWindow && m_pWindow->isVisible()) m_lastPosition = m_pWindow->pos();
    if (!m_pWindow) return;
    m_pWindow->hide();
    // Deferred, because this may run inside the dialog's own closeEvent, which must finish before
    // the object goes.
    m_pWindow->deleteLater();
    // Keeps the destructor from deleting the dialog a second time.
    m_pWindow = nullptr;
}
