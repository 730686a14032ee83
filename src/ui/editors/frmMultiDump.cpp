/*
 * Runs a modal dialog for browsing drives and folders, picking plan files and exporting their
 * tracking data. The constructor builds and wires the widgets, then calls Form_Load, which fills
 * the drive list and shows the root folder. FillLists is the one place that reads a folder. It
 * refills both lists and sets m_folder only after the listing has been read, so a listing that
 * throws leaves the folder shown as it was. m_filling makes driveSelect_Change return at once, and
 * m_driveIndex remembers the drive of the folder shown so that a failed drive change can be
 * undone. The export joins m_folder to each selected file name and hands the paths and m_dbFile to
 * TrackingExport.
 */
#include "frmMultiDump.h"

#include "core/FolderListing.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/UserDialogs.h"
#include "reports/TrackingExport.h"
#include "ui/dialogs/FileProgress.h"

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
#include <vector>

namespace {

// Wildcard passed to Globals::ListFolder each time a folder is listed; the names it returns as
// files fill FileList.
constexpr const char* kPattern = "*.tv2";

// Makes a named button whose accessible name repeats its caption.
QPushButton* Button(const char* name, const char* text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(text);
    // With auto-default off, no button takes Enter from the dialog, so Enter in DirList opens the
    // folder instead of clicking a button.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

frmMultiDump::frmMultiDump(QWidget* parent) : QDialog(parent) {
    setObjectName("frmMultiDump");
    setWindowTitle("Export Multiple Tracking Data Sets");
    setModal(true);

    driveSelect = new QComboBox(this);
    driveSelect->setObjectName("driveSelect");
    driveSelect->setAccessibleName("Drive");
    lblFolder = new QLabel(this);
    lblFolder->setObjectName("lblFolder");
    lblFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    DirList = new QListWidget(this);
    DirList->setObjectName("DirList");
    DirList->setAccessibleName("Folders");
    FileList = new QListWidget(this);
    FileList->setObjectName("FileList");
    FileList->setAccessibleName("Files");
    FileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cmdSelectAll = Button("cmdSelectAll", "Select All", this);
    cmdClearAll = Button("cmdClearAll", "Clear All", this);
    cmdExportSelFiles = Button("cmdExportSelFiles", "Export Selected Files", this);
    cmdExit = Button("cmdExit", "Exit", this);
    lblProgress = new QLabel(this);
    lblProgress->setObjectName("lblProgress");
    // Room for 42 '|' characters plus 8 pixels, the string SetProgressLabel writes, so the layout
    // does not resize while the bar grows as long as ProgressBarLength stays within 42.
    lblProgress->setMinimumWidth(fontMetrics().horizontalAdvance(QString(42, u'|')) + 8);

    auto* folders = new QVBoxLayout;
    auto* driveLabel = new QLabel("&Drive:", this);
    // The '&' in each caption makes Alt+D, Alt+O and Alt+P move focus to the buddy widget.
    driveLabel->setBuddy(driveSelect);
    folders->addWidget(driveLabel);
    folders->addWidget(driveSelect);
    auto* folderLabel = new QLabel("F&older:", this);
    folderLabel->setBuddy(DirList);
    folders->addWidget(folderLabel);
    folders->addWidget(lblFolder);
    folders->addWidget(DirList, 1);
    auto* files = new QVBoxLayout;
    auto* fileLabel = new QLabel("&Plan files:", this);
    fileLabel->setBuddy(FileList);
    files->addWidget(fileLabel);
    files->addWidget(FileList, 1);
    auto* lists = new QHBoxLayout;
    lists->addLayout(folders, 1);
    lists->addLayout(files, 1);

    auto* selection = new QHBoxLayout;
    selection->addWidget(cmdSelectAll);
    selection->addWidget(cmdClearAll);
    selection->addStretch();
    auto* progress = new QGroupBox("Progress", this);
    auto* progressLayout = new QHBoxLayout(progress);
    progressLayout->addWidget(lblProgress);
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(cmdExportSelFiles);
    commands->addWidget(cmdExit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(selection);
    layout->addWidget(progress);
    layout->addLayout(commands);
    resize(640, 460);

    setTabOrder(driveSelect, DirList);
    setTabOrder(DirList, FileList);
    setTabOrder(FileList, cmdSelectAll);
    setTabOrder(cmdSelectAll, cmdClearAll);
    setTabOrder(cmdClearAll, cmdExportSelFiles);
    setTabOrder(cmdExportSelFiles, cmdExit);

    // QComboBox::activated fires only on a user choice, never on setCurrentIndex, so restoring the
    // selection in code does not re-enter the handler.
    connect(driveSelect, &QComboBox::activated, this, [this] { driveSelect_Change(); });
    // The item text is a subfolder name or "..", and cleanPath folds the join. For example,
    // "/data/plans" joined with ".." gives "/data", so paths never pile up ".." segments.
    connect(DirList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { DirList_Change(QDir::cleanPath(QDir(m_folder).filePath(item->text()))); });
    connect(cmdSelectAll, &QPushButton::clicked, this, [this] { cmdSelectAll_Click(); });
    connect(cmdClearAll, &QPushButton::clicked, this, [this] { cmdClearAll_Click(); });
    connect(cmdExportSelFiles, &QPushButton::clicked, this, [this] { cmdExportSelFiles_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    // Runs inside the constructor, so the dialog is filled before it is shown.
    Form_Load();
}

// Only stored here; cmdExportSelFiles_Click reads it when the export runs.
void frmMultiDump::SetDbFile(const std::string& path) { m_dbFile = path; }

void frmMultiDump::Form_Load() {
    Globals::g_logFile.BeginUserAction();
    try {
        m_filling = true;
        for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
            // Skips volumes that are invalid or not ready, such as a removable drive with no
            // media, and root paths already listed.
            if (volume.isValid() && volume.isReady() && driveSelect->findText(volume.rootPath()) < 0) {
                driveSelect->addItem(volume.rootPath());
            }
        }
        // The process root is always offered, inserted first if no mounted volume reported it.
        if (driveSelect->findText(QDir::rootPath()) < 0) driveSelect->insertItem(0, QDir::rootPath());
        // Matches m_driveIndex to the folder that FillLists is about to show.
        m_driveIndex = driveSelect->findText(QDir::rootPath());
        driveSelect->setCurrentIndex(m_driveIndex);
        // Cleared before FillLists so that later drive changes are not ignored.
        m_filling = false;
        FillLists(QDir::rootPath());
    } catch (...) {
        // Reset on failure too; otherwise every later drive change would return early.
        m_filling = false;
        ReportAndPop("frmMultiDump.Form_Load", "Failed loading multi-file tracking export dialog.", false);
    }
}

void frmMultiDump::FillLists(const QString& folder) {
    const Globals::FolderListing listing = Globals::ListFolder(folder.toStdString(), kPattern);
    DirList->clear();
    // ".." goes first and only below a root, because a root has no parent to enter.
    if (!QDir(folder).isRoot()) DirList->addItem("..");
    for (const std::string& name : listing.folders) DirList->addItem(QString::fromStdString(name));
    FileList->clear();
    for (const std::string& name : listing.files) FileList->addItem(QString::fromStdString(name));
    // Set only after both lists are refilled; the folder joins and the export read it.
    m_folder = folder;
    lblFolder->setText(QDir::toNativeSeparators(folder));
}

// Goes through DirList_Change so that a failure is reported rather than thrown to the caller.
void frmMultiDump::SetFolder(const QString& folder) { DirList_Change(folder); }

void frmMultiDump::driveSelect_Change() {
    if (m_filling) return;
    Globals::g_logFile.BeginUserAction();
    const QString drive = driveSelect->currentText();
    try {
        FillLists(drive);
        // Updated only after the drive's root was listed, so it always names the drive of the
        // folder shown.
        m_driveIndex = driveSelect->currentIndex();
    } catch (...) {
        // The drive list goes back to the drive of the folder shown.
        m_filling = true;
        // m_filling is raised around the reset so the handler cannot run again for this change.
        driveSelect->setCurrentIndex(m_driveIndex);
        m_filling = false;
        ReportAndPop("frmMultiDump.driveSelect_Change", "Failed selecting the drive.", false,
                     {"driveSelect.Drive", drive.toStdString()});
    }
}

void frmMultiDump::DirList_Change(const QString& folder) {
    Globals::g_logFile.BeginUserAction();
    try {
        FillLists(folder);
    } catch (...) {
        ReportAndPop("frmMultiDump.DirList_Change", "Failed selecting the directory", false,
                     {"DirList.path", folder.toStdString()});
    }
}

void frmMultiDump::cmdSelectAll_Click() {
    // With ExtendedSelection every row can be selected at once; the export reads each row's
    // selected state.
    for (int i = 0; i < FileList->count(); ++i) FileList->item(i)->setSelected(true);
}

void frmMultiDump::cmdClearAll_Click() {
    for (int i = 0; i < FileList->count(); ++i) FileList->item(i)->setSelected(false);
}

std::int32_t frmMultiDump::NumFilesSelected() const {
    std::int32_t count = 0;
    // Counts by walking the rows; with 3 of 5 rows selected it returns 3.
    for (int i = 0; i < FileList->count(); ++i) count += FileList->item(i)->isSelected() ? 1 : 0;
    return count;
}

void frmMultiDump::SetProgressLabel(std::int32_t filesExported, std::int32_t numFilesToExport) {
    const std::int32_t bars = TrackingExport::ProgressBarLength(filesExported, numFilesToExport);
    lblProgress->setText(QString(bars, u'|'));
    // repaint paints at once instead of waiting for the event loop, so the bar updates while the
    // export calling back from inside the click handler is still running.
    lblProgress->repaint();
}

void frmMultiDump::cmdExportSelFiles_Click() {
    Globals::g_logFile.BeginUserAction();
    // Declared outside the try blocks so that the outer catch can report it; ExportPlanFiles gets
    // its address and may fill it.
    std::string filePathAndName;
    try {
        std::vector<std::string> planFiles;
        for (int i = 0; i < FileList->count(); ++i) {
            if (FileList->item(i)->isSelected()) {
                // Full paths in list order, selected rows only; an empty selection gives an empty
                // list.
                planFiles.push_back(QDir(m_folder).filePath(FileList->item(i)->text()).toStdString());
            }
        }
        std::vector<std::string> names;
        // File names for the progress captions, index-aligned with planFiles.
        for (const std::string& path : planFiles) names.push_back(std::filesystem::path(path).filename().string());
        try {
            // The dialog and the busy cursor go before the closing message.
            FileProgress progress(windowTitle(), static_cast<int>(planFiles.size()), this);
            // The caption for file 1 is set before the export starts; the callback sets each later
            // one.
            if (!names.empty()) progress.Begin(1, names.front());
            TrackingExport::ExportPlanFiles(
                planFiles, m_dbFile,
                [&](std::int32_t done, std::int32_t total) {
                    SetProgressLabel(done, total);
                    // names[done] is file done+1. With 3 files, (1,3) shows file 2 and (2,3) shows
                    // file 3, while (3,3) shows nothing because done equals total.
                    if (done < total) progress.Begin(done + 1, names[static_cast<std::size_t>(done)]);
                },
                &filePathAndName);
        } catch (...) {
            // Clears any partial bar before the rethrow passes the error to the outer report.
            lblProgress->clear();
            throw;
        }
        lblProgress->clear();
        UserDialogs::Current().ShowMessage("Export Complete", "Tilvar 2 Multi-file Export", MsgIcon::Information);
    } catch (...) {
        // filePathAndName is empty if the failure came before the export wrote to it.
        ReportAndPop("frmMultiDump.cmdExportSelFiles_Click", "Failed exporting tracking data from multiple files.",
                     false, {"filePathAndName", filePathAndName});
    }
}

void frmMultiDump::cmdExit_Click() { close(); }
