/*
 * Tests the main window's File, Edit and hidden Test menu commands: New, Open, Save, Save As,
 * Close, Exit, tracking-data export, printing, the plan editors with their Cancel, and the window
 * title. Commands run through Trigger or through real key and mouse events, while scripted dialogs
 * supply the answers. Results are read from the globals (current plan, backup plan, current path,
 * log, databases), from the report windows and from the recorded dialogs. Editors and report
 * builders can be replaced with lambdas that count launches and rebuilds. Default editors are
 * driven from QTimer::singleShot(0, ...) callbacks, which run once the modal dialog's event loop
 * has started. Printing is redirected by installing a recording or dialog-driven printer and
 * uninstalling it with nullptr before the results are checked.
 */
#include "MainWindowFixture.h"
#include "field/Field.h"
#include "plan/CurrentPlan.h"
#include "plan/PlanFile.h"
#include "platform/db/Database.h"
#include "reports/JobSheet.h"
#include "support/ModelFixture.h"
#include "support/SamplePlans.h"
#include "ui/common/PrintDialogPrinter.h"
#include "ui/editors/frmBiosolid.h"
#include "ui/editors/frmManureEdit.h"
#include "ui/editors/frmPIndex.h"
#include "ui/editors/frmTestWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

using EditorLaunchers::Editor;
using ::testing::ElementsAre;

namespace {

// The save dialog's title and the .tv2 filter, in "description|pattern" form, that the plan
// commands must show.
constexpr const char* kSaveTitle = "Select or enter the name and location of the file to save:";
constexpr const char* kPlanFilter = "Tilvar 2 farm files (*.tv2)|*.tv2";

// Gives the path of a file in the fixtures' plan folder; fixtures opened without a copy are only
// read.
std::string Fixture(const char* name) { return std::string(TILVAR_FIXTURES_DIR) + "/plan/" + name; }

class frmTilvarPlanCommandsTest : public frmTilvarTest {
protected:
    // Unlike the import tests, the window is not activated here. The tests that send keys activate
    // it themselves first.
    void SetUp() override {
        frmTilvarTest::SetUp();
        ASSERT_TRUE(Window().StartUp());
        Window().show();
    }

    // File > New with nothing open; the farm editor is not there to open.
    CPlan* NewPlan() {
        // The returned pointer is owned by g_curPlan and is only good until another plan is made
        // current.
        Trigger("mnuFileNew");
        return Globals::g_curPlan.get();
    }

    // index picks which recorded question to check. The ASSERT guards the read of asked[index]
    // when fewer questions were asked.
    void ExpectSaveFirstAsked(std::size_t index = 0) {
        ASSERT_GT(m_dialogs.asked.size(), index);
        EXPECT_EQ(m_dialogs.asked[index].text, "Do you want to save the current plan first?");
        EXPECT_EQ(m_dialogs.asked[index].title, "Save First?");
        EXPECT_EQ(m_dialogs.asked[index].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(m_dialogs.asked[index].icon, MsgIcon::None);
    }

    bool PlanItemsEnabled() { return Find<QAction>("mnuEditFarm")->isEnabled(); }
};

TEST_F(frmTilvarPlanCommandsTest, NewMakesAnEmptyPlanCurrentAndOpensTheFarmEditorOverItsBackup) {
    // The launcher runs while New is opening the farm editor. There it checks that a backup plan
    // exists and is a different object from the current plan.
    int farmEditorShown = 0;
    Window().SetEditorLauncher(Editor::FarmAndFields, [&](QWidget* owner) {
        ++farmEditorShown;
        EXPECT_EQ(owner, &Window());
        ASSERT_NE(Globals::g_curPlan, nullptr);
        ASSERT_NE(Globals::g_backupPlan, nullptr);
        EXPECT_NE(Globals::g_backupPlan.get(), Globals::g_curPlan.get());
    });
    // A narrative and a report left from before let the test see that New clears both.
    Globals::SetNarrativeText(4, "{\\rtf1 left over}");
    Window().ReportWindow(ReportTabs::kSoilTests).InsertText("old report");

    ASSERT_NE(NewPlan(), nullptr);
    EXPECT_EQ(farmEditorShown, 1);
    EXPECT_TRUE(Globals::g_narratives.empty());
    EXPECT_TRUE(Globals::g_curPathAndFileName.empty());
    EXPECT_EQ(ReportText(ReportTabs::kSoilTests), "");
    EXPECT_TRUE(PlanItemsEnabled());
    // Nothing is asked, because no plan was open to save first.
    EXPECT_TRUE(m_dialogs.asked.empty());
    EXPECT_TRUE(m_dialogs.shown.empty());
}

// Yes at "Save First?" and Cancel in the save dialog keep the plan: the
// command stops there.
TEST_F(frmTilvarPlanCommandsTest, ACancelledSaveFirstKeepsTheOldPlanCurrent) {
    const std::string otherPlan = m_dir.File("other.tv2");
    std::filesystem::copy_file(Fixture("minimal_v3.tv2"), otherPlan);
    // before queues the answers for questions that come ahead of "Save First?"; for Open that is
    // the file dialog.
    struct Case {
        const char* command;
        std::function<void(testsupport::ScriptedDialogs&)> before;  // answers asked before "Save First?"
    };
    const Case cases[] = {
        {"mnuFileNew", [](auto&) {}},
        {"mnuFileOpen", [&](auto& dialogs) { dialogs.AnswerFile(otherPlan); }},
        {"mnuFileExit", [](auto&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Dropping the plan first lets NewPlan run without a "Save First?" question of its own.
        Globals::g_curPlan.reset();
        CPlan* plan = NewPlan();
        // The recordings are cleared so that each case's checks start at index 0.
        m_dialogs.asked.clear();
        m_dialogs.shown.clear();
        m_dialogs.fileDialogs.clear();
        c.before(m_dialogs);
        // Yes asks to save the unsaved new plan, and the cancelled save dialog then stops the
        // command with "The plan is not closed.".
        m_dialogs.Answer(MsgAnswer::Yes);
        m_dialogs.CancelFile();

        Trigger(c.command);
        ExpectSaveFirstAsked();
        ASSERT_FALSE(m_dialogs.fileDialogs.empty());
        EXPECT_EQ(m_dialogs.fileDialogs.back().title, kSaveTitle);
        EXPECT_TRUE(m_dialogs.fileDialogs.back().isSave);
        ASSERT_EQ(m_dialogs.shown.size(), 1u);
        EXPECT_EQ(m_dialogs.shown[0].text, "The plan is not closed.");
        EXPECT_EQ(m_dialogs.shown[0].title, "Tilvar");
        EXPECT_EQ(m_dialogs.shown[0].icon, MsgIcon::Information);
        EXPECT_EQ(Globals::g_curPlan.get(), plan);
        EXPECT_TRUE(Globals::g_curPathAndFileName.empty());
        EXPECT_TRUE(PlanItemsEnabled());
        // For Exit, the window is still visible and the values database still connected, so
        // shutdown did not begin.
        EXPECT_TRUE(Window().isVisible());
        EXPECT_TRUE(Globals::g_valuesDb->IsConnected());
        EXPECT_EQ(m_dialogs.Unanswered(), 0u);
    }
}

// The first Save of a new plan asks for a path with the save title and .tv2 filter, and that path
// becomes current.
TEST_F(frmTilvarPlanCommandsTest, SaveAsksForAPathOnlyOnceAndAnOpenedPlanSavesBackIdentically) {
    const std::string first = m_dir.File("first.tv2");
    NewPlan();
    m_dialogs.AnswerFile(first);
    Trigger("mnuFileSave");
    ASSERT_EQ(m_dialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(m_dialogs.fileDialogs[0].title, kSaveTitle);
    EXPECT_EQ(m_dialogs.fileDialogs[0].filter, kPlanFilter);
    EXPECT_TRUE(m_dialogs.fileDialogs[0].isSave);
    EXPECT_EQ(Globals::g_curPathAndFileName, first);
    ASSERT_TRUE(std::filesystem::exists(first));

    // The second Save writes without asking.
    std::filesystem::remove(first);
    Trigger("mnuFileSave");
    EXPECT_EQ(m_dialogs.fileDialogs.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(first));

    // Open of that file and of a richer plan (No at "Save First?"), then
    // Save: the same bytes, written without a dialog.
    const std::string opened = m_dir.File("opened.tv2");
    std::filesystem::copy_file(Fixture("full_v3.tv2"), opened);
    std::string bytes;
    // For each path: open it (No at "Save First?", since a plan is open), delete it, then Save.
    // Saving must rebuild the identical bytes without a new dialog. bytes keeps the last file's
    // contents for the Save As check.
    for (const std::string& path : {first, opened}) {
        SCOPED_TRACE(path);
        bytes = testsupport::ReadFileBytes(path);
        m_dialogs.asked.clear();
        m_dialogs.AnswerFile(path);
        m_dialogs.Answer(MsgAnswer::No);
        Trigger("mnuFileOpen");
        ExpectSaveFirstAsked();
        EXPECT_EQ(m_dialogs.fileDialogs.back().filter, kPlanFilter);
        EXPECT_FALSE(m_dialogs.fileDialogs.back().isSave);
        EXPECT_EQ(Globals::g_curPathAndFileName, path);
        const std::size_t dialogs = m_dialogs.fileDialogs.size();
        std::filesystem::remove(path);
        Trigger("mnuFileSave");
        EXPECT_EQ(m_dialogs.fileDialogs.size(), dialogs);
        EXPECT_EQ(testsupport::ReadFileBytes(path), bytes);
    }

    // Save As writes the same plan under the new name, which becomes current.
    const std::string copy = m_dir.File("copy.tv2");
    m_dialogs.AnswerFile(copy);
    Trigger("mnuFileSaveAs");
    EXPECT_EQ(testsupport::ReadFileBytes(copy), bytes);
    EXPECT_EQ(Globals::g_curPathAndFileName, copy);
    EXPECT_TRUE(m_dialogs.shown.empty());
    EXPECT_EQ(m_dialogs.Unanswered(), 0u);
}

TEST_F(frmTilvarPlanCommandsTest, AFailedSaveIsShownAndKeepsThePlanWhereItWas) {
    const std::string saved = m_dir.File("saved.tv2");
    NewPlan();
    m_dialogs.AnswerFile(saved);
    Trigger("mnuFileSaveAs");
    ASSERT_EQ(Globals::g_curPathAndFileName, saved);

    // A path inside a folder that does not exist makes the write fail. The error's text includes
    // "Path not found", and the current path stays at the last good file.
    m_dialogs.AnswerFile((m_dir.Path() / "no such folder" / "plan.tv2").string());
    Trigger("mnuFileSaveAs");
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_THAT(m_dialogs.shown[0].text, ::testing::HasSubstr("Path not found"));
    EXPECT_EQ(m_dialogs.shown[0].title, "Error");
    EXPECT_EQ(Globals::g_curPathAndFileName, saved);
    EXPECT_NE(Globals::g_curPlan, nullptr);

    // Exit with Yes and the same failure: the program goes on with the plan.
    Globals::g_curPathAndFileName = (m_dir.Path() / "no such folder" / "plan.tv2").string();
    m_dialogs.Answer(MsgAnswer::Yes);
    Trigger("mnuFileExit");
    ASSERT_EQ(m_dialogs.shown.size(), 2u);
    EXPECT_THAT(m_dialogs.shown[1].text, ::testing::StartsWith("There was a problem shutting the program down: "));
    EXPECT_EQ(m_dialogs.shown[1].icon, MsgIcon::Critical);
    EXPECT_NE(Globals::g_curPlan, nullptr);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_TRUE(Globals::g_logFile.IsOpen());
}

// The file dialogs start in the folder of the open plan file; with no plan
// file, in the folder last chosen in this run; at first in the home folder.
TEST_F(frmTilvarPlanCommandsTest, FileDialogsStartInThePlansFolder) {
    // The remembered folder is forgotten at the start, so the first dialog starts in the home
    // folder, and again at the end, so no later test inherits it.
    Globals::ForgetLastFileDialogFolder();
    const auto plans = m_dir.Path() / "plans";
    const auto exports = m_dir.Path() / "exports";
    std::filesystem::create_directories(plans);
    std::filesystem::create_directories(exports);
    const std::string path = (plans / "farm.tv2").string();
    std::filesystem::copy_file(Fixture("minimal_v3.tv2"), path);
    m_dialogs.AnswerFile(path);
    Trigger("mnuFileOpen");
    m_dialogs.CancelFile();
    Trigger("mnuFileSaveAs");
    m_dialogs.AnswerFile((exports / "farm.tvk").string());
    Trigger("mnuFileExportTrackingData");
    // No at "Save First?" closes the plan without a save dialog, so four file dialogs are recorded
    // in all.
    m_dialogs.Answer(MsgAnswer::No);  // "Save First?"
    Trigger("mnuFileClose");
    m_dialogs.CancelFile();
    Trigger("mnuFileOpen");
    Globals::ForgetLastFileDialogFolder();

    // Trace: 0 = Open with nothing chosen yet, so home. 1 = Save As, and 2 = the tracking export:
    // both in the open plan's folder. 3 = Open after Close: no plan file, so the folder last
    // chosen, which was exports.
    ASSERT_EQ(m_dialogs.fileDialogs.size(), 4u);
    EXPECT_EQ(m_dialogs.fileDialogs[0].folder, QDir::homePath().toStdString());
    EXPECT_EQ(m_dialogs.fileDialogs[1].folder, plans.string());
    EXPECT_EQ(m_dialogs.fileDialogs[2].folder, plans.string());
    EXPECT_EQ(m_dialogs.fileDialogs[3].folder, exports.string());
}

TEST_F(frmTilvarPlanCommandsTest, SaveAndSaveAsWithoutAPlanDoNothing) {
    // With no plan open, both commands return before any dialog, question or message.
    for (const char* command : {"mnuFileSave", "mnuFileSaveAs"}) Trigger(command);
    EXPECT_TRUE(m_dialogs.fileDialogs.empty());
    EXPECT_TRUE(m_dialogs.shown.empty());
    EXPECT_TRUE(m_dialogs.asked.empty());
    EXPECT_EQ(Globals::g_curPlan, nullptr);
}

TEST_F(frmTilvarPlanCommandsTest, OpenCancelledInTheFileDialogAsksNothing) {
    CPlan* plan = NewPlan();
    // Cancelling the file dialog ends Open before "Save First?" is asked.
    m_dialogs.CancelFile();
    Trigger("mnuFileOpen");
    EXPECT_TRUE(m_dialogs.asked.empty());
    EXPECT_EQ(Globals::g_curPlan.get(), plan);

    // A chosen file, then Cancel at "Save First?": nothing is read.
    m_dialogs.AnswerFile(Fixture("minimal_v3.tv2"));
    // Cancel at "Save First?" keeps the plan current; it still has no file, so the path stays
    // empty.
    m_dialogs.Answer(MsgAnswer::Cancel);
    Trigger("mnuFileOpen");
    ExpectSaveFirstAsked();
    EXPECT_EQ(Globals::g_curPlan.get(), plan);
    EXPECT_TRUE(Globals::g_curPathAndFileName.empty());
}

TEST_F(frmTilvarPlanCommandsTest, AnUnreadablePlanFileKeepsNothingHalfOpen) {
    const std::string damaged = m_dir.File("damaged.tv2");
    // The file holds a header and a plan record heading with no fields, so reading it fails.
    testsupport::WriteFileBytes(damaged, "######################\r\n# Plan Record\r\n");
    m_dialogs.AnswerFile(damaged);
    Trigger("mnuFileOpen");
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].title, "Error");
    EXPECT_EQ(m_dialogs.shown[0].icon, MsgIcon::Exclamation);
    // After the failure there is no current plan, no current path, and the plan items stay
    // disabled.
    EXPECT_EQ(Globals::g_curPlan, nullptr);
    EXPECT_TRUE(Globals::g_curPathAndFileName.empty());
    EXPECT_FALSE(PlanItemsEnabled());
}

TEST_F(frmTilvarPlanCommandsTest, CloseEmptiesTheReportWindowsOnlyWhenThePlanClosed) {
    NewPlan();
    // Every report tab is given text so the test can see which ones Close empties.
    for (int tab = 0; tab < frmTilvar::kNumReportTabs; ++tab) {
        Window().ReportWindow(tab).Clear();
        Window().ReportWindow(tab).InsertText("report");
    }

    // Yes, then Cancel in the save dialog: the plan and its reports stay.
    m_dialogs.Answer(MsgAnswer::Yes);
    m_dialogs.CancelFile();
    Trigger("mnuFileClose");
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "The plan is not closed.");
    EXPECT_NE(Globals::g_curPlan, nullptr);
    for (int tab = 0; tab < frmTilvar::kNumReportTabs; ++tab) EXPECT_EQ(ReportText(tab), "report") << tab;

    // No: closed unsaved; every window emptied, the P-Index and erosion
    // windows too.
    m_dialogs.Answer(MsgAnswer::No);
    Trigger("mnuFileClose");
    EXPECT_EQ(Globals::g_curPlan, nullptr);
    EXPECT_FALSE(PlanItemsEnabled());
    EXPECT_FALSE(Find<QAction>("mnuFileClose")->isEnabled());
    for (int tab = 0; tab < frmTilvar::kNumReportTabs; ++tab) EXPECT_EQ(ReportText(tab), "") << tab;
    EXPECT_EQ(m_dialogs.Unanswered(), 0u);
}

// The fixture plan with its fields on the phosphorus index (screened out by
// their soil-test P) and the soil-loss equation, opened: the P-Index tab
// shows the whole calculation before any other tab was built, and File >
// Close, chosen with the keyboard, leaves nothing of the plan to show or
// print.
TEST_F(frmTilvarPlanCommandsTest, ThePIndexTabShowsTheWholeCalculationAndCloseEmptiesIt) {
    const std::string indexed = m_dir.File("indexed.tv2");
    {
        // Copies the fixture, replacing whole lines found in the map. A trailing CR is stripped
        // before the lookup and written back, so the file keeps its line endings.
        std::ifstream in(Fixture("every_object_v3.tv2"));
        std::ofstream out(indexed);
        const std::map<std::string, std::string> changed = {
            {"PIndexMethod: 0", "PIndexMethod: 1"}, {"ErosionMethod: 0", "ErosionMethod: 1"},
            {"PctSlope: 0", "PctSlope: 0.05"},      {"SlopeLen: 0", "SlopeLen: 72.6"},
            {"Cfactor: 0", "Cfactor: 0.1"},         {"Rfactor: 0", "Rfactor: 200"},
            {"Kfactor: 0", "Kfactor: 0.3"},         {"Tfactor: 0", "Tfactor: 5"},
            {"Erosion: 0", "Erosion: 2.74"}};
        for (std::string line; std::getline(in, line);) {
            const bool cr = !line.empty() && line.back() == '\r';
            if (cr) line.pop_back();
            const auto found = changed.find(line);
            out << (found == changed.end() ? line : found->second) << (cr ? "\r\n" : "\n");
        }
    }
    const auto pdf = m_dir.Path() / "p-index.pdf";
    // The recording printer collects the plain text of each print, so the P-Index page can be
    // compared with what was shown.
    RecordingPdfPrinter printer(pdf);
    RichText::ReportPrinting::Install(&printer);
    m_dialogs.AnswerFile(indexed);
    Trigger("mnuFileOpen");
    ASSERT_TRUE(m_dialogs.shown.empty()) << m_dialogs.shown.front().text;
    auto* tabs = Find<QTabWidget>("SSTabMain");
    tabs->setCurrentIndex(ReportTabs::kPIndexCalculations);

    const std::string pIndex = ReportText(ReportTabs::kPIndexCalculations);
    // Counts the occurrences of text in the P-Index report. Each search restarts one character
    // after the last hit.
    const auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = pIndex.find(text); at != std::string::npos; at = pIndex.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Table 5-1 Screening Criteria\n"), 2u) << pIndex;
    EXPECT_EQ(count("P-Index = 8.5 * (ERF + RRF + SRF) = "), 2u) << pIndex;
    // Prints the P-Index tab while it is the visible tab; the text is kept as printer.texts[0].
    Trigger("mnuFilePrint");
    tabs->setCurrentIndex(ReportTabs::kErosionCalculations);
    // The erosion line is the product of its factors: 200 * 0.3 = 60, times 0.456525 = 27.3915,
    // times 0.1 = 2.73915, matching the stored 2.74 after rounding.
    EXPECT_THAT(ReportText(ReportTabs::kErosionCalculations),
                ::testing::HasSubstr("erosion = 200 * 0.3 * 1 * 0.456525 * 0.1 * 1 = 2.73915\n"));

    // Alt+F, C: File > Close; No at "Save First?".
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    m_dialogs.Answer(MsgAnswer::No);
    QMenu* file = Find<QMenu>("mnuFile");
    QTest::keyClick(&Window(), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(file->isVisible());
    QTest::keyClick(file, Qt::Key_C);
    EXPECT_EQ(Globals::g_curPlan, nullptr);
    EXPECT_EQ(ReportText(ReportTabs::kErosionCalculations), "");
    EXPECT_EQ(ReportText(ReportTabs::kPIndexCalculations), "");
    // Going back to the P-Index tab after the close rebuilds nothing, so it stays empty.
    tabs->setCurrentIndex(ReportTabs::kPIndexCalculations);
    EXPECT_EQ(ReportText(ReportTabs::kPIndexCalculations), "");
    // Ctrl+P with no plan still prints, but the recorded text is empty.
    QTest::keyClick(&Window(), Qt::Key_P, Qt::ControlModifier);
    RichText::ReportPrinting::Install(nullptr);
    ASSERT_EQ(printer.texts.size(), 2u);
    EXPECT_EQ(printer.texts[0], pIndex);
    EXPECT_EQ(printer.texts[1], "");
    EXPECT_EQ(m_dialogs.Unanswered(), 0u);
}

TEST_F(frmTilvarPlanCommandsTest, ExitSavesToTheOpenedFileAndEndsTheProgram) {
    const std::string opened = m_dir.File("opened.tv2");
    std::filesystem::copy_file(Fixture("minimal_v3.tv2"), opened);
    m_dialogs.AnswerFile(opened);
    Trigger("mnuFileOpen");
    // The file is removed so that its return proves Exit's Yes saved back to the opened path
    // without a dialog. The program then shuts down with no plan and the window hidden.
    std::filesystem::remove(opened);

    m_dialogs.Answer(MsgAnswer::Yes);
    Trigger("mnuFileExit");
    ExpectSaveFirstAsked();
    EXPECT_TRUE(std::filesystem::exists(opened));
    EXPECT_EQ(Globals::g_curPlan, nullptr);
    EXPECT_FALSE(Window().isVisible());
    ExpectShutDown();
}

TEST_F(frmTilvarPlanCommandsTest, OpeningAPlanWithOutOfDateSoilsListsTheirFields) {
    // A plan with three fields is built directly and saved to text. The globals are then cleared,
    // so the following Open asks nothing.
    Globals::g_curPlan = std::make_unique<CPlan>();
    const auto addField = [&](const char* tract, const char* name, const char* muSym) {
        auto field = testsupport::SampleField({.farmName = "New Farm",
                                               .planName = "New Plan",
                                               .fieldName = name,
                                               .tractName = tract,
                                               .county = "Brennock"});
        field->AddSoil(muSym, 100);
        Globals::g_curPlan->AddField(std::move(field));
    };
    addField("T1", "F1", "38B");
    addField("T1", "F3", "31B");
    addField("T2", "F2", "38B");
    const std::string path = m_dir.File("old soils.tv2");
    Globals::SaveCurrentPlanToText(path);
    Globals::g_curPlan.reset();
    Globals::g_curPathAndFileName.clear();

    m_dialogs.AnswerFile(path);
    Trigger("mnuFileOpen");
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    // Only the two fields with map unit 38B are listed, one per line after the fixed sentence, and
    // the third field's 31B is not. F1 comes before F2 even though F3 was added between them.
    EXPECT_EQ(m_dialogs.shown[0].text, "Out of date soils were detected in the following fields: \nF1\nF2");
    EXPECT_EQ(m_dialogs.shown[0].title, "Soils Out of Date");
    EXPECT_EQ(m_dialogs.shown[0].icon, MsgIcon::Information);
    EXPECT_NE(Globals::g_curPlan, nullptr);
    EXPECT_TRUE(PlanItemsEnabled());
}

// Each plan editor opens over a backup of the plan; the editor's Cancel
// (answered Yes) returns to it, and the plan saved afterwards is the plan
// saved before, byte for byte. The visible report is rebuilt either way.
TEST_F(frmTilvarPlanCommandsTest, AnEditorCancelledReturnsToThePlanAsItWas) {
    const std::string path = m_dir.File("plan.tv2");
    std::filesystem::copy_file(Fixture("every_object_v3.tv2"), path);
    m_dialogs.AnswerFile(path);
    Trigger("mnuFileOpen");
    ASSERT_NE(Globals::g_curPlan, nullptr);
    // The plan as saved before any editor opens.
    Trigger("mnuFileSave");
    const std::string bytes = testsupport::ReadFileBytes(path);

    int rebuilds = 0;
    Window().SetReportBuilder(ReportTabs::kSoilTests, [&](CPlan&, RichText::RichTextWindow&, bool) { ++rebuilds; });
    Find<QTabWidget>("SSTabMain")->setCurrentIndex(ReportTabs::kSoilTests);
    const std::pair<const char*, Editor> editors[] = {
        {"mnuEditFarm", Editor::FarmAndFields},
        {"mnuEditAnimalManures", Editor::AnimalManures},
        {"mnuEditBiosolids", Editor::Biosolids},
        {"mnuEditNutrientApps", Editor::NutrientApps},
    };
    for (const auto& [command, editor] : editors) {
        SCOPED_TRACE(command);
        Window().SetEditorLauncher(editor, [](QWidget*) {
            CPlan& plan = *Globals::g_curPlan;
            plan.AddTract("Edited", "999", "Brennock", "", "", 0);
            plan.SetDefaultSoilpH(4.2);
            plan.GetFarm().SetNarrativeId(77);
            if (Globals::AskYesNo("This will undo any changes you have made on this screen.Are you sure you want to "
                                  "cancel?",
                                  "Are you sure?") == 6) {
                Globals::CancelEdits();
            }
        });
        // Yes is queued for the editor's cancel question, and each editor command must rebuild the
        // visible Soil Tests report exactly once.
        m_dialogs.Answer(MsgAnswer::Yes);
        const int before = rebuilds;
        Trigger(command);
        EXPECT_EQ(rebuilds, before + 1);
        std::filesystem::remove(path);
        Trigger("mnuFileSave");
        EXPECT_EQ(testsupport::ReadFileBytes(path), bytes);
    }
    EXPECT_TRUE(m_dialogs.shown.empty());
    EXPECT_EQ(m_dialogs.Unanswered(), 0u);
}

// Edit > "Animal Manures" opens the manure-storage editor on the current
// plan over its backup: storages added there and cancelled leave the saved
// plan as it was, and the visible report is rebuilt.
TEST_F(frmTilvarPlanCommandsTest, AnimalManuresEditsTheCurrentPlanAndCancelRestoresIt) {
    const std::string path = m_dir.File("plan.tv2");
    std::filesystem::copy_file(Fixture("every_object_v3.tv2"), path);
    m_dialogs.AnswerFile(path);
    Trigger("mnuFileOpen");
    ASSERT_NE(Globals::g_curPlan, nullptr);
    Trigger("mnuFileSave");
    const std::string bytes = testsupport::ReadFileBytes(path);
    int rebuilds = 0;
    Window().SetReportBuilder(ReportTabs::kSoilTests, [&](CPlan&, RichText::RichTextWindow&, bool) { ++rebuilds; });
    Find<QTabWidget>("SSTabMain")->setCurrentIndex(ReportTabs::kSoilTests);
    Window().SetEditorLauncher(Editor::AnimalManures, EditorLaunchers::DefaultLauncher(Editor::AnimalManures));

    const int storagesBefore = Globals::g_curPlan->GetFarm().GetNumManures();
    int storages = 0;
    int storagesInPlan = 0;
    // The callback runs inside the modal editor's event loop. It adds two storages, records the
    // counts from the list and from the live plan, queues Yes for the cancel question, and then
    // cancels.
    QTimer::singleShot(0, [&] {
        auto* editor = dynamic_cast<frmManureEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->cmdNewManure->click();
        editor->cmdNewManure->click();
        storages = editor->lstManures->count();
        storagesInPlan = Globals::g_curPlan->GetFarm().GetNumManures();
        m_dialogs.Answer(MsgAnswer::Yes);
        editor->cmdCancel->click();
    });
    const int before = rebuilds;
    Trigger("mnuEditAnimalManures");
    // The editor added to the live plan; the backup is current again.
    EXPECT_EQ(storages, storagesBefore + 2);
    EXPECT_EQ(storagesInPlan, storages);
    EXPECT_EQ(Globals::g_curPlan->GetFarm().GetNumManures(), storagesBefore);
    EXPECT_EQ(rebuilds, before + 1);
    std::filesystem::remove(path);
    Trigger("mnuFileSave");
    EXPECT_EQ(testsupport::ReadFileBytes(path), bytes);
    EXPECT_TRUE(m_dialogs.shown.empty());
}

// Each editor of the plan works on the current plan, and its Cancel makes
// the backup the main window took before opening it current again.
TEST_F(frmTilvarPlanCommandsTest, CancelInEachPlanEditorReturnsToTheBackup) {
    m_dialogs.AnswerFile(Fixture("every_object_v3.tv2"));
    Trigger("mnuFileOpen");
    const std::pair<const char*, Editor> editors[] = {{"mnuEditFarm", Editor::FarmAndFields},
                                                      {"mnuEditNutrientApps", Editor::NutrientApps},
                                                      {"mnuEditAnimalManures", Editor::AnimalManures}};
    for (const auto& [command, editor] : editors) {
        SCOPED_TRACE(command);
        Window().SetEditorLauncher(editor, EditorLaunchers::DefaultLauncher(editor));
        const CPlan* edited = Globals::g_curPlan.get();
        const CPlan* backup = nullptr;
        const CPlan* shown = nullptr;
        // Inside each editor the current plan is the one that was open, and a separate backup
        // exists. After Cancel the backup is current and g_backupPlan is empty again.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            shown = Globals::g_curPlan.get();
            backup = Globals::g_backupPlan.get();
            m_dialogs.Answer(MsgAnswer::Yes);
            window->findChild<QPushButton*>("cmdCancel")->click();
        });
        Trigger(command);
        EXPECT_EQ(shown, edited);
        ASSERT_NE(backup, nullptr);
        EXPECT_NE(backup, edited);
        EXPECT_EQ(Globals::g_curPlan.get(), backup);
        EXPECT_EQ(Globals::g_backupPlan, nullptr);
    }
}

TEST_F(frmTilvarPlanCommandsTest, TheOtherEditorsOpenWithoutAPlanAndLeaveTheReportsAlone) {
    std::vector<std::string> opened;
    int rebuilds = 0;
    // A counting builder on every tab catches any rebuild these editors might cause.
    for (int tab = 0; tab < frmTilvar::kNumReportTabs; ++tab) {
        Window().SetReportBuilder(tab, [&](CPlan&, RichText::RichTextWindow&, bool) { ++rebuilds; });
    }
    const std::pair<const char*, Editor> editors[] = {
        {"mnuEditGlobalNotebook", Editor::GlobalNotebook},
        {"mnuEditPrefs", Editor::Preferences},
        {"mnuEditSpecialCrops", Editor::SpecialCrops},
    };
    for (const auto& [command, editor] : editors) {
        Window().SetEditorLauncher(editor, [&opened, name = command](QWidget*) { opened.push_back(name); });
    }
    // Each editor opens once with no plan, then once more with a plan. rebuilds is reset after
    // SetNewCurrentPlan because making a plan current rebuilds the visible report itself.
    for (const auto& [command, editor] : editors) Trigger(command);
    Globals::SetNewCurrentPlan(std::make_unique<CPlan>());
    rebuilds = 0;
    for (const auto& [command, editor] : editors) Trigger(command);
    EXPECT_THAT(opened, ElementsAre("mnuEditGlobalNotebook", "mnuEditPrefs", "mnuEditSpecialCrops",
                                    "mnuEditGlobalNotebook", "mnuEditPrefs", "mnuEditSpecialCrops"));
    EXPECT_EQ(rebuilds, 0);
    // None of these editors takes a backup of the plan.
    EXPECT_EQ(Globals::g_backupPlan, nullptr);
}

TEST_F(frmTilvarPlanCommandsTest, AFailingEditorShowsItsSentenceAndKeepsThePlan) {
    Globals::SetNewCurrentPlan(std::make_unique<CPlan>());
    CPlan* plan = Globals::g_curPlan.get();
    Window().SetEditorLauncher(Editor::AnimalManures, [](QWidget*) {
        // The launcher raises a run-time error. Only the sentence, without the procedure name, is
        // shown, under "Error", and the plan stays current.
        Globals::g_logFile.RaiseRunTimeError("frmManureEdit.Form_Load", "The manures could not be listed.");
    });
    Trigger("mnuEditAnimalManures");
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "The manures could not be listed.");
    EXPECT_EQ(m_dialogs.shown[0].title, "Error");
    EXPECT_EQ(Globals::g_curPlan.get(), plan);
}

// The plan layer reaches the window: a plan made current enables the plan
// items and rebuilds the visible report.
// The title names the open plan's file after the caption, and nothing while
// no plan is open or the open one has never been saved.
TEST_F(frmTilvarPlanCommandsTest, TheTitleNamesTheOpenPlansFile) {
    // The caption alone is the title while no plan is open, or while the open plan has never been
    // saved.
    const std::string caption = Window().windowTitle().toStdString();
    ASSERT_THAT(caption, testing::StartsWith("Tilvar 3 - Build Date: "));
    NewPlan();
    EXPECT_EQ(Window().windowTitle().toStdString(), caption);
    // After Save, and again after Save As, the title adds an em dash and the new file name; Close
    // (No) takes it back to the caption, and Open restores the name.
    const std::string first = m_dir.File("farm-2027.tv2");
    m_dialogs.AnswerFile(first);
    Trigger("mnuFileSave");
    EXPECT_EQ(Window().windowTitle().toStdString(), caption + " \u2014 farm-2027.tv2");
    m_dialogs.AnswerFile(m_dir.File("copy.tv2"));
    Trigger("mnuFileSaveAs");
    EXPECT_EQ(Window().windowTitle().toStdString(), caption + " \u2014 copy.tv2");
    m_dialogs.Answer(MsgAnswer::No);
    Trigger("mnuFileClose");
    EXPECT_EQ(Window().windowTitle().toStdString(), caption);
    m_dialogs.AnswerFile(first);
    Trigger("mnuFileOpen");
    EXPECT_EQ(Window().windowTitle().toStdString(), caption + " \u2014 farm-2027.tv2");
    EXPECT_EQ(m_dialogs.Unanswered(), 0u);
}

TEST_F(frmTilvarPlanCommandsTest, ANewCurrentPlanFromThePlanLayerReachesTheWindow) {
    int rebuilds = 0;
    // The cover sheet builder must be called in view mode, not print mode. Its text reaches the
    // tab, and the rebuild clears the cover sheet's out-of-date flag.
    Window().SetReportBuilder(ReportTabs::kCoverSheet, [&](CPlan&, RichText::RichTextWindow& window, bool printMode) {
        ++rebuilds;
        EXPECT_FALSE(printMode);
        window.InsertText("cover");
    });
    Globals::SetNewCurrentPlan(std::make_unique<CPlan>());
    EXPECT_TRUE(PlanItemsEnabled());
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(ReportText(ReportTabs::kCoverSheet), "cover");
    EXPECT_FALSE(Globals::g_reportOutOfDate[Globals::kCoverSheet]);
}

}  // namespace

namespace {

constexpr const char* kTrackingTitle = "Select or enter the name and location of the tracking data file to create";

TEST_F(frmTilvarPlanCommandsTest, ExportTrackingDataWritesTheOpenPlanIntoANewOrExistingFile) {
    // The plan is loaded without a dialog, so the first file dialog recorded is the cancelled
    // export, which creates no file.
    Globals::LoadPlanFromText(Fixture("full_v3.tv2"));
    const std::string tracking = m_dir.File("track.tvk");
    m_dialogs.CancelFile();
    Trigger("mnuFileExportTrackingData");
    EXPECT_FALSE(std::filesystem::exists(tracking));
    // Two exports to the same path: the first creates the tracking file, the second writes into
    // the existing one. Each ends with "Export Complete", so PlanTbl holds two records.
    for (int run = 0; run < 2; ++run) {
        m_dialogs.AnswerFile(tracking);
        Trigger("mnuFileExportTrackingData");
    }
    ASSERT_EQ(m_dialogs.fileDialogs.size(), 3u);
    EXPECT_EQ(m_dialogs.fileDialogs[1].title, kTrackingTitle);
    EXPECT_EQ(m_dialogs.fileDialogs[1].filter, "Tilvar 2 tracking data files (*.tvk)|*.tvk");
    EXPECT_TRUE(m_dialogs.fileDialogs[1].isSave);
    ASSERT_EQ(m_dialogs.shown.size(), 2u);
    EXPECT_EQ(m_dialogs.shown[1].text, "Export Complete");
    EXPECT_EQ(m_dialogs.shown[1].title, "Tilvar 2");
    EXPECT_EQ(m_dialogs.shown[1].icon, MsgIcon::Information);
    auto database = db::Database::Open(tracking, db::OpenMode::ReadOnly);
    EXPECT_EQ(database->OpenTable("PlanTbl").RecordCount(), 2);
}

// The plan is checked before the save dialog, so nothing is asked and no
// tracking file is left behind.
TEST_F(frmTilvarPlanCommandsTest, ExportTrackingDataWithoutAPlanFailsWithItsSentenceAndWritesNothing) {
    // Without a plan the command fails before any file dialog.
    Trigger("mnuFileExportTrackingData");
    EXPECT_TRUE(m_dialogs.fileDialogs.empty());
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].title, "Error");
    EXPECT_EQ(m_dialogs.shown[0].text, "No plan is open.");
    std::vector<std::filesystem::path> tracking;
    // The whole test folder is scanned for .tvk files other than BlankTrack.tvk, which the scan
    // excludes; none may be found.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.Path())) {
        if (entry.path().extension() == ".tvk" && entry.path().filename() != "BlankTrack.tvk") {
            tracking.push_back(entry.path());
        }
    }
    EXPECT_TRUE(tracking.empty());
}

// The reports built so far show on their tabs; the balance sheet prints in
// print mode on landscape paper.
TEST_F(frmTilvarPlanCommandsTest, TheBuiltReportsShowOnTheirTabsAndTheBalanceSheetPrints) {
    const auto pdf = m_dir.Path() / "balance sheet.pdf";
    RecordingPdfPrinter printer(pdf);
    RichText::ReportPrinting::Install(&printer);
    m_dialogs.AnswerFile(Fixture("every_object_v3.tv2"));
    Trigger("mnuFileOpen");
    EXPECT_THAT(ReportText(ReportTabs::kCoverSheet), ::testing::HasSubstr("NUTRIENT MANAGEMENT PLAN IDENTIFICATION"));
    auto* tabs = Find<QTabWidget>("SSTabMain");
    tabs->setCurrentIndex(ReportTabs::kBalanceSheet);
    EXPECT_THAT(ReportText(ReportTabs::kBalanceSheet), ::testing::HasSubstr("North 40"));

    // Printing the balance sheet records landscape paper. Its text must equal the sheet rebuilt in
    // print mode into a separate window, which can differ from the on-screen version.
    Trigger("mnuFilePrint");
    RichText::ReportPrinting::Install(nullptr);
    ASSERT_EQ(printer.texts.size(), 1u);
    EXPECT_EQ(printer.orientations[0], QPageLayout::Landscape);
    RichText::RichTextWindow printForm;
    Reports::ShowBalanceSheet(*Globals::g_curPlan, printForm, true);
    EXPECT_EQ(printer.texts[0], printForm.PlainText().toStdString());
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_TRUE(m_dialogs.shown.empty());
}

// The balance sheet's tables are drawn by the report view; selecting the whole
// report with the keyboard and copying it gives its text with every cell.
TEST_F(frmTilvarPlanCommandsTest, CopyingTheWholeShownReportGivesTheTextOfEveryTableCell) {
    m_dialogs.AnswerFile(Fixture("every_object_v3.tv2"));
    Trigger("mnuFileOpen");
    auto* tabs = Find<QTabWidget>("SSTabMain");
    // The tab is chosen by clicking its rectangle on the tab bar. The click in the view gives it
    // focus, so that Ctrl+A and Ctrl+C act on the report.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(ReportTabs::kBalanceSheet).center());
    ASSERT_EQ(tabs->currentIndex(), ReportTabs::kBalanceSheet);
    auto* view = qobject_cast<QTextEdit*>(tabs->currentWidget()->findChild<QTextEdit*>());
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    const std::string copied = QGuiApplication::clipboard()->text().toStdString();
    EXPECT_THAT(copied, ::testing::HasSubstr("North 40"));
    EXPECT_EQ(copied, ReportText(ReportTabs::kBalanceSheet));
}

// File > Print shows the print dialog on the report's paper, offering a PDF
// file; the planner's choice of a file prints the rebuilt sheet there, and
// Cancel prints nothing and shows nothing.
TEST_F(frmTilvarPlanCommandsTest, PrintShowsThePrintDialogOnTheReportsPaper) {
    const auto pdf = m_dir.Path() / "sheet.pdf";
    std::vector<QPageLayout::Orientation> shownOrientations;
    bool print = false;
    // The callback stands in for the user at the print dialog. It records the page orientation
    // offered, checks that printing to a file is offered, and returns false to cancel unless print
    // is set. When print is set it sends the output to a PDF.
    PrintDialogPrinter printer([&](QPrintDialog& dialog) {
        shownOrientations.push_back(dialog.printer()->pageLayout().orientation());
        EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintToFile));
        if (!print) return false;
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(QString::fromStdString(pdf.string()));
        return true;
    });
    RichText::ReportPrinting::Install(&printer);
    m_dialogs.AnswerFile(Fixture("every_object_v3.tv2"));
    Trigger("mnuFileOpen");
    Find<QTabWidget>("SSTabMain")->setCurrentIndex(ReportTabs::kBalanceSheet);

    // The first print is cancelled, so no PDF exists. The second writes the balance sheet, and the
    // third, from the portrait cover sheet, is cancelled again.
    Trigger("mnuFilePrint");
    EXPECT_FALSE(std::filesystem::exists(pdf));
    print = true;
    Trigger("mnuFilePrint");
    Find<QTabWidget>("SSTabMain")->setCurrentIndex(ReportTabs::kCoverSheet);
    print = false;
    Trigger("mnuFilePrint");
    RichText::ReportPrinting::Install(nullptr);

    EXPECT_THAT(shownOrientations, ElementsAre(QPageLayout::Landscape, QPageLayout::Landscape, QPageLayout::Portrait));
    const auto pages = testsupport::PdfPages(pdf);
    ASSERT_FALSE(pages.empty());
    // Every PDF page is wider than tall, so the landscape layout reached the file.
    for (const auto& [width, height] : pages) EXPECT_GT(width, height);
    EXPECT_TRUE(m_dialogs.shown.empty()) << m_dialogs.shown.back().text;
}

// Edit > "Biosolids" opens the biosolid editor on the current plan: a
// biosolid added and cancelled is gone again, one added with OK stays, and
// the visible report is rebuilt after both.
TEST_F(frmTilvarPlanCommandsTest, BiosolidsEditsTheCurrentPlan) {
    ASSERT_NE(NewPlan(), nullptr);
    int rebuilds = 0;
    Window().SetReportBuilder(ReportTabs::kSoilTests, [&](CPlan&, RichText::RichTextWindow&, bool) { ++rebuilds; });
    Find<QTabWidget>("SSTabMain")->setCurrentIndex(ReportTabs::kSoilTests);
    Window().SetEditorLauncher(Editor::Biosolids, EditorLaunchers::DefaultLauncher(Editor::Biosolids));
    // Opens the editor, adds a biosolid named "City Cake", then either clicks OK or queues Yes for
    // the cancel question and cancels. ok is captured by value into the timer callback.
    const auto addAndClose = [&](bool ok) {
        QTimer::singleShot(0, [&, ok] {
            auto* editor = dynamic_cast<frmBiosolid*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->windowTitle().toStdString(), "Edit Biosolids");
            editor->edtName->setText("City Cake");
            editor->cmdAdd->click();
            if (ok) {
                editor->cmdOK->click();
            } else {
                m_dialogs.Answer(MsgAnswer::Yes);
                editor->cmdCancel->click();
            }
        });
        Trigger("mnuEditBiosolids");
    };
    rebuilds = 0;
    addAndClose(false);
    EXPECT_FALSE(Globals::g_curPlan->GetFarm().IsBiosolidPresent("City Cake"));
    addAndClose(true);
    EXPECT_TRUE(Globals::g_curPlan->GetFarm().IsBiosolidPresent("City Cake"));
    // One rebuild of the visible report for the cancelled edit and one for the accepted edit.
    EXPECT_EQ(rebuilds, 2);
    EXPECT_TRUE(m_dialogs.shown.empty());
}

// The hidden Test menu's handlers: Clone makes a copy current, New Jobsheet
// collects and drops the balance sheet, PIndex shows the P-index window
// without a field.
TEST_F(frmTilvarPlanCommandsTest, TheHiddenTestMenuHandlers) {
    const std::string path = m_dir.File("plan.tv2");
    std::filesystem::copy_file(Fixture("every_object_v3.tv2"), path);
    m_dialogs.AnswerFile(path);
    Trigger("mnuFileOpen");
    ASSERT_NE(Globals::g_curPlan, nullptr);
    const CPlan* before = Globals::g_curPlan.get();
    const std::string planName = before->GetPlanName();
    // The hidden menu's actions are triggered directly. Clone makes a new plan object current that
    // has the same plan name.
    Find<QAction>("mnuTestClone")->trigger();
    ASSERT_NE(Globals::g_curPlan, nullptr);
    EXPECT_NE(Globals::g_curPlan.get(), before);
    EXPECT_EQ(Globals::g_curPlan->GetPlanName(), planName);
    Find<QAction>("mnuTestNewJS")->trigger();
    EXPECT_TRUE(m_dialogs.shown.empty());

    std::string title;
    // The P-Index window is modal, so its title is read and it is cancelled from inside its event
    // loop. The pasture-practice message then follows.
    QTimer::singleShot(0, [&] {
        auto* window = dynamic_cast<frmPIndex*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        title = window->windowTitle().toStdString();
        window->cmdCancel->click();
    });
    Find<QAction>("mnuTestPIndex")->trigger();
    EXPECT_EQ(title, "P-Index Test Window");
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "No pasture conservation practice selected");
    QMenu* test = Find<QMenu>("mnuTest");
    // The Test menu stays hidden and disabled even though its actions work when triggered.
    EXPECT_FALSE(test->menuAction()->isVisible());
    EXPECT_FALSE(test->menuAction()->isEnabled());
}

// Test > "TE Jobsheet" shows the one report test window without waiting for
// it; its buttons work on the plan the main window shows, whichever it is.
TEST_F(frmTilvarPlanCommandsTest, TeJobsheetShowsTheOneTestWindowOverTheOpenPlan) {
    const std::string path = m_dir.File("plan.tv2");
    std::filesystem::copy_file(Fixture("every_object_v3.tv2"), path);
    m_dialogs.AnswerFile(path);
    Trigger("mnuFileOpen");
    Find<QTabWidget>("SSTabMain")->setCurrentIndex(ReportTabs::kBalanceSheet);

    // The test window opens non-modal, so trigger returns at once and no modal widget is active.
    // The job sheet it builds matches the main window's balance sheet.
    Find<QAction>("mnuTestTEJobsheet")->trigger();
    auto* bench = Window().findChild<frmTestWindow*>("frmTestWindow");
    ASSERT_NE(bench, nullptr);
    EXPECT_TRUE(bench->isVisible());
    EXPECT_FALSE(bench->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(bench->windowTitle(), "Test Window");
    auto click = [&](const char* button) { QTest::mouseClick(bench->findChild<QPushButton*>(button), Qt::LeftButton); };
    click("cmdJobSheet");
    EXPECT_EQ(bench->ReportWindow().PlainText().toStdString(), ReportText(ReportTabs::kBalanceSheet));

    // Closed and chosen again: the same window, as it was left.
    bench->close();
    Find<QAction>("mnuTestTEJobsheet")->trigger();
    EXPECT_EQ(Window().findChildren<frmTestWindow*>().size(), 1);
    EXPECT_TRUE(bench->isVisible());
    EXPECT_EQ(bench->ReportWindow().PlainText().toStdString(), ReportText(ReportTabs::kBalanceSheet));

    // Save To Text and Read from Text: TestOutput.tv2 of the program folder
    // becomes the open plan, which the main window shows.
    const CPlan* before = Globals::g_curPlan.get();
    // Save To Text writes TestOutput.tv2 in the program folder, which here is the test folder, and
    // makes that path current. Read from Text then makes a new plan object current. The main
    // window's balance sheet matches the test window's report again.
    click("cmdSaveToText");
    const std::string output = (m_dir.Path() / "TestOutput.tv2").string();
    EXPECT_EQ(Globals::g_curPathAndFileName, output);
    EXPECT_THAT(Window().windowTitle().toStdString(), ::testing::HasSubstr("TestOutput.tv2"));
    click("cmdReadFromText");
    EXPECT_NE(Globals::g_curPlan.get(), before);
    EXPECT_EQ(ReportText(ReportTabs::kBalanceSheet), bench->ReportWindow().PlainText().toStdString());
    ASSERT_EQ(m_dialogs.shown.size(), 2u);
    EXPECT_EQ(m_dialogs.shown[0].text, "Finished saving file!");
    EXPECT_EQ(m_dialogs.shown[1].text, "Finished Reading the text file!");

    // With the plan closed the buttons have none.
    m_dialogs.Answer(MsgAnswer::No);
    Trigger("mnuFileClose");
    click("cmdJobSheet");
    ASSERT_EQ(m_dialogs.shown.size(), 3u);
    EXPECT_EQ(m_dialogs.shown[2].text, "No plan is open.");
    QMenu* test = Find<QMenu>("mnuTest");
    EXPECT_FALSE(test->menuAction()->isVisible());
    EXPECT_FALSE(test->menuAction()->isEnabled());
}

// Test > "Import" imports simple.txt of the program folder; without one the
// import's failure is shown and the open plan stays.
TEST_F(frmTilvarPlanCommandsTest, TestImportReadsSimpleTxtOfTheProgramFolder) {
    m_dialogs.AnswerFile(Fixture("every_object_v3.tv2"));
    Trigger("mnuFileOpen");
    const CPlan* open = Globals::g_curPlan.get();
    const std::string openPath = Globals::g_curPathAndFileName;

    // With no simple.txt, the import's error names the file, and the open plan and its path stay.
    Find<QAction>("mnuTestImport")->trigger();
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].title, "Error");
    EXPECT_THAT(m_dialogs.shown[0].text, ::testing::HasSubstr("simple.txt"));
    EXPECT_EQ(Globals::g_curPlan.get(), open);
    EXPECT_EQ(Globals::g_curPathAndFileName, openPath);

    // The version 1 export is copied in as simple.txt. The import then makes a new plan current,
    // saves it as simple.tv2 beside it and shows no further message.
    std::filesystem::copy_file(std::string(TILVAR_FIXTURES_DIR) + "/version1/smith.tvx", m_dir.Path() / "simple.txt");
    Find<QAction>("mnuTestImport")->trigger();
    EXPECT_EQ(m_dialogs.shown.size(), 1u);
    ASSERT_NE(Globals::g_curPlan, nullptr);
    EXPECT_NE(Globals::g_curPlan.get(), open);
    const std::filesystem::path saved = m_dir.Path() / "simple.tv2";
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(Globals::g_curPathAndFileName, saved.string());
    EXPECT_THAT(Window().windowTitle().toStdString(), ::testing::HasSubstr("simple.tv2"));
}

}  // namespace
