/*
 * Runs the farm edit window, a tab widget holding the Farm, Tracts and Fields tabs, where the
 * Fields tab carries the Features, Soils, Soil Tests, Crops and P-Index sub-tabs. The window is
 * also the hub through which those tabs reach each other and the plan. Leaving the Farm or Fields
 * tab commits that tab's edits. Fields whose soils change while they have crops are kept as
 * "tract!field" keys in m_dirtyFields and offered for recalculation on OK. OK commits everything
 * and closes accepted; Cancel asks first, then closes and runs the restore callback. m_closing
 * marks a close already under way, so close events go through and leave checks stand down.
 */
#include "frmFarmEdit.h"

#include "FarmEditSupport.h"
#include "core/InputChecks.h"
#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "core/UserDialogs.h"
#include "frmFarmEditCrops.h"
#include "frmFarmEditFarmTab.h"
#include "frmFarmEditFeatures.h"
#include "frmFarmEditFields.h"
#include "frmFarmEditPIndex.h"
#include "frmFarmEditSoilTests.h"
#include "frmFarmEditSoils.h"
#include "frmFarmEditTracts.h"
#include "frmPlantCropDlg.h"
#include "plan/Plan.h"
#include "refdata/Values.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/LeaveChecks.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using Globals::g_logFile;
using namespace FarmEdit;

namespace FarmEdit {

// Logs the current error and shows it to the user without rethrowing; used by handlers that must
// end quietly.
void PopError(std::string_view procName) {
    g_logFile.LogRunTimeError(procName, CurrentErrorDescription());
    g_logFile.PopUserMessage(procName, false);
}

// True only for a Yes answer; any other answer counts as No.
bool AskSure(const std::string& question) {
    return Globals::AskYesNo(question, "Are you sure?") == static_cast<int>(MsgAnswer::Yes);
}

}  // namespace FarmEdit

namespace {

// The size the window opens at, where the screen allows.
constexpr int kOpenWidth = 1280;
// Lower bounds only: the window grows past them to fit its contents, and the screen size caps
// them.
constexpr int kOpenHeight = 660;

}  // namespace

// The sub-tabs are built before fieldsTab, which takes them as pages. All tabs exist before
// Form_Load, which fills their combos.
frmFarmEdit::frmFarmEdit(CPlan& plan, std::function<void()> restoreBackup, QWidget* parent)
    : QDialog(parent), m_plan(plan), m_restoreBackup(std::move(restoreBackup)) {
    setObjectName("frmFarmEdit");
    setWindowTitle("Farm Edit Window");
    setModal(true);

    tabFarmEdit = new QTabWidget(this);
    tabFarmEdit->setObjectName("tabFarmEdit");
    tabFarmEdit->setUsesScrollButtons(true);
    farmTab = new FarmEditFarmTab(*this);
    tabFarmEdit->addTab(farmTab, "Farm");
    tractsTab = new FarmEditTractsTab(*this);
    tabFarmEdit->addTab(tractsTab, "Tracts");
    // The Fields tab shows the field sub-tabs beside its field list.
    featuresTab = new FarmEditFeaturesTab(*this);
    soilsTab = new FarmEditSoilsTab(*this);
    soilTestsTab = new FarmEditSoilTestsTab(*this);
    cropsTab = new FarmEditCropsTab(*this);
    pIndexTab = new FarmEditPIndexTab(*this);
    fieldsTab = new FarmEditFieldsTab(*this, {{featuresTab, "Features"},
                                              {soilsTab, "Soils"},
                                              {soilTestsTab, "Soil Tests"},
                                              {cropsTab, "Crops"},
                                              {pIndexTab, "P-Index"}});
    tabFarmEdit->addTab(fieldsTab, "Fields");

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    cmdOK = buttonBox->button(QDialogButtonBox::Ok);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setText("OK");
    cmdOK->setDefault(true);
    cmdCancel = buttonBox->button(QDialogButtonBox::Cancel);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setText("Cancel");
    // The buttons run the handlers themselves; the box closes nothing.
    disconnect(buttonBox, nullptr, this, nullptr);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabFarmEdit, 1);
    layout->addWidget(buttonBox);

    LeaveChecks::KeepFocusOnClick(*buttonBox);
    // currentChanged passes only the new index; the previous one is kept in m_shownFarmTab.
    connect(tabFarmEdit, &QTabWidget::currentChanged, this, [this](int tab) { tabFarmEdit_Click(tab); });

    // The size is taken after Form_Load, so the size hint already covers the filled lists.
    Form_Load();
    // Open with room for every box of the Farm tab, within the screen.
    QSize size = sizeHint().expandedTo(QSize(kOpenWidth, kOpenHeight));
    if (const QScreen* shown = screen()) size = size.boundedTo(shown->availableGeometry().size());
    resize(size);
}

frmFarmEdit::~frmFarmEdit() = default;

void frmFarmEdit::reject() { cmdCancel_Click(); }

// Every close not started by OK or Cancel goes through Cancel's question. Those two set m_closing
// before calling done, so the close event done may send is accepted instead of asking again.
void frmFarmEdit::closeEvent(QCloseEvent* event) {
    if (m_closing) {
        event->accept();
        return;
    }
    event->ignore();
    cmdCancel_Click();
}

void frmFarmEdit::Form_Load() {
    try {
        // No field is current until the Fields tab selects one; SiteField and FieldSoilsChanged
        // raise an error while it is null.
        m_curField = nullptr;
        soilTestsTab->FillSoilTestLabCombo();
        InitFarmEditWindow();
        farmTab->InitFarmTab();
        featuresTab->SetPrevManureDefaults();
        // Only soil changes made during this opening are offered for recalculation.
        m_dirtyFields.clear();
    } catch (...) {
        PopError("frmFarmEdit.Form_Load");
    }
}

void frmFarmEdit::InitFarmEditWindow() {
    try {
        FillLocationCombos();
        FillYearCombos();
        cropsTab->FillPrevCropCombo();
        SetLocationsToDefault();
    } catch (...) {
        Rethrow("frmFarmEdit.InitFarmEditWindow",
                "There was an unexpected error while initializing the farm edit window");
    }
}

void frmFarmEdit::FillLocationCombos() {
    try {
        std::vector<std::string> names;
        std::int32_t count = 0;
        // The returned count can be smaller than the vector. The resize trims the names to the
        // count, and a negative count leaves every combo empty.
        Values::GetCountyNames(names, count);
        names.resize(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
        FillCombo(farmTab->cboFarmLocation, names);
        FillCombo(tractsTab->cboTractLocation, names);
        FillCombo(featuresTab->cboFieldLocation, names);
    } catch (...) {
        Rethrow("frmFarmEdit.FillLocationCombos",
                "There was an unexpected error while initializing the county name lists");
    }
}

void frmFarmEdit::FillYearCombos() {
    try {
        std::int32_t firstYear = 0;
        std::int32_t lastYear = 0;
        Globals::GetPlanYearLimits(firstYear, lastYear);
        // The season-plan slots of a field end with Winter of this year.
        lastYear = std::min(lastYear, firstYear + FieldApplications::kNumSeasonPlanSlots / 4 - 1);
        std::vector<std::string> years;
        for (std::int32_t year = firstYear; year <= lastYear; ++year) years.push_back(std::to_string(year));
        FillCombo(farmTab->cboStartYear, years);
        FillCombo(farmTab->cboStopYear, years);
        FillCombo(soilTestsTab->cboSoilTestYear, years);
    } catch (...) {
        Rethrow("frmFarmEdit.FillYearCombos", "There was an unexpected error while initializing year selection lists");
    }
}

void frmFarmEdit::SetLocationsToDefault() {
    try {
        const std::string location = Plan().GetFarmLocation();
        Globals::SelectComboboxItem(*tractsTab->cboTractLocation, location);
        Globals::SelectComboboxItem(*featuresTab->cboFieldLocation, location);
    } catch (...) {
        Rethrow("frmFarmEdit.SetLocationsToDefault",
                "There was an unexpected error while setting county selections to a default value");
    }
}

// Climbs from the input to this window and records each page that sits directly in a tab widget's
// stack. Pages are recorded innermost first and applied outermost first, so the Fields tab is
// shown before its sub-tab. Signals are blocked, so no tab commit runs. m_shownFarmTab is updated
// by hand, because the blocked signal cannot reach tabFarmEdit_Click.
void frmFarmEdit::ShowInput(QWidget* input) {
    // A refused input on a page behind another tab comes to the front first,
    // without running the tab handlers.
    std::vector<std::pair<QTabWidget*, QWidget*>> pages;
    for (QWidget* child = input; child && child != this; child = child->parentWidget()) {
        QWidget* parent = child->parentWidget();
        if (auto* stack = qobject_cast<QStackedWidget*>(parent)) {
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) pages.emplace_back(tabs, child);
        }
    }
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
        const QSignalBlocker blocker(it->first);
        it->first->setCurrentWidget(it->second);
        if (it->first == tabFarmEdit) m_shownFarmTab = tabFarmEdit->currentIndex();
    }
    input->setFocus();
}

// A null input only raises the error, without moving focus.
void frmFarmEdit::Refuse(QWidget* input, const char* source, const std::string& message) {
    if (input) ShowInput(input);
    g_logFile.RaiseRunTimeError(source, message);
}

// The tab being left is committed first. If that commit fails, the error is shown and the new tab
// is not set up, although m_shownFarmTab already holds the new index.
void frmFarmEdit::tabFarmEdit_Click(int newTab) {
    g_logFile.BeginUserAction();
    const int previousTab = m_shownFarmTab;
    m_shownFarmTab = newTab;
    try {
        if (previousTab == kFarmTab) farmTab->CommitFarmAndPlanChanges();
        if (previousTab == kFieldsTab) fieldsTab->UpdateSelectedField();
    } catch (...) {
        PopError("frmFarmEdit.tabFarmEdit_Click");
        return;
    }
    try {
        switch (tabFarmEdit->currentIndex()) {
            case kFarmTab:
                farmTab->edtFarmName->setFocus();
                break;
            case kTractsTab:
                tractsTab->InitTractTab();
                tractsTab->lstTractNames->setFocus();
                break;
            case kFieldsTab:
                fieldsTab->InitFieldTab();
                fieldsTab->lstFieldNames->setFocus();
                break;
            default:
                break;
        }
    } catch (...) {
        PopError("frmFarmEdit.tabFarmEdit_Click");
    }
}

// Only a field that has crops is listed, since only it has yields to recalculate. The
// "tract!field" key is split again in RecalculateCropYieldsNeedsAndBalances.
void frmFarmEdit::FieldSoilsChanged() {
    try {
        if (!m_curField)
            g_logFile.RaiseRunTimeError("frmFarmEdit.AddCurrentFieldToDirtyFieldList", "There is no field selected.");
        if (m_curField->HasCrops()) {
            Globals::AddStringToArray(m_curField->GetTractName() + "!" + m_curField->GetFieldName(), m_dirtyFields);
        }
    } catch (...) {
        Rethrow("frmFarmEdit.AddCurrentFieldToDirtyFieldList",
                "There was a problem adding the current field's name to the list of fields with dirty soils info");
    }
}

// Each key is split on '!' back into tract and field names, and a key that does not give two parts
// is skipped. The question is asked once for all listed fields that still exist, and only a Yes
// recalculates them.
void frmFarmEdit::RecalculateCropYieldsNeedsAndBalances() {
    try {
        if (m_dirtyFields.empty()) return;
        std::vector<CField*> fields;
        for (const std::string& entry : m_dirtyFields) {
            std::vector<std::string> parts;
            if (!Globals::ExtractFieldsFromLine(entry, '!', 2, parts)) continue;
            // A field renamed, moved or removed since it was listed is passed over.
            CField* field = Plan().GetField(parts[0], parts[1]);
            if (!field) {
                g_logFile.LogMsg("frmFarmEdit.RecalculateCropYieldsNeedsAndBalances: no field " + entry);
                continue;
            }
            // Crops without a lime recommendation take the new soil tests'
            // whatever the answer below, as they would on reopening the plan.
            field->Rotation().FillMissingLimeRecs();
            fields.push_back(field);
        }
        const MsgAnswer answer = UserDialogs::Current().AskQuestion(
            "Soils or soil test information has been modified for one or more fields. Do you want to recalculate the "
            "crop yields, nutrient needs, and nutrient balances for those fields? Note that this will over-write any "
            "manually set crop yields and needs.",
            "Recalculate Crop Yields?", MsgButtons::YesNo, MsgIcon::Question);
        if (answer != MsgAnswer::Yes) return;
        for (CField* field : fields) field->CalcCropYieldsNeedsAndBalances();
    } catch (...) {
        Rethrow("frmFarmEdit.RecalculateCropYieldsNeedsAndBalances",
                "There was a problem recalculating crop yields, nutrient needs, and balances for fields with modified "
                "soils information");
    }
}

// Commits the Farm tab, then the selected field, then runs the recalculation, which may ask the
// user, then sorts. A throw at any step leaves the window open. m_closing is set just before done
// so closeEvent lets the close through, and it is cleared on error so Cancel and close keep
// working.
void frmFarmEdit::cmdOK_Click() {
    g_logFile.BeginUserAction();
    try {
        farmTab->CommitFarmAndPlanChanges();
        fieldsTab->UpdateSelectedField();
        RecalculateCropYieldsNeedsAndBalances();
        Plan().SortTractsAndFields();
        m_closing = true;
        done(QDialog::Accepted);
        // Reports are marked out of date only after a successful close.
        Globals::MarkAllReportsOutOfDate();
    } catch (...) {
        m_closing = false;
        ReportAndPop("frmFarmEdit.cmdOK_Click", "There was an unexpected error committing changes to the farm.", false);
    }
}

void frmFarmEdit::cmdCancel_Click() {
    // Ignores calls during a close already started, for example from reject or closeEvent while OK
    // or Cancel is closing the window.
    if (m_closing) return;
    g_logFile.BeginUserAction();
    try {
        const MsgAnswer answer = UserDialogs::Current().AskQuestion(
            "This will undo any changes you have made on this screen.Are you sure you want to cancel?", "Are you sure?",
            MsgButtons::YesNo, MsgIcon::None);
        if (answer != MsgAnswer::Yes) return;
        m_closing = true;
        m_curField = nullptr;
        done(QDialog::Rejected);
        // The restore callback runs after the window is done, and only when one was given.
        if (m_restoreBackup) m_restoreBackup();
    } catch (...) {
        ReportAndPop("frmFarmEdit.cmdCancel_Click", "There was an unexpected error while closing the farm edit window",
                     false);
    }
}

// A hook set in m_siteDialogHook takes the place of the modal exec.
void frmFarmEdit::ShowSiteDialog(QDialog& dialog) {
    if (m_siteDialogHook) {
        m_siteDialogHook(dialog);
    } else {
        dialog.exec();
    }
}

// Raises the error under the caller's source name when no field is current.
CField& frmFarmEdit::SiteField(const char* source) const {
    if (!m_curField) g_logFile.RaiseRunTimeError(source, "There is no field selected.");
    return *m_curField;
}

bool frmFarmEdit::IsFieldSelected() const { return fieldsTab->IsFieldSelected(); }

void frmFarmEdit::CommitField() { fieldsTab->UpdateSelectedField(); }

void frmFarmEdit::FieldFormEdited() { fieldsTab->FormEdited(); }

void frmFarmEdit::ClearFieldForm() { featuresTab->InitFieldFeaturesTab(); }

void frmFarmEdit::ClearFieldLists() {
    soilsTab->InitFieldSoilsTab();
    soilTestsTab->InitFieldSoilTestTab();
    cropsTab->InitFieldCropsTab();
}

void frmFarmEdit::ShowCurrentField() {
    try {
        featuresTab->UpdateFieldFeaturesTab();
        soilsTab->UpdateFieldSoilsTab();
        soilTestsTab->UpdateFieldSoilTestsTab();
        cropsTab->UpdateFieldCropsTab();
        pIndexTab->UpdateFieldPITab();
    } catch (...) {
        Rethrow("frmFarmEdit.UpdateFieldEditTabs", "There was an unexpected error while updating the field edit tabs");
    }
}

void frmFarmEdit::TakeFieldForm() {
    featuresTab->ValidateFeatureUserInputs();
    featuresTab->SetCurrentFieldData();
    featuresTab->UpdateDefaultPrevManure();
}

void frmFarmEdit::FieldSubTabShown(int tab) {
    switch (tab) {
        case kFeaturesTab:
            featuresTab->edtFieldName->setFocus();
            break;
        case kSoilsTab:
            soilsTab->lstSoils->setFocus();
            break;
        case kSoilTestsTab:
            soilTestsTab->lstSoilTests->setFocus();
            break;
        case kCropsTab:
            cropsTab->cboPrevCrop->setFocus();
            cropsTab->FillCopyFromFieldCombo();
            break;
        default:
            break;
    }
}

// In order: the default tract for the new field, the shown field location, and the remembered
// previous manure.
FarmEditWindow::NewFieldValues frmFarmEdit::NewFieldDefaults() const {
    return {featuresTab->PickDefaultTractNameForNewField(), Text(featuresTab->cboFieldLocation),
            featuresTab->RememberedPrevManure()};
}

bool frmFarmEdit::IsNewFieldName(const std::string& name) const { return fieldsTab->IsNewFieldName(name); }

std::string frmFarmEdit::ShownFarmLocation() const { return Text(farmTab->cboFarmLocation); }

std::string frmFarmEdit::ShownFarmHupCode() const { return Text(farmTab->cboFarmHupCode); }

// Returns no value when no tract is selected; the index is not used.
std::optional<std::string> frmFarmEdit::SelectedTract() const {
    std::string name;
    int index = -1;
    if (!tractsTab->GetTractSelection(name, index)) return std::nullopt;
    return name;
}

std::string frmFarmEdit::ShownTractLocation() const { return Text(tractsTab->cboTractLocation); }

std::string frmFarmEdit::ShownFieldLocation() const { return Text(featuresTab->cboFieldLocation); }

void frmFarmEdit::CheckPreviousCrop(const char* source) { cropsTab->CheckPreviousCropOfField(source); }

void frmFarmEdit::ReadPreviousCrop(FieldData& data) const { cropsTab->ReadPreviousCrop(data); }

void frmFarmEdit::ShowFieldSoils() { soilsTab->UpdateFieldSoilsTab(); }

void frmFarmEdit::ShowPETResult(const std::string& text) {
    // An empty text clears the label instead of setting it.
    if (text.empty()) {
        pIndexTab->lblPETResult->clear();
    } else {
        SetText(pIndexTab->lblPETResult, text);
    }
}

void frmFarmEdit::ShowSoilTestsMode(const std::string& mode) { SetText(soilTestsTab->lblPIndexResult, mode); }

// Passing m_closing as the skip test lets the window close without running the leave checks.
void frmFarmEdit::OnLeave(QWidget& box, std::function<void()> check) {
    LeaveChecks::OnLeave(box, std::move(check), [this] { return m_closing; });
}

// Like ShowSiteDialog, a set hook takes the place of exec.
void frmFarmEdit::ShowPlantCropDialog(frmPlantCropDlg& dialog) {
    if (m_plantCropHook) {
        m_plantCropHook(dialog);
    } else {
        dialog.exec();
    }
}

// These lost-focus handlers only forward to the tab that owns the box.
void frmFarmEdit::edtSoilpH_LostFocus() { farmTab->edtSoilpH_LostFocus(); }

void frmFarmEdit::edtAcres_LostFocus() { featuresTab->edtAcres_LostFocus(); }

void frmFarmEdit::edtSoilTestPval_LostFocus() { soilTestsTab->edtSoilTestPval_LostFocus(); }

void frmFarmEdit::edtSoilTestKval_LostFocus() { soilTestsTab->edtSoilTestKval_LostFocus(); }
