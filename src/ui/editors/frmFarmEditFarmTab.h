/*
 * Declares the farm-wide page of the farm editor, a FarmEditTab bound to one FarmEditWindow whose
 * plan every handler reads or writes. The constructor builds the widget each pointer below names.
 * InitFarmTab copies the stored plan and farm data onto those widgets. The date, soil and
 * narrative handlers act on the plan one value at a time. CommitFarmAndPlanChanges validates every
 * input, writes the whole set back and recalculates. The widget pointers are public members.
 */
#pragma once

#include "FarmEditWindow.h"

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The Farm tab of the farm editor: the farm, the plan and its dates, the
// client, the plan types and the report options.
// Its handlers work on the window's plan.
class FarmEditFarmTab : public FarmEditTab {
public:
    explicit FarmEditFarmTab(FarmEditWindow& window);

    std::string BuildPlanTypeString() const;
    void CommitFarmAndPlanChanges();
    // Static and touching no widget: it only splits a dash-joined plan-type string, the inverse of
    // what BuildPlanTypeString produces.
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

    // Each pointer stays null until the constructor creates its widget, and the constructor sets
    // every one of them, so no member may be used before construction finishes.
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
    // Showing the plan's dates and default soil test sets none of them again.
    bool m_planDateGuard = false;
    bool m_defaultSoilTestGuard = false;
};
