/*
 * Window that browses drives and folders for tracking files, gathers the chosen full paths into
 * m_selectedFiles, and merges them into an archive through m_merger. After each refresh,
 * lstFilesToArchive shows m_selectedFiles in order, and that order is the merge order. Form_Load
 * must run first, as it opens the log; Form_Unload acts once, however the window ends. Click and
 * list handlers report failures with HandleAndPop and return, while helper procedures call Trap
 * and leave reporting to the handler that called them.
 */
#include "frmCorvane.h"

#include "core/FileCopy.h"
#include "core/FolderListing.h"
#include "core/RunTimeError.h"
#include "core/UserDialogs.h"
#include "refdata/TrackingQueries.h"
#include "ui/dialogs/FileProgress.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include <filesystem>

namespace {

constexpr const char* kPattern = "*.tvk";

QPushButton* Button(const char* name, const char* text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(text);
    button->setAutoDefault(false);
    return button;
}

// multi gives Ctrl- and Shift-click selection; otherwise the list keeps single selection.
QListWidget* List(const char* name, const char* accessibleName, bool multi, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    if (multi) list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

}  // namespace

frmCorvane::frmCorvane(std::filesystem::path programFolder, QWidget* parent)
    : QWidget(parent), m_programFolder(std::move(programFolder)) {
    setObjectName("frmCorvane");
    setWindowTitle("Merge Tilvar QuarterlyTracking Data Files");

    Frame1 = new QGroupBox("Select Source Files", this);
    Frame1->setObjectName("Frame1");
    DriveList = new QComboBox(Frame1);
    DriveList->setObjectName("DriveList");
    DriveList->setAccessibleName("Drive");
    DriveList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    DriveList->setMinimumContentsLength(12);
    lblDirPath = new QLabel(Frame1);
    lblDirPath->setObjectName("lblDirPath");
    lblDirPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long folder path does not widen its column: the file list keeps the
    // same width as the folder list, so long file names show.
    lblDirPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // One folder is opened at a time, while several files can be selected to add.
    DirList = List("DirList", "Folders", false, Frame1);
    FileList = List("FileList", "Files", true, Frame1);
    cmdAdd = Button("cmdAdd", "Add Selected Files", Frame1);
    auto* browse = new QHBoxLayout;
    auto* folderColumn = new QVBoxLayout;
    folderColumn->addWidget(DriveList);
    folderColumn->addWidget(lblDirPath);
    folderColumn->addWidget(DirList, 1);
    browse->addLayout(folderColumn, 1);
    browse->addWidget(FileList, 1);
    auto* frame1Layout = new QVBoxLayout(Frame1);
    frame1Layout->addLayout(browse, 1);
    auto* addRow = new QHBoxLayout;
    addRow->addStretch();
    addRow->addWidget(cmdAdd);
    frame1Layout->addLayout(addRow);

    Frame2 = new QGroupBox("Selected Source Files", this);
    Frame2->setObjectName("Frame2");
    lstFilesToArchive = List("lstFilesToArchive", "Selected Source Files", true, Frame2);
    cmdUnselect = Button("cmdUnselect", "Unselect", Frame2);
    auto* frame2Layout = new QVBoxLayout(Frame2);
    frame2Layout->addWidget(lstFilesToArchive, 1);
    auto* unselectRow = new QHBoxLayout;
    unselectRow->addStretch();
    unselectRow->addWidget(cmdUnselect);
    frame2Layout->addLayout(unselectRow);

    lblCurArchive = new QLabel("No Archive Selected", this);
    lblCurArchive->setObjectName("lblCurArchive");
    lblCurArchive->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cmdSelectTarget = Button("cmdSelectTarget", "Select Archive", this);
    cmdSave = Button("cmdSave", "Save Files to Archive", this);
    // Save stays disabled until cmdSelectTarget_Click has opened an archive.
    cmdSave->setEnabled(false);
    cmdExit = Button("cmdExit", "Exit", this);
    auto* archiveRow = new QHBoxLayout;
    archiveRow->addWidget(lblCurArchive, 1);
    archiveRow->addWidget(cmdSelectTarget);

    Frame3 = new QGroupBox("Status", this);
    Frame3->setObjectName("Frame3");
    lblStatus = new QLabel(Frame3);
    lblStatus->setObjectName("lblStatus");
    auto* frame3Layout = new QVBoxLayout(Frame3);
    frame3Layout->addWidget(lblStatus);

    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(cmdSave);
    commands->addWidget(cmdExit);

    auto* lists = new QHBoxLayout;
    // Stretch 3 to 2 gives the browsing frame three fifths of the width.
    lists->addWidget(Frame1, 3);
    lists->addWidget(Frame2, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(archiveRow);
    layout->addWidget(Frame3);
    layout->addLayout(commands);
    resize(900, 520);

    // activated fires only for a user's pick, not for setCurrentIndex in ShowDriveOf.
    connect(DriveList, &QComboBox::activated, this, [this] { DriveList_Change(); });
    // Example: in /data/a, activating ".." gives cleanPath("/data/a/..") = "/data".
    connect(DirList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { DirList_Change(QDir::cleanPath(QDir(m_folder).filePath(item->text()))); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdUnselect, &QPushButton::clicked, this, [this] { cmdUnselect_Click(); });
    connect(cmdSelectTarget, &QPushButton::clicked, this, [this] { cmdSelectTarget_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

// Form_Unload also runs on close; m_unloaded lets only the first call act.
frmCorvane::~frmCorvane() { Form_Unload(); }

// Logs with false where Trap passes true, then shows the message to the user. It has no throw of
// its own, so the calling handler ends after reporting.
void frmCorvane::HandleAndPop(std::string_view procName, std::string_view userText, LogPairs pairs) {
    m_logFile.HandleError(procName, CurrentErrorDescription(), userText, false, pairs);
    m_logFile.PopUserMessage(procName, false);
}

// Used by the helpers; the handler's catch then logs and shows the failure once more through
// HandleAndPop.
void frmCorvane::Trap(std::string_view procName, std::string_view userText, LogPairs pairs) {
    m_logFile.HandleError(procName, CurrentErrorDescription(), userText, true, pairs);
    throw RunTimeError(ErrorNumber::kProgramError, std::string(procName), "");  // not reached
}

// Returns false when the log file cannot be opened, after telling the user and unloading.
bool frmCorvane::Form_Load() {
    try {
        m_logFile.OpenLogFile((m_programFolder / "Corvane.log").string());
        m_selectedFiles.clear();
    } catch (...) {
        UserDialogs::Current().ShowMessage(
            "Failed to open log file: " + CurrentErrorDescription() + " - Corvane will shut down", "Fatal Error",
            MsgIcon::Critical);
        Form_Unload();
        return false;
    }
    // The drives are the mounted roots; the lists start in the current folder.
    m_filling = true;
    // Invalid or not-ready volumes are left out, and findText keeps a root from being listed
    // twice.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && DriveList->findText(volume.rootPath()) < 0) {
            DriveList->addItem(volume.rootPath());
        }
    }
    // The system root is added first when no volume supplied it, so the combo box is never empty.
    if (DriveList->findText(QDir::rootPath()) < 0) DriveList->insertItem(0, QDir::rootPath());
    m_filling = false;
    // Through DirList_Change, this lists the current folder and selects the drive that holds it.
    SetFolder(QDir::currentPath());
    return true;
}

void frmCorvane::Form_Unload() {
    // The destructor, closeEvent and a failed Form_Load all call this.
    if (m_unloaded) return;
    m_unloaded = true;
    try {
        // All three steps share one try, so a failure in any step skips the later ones.
        m_logFile.CloseLogFile();
        m_merger.CloseTargetDB();
        m_merger.CloseSourceDB();
    } catch (...) {
        UserDialogs::Current().ShowMessage(
            "There was a problem closing the log file - the program will shut down anyway", "Error",
            MsgIcon::Information);
    }
}

// The close is always accepted; unload failures only produce a message.
void frmCorvane::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

// Drive, folder and file lists.

void frmCorvane::FillLists(const QString& folder) {
    // Read before anything is cleared, so if ListFolder throws, the lists, m_folder and the drive
    // shown keep their previous state.
    const Globals::FolderListing listing = Globals::ListFolder(folder.toStdString(), kPattern);
    DirList->clear();
    if (!QDir(folder).isRoot()) DirList->addItem("..");
    for (const std::string& name : listing.folders) DirList->addItem(QString::fromStdString(name));
    FileList->clear();
    for (const std::string& name : listing.files) FileList->addItem(QString::fromStdString(name));
    // m_folder changes only after the listing succeeded; the folder list's relative names and
    // GetSourceFilePath depend on it.
    m_folder = folder;
    lblDirPath->setText(QDir::toNativeSeparators(folder));
    ShowDriveOf(folder);
}

// Picks the longest drive root that contains folder. Example: with roots "/" and "/media/usb",
// folder "/media/usb/data" matches both, and "/media/usb" wins. m_filling keeps DriveList_Change
// idle during the change.
void frmCorvane::ShowDriveOf(const QString& folder) {
    m_filling = true;
    QString drive;
    for (int i = 0; i < DriveList->count(); ++i) {
        const QString root = DriveList->itemText(i);
        // The trailing slash keeps root "/media/us" from matching "/media/usb".
        const QString prefix = root.endsWith(u'/') ? root : root + u'/';
        if ((folder == root || folder.startsWith(prefix)) && root.size() > drive.size()) drive = root;
    }
    // With no matching root, the drive shown stays as it was.
    if (!drive.isEmpty()) DriveList->setCurrentIndex(DriveList->findText(drive));
    m_filling = false;
}

void frmCorvane::SetFolder(const QString& folder) { DirList_Change(folder); }

void frmCorvane::DriveList_Change() {
    // Ignores changes while m_filling is set by Form_Load or ShowDriveOf.
    if (m_filling) return;
    m_logFile.BeginUserAction();
    const QString drive = DriveList->currentText();
    try {
        FillLists(drive);
    } catch (...) {
        // The previous drive and folder stay.
        ShowDriveOf(m_folder);
        HandleAndPop("frmCorvane.DriveList_Change", "There was a problem reading the drive " + drive.toStdString(),
                     {"DriveList.Drive", drive.toStdString()});
    }
}

// FillLists changes nothing when it throws, so a failure keeps the previous folder.
void frmCorvane::DirList_Change(const QString& folder) {
    m_logFile.BeginUserAction();
    try {
        FillLists(folder);
    } catch (...) {
        HandleAndPop("frmCorvane.DirList_Change", "There was a problem reading the folder " + folder.toStdString(),
                     {"DirList.Path", folder.toStdString()});
    }
}

// The selected-file list.

std::string frmCorvane::GetSourceFilePath(const std::string& fileName) const {
    // FileList names are relative to m_folder, the folder last listed.
    return QDir(m_folder).filePath(QString::fromStdString(fileName)).toStdString();
}

// Linear search by exact, case-sensitive path; returns -1 when absent.
std::int32_t frmCorvane::FindInSelectList(const std::string& path) {
    try {
        for (std::size_t i = 0; i < m_selectedFiles.size(); ++i) {
            if (m_selectedFiles[i] == path) return static_cast<std::int32_t>(i);
        }
        return -1;
    } catch (...) {
        Trap("frmCorvane.FindInSelectList", "There was a problem finding " + path + " in the selected files list",
             {"drivePathAndFile", path});
    }
}

void frmCorvane::AddToSelectedFiles(const std::string& path) {
    try {
        // A path already present is not added again, so the vector holds no duplicates.
        if (FindInSelectList(path) < 0) m_selectedFiles.push_back(path);
    } catch (...) {
        Trap("frmCorvane.AddToSelectedFiles", "There was a problem adding " + path + " to the selected files",
             {"drivePathAndFile", path});
    }
}

void frmCorvane::RemoveFromSelectList(const std::string& path) {
    std::int32_t matchingIndex = -1;
    try {
        matchingIndex = FindInSelectList(path);
        // Erases at most one entry; AddToSelectedFiles keeps paths unique.
        if (matchingIndex >= 0) m_selectedFiles.erase(m_selectedFiles.begin() + matchingIndex);
    } catch (...) {
        Trap("frmCorvane.RemoveFromSelectList", "There was a problem removing " + path + " from the selected files",
             {"drivePathAndName", path, "matchingIndex", matchingIndex});
    }
}

// Rebuilds the box from m_selectedFiles, so its rows are full paths in merge order.
void frmCorvane::RefreshSelectedFilesListBox() {
    try {
        lstFilesToArchive->clear();
        for (const std::string& path : m_selectedFiles) lstFilesToArchive->addItem(QString::fromStdString(path));
    } catch (...) {
        Trap("frmCorvane.RefreshSelectedFilesListBox", "There was a problem refreshing the selected files listbox");
    }
}

void frmCorvane::cmdAdd_Click() {
    m_logFile.BeginUserAction();
    // Outside the try so the log shows the path being added when the failure came.
    std::string fullPathName;
    try {
        // Takes every selected file in FileList, in list order, joined to the folder shown.
        for (int i = 0; i < FileList->count(); ++i) {
            if (!FileList->item(i)->isSelected()) continue;
            fullPathName = GetSourceFilePath(FileList->item(i)->text().toStdString());
            AddToSelectedFiles(fullPathName);
        }
        RefreshSelectedFilesListBox();
    } catch (...) {
        HandleAndPop("frmCorvane.cmdAdd_Click", "There was a problem adding files to the selected file list",
                     {"DriveList.Drive", DriveList->currentText().toStdString(), "FileList.Path",
                      m_folder.toStdString(), "fullPathName", fullPathName});
    }
}

void frmCorvane::cmdUnselect_Click() {
    m_logFile.BeginUserAction();
    try {
        // The list box is left alone until the refresh after the loop, so its indices stay valid
        // while m_selectedFiles shrinks. Its texts are full paths, as RemoveFromSelectList needs.
        for (int i = 0; i < lstFilesToArchive->count(); ++i) {
            if (lstFilesToArchive->item(i)->isSelected()) {
                RemoveFromSelectList(lstFilesToArchive->item(i)->text().toStdString());
            }
        }
        RefreshSelectedFilesListBox();
    } catch (...) {
        HandleAndPop("frmCorvane.cmdUnselect_Click", "There was a problem unselecting files");
    }
}

// The archive and the merge run.

void frmCorvane::cmdSelectTarget_Click() {
    m_logFile.BeginUserAction();
    try {
        // The request's last field is false, so the dialog is in open mode.
        const std::string chosen = UserDialogs::Current().ChooseFile(
            {"Select the target database or enter a new file name:", "Tilvar Tracking Data files (*.tvk)|*.tvk",
             false});
        // Cancel leaves the current archive open and the label unchanged.
        if (chosen.empty()) return;
        // Copies the program's template file to the chosen path through CopyFileIfMissing, before
        // the archive is opened.
        Globals::CopyFileIfMissing((m_programFolder / "data" / Tracking::kTemplateFileName).string(), chosen);
        m_merger.OpenTargetDB(chosen);
        // The label and the Save button change only after the open succeeded.
        lblCurArchive->setText(QString::fromStdString(chosen));
        cmdSave->setEnabled(true);
    } catch (...) {
        HandleAndPop("frmCorvane.cmdSelectTarget_Click", "There was a problem selecting the target database");
    }
}

void frmCorvane::cmdSave_Click() {
    m_logFile.BeginUserAction();
    // Outside the try so the log shows the 0-based row of the file being merged, or numFiles if
    // the fill-in failed.
    std::int32_t rowNo = 0;
    try {
        {
            // The dialog and the busy cursor go before the closing message.
            const int numFiles = lstFilesToArchive->count();
            FileProgress progress(windowTitle(), numFiles, this);
            // Each file commits on its own, so files before a failing one stay in the archive and
            // the fill-in is skipped.
            for (rowNo = 0; rowNo < numFiles; ++rowNo) {
                const std::string path = lstFilesToArchive->item(rowNo)->text().toStdString();
                lblStatus->setText(QString::fromStdString("Adding " + path));
                // The loop keeps the event loop from running, so the label is painted at once.
                lblStatus->repaint();
                progress.Begin(rowNo + 1, std::filesystem::path(path).filename().string());
                m_merger.AddFileToArchive(path);
            }
            // Runs once over the whole archive after the last file; an empty list still runs it.
            m_merger.FillInExtraDataFields();
        }
        UserDialogs::Current().ShowMessage("Finished", "OK", MsgIcon::Information);
        lblStatus->clear();
    } catch (...) {
        HandleAndPop("frmCorvane.cmdSave_Click", "There was a problem saving files to the archive", {"rowNo", rowNo});
    }
}

// close sends a close event, so closeEvent unloads the form.
void frmCorvane::cmdExit_Click() { close(); }
