#pragma once

#include <QDialog>
#include <QFrame>
#include <QStringList>

class CResources;

// The framed window with the algorithm's acknowledgement, one line per row in 8-point
// Courier New.
class CAboutWnd : public QFrame {
public:
    CAboutWnd(const CResources& resources, QWidget* parent);

    // The 41 rows of the acknowledgement.
    static QStringList Lines();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CResources& m_resources;
};

// The About dialog (template 100): program name, version and rights notice, and the
// acknowledgement window at its fixed place.
class CAboutDlg : public QDialog {
public:
    CAboutDlg(const CResources& resources, QWidget* parent);

    CAboutWnd* TextWindow() const { return m_pText; }

protected:
    // The first show fits the window to its screen.
    void showEvent(QShowEvent* event) override;

private:
    CAboutWnd* m_pText;
    bool m_bFitted = false;
};
