#pragma once

#include "FarmEditWindow.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class CField;
class CPlan;
class FarmEditCropsTab;
class FarmEditFarmTab;
class FarmEditFeaturesTab;
class FarmEditFieldsTab;
class FarmEditPIndexTab;
class FarmEditSoilTestsTab;
class FarmEditSoilsTab;
class FarmEditTractsTab;
class QDialogButtonBox;
class QPushButton;
class QTabWidget;
class frmPlantCropDlg;
class QWidget;

// The farm editor: farm and plan data, tracts, and the fields with their
// features, soils, soil tests and crops. It edits the plan it is handed in
// place (the launcher hands it the current plan); the opener takes the plan
// backup before showing it and hands the window the way back to it, which
// Cancel takes. Each tab is a widget of its own (its controls and handlers)
// that works through the window's FarmEditWindow side; the window holds what
// the tabs share (the plan, the shown field, the fields whose soils changed),
// passes each tab's requests on to the tab that holds what is asked, and
// runs the OK and Cancel paths.
class frmFarmEdit : public QDialog, public FarmEditWindow {
public:
    // Cancel, once the window has let go of the plan, runs `restoreBackup`
    // (the launcher hands Globals::CancelEdits); without one Cancel only
    // closes.
    frmFarmEdit(CPlan& plan, std::function<void()> restoreBackup, QWidget* parent = nullptr);
    ~frmFarmEdit() override;

    CField* CurrentField() const override { return m_curField; }
    bool IsFieldSelected() const override;
    // The fields whose soils or soil tests changed, as "tract!field".
    const std::vector<std::string>& DirtyFieldList() const { return m_dirtyFields; }

    // Handlers of actions the tests drive directly.
    void cmdOK_Click();
    void cmdCancel_Click();
    void edtSoilpH_LostFocus();
    void edtAcres_LostFocus();
    void edtSoilTestPval_LostFocus();
    void edtSoilTestKval_LostFocus();

    // Runs a prepared crop planting dialog in place of showing it modally
    // (tests drive the dialog through it); without one the dialog is shown.
    void SetPlantCropDialogDriver(std::function<void(frmPlantCropDlg&)> driver) { m_plantCropHook = std::move(driver); }
    // Runs a prepared site-factor dialog (biosolid history, buffers, erosion
    // factors, P-index window, calculation log) in place of showing it
    // modally; without one the dialog is shown.
    void SetSiteDialogDriver(std::function<void(QDialog&)> driver) { m_siteDialogHook = std::move(driver); }

    // Frame.
    QTabWidget* tabFarmEdit = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The tabs, and the sub-tabs of the Fields tab.
    FarmEditFarmTab* farmTab = nullptr;
    FarmEditTractsTab* tractsTab = nullptr;
    FarmEditFieldsTab* fieldsTab = nullptr;
    FarmEditFeaturesTab* featuresTab = nullptr;
    FarmEditSoilsTab* soilsTab = nullptr;
    FarmEditSoilTestsTab* soilTestsTab = nullptr;
    FarmEditCropsTab* cropsTab = nullptr;
    FarmEditPIndexTab* pIndexTab = nullptr;

protected:
    // Esc and the title-bar close take the Cancel path.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum MainTab { kFarmTab = 0, kTractsTab = 1, kFieldsTab = 2 };

    // What the tabs ask of the window.
    CPlan& Plan() const override { return m_plan; }
    CField& SiteField(const char* source) const override;
    void CommitField() override;
    void FieldSoilsChanged() override;
    void FieldFormEdited() override;
    void SetCurrentField(CField* field) override { m_curField = field; }
    void ClearFieldForm() override;
    void ClearFieldLists() override;
    void ShowCurrentField() override;
    void TakeFieldForm() override;
    void FieldSubTabShown(int tab) override;
    NewFieldValues NewFieldDefaults() const override;
    bool IsNewFieldName(const std::string& name) const override;
    std::string ShownFarmLocation() const override;
    std::string ShownFarmHupCode() const override;
    std::optional<std::string> SelectedTract() const override;
    std::string ShownTractLocation() const override;
    std::string ShownFieldLocation() const override;
    void CheckPreviousCrop(const char* source) override;
    void ReadPreviousCrop(FieldData& data) const override;
    void ShowFieldSoils() override;
    void ShowPETResult(const std::string& text) override;
    void ShowSoilTestsMode(const std::string& mode) override;
    [[noreturn]] void Refuse(QWidget* input, const char* source, const std::string& message) override;
    void ShowInput(QWidget* input) override;
    void OnLeave(QWidget& box, std::function<void()> check) override;
    QWidget* DialogParent() override { return this; }
    void ShowSiteDialog(QDialog& dialog) override;
    void ShowPlantCropDialog(frmPlantCropDlg& dialog) override;

    void Form_Load();
    void InitFarmEditWindow();
    void FillLocationCombos();
    void FillYearCombos();
    void SetLocationsToDefault();
    void tabFarmEdit_Click(int newTab);
    void RecalculateCropYieldsNeedsAndBalances();

    // The plan being edited and the way back to its backup.
    CPlan& m_plan;
    std::function<void()> m_restoreBackup;
    // Window state.
    CField* m_curField = nullptr;
    std::vector<std::string> m_dirtyFields;
    int m_shownFarmTab = kFarmTab;
    bool m_closing = false;
    std::function<void(frmPlantCropDlg&)> m_plantCropHook;
    std::function<void(QDialog&)> m_siteDialogHook;
};
