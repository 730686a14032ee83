#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <string>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// "Export Multiple Tracking Data Sets": the user picks plan files (".tv2") of
// one folder and exports the tracking data of each into one tracking file.
// The drive list holds the mounted roots; the folder list the current
// folder's subfolders (".." first), entered by a double click or Enter.
class frmMultiDump : public QDialog {
public:
    explicit frmMultiDump(QWidget* parent = nullptr);

    // The tracking file the exports go to.
    void SetDbFile(const std::string& path);
    // The folder shown; a folder that cannot be read leaves the one shown.
    void SetFolder(const QString& folder);
    QString CurrentFolder() const { return m_folder; }

    std::int32_t NumFilesSelected() const;
    void SetProgressLabel(std::int32_t filesExported, std::int32_t numFilesToExport);

    void Form_Load();
    void driveSelect_Change();
    void DirList_Change(const QString& folder);
    void cmdSelectAll_Click();
    void cmdClearAll_Click();
    void cmdExportSelFiles_Click();
    void cmdExit_Click();

    QComboBox* driveSelect = nullptr;
    QLabel* lblFolder = nullptr;
    QListWidget* DirList = nullptr;
    QListWidget* FileList = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdClearAll = nullptr;
    QPushButton* cmdExportSelFiles = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* lblProgress = nullptr;

private:
    void FillLists(const QString& folder);

    std::string m_dbFile;
    QString m_folder;
    bool m_filling = false;
    int m_driveIndex = 0;
};
