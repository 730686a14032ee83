#pragma once

#include "FarmEditWindow.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The P-Index sub-tab of the farm editor: the shown field's phosphorus-index
// and erosion site factors, and their calculations.
// Its handlers work on the window's plan and shown field.
class FarmEditPIndexTab : public FarmEditTab {
public:
    explicit FarmEditPIndexTab(FarmEditWindow& window);

    void CalcPET();
    void CalcPI();
    void DisplayConservationPractice();
    void DisplayPIndexData();
    std::string ReadCropConservationPracticeCheckboxes() const;
    std::int32_t ReadPastureConservationPracticeRadioButtons() const;
    bool ReadyToCalcTM() const;
    void SyncPIndexInputsWithField();
    void UpdateFieldPITab();
    void ValidatePIndexInputs();
    PIndexProperties WorkingPIndexProperties() const;
    void cmdCalcTM_Click();
    void cmdERACalc_Click();
    void cmdEnterErosion_Click();
    void cmdOrmekErosion_Click();
    void cmdRecalcPIndex_Click();
    void cmdViewErosionDetails_Click();
    void cmdViewPIDetails_Click();
    void optPET_Click();
    void optPIndex_Click();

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

private:
    // The shown field's phosphorus-index settings as the tab holds them, and
    // the last mode each method gave in this window.
    PIndexProperties m_piWorking;
    std::string m_PETMode;
    std::string m_PIMode;
};
