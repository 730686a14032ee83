#include "CorvaneDialogs.h"

#include <QApplication>
#include <QDir>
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
    return QMessageBox::NoIcon;
}

// "Files (*.tvk)|*.tvk" in Qt's form.
QString QtFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString shown = "(" + parts[i + 1].trimmed().replace(u';', u' ') + ")";
        entries.append(description.endsWith(shown) ? description : description + " " + shown);
    }
    return entries.join(";;");
}

}  // namespace

void CorvaneDialogs::ShowMessage(const std::string& text, const std::string& title, MsgIcon icon) {
    AskQuestion(text, title, MsgButtons::OK, icon);
}

MsgAnswer CorvaneDialogs::AskQuestion(const std::string& text, const std::string& title, MsgButtons buttons,
                                      MsgIcon icon) {
    QMessageBox box(ToQt(icon), QString::fromStdString(title), QString::fromStdString(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    switch (buttons) {
        case MsgButtons::OK:
            box.setStandardButtons(QMessageBox::Ok);
            box.exec();
            return MsgAnswer::OK;
        case MsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            return box.exec() == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
        case MsgButtons::YesNoCancel: {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
            const int pressed = box.exec();
            if (pressed == QMessageBox::Yes) return MsgAnswer::Yes;
            if (pressed == QMessageBox::No) return MsgAnswer::No;
            return MsgAnswer::Cancel;
        }
    }
    return MsgAnswer::Cancel;
}

std::string CorvaneDialogs::ChooseFile(const FileDialogRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title));
    dialog.setNameFilter(QtFilter(request.filter));
    dialog.setAcceptMode(request.isSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open dialog also takes a new file name.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.isSave);
    const auto last = m_lastChoice.find(request.title);
    if (last != m_lastChoice.end()) {
        dialog.selectFile(QString::fromStdString(last->second));
    } else {
        // Never the program's working folder.
        dialog.setDirectory(request.folder.empty() ? QDir::homePath() : QString::fromStdString(request.folder));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    std::string chosen = dialog.selectedFiles().front().toStdString();
    m_lastChoice[request.title] = chosen;
    return chosen;
}
