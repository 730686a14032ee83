#pragma once

#include "field/Field.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class CField;
class CFarm;
class CPlan;
class CTract;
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
// Cancel takes. Each tab is a widget of
// its own (its controls and handlers); the window holds what they share: the
// plan, the shown field, the fields whose soils changed, and the OK and
// Cancel paths.
class frmFarmEdit : public QDialog {
public:
    // Cancel, once the window has let go of the plan, runs `restoreBackup`
    // (the launcher hands Globals::CancelEdits); without one Cancel only
    // closes.
    frmFarmEdit(CPlan& plan, std::function<void()> restoreBackup, QWidget* parent = nullptr);
    ~frmFarmEdit() override;

    // Dialogs the editor opens that live elsewhere: each receives the object
    // whose narrative is edited, or the selected tract name (empty when none)
    // for the tract events. Without one, the button does nothing further.
    struct Openers {
        std::function<void(CFarm&)> farmNarrative;
        std::function<void(CTract&)> tractNarrative;
        std::function<void(const std::string&)> tractEvents;
        std::function<void(CField&)> fieldNarrative;
    };
    static void SetOpeners(Openers openers);
    static const Openers& GetOpeners();

    // Shared with the field sub-tabs.
    CField* CurrentField() const { return m_curField; }
    bool IsFieldSelected() const;
    void UpdateSelectedField();
    void AddCurrentFieldToDirtyFieldList();
    void SelectCurField();
    void UpdateFieldEditTabs();
    void InitFieldTab();
    void CommitFarmAndPlanChanges();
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
    // The role under which multi-column rows keep their whole text, the
    // columns joined by tabs.
    static constexpr int kRowTextRole = Qt::UserRole + 2;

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
    // The tabs work on the window's plan and shown field.
    friend class FarmEditFarmTab;
    friend class FarmEditTractsTab;
    friend class FarmEditFieldsTab;
    friend class FarmEditFeaturesTab;
    friend class FarmEditSoilsTab;
    friend class FarmEditSoilTestsTab;
    friend class FarmEditCropsTab;
    friend class FarmEditPIndexTab;

    // The plan being edited.
    CPlan& Plan() const { return m_plan; }
    CPlan& m_plan;
    std::function<void()> m_restoreBackup;
    enum MainTab { kFarmTab = 0, kTractsTab = 1, kFieldsTab = 2 };
    enum FieldTab { kFeaturesTab = 0, kSoilsTab, kSoilTestsTab, kCropsTab, kPIndexTab };

    // The previous manure a new field receives.
    struct RememberedPrevManure {
        PrevManureData data;
        std::string units;
    };

    void Form_Load();
    void InitFarmEditWindow();
    void FillLocationCombos();
    void FillYearCombos();
    void SetLocationsToDefault();
    void tabFarmEdit_Click(int newTab);
    void RecalculateCropYieldsNeedsAndBalances();
    // Puts the focus on a refused input, bringing its tab page to the front.
    void FocusInput(QWidget* input);
    // Refuses the input: focus on it and its message raised.
    [[noreturn]] void Refuse(QWidget* input, const char* source, const std::string& message);
    // The site-factor dialogs of the sub-tabs: shown (or driven), on the
    // shown field.
    void ShowSiteDialog(QDialog& dialog);
    CField& SiteField(const char* source) const;

    // Window state.
    CField* m_curField = nullptr;
    std::vector<std::string> m_dirtyFields;
    bool m_fieldShown = false;
    // The shown field was just made by New Field and the planner has not
    // edited its form yet: a sub-tab change does not check it.
    bool m_newFieldUntouched = false;
    bool m_fieldListGuard = false;
    bool m_defaultSoilTestGuard = false;
    bool m_locationWarning = false;
    bool m_tractToLocation = true;
    RememberedPrevManure m_prevManure;
    int m_shownFarmTab = kFarmTab;
    bool m_closing = false;
    std::function<void(frmPlantCropDlg&)> m_plantCropHook;
    std::function<void(QDialog&)> m_siteDialogHook;
};
