/*
 * Connects the calculator's controls to a calculation object that outlives the window. Opening
 * shows the kept values and computes at once; after that each calculation reads the controls,
 * checks the inputs, computes and writes everything back. Closing reads the inputs once more
 * before the window goes.
 */
#include "app/arc_dlg.h"

#include <QPushButton>

#include "platform/data_exchange.h"

namespace {

constexpr int kArcTemplate = 142;

}  // namespace

CARCDlg::CARCDlg(Prompts& prompts) : ExchangeToolWindow(kArcTemplate, prompts) {}

void CARCDlg::OnInitDialog() {
    QObject::connect(Controls().Get<QPushButton>(1), &QPushButton::clicked, Window(), [this] { OnClose(); });
    QObject::connect(Controls().Get<QPushButton>(1110), &QPushButton::clicked, Window(), [this] { OnCalculate(); });
    Controls().SetEnterCommand(1110);  // Enter calculates; Close and Esc close
    Controls().KeepInView({1110, 1});
    // The kept inputs must reach the controls first, because the calculation starts by reading the
    // controls back into the model.
    UpdateData(false);
    OnCalculate();
}

void CARCDlg::DoDataExchange(DataExchange& dx) {
    dx.Int(1095, m_calc.m_nAoi, 0, 90);
    dx.Text(1096, m_calc.m_strIndex0, 5);
    dx.Text(1097, m_calc.m_strIndex1, 5);
    dx.Text(1098, m_calc.m_strIndex2, 5);
    // The ten results use the consecutive controls 1099 to 1108.
    for (int r = 0; r < 10; ++r) dx.Text(1099 + r, m_calc.m_astrResult[r]);
    dx.Text(1115, m_calc.m_strPr);
    dx.Text(1109, m_calc.m_strPt);
    dx.Text(1112, m_calc.m_strArel);
    dx.Text(1116, m_calc.m_strCriticalAngle);
}

void CARCDlg::OnClose() {
    TakeInputsQuietly();
    DestroyWindow();
}

void CARCDlg::OnCalculate() {
    UpdateData(true);  // whatever it took, the checks decide
    // A failed check ends here, so the results of the last successful calculation stay on show.
    if (!ReportChecks(m_calc.ValidateInputs(), true)) return;
    m_calc.Calculate();
    UpdateData(false);
}
