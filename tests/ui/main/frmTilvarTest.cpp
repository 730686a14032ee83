/*
 * Tests the main window frmTilvar through its fixture: what start-up loads into the globals, the
 * menus' items, shortcuts and enabling, keyboard access to menus and report tabs, cleanup of
 * leftover files and the log at start, how each failed start-up step is reported, and the
 * save-first question on close. Almost every test first calls Window().StartUp(), then checks the
 * shared Globals and widgets found by object name. Message boxes are caught by m_dialogs: boxes
 * land in shown, questions in asked, and Answer scripts the reply to the next question. The
 * Globals outlive a single window, so looping tests reset m_window, g_manuresDb or g_curPlan
 * between cases.
 */
#include "MainWindowFixture.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/UserDialogs.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "platform/richtext/RichTextWindow.h"
#include "refdata/GlossaryDbState.h"
#include "refdata/ManuresDb.h"
#include "refdata/NoteBook.h"
#include "refdata/PIndexTables.h"
#include "refdata/PrefsFile.h"
#include "refdata/UserCropsFile.h"
#include "refdata/ValuesDb.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// A clean start shows no box, puts the build date in the title, uses the fixture's data folder as
// the data path and leaves no plan open.
TEST_F(frmTilvarTest, StartsWithTheReferenceDataLoadedAndNoPlanOpen) {
    ASSERT_TRUE(Window().StartUp());
    EXPECT_TRUE(m_dialogs.shown.empty());
    EXPECT_EQ(Window().windowTitle().toStdString(), std::string("Tilvar 3 - Build Date: ") + kBuildDate);
    EXPECT_EQ(Globals::g_tilvarDataPath, DataFolder().string());
    EXPECT_EQ(Globals::g_curPlan, nullptr);

    // Asserted rather than expected so the calls below never dereference a null global.
    ASSERT_TRUE(Globals::g_valuesDb && Globals::g_manuresDb && Globals::g_noteBook && Globals::g_prefs &&
                Globals::g_userCrops);
    EXPECT_TRUE(Globals::g_valuesDb->IsConnected());
    EXPECT_TRUE(Globals::g_manuresDb->IsConnected());
    EXPECT_TRUE(Globals::g_noteBook->IsConnected());
    EXPECT_NE(Globals::g_glossaryDb, nullptr);
    // The log file sits in the data folder under the name Tilvar.log.
    EXPECT_EQ(Globals::g_logFile.GetFileName(), (DataFolder() / "Tilvar.log").string());
    // By default the job sheet is selected for printing in landscape.
    EXPECT_TRUE(Globals::g_printOptions[Globals::kJobSheet].selected);
    EXPECT_EQ(Globals::g_printOptions[Globals::kJobSheet].orientation, Globals::kLandscape);
    // The reference tables of the phosphorus index were read.
    EXPECT_GT(PIndex::LookupRunoff(78, "Northern"), 0);
    // A positive count for this county shows the values database answers a query, not only that it
    // connected.
    std::vector<std::string> codes;
    std::int32_t count = 0;
    Globals::g_valuesDb->GetHupCodesForCounty("Tidemoor", codes, count);
    EXPECT_GT(count, 0);
}

// Items with a platform standard shortcut; every other item in the checked menus must have no
// shortcut at all.
const std::map<std::string, QKeySequence::StandardKey> kStandardShortcuts = {{"mnuFileNew", QKeySequence::New},
                                                                             {"mnuFileOpen", QKeySequence::Open},
                                                                             {"mnuFileSave", QKeySequence::Save},
                                                                             {"mnuFilePrint", QKeySequence::Print},
                                                                             {"mnuFileExit", QKeySequence::Quit}};

TEST_F(frmTilvarTest, OnlyThePlanItemsAreDisabledAndTheTestMenuIsHidden) {
    ASSERT_TRUE(Window().StartUp());
    // The items that need an open plan: they start disabled, while every other item starts
    // enabled.
    const std::vector<std::string> planItems = {"mnuEditFarm", "mnuEditAnimalManures", "mnuEditBiosolids",
                                                "mnuEditNutrientApps", "mnuFileClose"};
    // Expected items of each menu in their exact order, matched by position against the menu's
    // actions.
    const std::vector<std::pair<const char*, std::vector<const char*>>> menus = {
        {"mnuFile",
         {"mnuFileNew", "mnuFileOpen", "mnuFileSave", "mnuFileSaveAs", "mnuFileImport", "mnuFileImportTvf",
          "mnuFileExportTrackingData", "mnuFileExportMultipleTracking", "mnuFilePrint", "mnuFileClose", "mnuFileExit"}},
        {"mnuEdit",
         {"mnuEditFarm", "mnuEditAnimalManures", "mnuEditBiosolids", "mnuEditNutrientApps", "mnuEditGlobalNotebook",
          "mnuEditPrefs", "mnuEditSpecialCrops"}},
    };
    for (const auto& [menuName, itemNames] : menus) {
        QMenu* menu = Find<QMenu>(menuName);
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->menuAction()->isVisible());
        const QList<QAction*> items = menu->actions();
        // Asserted so a missing or extra item ends this test before itemNames is indexed past its
        // end.
        ASSERT_EQ(items.size(), static_cast<qsizetype>(itemNames.size())) << menuName;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const std::string name = items[i]->objectName().toStdString();
            EXPECT_EQ(name, itemNames[static_cast<std::size_t>(i)]);
            // An item is expected enabled exactly when it is not in planItems.
            const bool needsPlan = std::find(planItems.begin(), planItems.end(), name) != planItems.end();
            EXPECT_EQ(items[i]->isEnabled(), !needsPlan) << name;
            const auto standard = kStandardShortcuts.find(name);
            if (standard == kStandardShortcuts.end()) {
                EXPECT_TRUE(items[i]->shortcut().isEmpty()) << name;
            } else {
                EXPECT_EQ(items[i]->shortcut(), QKeySequence(standard->second)) << name;
            }
            // Every item has its mnemonic; the caption is otherwise as given.
            EXPECT_EQ(items[i]->text().count('&'), 1) << name;
        }
    }
    // remove('&') strips the mnemonic marker so the plain caption is compared.
    EXPECT_EQ(Find<QAction>("mnuFileImport")->text().remove('&').toStdString(), "Import .tvx file");
    EXPECT_EQ(Find<QAction>("mnuEditFarm")->text().remove('&').toStdString(), "Farm and Fields");
    EXPECT_EQ(Find<QMenu>("mnuFile")->title(), "&File");
    EXPECT_EQ(Find<QMenu>("mnuEdit")->title(), "&Edit");

    // The test menu exists with seven items but is hidden and disabled, so it cannot be reached
    // from the menu bar.
    QMenu* test = Find<QMenu>("mnuTest");
    ASSERT_NE(test, nullptr);
    EXPECT_FALSE(test->menuAction()->isVisible());
    EXPECT_FALSE(test->menuAction()->isEnabled());
    EXPECT_EQ(test->actions().size(), 7);
    EXPECT_NE(Find<QAction>("mnuTestPIndex"), nullptr);

    // SetEditMenuItems(true) enables every plan item, mnuFileClose in the File menu included.
    Window().SetEditMenuItems(true);
    for (const std::string& name : planItems) EXPECT_TRUE(Find<QAction>(name.c_str())->isEnabled()) << name;
}

// Alt+F opens the File menu; Ctrl+N is File > New.
TEST_F(frmTilvarTest, TheKeyboardReachesTheMenus) {
    // The window is shown and activated, and activation is awaited, before any key is sent.
    ASSERT_TRUE(Window().StartUp());
    Window().show();
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    QMenu* file = Find<QMenu>("mnuFile");
    QTest::keyClick(&Window(), Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(file->isVisible());
    // The first Escape goes to the open menu, the second to whatever widget then holds focus, or
    // to the window if none does; after both the menu must be closed.
    QTest::keyClick(file, Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &Window(), Qt::Key_Escape);
    EXPECT_FALSE(file->isVisible());
    EXPECT_EQ(Globals::g_curPlan, nullptr);
    // Ctrl+N acts as File > New: g_curPlan goes from null to a plan.
    QTest::keyClick(&Window(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_NE(Globals::g_curPlan, nullptr);
}

TEST_F(frmTilvarTest, TwelveEmptyReportTabsInTheirOrder) {
    ASSERT_TRUE(Window().StartUp());
    // Each pair is a tab caption and the object name of the QTextEdit report view inside that tab,
    // in tab order.
    const std::vector<std::pair<const char*, const char*>> tabs = {
        {"Cover Sheet", "TocCoverSheet"},         {"Balance Sheet", "TocJobSheet"},
        {"Farm Narrative", "tocFarmNarrative"},   {"Special Conditions", "TocSpecialCond"},
        {"Soil Tests", "tocSoilTests"},           {"Manure Production", "tocManureProd"},
        {"Productivity Report", "tocProdReport"}, {"Farm Summary", "tocFarmSummary"},
        {"Application Summary", "tocAppSummary"}, {"Spreading Summary", "tocSpreadSummary"},
        {"P-Index Calculations", "tocPI"},        {"Erosion Calculations", "tocErosion"},
    };
    QTabWidget* tabControl = Find<QTabWidget>("SSTabMain");
    ASSERT_NE(tabControl, nullptr);
    ASSERT_EQ(tabControl->count(), 12);
    for (int i = 0; i < 12; ++i) {
        const auto& [caption, window] = tabs[static_cast<std::size_t>(i)];
        EXPECT_EQ(tabControl->tabText(i).toStdString(), caption);
        // findChild searches the whole tab page, so the view may sit at any depth below it.
        auto* report = tabControl->widget(i)->findChild<QTextEdit*>(window);
        ASSERT_NE(report, nullptr) << window;
        EXPECT_TRUE(report->document()->isEmpty()) << window;
        // ReportWindow(i) must wrap the very document shown in tab i, so the window's report index
        // and the tab index agree.
        EXPECT_EQ(&Window().ReportWindow(i).Document(), report->document()) << window;
    }
    // The first tab is current at start, and CurrentTab reports the same index.
    EXPECT_EQ(tabControl->currentIndex(), 0);
    EXPECT_EQ(Window().CurrentTab(), 0);

    // Tab 3, Special Conditions, holds the report chooser: nine choices, none selected at start.
    QComboBox* combo = tabControl->widget(3)->findChild<QComboBox*>("cboSpecialCondReport");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 9);
    EXPECT_EQ(combo->itemText(0).toStdString(), "Dairy/Beef Operation Requiring QRM Permit");
    EXPECT_EQ(combo->itemText(8).toStdString(), "Biosolids");
    EXPECT_EQ(combo->currentIndex(), -1);
}

// Ctrl+Tab and Ctrl+Shift+Tab step through the report tabs, round the end,
// wherever the focus is: on the Special Conditions drop-down too.
TEST_F(frmTilvarTest, CtrlTabStepsThroughTheReportTabsFromAnyTab) {
    ASSERT_TRUE(Window().StartUp());
    Window().show();
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    QTabWidget* tabs = Find<QTabWidget>("SSTabMain");
    QComboBox* combo = Find<QComboBox>("cboSpecialCondReport");
    // One key press: the tab to start from, the widget to focus, the key and modifiers, and the
    // tab expected after.
    struct Step {
        int from;
        QWidget* focus;  // none: the report view of the tab
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
    };
    // The last two steps wrap: Ctrl+Tab on tab 11 gives 0, Ctrl+Shift+Tab on tab 0 gives 11.
    const Step steps[] = {
        {3, combo, Qt::Key_Tab, Qt::ControlModifier, 4},
        // The desktop sends Shift+Tab as Backtab; QTest sends Tab with Shift.
        {3, combo, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
        {3, combo, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 2},
        {2, nullptr, Qt::Key_Tab, Qt::ControlModifier, 3},
        {11, nullptr, Qt::Key_Tab, Qt::ControlModifier, 0},
        {0, nullptr, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 11},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "from " << step.from << " key " << step.key);
        // Each step sets its own start tab, so steps do not depend on one another.
        tabs->setCurrentIndex(step.from);
        // With no focus given, the first QTextEdit in the start tab's page takes focus.
        QWidget* focus = step.focus ? step.focus : tabs->widget(step.from)->findChild<QTextEdit*>();
        ASSERT_NE(focus, nullptr);
        focus->setFocus(Qt::TabFocusReason);
        // Asserted so a key press cannot pass while landing on some other widget.
        ASSERT_EQ(QApplication::focusWidget(), focus);
        QTest::keyClick(focus, step.key, step.modifiers);
        EXPECT_EQ(tabs->currentIndex(), step.to);
    }
    // The drop-down keeps its choice.
    EXPECT_EQ(combo->currentIndex(), -1);
    // No message box was shown during the key presses.
    EXPECT_TRUE(m_dialogs.shown.empty());
}

// What a save killed at the last run left beside the preferences and user
// crops goes at the next start; other files stay.
TEST_F(frmTilvarTest, StartUpRemovesWhatAKilledSaveOfItsFilesLeft) {
    // Leftovers are named dot, file name, ".partial-" and a suffix; the ".keep" file shares the
    // prefix without that pattern, so start-up must leave it.
    const std::vector<std::string> stale = {".UserPrefs.txt.partial-a1b2c3", ".UserCrops2.txt.partial-Zz9876"};
    for (const std::string& name : stale) testsupport::WriteFileBytes(DataFolder() / name, "half a file");
    testsupport::WriteFileBytes(DataFolder() / ".UserPrefs.txt.keep", "not ours");
    ASSERT_TRUE(Window().StartUp());
    for (const std::string& name : stale) EXPECT_FALSE(std::filesystem::exists(DataFolder() / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(DataFolder() / ".UserPrefs.txt.keep"));
}

TEST_F(frmTilvarTest, EachStartEmptiesTheLog) {
    // A line from a previous run, in the log's CRLF form, is written before start-up.
    testsupport::WriteFileBytes(DataFolder() / "Tilvar.log", "12:00:00: a line of the previous run\r\n");
    ASSERT_TRUE(Window().StartUp());
    Globals::g_logFile.LogMsg("this run");
    // The log is read back only after Form_Unload, and must hold this run's line but not the old
    // one.
    Window().Form_Unload();
    const std::string log = testsupport::ReadFileBytes(DataFolder() / "Tilvar.log");
    EXPECT_THAT(log, ::testing::Not(HasSubstr("previous run")));
    EXPECT_THAT(log, HasSubstr("this run"));
}

TEST_F(frmTilvarTest, ClosingWithoutAPlanShutsDownAtOnce) {
    ASSERT_TRUE(Window().StartUp());
    Window().show();
    // With no plan, Exit hides the window without asking anything or showing any box.
    Find<QAction>("mnuFileExit")->trigger();
    EXPECT_FALSE(Window().isVisible());
    EXPECT_TRUE(m_dialogs.asked.empty());
    EXPECT_TRUE(m_dialogs.shown.empty());
    ExpectShutDown();
}

TEST_F(frmTilvarTest, AMissingDatabaseStopsStartUp) {
    // manuresTried tells whether g_manuresDb exists after the failure: the values database is
    // tried first, so a missing Values.mdb stops start-up before the manures database object is
    // made.
    struct Case {
        const char* file;
        const char* description;
        bool manuresTried;
    };
    const Case cases[] = {
        {"Values.mdb", "Failed to connect to the values database file.", false},
        {"Manures.mdb", "Failed to connect to the manures database file.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        m_dialogs.shown.clear();
        // Each case starts with no window and no manures object, so the check below sees only this
        // case's attempt.
        m_window.reset();
        Globals::g_manuresDb.reset();
        // Values.mdb is copied back from the source data folder on each pass because the first
        // case deletes it.
        std::filesystem::copy_file(TILVAR_DATA_DIR + std::string("/Values.mdb"), DataFolder() / "Values.mdb",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(DataFolder() / c.file);

        EXPECT_FALSE(Window().StartUp());
        ExpectOneStartupError(c.description);
        // A failed start leaves the plain title "Tilvar", without the build date a good start
        // adds.
        EXPECT_EQ(Window().windowTitle().toStdString(), "Tilvar");
        EXPECT_EQ(Globals::g_manuresDb != nullptr, c.manuresTried);
        // The values database object exists in both cases, even when its own file was missing.
        ASSERT_NE(Globals::g_valuesDb, nullptr);
        ExpectShutDown();
    }
}

TEST_F(frmTilvarTest, AMissingTableStopsStartUpAfterBothDatabasesConnected) {
    // With Runoff.txt gone, start-up fails only after both databases are connected, and the error
    // is both shown and written to the log with the prefix "frmTilvar.Form_Load error =".
    std::filesystem::remove(DataFolder() / "Runoff.txt");
    EXPECT_FALSE(Window().StartUp());
    ExpectOneStartupError("Cannot find the table file " + (DataFolder() / "Runoff.txt").string());
    // Both databases were connected, and shutdown disconnected them.
    ASSERT_NE(Globals::g_valuesDb, nullptr);
    ASSERT_NE(Globals::g_manuresDb, nullptr);
    ExpectShutDown();
    const auto log = testsupport::ReadCrlfLines(DataFolder() / "Tilvar.log");
    EXPECT_THAT(log, ::testing::Contains(StartsWith("frmTilvar.Form_Load error = Cannot find the table file")));
}

TEST_F(frmTilvarTest, EveryOtherFailedStepIsReportedOnce) {
    struct Case {
        std::filesystem::path remove;  // relative to the program folder
        const char* inDescription;
    };
    // Each box names the file that failed.
    const Case cases[] = {
        {"data", "Path not found (while opening the log file "},
        {"data/NoteBook.mdb", "NoteBook.mdb"},
        {"data/Glossary.mdb", "Glossary.mdb"},
        {"data/UserPrefs.txt", "File not found (while reading the preferences file "},
        {"data/Lime_Table_3-2.txt", "Lime_Table_3-2.txt"},
        {"data/TMFactors.txt", "Cannot find the table file "},
        {"Tilvar3", "File not found (while reading the date of the program file "},
    };
    // Each case copies the whole fixture folder into a fresh TempDir, removes one path there and
    // starts a separate frmTilvar on the copy, so m_dir stays whole for the next case; removing
    // "data" fails opening the log, removing "Tilvar3" fails reading the program file's date.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remove.string());
        testsupport::TempDir folder;
        std::filesystem::copy(m_dir.Path(), folder.Path(), std::filesystem::copy_options::recursive);
        std::filesystem::remove_all(folder.Path() / c.remove);
        m_dialogs.shown.clear();
        frmTilvar window(folder.Path());
        EXPECT_FALSE(window.StartUp());
        // Exactly one box, reading "There was an error on startup: <description>. Tilvar will shut
        // down." under the title Startup Error.
        ASSERT_EQ(m_dialogs.shown.size(), 1u);
        EXPECT_THAT(m_dialogs.shown[0].text, StartsWith("There was an error on startup: "));
        EXPECT_THAT(m_dialogs.shown[0].text, HasSubstr(c.inDescription));
        EXPECT_THAT(m_dialogs.shown[0].text, ::testing::EndsWith(". Tilvar will shut down."));
        EXPECT_EQ(m_dialogs.shown[0].title, "Startup Error");
        EXPECT_EQ(window.windowTitle().toStdString(), "Tilvar");
        ExpectShutDown();
    }
}

TEST_F(frmTilvarTest, TheCloseBoxAsksSaveFirstWhileAPlanIsOpen) {
    struct Case {
        // answer is the scripted reply; closes is what close() should return; saved is whether the
        // plan file should exist afterwards.
        MsgAnswer answer;
        bool closes;
        bool saved;
    };
    const Case cases[] = {
        {MsgAnswer::Cancel, false, false},
        {MsgAnswer::No, true, false},
        {MsgAnswer::Yes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        m_window.reset();
        m_dialogs.asked.clear();
        ASSERT_TRUE(Window().StartUp());
        // The plan file is removed first, so its existence after close shows this case saved it.
        const auto planFile = m_dir.Path() / "open.tv2";
        std::filesystem::remove(planFile);
        // A plan is put straight into the globals with a path to save to, without going through
        // the menus.
        Globals::g_curPlan = std::make_unique<CPlan>();
        Globals::g_curPathAndFileName = planFile.string();
        Window().show();
        // The scripted answer replies to the save-first question that close() asks.
        m_dialogs.Answer(c.answer);

        // Cancel keeps the window open, so close() returns false; No and Yes both close it, and
        // only Yes writes the plan file.
        EXPECT_EQ(Window().close(), c.closes);
        ASSERT_EQ(m_dialogs.asked.size(), 1u);
        EXPECT_EQ(m_dialogs.asked[0].text, "Do you want to save the current plan first?");
        EXPECT_EQ(m_dialogs.asked[0].title, "Save First?");
        EXPECT_EQ(m_dialogs.asked[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(m_dialogs.asked[0].icon, MsgIcon::None);
        EXPECT_EQ(std::filesystem::exists(planFile), c.saved);
        if (c.closes) {
            EXPECT_EQ(Globals::g_curPlan, nullptr);
            ExpectShutDown();
        } else {
            // The program goes on with the plan open.
            EXPECT_TRUE(Window().isVisible());
            EXPECT_NE(Globals::g_curPlan, nullptr);
            EXPECT_TRUE(Globals::g_valuesDb->IsConnected());
            EXPECT_TRUE(Globals::g_logFile.IsOpen());
        }
        // Cleared so the next case starts with no plan.
        Globals::g_curPlan.reset();
    }
    // No case showed a message box, only the one question each.
    EXPECT_TRUE(m_dialogs.shown.empty());
}

}  // namespace
