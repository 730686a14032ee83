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
#include "plan/CurrentPlan.h"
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

void PopError(std::string_view procName) {
    g_logFile.LogRunTimeError(procName, CurrentErrorDescription());
    g_logFile.PopUserMessage(procName, false);
}

}  // namespace FarmEdit

namespace {

// The size the window opens at, where the screen allows.
constexpr int kOpenWidth = 1280;
constexpr int kOpenHeight = 660;

frmFarmEdit::Openers& SharedOpeners() {
    static frmFarmEdit::Openers openers;
    return openers;
}

}  // namespace

void frmFarmEdit::SetOpeners(Openers openers) { SharedOpeners() = std::move(openers); }

const frmFarmEdit::Openers& frmFarmEdit::GetOpeners() { return SharedOpeners(); }

frmFarmEdit::frmFarmEdit(CPlan& plan, QWidget* parent) : QDialog(parent), m_plan(plan) {
    setObjectName("frmFarmEdit");
    setWindowTitle("Farm Edit Window");
    setModal(true);

    tabFarmEdit = new QTabWidget(this);
    tabFarmEdit->setObjectName("tabFarmEdit");
    tabFarmEdit->setUsesScrollButtons(true);
    tabFarmEdit->addTab(BuildFarmTab(), "Farm");
    tabFarmEdit->addTab(BuildTractsTab(), "Tracts");
    tabFarmEdit->addTab(BuildFieldsTab(), "Fields");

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

    const auto closing = [this] { return m_closing; };
    LeaveChecks::OnLeave(
        *edtSoilpH, [this] { edtSoilpH_LostFocus(); }, closing);
    LeaveChecks::OnLeave(
        *edtAcres, [this] { edtAcres_LostFocus(); }, closing);
    LeaveChecks::OnLeave(
        *edtSoilTestPval, [this] { edtSoilTestPval_LostFocus(); }, closing);
    LeaveChecks::OnLeave(
        *edtSoilTestKval, [this] { edtSoilTestKval_LostFocus(); }, closing);
    LeaveChecks::KeepFocusOnClick(*buttonBox);
    connect(tabFarmEdit, &QTabWidget::currentChanged, this, [this](int tab) { tabFarmEdit_Click(tab); });
    connect(tabFieldTabs, &QTabWidget::currentChanged, this, [this](int tab) { tabFieldTabs_Click(tab); });

    Form_Load();
    // Open with room for every box of the Farm tab, within the screen.
    QSize size = sizeHint().expandedTo(QSize(kOpenWidth, kOpenHeight));
    if (const QScreen* shown = screen()) size = size.boundedTo(shown->availableGeometry().size());
    resize(size);
}

frmFarmEdit::~frmFarmEdit() = default;

void frmFarmEdit::reject() { cmdCancel_Click(); }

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
        m_curField = nullptr;
        m_fieldShown = false;
        m_fieldListGuard = false;
        m_planDateGuard = false;
        m_defaultSoilTestGuard = false;
        m_locationWarning = false;
        m_tractToLocation = true;
        FillSoilTestLabCombo();
        InitFarmEditWindow();
        InitFarmTab();
        SetPrevManureDefaults();
        m_dirtyFields.clear();
    } catch (...) {
        PopError("frmFarmEdit.Form_Load");
    }
}

void frmFarmEdit::InitFarmEditWindow() {
    try {
        FillLocationCombos();
        FillYearCombos();
        FillPrevCropCombo();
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
        Values::GetCountyNames(names, count);
        names.resize(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
        FillCombo(cboFarmLocation, names);
        FillCombo(cboTractLocation, names);
        FillCombo(cboFieldLocation, names);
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
        lastYear = std::min(lastYear, firstYear + CField::kNumSeasonPlanSlots / 4 - 1);
        std::vector<std::string> years;
        for (std::int32_t year = firstYear; year <= lastYear; ++year) years.push_back(std::to_string(year));
        FillCombo(cboStartYear, years);
        FillCombo(cboStopYear, years);
        FillCombo(cboSoilTestYear, years);
    } catch (...) {
        Rethrow("frmFarmEdit.FillYearCombos", "There was an unexpected error while initializing year selection lists");
    }
}

void frmFarmEdit::SetLocationsToDefault() {
    try {
        const std::string location = Plan().GetFarmLocation();
        Globals::SelectComboboxItem(*cboTractLocation, location);
        Globals::SelectComboboxItem(*cboFieldLocation, location);
    } catch (...) {
        Rethrow("frmFarmEdit.SetLocationsToDefault",
                "There was an unexpected error while setting county selections to a default value");
    }
}

void frmFarmEdit::FocusInput(QWidget* input) {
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

void frmFarmEdit::Refuse(QWidget* input, const char* source, const std::string& message) {
    if (input) FocusInput(input);
    g_logFile.RaiseRunTimeError(source, message);
}

void frmFarmEdit::tabFarmEdit_Click(int newTab) {
    g_logFile.BeginUserAction();
    const int previousTab = m_shownFarmTab;
    m_shownFarmTab = newTab;
    try {
        if (previousTab == kFarmTab) CommitFarmAndPlanChanges();
        if (previousTab == kFieldsTab) UpdateSelectedField();
    } catch (...) {
        PopError("frmFarmEdit.tabFarmEdit_Click");
        return;
    }
    try {
        switch (tabFarmEdit->currentIndex()) {
            case kFarmTab:
                edtFarmName->setFocus();
                break;
            case kTractsTab:
                InitTractTab();
                lstTractNames->setFocus();
                break;
            case kFieldsTab:
                InitFieldTab();
                lstFieldNames->setFocus();
                break;
            default:
                break;
        }
    } catch (...) {
        PopError("frmFarmEdit.tabFarmEdit_Click");
    }
}

void frmFarmEdit::tabFieldTabs_Click(int newTab) {
    g_logFile.BeginUserAction();
    try {
        if (newTab != kFeaturesTab && !IsFieldSelected()) {
            UserDialogs::Current().ShowMessage("A field must be selected before you can view the " +
                                                   tabFieldTabs->tabText(newTab).toStdString() + " edit tab.",
                                               "Sorry", MsgIcon::Information);
            tabFieldTabs->setCurrentIndex(kFeaturesTab);
            return;
        }
        UpdateSelectedField();
        switch (newTab) {
            case kFeaturesTab:
                edtFieldName->setFocus();
                break;
            case kSoilsTab:
                lstSoils->setFocus();
                break;
            case kSoilTestsTab:
                lstSoilTests->setFocus();
                break;
            case kCropsTab:
                cboPrevCrop->setFocus();
                FillCopyFromFieldCombo();
                break;
            default:
                break;
        }
    } catch (...) {
        ReportAndPop("frmFarmEdit.tabFieldTabs_Click", "There was an unexpected error while switching field edit tabs",
                     false);
    }
}

bool frmFarmEdit::IsFieldSelected() const {
    const int row = SelectedRow(lstFieldNames);
    return row >= 0 && Globals::IsTextEntered(lstFieldNames->item(row)->text().toStdString());
}

void frmFarmEdit::lstFieldNames_Click() {
    if (m_fieldListGuard) return;
    g_logFile.BeginUserAction();
    CField* field = nullptr;
    try {
        field = GetFieldSelection();
        if (!field) return;
        // The field shown until now takes what is on screen; choosing the
        // field already shown commits nothing.
        if (m_curField && m_fieldShown && field != m_curField) UpdateSelectedField();
    } catch (...) {
        PopError("frmFarmEdit.lstFieldNames_Click");
        return;
    }
    try {
        m_curField = field;
        m_fieldListGuard = true;
        SelectCurField();
        m_fieldListGuard = false;
        m_tractToLocation = false;
        UpdateFieldEditTabs();
        m_tractToLocation = true;
        m_fieldShown = true;
    } catch (...) {
        m_fieldListGuard = false;
        m_tractToLocation = true;
        ReportAndPop("frmFarmEdit.lstFieldNames_Click",
                     "Failed to find field " + (field ? field->GetFieldName() : std::string()) + " in the farm.",
                     false);
    }
}

void frmFarmEdit::SelectCurField() {
    try {
        if (!m_curField) return;
        for (int row = 0; row < lstFieldNames->count(); ++row) {
            if (lstFieldNames->item(row)->data(Qt::UserRole).value<void*>() == m_curField) {
                lstFieldNames->setCurrentRow(row);
                return;
            }
        }
        g_logFile.RaiseRunTimeError("frmFarmEdit.SelectCurField",
                                    "Field " + m_curField->GetFieldAndTractName() + " is not in the field names list.");
    } catch (...) {
        Rethrow("frmFarmEdit.SelectCurField", "There was a problem selecting the current field in the list");
    }
}

void frmFarmEdit::UpdateSelectedField() {
    try {
        if (!IsFieldSelected() || !m_curField) return;
        ValidateFeatureUserInputs();
        SetCurrentFieldData();
        UpdateDefaultPrevManure();
        FillFieldList();
        m_fieldListGuard = true;
        SelectCurField();
        m_fieldListGuard = false;
    } catch (...) {
        m_fieldListGuard = false;
        Rethrow("frmFarmEdit.UpdateSelectedField", "There was a problem updating the field");
    }
}

void frmFarmEdit::cmdChangeField_Click() {
    g_logFile.BeginUserAction();
    try {
        UpdateSelectedField();
    } catch (...) {
        PopError("frmFarmEdit.cmdChangeField_Click");
    }
}

void frmFarmEdit::UpdateFieldEditTabs() {
    try {
        UpdateFieldFeaturesTab();
        UpdateFieldSoilsTab();
        UpdateFieldSoilTestsTab();
        UpdateFieldCropsTab();
        UpdateFieldPITab();
    } catch (...) {
        Rethrow("frmFarmEdit.UpdateFieldEditTabs", "There was an unexpected error while updating the field edit tabs");
    }
}

void frmFarmEdit::InitFieldTab() {
    try {
        // The inputs are cleared, so no field is shown any more.
        m_curField = nullptr;
        m_fieldShown = false;
        InitFieldFeaturesTab();
        AddDefaultFieldIfNeeded();
        FillFieldList();
        InitFieldSoilsTab();
        InitFieldSoilTestTab();
        InitFieldCropsTab();
        if (lstFieldNames->count() > 0) lstFieldNames->setCurrentRow(0);
    } catch (...) {
        Rethrow("frmFarmEdit.InitFieldTab", "There was an unexpected error while initializing the field edit tab");
    }
}

void frmFarmEdit::AddCurrentFieldToDirtyFieldList() {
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

void frmFarmEdit::RecalculateCropYieldsNeedsAndBalances() {
    try {
        if (m_dirtyFields.empty()) return;
        const MsgAnswer answer = UserDialogs::Current().AskQuestion(
            "Soils or soil test information has been modified for one or more fields. Do you want to recalculate the "
            "crop yields, nutrient needs, and nutrient balances for those fields? Note that this will over-write any "
            "manually set crop yields and needs.",
            "Recalculate Crop Yields?", MsgButtons::YesNo, MsgIcon::Question);
        if (answer != MsgAnswer::Yes) return;
        for (const std::string& entry : m_dirtyFields) {
            std::vector<std::string> parts;
            if (!Globals::ExtractFieldsFromLine(entry, '!', 2, parts)) continue;
            // A field renamed, moved or removed since it was listed is passed over.
            CField* field = Plan().GetField(parts[0], parts[1]);
            if (!field) {
                g_logFile.LogMsg("frmFarmEdit.RecalculateCropYieldsNeedsAndBalances: no field " + entry);
                continue;
            }
            field->CalcCropYieldsNeedsAndBalances();
        }
    } catch (...) {
        Rethrow("frmFarmEdit.RecalculateCropYieldsNeedsAndBalances",
                "There was a problem recalculating crop yields, nutrient needs, and balances for fields with modified "
                "soils information");
    }
}

void frmFarmEdit::cmdOK_Click() {
    g_logFile.BeginUserAction();
    try {
        CommitFarmAndPlanChanges();
        UpdateSelectedField();
        RecalculateCropYieldsNeedsAndBalances();
        Plan().SortTractsAndFields();
        m_closing = true;
        done(QDialog::Accepted);
        Globals::MarkAllReportsOutOfDate();
    } catch (...) {
        m_closing = false;
        ReportAndPop("frmFarmEdit.cmdOK_Click", "There was an unexpected error committing changes to the farm.", false);
    }
}

void frmFarmEdit::cmdCancel_Click() {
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
        Globals::CancelEdits();
    } catch (...) {
        ReportAndPop("frmFarmEdit.cmdCancel_Click", "There was an unexpected error while closing the farm edit window",
                     false);
    }
}
