/*
 * Drives the merge window the way a user would: it is loaded from a temporary program folder
 * holding the blank template, pointed at a sources folder, and operated by clicking its named
 * buttons. ScriptedDialogs is installed in SetUp and removed in TearDown. It records every message
 * box and file dialog and supplies the answers to file prompts, so tests read what the user was
 * told. The tests cover start-up and its fatal case, the folder and file lists, choosing or
 * creating the archive, and a full save run with its progress dialog, busy cursor and success or
 * failure message.
 */
#include "merger/frmCorvane.h"

#include "TrackingFiles.h"
#include "core/UserDialogs.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"
#include "ui/dialogs/FileProgress.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using mergertest::Count;
using mergertest::SrcPlan;
using testing::StartsWith;

namespace {

// A program folder with the blank template in its data folder; the window
// starts there with a scripted user.
class frmCorvaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before any window exists, so every dialog the window raises goes to the
        // script.
        UserDialogs::Install(&m_dialogs);
        std::filesystem::create_directories(m_dir.Path() / "program" / "data");
        std::filesystem::create_directories(m_dir.Path() / "sources" / "older");
        // The program folder's data folder gets a copy of the build's blank template; the
        // archive-creation test expects a new archive to be byte-equal to it.
        std::filesystem::copy_file(mergertest::TemplatePath(), m_dir.Path() / "program" / "data" / "BlankTrack.tvk");
    }
    void TearDown() override {
        // The window is destroyed before the script is removed, so any dialog it raises while
        // closing still finds the script installed.
        m_window.reset();
        UserDialogs::Install(nullptr);
    }

    frmCorvane& Start() {
        m_window = std::make_unique<frmCorvane>(m_dir.Path() / "program");
        // Form_Load returns false when start-up fails, as with a missing program folder.
        EXPECT_TRUE(m_window->Form_Load());
        m_window->SetFolder(QString::fromStdString((m_dir.Path() / "sources").string()));
        return *m_window;
    }

    std::string SourceFile(const std::string& name, const SrcPlan& plan) {
        const std::string path = (m_dir.Path() / "sources" / name).string();
        mergertest::WriteTrackingFile(path, {plan});
        return path;
    }

    // Buttons are found by object name, so this relies on names such as cmdAdd and cmdSave being
    // set on the window's buttons.
    void Click(const char* name) { m_window->findChild<QPushButton*>(name)->click(); }

    void SelectAllFiles() {
        for (int i = 0; i < m_window->FileList->count(); ++i) m_window->FileList->item(i)->setSelected(true);
    }

    testsupport::TempDir m_dir;
    testsupport::ScriptedDialogs m_dialogs;
    std::unique_ptr<frmCorvane> m_window;
};

TEST_F(frmCorvaneTest, AMissingProgramFolderEndsTheProgramWithAFatalMessage) {
    // No log file can be opened under a folder that does not exist, so loading fails with exactly
    // one critical Fatal Error message.
    frmCorvane window(m_dir.Path() / "no such folder");
    EXPECT_FALSE(window.Form_Load());
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_THAT(m_dialogs.shown[0].text, StartsWith("Failed to open log file: "));
    EXPECT_THAT(m_dialogs.shown[0].text, testing::EndsWith(" - Corvane will shut down"));
    EXPECT_EQ(m_dialogs.shown[0].title, "Fatal Error");
    EXPECT_EQ(m_dialogs.shown[0].icon, MsgIcon::Critical);
}

TEST_F(frmCorvaneTest, StartsWithNoArchiveAndTheTrackingFilesOfTheFolder) {
    // notes.txt sits in the same folder but is not listed; only a.tvk appears.
    SourceFile("a.tvk", {});
    testsupport::WriteFileBytes(m_dir.Path() / "sources" / "notes.txt", "x");
    frmCorvane& window = Start();
    EXPECT_EQ(window.windowTitle(), "Merge Tilvar QuarterlyTracking Data Files");
    EXPECT_EQ(window.lblCurArchive->text(), "No Archive Selected");
    EXPECT_FALSE(window.cmdSave->isEnabled());
    ASSERT_EQ(window.FileList->count(), 1);
    EXPECT_EQ(window.FileList->item(0)->text(), "a.tvk");
    // The log file is created directly in the program folder on load.
    EXPECT_TRUE(std::filesystem::exists(m_dir.Path() / "program" / "Corvane.log"));

    // A folder that cannot be read shows its error and keeps the one shown.
    const QString before = window.CurrentFolder();
    // An unreadable folder reports an error but leaves the current folder as it was.
    window.SetFolder(QString::fromStdString(m_dir.File("gone")));
    EXPECT_EQ(window.CurrentFolder(), before);
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_THAT(m_dialogs.shown[0].text, StartsWith("There was a problem reading the folder "));
}

// A deep folder with a long path does not squeeze the file list: it is as
// wide as the folder list.
TEST_F(frmCorvaneTest, TheFileListIsAsWideAsTheFolderList) {
    std::filesystem::path deep = m_dir.Path() / "sources";
    // Six long names make the path far wider than the window.
    for (int i = 0; i < 6; ++i) deep /= "a rather long folder name of the county office " + std::to_string(i);
    std::filesystem::create_directories(deep);
    frmCorvane& window = Start();
    window.SetFolder(QString::fromStdString(deep.string()));
    window.resize(1000, 520);
    window.show();
    QApplication::processEvents();
    // The file list may be at most 2 pixels narrower than the folder list.
    EXPECT_GE(window.FileList->width(), window.DirList->width() - 2);
    // The long path must not widen the window beyond 1366 pixels.
    EXPECT_LE(window.width(), 1366);
}

TEST_F(frmCorvaneTest, AddingAndUnselectingKeepTheOrderAndSkipPathsAlreadyListed) {
    SourceFile("a.tvk", {});
    SourceFile("b.tvk", {});
    frmCorvane& window = Start();
    // b.tvk is added first, then both files are added. a.tvk is appended and b.tvk, already
    // listed, is skipped, so the order is b then a.
    window.FileList->item(1)->setSelected(true);
    Click("cmdAdd");
    SelectAllFiles();
    Click("cmdAdd");
    const std::string folder = (m_dir.Path() / "sources").string();
    EXPECT_EQ(window.SelectedFiles(), (std::vector<std::string>{folder + "/b.tvk", folder + "/a.tvk"}));
    ASSERT_EQ(window.lstFilesToArchive->count(), 2);
    window.lstFilesToArchive->item(0)->setSelected(true);
    // Removing the first row leaves a.tvk, and the list shows full paths, not bare file names.
    Click("cmdUnselect");
    EXPECT_EQ(window.SelectedFiles(), (std::vector<std::string>{folder + "/a.tvk"}));
    EXPECT_EQ(window.lstFilesToArchive->item(0)->text().toStdString(), folder + "/a.tvk");
}

TEST_F(frmCorvaneTest, NamingAMissingArchiveCreatesItAndAnExistingOneStaysUnchanged) {
    frmCorvane& window = Start();
    // A cancelled file prompt sets no archive, keeps Save disabled and shows no message.
    m_dialogs.CancelFile();
    Click("cmdSelectTarget");
    EXPECT_FALSE(window.cmdSave->isEnabled());
    EXPECT_TRUE(m_dialogs.shown.empty());

    const std::string created = m_dir.File("new.tvk");
    // A name that does not exist yet is created as a byte-for-byte copy of the template, shown as
    // the current archive, and enables Save.
    m_dialogs.AnswerFile(created);
    Click("cmdSelectTarget");
    ASSERT_EQ(m_dialogs.fileDialogs.size(), 2u);
    EXPECT_EQ(m_dialogs.fileDialogs[1].title, "Select the target database or enter a new file name:");
    EXPECT_EQ(m_dialogs.fileDialogs[1].filter, "Tilvar Tracking Data files (*.tvk)|*.tvk");
    EXPECT_EQ(testsupport::ReadFileBytes(created), testsupport::ReadFileBytes(mergertest::TemplatePath()));
    EXPECT_EQ(window.lblCurArchive->text().toStdString(), created);
    EXPECT_TRUE(window.cmdSave->isEnabled());

    const std::string existing = m_dir.File("existing.tvk");
    mergertest::WriteTrackingFile(existing, {SrcPlan{}});
    const std::string bytes = testsupport::ReadFileBytes(existing);
    // Choosing an existing tracking file makes it the archive without changing a byte of it.
    m_dialogs.AnswerFile(existing);
    Click("cmdSelectTarget");
    EXPECT_EQ(window.lblCurArchive->text().toStdString(), existing);
    EXPECT_EQ(testsupport::ReadFileBytes(existing), bytes);
}

TEST_F(frmCorvaneTest, ARunMergesEverySelectedFileAndSaysFinished) {
    SrcPlan a;
    a.farm = "Farm A";
    SrcPlan b;
    b.farm = "Farm B";
    SourceFile("a.tvk", a);
    SourceFile("b.tvk", b);
    frmCorvane& window = Start();
    SelectAllFiles();
    Click("cmdAdd");
    const std::string archive = m_dir.File("archive.tvk");
    m_dialogs.AnswerFile(archive);
    Click("cmdSelectTarget");
    // One save merges every listed file into the archive, ends with a single Finished message and
    // clears the status line.
    Click("cmdSave");
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "Finished");
    EXPECT_EQ(m_dialogs.shown[0].title, "OK");
    EXPECT_EQ(m_dialogs.shown[0].icon, MsgIcon::Information);
    EXPECT_TRUE(window.lblStatus->text().isEmpty());
    EXPECT_EQ(Count(archive, "PlanTbl"), 2u);
    // Saving the same files again keeps two plans, since each source plan is matched to its
    // earlier copy.
    Click("cmdSave");
    EXPECT_EQ(Count(archive, "PlanTbl"), 2u) << "the same files again give one plan per source plan";
}

TEST_F(frmCorvaneTest, ARunShowsEachFileInAProgressDialogUnderTheBusyCursor) {
    const std::string first = SourceFile("a.tvk", SrcPlan{});
    const std::string second = SourceFile("b.tvk", SrcPlan{});
    frmCorvane& window = Start();
    SelectAllFiles();
    Click("cmdAdd");
    m_dialogs.AnswerFile(m_dir.File("archive.tvk"));
    Click("cmdSelectTarget");
    std::vector<std::string> labels;
    std::vector<std::string> statuses;
    std::vector<int> values;
    bool alwaysBusyOverWindow = true;
    // Called once per file while the run is in progress. It records the dialog's label, the
    // window's status line and the progress value. It also checks that the wait cursor is set and
    // that the dialog is visible, parented to the window and sized for two files.
    FileProgress::SetObserver([&](const QProgressDialog& dialog) {
        const QCursor* cursor = QApplication::overrideCursor();
        alwaysBusyOverWindow = alwaysBusyOverWindow && cursor != nullptr && cursor->shape() == Qt::WaitCursor &&
                               dialog.parentWidget() == &window && dialog.isVisible() && dialog.maximum() == 2;
        labels.push_back(dialog.labelText().toStdString());
        statuses.push_back(window.lblStatus->text().toStdString());
        values.push_back(dialog.value());
    });
    Click("cmdSave");
    // Cleared because the observer captures this test's locals by reference, and they go out of
    // scope when the test ends.
    FileProgress::SetObserver(nullptr);
    EXPECT_THAT(labels, testing::ElementsAre("File 1 of 2: a.tvk", "File 2 of 2: b.tvk"));
    EXPECT_THAT(statuses, testing::ElementsAre("Adding " + first, "Adding " + second));
    // The value is the number of files already done when each file starts, so 0 then 1.
    EXPECT_THAT(values, testing::ElementsAre(0, 1));
    EXPECT_TRUE(alwaysBusyOverWindow);
    // After the run the cursor override is gone and no progress dialog remains on the window.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr);
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "Finished");
}

TEST_F(frmCorvaneTest, AFailingFileStopsTheRunAndKeepsItsStatus) {
    SrcPlan broken;
    broken.withClient = false;
    // The plan has no client row, so merging this file throws during the run.
    const std::string path = SourceFile("a.tvk", broken);
    frmCorvane& window = Start();
    SelectAllFiles();
    Click("cmdAdd");
    const std::string archive = m_dir.File("archive.tvk");
    m_dialogs.AnswerFile(archive);
    Click("cmdSelectTarget");
    Click("cmdSave");
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_THAT(m_dialogs.shown[0].text,
                StartsWith("There was a problem reading client data from the source database file: "));
    EXPECT_EQ(m_dialogs.shown[0].title, "Error");
    // The status still names the failing file and the archive gains no rows. The cursor and
    // progress dialog are removed just as after a successful run.
    EXPECT_EQ(window.lblStatus->text().toStdString(), "Adding " + path);
    EXPECT_EQ(Count(archive, "FarmTbl"), 0u);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor goes with the failure";
    EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr);
}

}  // namespace
