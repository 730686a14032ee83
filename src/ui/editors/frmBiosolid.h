#pragma once

#include "plan/Farm.h"

#include <QDialog>

#include <string>
#include <vector>

class CPlan;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The biosolid editor: the biosolids of the plan's farm. Add, Modify and
// Remove change the farm at once; OK recalculates the plan, Cancel puts back
// the farm's biosolids as they were when the window opened.
class frmBiosolid : public QDialog {
public:
    explicit frmBiosolid(CPlan& plan, QWidget* parent = nullptr);
    ~frmBiosolid() override;

    void Form_Load();
    // Loads and shows the window modally over `parent`.
    static void ShowModal(CPlan& plan, QWidget* parent);

    QListWidget* lstBiosolids = nullptr;
    QLineEdit* edtName = nullptr;
    QComboBox* cboDigestionTypes = nullptr;
    QRadioButton* optSolid = nullptr;
    QRadioButton* optLiquid = nullptr;
    QLineEdit* edtPctSolid = nullptr;
    QRadioButton* optLimited = nullptr;
    QRadioButton* optUnlimited = nullptr;
    QLineEdit* edtAmt = nullptr;
    QLabel* lblUnits = nullptr;
    QLineEdit* edtTKN = nullptr;
    QLineEdit* edtP2O5 = nullptr;
    QLineEdit* edtK2O = nullptr;
    QLineEdit* edtNH4 = nullptr;
    QLineEdit* edtNO3 = nullptr;
    QLineEdit* edtpH = nullptr;
    QLineEdit* edtPctCCE = nullptr;
    QCheckBox* chkBPR = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdModify = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Esc and the title-bar close run Cancel with its question.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWindow();
    void ConnectHandlers();
    [[noreturn]] void Refuse(QWidget* input, const std::string& message);

    void LoadDigestionCombo();
    void UpdateBiosolidList();
    void FillBiosolidList(const std::vector<std::string>& names);
    void AddBiosolidList(const std::string& name);
    void UpdateBiosolidListItem(const std::string& oldName, const std::string& newName);
    void GetSelectedBiosolidName(std::string& name) const;
    void SetDialogInputs(const BiosolidData& data);
    void SetDialogInputsToDefaults();
    BiosolidData GetDialogInputs();
    void SetLimeStabilizedDefaults();
    void SetNonLimeStabilizedDefaults();
    void ApplyDigestionType();
    void ApplySolid(bool solid);
    void ApplyLimited(bool limited);

    void lstBiosolids_Click();
    void cboDigestionTypes_Click();
    void optSolid_Click();
    void optLiquid_Click();
    void optLimited_Click();
    void optUnlimited_Click();
    void cmdAdd_Click();
    void cmdModify_Click();
    void cmdRemove_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    CPlan& m_plan;
    BiosolidList m_backup;
    std::vector<std::string> m_listNames;
    // The row that was current when the mouse went down on the list, so that
    // a click on the shown row shows it again.
    int m_rowAtPress = -1;
};
