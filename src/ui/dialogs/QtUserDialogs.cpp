/*
 * Implements the dialog interface with Qt. Message boxes map the program's icons and button sets
 * onto QMessageBox. File choosing converts the program's pipe-separated filters to Qt's form. For
 * save dialogs, it also derives the default suffix.
 */
#include "QtUserDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace {

QMessageBox::Icon ToQt(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::None:
            return QMessageBox::NoIcon;
        case MsgIcon::Critical:
            return QMessageBox::Critical;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case MsgIcon::Information:
            return QMessageBox::Information;
    }
    // This is reached only for a value that is outside the enum.
    return QMessageBox::NoIcon;
}

}  // namespace

void QtUserDialogs::ShowMessage(const std::string& text, const std::string& title, MsgIcon icon) {
    // A message is an OK-only question whose answer is ignored.
    AskQuestion(text, title, MsgButtons::OK, icon);
}

MsgAnswer QtUserDialogs::AskQuestion(const std::string& text, const std::string& title, MsgButtons buttons,
                                     MsgIcon icon) {
    QMessageBox box(ToQt(icon), QString::fromStdString(title), QString::fromStdString(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Plain text keeps any angle brackets in the message from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    switch (buttons) {
        case MsgButtons::OK:
            box.setStandardButtons(QMessageBox::Ok);
            box.exec();
            return MsgAnswer::OK;
        case MsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            // Escape or closing the box counts as No.
            box.setEscapeButton(QMessageBox::No);
            return box.exec() == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
        case MsgButtons::YesNoCancel: {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::Cancel);
            const int pressed = box.exec();
            if (pressed == QMessageBox::Yes) return MsgAnswer::Yes;
            if (pressed == QMessageBox::No) return MsgAnswer::No;
            // Escape, closing the box and Cancel all give Cancel.
            return MsgAnswer::Cancel;
        }
    }
    return MsgAnswer::Cancel;
}

std::string QtUserDialogs::ChooseFile(const FileDialogRequest& request) {
    const QString title = QString::fromStdString(request.title);
    const QString filter = ToQtFileFilter(request.filter);
    QWidget* parent = QApplication::activeWindow();
    const QString folder = QString::fromStdString(request.folder);
    // Open dialogs use the static helper. Save dialogs need an instance so the default suffix can
    // be set.
    if (!request.isSave) return QFileDialog::getOpenFileName(parent, title, folder, filter).toStdString();
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(DefaultSuffixOf(request.filter));
    // A cancel, or an accept with no file, gives an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

QString DefaultSuffixOf(const std::string& filter) {
    // Given "Plan files|*.tv2;*.tvx|All files|*.*", parts[1] is "*.tv2;*.tvx", its first pattern
    // is "*.tv2", and the result is "tv2". A filter with no pattern part gives empty.
    const QStringList parts = QString::fromStdString(filter).split(u'|');
    if (parts.size() < 2) return {};
    const QString first = parts[1].split(u';').constFirst().trimmed();
    if (!first.startsWith(QStringLiteral("*."))) return {};
    const QString suffix = first.mid(2);
    // "*.*" leaves "*", which contains a wildcard, so no suffix is added.
    if (suffix.isEmpty() || suffix.contains(u'*') || suffix.contains(u'?')) return {};
    return suffix;
}

QString ToQtFileFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(u'|');
    QStringList entries;
    // Parts are read in description and pattern pairs, and an odd trailing part is ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(u';', u' ');
        const QString shown = "(" + patterns + ")";
        // "All files" with "*.a;*.b" becomes "All files (*.a *.b)". A description that already
        // ends with the same bracketed patterns is kept as it is.
        entries.append(description.endsWith(shown) ? description : description + " " + shown);
    }
    return entries.join(";;");
}
