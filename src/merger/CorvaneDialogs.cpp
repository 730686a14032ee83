/*
 * Shows a Qt open or save dialog and remembers, per dialog title, the last accepted path so it is
 * preselected the next time.
 */
#include "CorvaneDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

std::string CorvaneDialogs::ChooseFile(const FileDialogRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title));
    dialog.setNameFilter(ToQtFileFilter(request.filter));
    dialog.setAcceptMode(request.isSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open dialog also takes a new file name.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Only a save dialog asks before replacing an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.isSave);
    // The memory is keyed by title alone, so two requests with the same title share one remembered
    // path.
    const auto last = m_lastChoice.find(request.title);
    if (last != m_lastChoice.end()) {
        dialog.selectFile(QString::fromStdString(last->second));
    } else {
        // Never the program's working folder.
        dialog.setDirectory(request.folder.empty() ? QDir::homePath() : QString::fromStdString(request.folder));
    }
    // Cancel returns an empty string and leaves the remembered path as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    std::string chosen = dialog.selectedFiles().front().toStdString();
    m_lastChoice[request.title] = chosen;
    return chosen;
}
