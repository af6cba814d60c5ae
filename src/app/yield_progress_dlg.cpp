#include "app/yield_progress_dlg.h"

#include <QApplication>
#include <QPushButton>

#include "platform/text_progress_ctrl.h"

namespace {

constexpr int kProgressTemplate = 136;

}  // namespace

CYieldProgressDlg::CYieldProgressDlg() : ToolWindow(kProgressTemplate) {
    m_bPlaceBeside = false;  // centred on its owner
}

CTextProgressCtrl* CYieldProgressDlg::Progress() const {
    return dynamic_cast<CTextProgressCtrl*>(Controls().Control(1043));
}

void CYieldProgressDlg::OnInitDialog() {
    QDialog& window = *Window();
    QObject::connect(Controls().Get<QPushButton>(2), &QPushButton::clicked, &window, [this] { OnCancel(); });
    // The run owns the program until it ends: only this window takes input meanwhile.
    window.setWindowModality(Qt::ApplicationModal);
    if (m_pOwner) window.move(m_pOwner->geometry().center() - window.rect().center());
    m_bCancel = false;
    Progress()->SetPos(0);
}

void CYieldProgressDlg::OpenForRun(std::function<void()> requestStop) {
    m_requestStop = std::move(requestStop);
    m_pFocusBefore = QApplication::focusWidget();
    Create(m_pOwner);
}

void CYieldProgressDlg::ShowPosition(int position) {
    if (m_bOpen) Progress()->SetPos(position);
}

void CYieldProgressDlg::CloseAfterRun() {
    m_requestStop = nullptr;
    DestroyWindow();
    // The focus returns where it was, not to whatever window the system picks next.
    if (m_pFocusBefore) {
        m_pFocusBefore->activateWindow();
        m_pFocusBefore->setFocus(Qt::OtherFocusReason);
    }
}

void CYieldProgressDlg::OnCancel() {
    m_bCancel = true;
    if (m_requestStop) m_requestStop();
}
