#pragma once

#include <QColor>
#include <QWidget>

// A progress bar that paints itself, bar and text together: the text (the percentage, or
// a text set on the control) changes colour where the fill edge crosses it.
class CTextProgressCtrl : public QWidget {
public:
    explicit CTextProgressCtrl(QWidget* parent);

    // Moves to the position and returns the previous one. Repaints at once when the filled
    // width in pixels changed, so that the bar moves even while the caller keeps the thread.
    int SetPos(int position);
    // The text drawn in place of the percentage (empty: the percentage). Setting the same
    // text again repaints nothing.
    void SetWindowText(const QString& text);
    QString GetWindowText() const { return m_strText; }
    // What the control shows: its text, or the percentage ("45 %").
    QString ShownText() const;

    int m_nPos = 0;
    int m_nMin = 0, m_nMax = 100;
    QString m_strText;
    bool m_bShowText = true;
    int m_nBarWidth = -1;  // filled width in pixels at the last position change
    QColor m_crBar;         // the filled part: the palette's highlight
    QColor m_crBack;        // the empty part: the palette's base
    QColor m_crTextOnBack;  // text over the empty part: highlight
    QColor m_crTextOnBar;   // text over the filled part: base

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The filled fraction 0 … 1 of the range.
    double Fraction() const;
};
