/*
 * Paints a progress bar whose text changes colour at the fill edge, and gives screen readers the
 * same value and text. SetPos stores the position, announces it and repaints when the filled pixel
 * width changes; painting works out the split afresh from position and range, so m_nBarWidth
 * serves only to notice a change. The range must not be empty when SetPos or the percentage is
 * used, because Fraction divides by its length.
 */
#include "platform/text_progress_ctrl.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace {

// What a screen reader learns of the control: a progress bar with its value 0 … 100 and
// the text it shows.
class AccessibleProgress : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleProgress(CTextProgressCtrl* control) : QAccessibleWidget(control, QAccessible::ProgressBar) {}
    // Qt asks here for the value interface; without this answer a screen reader would not get the
    // number and its range.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? Control()->ShownText() : QAccessibleWidget::text(kind);
    }
    QVariant currentValue() const override { return Control()->m_nPos; }
    // Ignored: assistive technology can read the progress but not move it.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return Control()->m_nMax; }
    QVariant minimumValue() const override { return Control()->m_nMin; }
    QVariant minimumStepSize() const override { return 1; }

private:
    CTextProgressCtrl* Control() const { return static_cast<CTextProgressCtrl*>(widget()); }
};

// (The control has no meta-object of its own: it is asked for under its base's name.)
QAccessibleInterface* AccessibleProgressFactory(const QString&, QObject* object) {
    // Returning null for other objects leaves them to Qt's other factories.
    auto* control = dynamic_cast<CTextProgressCtrl*>(object);
    return control ? new AccessibleProgress(control) : nullptr;
}

}  // namespace

CTextProgressCtrl::CTextProgressCtrl(QWidget* parent) : QWidget(parent) {
    const QPalette& colours = palette();
    m_crBar = colours.color(QPalette::Highlight);
    m_crBack = colours.color(QPalette::Base);
    // The text colours are the two part colours swapped, so the text stands out on both sides of
    // the edge.
    m_crTextOnBack = m_crBar;
    m_crTextOnBar = m_crBack;
    // The paint covers the whole control: no background of its own.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A local static is initialised once, so the factory is installed once however many controls
    // are built.
    static const bool factoryInstalled = (QAccessible::installFactory(AccessibleProgressFactory), true);
    (void)factoryInstalled;
}

QString CTextProgressCtrl::ShownText() const {
    // The cast cuts decimals off: position 2 in a range of 0 to 3 shows "66 %".
    return m_strText.isEmpty() ? QStringLiteral("%1 %").arg(static_cast<int>(Fraction() * 100)) : m_strText;
}

double CTextProgressCtrl::Fraction() const {
    return static_cast<double>(m_nPos - m_nMin) / static_cast<double>(m_nMax - m_nMin);
}

int CTextProgressCtrl::SetPos(int position) {
    const int previous = m_nPos;
    // Stored without clamping; keeping it within the range is up to the caller.
    m_nPos = position;
    QAccessibleValueChangeEvent changed(this, position);
    QAccessible::updateAccessibility(&changed);
    // On a control 25 pixels wide, positions 45 and 46 of 100 both give 11, so the second causes
    // no repaint.
    const int width = static_cast<int>(Fraction() * rect().width());
    if (width != m_nBarWidth) {
        m_nBarWidth = width;
        repaint();
    }
    return previous;
}

void CTextProgressCtrl::SetWindowText(const QString& text) {
    if (text == m_strText) return;
    m_strText = text;
    update();
}

void CTextProgressCtrl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No filled width is -1, so the next SetPos repaints even at an unchanged position.
    m_nBarWidth = -1;
}

void CTextProgressCtrl::paintEvent(QPaintEvent*) {
    // Leaves before Fraction would divide by an empty range.
    if (m_nMin >= m_nMax) return;
    const double f = Fraction();
    const QRect client = rect();
    // At a quarter of 200 pixels the split is 50: the bar takes pixels 0 to 49 and the back 50 to
    // 199.
    const int split = client.left() + static_cast<int>(client.width() * f);
    const QRect bar(client.left(), client.top(), split - client.left(), client.height());
    // QRect::right() is the last pixel inside, hence the + 1.
    const QRect back(split, client.top(), client.right() + 1 - split, client.height());
    QPainter painter(this);
    painter.fillRect(bar, m_crBar);
    painter.fillRect(back, m_crBack);
    if (!m_bShowText) return;
    const QString text = ShownText();
    // Twice over the whole control, each time clipped to one part.
    for (const auto& [clip, colour] : {std::pair{bar, m_crTextOnBar}, std::pair{back, m_crTextOnBack}}) {
        painter.setClipRect(clip);
        painter.setPen(colour);
        // Centred in the whole control, not in the clipped part, so the two halves of a letter cut
        // by the edge line up.
        painter.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
}
