// The Fields tab of the farm editor: the field list over the field sub-tabs.
#include "frmFarmEditFields.h"
#include "FarmEditSupport.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "core/TextFormat.h"
#include "core/UserDialogs.h"
#include "plan/Plan.h"
#include "refdata/Values.h"
#include "refdata/ValuesDb.h"
#include "sources/ManureCalcType.h"
#include "ui/common/FormHelpers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using Globals::g_logFile;
using namespace FarmEdit;

FarmEditFieldsTab::FarmEditFieldsTab(FarmEditWindow& window,
                                     std::initializer_list<std::pair<QWidget*, const char*>> subTabs)
    : FarmEditTab(window) {
    QWidget* page = this;
    auto* columns = new QHBoxLayout(page);

    auto* listColumn = new QVBoxLayout;
    auto* listLabel = new QLabel("Field Names");
    lstFieldNames = Named(new QListWidget, "lstFieldNames");
    lstFieldNames->setAccessibleName("Field Names");
    listLabel->setBuddy(lstFieldNames);
    listColumn->addWidget(listLabel);
    listColumn->addWidget(lstFieldNames, 1);
    auto* fieldButtons = new QHBoxLayout;
    cmdAddField = Named(new QPushButton("New Field"), "cmdAddField");
    cmdRemField = Named(new QPushButton("Remove"), "cmdRemField");
    cmdPurgeFields = Named(new QPushButton("Purge"), "cmdPurgeFields");
    fieldButtons->addWidget(cmdAddField);
    fieldButtons->addWidget(cmdRemField);
    fieldButtons->addWidget(cmdPurgeFields);
    listColumn->addLayout(fieldButtons);
    columns->addLayout(listColumn, 1);

    tabFieldTabs = Named(new QTabWidget, "tabFieldTabs");
    tabFieldTabs->setUsesScrollButtons(true);
    for (const auto& [subTab, caption] : subTabs) tabFieldTabs->addTab(subTab, caption);
    columns->addWidget(tabFieldTabs, 3);

    // A click makes the row current before it selects it: the field is chosen
    // once the selection has followed (mouse, keys or the program alike).
    connect(lstFieldNames, &QListWidget::itemSelectionChanged, this, [this] { lstFieldNames_Click(); });
    OnClicks(this, {{cmdAddField, &FarmEditFieldsTab::cmdAddField_Click},
                    {cmdRemField, &FarmEditFieldsTab::cmdRemField_Click},
                    {cmdPurgeFields, &FarmEditFieldsTab::cmdPurgeFields_Click}});
    // This is connected after the addTab loop, so making tab 0 current while filling the tabs does
    // not run the handler. Later setCurrentIndex calls, such as the one in tabFieldTabs_Click, do
    // run it.
    connect(tabFieldTabs, &QTabWidget::currentChanged, this, [this](int tab) { tabFieldTabs_Click(tab); });
}

// Only the Features sub-tab may open with no field selected. For example, clicking the third tab
// with nothing selected shows the message. Then setCurrentIndex re-enters this method with
// kFeaturesTab, where UpdateSelectedField returns at once for lack of a selection, and
// FieldSubTabShown gets the Features tab.
void FarmEditFieldsTab::tabFieldTabs_Click(int newTab) {
    g_logFile.BeginUserAction();
    try {
        if (newTab != FarmEditWindow::kFeaturesTab && !IsFieldSelected()) {
            UserDialogs::Current().ShowMessage("A field must be selected before you can view the " +
                                                   tabFieldTabs->tabText(newTab).toStdString() + " edit tab.",
                                               "Sorry", MsgIcon::Information);
            tabFieldTabs->setCurrentIndex(FarmEditWindow::kFeaturesTab);
            return;
        }
        // A new field the planner has not edited yet waits for Update, OK or
        // the leaving of the Fields tab to be checked.
        if (!m_newFieldUntouched) UpdateSelectedField();
        // This is reached only after the commit succeeded, so the sub-tab reads the field with the
        // planner's latest edits. If the commit throws, the new tab stays current, but this call
        // is skipped.
        m_window.FieldSubTabShown(newTab);
    } catch (...) {
        ReportAndPop("frmFarmEdit.tabFieldTabs_Click", "There was an unexpected error while switching field edit tabs",
                     false);
    }
}

// A negative row means no selection. A selected row whose text is blank, as IsTextEntered judges
// it, also counts as none.
bool FarmEditFieldsTab::IsFieldSelected() const {
    const int row = SelectedRow(lstFieldNames);
    return row >= 0 && Globals::IsTextEntered(lstFieldNames->item(row)->text().toStdString());
}

void FarmEditFieldsTab::lstFieldNames_Click() {
    // m_fieldListGuard is set while this code moves the list selection itself, so those moves stop
    // here instead of committing and reshowing again.
    if (m_fieldListGuard) return;
    g_logFile.BeginUserAction();
    CField* field = nullptr;
    try {
        field = GetFieldSelection();
        if (!field) return;
        // The field shown until now takes what is on screen; choosing the
        // field already shown commits nothing.
        const CField* shown = m_window.CurrentField();
        if (shown && m_fieldShown && field != shown) UpdateSelectedField();
    } catch (...) {
        // If the shown field refuses the screen's values, the list goes back to the shown field's
        // row. The planner stays on that field, and the chosen field is never shown.
        ReselectCurField();
        PopError("frmFarmEdit.lstFieldNames_Click");
        return;
    }
    try {
        // Moving to another field ends a new field's untouched state. Reselecting the same field
        // keeps it.
        if (field != m_window.CurrentField()) m_newFieldUntouched = false;
        m_window.SetCurrentField(field);
        m_fieldListGuard = true;
        // A commit above refills the list and leaves the old field's row selected, so the new
        // current field's row is selected here, under the guard.
        SelectCurField();
        m_fieldListGuard = false;
        m_window.ShowCurrentField();
        // This is set only once the form holds a field, so the next selection change commits into
        // it. After InitFieldTab there is nothing to commit.
        m_fieldShown = true;
    } catch (...) {
        // The guard is reset on failure too, since a guard left set would silence every later
        // selection change.
        m_fieldListGuard = false;
        ReportAndPop("frmFarmEdit.lstFieldNames_Click",
                     "Failed to find field " + (field ? field->GetFieldName() : std::string()) + " in the farm.",
                     false);
    }
}

// Rows carry their CField pointer in Qt::UserRole, so the match is by identity, not by name. The
// result is -1 when nothing is current or the field is not listed.
int FarmEditFieldsTab::CurFieldRow() const {
    const CField* shown = m_window.CurrentField();
    if (!shown) return -1;
    for (int row = 0; row < lstFieldNames->count(); ++row) {
        if (lstFieldNames->item(row)->data(Qt::UserRole).value<void*>() == shown) return row;
    }
    return -1;
}

void FarmEditFieldsTab::ReselectCurField() {
    const int row = CurFieldRow();
    // With no listed current field, the list is left as it is.
    if (row < 0) return;
    m_fieldListGuard = true;
    lstFieldNames->setCurrentRow(row);
    m_fieldListGuard = false;
}

void FarmEditFieldsTab::SelectCurField() {
    try {
        const CField* shown = m_window.CurrentField();
        if (!shown) return;
        const int row = CurFieldRow();
        if (row >= 0) {
            lstFieldNames->setCurrentRow(row);
            return;
        }
        // A current field missing from the list is raised as an error, which the catch passes on
        // through Rethrow with this method's context.
        g_logFile.RaiseRunTimeError("frmFarmEdit.SelectCurField",
                                    "Field " + shown->GetFieldAndTractName() + " is not in the field names list.");
    } catch (...) {
        Rethrow("frmFarmEdit.SelectCurField", "There was a problem selecting the current field in the list");
    }
}

void FarmEditFieldsTab::UpdateSelectedField() {
    try {
        // Nothing is committed without both a selected row and a current field.
        if (!IsFieldSelected() || !m_window.CurrentField()) return;
        m_window.TakeFieldForm();
        // The list is rebuilt because each row shows the field and tract name, which the commit
        // may have changed. The rebuild clears the selection, so the current row is selected again
        // under the guard.
        FillFieldList();
        m_fieldListGuard = true;
        SelectCurField();
        m_fieldListGuard = false;
    } catch (...) {
        m_fieldListGuard = false;
        Rethrow("frmFarmEdit.UpdateSelectedField", "There was a problem updating the field");
    }
}

void FarmEditFieldsTab::InitFieldTab() {
    try {
        // The inputs are cleared, so no field is shown any more.
        m_window.SetCurrentField(nullptr);
        m_fieldShown = false;
        m_newFieldUntouched = false;
        m_window.ClearFieldForm();
        // An empty farm gets one default field, which AddDefaultField already lists and shows.
        AddDefaultFieldIfNeeded();
        FillFieldList();
        m_window.ClearFieldLists();
        // FillFieldList left no row selected, so this fires the selection handler and shows the
        // first field. After a default field was added, row 0 is that same field, so nothing is
        // committed and it stays untouched.
        if (lstFieldNames->count() > 0) lstFieldNames->setCurrentRow(0);
    } catch (...) {
        Rethrow("frmFarmEdit.InitFieldTab", "There was an unexpected error while initializing the field edit tab");
    }
}

void FarmEditFieldsTab::FillFieldList() {
    try {
        // Signals are blocked, so refilling never reaches lstFieldNames_Click. The final
        // setCurrentRow(-1) leaves the choice of row to the caller.
        const QSignalBlocker blocker(lstFieldNames);
        lstFieldNames->clear();
        std::vector<CField*> fields;
        m_window.Plan().GetFarm().GetAllFields(fields);
        for (CField* field : fields) {
            auto* item = new QListWidgetItem(QString::fromStdString(field->GetFieldAndTractName()));
            item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(field)));
            lstFieldNames->addItem(item);
        }
        lstFieldNames->setCurrentRow(-1);
    } catch (...) {
        Rethrow("frmFarmEdit.FillFieldList", "There was an unexpected error while updating the list of field names");
    }
}

CField* FarmEditFieldsTab::GetFieldSelection() const {
    // The result is the pointer stored in the selected row, or null when there is no real
    // selection.
    if (!IsFieldSelected()) return nullptr;
    return static_cast<CField*>(lstFieldNames->item(SelectedRow(lstFieldNames))->data(Qt::UserRole).value<void*>());
}

void FarmEditFieldsTab::AddDefaultFieldIfNeeded() {
    try {
        if (!m_window.Plan().GetFarm().AreFieldsDefined()) AddDefaultField();
    } catch (...) {
        Rethrow("frmFarmEdit.AddDefaultFieldIfNeeded",
                "There was a problem adding a default field to the farm if needed");
    }
}

void FarmEditFieldsTab::AddDefaultField() {
    try {
        // A field needs a tract. Without one, the error is raised and passed on by the catch
        // below.
        if (m_window.Plan().GetFarm().GetNumTracts() < 1) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.AddDefaultField",
                                        "At least one tract must be defined before fields can be added to the farm.");
        }
        std::string planName;
        std::string farmName;
        m_window.Plan().GetPlanAndFarmNames(planName, farmName);
        const FarmEditWindow::NewFieldValues defaults = m_window.NewFieldDefaults();
        const std::string fieldName = Globals::MakeNewFieldName();
        auto field = std::make_unique<CField>();
        field->SetOwner(&m_window.Plan().GetFarm());
        field->InitNewFieldData(farmName, planName, fieldName, defaults.tractName, defaults.location,
                                defaults.prevManure);
        // The plan takes ownership at AddField. The added pointer is kept only to compare with the
        // current field afterwards.
        const CField* added = field.get();
        m_window.Plan().AddField(std::move(field));
        m_newFieldNames.insert(fieldName);
        FillFieldList();
        // Selecting the last row runs lstFieldNames_Click. It first commits the field shown until
        // now, then shows the new field.
        if (lstFieldNames->count() > 0) lstFieldNames->setCurrentRow(lstFieldNames->count() - 1);
        // Shown unless the field shown until now was refused.
        if (m_window.CurrentField() == added) m_newFieldUntouched = true;
    } catch (...) {
        Rethrow("frmFarmEdit.AddDefaultField", "There was a problem adding a field to the farm");
    }
}

void FarmEditFieldsTab::cmdAddField_Click() {
    g_logFile.BeginUserAction();
    try {
        AddDefaultField();
    } catch (...) {
        ReportAndPop("frmFarmEdit.cmdAddField_Click",
                     "There was an unexpected error while adding the field to the farm.", false);
    }
}

void FarmEditFieldsTab::cmdRemField_Click() {
    g_logFile.BeginUserAction();
    try {
        CField* field = GetFieldSelection();
        if (!field) return;
        // The names are copied before removal, since RemoveField takes them while the field leaves
        // the plan.
        const std::string tractName = field->GetTractName();
        const std::string fieldName = field->GetFieldName();
        // The current field is cleared first, so edits still on screen are dropped rather than
        // committed, and InitFieldTab's reselection has nothing to commit into.
        m_window.SetCurrentField(nullptr);
        m_fieldShown = false;
        m_window.Plan().RemoveField(tractName, fieldName);
        InitFieldTab();
    } catch (...) {
        ReportAndPop("frmFarmEdit.cmdRemField_Click", "There was an unexpected error while removing the selected field",
                     false);
    }
}

void FarmEditFieldsTab::cmdPurgeFields_Click() {
    g_logFile.BeginUserAction();
    try {
        // Nothing happens unless the planner confirms.
        if (!AskSure("This will remove all defined fields. Are you sure?")) return;
        // This follows the same order as removal: forget the shown field, then empty the farm.
        // InitFieldTab then adds a default field again if a tract exists; otherwise the error is
        // popped below.
        m_window.SetCurrentField(nullptr);
        m_fieldShown = false;
        m_window.Plan().GetFarm().RemoveAllFields();
        InitFieldTab();
    } catch (...) {
        PopError("frmFarmEdit.cmdPurgeFields_Click");
    }
}
