#pragma once

#include "field/Field.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CField;
class CFarm;
class CPlan;
class CTract;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class frmPlantCropDlg;
class QVBoxLayout;
class QWidget;

// The farm editor: farm and plan data, tracts, and the fields with their
// features, soils, soil tests and crops. It edits the plan it is handed in
// place (the launcher hands it the current plan); the opener takes the plan
// backup before showing it, and Cancel restores it.
class frmFarmEdit : public QDialog {
public:
    explicit frmFarmEdit(CPlan& plan, QWidget* parent = nullptr);
    ~frmFarmEdit() override;

    // Dialogs the editor opens that live elsewhere: each receives the object
    // whose narrative is edited, or the selected tract name (empty when none)
    // for the tract events. Without one, the button does nothing further.
    struct Openers {
        std::function<void(CFarm&)> farmNarrative;
        std::function<void(CTract&)> tractNarrative;
        std::function<void(const std::string&)> tractEvents;
        std::function<void(CField&)> fieldNarrative;
    };
    static void SetOpeners(Openers openers);
    static const Openers& GetOpeners();

    // Shared with the field sub-tabs.
    CField* CurrentField() const { return m_curField; }
    bool IsFieldSelected() const;
    void UpdateSelectedField();
    void AddCurrentFieldToDirtyFieldList();
    void SelectCurField();
    void UpdateFieldEditTabs();
    void InitFieldTab();
    void CommitFarmAndPlanChanges();
    const std::vector<std::string>& DirtyFieldList() const { return m_dirtyFields; }

    // Handlers of actions the tests drive directly.
    void cmdOK_Click();
    void cmdCancel_Click();
    void edtSoilpH_LostFocus();
    void edtAcres_LostFocus();
    void edtSoilTestPval_LostFocus();
    void edtSoilTestKval_LostFocus();

    // Runs a prepared crop planting dialog in place of showing it modally
    // (tests drive the dialog through it); without one the dialog is shown.
    void SetPlantCropDialogDriver(std::function<void(frmPlantCropDlg&)> driver) { m_plantCropHook = std::move(driver); }
    // Runs a prepared site-factor dialog (biosolid history, buffers, erosion
    // factors, P-index window, calculation log) in place of showing it
    // modally; without one the dialog is shown.
    void SetSiteDialogDriver(std::function<void(QDialog&)> driver) { m_siteDialogHook = std::move(driver); }
    // The role under which multi-column rows keep their whole text, the
    // columns joined by tabs.
    static constexpr int kRowTextRole = Qt::UserRole + 2;

    // Frame.
    QTabWidget* tabFarmEdit = nullptr;
    QListWidget* lstFieldNames = nullptr;
    QPushButton* cmdAddField = nullptr;
    QPushButton* cmdRemField = nullptr;
    QPushButton* cmdPurgeFields = nullptr;
    QTabWidget* tabFieldTabs = nullptr;
    QPushButton* cmdChangeField = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Farm tab.
    QLineEdit* edtFarmName = nullptr;
    QComboBox* cboFarmLocation = nullptr;
    QComboBox* cboFarmHupCode = nullptr;
    QLineEdit* edtPlanName = nullptr;
    QLineEdit* edtPlanner = nullptr;
    QPlainTextEdit* edtPlannerAddress = nullptr;
    QLineEdit* edtMaxBiosolid = nullptr;
    QComboBox* cboStartYear = nullptr;
    QComboBox* cboStartSeason = nullptr;
    QComboBox* cboStopYear = nullptr;
    QComboBox* cboStopSeason = nullptr;
    QLineEdit* edtSoilpH = nullptr;
    QComboBox* cboSoilP = nullptr;
    QComboBox* cboSoilK = nullptr;
    QLineEdit* edtClientFirstName = nullptr;
    QLineEdit* edtClientLastName = nullptr;
    QLineEdit* edtClientNameSuffix = nullptr;
    QLineEdit* edtClientAddress = nullptr;
    QLineEdit* edtClientCity = nullptr;
    QLineEdit* edtClientState = nullptr;
    QLineEdit* edtClientZipCode = nullptr;
    QLineEdit* edtClientPhone = nullptr;
    QListWidget* lstPlanTypes = nullptr;
    QRadioButton* optRevisedPlan = nullptr;
    QRadioButton* optNewPlan = nullptr;
    QComboBox* cboOperationType = nullptr;
    QCheckBox* chkShowSoils = nullptr;
    QCheckBox* chkShowCrops = nullptr;
    QCheckBox* chkShowWarnings = nullptr;
    QCheckBox* chkShowNarratives = nullptr;
    QCheckBox* chkShowErosion = nullptr;
    QLineEdit* edtPlanDate = nullptr;
    QLineEdit* edtExpDate = nullptr;
    QLineEdit* edtIntegrator = nullptr;
    QLineEdit* edtEasting = nullptr;
    QLineEdit* edtNorthing = nullptr;
    QComboBox* cboUtmZone = nullptr;
    QPushButton* cmdFarmNarrative = nullptr;

    // Tracts tab.
    QListWidget* lstTractNames = nullptr;
    QLineEdit* edtTractName = nullptr;
    QLineEdit* edtTractFSANo = nullptr;
    QComboBox* cboTractLocation = nullptr;
    QComboBox* cboTractHupCode = nullptr;
    QLineEdit* edtTractOwner = nullptr;
    QRadioButton* optFullRev = nullptr;
    QRadioButton* optHalfRev = nullptr;
    QRadioButton* optThirdRev = nullptr;
    QPushButton* cmdAddTract = nullptr;
    QPushButton* cmdChangeTract = nullptr;
    QPushButton* cmdRemTract = nullptr;
    QPushButton* cmdPurgeTracts = nullptr;
    QPushButton* cmdTractNarrative = nullptr;
    QPushButton* cmdTractEvents = nullptr;

    // Features sub-tab.
    QLineEdit* edtFieldName = nullptr;
    QLineEdit* edtFieldFSANo = nullptr;
    QComboBox* cboFieldTract = nullptr;
    QComboBox* cboFieldLocation = nullptr;
    QLineEdit* edtAcres = nullptr;
    QLineEdit* edtUsableAcres = nullptr;
    QCheckBox* chkDrained = nullptr;
    QCheckBox* chkFloodPlain = nullptr;
    QCheckBox* chkAdjToWaterways = nullptr;
    QCheckBox* chkIrrigated = nullptr;
    QCheckBox* chkSinkHoles = nullptr;
    QComboBox* cboPrevManureType = nullptr;
    QComboBox* cboPrevManureFreq = nullptr;
    QLineEdit* edtPrevManureAvgRate = nullptr;
    QLineEdit* edtPrevTKN = nullptr;
    QLineEdit* edtPrevNH4 = nullptr;
    QLineEdit* edtPrevP2O5 = nullptr;
    QLineEdit* edtPrevK2O = nullptr;
    QLabel* lblPrevManureUnits = nullptr;
    QPushButton* cmdBiosolidHistory = nullptr;
    QComboBox* cboPRemMult = nullptr;
    QPushButton* cmdP2O5Mode = nullptr;
    QPushButton* cmdOrmekBuffers = nullptr;
    QPushButton* cmdFieldNarrative = nullptr;

    // Soils sub-tab.
    QComboBox* cboMuSyms = nullptr;
    QLabel* lblMuSymAsterisk = nullptr;
    QComboBox* cboSoilSeries = nullptr;
    QLineEdit* edtSoilSearch = nullptr;
    QLineEdit* edtSoilPct = nullptr;
    QListWidget* lstSoils = nullptr;
    QLabel* lblTotalPct = nullptr;
    QLabel* lblDeprecatedMsg = nullptr;
    QLabel* lblTexture = nullptr;
    QLabel* lblCoarseFrag = nullptr;
    QLabel* lblErosion = nullptr;
    QLabel* lblRockOutcrop = nullptr;
    QLabel* lblHydroGroup = nullptr;
    QLabel* lblSlopeClass = nullptr;
    QPushButton* cmdAddSoil = nullptr;
    QPushButton* cmdRemSoil = nullptr;
    QPushButton* cmdPurgeSoils = nullptr;

    // Soil Tests sub-tab.
    QComboBox* cboSoilTestYear = nullptr;
    QComboBox* cboSoilTestSeason = nullptr;
    QLineEdit* edtSoilTestpH = nullptr;
    QCheckBox* chkEstimatedSoilPh = nullptr;
    QLineEdit* edtSoilTestBufferpH = nullptr;
    QLineEdit* edtSoilTestPval = nullptr;
    QLineEdit* edtSoilTestKval = nullptr;
    QLabel* lblSoilTestPunits = nullptr;
    QLabel* lblSoilTestKunits = nullptr;
    QComboBox* cboSoilTestLab = nullptr;
    QComboBox* cboP_JQ = nullptr;
    QComboBox* cboK_JQ = nullptr;
    QPushButton* cmdSoilTestConvert = nullptr;
    QTreeWidget* lstSoilTests = nullptr;
    QPushButton* cmdAddSoilTest = nullptr;
    QPushButton* cmdChangeSoilTest = nullptr;
    QPushButton* cmdRemSoilTest = nullptr;
    QPushButton* cmdPurgeSoilTests = nullptr;
    QLabel* lblPIndexResult = nullptr;

    // Crops sub-tab: the rotation.
    QTreeWidget* lstCrops = nullptr;
    QPushButton* cmdAddCrop = nullptr;
    QPushButton* cmdEditCrop = nullptr;
    QPushButton* cmdRemCrop = nullptr;
    QPushButton* cmdPurgeCrop = nullptr;

    // Crops sub-tab: previous crop and the copy of a rotation.
    QComboBox* cboPrevCrop = nullptr;
    QLineEdit* edtPrevCropLegumePct = nullptr;
    QComboBox* cboPrevCropTillage = nullptr;
    QComboBox* cboCopyFromField = nullptr;
    QPushButton* cmdCopyFromField = nullptr;
    QPushButton* cmdERArotType = nullptr;

    // P-Index sub-tab.
    QLineEdit* edtDistToStream = nullptr;
    QLineEdit* edtRiparianBuffWidth = nullptr;
    QCheckBox* chkContNoTill = nullptr;
    QLineEdit* edtErosion = nullptr;
    QCheckBox* chkCountour = nullptr;
    QCheckBox* chkStrip = nullptr;
    QCheckBox* chkTerrace = nullptr;
    QCheckBox* chkTillage = nullptr;
    QRadioButton* optLT50pctCover = nullptr;
    QRadioButton* optLT75pctCover = nullptr;
    QRadioButton* optGT75pctCover = nullptr;
    QRadioButton* optPET = nullptr;
    QRadioButton* optPIndex = nullptr;
    QLabel* lblPETResult = nullptr;
    QLabel* lblPIResult = nullptr;
    QPushButton* cmdRecalcPIndex = nullptr;
    QPushButton* cmdViewPIDetails = nullptr;
    QLineEdit* edtUserAvgTM = nullptr;
    QPushButton* cmdCalcTM = nullptr;
    QPushButton* cmdEnterErosion = nullptr;
    QPushButton* cmdERACalc = nullptr;
    QPushButton* cmdOrmekErosion = nullptr;
    QPushButton* cmdViewErosionDetails = nullptr;

protected:
    // Esc and the title-bar close take the Cancel path.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The plan being edited.
    CPlan& Plan() const { return m_plan; }
    CPlan& m_plan;
    enum MainTab { kFarmTab = 0, kTractsTab = 1, kFieldsTab = 2 };
    enum FieldTab { kFeaturesTab = 0, kSoilsTab, kSoilTestsTab, kCropsTab, kPIndexTab };

    // The previous manure a new field receives.
    struct RememberedPrevManure {
        PrevManureData data;
        std::string units;
    };

    // Building the window.
    QWidget* BuildFarmTab();
    QWidget* BuildTractsTab();
    QWidget* BuildFieldsTab();
    QWidget* BuildFeaturesTab();
    QWidget* BuildCropsTab();

    // Frame.
    void Form_Load();
    void InitFarmEditWindow();
    void FillLocationCombos();
    void FillYearCombos();
    void SetLocationsToDefault();
    void tabFarmEdit_Click(int newTab);
    void tabFieldTabs_Click(int newTab);
    void lstFieldNames_Click();
    void cmdChangeField_Click();
    void RecalculateCropYieldsNeedsAndBalances();
    // Puts the focus on a refused input, bringing its tab page to the front.
    void FocusInput(QWidget* input);
    // Refuses the input: focus on it and its message raised.
    [[noreturn]] void Refuse(QWidget* input, const char* source, const std::string& message);

    // Farm tab.
    void InitFarmTab();
    void cboFarmLocation_Click();
    void PlanDateCombo_Click();
    void SetPlanDates();
    void ValidateSelectedPlanDates();
    void cboSoilP_Click();
    void cboSoilK_Click();
    void ValidateFarmAndPlanFeatureInputs();
    void DisplayPlanTypes(const std::string& planTypeString);
    static std::vector<std::string> ConvertPlanTypeStringToList(const std::string& planTypeString);
    void SelectPlanType(const std::string& planType);
    std::string BuildPlanTypeString() const;
    void cmdFarmNarrative_Click();

    // Tracts tab.
    void InitTractTab();
    void AddDefaultTractIfNeeded();
    void FillTractList();
    void InitTractTabInputs();
    void SetTractInputs(const std::string& tractName, const std::string& fsaNo, const std::string& location,
                        const std::string& hupCode, const std::string& landOwner, std::int16_t revisionValue);
    bool GetTractSelection(std::string& tractName, int& index) const;
    std::int16_t ReadRevisionValue() const;
    void ValidateTractInputs();
    void lstTractNames_Click();
    void cboTractLocation_Click();
    void cmdAddTract_Click();
    void cmdChangeTract_Click();
    void cmdRemTract_Click();
    void cmdPurgeTracts_Click();
    void cmdTractNarrative_Click();
    void cmdTractEvents_Click();
    static std::string FieldsUseTractMessage(const std::vector<std::string>& fieldNames);

    // Field list and Features sub-tab.
    void FillFieldList();
    // The field of the selected row; none without a selection.
    CField* GetFieldSelection() const;
    void InitFieldFeaturesTab();
    void AddDefaultFieldIfNeeded();
    void AddDefaultField();
    std::string PickDefaultTractNameForNewField() const;
    void UpdateFieldFeaturesTab();
    void ValidateFeatureUserInputs();
    void SetCurrentFieldData();
    void FillCopyFromFieldCombo();
    void cmdAddField_Click();
    void cmdRemField_Click();
    void cmdPurgeFields_Click();
    void cboFieldTract_Click();
    void cboFieldLocation_Click();
    void cmdCopyFromField_Click();
    void cmdFieldNarrative_Click();

    // Soils sub-tab.
    QWidget* BuildSoilsTab();
    void InitFieldSoilsTab();
    void UpdateFieldSoilsTab();
    void FillSoilCombos();
    static std::string BuildSeriesStringForLocation(const std::string& location, const std::string& muSym);
    void FillSoilsList();
    void ResetSoilInputs();
    void SetTextureLabels(const std::string& muSym, const std::string& location);
    void ValidateSoilInputs();
    void cboMuSyms_Click();
    void cboSoilSeries_Click();
    void edtSoilSearch_Change();
    void lstSoils_Click();
    void cmdAddSoil_Click();
    void cmdRemSoil_Click();
    void cmdPurgeSoils_Click();

    // Soil Tests sub-tab.
    QWidget* BuildSoilTestsTab();
    void FillSoilTestLabCombo();
    void cboSoilTestLab_Click();
    void InitFieldSoilTestTab();
    void ResetSoilTestInputs();
    static std::string SoilTestRowText(const SoilTestData& test);
    void FillSoilTestList();
    void UpdateFieldSoilTestsTab();
    bool GetSoilTestSelection(std::int32_t& year, std::string& season) const;
    void ValidateSoilTestInputs();
    SoilTestData ReadSoilTestInputs() const;
    // After a change of the tests: the list, the removal mode and the
    // dirty-field list.
    void SoilTestsChanged();
    void lstSoilTests_Click();
    void cmdAddSoilTest_Click();
    void cmdChangeSoilTest_Click();
    void cmdRemSoilTest_Click();
    void cmdPurgeSoilTests_Click();
    void cmdSoilTestConvert_Click();

    // Crops sub-tab.
    void BuildCropList();
    void InitFieldCropsTab();
    void UpdateFieldCropsTab();
    void FillCropList();
    bool GetCropSelection(std::int32_t& year, std::string& season) const;
    void ValidateCropInputs();
    void cmdAddCrop_Click();
    void EditSelectedCrop();
    void ShowPlantCropDialog(frmPlantCropDlg& dialog);
    void cmdRemCrop_Click();
    void cmdPurgeCrop_Click();

    // P-Index sub-tab and the site-factor buttons.
    QWidget* BuildPIndexTab();
    void ConnectSiteFactorButtons();
    void ShowSiteDialog(QDialog& dialog);
    CField& SiteField(const char* source) const;
    void UpdateFieldPITab();
    void SyncPIndexInputsWithField();
    void DisplayPIndexData();
    void DisplayConservationPractice();
    std::string ReadCropConservationPracticeCheckboxes() const;
    std::int32_t ReadPastureConservationPracticeRadioButtons() const;
    void ValidatePIndexInputs();
    PIndexProperties WorkingPIndexProperties() const;
    void CalcPET();
    void CalcPI();
    bool ReadyToCalcTM() const;
    void optPET_Click();
    void optPIndex_Click();
    void cmdRecalcPIndex_Click();
    void cmdViewPIDetails_Click();
    void cmdCalcTM_Click();
    void cmdEnterErosion_Click();
    void cmdERACalc_Click();
    void cmdOrmekErosion_Click();
    void cmdViewErosionDetails_Click();
    void cmdP2O5Mode_Click();
    void cmdOrmekBuffers_Click();
    void cmdBiosolidHistory_Click();
    void cmdERArotType_Click();

    // Previous crop and previous manure.
    void FillPrevCropCombo();
    void SetPrevCropInputs();
    void cboPrevCrop_Click();
    void cboPrevManureType_Click();
    void SetPrevManureDefaults();
    std::string PickDefaultPrevManureType() const;
    void ShowPrevManureTest(double tkn, double nh4, double p2o5, double k2o, const std::string& units);
    void UpdateDefaultPrevManure();

    // Window state.
    CField* m_curField = nullptr;
    std::vector<std::string> m_dirtyFields;
    bool m_fieldShown = false;
    bool m_fieldListGuard = false;
    bool m_planDateGuard = false;
    bool m_defaultSoilTestGuard = false;
    bool m_locationWarning = false;
    bool m_tractToLocation = true;
    RememberedPrevManure m_prevManure;
    int m_shownFarmTab = kFarmTab;
    bool m_closing = false;
    QVBoxLayout* m_cropsListColumn = nullptr;
    // Soils: the series strings of the location's map units, each once, with
    // the position of the first map unit giving it.
    std::vector<std::string> m_seriesStrings;
    std::vector<int> m_seriesMuSymIndex;
    std::string m_soilLocation;
    bool m_soilGuard = false;
    std::function<void(frmPlantCropDlg&)> m_plantCropHook;
    std::function<void(QDialog&)> m_siteDialogHook;
    // The shown field's phosphorus-index settings as the tab holds them, and
    // the last mode each method gave in this window.
    PIndexProperties m_piWorking;
    std::string m_PETMode;
    std::string m_PIMode;
};
