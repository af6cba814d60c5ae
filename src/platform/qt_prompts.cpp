#include "platform/qt_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// "Name (*.ext)|*.ext||" to Qt's "Name (*.ext)": the even parts are the descriptions.
QString ToQtFilter(const std::u16string& filter) {
    const QStringList parts = QString::fromStdU16String(filter).split('|');
    QStringList names;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].isEmpty()) names << parts[i];
    return names.join(QStringLiteral(";;"));
}

}  // namespace

void QtPrompts::MessageBox(QWidget* owner, const std::u16string& text, const std::u16string& caption) {
    QMessageBox box(QMessageBox::Warning, QString::fromStdU16String(caption), QString::fromStdU16String(text),
                    QMessageBox::Ok, owner);
    box.exec();
}

void QtPrompts::Beep() { QApplication::beep(); }

std::optional<std::string> QtPrompts::OpenFileName(QWidget* owner, const std::u16string& filter) {
    const QString path = QFileDialog::getOpenFileName(owner, QString(), QString(), ToQtFilter(filter));
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> QtPrompts::SaveFileName(QWidget* owner, const std::u16string& filter,
                                                   const std::u16string& initialName) {
    const QString path =
        QFileDialog::getSaveFileName(owner, QString(), QString::fromStdU16String(initialName), ToQtFilter(filter));
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

bool QtPrompts::ChoosePrinter(QPrinter& printer) {
    QPrintDialog dialog(&printer);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}
