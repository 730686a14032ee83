#pragma once

#include "FarmEditWindow.h"

#include <cstdint>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;
class frmPlantCropDlg;

// The Crops sub-tab of the farm editor: the shown field's rotation, its
// previous crop, and the copy of another field's rotation.
// Its handlers work on the window's plan and shown field.
class FarmEditCropsTab : public FarmEditTab {
public:
    explicit FarmEditCropsTab(FarmEditWindow& window);

    void BuildCropList();
    void EditSelectedCrop();
    void FillCropList();
    bool GetCropSelection(std::int32_t& year, std::string& season) const;
    void InitFieldCropsTab();
    void ShowPlantCropDialog(frmPlantCropDlg& dialog);
    void UpdateFieldCropsTab();
    void ValidateCropInputs();
    void cmdAddCrop_Click();
    void cmdPurgeCrop_Click();
    void cmdRemCrop_Click();
    void FillCopyFromFieldCombo();
    void cmdCopyFromField_Click();
    void FillPrevCropCombo();
    void SetPrevCropInputs();
    void cboPrevCrop_Click();
    void cmdERArotType_Click();
    // The previous crop as the shown field takes it: refused from `source`
    // without a crop or with a legume percent below zero, then read into
    // the field's values.
    void CheckPreviousCropOfField(const char* source);
    void ReadPreviousCrop(FieldData& data) const;

    QTreeWidget* lstCrops = nullptr;
    QPushButton* cmdAddCrop = nullptr;
    QPushButton* cmdEditCrop = nullptr;
    QPushButton* cmdRemCrop = nullptr;
    QPushButton* cmdPurgeCrop = nullptr;
    QComboBox* cboPrevCrop = nullptr;
    QLineEdit* edtPrevCropLegumePct = nullptr;
    QComboBox* cboPrevCropTillage = nullptr;
    QComboBox* cboCopyFromField = nullptr;
    QPushButton* cmdCopyFromField = nullptr;
    QPushButton* cmdERArotType = nullptr;

private:
    QVBoxLayout* m_cropsListColumn = nullptr;
};
