#pragma once

#include "refdata/PrefsFile.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The planner's preferences: name and address and the defaults of new plans.
// OK writes them to the preferences it is given and to their file; Cancel
// (also Esc and the title-bar close) asks and then writes nothing.
class frmPrefsEdit : public QDialog {
public:
    explicit frmPrefsEdit(CPrefsFile& prefs, QWidget* parent = nullptr);

    void Form_Load();
    // Loads and shows a new dialog modally over `parent`.
    static void ShowModal(CPrefsFile& prefs, QWidget* parent);

    QLineEdit* edtPlannerName = nullptr;
    QPlainTextEdit* edtPlannerAddress = nullptr;
    QComboBox* cboDefaultCounty = nullptr;
    QComboBox* cboPastManure = nullptr;
    QLineEdit* edtNumPlanYears = nullptr;
    QLineEdit* edtMaxBiosolid = nullptr;
    QLineEdit* edtSoilpH = nullptr;
    QComboBox* cboPlevel = nullptr;
    QComboBox* cboKlevel = nullptr;
    QRadioButton* optCornTilled = nullptr;
    QRadioButton* optCornNoTill = nullptr;
    QRadioButton* optSmallGrainTilled = nullptr;
    QRadioButton* optSmallGrainNoTill = nullptr;
    QRadioButton* optAlfalfaTilled = nullptr;
    QRadioButton* optAlfalfaNoTill = nullptr;
    QRadioButton* optGrassHayTilled = nullptr;
    QRadioButton* optGrassNoTill = nullptr;
    QRadioButton* optOtherTilled = nullptr;
    QRadioButton* optOtherNoTill = nullptr;
    QCheckBox* chkShowSoils = nullptr;
    QCheckBox* chkShowCrops = nullptr;
    QCheckBox* chkShowWarnings = nullptr;
    QCheckBox* chkShowNarratives = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void reject() override;

private:
    void LoadCountyCombo();
    void LoadManureCombo();
    void UpdateDisplayedValues();
    void ValidateInputs();
    void TurnOnTillageOptionButton(const std::string& tillage, QRadioButton* optTilled, QRadioButton* optNoTill);
    void ReadTillageOptionButtons(QRadioButton* optTilled, QRadioButton* optNoTill, std::string& tillage);
    void cmdOk_Click();
    void cmdCancel_Click();

    CPrefsFile& m_prefs;
    PrefsData m_values;
};
