/*
 * Shows a window-modal progress dialog and the wait cursor for the object's lifetime. Begin
 * relabels the dialog and advances it for each file. A single static observer, shared by every
 * instance, lets tests inspect the dialog at each file.
 */
#include "FileProgress.h"

#include <QApplication>

#include <utility>

namespace {

std::function<void(const QProgressDialog&)>& Observer() {
    static std::function<void(const QProgressDialog&)> observer;
    return observer;
}

}  // namespace

FileProgress::FileProgress(const QString& title, int numFiles, QWidget* parent)
    : m_dialog(parent), m_numFiles(numFiles) {
    m_dialog.setObjectName("dlgFileProgress");
    m_dialog.setWindowTitle(title);
    m_dialog.setCancelButton(nullptr);
    m_dialog.setWindowModality(Qt::WindowModal);
    // A minimum duration of 0 makes the dialog show at once. With autoClose and autoReset off,
    // reaching the maximum neither hides nor resets it.
    m_dialog.setMinimumDuration(0);
    m_dialog.setAutoClose(false);
    m_dialog.setAutoReset(false);
    m_dialog.setRange(0, numFiles);
    m_dialog.setMinimumWidth(420);
    // The override cursor is pushed here and popped in the destructor, so the two stay paired.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

FileProgress::~FileProgress() {
    m_dialog.close();
    QApplication::restoreOverrideCursor();
}

void FileProgress::Begin(int number, const std::string& fileName) {
    m_dialog.setLabelText(
        QString("File %1 of %2: %3").arg(number).arg(m_numFiles).arg(QString::fromStdString(fileName)));
    if (!m_dialog.isVisible()) m_dialog.show();
    // A window-modal dialog paints itself here.
    m_dialog.setValue(number - 1);
    if (Observer()) Observer()(m_dialog);
}

void FileProgress::SetObserver(std::function<void(const QProgressDialog&)> observer) {
    Observer() = std::move(observer);
}
