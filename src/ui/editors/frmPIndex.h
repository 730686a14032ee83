#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CField;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Works both ways of choosing a field's P2O5 removal mode side by side on a
// copy of the field; OK writes the chosen method's mode into the field.
class frmPIndex : public QDialog {
public:
    explicit frmPIndex(QWidget* parent = nullptr);
    ~frmPIndex() override;

    // Works on a copy of the field; OK writes to the field itself.
    void Setup(CField& field);
    // Reads the copy's phosphorus-index settings and shows them, which runs
    // the calculation of the field's method.
    void Form_Load();
    void UserOK(bool& ok) const { ok = m_userOK; }
    CField* GetField() const { return m_field.get(); }

    // Shows a calculation log in place of the log window (tests); without
    // one the log window is shown modally.
    using LogViewer = std::function<void(QDialog&)>;
    void SetLogViewer(LogViewer viewer) { m_logViewer = std::move(viewer); }

    QLabel* lblFieldName = nullptr;
    QLineEdit* edtDistToStream = nullptr;
    QLineEdit* edtRiparianBuffWidth = nullptr;
    QLineEdit* edtErosion = nullptr;
    QPushButton* cmdCalcErosion = nullptr;
    QPushButton* cmdErosionDetails = nullptr;
    QCheckBox* chkContNoTill = nullptr;
    QRadioButton* optNoPractices = nullptr;
    QRadioButton* optOnePractice = nullptr;
    QRadioButton* optTwoPractices = nullptr;
    QRadioButton* optLT50pctCover = nullptr;
    QRadioButton* optLT75pctCover = nullptr;
    QRadioButton* optGT75pctCover = nullptr;
    QRadioButton* optPIndex = nullptr;
    QRadioButton* optPET = nullptr;
    QLabel* lblPETResult = nullptr;
    QLabel* lblPIResult = nullptr;
    QPushButton* cmdRecalc = nullptr;
    QPushButton* cmdViewDetails = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Esc and the title-bar close run Cancel.
    void reject() override;

private:
    void BuildWindow();
    CField& Field(const char* source) const;
    void SyncWithField();
    void DisplayData();
    void DisplayConservationPractice();
    void ValidateInputs();
    std::int32_t ReadCropConservationPracticeRadioButtons() const;
    std::int32_t ReadPastureConservationPracticeRadioButtons() const;
    // The entered settings go into the copy the methods run on.
    void PassInputsToField();
    void CalcPET();
    void CalcPI();
    void ShowLog(QDialog& window);

    void optPET_Click();
    void optPIndex_Click();
    void cmdRecalc_Click();
    void cmdViewDetails_Click();
    void cmdCalcErosion_Click();
    void cmdErosionDetails_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    std::unique_ptr<CField> m_field;
    CField* m_origField = nullptr;
    double m_distToStream = 0;
    double m_riparianBuffWidth = 0;
    double m_erosion = 0;
    std::int32_t m_cropConPractices = 0;
    std::int32_t m_pastureConPractices = 0;
    bool m_contNoTill = false;
    std::int32_t m_piMethod = 0;
    std::string m_P2O5RemovalModeByPET;
    std::string m_P2O5RemovalModebyPI;
    bool m_userOK = false;
    LogViewer m_logViewer;
};
