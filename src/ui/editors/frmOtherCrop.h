#pragma once

#include <QDialog>

#include <string>

class CUserCropsFile;
class QLineEdit;
class QListWidget;
class QPushButton;

// The planner's own crops: name, yield units and P2O5 removal per unit of
// yield. Add and Remove change the list it is given at once; OK writes the
// list's file, Cancel (also Esc and the title-bar close) asks and then reads
// the file back.
class frmOtherCrop : public QDialog {
public:
    explicit frmOtherCrop(CUserCropsFile& userCrops, QWidget* parent = nullptr);

    void Form_Load();
    // Loads and shows a new dialog modally over `parent`.
    static void ShowModal(CUserCropsFile& userCrops, QWidget* parent);

    QListWidget* lstCropNames = nullptr;
    QLineEdit* edtCropName = nullptr;
    QLineEdit* edtUnits = nullptr;
    QLineEdit* edtPRemMult = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void reject() override;

private:
    void ValidateInputs();
    void UpdateCropList();
    void ShowSelectedCrop(const std::string& name, const std::string& units, const std::string& pRemMult);
    void lstCropNames_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    CUserCropsFile& m_userCrops;
    std::string m_CropName;
    std::string m_CropUnits;
    std::string m_PRemMult;
};
