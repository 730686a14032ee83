#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class CField;
class CPlan;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The crop planting dialog: adds one crop to a field's rotation or changes
// one, with its dates, tillage, legume percent, yield, needs and lime. The
// yield and needs are calculated from the field's soils unless the planner
// types figures of their own.
class frmPlantCropDlg : public QDialog {
public:
    // The dialog works on a field of the given plan.
    explicit frmPlantCropDlg(CPlan& plan, QWidget* parent = nullptr);
    ~frmPlantCropDlg() override;

    // Before the dialog loads: the field, whose previous crop takes the
    // given name and legume percent.
    void SetupForAddCrop(CField* field, const std::string& prevCropName, double prevCropLegumePct);
    void SetupForEditCrop(CField* field, std::int32_t plantYear, const std::string& plantSeason,
                          const std::string& prevCropName, double prevCropLegumePct);
    // The load: lists, default plant date and crop, figures.
    void Form_Load();
    void InitPlantYearAndSeason();
    void InitCropInfo();

    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdCalculate_Click();
    void cmdResetYield_Click();
    void edtYield_LostFocus();

    QComboBox* cboCropName = nullptr;
    QComboBox* cboPlantYear = nullptr;
    QComboBox* cboPlantSeason = nullptr;
    QComboBox* cboHarvestYear = nullptr;
    QComboBox* cboHarvestSeason = nullptr;
    QComboBox* cboTillage = nullptr;
    QCheckBox* chkRequired = nullptr;
    QLineEdit* edtLegumePct = nullptr;
    QLabel* lblSoilPh = nullptr;
    QLabel* lblSoilPlevel = nullptr;
    QLabel* lblSoilKlevel = nullptr;
    QLabel* lblJQscale = nullptr;
    QLineEdit* edtYield = nullptr;
    QLabel* lblUnits = nullptr;
    QLabel* lblModYieldAsterisk = nullptr;
    QLineEdit* edtNreq = nullptr;
    QLineEdit* edtPreq = nullptr;
    QLineEdit* edtKreq = nullptr;
    QLineEdit* edtLime = nullptr;
    QPushButton* cmdCalculate = nullptr;
    QPushButton* cmdResetYield = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    CPlan& Plan() const { return m_plan; }
    CPlan& m_plan;
    void LoadYearCombos();
    void LoadTillageCombo();
    void GetPlantYearAndSeasonForNewCrop(std::int32_t& year, std::string& season) const;
    void SetPlantYearAndSeason(std::int32_t year, const std::string& season);
    void SetHarvestYearAndSeason(std::int32_t year, const std::string& season);
    void ResetPlantYearAndSeason();
    void GetMostRecentSoilTestInfo(std::int32_t year, const std::string& season);
    void LoadCropsCombo();
    std::int32_t GetNumSeasons(const std::string& crop, const std::string& season) const;
    std::string GetYieldUnits(const std::string& crop) const;
    void UpdateLegumePct();
    void ValidateInputs();
    void ValidateInputOutputValues();
    void ValidateForm();
    void cboPlantYear_Click();
    void cboPlantSeason_Click();
    void cboCropName_Click();

    // Yield, needs and lime.
    bool IsUserCrop() const;
    double CalcStandardYield(std::string& units) const;
    void CalcYieldNeeds();
    void CalcNeedsFromYield();
    void CalcYieldOnly();
    void UpdateLimeRecommendation();
    void ValidateEnteredYield();
    void ValidateEnteredNeeds();
    void ShowYieldModified(bool modified);
    // A write of the dialog's own into a box, which marks nothing as the
    // planner's.
    void SetOwnText(QLineEdit* edit, const std::string& text);
    [[noreturn]] void Refuse(QWidget* input, const char* source, const std::string& message);

    CField* m_field = nullptr;
    bool m_editMode = false;
    std::int32_t m_oldPlantYear = 0;
    std::string m_oldPlantSeason;
    double m_soilpH = 0;
    std::string m_soilPlevel;
    std::string m_soilKlevel;
    bool m_estimated = false;
    bool m_calculated = false;
    bool m_yieldModified = false;
    bool m_needsModified = false;
    bool m_limeModified = false;
    bool m_trackYieldEdits = false;
    bool m_ownWrite = false;
    bool m_closing = false;
};
