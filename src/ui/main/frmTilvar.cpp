#include "frmTilvar.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/UserDialogs.h"
#include "field/ErosionTables.h"
#include "field/PIndexTables.h"
#include "plan/Plan.h"
#include "platform/db/Database.h"
#include "platform/richtext/RichTextWindow.h"
#include "refdata/GlossaryDbState.h"
#include "refdata/ManuresDb.h"
#include "refdata/NoteBook.h"
#include "refdata/PrefsFile.h"
#include "refdata/UserCropsFile.h"
#include "refdata/ValuesDb.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using Globals::g_logFile;

namespace {

struct ReportTab {
    const char* caption;
    const char* window;
};

// Tab captions and report windows in tab order.
constexpr std::array<ReportTab, frmTilvar::kNumReportTabs> kReportTabs = {{
    {"Cover Sheet", "TocCoverSheet"},
    {"Balance Sheet", "TocJobSheet"},
    {"Farm Narrative", "tocFarmNarrative"},
    {"Special Conditions", "TocSpecialCond"},
    {"Soil Tests", "tocSoilTests"},
    {"Manure Production", "tocManureProd"},
    {"Productivity Report", "tocProdReport"},
    {"Farm Summary", "tocFarmSummary"},
    {"Application Summary", "tocAppSummary"},
    {"Spreading Summary", "tocSpreadSummary"},
    {"P-Index Calculations", "tocPI"},
    {"Erosion Calculations", "tocErosion"},
}};

constexpr std::array<const char*, 9> kSpecialConditions = {
    "Dairy/Beef Operation Requiring QRM Permit",
    "Dairy/Beef Operation Not requiring QRM Permit",
    "Swine Operation Requiring QRM Permit",
    "Poultry Operation Requiring QRM Permit (East)",
    "Poultry Operation Requiring QRM Permit (West)",
    "Poultry Operation Not Requiring QRM Permit (East)",
    "Poultry Operation Not Requiring QRM Permit (West)",
    "Poultry Operation Transferring Litter and Requiring QRM Permit",
    "Biosolids",
};

QAction* AddItem(QMenu* menu, const char* name, const char* caption) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(name);
    return action;
}

// Inside a catch block: whether the failure being handled was raised by a
// procedure other than `source`.
bool RaisedElsewhere(const char* source) {
    try {
        throw;
    } catch (const RunTimeError& e) {
        return e.Source() != source;
    } catch (...) {
        return true;
    }
}

// Whether a description already names a file of the program folder.
bool NamesAFileOf(const std::string& description, const std::filesystem::path& programFolder) {
    return description.find(programFolder.string()) != std::string::npos;
}

}  // namespace

frmTilvar::frmTilvar(std::filesystem::path programFolder, QWidget* parent)
    : QMainWindow(parent), m_programFolder(std::move(programFolder)) {
    setObjectName("frmTilvar");
    setWindowTitle("Tilvar");
    BuildMenus();
    BuildReportTabs();
    // Wide enough for every tab caption where the screen allows.
    resize(std::max(1024, SSTabMain->tabBar()->sizeHint().width() + 40), 780);
}

frmTilvar::~frmTilvar() = default;

void frmTilvar::BuildMenus() {
    mnuFile = menuBar()->addMenu("File");
    mnuFile->setObjectName("mnuFile");
    mnuFileNew = AddItem(mnuFile, "mnuFileNew", "New");
    mnuFileOpen = AddItem(mnuFile, "mnuFileOpen", "Open");
    mnuFileSave = AddItem(mnuFile, "mnuFileSave", "Save");
    mnuFileSaveAs = AddItem(mnuFile, "mnuFileSaveAs", "Save As");
    mnuFileImport = AddItem(mnuFile, "mnuFileImport", "Import .tvx file");
    mnuFileImportTvf = AddItem(mnuFile, "mnuFileImportTvf", "Import .tvf file");
    mnuFileExportTrackingData = AddItem(mnuFile, "mnuFileExportTrackingData", "Export Tracking Data");
    mnuFileExportMultipleTracking =
        AddItem(mnuFile, "mnuFileExportMultipleTracking", "Export Tracking Data for Multiple Files");
    mnuFilePrint = AddItem(mnuFile, "mnuFilePrint", "Print");
    mnuFileClose = AddItem(mnuFile, "mnuFileClose", "Close");
    mnuFileExit = AddItem(mnuFile, "mnuFileExit", "Exit");
    connect(mnuFileExit, &QAction::triggered, this, [this] { mnuFileExit_Click(); });

    mnuEdit = menuBar()->addMenu("Edit");
    mnuEdit->setObjectName("mnuEdit");
    mnuEditFarm = AddItem(mnuEdit, "mnuEditFarm", "Farm and Fields");
    mnuEditAnimalManures = AddItem(mnuEdit, "mnuEditAnimalManures", "Animal Manures");
    mnuEditBiosolids = AddItem(mnuEdit, "mnuEditBiosolids", "Biosolids");
    mnuEditNutrientApps = AddItem(mnuEdit, "mnuEditNutrientApps", "Nutrient Applications");
    mnuEditGlobalNotebook = AddItem(mnuEdit, "mnuEditGlobalNotebook", "Global Notebook");
    mnuEditPrefs = AddItem(mnuEdit, "mnuEditPrefs", "Preferences");
    mnuEditSpecialCrops = AddItem(mnuEdit, "mnuEditSpecialCrops", "Special Crops");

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
    mnuTest->setEnabled(false);
    mnuTest->menuAction()->setEnabled(false);
    mnuTest->menuAction()->setVisible(false);
}

void frmTilvar::BuildReportTabs() {
    SSTabMain = new QTabWidget(this);
    SSTabMain->setObjectName("SSTabMain");
    SSTabMain->setUsesScrollButtons(true);
    for (int tab = 0; tab < kNumReportTabs; ++tab) {
        const ReportTab& reportTab = kReportTabs[static_cast<std::size_t>(tab)];
        auto* page = new QWidget(SSTabMain);
        auto* layout = new QVBoxLayout(page);
        if (tab == 3) {
            cboSpecialCondReport = new QComboBox(page);
            cboSpecialCondReport->setObjectName("cboSpecialCondReport");
            for (const char* item : kSpecialConditions) cboSpecialCondReport->addItem(QString::fromUtf8(item));
            cboSpecialCondReport->setCurrentIndex(-1);
            layout->addWidget(cboSpecialCondReport);
        }
        auto* edit = new QTextEdit(page);
        edit->setObjectName(reportTab.window);
        edit->setReadOnly(true);
        edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        layout->addWidget(edit);
        m_reportWindows[static_cast<std::size_t>(tab)] = std::make_unique<RichText::RichTextWindow>(edit->document());
        SSTabMain->addTab(page, QString::fromUtf8(reportTab.caption));
    }
    SSTabMain->setCurrentIndex(0);
    setCentralWidget(SSTabMain);
}

RichText::RichTextWindow& frmTilvar::ReportWindow(int tab) {
    if (tab < 0 || tab >= kNumReportTabs)
        RaiseRuntimeFailure(ErrorNumber::kSubscriptOutOfRange, "frmTilvar.ReportWindow");
    return *m_reportWindows[static_cast<std::size_t>(tab)];
}

bool frmTilvar::StartUp() {
    if (Form_Load()) return true;
    Form_Unload();
    return false;
}

bool frmTilvar::Form_Load() {
    constexpr const char* kProc = "frmTilvar.Form_Load";
    m_loaded = true;
    m_unloaded = false;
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

        Globals::g_tilvarDataPath = (m_programFolder / "data").string();

        step = "opening the log file " + Globals::DataFilePath("Tilvar.log");
        g_logFile.CloseLogFile();
        g_logFile.ResetUserMessage();
        g_logFile.OpenLogFile(Globals::DataFilePath("Tilvar.log"));

        step = "reading the global notebook " + Globals::DataFilePath("NoteBook.mdb");
        Globals::InitGlobalNoteBook();
        step = "opening the glossary " + Globals::DataFilePath("Glossary.mdb");
        Globals::g_glossaryDb = db::Database::Open(Globals::DataFilePath("Glossary.mdb"), db::OpenMode::ReadOnly);

        step = "reading the preferences file " + Globals::DataFilePath(CPrefsFile::kFileName);
        Globals::g_prefs = std::make_unique<CPrefsFile>();
        Globals::g_prefs->LoadFromFile();
        step = "reading the user-defined crops file " + Globals::DataFilePath(CUserCropsFile::kFileName);
        Globals::g_userCrops = std::make_unique<CUserCropsFile>();
        Globals::g_userCrops->LoadFromFile();
        Globals::InitPrintOptions();

        Globals::g_valuesDb = std::make_unique<CValuesDb>();
        const bool valuesConnected = Globals::g_valuesDb->Connect(Globals::DataFilePath("Values.mdb"));
        // The HUP-code and lime tables are text files: read whatever the
        // database did.
        step = "reading the HUP codes " + Globals::DataFilePath("county_hupcodes.txt");
        Globals::g_valuesDb->LoadHupCodes();
        step = "reading the lime tables Lime_Table_3-1.txt and Lime_Table_3-2.txt in " + Globals::g_tilvarDataPath;
        Globals::g_valuesDb->LoadLimeTables();
        step.clear();
        if (!valuesConnected) g_logFile.RaiseRunTimeError(kProc, "Failed to connect to the values database file.");
        Globals::g_manuresDb = std::make_unique<CManuresDb>();
        if (!Globals::g_manuresDb->Connect(Globals::DataFilePath("Manures.mdb"))) {
            g_logFile.RaiseRunTimeError(kProc, "Failed to connect to the manures database file.");
        }
        Globals::g_curPlan.reset();
        SetEditMenuItems(false);

        step = "reading the phosphorus-index and erosion tables in " + Globals::g_tilvarDataPath;
        PIndex::LoadPercolationTables();
        PIndex::LoadRunoffTable();
        PIndex::LoadAllTCTables();
        PIndex::LoadTMFactorTable();

        step = "reading the date of the program file " + (m_programFolder / "Tilvar3").string();
        setWindowTitle(QString::fromStdString("Tilvar 3 - Build Date: " + Globals::GetBuildDate(m_programFolder)));
        SSTabMain->setCurrentIndex(0);
        m_curTab = 0;
        return true;
    } catch (...) {
        std::string description = CurrentErrorDescription();
        if (step.empty()) {
            g_logFile.LogRunTimeError(kProc, description);
        } else {
            g_logFile.LogRunTimeError(kProc, description, {"step", step});
            if (RaisedElsewhere(kProc) && !NamesAFileOf(description, m_programFolder)) {
                description += " (while " + step + ")";
            }
        }
        UserDialogs::Current().ShowMessage("There was an error on startup: " + description + ". Tilvar will shut down.",
                                           "Startup Error", MsgIcon::Critical);
        return false;
    }
}

void frmTilvar::Form_Unload() {
    if (!m_loaded || m_unloaded) return;
    m_unloaded = true;
    try {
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

void frmTilvar::SetEditMenuItems(bool enabled) {
    for (QAction* item : {mnuEditFarm, mnuEditAnimalManures, mnuEditBiosolids, mnuEditNutrientApps, mnuFileClose}) {
        item->setEnabled(enabled);
    }
}

void frmTilvar::SetCloseCurPlan(std::function<void(bool save)> closeCurPlan) {
    m_closeCurPlan = std::move(closeCurPlan);
}

bool frmTilvar::IsPlanOpen() { return Globals::g_curPlan != nullptr; }

void frmTilvar::mnuFileExit_Click() { close(); }

void frmTilvar::closeEvent(QCloseEvent* event) {
    constexpr const char* kProc = "frmTilvar.Form_QueryUnload";
    if (m_loaded && !m_unloaded && IsPlanOpen()) {
        g_logFile.BeginUserAction();
        try {
            const MsgAnswer answer = UserDialogs::Current().AskQuestion(
                "Do you want to save the current plan first?", "Save First?", MsgButtons::YesNoCancel, MsgIcon::None);
            if (answer == MsgAnswer::Cancel) {
                event->ignore();
                return;
            }
            if (m_closeCurPlan) m_closeCurPlan(answer == MsgAnswer::Yes);
        } catch (...) {
            const std::string description = CurrentErrorDescription();
            g_logFile.HandleError(kProc, description, "There was a problem shutting the program down", false);
            g_logFile.ResetUserMessage();
            UserDialogs::Current().ShowMessage("There was a problem shutting the program down: " + description, "Error",
                                               MsgIcon::Critical);
            event->ignore();
            return;
        }
    }
    Form_Unload();
    event->accept();
}
