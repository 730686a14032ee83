#pragma once

#include "field/Field.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The biosolid applications a field received before the plan. The dialog
// edits copies; after OK the caller hands its list to the field.
class frmBioHist : public QDialog {
public:
    explicit frmBioHist(QWidget* parent = nullptr);
    ~frmBioHist() override;

    // Takes the field's name, its effective start date and copies of its
    // records dated before that start.
    void SetupData(const CField& field);
    void Form_Load();
    void GetUserOkayed(bool& okayed) const { okayed = m_okayed; }
    // The edited records, handed over.
    CField::HistBioAppList GetHistoricalBiosolidApps() { return std::move(m_apps); }

    // The full text of a list row, its columns separated by tabs.
    static constexpr int kRowTextRole = Qt::UserRole + 2;
    std::string RowText(int row) const;

    QListWidget* lstBioApps = nullptr;
    QComboBox* cboYear = nullptr;
    QComboBox* cboSeason = nullptr;
    QLineEdit* edtDryTonsPerAcre = nullptr;
    QComboBox* cboDigestType = nullptr;
    QLineEdit* edtTKN = nullptr;
    QLineEdit* edtNH4mN = nullptr;
    QLineEdit* edtNO3 = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdPurge = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Esc and the title-bar close run Cancel with its question.
    void reject() override;

private:
    struct Inputs {
        std::int32_t year = 0;
        std::string season;
        double dryTonsPerAcre = 0;
        std::string digestionType;
        double tkn = 0;
        double nh4mN = 0;
        double no3 = 0;
    };

    void BuildWindow();
    [[noreturn]] void Refuse(QWidget* input, const std::string& message);
    void FillYearCombo();
    void FillSeasonCombo();
    void FillDigestionTypeCombo();
    void FillAppList();
    static std::string BuildListRow(const CHistBioApp& app);
    static std::string DateAbbrev(std::int32_t year, const std::string& season);
    void ShowSelectedAppInInputs();
    void SelectAppFromListRow();
    void SelectRowMatchingCurApp();
    Inputs ValidateInputs();
    CHistBioApp* GetBioApp(std::int32_t year, const std::string& season) const;
    bool IsDateOpen(std::int32_t year, const std::string& season) const;
    // 1-based position; -1 when no record has the date.
    std::int32_t LocateBioApp(std::int32_t year, const std::string& season) const;
    void AddApplication(std::unique_ptr<CHistBioApp> app);
    void SortAppList();

    void lstBioApps_Click();
    void cmdAdd_Click();
    void cmdChange_Click();
    void cmdRemove_Click();
    void cmdPurge_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    std::string m_fieldName;
    std::int32_t m_startYear = 0;
    std::string m_startSeason;
    CField::HistBioAppList m_apps;
    CHistBioApp* m_curApp = nullptr;
    bool m_okayed = false;
    bool m_listClicksEnabled = true;
    Inputs m_inputs;
};
