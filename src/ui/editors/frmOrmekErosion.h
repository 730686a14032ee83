#pragma once

#include "core/MemLog.h"

#include <QDialog>

#include <memory>

class CField;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The soil-loss factors of one field with its estimated erosion and Cmax.
// OK stores the factors, the results and the calculation log in the field.
class frmOrmekErosion : public QDialog {
public:
    explicit frmOrmekErosion(QWidget* parent = nullptr);
    ~frmOrmekErosion() override;

    // Shows the field's stored factors; no field fails.
    void Setup(CField* field);
    bool UserOK() const { return m_userOK; }
    double GetErosion() const { return m_erosion; }

    QLineEdit* edtPctSlope = nullptr;
    QLineEdit* edtSlopeLen = nullptr;
    QLineEdit* edtRfactor = nullptr;
    QLineEdit* edtKfactor = nullptr;
    QLineEdit* edtCfactor = nullptr;
    QLineEdit* edtPfactor = nullptr;
    QLineEdit* edtTfactor = nullptr;
    QComboBox* cboMaxErosion = nullptr;
    QLineEdit* edtCmax = nullptr;
    QLineEdit* edtErosion = nullptr;
    QLabel* lblLS = nullptr;
    QLabel* lblNoData = nullptr;
    QPushButton* cmdCalculate = nullptr;
    QPushButton* cmdReadSoilDefaults = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Esc and the title-bar close run Cancel.
    void reject() override;

private:
    void BuildWindow();
    [[noreturn]] void Refuse(QWidget* input, const std::string& message);
    void DisplayStoredValues();
    void Calculate();
    void ValidateSoilErosionInputs();
    void cmdCalculate_Click();
    void cmdReadSoilDefaults_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    CField* m_field = nullptr;
    double m_slope = 0;
    double m_slopeLen = 0;
    double m_P = 0;
    double m_C = 0;
    double m_R = 0;
    double m_K = 0;
    double m_T = 0;
    double m_maxErosion = 0;
    double m_erosion = 0;
    double m_cmax = 0;
    double m_LS = 0;
    std::unique_ptr<CMemLog> m_log;
    bool m_userOK = false;
};
