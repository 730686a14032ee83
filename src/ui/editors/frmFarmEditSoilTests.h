#pragma once

#include "FarmEditWindow.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The Soil Tests sub-tab of the farm editor: the shown field's soil tests
// and the lab conversion.
// Its handlers work on the window's plan and shown field.
class FarmEditSoilTestsTab : public FarmEditTab {
public:
    explicit FarmEditSoilTestsTab(FarmEditWindow& window);

    void FillSoilTestLabCombo();
    void FillSoilTestList();
    bool GetSoilTestSelection(std::int32_t& year, std::string& season) const;
    void InitFieldSoilTestTab();
    SoilTestData ReadSoilTestInputs() const;
    void ResetSoilTestInputs();
    static std::string SoilTestRowText(const SoilTestData& test);
    // After a change of the tests: the list, the removal mode and the
    // dirty-field list.
    void SoilTestsChanged();
    void UpdateFieldSoilTestsTab();
    void ValidateSoilTestInputs();
    void cboSoilTestLab_Click();
    void cmdAddSoilTest_Click();
    void cmdChangeSoilTest_Click();
    void cmdPurgeSoilTests_Click();
    void cmdRemSoilTest_Click();
    void cmdSoilTestConvert_Click();
    void edtSoilTestKval_LostFocus();
    void edtSoilTestPval_LostFocus();
    void lstSoilTests_Click();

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
};
