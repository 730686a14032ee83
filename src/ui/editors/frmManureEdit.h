#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

class CManureStorage;
class CPlan;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

// The manure-storage editor: the storages of the plan's farm with their
// storage data, animal groups, manure tests, feedlot runoff and net
// precipitation excess. It works on the live plan it is given; OK keeps the
// changes and recalculates the plan, Cancel returns to the backup the opener
// made before opening it.
class frmManureEdit : public QDialog {
public:
    // Cancel, once the window has let go of the plan, runs `restoreBackup`,
    // the opener's way back to its backup (the launcher hands
    // Globals::CancelEdits); without one Cancel only closes.
    frmManureEdit(CPlan& plan, std::function<void()> restoreBackup, QWidget* parent = nullptr);
    ~frmManureEdit() override;

    // Adds a storage when the farm has none, fills the lists and shows the
    // first storage.
    void Form_Load();
    // Loads and shows the window modally over `parent`.
    static void ShowModal(CPlan& plan, std::function<void()> restoreBackup, QWidget* parent);

    // Runs a prepared production calculator in place of showing it modally
    // (tests drive the calculators through it); without one it is shown.
    void SetCalculatorDriver(std::function<void(QDialog&)> driver) { m_calcDriver = std::move(driver); }

    // The full text of a row of the manure-test list.
    static std::string RowText(const QTreeWidget& list, int row);

    // Window frame.
    QListWidget* lstManures = nullptr;
    QPushButton* cmdNewManure = nullptr;
    QPushButton* cmdRemManure = nullptr;
    QPushButton* cmdPurgeManures = nullptr;
    QTabWidget* tabManures = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Tab "Storage".
    QLineEdit* edtManureName = nullptr;
    QComboBox* cboManureType = nullptr;
    QComboBox* cboStorageType = nullptr;
    QLineEdit* edtSurfaceArea = nullptr;
    QLineEdit* edtCapacity = nullptr;
    QLabel* lblCapacityUnits = nullptr;
    QLineEdit* edtCleanOutFrequency = nullptr;
    QLineEdit* edtPercentFull = nullptr;
    QRadioButton* optBeginning = nullptr;
    QRadioButton* optEnd = nullptr;
    QComboBox* cboStartSeason = nullptr;
    QLineEdit* edtAmtToSell = nullptr;
    QLineEdit* edtAmtToBuy = nullptr;
    QComboBox* cboPurchManType = nullptr;
    QLineEdit* edtAlumPRatio = nullptr;
    QLabel* lblTotalProd = nullptr;
    QLabel* lblTotalUnits = nullptr;
    QPushButton* cmdUpdateManure = nullptr;

    // Tab "Animals".
    QListWidget* lstAnimalGroups = nullptr;
    QLineEdit* edtAnimalGrpName = nullptr;
    QComboBox* cboAnimals = nullptr;
    QLineEdit* edtNumAnimals = nullptr;
    QLineEdit* edtPctConfined = nullptr;
    QLineEdit* edtSpringPct = nullptr;
    QLineEdit* edtSummerPct = nullptr;
    QLineEdit* edtFallPct = nullptr;
    QLineEdit* edtWinterPct = nullptr;
    QLabel* lblProduction = nullptr;
    QLabel* lblAnnualProdUnits = nullptr;
    QPushButton* cmdProdCalc = nullptr;
    QPushButton* cmdAddAnimalGroup = nullptr;
    QPushButton* cmdChangeAnimalGroup = nullptr;
    QPushButton* cmdRemAnimalGroup = nullptr;
    QPushButton* cmdPurgeAnimalGroups = nullptr;

    // Tab "Tests".
    QTreeWidget* lstManureTests = nullptr;
    QPushButton* cmdAddTest = nullptr;
    QPushButton* cmdChangeTest = nullptr;
    QPushButton* cmdRemTest = nullptr;
    QPushButton* cmdPurgeTests = nullptr;
    QComboBox* cboTestYear = nullptr;
    QComboBox* cboTestSeason = nullptr;
    QLineEdit* edtTestTKN = nullptr;
    QLineEdit* edtTestNH4 = nullptr;
    QLineEdit* edtTestP2O5 = nullptr;
    QLineEdit* edtTestK2O = nullptr;
    QLabel* lblTestUnits = nullptr;
    QPushButton* cmdDefaultTest = nullptr;

    // Tab "Runoff/NPE".
    QLineEdit* edtFeedlotArea = nullptr;
    QLabel* lblROF = nullptr;
    QLineEdit* edtPrecip = nullptr;
    QLabel* lblRunoff = nullptr;
    QLineEdit* edtPctPaved = nullptr;
    QGroupBox* fraNPE = nullptr;
    QLineEdit* edtNPEPrecip = nullptr;
    QLabel* lblPitOrLagoonFactor = nullptr;
    QLineEdit* edtEvap = nullptr;
    QLabel* lblTopSurfaceArea = nullptr;
    QLabel* lblNPE = nullptr;
    QPushButton* cmdRunoffUpdate = nullptr;

    // Esc and the title-bar close run Cancel with its question.
    void reject() override;

    // Feedlot runoff in kgal a year of a feedlot of that area (square feet)
    // and paved percent under that precipitation (inches a year).
    static double CalcFeedlotRunoff(double feedlotArea, double feedlotPctPaved, double precip);
    // Net precipitation excess in kgal a year on the open surface of a
    // lagoon or pit; 0 for every other storage type.
    static double CalcNPE(double precip, double evap, double topSurfaceArea, const std::string& storageType);
    static double CalcRunoffFactor(double pctPaved);
    static double GetPitOrLagoonFactor(const std::string& storageType);
    // 0 open surface, 1 closed surface, 2 no storage.
    static std::int32_t StorageTypeToInputConfig(const std::string& storageType);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWindow();
    QWidget* BuildStorageTab();
    QWidget* BuildAnimalsTab();
    QWidget* BuildTestsTab();
    QWidget* BuildRunoffTab();
    void ConnectHandlers();
    // Runs a user action; a failure shows the pending message after the
    // handler's own sentence (none: the innermost message only).
    static void Act(const char* procName, const char* sentence, const std::function<void()>& body,
                    bool critical = false);
    // Fails the current action with the message after putting the focus on
    // the refused input (showing its tab first).
    [[noreturn]] void Refuse(QWidget* input, const char* source, const std::string& message);
    CManureStorage& Shown(const char* source) const;

    // Frame and Storage tab.
    void AddDefaultManureIfNeeded();
    void FillManuresList();
    void InitManureTypeCombo();
    void InitStorageTypeCombo();
    void InitPurchManureTypeCombo();
    void SelectFirstManure();
    bool GetSelectedManureName(std::string& name) const;
    bool IsManureSelected() const;
    void SelectManureStoreInList(const std::string& name);
    void UpdateSelectedManure(bool reselect);
    void UpdateEditTabs();
    void UpdateStorageTab();
    void ValidateStorageTabInputs();
    void ConfigureStorageInputs(std::int32_t config);
    void SetOpenSurfaceInputConfig();
    void SetClosedSurfaceInputConfig();
    void SetNoStorageInputConfig();
    void SetSolidOrLiquidManureConfig();
    void EnableNPEInputs(bool enable);
    void lstManures_Click();
    void cmdNewManure_Click();
    void cmdRemManure_Click();
    void cmdPurgeManures_Click();
    void cboManureType_Click();
    void cboStorageType_Click();
    void cmdUpdateManure_Click();
    void tabManures_Click(int index);
    void cmdOk_Click();
    void cmdCancel_Click();
    // The layout handlers' work without the error trap, for the program's
    // own selections.
    void ApplyManureType();
    void ApplyStorageType();

    // Animals tab.
    void InitAnimalCombo();
    void UpdateAnimalsTab();
    void FillAnimalList();
    void ResetAnimalTabInputs();
    bool IsAnimalGroupSelected() const;
    void RefreshAnimalTabValues();
    void ValidateAnimalTabInputs();
    void SelectAnimalGroupInList(const std::string& name);
    void LaunchCalcDialog();
    void ShowCalculator(QDialog& dialog);
    void ShowDefaultNumAnimals();
    void lstAnimalGroups_Click();
    void cboAnimals_Click();
    void cmdAddAnimalGroup_Click();
    void cmdChangeAnimalGroup_Click();
    void cmdRemAnimalGroup_Click();
    void cmdPurgeAnimalGroups_Click();
    void cmdProdCalc_Click();

    // Tests tab.
    void InitTestYearCombo();
    void UpdateTestLab();
    void FillTestList();
    void SetTestTabValues(std::int32_t year, const std::string& season, double tkn, double nh4, double p2o5,
                          double k2o);
    void SetTestValues(double tkn, double nh4, double p2o5, double k2o);
    void ValidateTestTabInputs(std::int32_t& year, std::string& season, double& tkn, double& nh4, double& p2o5,
                               double& k2o);
    bool GetTestSelection(std::int32_t& year, std::string& season) const;
    void SelectTestInList(std::int32_t year, const std::string& season);
    void lstManureTests_Click();
    void cmdAddTest_Click();
    void cmdChangeTest_Click();
    void cmdRemTest_Click();
    void cmdPurgeTests_Click();
    void cmdDefaultTest_Click();

    // Runoff/NPE tab.
    void UpdateRunoffTab();
    void ValidateRunoffTabInputs();
    void edtPrecip_Change();
    void edtNPEPrecip_Change();
    void cmdRunoffUpdate_Click();

    CPlan& m_plan;
    std::function<void()> m_restoreBackup;
    // The storage the tabs show; always the object the farm holds.
    CManureStorage* m_shown = nullptr;
    // The selected group's production values, kept for the calculators.
    struct GroupValues {
        double prodFactor = 0;
        double avgWeight = 0;
        double numCycles = 0;
        double wasteWater = 0;
        double annualProduction = 0;
    } m_group;
    // The storage row that was current when the mouse went down on the list,
    // so that a click on the shown storage's row shows it again.
    int m_rowAtPress = -1;
    std::function<void(QDialog&)> m_calcDriver;
};
