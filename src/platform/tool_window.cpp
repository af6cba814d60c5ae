#include "platform/tool_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "platform/qt_canvas.h"

ToolDialog::ToolDialog(ToolWindow& owner, QWidget* parent) : QDialog(parent), m_owner(owner) {
    setModal(false);
}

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
    if (enter && !hasDefault && event->modifiers() == Qt::NoModifier) {
        m_owner.OnEnter();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ToolDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    QtCanvas canvas(painter);
    m_owner.OnPaint(canvas);
}

void ToolDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The native window exists from the first show on: follow its screen's resolution.
    if (m_bWatchingScreen || !windowHandle()) return;
    m_bWatchingScreen = true;
    connect(windowHandle(), &QWindow::screenChanged, this, [this] { m_owner.OnDpiChanged(); });
    if (QScreen* screen = windowHandle()->screen())
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { m_owner.OnDpiChanged(); });
}

ToolWindow::~ToolWindow() { delete m_pWindow; }

void ToolWindow::Create(QWidget* parent) {
    if (m_bOpen) return;
    m_pWindow = new ToolDialog(*this, parent);
    m_controls = BuildDialog(LoadDialogTemplate(m_nTemplate), *m_pWindow);
    m_bOpen = true;
    OnInitDialog();
    m_pWindow->show();
    m_pWindow->activateWindow();
    m_pWindow->setFocus(Qt::ActiveWindowFocusReason);
}

void ToolWindow::DestroyWindow() {
    m_bOpen = false;
    m_controls = DialogControls();
    if (!m_pWindow) return;
    m_pWindow->hide();
    m_pWindow->deleteLater();
    m_pWindow = nullptr;
}
