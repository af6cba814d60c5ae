#include "platform/dialog_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <cmath>

#include "charts/wnd_par.h"
#include "platform/text_progress_ctrl.h"

namespace {

constexpr double kComboHeightUnits = 14;  // a closed drop-down list is as high as an edit

QWidget* CreateControl(const ControlTemplate& control, QDialog& dialog) {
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
        if (control.HasStyle("number"))
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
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

}  // namespace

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

DialogControls BuildDialog(const DialogTemplate& dialogTemplate, QDialog& dialog) {
    const QFont font = DialogFont(dialogTemplate.fontFace, dialogTemplate.fontPoints);
    const DialogUnits units = DialogUnitsOf(font);
    dialog.setFont(font);
    dialog.setWindowTitle(dialogTemplate.caption);
    dialog.setWindowIcon(ApplicationIcon());
    if (dialogTemplate.styles.contains(QLatin1String("resizable")))
        dialog.resize(units.ToPixels(dialogTemplate.size));
    else
        dialog.setFixedSize(units.ToPixels(dialogTemplate.size));

    DialogControls controls;
    std::vector<std::pair<QLabel*, int>> labels;  // each label and the field it names
    for (const ControlTemplate& control : dialogTemplate.controls) {
        QWidget* widget = CreateControl(control, dialog);
        QRect rect = control.rect;
        if (control.kind == "combo") rect.setHeight(kComboHeightUnits);
        QRect pixels = units.ToPixels(rect);
        // Our fonts run a little wider than the original dialog font: a label or check box
        // text is not cut off but may run past its box.
        if (control.kind == "label" || control.kind == "check")
            pixels.setWidth(std::max(pixels.width(), widget->sizeHint().width()));
        widget->setGeometry(pixels);
        if (!control.name.isEmpty()) widget->setAccessibleName(control.name);
        if (auto* label = qobject_cast<QLabel*>(widget); label && control.labelFor >= 0)
            labels.emplace_back(label, control.labelFor);
        if (control.id >= 0) {
            widget->setObjectName(QString::number(control.id));
            controls.Add(control.id, widget);
        }
    }
    for (const auto& [label, id] : labels)
        if (QWidget* field = controls.Control(id)) label->setBuddy(field);
    for (size_t i = 1; i < dialogTemplate.tabOrder.size(); ++i) {
        QWidget* first = controls.Control(dialogTemplate.tabOrder[i - 1]);
        QWidget* second = controls.Control(dialogTemplate.tabOrder[i]);
        if (first && second) QWidget::setTabOrder(first, second);
    }
    return controls;
}

QIcon ApplicationIcon() { return QIcon(QStringLiteral(":/heliora.svg")); }
