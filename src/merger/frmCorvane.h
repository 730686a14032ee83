#pragma once

#include "core/LogFile.h"
#include "merger/TrackingMerger.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// "Merge Tilvar QuarterlyTracking Data Files", Corvane's one window: source
// tracking files are picked from the drive, folder and file lists into the
// selected-file list, an archive is chosen or created from the blank
// template, and "Save Files to Archive" merges each selected file into it
// and fills in the archive's summary columns. The window owns the run's log,
// "Corvane.log" in the program folder.
class frmCorvane : public QWidget {
public:
    // programFolder: the folder of the program file; the blank template is
    // its "data/BlankTrack.tvk".
    explicit frmCorvane(std::filesystem::path programFolder, QWidget* parent = nullptr);
    ~frmCorvane() override;

    // The load handler; after a failure, which has been shown, the window
    // has unloaded and the result is false.
    bool Form_Load();
    // Closes the log, the archive and a source left open. Runs once.
    void Form_Unload();

    // The folder shown; a drive or folder that cannot be read shows its
    // error and leaves the one shown.
    void SetFolder(const QString& folder);
    QString CurrentFolder() const { return m_folder; }
    const std::vector<std::string>& SelectedFiles() const { return m_selectedFiles; }

    void DriveList_Change();
    void DirList_Change(const QString& folder);
    void cmdAdd_Click();
    void cmdUnselect_Click();
    void cmdSelectTarget_Click();
    void cmdSave_Click();
    void cmdExit_Click();

    QGroupBox* Frame1 = nullptr;
    QComboBox* DriveList = nullptr;
    QLabel* lblDirPath = nullptr;
    QListWidget* DirList = nullptr;
    QListWidget* FileList = nullptr;
    QPushButton* cmdAdd = nullptr;
    QGroupBox* Frame2 = nullptr;
    QListWidget* lstFilesToArchive = nullptr;
    QPushButton* cmdUnselect = nullptr;
    QLabel* lblCurArchive = nullptr;
    QPushButton* cmdSelectTarget = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* lblStatus = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FillLists(const QString& folder);
    // The drive list shows the drive of the folder.
    void ShowDriveOf(const QString& folder);
    std::string GetSourceFilePath(const std::string& fileName) const;
    std::int32_t FindInSelectList(const std::string& path);
    void AddToSelectedFiles(const std::string& path);
    void RemoveFromSelectList(const std::string& path);
    void RefreshSelectedFilesListBox();
    void HandleAndPop(std::string_view procName, std::string_view userText, LogPairs pairs = {});
    [[noreturn]] void Trap(std::string_view procName, std::string_view userText, LogPairs pairs = {});

    std::filesystem::path m_programFolder;
    CLogFile m_logFile;
    CTrackingMerger m_merger{m_logFile};
    std::vector<std::string> m_selectedFiles;
    QString m_folder;
    bool m_filling = false;
    bool m_unloaded = false;
};
