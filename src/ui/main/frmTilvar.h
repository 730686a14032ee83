#pragma once

#include "core/SharedState.h"
#include "ui/common/FormHelpers.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

class QAction;
class QCloseEvent;
class QComboBox;
class QMenu;
class QTabWidget;
class QTextEdit;

namespace RichText {
class RichTextWindow;
}

// The main window of Tilvar3: its load is the program's start-up, its unload
// the program's shutdown. It holds the File, Edit and (hidden) Test menus and
// the twelve report tabs, each with its rich-text report window.
class frmTilvar : public QMainWindow {
public:
    static constexpr int kNumReportTabs = 12;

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

    // Closes the current plan, saved first when `save`: what the close box
    // runs after "Save First?" was answered Yes or No. The plan commands
    // connect it.
    void SetCloseCurPlan(std::function<void(bool save)> closeCurPlan);
    // Whether a plan is current.
    static bool IsPlanOpen();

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
    void mnuFileExit_Click();

    std::filesystem::path m_programFolder;
    std::array<std::unique_ptr<RichText::RichTextWindow>, kNumReportTabs> m_reportWindows;
    std::function<void(bool)> m_closeCurPlan;
    // The report tab last selected.
    std::int16_t m_curTab = 0;
    bool m_loaded = false;
    bool m_unloaded = false;
};
