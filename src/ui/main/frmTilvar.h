#pragma once

#include "core/SharedState.h"
#include "ui/common/FormHelpers.h"
#include "ui/main/EditorLaunchers.h"
#include "ui/main/ReportTabs.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QCloseEvent;
class QComboBox;
class QMenu;
class QTabWidget;

namespace RichText {
class RichTextWindow;
}

// The main window of Tilvar3: its load is the program's start-up, its unload
// the program's shutdown. It holds the File, Edit and (hidden) Test menus and
// the twelve report tabs, each with its rich-text report window. While it is
// loaded the plan layer reaches it through the main-window hook.
class frmTestWindow;
class frmWaitScreen;

class frmTilvar : public QMainWindow {
public:
    static constexpr int kNumReportTabs = ReportTabs::kNumTabs;

    // programFolder: the folder of the program file; the data folder is its
    // "data" subfolder.
    explicit frmTilvar(std::filesystem::path programFolder = Globals::GetProgramFolder(), QWidget* parent = nullptr);
    ~frmTilvar() override;

    // Start-up; on a failure the "Startup Error" box is shown, the window
    // unloads itself (shutdown) and the result is False.
    bool StartUp();
    // The load handler: fixes the data folder, opens the log, notebook and
    // glossary, loads preferences and user crops, connects the reference
    // databases and loads the reference tables. False after a failure, which
    // has been shown.
    bool Form_Load();
    // The unload handler: disconnects the databases and the notebook, closes
    // the glossary and then the log. Runs once.
    void Form_Unload();

    // Enables or disables the five items that need an open plan: "Farm and
    // Fields", "Animal Manures", "Biosolids", "Nutrient Applications" and
    // "Close".
    void SetEditMenuItems(bool enabled);

    // Rebuilds the report of the selected tab (as its tab says: every time,
    // or while its report is out of date). Failures are raised.
    void UpdateCurrentReport();

    // Whether a plan is current.
    static bool IsPlanOpen();

    // The report a tab shows (tests and later reports put their own here);
    // an empty builder leaves the tab as it is.
    void SetReportBuilder(int tab, ReportTabs::ReportBuilder builder);
    // How an Edit command opens its editor; an empty launcher opens nothing.
    void SetEditorLauncher(EditorLaunchers::Editor editor, EditorLaunchers::Launcher launcher);

    // The report window of a tab (0 to 11).
    RichText::RichTextWindow& ReportWindow(int tab);
    int CurrentTab() const { return m_curTab; }

    QTabWidget* SSTabMain = nullptr;
    QComboBox* cboSpecialCondReport = nullptr;
    // The open and save dialog of the File menu.
    Globals::FileDialogBox dlgFileDialog;

    QMenu* mnuFile = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileImport = nullptr;
    QAction* mnuFileImportTvf = nullptr;
    QAction* mnuFileExportTrackingData = nullptr;
    QAction* mnuFileExportMultipleTracking = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFileClose = nullptr;
    QAction* mnuFileExit = nullptr;

    QMenu* mnuEdit = nullptr;
    QAction* mnuEditFarm = nullptr;
    QAction* mnuEditAnimalManures = nullptr;
    QAction* mnuEditBiosolids = nullptr;
    QAction* mnuEditNutrientApps = nullptr;
    QAction* mnuEditGlobalNotebook = nullptr;
    QAction* mnuEditPrefs = nullptr;
    QAction* mnuEditSpecialCrops = nullptr;

    QMenu* mnuTest = nullptr;
    QAction* mnuTestNewJS = nullptr;
    QAction* mnuTestClone = nullptr;
    QAction* mnuTestTEJobsheet = nullptr;
    QAction* mnuTestImport = nullptr;
    QAction* mnuTestAutoGenerate = nullptr;
    QAction* mnuTestMultiDump = nullptr;
    QAction* mnuTestPIndex = nullptr;

protected:
    // The close box: with a plan open, asks "Save First?" as File > Exit
    // does; Cancel keeps the program running. Then shutdown.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildReportTabs();
    // Shows the next enabled report tab `step` tabs on, round the end.
    void StepReportTab(int step);
    void ConnectHandlers();

    // File menu.
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFilePrint_Click();
    void mnuFileClose_Click();
    void mnuFileImportTvf_Click();
    void mnuFileExportTrackingData_Click();
    void mnuFileExportMultipleTracking_Click();
    void mnuFileImport_Click();
    void mnuFileExit_Click();
    // Handlers of the hidden Test menu.
    void mnuTestClone_Click();
    void mnuTestNewJS_Click();
    void mnuTestPIndex_Click();
    // Shows the report test window, one for the run, without waiting for it.
    void mnuTestTEJobsheet_Click();
    // Imports "simple.txt" of the program folder as File > Import does.
    void mnuTestImport_Click();
    // Allocates the current plan's manure to its fields season by season.
    void mnuTestAutoGenerate_Click();
    // "Save First?": Yes or No closes the plan (saved first on Yes); False
    // when the user cancelled or the plan stayed open.
    bool AskSaveFirstAndClose();
    // "Save First?" before a command that replaces the open plan: Yes saves
    // it (asking for a path when it has none), No goes on unsaved. False when
    // the command is to stop: Cancel, or a cancelled save dialog ("The plan
    // is not closed."). Nothing is closed here.
    bool AskSaveFirst();
    // Saves the open plan to its file, or to one the user picks; False when
    // the save dialog was cancelled.
    bool SaveBeforeClosing();
    // Closes the current plan, saved first when `save`; False when it stayed
    // open (no plan, or the save dialog was cancelled).
    bool CloseCurPlan(bool save);
    // Asks for a plan-file path and saves the plan there; False when the
    // dialog was cancelled.
    bool SavePlanToSelFile();
    void ClearAllReportWindows();
    // The caption, then the open plan's file name ("... \u2014 farm.tv2").
    void UpdateWindowTitle();
    // Brings the title up to date when a File command ends, however it ends.
    class TitleUpdate {
    public:
        explicit TitleUpdate(frmTilvar& window) : m_window(window) {}
        ~TitleUpdate() { m_window.UpdateWindowTitle(); }
        TitleUpdate(const TitleUpdate&) = delete;
        TitleUpdate& operator=(const TitleUpdate&) = delete;

    private:
        frmTilvar& m_window;
    };

    // Edit menu: the plan editors take the backup first and rebuild the
    // visible report afterwards.
    void EditPlan(EditorLaunchers::Editor editor, const char* procName, const char* sentence);
    void EditOther(EditorLaunchers::Editor editor, const char* procName, const char* sentence);
    void ShowEditor(EditorLaunchers::Editor editor);

    // Report tabs.
    void SSTabMain_Click(int index);
    void cboSpecialCondReport_Click();
    void UpdateReport(int tab);
    void UpdateSpreadGraphReport();
    void ShowDeprecatedSoilsWarning();

    std::filesystem::path m_programFolder;
    // "Tilvar 3 - Build Date: ...", set at start-up.
    std::string m_caption;
    std::array<std::unique_ptr<RichText::RichTextWindow>, kNumReportTabs> m_reportWindows;
    std::array<ReportTabs::ReportBuilder, kNumReportTabs> m_reportBuilders;
    // Shown while a plan is read from or written to the older farm database.
    std::unique_ptr<frmWaitScreen> m_waitScreen;
    // The report test window of the Test menu, made when first shown.
    std::unique_ptr<frmTestWindow> m_testWindow;
    std::array<EditorLaunchers::Launcher, 7> m_editorLaunchers;
    // The report tab last selected.
    std::int16_t m_curTab = 0;
    bool m_loaded = false;
    bool m_unloaded = false;
};
