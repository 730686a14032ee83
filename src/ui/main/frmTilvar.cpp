/*
 * Main window of the program: it builds the File, Edit and hidden Test menus and a tab widget with
 * one rich-text report page per report tab. Each tab gets a default report builder and each editor
 * a default launcher; SetReportBuilder and SetEditorLauncher can replace them. StartUp must run
 * before use: Form_Load registers hooks that capture this window and opens the shared data
 * objects, and Form_Unload undoes both once. Menu handlers work on Globals::g_curPlan and
 * Globals::g_curPathAndFileName, and afterwards the current tab is rebuilt through its builder. A
 * report with an out-of-date flag is rebuilt only while that flag is set.
 */
#include "frmTilvar.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/TextFiles.h"
#include "core/UserDialogs.h"
#include "plan/CurrentPlan.h"
#include "plan/FarmDbPlan.h"
#include "plan/JobSheetData.h"
#include "plan/Narrative.h"
#include "plan/Plan.h"
#include "plan/PlanFile.h"
#include "platform/db/Database.h"
#include "platform/richtext/RichTextWindow.h"
#include "refdata/ErosionTables.h"
#include "refdata/FarmDbFile.h"
#include "refdata/GlossaryDbState.h"
#include "refdata/ManuresDb.h"
#include "refdata/NoteBook.h"
#include "refdata/PIndexTables.h"
#include "refdata/PrefsFile.h"
#include "refdata/UserCropsFile.h"
#include "refdata/ValuesDb.h"
#include "reports/AppSummaryReport.h"
#include "reports/RichTextRoutines.h"
#include "reports/TrackingExport.h"
#include "sources/LPModel.h"
#include "ui/common/ReportView.h"
#include "ui/editors/frmMultiDump.h"
#include "ui/editors/frmPIndex.h"
#include "ui/editors/frmTestWindow.h"
#include "ui/editors/frmWaitScreen.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeySequence>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using Globals::g_logFile;

namespace {

// Each filter pairs a description and a file pattern, split by '|'.
constexpr const char* kPlanFileFilter = "Tilvar 2 farm files (*.tv2)|*.tv2";
constexpr const char* kSavePlanTitle = "Select or enter the name and location of the file to save:";
constexpr const char* kOpenPlanTitle = "Select a Tilvar plan file to open:";
constexpr const char* kImportTvxTitle = "Select a Tilvar 1.x export file to read:";
constexpr const char* kImportTvxFilter = "Tilvar 1.x export files (*.tvx)|*.tvx";

// The window's size at start, within the screen: the tab bar scrolls rather
// than widening the window.
constexpr int kStartWidth = 1200;
constexpr int kStartHeight = 700;

// The hourglass for the length of a scope.
class WaitCursor {
public:
    // Qt keeps override cursors on a stack, so nested WaitCursor objects each undo only their own
    // push when they go out of scope, even when an exception leaves it.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is barred so that one push is never restored twice.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A menu item; its caption carries its mnemonic ("&New"), and the standard
// commands the desktop's own shortcut.
QAction* AddItem(QMenu* menu, const char* name, const char* caption,
                 QKeySequence::StandardKey shortcut = QKeySequence::UnknownKey) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(name);
    // The UnknownKey default means the item gets no keyboard shortcut, only its mnemonic.
    if (shortcut != QKeySequence::UnknownKey) action->setShortcut(shortcut);
    return action;
}

// Inside a catch block: whether the failure being handled was raised by a
// procedure other than `source`.
bool RaisedElsewhere(const char* source) {
    try {
        // Rethrows the exception now being handled so its type can be tested. Called outside a
        // catch block, this would end the program through std::terminate.
        throw;
    } catch (const RunTimeError& e) {
        // A RunTimeError whose source equals the given procedure counts as raised here; any other
        // source counts as raised elsewhere.
        return e.Source() != source;
    } catch (...) {
        // An exception of any other type has no source, so it always counts as raised elsewhere.
        return true;
    }
}

// Whether a description already names a file of the program folder.
bool NamesAFileOf(const std::string& description, const std::filesystem::path& programFolder) {
    // A plain substring search, so the description has to spell the folder exactly as
    // path::string() does, with the same separators and letter case.
    return description.find(programFolder.string()) != std::string::npos;
}

}  // namespace

// The order matters: BuildMenus and BuildReportTabs create the actions, tab widget and drop-down
// that ConnectHandlers connects to.
frmTilvar::frmTilvar(std::filesystem::path programFolder, QWidget* parent)
    : QMainWindow(parent), m_programFolder(std::move(programFolder)) {
    setObjectName("frmTilvar");
    setWindowTitle("Tilvar");
    BuildMenus();
    BuildReportTabs();
    for (int tab = 0; tab < kNumReportTabs; ++tab) {
        // One builder per tab index, taken from ReportTabs' defaults.
        m_reportBuilders[static_cast<std::size_t>(tab)] = ReportTabs::DefaultBuilder(tab);
    }
    for (std::size_t editor = 0; editor < m_editorLaunchers.size(); ++editor) {
        // The array index is taken as the Editor value, so each slot holds the default launcher of
        // the editor with that number.
        m_editorLaunchers[editor] = EditorLaunchers::DefaultLauncher(static_cast<EditorLaunchers::Editor>(editor));
    }
    ConnectHandlers();
    QSize size(kStartWidth, kStartHeight);
    // screen() can be null, in which case the fixed size is kept. boundedTo takes the smaller
    // value of each dimension: an available area of 1024x740 gives 1024x700.
    if (const QScreen* shown = screen()) size = size.boundedTo(shown->availableGeometry().size());
    resize(size);
}

frmTilvar::~frmTilvar() {
    // The hooks registered in Form_Load capture this window; if Form_Unload never ran, they are
    // removed here so the globals cannot call into a destroyed window.
    if (m_loaded && !m_unloaded) {
        Globals::UnregisterMainWindowHook();
        Globals::RegisterWaitScreenHook({});
    }
}

void frmTilvar::BuildMenus() {
    mnuFile = menuBar()->addMenu("&File");
    mnuFile->setObjectName("mnuFile");
    mnuFileNew = AddItem(mnuFile, "mnuFileNew", "&New", QKeySequence::New);
    mnuFileOpen = AddItem(mnuFile, "mnuFileOpen", "&Open", QKeySequence::Open);
    mnuFileSave = AddItem(mnuFile, "mnuFileSave", "&Save", QKeySequence::Save);
    mnuFileSaveAs = AddItem(mnuFile, "mnuFileSaveAs", "Save &As");
    mnuFileImport = AddItem(mnuFile, "mnuFileImport", "&Import .tvx file");
    mnuFileImportTvf = AddItem(mnuFile, "mnuFileImportTvf", "Import .tv&f file");
    mnuFileExportTrackingData = AddItem(mnuFile, "mnuFileExportTrackingData", "&Export Tracking Data");
    mnuFileExportMultipleTracking =
        AddItem(mnuFile, "mnuFileExportMultipleTracking", "Export Tracking Data for &Multiple Files");
    mnuFilePrint = AddItem(mnuFile, "mnuFilePrint", "&Print", QKeySequence::Print);
    mnuFileClose = AddItem(mnuFile, "mnuFileClose", "&Close");
    mnuFileExit = AddItem(mnuFile, "mnuFileExit", "E&xit", QKeySequence::Quit);

    mnuEdit = menuBar()->addMenu("&Edit");
    mnuEdit->setObjectName("mnuEdit");
    mnuEditFarm = AddItem(mnuEdit, "mnuEditFarm", "&Farm and Fields");
    mnuEditAnimalManures = AddItem(mnuEdit, "mnuEditAnimalManures", "Animal &Manures");
    mnuEditBiosolids = AddItem(mnuEdit, "mnuEditBiosolids", "&Biosolids");
    mnuEditNutrientApps = AddItem(mnuEdit, "mnuEditNutrientApps", "&Nutrient Applications");
    mnuEditGlobalNotebook = AddItem(mnuEdit, "mnuEditGlobalNotebook", "&Global Notebook");
    mnuEditPrefs = AddItem(mnuEdit, "mnuEditPrefs", "&Preferences");
    mnuEditSpecialCrops = AddItem(mnuEdit, "mnuEditSpecialCrops", "&Special Crops");

    // Kept disabled and out of sight; nothing shows it.
    mnuTest = menuBar()->addMenu("Test");
    mnuTest->setObjectName("mnuTest");
    mnuTestNewJS = AddItem(mnuTest, "mnuTestNewJS", "New Jobsheet");
    mnuTestClone = AddItem(mnuTest, "mnuTestClone", "Clone");
    mnuTestTEJobsheet = AddItem(mnuTest, "mnuTestTEJobsheet", "TE Jobsheet");
    mnuTestImport = AddItem(mnuTest, "mnuTestImport", "Import");
    mnuTestAutoGenerate = AddItem(mnuTest, "mnuTestAutoGenerate", "AutoGenerate");
    mnuTestMultiDump = AddItem(mnuTest, "mnuTestMultiDump", "MultiDump");
    mnuTestPIndex = AddItem(mnuTest, "mnuTestPIndex", "PIndex");
    // The menu and its menu-bar action are both disabled, and the action is hidden, so the Test
    // items can be reached only by code.
    mnuTest->setEnabled(false);
    mnuTest->menuAction()->setEnabled(false);
    mnuTest->menuAction()->setVisible(false);
}

void frmTilvar::BuildReportTabs() {
    // The tab widget is a child of the window, so Qt deletes it, together with every page, view
    // and shortcut made on it below.
    SSTabMain = new QTabWidget(this);
    SSTabMain->setObjectName("SSTabMain");
    SSTabMain->setUsesScrollButtons(true);
    for (int tab = 0; tab < kNumReportTabs; ++tab) {
        const ReportTabs::TabInfo& reportTab = ReportTabs::Info(tab);
        auto* page = new QWidget(SSTabMain);
        auto* layout = new QVBoxLayout(page);
        // Only page index 3 gets the drop-down, which sits above its report view.
        if (tab == 3) {
            cboSpecialCondReport = new QComboBox(page);
            cboSpecialCondReport->setObjectName("cboSpecialCondReport");
            for (const ReportTabs::SpecialCondition& item : ReportTabs::SpecialConditions()) {
                // Items are added in the order of ReportTabs::SpecialConditions;
                // UpdateSpreadGraphReport later matches the selected text against the same list.
                cboSpecialCondReport->addItem(QString::fromUtf8(item.item));
            }
            // Index -1 leaves no item selected, so no template is loaded until one is chosen. The
            // signal is not yet connected at this point, so no handler runs.
            cboSpecialCondReport->setCurrentIndex(-1);
            layout->addWidget(cboSpecialCondReport);
        }
        auto* edit = new ReportView(page);
        edit->setObjectName(reportTab.window);
        layout->addWidget(edit);
        auto& window = m_reportWindows[static_cast<std::size_t>(tab)];
        // The member array owns each RichTextWindow, which writes into the view's document. The
        // view receives only a plain pointer to it.
        window = std::make_unique<RichText::RichTextWindow>(edit->document(), RichText::TableStore::Compact);
        edit->SetWindow(window.get());
        SSTabMain->addTab(page, QString::fromUtf8(reportTab.caption));
    }
    // The first tab is selected before currentChanged is connected, so SSTabMain_Click does not
    // run during construction.
    SSTabMain->setCurrentIndex(0);
    setCentralWidget(SSTabMain);

    // Ctrl+Tab and Ctrl+Shift+Tab step through the tabs wherever the focus
    // is in the window; a drop-down would otherwise keep the keys.
    const std::pair<QKeyCombination, int> steps[] = {{Qt::CTRL | Qt::Key_Tab, 1},
                                                     {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1}};
    for (const auto& keysAndStep : steps) {
        const int step = keysAndStep.second;
        // Parented to the tab widget. With a window-wide context the keys work wherever the focus
        // is inside the main window.
        auto* shortcut = new QShortcut(QKeySequence(keysAndStep.first), SSTabMain);
        shortcut->setObjectName(step > 0 ? "NextReportTab" : "PreviousReportTab");
        shortcut->setContext(Qt::WindowShortcut);
        // step is captured by value: +1 for the next tab and -1 for the previous one.
        connect(shortcut, &QShortcut::activated, this, [this, step] { StepReportTab(step); });
    }
}

void frmTilvar::StepReportTab(int step) {
    const int count = SSTabMain->count();
    // Tries offsets 1 to count-1 in the given direction and stops at the first enabled tab. If no
    // other tab is enabled, the selection stays; with zero or one tab the loop does not run.
    for (int i = 1; i < count; ++i) {
        // The double modulo wraps negative offsets: with 5 tabs, current 0 and step -1, (0-1)%5 is
        // -1, and (-1+5)%5 gives tab 4.
        const int tab = ((SSTabMain->currentIndex() + step * i) % count + count) % count;
        if (SSTabMain->isTabEnabled(tab)) {
            SSTabMain->setCurrentIndex(tab);
            return;
        }
    }
}

void frmTilvar::ConnectHandlers() {
    connect(mnuFileNew, &QAction::triggered, this, [this] { mnuFileNew_Click(); });
    connect(mnuFileOpen, &QAction::triggered, this, [this] { mnuFileOpen_Click(); });
    connect(mnuFileSave, &QAction::triggered, this, [this] { mnuFileSave_Click(); });
    connect(mnuFileSaveAs, &QAction::triggered, this, [this] { mnuFileSaveAs_Click(); });
    connect(mnuFilePrint, &QAction::triggered, this, [this] { mnuFilePrint_Click(); });
    connect(mnuFileClose, &QAction::triggered, this, [this] { mnuFileClose_Click(); });
    connect(mnuFileExit, &QAction::triggered, this, [this] { mnuFileExit_Click(); });
    connect(mnuFileImportTvf, &QAction::triggered, this, [this] { mnuFileImportTvf_Click(); });
    connect(mnuFileExportTrackingData, &QAction::triggered, this, [this] { mnuFileExportTrackingData_Click(); });
    connect(mnuFileExportMultipleTracking, &QAction::triggered, this,
            [this] { mnuFileExportMultipleTracking_Click(); });
    connect(mnuFileImport, &QAction::triggered, this, [this] { mnuFileImport_Click(); });
    // MultiDump runs its dialog modally on the stack, without the user-action logging and
    // exception handling that the other handlers have.
    connect(mnuTestMultiDump, &QAction::triggered, this, [this] { frmMultiDump(this).exec(); });
    connect(mnuTestClone, &QAction::triggered, this, [this] { mnuTestClone_Click(); });
    connect(mnuTestNewJS, &QAction::triggered, this, [this] { mnuTestNewJS_Click(); });
    connect(mnuTestPIndex, &QAction::triggered, this, [this] { mnuTestPIndex_Click(); });
    connect(mnuTestAutoGenerate, &QAction::triggered, this, [this] { mnuTestAutoGenerate_Click(); });
    connect(mnuTestTEJobsheet, &QAction::triggered, this, [this] { mnuTestTEJobsheet_Click(); });
    connect(mnuTestImport, &QAction::triggered, this, [this] { mnuTestImport_Click(); });

    using EditorLaunchers::Editor;
    // EditPlan needs an open plan and keeps a backup first; EditOther needs neither. A null
    // sentence becomes empty text in the failure report.
    connect(mnuEditFarm, &QAction::triggered, this,
            [this] { EditPlan(Editor::FarmAndFields, "frmTilvar.mnuEditFarm_Click", nullptr); });
    connect(mnuEditAnimalManures, &QAction::triggered, this, [this] {
        EditPlan(Editor::AnimalManures, "frmTilvar.mnuEditAnimalManures_Click",
                 "There was an unexpected problem bringing up the animal manures edit dialog");
    });
    connect(mnuEditBiosolids, &QAction::triggered, this, [this] {
        EditPlan(Editor::Biosolids, "frmTilvar.mnuEditBiosolids_Click",
                 "There was a problem putting up the biosolids edit diaolog");
    });
    connect(mnuEditNutrientApps, &QAction::triggered, this,
            [this] { EditPlan(Editor::NutrientApps, "frmTilvar.mnuEditNutrientApps_Click", nullptr); });
    connect(mnuEditGlobalNotebook, &QAction::triggered, this, [this] {
        EditOther(Editor::GlobalNotebook, "frmTilvar.mnuEditGlobalNotebook_Click",
                  "There was a problem loading the notebook edit dialog");
    });
    connect(mnuEditPrefs, &QAction::triggered, this,
            [this] { EditOther(Editor::Preferences, "frmTilvar.mnuEditPrefs_Click", nullptr); });
    connect(mnuEditSpecialCrops, &QAction::triggered, this, [this] {
        EditOther(Editor::SpecialCrops, "frmTilvar.mnuEditSpecialCrops_Click",
                  "There was a problem putting up the edit special crops dialog");
    });

    // currentChanged passes the index of the newly selected tab.
    connect(SSTabMain, &QTabWidget::currentChanged, this, [this](int index) { SSTabMain_Click(index); });
    // Fires on every change of selection, including changes made by code.
    connect(cboSpecialCondReport, &QComboBox::currentIndexChanged, this, [this] { cboSpecialCondReport_Click(); });
}

RichText::RichTextWindow& frmTilvar::ReportWindow(int tab) {
    // An index outside 0 to kNumReportTabs-1 is raised as a subscript failure under this routine's
    // name before the array is read.
    if (tab < 0 || tab >= kNumReportTabs)
        RaiseRuntimeFailure(ErrorNumber::kSubscriptOutOfRange, "frmTilvar.ReportWindow");
    return *m_reportWindows[static_cast<std::size_t>(tab)];
}

bool frmTilvar::StartUp() {
    if (Form_Load()) return true;
    // A failed load is undone at once; m_loaded is already set, so Form_Unload removes the hooks
    // and releases whatever was opened.
    Form_Unload();
    return false;
}

bool frmTilvar::Form_Load() {
    constexpr const char* kProc = "frmTilvar.Form_Load";
    // Set first, so that Form_Unload also cleans up after a start-up that fails part way.
    m_loaded = true;
    m_unloaded = false;
    Globals::RegisterMainWindowHook(
        {[this](bool enabled) { SetEditMenuItems(enabled); }, [this] { UpdateCurrentReport(); }});
    Globals::RegisterWaitScreenHook({[this](bool loading) {
                                         // Each show makes a new wait screen, which destroys any
                                         // previous one; the second hook drops it.
                                         m_waitScreen = std::make_unique<frmWaitScreen>(this);
                                         if (loading) {
                                             m_waitScreen->SetModeToLoad();
                                         } else {
                                             m_waitScreen->SetModeToSave();
                                         }
                                         m_waitScreen->ShowNow();
                                     },
                                     [this] { m_waitScreen.reset(); }});
    // What start-up was doing, for a failure whose description names no file.
    std::string step;
    try {
        // The shared objects of the run are made afresh here.
        Globals::g_valuesDb.reset();
        Globals::g_manuresDb.reset();
        Globals::g_noteBook.reset();
        Globals::g_glossaryDb.reset();
        Globals::g_prefs.reset();
        Globals::g_userCrops.reset();

        // The data folder under the program folder; the later steps name files inside it.
        Globals::g_tilvarDataPath = (m_programFolder / "data").string();

        // step is set before each action, so a failure can say what start-up was doing.
        step = "opening the log file " + Globals::DataFilePath("Tilvar.log");
        // Any log already open is closed before it is opened again.
        g_logFile.CloseLogFile();
        g_logFile.ResetUserMessage();
        g_logFile.OpenLogFile(Globals::DataFilePath("Tilvar.log"));

        step = "reading the global notebook " + Globals::DataFilePath("NoteBook.mdb");
        Globals::InitGlobalNoteBook();
        step = "opening the glossary " + Globals::DataFilePath("Glossary.mdb");
        Globals::g_glossaryDb = db::Database::Open(Globals::DataFilePath("Glossary.mdb"), db::OpenMode::ReadOnly);

        // What a save killed at the last run left beside the files written here.
        for (const char* name : {CPrefsFile::kFileName, CUserCropsFile::kFileName}) {
            Globals::RemoveStaleTempFiles(Globals::DataFilePath(name));
        }

        step = "reading the preferences file " + Globals::DataFilePath(CPrefsFile::kFileName);
        Globals::g_prefs = std::make_unique<CPrefsFile>();
        Globals::g_prefs->LoadFromFile();
        step = "reading the user-defined crops file " + Globals::DataFilePath(CUserCropsFile::kFileName);
        Globals::g_userCrops = std::make_unique<CUserCropsFile>();
        Globals::g_userCrops->LoadFromFile();
        Globals::InitPrintOptions();

        Globals::g_valuesDb = std::make_unique<CValuesDb>();
        // The result is kept rather than raised here, so the HUP and lime text tables are still
        // read even when the database did not connect.
        const bool valuesConnected = Globals::g_valuesDb->Connect(Globals::DataFilePath("Values.mdb"));
        // The HUP-code and lime tables are text files: read whatever the
        // database did.
        step = "reading the HUP codes " + Globals::DataFilePath("county_hupcodes.txt");
        Globals::g_valuesDb->LoadHupCodes();
        step = "reading the lime tables Lime_Table_3-1.txt and Lime_Table_3-2.txt in " + Globals::g_tilvarDataPath;
        Globals::g_valuesDb->LoadLimeTables();
        // Cleared before the connection failures below are raised, so those messages get no step
        // appended.
        step.clear();
        if (!valuesConnected) g_logFile.RaiseRunTimeError(kProc, "Failed to connect to the values database file.");
        Globals::g_manuresDb = std::make_unique<CManuresDb>();
        if (!Globals::g_manuresDb->Connect(Globals::DataFilePath("Manures.mdb"))) {
            g_logFile.RaiseRunTimeError(kProc, "Failed to connect to the manures database file.");
        }
        // Start-up leaves no plan open, and the plan items disabled to match.
        Globals::g_curPlan.reset();
        SetEditMenuItems(false);

        step = "reading the phosphorus-index and erosion tables in " + Globals::g_tilvarDataPath;
        PIndex::LoadPercolationTables();
        PIndex::LoadRunoffTable();
        PIndex::LoadAllTCTables();
        PIndex::LoadTMFactorTable();

        step = "reading the date of the program file " + (m_programFolder / "Tilvar3").string();
        // UpdateWindowTitle uses this caption in place of the plain program name.
        m_caption = "Tilvar 3 - Build Date: " + Globals::GetBuildDate(m_programFolder);
        UpdateWindowTitle();
        SSTabMain->setCurrentIndex(0);
        // Set directly because setCurrentIndex emits nothing when tab 0 is already current, so
        // SSTabMain_Click would not update m_curTab.
        m_curTab = 0;
        return true;
    } catch (...) {
        // The description is read inside the catch block, where the handled exception is still
        // available.
        std::string description = CurrentErrorDescription();
        if (step.empty()) {
            g_logFile.LogRunTimeError(kProc, description);
        } else {
            g_logFile.LogRunTimeError(kProc, description, {"step", step});
            // The step is appended only when another procedure raised the failure and its text
            // does not already name a program-folder file. For example, a preferences reader's
            // message without the path becomes "<message> (while reading the preferences file
            // <path>)".
            if (RaisedElsewhere(kProc) && !NamesAFileOf(description, m_programFolder)) {
                description += " (while " + step + ")";
            }
        }
        // Returning false makes StartUp run Form_Unload.
        UserDialogs::Current().ShowMessage("There was an error on startup: " + description + ". Tilvar will shut down.",
                                           "Startup Error", MsgIcon::Critical);
        return false;
    }
}

void frmTilvar::Form_Unload() {
    // Runs only after a load, and only once; repeated calls, such as from closeEvent after a
    // failed start, return at once.
    if (!m_loaded || m_unloaded) return;
    m_unloaded = true;
    // The hooks go first, so nothing calls back into this window during the teardown.
    Globals::UnregisterMainWindowHook();
    Globals::RegisterWaitScreenHook({});
    try {
        // Each object is released only if it was created. The glossary is also dropped; the other
        // objects are only disconnected.
        if (Globals::g_valuesDb) Globals::g_valuesDb->Disconnect();
        if (Globals::g_manuresDb) Globals::g_manuresDb->Disconnect();
        if (Globals::g_noteBook) Globals::g_noteBook->Disconnect();
        if (Globals::g_glossaryDb) {
            Globals::g_glossaryDb->Close();
            Globals::g_glossaryDb.reset();
        }
        g_logFile.CloseLogFile();
    } catch (...) {
        UserDialogs::Current().ShowMessage("There was an unexpected error while closing the program: " +
                                               CurrentErrorDescription() + " - Tilvar will close anyway.",
                                           "Shutdown Error", MsgIcon::Critical);
    }
}

void frmTilvar::UpdateWindowTitle() {
    // Before Form_Load has set the caption, the title is just "Tilvar".
    std::string title = m_caption.empty() ? std::string("Tilvar") : m_caption;
    if (IsPlanOpen() && !Globals::g_curPathAndFileName.empty()) {
        // Only the file name is added after an em dash: "/farms/smith.tv2" adds " — smith.tv2".
        title += " \u2014 " + std::filesystem::path(Globals::g_curPathAndFileName).filename().string();
    }
    setWindowTitle(QString::fromStdString(title));
}

void frmTilvar::SetEditMenuItems(bool enabled) {
    // Only the four plan editors and File > Close follow the plan state. Save, the other File
    // items and the non-plan editors stay enabled and check for a plan themselves.
    for (QAction* item : {mnuEditFarm, mnuEditAnimalManures, mnuEditBiosolids, mnuEditNutrientApps, mnuFileClose}) {
        item->setEnabled(enabled);
    }
}

// A plan is open exactly when the global current plan is non-null.
bool frmTilvar::IsPlanOpen() { return Globals::g_curPlan != nullptr; }

void frmTilvar::SetReportBuilder(int tab, ReportTabs::ReportBuilder builder) {
    ReportWindow(tab);  // checks the index
    m_reportBuilders[static_cast<std::size_t>(tab)] = std::move(builder);
}

void frmTilvar::SetEditorLauncher(EditorLaunchers::Editor editor, EditorLaunchers::Launcher launcher) {
    // at() throws std::out_of_range for an Editor value past the end of the array.
    m_editorLaunchers.at(static_cast<std::size_t>(editor)) = std::move(launcher);
}

// File menu --------------------------------------------------------------

void frmTilvar::mnuFileNew_Click() {
    constexpr const char* kProc = "frmTilvar.mnuFileNew_Click";
    const TitleUpdate title(*this);
    g_logFile.BeginUserAction();
    try {
        // With a plan open, Cancel or a failed save leaves the old plan and returns. With no plan,
        // the new one is made straight away.
        if (IsPlanOpen() && !AskSaveFirstAndClose()) return;
        Globals::g_curPlan = std::make_unique<CPlan>();
        Globals::g_narratives.clear();
        Globals::MarkAllReportsOutOfDate();
        // The new plan starts with no narratives, every report flagged out of date, and empty
        // report windows.
        ClearAllReportWindows();
        SetEditMenuItems(true);
        // The farm editor's Cancel returns to the empty plan.
        Globals::MakeBackupPlan();
        // The farm editor opens at once; afterwards the current tab is rebuilt from whatever the
        // editor left.
        ShowEditor(EditorLaunchers::Editor::FarmAndFields);
        UpdateCurrentReport();
    } catch (...) {
        ReportAndPop(kProc, "Failed making a new plan", false);
    }
}

void frmTilvar::mnuFileOpen_Click() {
    constexpr const char* kProc = "frmTilvar.mnuFileOpen_Click";
    const TitleUpdate title(*this);
    g_logFile.BeginUserAction();
    try {
        // The file is chosen before the save question, so cancelling the dialog leaves the open
        // plan untouched.
        if (!Globals::ShowFileDialog(dlgFileDialog, kOpenPlanTitle, kPlanFileFilter, false)) return;
        // Copied now because the save question may reuse the same dialog for Save As, which
        // overwrites FileName.
        const std::string path = dlgFileDialog.FileName;
        if (IsPlanOpen() && !AskSaveFirstAndClose()) return;
        Globals::LoadPlanFromText(path);
        Globals::MarkAllReportsOutOfDate();
        UpdateCurrentReport();
        SetEditMenuItems(true);
        // Runs after loading and lists any fields of the loaded plan that have out-of-date soils.
        ShowDeprecatedSoilsWarning();
    } catch (...) {
        ReportAndPop(kProc, "Failed opening the farm file", false);
    }
}

void frmTilvar::mnuFileSave_Click() {
    constexpr const char* kProc = "frmTilvar.mnuFileSave_Click";
    const TitleUpdate title(*this);
    g_logFile.BeginUserAction();
    try {
        if (!IsPlanOpen()) return;
        // A plan that has never been saved is treated as Save As; otherwise it is written back to
        // its recorded path.
        if (Globals::g_curPathAndFileName.empty()) {
            SavePlanToSelFile();
        } else {
            Globals::SaveCurrentPlanToText(Globals::g_curPathAndFileName);
        }
    } catch (...) {
        ReportAndPop(kProc, "Failed saving the plan file", false);
    }
}

void frmTilvar::mnuFileSaveAs_Click() {
    constexpr const char* kProc = "frmTilvar.mnuFileSaveAs_Click";
    const TitleUpdate title(*this);
    g_logFile.BeginUserAction();
    try {
        // With no plan open, nothing happens.
        if (IsPlanOpen()) SavePlanToSelFile();
    } catch (...) {
        ReportAndPop(kProc, "Failed saving the plan", false);
    }
}

void frmTilvar::mnuFileClose_Click() {
    constexpr const char* kProc = "frmTilvar.mnuFileClose_Click";
    const TitleUpdate title(*this);
    g_logFile.BeginUserAction();
    try {
        if (!IsPlanOpen()) return;
        // The report windows are emptied only when the plan was closed.
        if (AskSaveFirstAndClose()) ClearAllReportWindows();
    } catch (...) {
        ReportAndPop(kProc, "There was a problem closing the farm file", false);
    }
}

// close() goes through closeEvent, which asks about saving.
void frmTilvar::mnuFileExit_Click() { close(); }

namespace {
constexpr const char* kFarmFileTitle = "Select a Tilvar farm file:";
constexpr const char* kFarmFileFilter = "Tilvar farm files: (*.tvf)|*.tvf";
}  // namespace

void frmTilvar::mnuFileImportTvf_Click() {
    constexpr const char* kProc = "frmTilvar.mnuFileImportTvf_Click";
    const TitleUpdate title(*this);
    g_logFile.BeginUserAction();
    try {
        // The path is copied before AskSaveFirst, which may reuse the dialog to save the plan.
        if (!Globals::ShowFileDialog(dlgFileDialog, kFarmFileTitle, kFarmFileFilter, false)) return;
        const std::string path = dlgFileDialog.FileName;
        // Redraws the window under the closed dialog before the question appears.
        repaint();
        if (!AskSaveFirst()) return;
        // Saved on Yes; the open plan is dropped before the file is read.
        if (IsPlanOpen()) CloseCurPlan(false);
        Globals::OpenFarmFile(path);
        std::string farmName;
        std::string planName;
        bool found = false;
        Globals::GetLastEditedPlanInfo(farmName, planName, found);
        if (!found) {
            // Nothing to show or edit: the dropped plan's reports go too.
            ClearAllReportWindows();
            SetEditMenuItems(false);
            UserDialogs::Current().ShowMessage("This farm database holds no plan.", "Tilvar", MsgIcon::Information);
            return;
        }
        Globals::LoadCurrentPlan(farmName, planName);
        // Nothing is written until the first Save. The database's own
        // path is never the plan-file path: a Save would write over it.
        Globals::g_curPathAndFileName = path.size() >= 3 ? path.substr(0, path.size() - 3) + "tv2" : path;
        Globals::MarkAllReportsOutOfDate();
        UpdateCurrentReport();
        SetEditMenuItems(true);
    } catch (...) {
        ReportAndPop(kProc, "Failed opening .tvf file", false);
    }
}

namespace {
constexpr const char* kTrackingTitle = "Select or enter the name and location of the tracking data file to create";
constexpr const char* kTrackingFilter = "Tilvar 2 tracking data files (*.tvk)|*.tvk";
}  // namespace

void frmTilvar::mnuFileExportTrackingData_Click() {
    constexpr const char* kProc = "frmTilvar.mnuFileExportTrackingData_Click";
    g_logFile.BeginUserAction();
    try {
        // Without an open plan nothing is asked and no file is made.
        CPlan& plan = CurrentPlan(kProc);
        // true here, as at every save prompt in this window; the open prompts pass false.
        if (!Globals::ShowFileDialog(dlgFileDialog, kTrackingTitle, kTrackingFilter, true)) return;
        const std::string path = dlgFileDialog.FileName;
        // The template is copied only when the file does not exist yet; the plan's tracking data
        // is then written into it.
        TrackingExport::CopyTemplateIfMissing(path);
        TrackingExport::DumpTrackingData(plan, path);
        UserDialogs::Current().ShowMessage("Export Complete", "Tilvar 2", MsgIcon::Information);
    } catch (...) {
        ReportAndPop(kProc, "There was a problem exporting the tracking data", false);
    }
}

void frmTilvar::mnuFileExportMultipleTracking_Click() {
    constexpr const char* kProc = "frmTilvar.mnuFileExportMultipleTracking_Click";
    const TitleUpdate title(*this);
    g_logFile.BeginUserAction();
    try {
        if (!Globals::ShowFileDialog(dlgFileDialog, kTrackingTitle, kTrackingFilter, true)) return;
        frmMultiDump window(this);
        // The chosen file is given to the dialog before it runs modally; no open plan is needed.
        window.SetDbFile(dlgFileDialog.FileName);
        window.exec();
    } catch (...) {
        ReportAndPop(kProc, "Failed exporting multiple plan files' tracking data.", false);
    }
}

void frmTilvar::mnuFileImport_Click() {
    const TitleUpdate title(*this);
    g_logFile.BeginUserAction();
    try {
        if (!Globals::ShowFileDialog(dlgFileDialog, kImportTvxTitle, kImportTvxFilter, false)) return;
        // Saved on Yes. The open plan stays current until the export file is
        // read whole, so a file that cannot be read leaves it open.
        if (!AskSaveFirst()) return;
        // An open older farm database gets the current plan, then closes.
        Globals::CloseFarmFile();
        Globals::ImportFarmFile(dlgFileDialog.FileName);
    } catch (...) {
        ReportAndPop("frmTilvar.mnuFileImport_Click", "There was a problem importing a file", false);
    }
}

bool frmTilvar::AskSaveFirst() {
    // With no plan open, there is nothing to ask, and the caller goes on.
    if (!IsPlanOpen()) return true;
    const MsgAnswer answer = UserDialogs::Current().AskQuestion("Do you want to save the current plan first?",
                                                                "Save First?", MsgButtons::YesNoCancel, MsgIcon::None);
    if (answer == MsgAnswer::Cancel) return false;
    // No goes on without saving; Yes goes on only if the save is made. Unlike
    // AskSaveFirstAndClose, the plan is not closed here.
    if (answer == MsgAnswer::No || SaveBeforeClosing()) return true;
    // Reached only when the save dialog was cancelled.
    UserDialogs::Current().ShowMessage("The plan is not closed.", "Tilvar", MsgIcon::Information);
    return false;
}

bool frmTilvar::SaveBeforeClosing() {
    if (!Globals::g_curPathAndFileName.empty()) {
        // A plan with a recorded path is written there without asking.
        Globals::SaveCurrentPlanToText(Globals::g_curPathAndFileName);
        return true;
    }
    if (!Globals::ShowFileDialog(dlgFileDialog, kSavePlanTitle, kPlanFileFilter, true)) return false;
    // Unlike SavePlanToSelFile, the chosen path is not recorded as the plan's file.
    Globals::SaveCurrentPlanToText(dlgFileDialog.FileName);
    return true;
}

bool frmTilvar::AskSaveFirstAndClose() {
    // No check for an open plan is made here; every caller checks IsPlanOpen first. Yes saves
    // before closing, and No closes without saving.
    const MsgAnswer answer = UserDialogs::Current().AskQuestion("Do you want to save the current plan first?",
                                                                "Save First?", MsgButtons::YesNoCancel, MsgIcon::None);
    if (answer == MsgAnswer::Cancel) return false;
    return CloseCurPlan(answer == MsgAnswer::Yes);
}

bool frmTilvar::CloseCurPlan(bool save) {
    try {
        // Returns false with a message when there is no plan, and also when a requested save was
        // declined.
        if (!IsPlanOpen()) {
            UserDialogs::Current().ShowMessage("There is no current plan to close.", "Tilvar", MsgIcon::Information);
            return false;
        }
        if (save && !SaveBeforeClosing()) {
            UserDialogs::Current().ShowMessage("The plan is not closed.", "Tilvar", MsgIcon::Information);
            return false;
        }
        // The plan and its path are dropped together, and the plan items disabled. The report
        // windows are left for the caller to clear.
        Globals::g_curPlan.reset();
        Globals::g_curPathAndFileName.clear();
        SetEditMenuItems(false);
        return true;
    } catch (...) {
        // Failures are passed on with the save flag attached.
        Rethrow("frmTilvar.CloseCurPlan", "Failed closing the current plan", {"save", save});
    }
}

bool frmTilvar::SavePlanToSelFile() {
    try {
        if (!IsPlanOpen()) return false;
        if (!Globals::ShowFileDialog(dlgFileDialog, kSavePlanTitle, kPlanFileFilter, true)) return false;
        const std::string path = dlgFileDialog.FileName;
        Globals::SaveCurrentPlanToText(path);
        // The path is recorded only after the save returns, so a failed write keeps the earlier
        // path.
        Globals::g_curPathAndFileName = path;
        return true;
    } catch (...) {
        Rethrow("frmTilvar.SavePlanToSelFile", "Failed saving the plan");
    }
}

void frmTilvar::ClearAllReportWindows() {
    try {
        // Each tab's window is emptied in turn through the checked ReportWindow accessor.
        for (int tab = 0; tab < ReportTabs::kNumTabs; ++tab) Globals::ClearTEWindow(ReportWindow(tab));
    } catch (...) {
        Rethrow("frmTilvar.ClearAllReportWindows", "There was a problem clearing all report windows.");
    }
}

void frmTilvar::mnuFilePrint_Click() {
    constexpr const char* kProc = "frmTilvar.mnuFilePrint_Click";
    g_logFile.BeginUserAction();
    // Read outside the try block, so the catch can log which tab was being printed.
    const int tab = SSTabMain->currentIndex();
    try {
        // The hourglass covers the whole print and is restored even when printing fails.
        WaitCursor wait;
        // Each tab's print kind chooses one of three paths: the shown text printed in portrait, in
        // landscape, or rebuilt in a hidden window.
        switch (ReportTabs::Info(tab).print) {
            case ReportTabs::PrintKind::Portrait:
                Globals::PrintTETextWindowPortrait(ReportWindow(tab));
                break;
            case ReportTabs::PrintKind::Landscape:
                Globals::PrintTETextWindowLandScape(ReportWindow(tab));
                break;
            case ReportTabs::PrintKind::Rebuilt: {
                // The print window, never shown, writes the tab's report in
                // print mode, prints it and is dropped.
                CPlan& plan = CurrentPlan(kProc);
                const ReportTabs::ReportBuilder& builder = m_reportBuilders[static_cast<std::size_t>(tab)];
                // A tab with no builder prints nothing.
                if (!builder) break;
                frmTestWindow printWindow(plan);
                // The balance-sheet tab prints as a job sheet; any other rebuilt tab prints as a
                // manure production report.
                if (tab == ReportTabs::kBalanceSheet) {
                    printWindow.BuildAndPrintJobSheet(builder);
                } else {
                    printWindow.BuildAndPrintManureProdReport(builder);
                }
                break;
            }
        }
    } catch (...) {
        ReportAndPop(kProc, "There was a problem printing the current Tilvar report", false, {"tab", tab});
    }
}

void frmTilvar::closeEvent(QCloseEvent* event) {
    constexpr const char* kProc = "frmTilvar.mnuFileExit_Click";
    // The question is asked only after a successful load and with a plan open; otherwise the
    // window goes straight to unloading.
    if (m_loaded && !m_unloaded && IsPlanOpen()) {
        g_logFile.BeginUserAction();
        try {
            // Cancel, or a plan that stayed open, keeps the program running.
            if (!AskSaveFirstAndClose()) {
                event->ignore();
                return;
            }
        } catch (...) {
            const std::string description = CurrentErrorDescription();
            // The failure is logged and the user message reset, then shown directly; the close is
            // refused.
            g_logFile.HandleError(kProc, description, "There was a problem shutting the program down", false);
            g_logFile.ResetUserMessage();
            UserDialogs::Current().ShowMessage("There was a problem shutting the program down: " + description, "Error",
                                               MsgIcon::Critical);
            event->ignore();
            return;
        }
    }
    // Reached only when the close goes ahead; Form_Unload does nothing if it already ran.
    Form_Unload();
    event->accept();
}

// Edit menu --------------------------------------------------------------

// Test menu --------------------------------------------------------------

void frmTilvar::mnuTestClone_Click() {
    g_logFile.BeginUserAction();
    try {
        // The current plan is replaced by its clone through the unique_ptr assignment; raises when
        // no plan is open.
        Globals::g_curPlan = CurrentPlan("frmTilvar.mnuTestClone_Click").Clone();
    } catch (...) {
        g_logFile.PopUserMessage("frmTilvar.mnuTestClone_Click", false);
    }
}

void frmTilvar::mnuTestNewJS_Click() {
    g_logFile.BeginUserAction();
    try {
        CJobSheetData jobSheet;
        // The job sheet is built into a local object and discarded.
        CurrentPlan("frmTilvar.mnuTestNewJS_Click").BuildJobSheet(jobSheet);
    } catch (...) {
        ReportAndPop("frmTilvar.mnuTestNewJS_Click", "There was a problem testing the new job sheet code", false);
    }
}

void frmTilvar::mnuTestAutoGenerate_Click() {
    constexpr const char* kProc = "frmTilvar.mnuTestAutoGenerate_Click";
    g_logFile.BeginUserAction();
    try {
        {
            WaitCursor wait;
            LPModel::AutoGenerateManureApps(CurrentPlan(kProc));
        }
        // Only the job-sheet flag is set; the other reports keep their text.
        Globals::g_reportOutOfDate[Globals::kJobSheet] = true;
        UpdateCurrentReport();
    } catch (...) {
        ReportAndPop(kProc, "Error auto generating manure apps", false);
    }
}

void frmTilvar::mnuTestPIndex_Click() {
    g_logFile.BeginUserAction();
    try {
        // Shown without a field, as the menu has none to give it.
        frmPIndex window(this);
        window.Form_Load();
        window.exec();
    } catch (...) {
        g_logFile.PopUserMessage("frmTilvar.mnuTestPIndex_Click", false);
    }
}

void frmTilvar::mnuTestTEJobsheet_Click() {
    g_logFile.BeginUserAction();
    try {
        // Made once and kept; later clicks only bring the existing window to the front.
        if (!m_testWindow) {
            frmTestWindow::Bench bench;
            bench.programFolder = m_programFolder;
            // The plan is looked up on each call, so the call raises if no plan is open at that
            // time.
            bench.plan = []() -> CPlan& { return CurrentPlan("frmTestWindow.Plan"); };
            bench.savePlan = [this](const std::string& path) {
                // Saves through the same path as File > Save, but records no file path.
                const TitleUpdate title(*this);
                Globals::SaveCurrentPlanToText(path);
            };
            // The plan read is shown as File > Open shows it.
            bench.readPlan = [this](const std::string& path) {
                const TitleUpdate title(*this);
                Globals::LoadPlanFromText(path);
                Globals::MarkAllReportsOutOfDate();
                UpdateCurrentReport();
                SetEditMenuItems(true);
            };
            bench.openFile = Reports::OpenInTextViewer;
            m_testWindow = std::make_unique<frmTestWindow>(std::move(bench), this);
        }
        m_testWindow->show();
        m_testWindow->raise();
        m_testWindow->activateWindow();
    } catch (...) {
        g_logFile.PopUserMessage("frmTilvar.mnuTestTEJobsheet_Click", false);
    }
}

void frmTilvar::mnuTestImport_Click() {
    const TitleUpdate title(*this);
    g_logFile.BeginUserAction();
    try {
        // An open older farm database gets the current plan, then closes,
        // as before File > Import; a file that cannot be read leaves the
        // open plan current.
        Globals::CloseFarmFile();
        // Reads simple.txt from the program folder, without asking for a file.
        Globals::ImportFarmFile((m_programFolder / "simple.txt").string());
    } catch (...) {
        g_logFile.PopUserMessage("frmTilvar.mnuTestImport_Click", false);
    }
}

void frmTilvar::EditPlan(EditorLaunchers::Editor editor, const char* procName, const char* sentence) {
    g_logFile.BeginUserAction();
    try {
        // Called only to raise when no plan is open, before any backup is made.
        CurrentPlan(procName);
        // The editor's Cancel returns to this copy.
        Globals::MakeBackupPlan();
        ShowEditor(editor);
        repaint();
        // The plan is checked again after the editor returns, and the report is rebuilt only if
        // one is still open.
        if (IsPlanOpen()) UpdateCurrentReport();
    } catch (...) {
        ReportAndPop(procName, sentence ? sentence : "", false);
    }
}

void frmTilvar::EditOther(EditorLaunchers::Editor editor, const char* procName, const char* sentence) {
    g_logFile.BeginUserAction();
    try {
        // Non-plan editors need no open plan and get no backup.
        ShowEditor(editor);
    } catch (...) {
        ReportAndPop(procName, sentence ? sentence : "", false);
    }
}

void frmTilvar::ShowEditor(EditorLaunchers::Editor editor) {
    const EditorLaunchers::Launcher& launcher = m_editorLaunchers.at(static_cast<std::size_t>(editor));
    // An empty launcher does nothing.
    if (launcher) launcher(this);
}

// Report tabs ------------------------------------------------------------

void frmTilvar::SSTabMain_Click(int index) {
    g_logFile.BeginUserAction();
    // Stored even with no plan open, so the next UpdateCurrentReport targets the tab now shown.
    m_curTab = static_cast<std::int16_t>(index);
    try {
        if (IsPlanOpen()) UpdateCurrentReport();
    } catch (...) {
        g_logFile.PopUserMessage("frmTilvar.SSTabMain_Click", false);
    }
}

void frmTilvar::UpdateCurrentReport() {
    WaitCursor wait;
    // Redraws before the report, which may take time, is built.
    repaint();
    try {
        UpdateReport(m_curTab);
    } catch (...) {
        Rethrow("frmTilvar.UpdateCurrentReport", "There was a problem updating the reports", {"m_curTab", m_curTab});
    }
}

void frmTilvar::UpdateReport(int tab) {
    const ReportTabs::TabInfo& info = ReportTabs::Info(tab);
    try {
        // The special-conditions tab is filled from the drop-down, even with no plan open.
        if (tab == ReportTabs::kSpecialConditions) {
            UpdateSpreadGraphReport();
            return;
        }
        if (!IsPlanOpen()) return;
        // kNumReports marks a report without an out-of-date flag; such reports are rebuilt on
        // every update.
        const bool flagged = info.flag != Globals::kNumReports;
        // A flagged report keeps its text while it is up to date.
        if (flagged && !Globals::g_reportOutOfDate[info.flag]) return;
        const ReportTabs::ReportBuilder& builder = m_reportBuilders[static_cast<std::size_t>(tab)];
        if (!builder) return;
        builder(*Globals::g_curPlan, ReportWindow(tab), false);
        // The flag is cleared only after the builder returns, so a failed build is tried again
        // next time.
        if (flagged) Globals::g_reportOutOfDate[info.flag] = false;
    } catch (...) {
        // Failures are passed on under the tab's own routine name and failure text.
        Rethrow(info.routine, info.failure);
    }
}

void frmTilvar::UpdateSpreadGraphReport() {
    RichText::RichTextWindow& window = ReportWindow(ReportTabs::kSpecialConditions);
    // Cleared first; when no caption matches the drop-down's text, the window stays empty.
    Globals::ClearTEWindow(window);
    const std::string choice = cboSpecialCondReport->currentText().toStdString();
    for (const ReportTabs::SpecialCondition& item : ReportTabs::SpecialConditions()) {
        if (choice == item.item) {
            // Only the first item whose caption matches loads its template file from the data
            // folder.
            Globals::TEInsertRtfFile(window, Globals::DataFilePath(item.templateFile));
            break;
        }
    }
}

void frmTilvar::cboSpecialCondReport_Click() {
    constexpr const char* kProc = "frmTilvar.cboSpecialCondReport_Click";
    g_logFile.BeginUserAction();
    try {
        UpdateSpreadGraphReport();
    } catch (...) {
        ReportAndPop(kProc, "Failed displaying the special conditions report", false);
    }
}

void frmTilvar::ShowDeprecatedSoilsWarning() {
    try {
        std::vector<std::string> names;
        std::int32_t count = 0;
        // The function fills names and count; names is then read up to count entries.
        CurrentPlan("frmTilvar.ShowDeprecatedSoilsWarning").ListFieldsWithDeprecatedSoils(names, count);
        if (count == 0) return;
        std::string text = "Out of date soils were detected in the following fields: ";
        // Each field name goes on its own line below the heading sentence.
        for (std::int32_t i = 0; i < count; ++i) text += "\n" + names[static_cast<std::size_t>(i)];
        UserDialogs::Current().ShowMessage(text, "Soils Out of Date", MsgIcon::Information);
    } catch (...) {
        Rethrow("frmTilvar.ShowDeprecatedSoilsWarning",
                "There was a problem listing the fields with out of date soils");
    }
}
