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
#include "frmFarmEdit.h"
#include "frmFarmEditCrops.h"
#include "frmFarmEditFeatures.h"
#include "frmFarmEditPIndex.h"
#include "frmFarmEditSoilTests.h"
#include "frmFarmEditSoils.h"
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

FarmEditFieldsTab::FarmEditFieldsTab(frmFarmEdit& window) : m_window(window) {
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
    m_window.featuresTab = new FarmEditFeaturesTab(m_window);
    tabFieldTabs->addTab(m_window.featuresTab, "Features");
    m_window.soilsTab = new FarmEditSoilsTab(m_window);
    tabFieldTabs->addTab(m_window.soilsTab, "Soils");
    m_window.soilTestsTab = new FarmEditSoilTestsTab(m_window);
    tabFieldTabs->addTab(m_window.soilTestsTab, "Soil Tests");
    m_window.cropsTab = new FarmEditCropsTab(m_window);
    tabFieldTabs->addTab(m_window.cropsTab, "Crops");
    m_window.pIndexTab = new FarmEditPIndexTab(m_window);
    tabFieldTabs->addTab(m_window.pIndexTab, "P-Index");
    columns->addWidget(tabFieldTabs, 3);

    // A click makes the row current before it selects it: the field is chosen
    // once the selection has followed (mouse, keys or the program alike).
    connect(lstFieldNames, &QListWidget::itemSelectionChanged, this, [this] { lstFieldNames_Click(); });
    connect(cmdAddField, &QPushButton::clicked, this, [this] { cmdAddField_Click(); });
    connect(cmdRemField, &QPushButton::clicked, this, [this] { cmdRemField_Click(); });
    connect(cmdPurgeFields, &QPushButton::clicked, this, [this] { cmdPurgeFields_Click(); });
    connect(tabFieldTabs, &QTabWidget::currentChanged, this, [this](int tab) { tabFieldTabs_Click(tab); });
    WatchFormEdits();
}

void FarmEditFieldsTab::WatchFormEdits() {
    // These signals come only from the planner's typing and choosing, never
    // from the window putting a field on screen.
    const auto edited = [this] { m_window.m_newFieldUntouched = false; };
    const FarmEditFeaturesTab& features = *m_window.featuresTab;
    const FarmEditCropsTab& crops = *m_window.cropsTab;
    for (QLineEdit* edit : {features.edtFieldName, features.edtFieldFSANo, features.edtAcres, features.edtUsableAcres,
                            features.edtPrevManureAvgRate, features.edtPrevTKN, features.edtPrevNH4,
                            features.edtPrevP2O5, features.edtPrevK2O, crops.edtPrevCropLegumePct}) {
        connect(edit, &QLineEdit::textEdited, this, edited);
    }
    for (QComboBox* combo : {features.cboFieldTract, features.cboFieldLocation, features.cboPrevManureType,
                             features.cboPrevManureFreq, crops.cboPrevCrop, crops.cboPrevCropTillage}) {
        connect(combo, &QComboBox::activated, this, edited);
    }
    for (QCheckBox* box : {features.chkDrained, features.chkFloodPlain, features.chkAdjToWaterways,
                           features.chkIrrigated, features.chkSinkHoles}) {
        connect(box, &QCheckBox::clicked, this, edited);
    }
}

void FarmEditFieldsTab::tabFieldTabs_Click(int newTab) {
    g_logFile.BeginUserAction();
    try {
        if (newTab != frmFarmEdit::kFeaturesTab && !IsFieldSelected()) {
            UserDialogs::Current().ShowMessage("A field must be selected before you can view the " +
                                                   tabFieldTabs->tabText(newTab).toStdString() + " edit tab.",
                                               "Sorry", MsgIcon::Information);
            tabFieldTabs->setCurrentIndex(frmFarmEdit::kFeaturesTab);
            return;
        }
        // A new field the planner has not edited yet waits for Update, OK or
        // the leaving of the Fields tab to be checked.
        if (!m_window.m_newFieldUntouched) UpdateSelectedField();
        switch (newTab) {
            case frmFarmEdit::kFeaturesTab:
                m_window.featuresTab->edtFieldName->setFocus();
                break;
            case frmFarmEdit::kSoilsTab:
                m_window.soilsTab->lstSoils->setFocus();
                break;
            case frmFarmEdit::kSoilTestsTab:
                m_window.soilTestsTab->lstSoilTests->setFocus();
                break;
            case frmFarmEdit::kCropsTab:
                m_window.cropsTab->cboPrevCrop->setFocus();
                m_window.cropsTab->FillCopyFromFieldCombo();
                break;
            default:
                break;
        }
    } catch (...) {
        ReportAndPop("frmFarmEdit.tabFieldTabs_Click", "There was an unexpected error while switching field edit tabs",
                     false);
    }
}

bool FarmEditFieldsTab::IsFieldSelected() const {
    const int row = SelectedRow(lstFieldNames);
    return row >= 0 && Globals::IsTextEntered(lstFieldNames->item(row)->text().toStdString());
}

void FarmEditFieldsTab::lstFieldNames_Click() {
    if (m_window.m_fieldListGuard) return;
    g_logFile.BeginUserAction();
    CField* field = nullptr;
    try {
        field = GetFieldSelection();
        if (!field) return;
        // The field shown until now takes what is on screen; choosing the
        // field already shown commits nothing.
        if (m_window.m_curField && m_window.m_fieldShown && field != m_window.m_curField) UpdateSelectedField();
    } catch (...) {
        ReselectCurField();
        PopError("frmFarmEdit.lstFieldNames_Click");
        return;
    }
    try {
        if (field != m_window.m_curField) m_window.m_newFieldUntouched = false;
        m_window.m_curField = field;
        m_window.m_fieldListGuard = true;
        SelectCurField();
        m_window.m_fieldListGuard = false;
        m_window.m_tractToLocation = false;
        UpdateFieldEditTabs();
        m_window.m_tractToLocation = true;
        m_window.m_fieldShown = true;
    } catch (...) {
        m_window.m_fieldListGuard = false;
        m_window.m_tractToLocation = true;
        ReportAndPop("frmFarmEdit.lstFieldNames_Click",
                     "Failed to find field " + (field ? field->GetFieldName() : std::string()) + " in the farm.",
                     false);
    }
}

int FarmEditFieldsTab::CurFieldRow() const {
    if (!m_window.m_curField) return -1;
    for (int row = 0; row < lstFieldNames->count(); ++row) {
        if (lstFieldNames->item(row)->data(Qt::UserRole).value<void*>() == m_window.m_curField) return row;
    }
    return -1;
}

void FarmEditFieldsTab::ReselectCurField() {
    const int row = CurFieldRow();
    if (row < 0) return;
    m_window.m_fieldListGuard = true;
    lstFieldNames->setCurrentRow(row);
    m_window.m_fieldListGuard = false;
}

void FarmEditFieldsTab::SelectCurField() {
    try {
        if (!m_window.m_curField) return;
        const int row = CurFieldRow();
        if (row >= 0) {
            lstFieldNames->setCurrentRow(row);
            return;
        }
        g_logFile.RaiseRunTimeError(
            "frmFarmEdit.SelectCurField",
            "Field " + m_window.m_curField->GetFieldAndTractName() + " is not in the field names list.");
    } catch (...) {
        Rethrow("frmFarmEdit.SelectCurField", "There was a problem selecting the current field in the list");
    }
}

void FarmEditFieldsTab::UpdateSelectedField() {
    try {
        if (!IsFieldSelected() || !m_window.m_curField) return;
        m_window.featuresTab->ValidateFeatureUserInputs();
        m_window.featuresTab->SetCurrentFieldData();
        m_window.featuresTab->UpdateDefaultPrevManure();
        FillFieldList();
        m_window.m_fieldListGuard = true;
        SelectCurField();
        m_window.m_fieldListGuard = false;
    } catch (...) {
        m_window.m_fieldListGuard = false;
        Rethrow("frmFarmEdit.UpdateSelectedField", "There was a problem updating the field");
    }
}

void FarmEditFieldsTab::UpdateFieldEditTabs() {
    try {
        m_window.featuresTab->UpdateFieldFeaturesTab();
        m_window.soilsTab->UpdateFieldSoilsTab();
        m_window.soilTestsTab->UpdateFieldSoilTestsTab();
        m_window.cropsTab->UpdateFieldCropsTab();
        m_window.pIndexTab->UpdateFieldPITab();
    } catch (...) {
        Rethrow("frmFarmEdit.UpdateFieldEditTabs", "There was an unexpected error while updating the field edit tabs");
    }
}

void FarmEditFieldsTab::InitFieldTab() {
    try {
        // The inputs are cleared, so no field is shown any more.
        m_window.m_curField = nullptr;
        m_window.m_fieldShown = false;
        m_window.m_newFieldUntouched = false;
        m_window.featuresTab->InitFieldFeaturesTab();
        AddDefaultFieldIfNeeded();
        FillFieldList();
        m_window.soilsTab->InitFieldSoilsTab();
        m_window.soilTestsTab->InitFieldSoilTestTab();
        m_window.cropsTab->InitFieldCropsTab();
        if (lstFieldNames->count() > 0) lstFieldNames->setCurrentRow(0);
    } catch (...) {
        Rethrow("frmFarmEdit.InitFieldTab", "There was an unexpected error while initializing the field edit tab");
    }
}

void FarmEditFieldsTab::FillFieldList() {
    try {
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
        if (m_window.Plan().GetFarm().GetNumTracts() < 1) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.AddDefaultField",
                                        "At least one tract must be defined before fields can be added to the farm.");
        }
        std::string planName;
        std::string farmName;
        m_window.Plan().GetPlanAndFarmNames(planName, farmName);
        const std::string tractName = m_window.featuresTab->PickDefaultTractNameForNewField();
        const std::string fieldName = Globals::MakeNewFieldName();
        auto field = std::make_unique<CField>();
        field->SetOwner(&m_window.Plan().GetFarm());
        field->InitNewFieldData(farmName, planName, fieldName, tractName, Text(m_window.featuresTab->cboFieldLocation),
                                m_window.m_prevManure.data);
        const CField* added = field.get();
        m_window.Plan().AddField(std::move(field));
        FillFieldList();
        if (lstFieldNames->count() > 0) lstFieldNames->setCurrentRow(lstFieldNames->count() - 1);
        // Shown unless the field shown until now was refused.
        if (m_window.m_curField == added) m_window.m_newFieldUntouched = true;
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
        const std::string tractName = field->GetTractName();
        const std::string fieldName = field->GetFieldName();
        m_window.m_curField = nullptr;
        m_window.m_fieldShown = false;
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
        if (Globals::AskYesNo("This will remove all defined fields. Are you sure?", "Are you sure?") !=
            static_cast<int>(MsgAnswer::Yes)) {
            return;
        }
        m_window.m_curField = nullptr;
        m_window.m_fieldShown = false;
        m_window.Plan().GetFarm().RemoveAllFields();
        InitFieldTab();
    } catch (...) {
        PopError("frmFarmEdit.cmdPurgeFields_Click");
    }
}
