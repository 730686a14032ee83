#pragma once

#include "plan/Farm.h"
#include "sources/SeasonPlan.h"

#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CField;
class CPlan;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

// The nutrient-application editor: plans the manure, biosolid, commercial
// and lime applications of the current plan field by field and season by
// season. It works on the live plan; OK keeps the changes, Cancel returns to
// the backup the opener made before opening it.
class frmNutrientEdit : public QDialog {
public:
    // The window edits the given plan (the launcher hands it the current
    // plan). Cancel, once the window has let go of the plan, runs
    // `restoreBackup`, the opener's way back to its backup (the launcher hands
    // Globals::CancelEdits); without one Cancel only closes.
    frmNutrientEdit(CPlan& plan, std::function<void()> restoreBackup, QWidget* parent = nullptr);
    ~frmNutrientEdit() override;

    // Loads the window from its plan: by-field view on the first
    // tract and field with its first crop row selected.
    void Form_Load();
    // Loads and shows the window modally over `parent`.
    static void ShowModal(CPlan& plan, std::function<void()> restoreBackup, QWidget* parent);

    // Opens the notes of an application; set by the program once the
    // application-notes dialog exists. Without it the Notes buttons stop
    // after finding the application.
    static std::function<void(NutrientApp app, QWidget* parent)> EditAppNotes;

    // Frame "View".
    QRadioButton* optByField = nullptr;
    QRadioButton* optBySeason = nullptr;
    QComboBox* cboTract = nullptr;
    QComboBox* cboField = nullptr;
    QComboBox* cboYear = nullptr;
    QComboBox* cboSeason = nullptr;
    QLabel* lblListHeader = nullptr;
    // One row per season (by field) or field (by season), in columns; each
    // row keeps its whole text (RowText).
    QTreeWidget* lstCrops = nullptr;
    QLabel* lblAcres = nullptr;
    QLabel* lblBeforeN = nullptr;
    QLabel* lblBeforeP = nullptr;
    QLabel* lblBeforeK = nullptr;
    QLabel* lblAfterN = nullptr;
    QLabel* lblAfterP = nullptr;
    QLabel* lblAfterK = nullptr;
    QLabel* lblEnvWarnings = nullptr;
    QPushButton* cmdPurgeApps = nullptr;
    QTabWidget* AppTabs = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Tab "Manure/Biosolid".
    QTreeWidget* lstManureApps = nullptr;
    QPushButton* cmdAddManureApp = nullptr;
    QPushButton* cmdRemManure = nullptr;
    QPushButton* cmdManureNote = nullptr;
    QComboBox* cboManure = nullptr;
    QComboBox* cboAppMethod = nullptr;
    QLineEdit* edtManureAmt = nullptr;
    QLabel* lblManureUnits = nullptr;
    QPushButton* cmdManureToN = nullptr;
    QLabel* lblAvail = nullptr;
    QLabel* lblExcess = nullptr;
    QLabel* lblAllowed = nullptr;
    QLabel* lblAvailUnits = nullptr;
    QLabel* lblExcessUnits = nullptr;
    QLabel* lblAllowedUnits = nullptr;
    QLabel* lblManureNval = nullptr;
    QLabel* lblManurePval = nullptr;
    QLabel* lblManureKval = nullptr;
    QLabel* lblMeetPNeedAmt = nullptr;
    QLabel* lblPNeedUnits = nullptr;
    QLabel* lblMeetPRemAmt = nullptr;
    QLabel* lblPRemUnits = nullptr;
    QLabel* lblMeetCropPNeed = nullptr;
    QLabel* lblMeetCropPRem = nullptr;
    QLabel* lblPIMax = nullptr;
    QPushButton* cmdManureToP = nullptr;

    // Tab "Commercial Fertilizer".
    QTreeWidget* lstCommApps = nullptr;
    QPushButton* cmdAddComm = nullptr;
    QPushButton* cmdRemComm = nullptr;
    QPushButton* cmdComNotes = nullptr;
    QComboBox* cboCommMethod = nullptr;
    QLineEdit* edtCommN = nullptr;
    QLineEdit* edtCommP = nullptr;
    QLineEdit* edtCommK = nullptr;
    QComboBox* cboRecentCommApps = nullptr;

    // Tab "Lime".
    QTreeWidget* lstLimeApps = nullptr;
    QLineEdit* edtLimeAmt = nullptr;
    QPushButton* cmdAddLime = nullptr;
    QPushButton* cmdRemLime = nullptr;
    QLabel* lblLimeRec = nullptr;

    // The full TAB-separated text of a row of one of the application lists.
    static std::string RowText(const QTreeWidget& list, int row);

public:
    // Esc and the title-bar close run Cancel with its question.
    void reject() override;

private:
    CPlan& m_plan;
    std::function<void()> m_restoreBackup;
    // One manure or biosolid application row.
    struct ManureRow {
        std::string name;
        std::string method;
        double amount = 0;
        std::string units;
        std::int32_t appId = -1;
        SourceKind kind = kManureSource;
    };
    struct CommercialRow {
        std::string method;
        double n = 0;
        double p2o5 = 0;
        double k2o = 0;
        std::int32_t appId = -1;
    };
    struct LimeRow {
        double amount = 0;
        bool fromBiosolid = false;
        std::int32_t appId = -1;
    };
    struct RecentCommApp {
        std::string method;
        double n = 0;
        double p2o5 = 0;
        double k2o = 0;
    };

    // A TAB-separated application list: one column per part, the row's full
    // text kept with its first column.
    static QTreeWidget* NewAppList(QWidget* parent, const char* name, const QStringList& columns);
    // Refills such a list with the rows, nothing selected.
    static void FillAppList(QTreeWidget& list, const std::vector<std::string>& rows);
    void BuildWindow();
    QWidget* BuildManureTab();
    QWidget* BuildCommercialTab();
    QWidget* BuildLimeTab();
    void ConnectHandlers();
    // Runs a user action: a failure shows the pending message, after the
    // handler's own sentence when nothing was pending.
    static void Act(const char* procName, const char* sentence, const std::function<void()>& body);

    // Frame.
    void LoadYearCombo();
    void LoadTractCombo();
    void LoadFieldsCombo();
    void cboTract_Click();
    void cboField_Click();
    void optByField_Click();
    void optBySeason_Click();
    void cboYear_Click();
    void cboSeason_Click();
    void lstCrops_Click();
    void cmdPurgeApps_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void SetByFieldListHeader();
    void SetBySeasonListHeader();
    void EnableByFieldControls(bool enabled);
    void EnableBySeasonControls(bool enabled);
    void FillCropListByField();
    void FillCropListBySeason();
    std::string FormatBySeasonListBoxRow(const FieldCropAtDate& entry) const;
    static std::string FormatCropColumns(const SeasonCropSummary& season);
    // The crop, balance, manure/biosolid and commercial columns of a row.
    static QStringList CropColumns(const SeasonCropSummary& season);
    static QStringList ByFieldColumns();
    static QStringList BySeasonColumns();
    void AddCropRow(const QString& first, const SeasonCropSummary& season, const std::string& rowText);
    int CurrentCropRow() const;
    void FitCropColumns();
    void ValidateViewSelections();
    void UpdateCurSelections();
    void UpdateCurYearAndSeasonFromCropList();
    void UpdateCurFieldFromCropList();
    void UpdateAppDetailLists();
    void UpdateBalanceLabels();
    void ShowBalanceValues(double nBal, double pBal, double kBal, double nAfter, double pAfter, double kAfter);
    void UpdateCropList();
    void UpdateAcresLabel();
    void UpdateLimeRecLabel();
    void ShowCurFieldEnvMsgs();
    // The current field; none stops the action with "A field needs to be
    // selected.".
    CField& CurField() const;
    bool HasCurDate() const { return !m_curSeason.empty(); }
    void SelectCropRow(int row);

    // Manure and biosolid tab.
    void LoadManureCombo();
    void LoadMethodsCombo();
    void cboManure_Click();
    void cboAppMethod_Click();
    void cmdManureToN_Click();
    void cmdManureToP_Click();
    void cmdAddManureApp_Click();
    void cmdRemManure_Click();
    void cmdManureNote_Click();
    void lstManureApps_Click();
    void UpdateManureUnitLabels();
    // The units the tab shows for a source ("wet tons" for a biosolid in tons).
    std::string ShownUnits(const std::string& source) const;
    void UpdateNutrientTestLabels();
    void ShowNutrientValues(double n, double p2o5, double k2o);
    void UpdateavailAmountLabels();
    void UpdateAmtToMeetPLabels();
    void UpdateManureAppList();
    double CalcToPAmt(const std::string& source, std::int32_t year, const std::string& season,
                      const std::string& method) const;
    bool AppExceedsPhosphorusLimits(const std::string& source, const std::string& method, double amount) const;
    // What a source has left at the current date, and that amount per acre
    // of the current field, on the acres an application there draws it down
    // by (the field's total acres), to the hundredth below: an amount up to
    // the figure stays within what is left. No figure for an unlimited
    // biosolid or a field without acres.
    struct SourceAvailable {
        double amount = 0;
        std::optional<double> perAcre{};
    };
    SourceAvailable AvailableAtCurDate(const std::string& source) const;
    // Whether the accepted amount is above the per-acre figure of what its
    // source has left at the current date; `available` gets what is left.
    bool AppExceedsAvailableAmount(double& available) const;
    void ValidateManureTabUserInputs();
    void AddManureOrBiosolidApp();
    void SelectRowInManureAppList(const std::string& name);
    const ManureRow& ExtractInfoFromManureAppList() const;
    void SetManureAppTabData(const ManureRow& row);
    // N that one unit of the source supplies with the method at the
    // current date.
    double UnitNitrogen(const std::string& source, const std::string& method) const;

    // Commercial and lime tabs.
    void LoadRecentCommAppsCombo();
    void UpdateCommercialAppList();
    void UpdateLimeAppList();
    void lstCommApps_Click();
    void cmdAddComm_Click();
    void cmdRemComm_Click();
    void cmdComNotes_Click();
    void cboRecentCommApps_Click();
    void lstLimeApps_Click();
    void cmdAddLime_Click();
    void cmdRemLime_Click();
    void ValidateCommercialTabInputs(std::string& method, double& n, double& p2o5, double& k2o);
    void SetCommercialAppTabData(const std::string& method, double n, double p2o5, double k2o);
    void SelectRowInCommercialAppList(const std::string& method, double n, double p2o5, double k2o);
    void UpdateRecentCommercialAppCombo(const std::string& method, double n, double p2o5, double k2o);
    RecentCommApp ExtractRecentCommercialAppData(int row) const;
    const CommercialRow& SelectedCommercialRow() const;
    void SelectRowInLimeAppList(double amount, bool fromBiosolid);

    CField* m_curField = nullptr;
    std::int32_t m_curYear = 0;
    std::string m_curSeason;
    std::int32_t m_viewMode = 0;
    bool m_loading = false;
    std::vector<FieldCropAtDate> m_seasonRows;
    std::string m_manureOrBiosolidName;
    std::string m_appMethod;
    double m_appAmount = 0;
    std::vector<ManureRow> m_manureRows;
    std::vector<CommercialRow> m_commRows;
    std::vector<LimeRow> m_limeRows;
};
