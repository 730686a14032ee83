/*
 * Drives the multiple-file export window against a temporary folder that holds four saved plans, a
 * subfolder and a text file that is not a plan. SetUp saves the current plan four times and clears
 * its path. It then gives the window a tracking database path and the plans folder. Tests click
 * buttons found by object name. They read the results from the recorded message boxes, the row
 * count of the tracking database and the progress label. Each run ends with exactly one recorded
 * message, either the completion notice or the error.
 */
#include "ui/editors/frmMultiDump.h"

#include "core/SharedState.h"
#include "core/UserDialogs.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "plan/PlanFile.h"
#include "platform/db/Database.h"
#include "support/ModelFixture.h"
#include "ui/dialogs/FileProgress.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gmock/gmock.h>

#include <filesystem>

using testing::ElementsAre;

namespace {

// Opens the tracking database read-only and counts the rows of its plan table. Each exported plan
// adds one row, so four selected files give 4 and an empty selection gives 0.
std::int32_t PlanRows(const std::string& path) {
    auto database = db::Database::Open(path, db::OpenMode::ReadOnly);
    return database->OpenTable("PlanTbl").RecordCount();
}

class frmMultiDumpTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Installing the recorder routes every message box to m_dialogs. Tests then count and read
        // the messages instead of blocking on a real dialog.
        UserDialogs::Install(&m_dialogs);
        std::filesystem::create_directory(m_dir.Path() / "plans");
        std::filesystem::create_directory(m_dir.Path() / "plans" / "sub");
        for (const char* name : {"a.tv2", "b.tv2", "c.tv2", "d.tv2"}) {
            Globals::SaveCurrentPlanToText((m_dir.Path() / "plans" / name).string());
        }
        // The text file sits among the plans so the listing test can show that only the .tv2 files
        // reach FileList.
        testsupport::WriteFileBytes(m_dir.Path() / "plans" / "notes.txt", "not a plan");
        Globals::g_curPathAndFileName.clear();
        m_window.SetDbFile(m_trackingFile);
        m_window.SetFolder(QString::fromStdString((m_dir.Path() / "plans").string()));
    }

    // Collects the item texts in display order, so a whole list is checked with one comparison.
    QStringList Texts(const QListWidget* list) const {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
        return texts;
    }

    // Path of the tracking database that the export writes. The run creates it even when no file
    // is selected, but not when the run fails.
    std::string m_trackingFile = m_dir.File("out.tvk");
    frmMultiDump m_window;
};

TEST_F(frmMultiDumpTest, ListsThePlanFilesOfTheFolder) {
    EXPECT_EQ(m_window.windowTitle(), "Export Multiple Tracking Data Sets");
    EXPECT_EQ(Texts(m_window.FileList), QStringList({"a.tv2", "b.tv2", "c.tv2", "d.tv2"}));
    // ".." comes first and "sub" is the only subfolder. Entering "sub" leaves no plans and only
    // "..".
    EXPECT_EQ(Texts(m_window.DirList), QStringList({"..", "sub"}));
    m_window.DirList->setCurrentRow(1);
    // The window changes folder on activation, so after making row 1 current the test emits
    // itemActivated, as a double-click or Enter would.
    emit m_window.DirList->itemActivated(m_window.DirList->item(1));
    EXPECT_TRUE(m_window.FileList->count() == 0);
    EXPECT_EQ(Texts(m_window.DirList), QStringList({".."}));

    // A folder that cannot be read keeps the one shown.
    const QString before = m_window.CurrentFolder();
    // "gone" was never created. SetFolder reports the failure and CurrentFolder stays on the plans
    // folder.
    m_window.SetFolder(QString::fromStdString(m_dir.File("gone")));
    EXPECT_EQ(m_window.CurrentFolder(), before);
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_THAT(m_dialogs.shown[0].text, testing::StartsWith("Failed selecting the directory: Path not found"));
}

TEST_F(frmMultiDumpTest, SelectAllAndClearAll) {
    m_window.findChild<QPushButton*>("cmdSelectAll")->click();
    EXPECT_EQ(m_window.NumFilesSelected(), 4);
    m_window.findChild<QPushButton*>("cmdClearAll")->click();
    EXPECT_EQ(m_window.NumFilesSelected(), 0);
}

TEST_F(frmMultiDumpTest, ExportingFourFilesEndsWithExportComplete) {
    // Keeps the current plan object so the test can check that exporting other plan files leaves
    // g_curPlan on the same plan.
    const CPlan* before = Globals::g_curPlan.get();
    m_window.findChild<QPushButton*>("cmdSelectAll")->click();
    m_window.findChild<QPushButton*>("cmdExportSelFiles")->click();
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "Export Complete");
    EXPECT_EQ(m_dialogs.shown[0].title, "Tilvar 2 Multi-file Export");
    EXPECT_EQ(m_dialogs.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(PlanRows(m_trackingFile), 4);
    EXPECT_EQ(Globals::g_curPlan.get(), before);
    EXPECT_TRUE(m_window.lblProgress->text().isEmpty());
    EXPECT_EQ(m_window.NumFilesSelected(), 4) << "the selection survives the run";

    std::vector<int> bars;
    // Calls SetProgressLabel for 1 to 4 files done out of 4 and counts the '|' bars. The count
    // grows with the share done and reaches 42, a full bar, at 4 of 4.
    for (int done = 1; done <= 4; ++done) {
        m_window.SetProgressLabel(done, 4);
        bars.push_back(static_cast<int>(m_window.lblProgress->text().count(u'|')));
    }
    EXPECT_THAT(bars, ElementsAre(10, 21, 32, 42));
}

TEST_F(frmMultiDumpTest, ExportShowsEachFileInAProgressDialogUnderTheBusyCursor) {
    struct Seen {
        std::string label;
        int value;
        int maximum;
        bool overWindow;
        bool busy;
        int bars;
    };
    std::vector<Seen> seen;
    // The observer runs each time FileProgress shows its dialog. It captures the dialog's label,
    // value and maximum, whether the dialog is visible over this window, whether the wait cursor
    // is overriding, and the bar count at that moment.
    FileProgress::SetObserver([&](const QProgressDialog& dialog) {
        const QCursor* cursor = QApplication::overrideCursor();
        seen.push_back({dialog.labelText().toStdString(), dialog.value(), dialog.maximum(),
                        dialog.parentWidget() == &m_window && dialog.isVisible(),
                        cursor != nullptr && cursor->shape() == Qt::WaitCursor,
                        static_cast<int>(m_window.lblProgress->text().count(u'|'))});
    });
    // Rows 1 to 3 are b, c and d, and a.tv2 stays unselected. The labels therefore count only the
    // selection, from "File 1 of 3" to "File 3 of 3".
    m_window.FileList->item(1)->setSelected(true);
    m_window.FileList->item(2)->setSelected(true);
    m_window.FileList->item(3)->setSelected(true);
    m_window.findChild<QPushButton*>("cmdExportSelFiles")->click();
    // The observer lambda captures locals by reference, so it is cleared before they go out of
    // scope.
    FileProgress::SetObserver(nullptr);

    ASSERT_EQ(seen.size(), 3u);
    const char* labels[] = {"File 1 of 3: b.tv2", "File 2 of 3: c.tv2", "File 3 of 3: d.tv2"};
    // Both the dialog value and the bar label count the files finished before the one shown: 0, 1
    // and 2 of 3. A full bar is 42, so each third is 14.
    const int bars[] = {0, 14, 28};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].label, labels[i]);
        EXPECT_EQ(seen[i].value, static_cast<int>(i));
        EXPECT_EQ(seen[i].maximum, 3);
        EXPECT_TRUE(seen[i].overWindow);
        EXPECT_TRUE(seen[i].busy);
        EXPECT_EQ(seen[i].bars, bars[i]) << "the bar label runs beside the dialog";
    }
    // After a successful run the override cursor has been removed and no progress dialog is left
    // as a child of the window.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(m_window.findChild<QProgressDialog*>(), nullptr);
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "Export Complete");
}

// With nothing selected the run still creates the tracking database, with no plan rows, and still
// reports completion.
TEST_F(frmMultiDumpTest, NoSelectedFileStillCreatesTheFile) {
    m_window.findChild<QPushButton*>("cmdExportSelFiles")->click();
    EXPECT_TRUE(std::filesystem::exists(m_trackingFile));
    EXPECT_EQ(PlanRows(m_trackingFile), 0);
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "Export Complete");
}

TEST_F(frmMultiDumpTest, AMissingTemplateEndsTheRunWithTheHandlersMessage) {
    // Removing BlankTrack.tvk from the data folder makes the run fail with "File not found" before
    // the tracking file exists. The message joins the handler's text and the underlying error.
    std::filesystem::remove(Globals::DataFilePath("BlankTrack.tvk"));
    m_window.findChild<QPushButton*>("cmdSelectAll")->click();
    m_window.findChild<QPushButton*>("cmdExportSelFiles")->click();
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_THAT(m_dialogs.shown[0].text,
                testing::StartsWith("Failed exporting tracking data from multiple files.: File not found"));
    EXPECT_EQ(m_dialogs.shown[0].title, "Error");
    EXPECT_FALSE(std::filesystem::exists(m_trackingFile));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor goes with the failure";
    EXPECT_EQ(m_window.findChild<QProgressDialog*>(), nullptr);
}

}  // namespace
