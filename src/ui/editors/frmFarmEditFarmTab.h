#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class frmFarmEdit;

// The Farm tab of the farm editor: the farm, the plan and its dates, the
// client, the plan types and the report options.
// Its handlers work on the window's plan and shown field.
class FarmEditFarmTab : public QWidget {
public:
    explicit FarmEditFarmTab(frmFarmEdit& window);

    std::string BuildPlanTypeString() const;
    void CommitFarmAndPlanChanges();
    static std::vector<std::string> ConvertPlanTypeStringToList(const std::string& planTypeString);
    void DisplayPlanTypes(const std::string& planTypeString);
    void InitFarmTab();
    void PlanDateCombo_Click();
    void SelectPlanType(const std::string& planType);
    void SetPlanDates();
    void ValidateFarmAndPlanFeatureInputs();
    void ValidateSelectedPlanDates();
    void cboFarmLocation_Click();
    void cboSoilK_Click();
    void cboSoilP_Click();
    void cmdFarmNarrative_Click();
    void edtSoilpH_LostFocus();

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

private:
    friend class frmFarmEdit;
    frmFarmEdit& m_window;
    bool m_planDateGuard = false;
};
