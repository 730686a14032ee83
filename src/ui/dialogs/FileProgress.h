#pragma once

#include <QProgressDialog>
#include <QString>

#include <functional>
#include <string>

class QWidget;

// The progress of work on several files, for as long as the object lives: a
// progress dialog over the window ("File 2 of 5: name.tv2", no cancel) and
// the busy cursor.
class FileProgress {
public:
    FileProgress(const QString& title, int numFiles, QWidget* parent);
    ~FileProgress();
    FileProgress(const FileProgress&) = delete;
    FileProgress& operator=(const FileProgress&) = delete;

    // File number (from 1) of the run, named, begins.
    void Begin(int number, const std::string& fileName);

    // Tests see the dialog at each file; nullptr: nobody.
    static void SetObserver(std::function<void(const QProgressDialog&)> observer);

private:
    QProgressDialog m_dialog;
    int m_numFiles;
};
