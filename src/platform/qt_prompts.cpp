/*
 * Asks the user through modal Qt dialogs and turns the answers into the plain values of Prompts:
 * UTF-8 paths, nothing for a cancelled file dialog, true for Yes. Both file dialogs convert their
 * filters the same way, and saving may add an extension afterwards. The save dialog itself does
 * not ask about replacing a file; ChooseSaveTarget does so through ConfirmReplace once the final
 * name is known.
 */
#include "platform/qt_prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace {

// "Name (*.ext)|*.ext||" to Qt's "Name (*.ext);;All Files (*)": the even parts are the
// descriptions.
QString ToQtFilter(const std::u16string& filter) {
    // "A (*.a)|*.a||" splits into "A (*.a)", "*.a" and two empty parts; the empty description at
    // index 2 is skipped below.
    const QStringList parts = QString::fromStdU16String(filter).split('|');
    QStringList names;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].isEmpty()) names << parts[i];
    names << QStringLiteral("All Files (*)");
    return names.join(QStringLiteral(";;"));
}

// The patterns of a Qt filter ("PNG Image (*.png)" gives "*.png").
QStringList Patterns(const QString& qtFilter) {
    // Takes the first pair of parentheses, where several patterns are separated by spaces; a
    // filter without parentheses gives an empty list.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\(([^)]*)\\)")).match(qtFilter);
    return match.hasMatch() ? match.captured(1).split(' ', Qt::SkipEmptyParts) : QStringList();
}

// The path with the extension of the chosen filter, unless it matches one of the
// filters' patterns already.
QString WithExtension(const QString& path, const QString& qtFilters, const QString& chosenFilter) {
    const QString name = QFileInfo(path).fileName();
    // A match with any offered filter is enough: plot.svg stays as typed even while a PNG filter
    // is chosen. The pattern "*" is left out, since "All Files (*)" is always in the list and
    // would match every name.
    for (const QString& filter : qtFilters.split(QStringLiteral(";;")))
        for (const QString& pattern : Patterns(filter))
            if (pattern != "*" && QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive).match(name).hasMatch())
                return path;
    const QStringList chosen = Patterns(chosenFilter);
    // With "All Files (*)" chosen there is no extension to add, so the name stays as typed.
    if (chosen.isEmpty() || !chosen.front().startsWith(QStringLiteral("*.")) || chosen.front() == "*.*") return path;
    // Drops the star and appends the rest: with "*.png", plot becomes plot.png and plot.v2 becomes
    // plot.v2.png, as an unknown ending is kept.
    return path + chosen.front().mid(1);
}

}  // namespace

void QtPrompts::MessageBox(QWidget* owner, const std::u16string& text, const std::u16string& caption) {
    QMessageBox box(QMessageBox::Warning, QString::fromStdU16String(caption), QString::fromStdU16String(text),
                    QMessageBox::Ok, owner);
    box.exec();
}

void QtPrompts::Beep() { QApplication::beep(); }

std::optional<std::string> QtPrompts::OpenFileName(QWidget* owner, const std::u16string& filter,
                                                   const std::string& folder) {
    const QString path =
        QFileDialog::getOpenFileName(owner, QString(), QString::fromStdString(folder), ToQtFilter(filter));
    // Qt reports a cancelled dialog as an empty path.
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> QtPrompts::SaveFileName(QWidget* owner, const std::u16string& filter,
                                                   const std::u16string& initialName, const std::string& folder,
                                                   bool appendExtension) {
    const QString filters = ToQtFilter(filter);
    QString chosenFilter;
    // An initial name that is an absolute path takes precedence over the folder.
    const QString start = QDir(QString::fromStdString(folder)).filePath(QString::fromStdU16String(initialName));
    // The dialog's own replace question would concern the name before its extension is added, so
    // it is turned off.
    QString path = QFileDialog::getSaveFileName(owner, QString(), start, filters, &chosenFilter,
                                                QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return std::nullopt;
    if (appendExtension) path = WithExtension(path, filters, chosenFilter);
    return path.toStdString();
}

bool QtPrompts::ConfirmReplace(QWidget* owner, const std::string& path) {
    const QString text = QStringLiteral("%1 already exists.\nDo you want to replace it?")
                             .arg(QFileInfo(QString::fromStdString(path)).fileName());
    // No is the default button, and an answer other than Yes counts as No, closing the box
    // included.
    return QMessageBox::question(owner, QString::fromStdU16String(kAppName), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

bool QtPrompts::AskYesNo(QWidget* owner, const std::u16string& text) {
    return QMessageBox::question(owner, QString::fromStdU16String(kAppName), QString::fromStdU16String(text),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

Prompts::SaveChoice QtPrompts::AskSaveChanges(QWidget* owner, const std::u16string& name) {
    QMessageBox box(QMessageBox::Question, QString::fromStdU16String(kAppName),
                    QStringLiteral("Save changes to %1?").arg(QString::fromStdU16String(name)),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
    box.setDefaultButton(QMessageBox::Save);
    // Escape and closing the box come back as Cancel, so leaving without an answer never discards
    // changes.
    switch (box.exec()) {
        case QMessageBox::Save: return SaveChoice::kSave;
        case QMessageBox::Discard: return SaveChoice::kDiscard;
        default: return SaveChoice::kCancel;
    }
}

bool QtPrompts::ChoosePrinter(QPrinter& printer) {
    // The dialog works on the caller's printer: the accepted choices are stored in it, ready for
    // printing.
    QPrintDialog dialog(&printer);
    // Printing to a PDF file is always offered, so that a page can be made without a printer.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // A chart is printed on a single page, so there is no selection or page range to choose.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}
