#include "platform/dialog_builder.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolTip>
#include <QValidator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <set>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "charts/wnd_par.h"
#include "platform/text_progress_ctrl.h"

namespace {

constexpr double kComboHeightUnits = 14;  // a closed drop-down list is as high as an edit

// A digits-only edit's check, as the platform's number edit makes it: a keystroke or a paste
// that holds anything but digits is refused whole, and a tip at the field says why.
class DigitsValidator : public QValidator {
public:
    explicit DigitsValidator(QLineEdit* edit) : QValidator(edit), m_pEdit(edit) {}
    State validate(QString& input, int&) const override {
        if (std::all_of(input.begin(), input.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) return Acceptable;
        QToolTip::showText(m_pEdit->mapToGlobal(QPoint(0, m_pEdit->height())), QString::fromUtf8(kDigitsOnlyTip), m_pEdit);
        return Invalid;
    }

private:
    QLineEdit* m_pEdit;
};

QWidget* CreateControl(const ControlTemplate& control, QWidget& dialog) {
    if (control.kind == "defbutton" || control.kind == "button") {
        auto* button = new QPushButton(control.text, &dialog);
        // Enter presses the template's default button only, never the one with the focus.
        button->setAutoDefault(false);
        button->setDefault(control.kind == "defbutton");
        return button;
    }
    if (control.kind == "edit") {
        auto* edit = new QLineEdit(&dialog);
        if (control.HasStyle("right")) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (control.HasStyle("readonly")) edit->setReadOnly(true);
        if (control.HasStyle("number")) edit->setValidator(new DigitsValidator(edit));
        return edit;
    }
    if (control.kind == "combo") {
        auto* combo = new QComboBox(&dialog);
        // A drop-down list offers its items only; the others take typed text too.
        combo->setEditable(!control.HasStyle("droplist"));
        combo->setInsertPolicy(QComboBox::NoInsert);
        QStringList items = control.items;
        if (control.HasStyle("sort")) items.sort();
        combo->addItems(items);
        return combo;
    }
    if (control.kind == "check") {
        auto* check = new QCheckBox(control.text, &dialog);
        if (control.HasStyle("lefttext")) check->setLayoutDirection(Qt::RightToLeft);
        return check;
    }
    if (control.kind == "radio") return new QRadioButton(control.text, &dialog);
    if (control.kind == "progress") return new CTextProgressCtrl(&dialog);
    if (control.kind == "group") return new QGroupBox(control.text, &dialog);
    if (control.kind == "icon") {
        auto* label = new QLabel(&dialog);
        label->setPixmap(ApplicationIcon().pixmap(32, 32));
        return label;
    }
    return new QLabel(control.text, &dialog);
}

// The caption with an & before its mnemonic letter; nothing changes when it has none.
QString WithMnemonic(const QString& caption, QChar letter) {
    if (letter.isNull()) return caption;
    const int at = caption.indexOf(letter, 0, Qt::CaseInsensitive);
    return at < 0 ? caption : QString(caption).insert(at, QLatin1Char('&'));
}

// The letters a caption may take as its Alt+letter, the initials of its words first, then
// its other letters and digits; lower case, no two alike.
QString MnemonicCandidates(const QString& caption) {
    QString letters;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < caption.size(); ++i) {
            const QChar c = caption[i].toLower();
            const bool initial = i == 0 || !caption[i - 1].isLetterOrNumber();
            if (c.isLetterOrNumber() && c.unicode() < 0x80 && (pass == 1 || initial) && !letters.contains(c)) letters += c;
        }
    }
    return letters;
}

// Gives each button and check box of a window an Alt+letter of its caption, no two alike:
// in the window's order the first free initial of its words, else its first free letter or
// digit; a caption whose letters are all taken gets one where an earlier caption can take
// another of its own instead (an augmenting path), so that as many as can have one.
void AssignMnemonics(const std::vector<QAbstractButton*>& buttons) {
    const size_t n = buttons.size();
    std::vector<QString> candidates(n);
    std::vector<QChar> letter(n);
    std::map<QChar, size_t> owner;
    for (size_t b = 0; b < n; ++b) {
        candidates[b] = MnemonicCandidates(buttons[b]->text());
        for (const QChar c : candidates[b])
            if (!owner.count(c)) {
                owner[c] = b;
                letter[b] = c;
                break;
            }
    }
    std::set<QChar> visited;
    const std::function<bool(size_t)> augment = [&](size_t b) {
        for (const QChar c : candidates[b]) {
            if (!visited.insert(c).second) continue;
            const auto held = owner.find(c);
            if (held == owner.end() || augment(held->second)) {
                owner[c] = b;
                letter[b] = c;
                return true;
            }
        }
        return false;
    };
    for (size_t b = 0; b < n; ++b) {
        if (!letter[b].isNull()) continue;
        visited.clear();
        augment(b);
    }
    for (size_t b = 0; b < n; ++b) {
        if (letter[b].isNull()) continue;
        buttons[b]->setProperty("mnemonic", letter[b]);
        buttons[b]->setText(WithMnemonic(buttons[b]->text(), letter[b]));
    }
}

}  // namespace

void SetButtonCaption(QAbstractButton& button, const QString& caption) {
    button.setText(WithMnemonic(caption, button.property("mnemonic").toChar()));
}

void DialogControls::SetEnterCommand(int id) const {
    for (const auto& [controlId, widget] : m_controls)
        if (auto* button = qobject_cast<QPushButton*>(widget)) button->setDefault(controlId == id);
}

namespace {

// Where a kept control goes along one axis: the controls move together, their order and
// spacing kept, so that all of them lie in the view [start, start + view) where they fit
// (no nearer to it than they must); where they do not, their spacing shrinks in
// proportion until they do. home and size: the control's place and extent on the page;
// first and last: the span of all the kept controls.
int KeptPlace(int home, int size, int first, int last, int start, int view) {
    const int span = last - first;
    if (span <= view) return home + std::clamp(0, start - first, start + view - last);
    const int shrunk = start + static_cast<int>(std::lround(static_cast<double>(home - first) * view / span));
    return std::clamp(shrunk, start, std::max(start, start + view - size));
}

}  // namespace

namespace {

// The page's scroll area, whose view leaves room for the kept controls' strip.
class PageScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    void SetViewportMargins(int right, int bottom) { setViewportMargins(0, 0, right, bottom); }
};

// The kept controls' own strips of a scroll area: beside its view (a group right of it where
// it stands in the page's right half, else below it) when the window is smaller than its
// page, so that they never lie over the page; on the page, where the template puts them,
// when the whole page shows.
class KeptStrips : public QObject {
public:
    KeptStrips(PageScrollArea* scroll, QWidget* page) : QObject(scroll), m_pScroll(scroll), m_pPage(page) {
        // (The view shrinks too when a scroll bar comes or goes.)
        scroll->installEventFilter(this);
        scroll->viewport()->installEventFilter(this);
    }

    // The scroll area's strips, made with the first group.
    static KeptStrips& Of(PageScrollArea* scroll, QWidget* page) {
        for (QObject* child : scroll->children())
            if (auto* strips = dynamic_cast<KeptStrips*>(child)) return *strips;
        return *new KeptStrips(scroll, page);
    }
    static const KeptStrips* Find(const QScrollArea& scroll) {
        for (const QObject* child : scroll.children())
            if (const auto* strips = dynamic_cast<const KeptStrips*>(child)) return strips;
        return nullptr;
    }

    void Add(std::vector<QWidget*> controls) {
        Group& group = m_aGroups.emplace_back();
        for (QWidget* control : controls) group.kept.emplace_back(control, QRect());
        TakeHomes(group);
        group.right = group.span.left() > m_pPage->width() / 2;
        Place();
    }

    // The strips' room beside the view: their width right of it and their height below it.
    QSize Room() const {
        QSize room;
        for (const Group& g : m_aGroups) {
            if (g.right)
                room.setWidth(std::max(room.width(), g.span.width() + 2 * Gap()));
            else
                room.setHeight(std::max(room.height(), g.span.height() + 2 * Gap()));
        }
        return room;
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) Place();
        return false;
    }

private:
    struct Group {
        std::vector<std::pair<QWidget*, QRect>> kept;  // each control and its place on the page
        QRect span;                                    // all of them
        bool right = true;                             // the strip right of the view, else below it
    };

    int Gap() const { return m_pScroll->fontMetrics().averageCharWidth(); }

    // The controls' places on the page as they stand there now (their sizes follow the
    // style and the font), and their span.
    static void TakeHomes(Group& group) {
        group.span = QRect();
        for (auto& [control, home] : group.kept) {
            home = control->geometry();
            group.span |= home;
        }
    }

    void Place() {
        const bool whole = m_pScroll->width() >= m_pPage->width() && m_pScroll->height() >= m_pPage->height();
        for (Group& group : m_aGroups)
            if (!group.kept.empty() && group.kept.front().first->parentWidget() == m_pPage) TakeHomes(group);
        const QSize room = whole ? QSize() : Room();
        m_pScroll->SetViewportMargins(room.width(), room.height());
        const QRect view = m_pScroll->viewport()->geometry();
        const int gap = Gap();
        for (const Group& group : m_aGroups)
            for (const auto& [control, home] : group.kept) {
                QWidget* parent = whole ? m_pPage : static_cast<QWidget*>(m_pScroll);
                if (control->parentWidget() != parent) {
                    control->setParent(parent);
                    control->show();
                }
                const QRect& span = group.span;
                if (whole)
                    control->move(home.topLeft());
                else if (group.right)
                    control->move(view.right() + 1 + gap + home.left() - span.left(),
                                  view.top() + KeptPlace(home.y(), home.height(), span.top(), span.bottom() + 1, 0,
                                                         view.height()));
                else
                    control->move(view.left() + KeptPlace(home.x(), home.width(), span.left(), span.right() + 1, 0,
                                                          view.width()),
                                  view.bottom() + 1 + gap + home.top() - span.top());
            }
    }

    PageScrollArea* m_pScroll;
    QWidget* m_pPage;
    std::vector<Group> m_aGroups;
};

}  // namespace

void DialogControls::KeepInView(std::initializer_list<int> ids) const {
    auto* scroll = m_pPage ? dynamic_cast<PageScrollArea*>(m_pPage->parentWidget()->parentWidget()) : nullptr;
    if (!scroll) return;
    std::vector<QWidget*> kept;
    for (const int id : ids)
        if (QWidget* control = Control(id)) kept.push_back(control);
    KeptStrips::Of(scroll, m_pPage).Add(std::move(kept));
}

namespace {

// Calls `changed` whenever the user changes the control's value.
void ConnectEdited(QWidget* widget, QObject* context, const std::function<void()>& changed) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QObject::connect(edit, &QLineEdit::textEdited, context, [changed] { changed(); });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QObject::connect(combo, &QComboBox::activated, context, [changed] { changed(); });
        if (combo->lineEdit()) QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, context, [changed] { changed(); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable()) {
        QObject::connect(button, &QAbstractButton::clicked, context, [changed] { changed(); });
    }
}

}  // namespace

void DialogControls::WhenEdited(QObject* context, const std::function<void()>& changed,
                                std::initializer_list<int> except) const {
    for (const auto& [id, widget] : m_controls)
        if (std::find(except.begin(), except.end(), id) == except.end()) ConnectEdited(widget, context, changed);
}

void DialogControls::WhenTheseEdited(QObject* context, const std::function<void()>& changed,
                                     std::initializer_list<int> ids) const {
    for (const int id : ids)
        if (QWidget* widget = Control(id)) ConnectEdited(widget, context, changed);
}

QWidget* DialogControls::Control(int id) const {
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

QRect DialogUnits::ToPixels(const QRect& units) const {
    const int left = static_cast<int>(std::lround(units.x() * x));
    const int top = static_cast<int>(std::lround(units.y() * y));
    const int right = static_cast<int>(std::lround((units.x() + units.width()) * x));
    const int bottom = static_cast<int>(std::lround((units.y() + units.height()) * y));
    return QRect(left, top, right - left, bottom - top);
}

QSize DialogUnits::ToPixels(const QSize& units) const {
    return QSize(static_cast<int>(std::lround(units.width() * x)), static_cast<int>(std::lround(units.height() * y)));
}

QFont DialogFont(const QString& face, int points) {
    QFont font(face == "Courier New" ? "Liberation Mono" : "Liberation Sans");
    font.setPixelSize(static_cast<int>(std::lround(points * ScreenLogicalDpi() / 72.0)));
    return font;
}

DialogUnits DialogUnitsOf(const QFont& font) {
    // The average width as the platform measures it over the 52 letters; the height is
    // the character cell with ascent and descent each rounded up to whole pixels.
    const QFontMetricsF metrics(font);
    const double letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int averageWidth = (static_cast<int>(letters) / 26 + 1) / 2;
    const int height = static_cast<int>(std::ceil(metrics.ascent()) + std::ceil(metrics.descent()));
    return {averageWidth / 4.0, height / 8.0};
}

void DialogPage::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!m_onPaint) return;
    QPainter painter(this);
    m_onPaint(painter);
}

DialogControls BuildDialog(const DialogTemplate& dialogTemplate, QDialog& dialog) {
    const QFont font = DialogFont(dialogTemplate.fontFace, dialogTemplate.fontPoints);
    const DialogUnits units = DialogUnitsOf(font);
    const QSize size = units.ToPixels(dialogTemplate.size);
    dialog.setFont(font);
    dialog.setWindowTitle(dialogTemplate.caption);
    dialog.setWindowIcon(ApplicationIcon());
    if (dialogTemplate.styles.contains(QLatin1String("resizable")))
        dialog.resize(size);
    else
        dialog.setFixedSize(size);

    // The page in a frameless scroll area that fills the dialog: at the template's size it
    // shows exactly as the controls on the dialog itself would.
    auto* scroll = new PageScrollArea(&dialog);
    scroll->setObjectName(QStringLiteral("page-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    auto* page = new DialogPage(scroll);
    page->setFixedSize(size);
    scroll->setWidget(page);
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll, page](QWidget*, QWidget* now) {
        if (!now || !page->isAncestorOf(now)) return;
        // The whole control, a list's frame and button included: the text cursor of the
        // line inside it is not enough.
        QWidget* control = now;
        while (control->parentWidget() != page) control = control->parentWidget();
        const QRect shown(control->mapTo(page, QPoint(0, 0)), control->size());
        scroll->ensureVisible(shown.center().x(), shown.center().y(), shown.width() / 2 + 8, shown.height() / 2 + 8);
    });

    DialogControls controls;
    controls.SetPage(page);
    std::vector<std::pair<QLabel*, int>> labels;  // each label and the field it names
    std::vector<QAbstractButton*> buttons;
    for (const ControlTemplate& control : dialogTemplate.controls) {
        QWidget* widget = CreateControl(control, *page);
        QRect rect = control.rect;
        if (control.kind == "combo") rect.setHeight(kComboHeightUnits);
        QRect pixels = units.ToPixels(rect);
        // Our fonts run a little wider than the original dialog font: a label or check box
        // text is not cut off but may run past its box.
        if (control.kind == "label" || control.kind == "check")
            pixels.setWidth(std::max(pixels.width(), widget->sizeHint().width()));
        widget->setGeometry(pixels);
        if (!control.name.isEmpty()) {
            widget->setAccessibleName(control.name);
            // The line a list's text is typed into is named by the list's label, not its value.
            if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
                combo->lineEdit()->setAccessibleName(control.name);
        }
        if (auto* label = qobject_cast<QLabel*>(widget); label && control.labelFor >= 0)
            labels.emplace_back(label, control.labelFor);
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) buttons.push_back(button);
        if (control.id >= 0) {
            widget->setObjectName(QString::number(control.id));
            controls.Add(control.id, widget);
        }
    }
    for (const auto& [label, id] : labels)
        if (QWidget* field = controls.Control(id)) label->setBuddy(field);
    AssignMnemonics(buttons);
    for (size_t i = 1; i < dialogTemplate.tabOrder.size(); ++i) {
        QWidget* first = controls.Control(dialogTemplate.tabOrder[i - 1]);
        QWidget* second = controls.Control(dialogTemplate.tabOrder[i]);
        if (first && second) QWidget::setTabOrder(first, second);
    }
    return controls;
}

void FitToScreen(QWidget& dialog) {
    const QScreen* screen = dialog.screen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    // The frame's margins are the window manager's; before it has framed the window, a
    // title bar and thin borders are assumed.
    QMargins frame = dialog.windowHandle() ? dialog.windowHandle()->frameMargins() : QMargins();
    if (frame.isNull()) frame = QMargins(4, 30, 4, 4);
    const QSize room = available.size().shrunkBy(frame);
    const QSize size = dialog.size();
    if (size.width() > room.width() || size.height() > room.height()) {
        // The scroll bar that one direction needs is added to the other where there is room,
        // so that the page does not scroll both ways for want of the bar's width.
        // So does the strip of the controls kept in view, which then stand beside the page.
        const int bar = dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const auto* scroll = dialog.findChild<QScrollArea*>(QStringLiteral("page-scroll"));
        const KeptStrips* strips = scroll ? KeptStrips::Find(*scroll) : nullptr;
        const QSize strip = strips ? strips->Room() : QSize();
        QSize fitted = size.boundedTo(room);
        if (size.height() > room.height()) fitted.setWidth(std::min(size.width() + bar + strip.width(), room.width()));
        if (size.width() > room.width()) fitted.setHeight(std::min(size.height() + bar + strip.height(), room.height()));
        dialog.setMinimumSize(std::min(size.width(), 160), std::min(size.height(), 120));
        dialog.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        dialog.resize(fitted);
    }
    // Within the free area, frame included.
    const QRect frameRect(dialog.pos(), dialog.size().grownBy(frame));
    const int x = std::clamp(frameRect.left(), available.left(), std::max(available.left(), available.right() + 1 - frameRect.width()));
    const int y = std::clamp(frameRect.top(), available.top(), std::max(available.top(), available.bottom() + 1 - frameRect.height()));
    if (x != frameRect.left() || y != frameRect.top()) dialog.move(x, y);
}

void LeaveRoomBeside(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    if (2 * frame.width() > available.width()) return;
    const int x = available.left() + (available.width() - 2 * frame.width()) / 2;
    window.move(window.pos() + QPoint(x - frame.left(), 0));
}

QPoint PlaceBeside(const QRect& owner, const QSize& frame, const QRect& keepVisible, const QRect& available) {
    const auto clampInto = [&](QPoint p) {
        return QPoint(std::clamp(p.x(), available.left(), std::max(available.left(), available.right() + 1 - frame.width())),
                      std::clamp(p.y(), available.top(), std::max(available.top(), available.bottom() + 1 - frame.height())));
    };
    const QPoint beside[] = {{owner.right() + 1, owner.top()},
                             {owner.left() - frame.width(), owner.top()},
                             {owner.left(), owner.bottom() + 1}};
    for (const QPoint& p : beside) {
        const QPoint inside = clampInto(p);
        if (QRect(inside, frame).intersected(owner).isEmpty()) return inside;
    }
    // No room beside it: of the free area's corners and the places beside, the one that
    // hides the least of the chart (the first of equals).
    const QPoint candidates[] = {clampInto(beside[0]), clampInto(beside[1]), clampInto(beside[2]),
                                 clampInto(available.topRight() - QPoint(frame.width() - 1, 0)),
                                 clampInto(available.bottomRight() - QPoint(frame.width() - 1, frame.height() - 1)),
                                 clampInto(available.bottomLeft() - QPoint(0, frame.height() - 1)),
                                 clampInto(available.topLeft())};
    QPoint best = candidates[0];
    long long least = -1;
    for (const QPoint& p : candidates) {
        const QRect hidden = QRect(p, frame).intersected(keepVisible);
        const long long area = hidden.isEmpty() ? 0 : static_cast<long long>(hidden.width()) * hidden.height();
        if (least < 0 || area < least) {
            least = area;
            best = p;
        }
    }
    return best;
}

QIcon ApplicationIcon() { return QIcon(QStringLiteral(":/heliora.svg")); }
