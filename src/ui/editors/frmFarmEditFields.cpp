// The Fields tab of the farm editor: the field list, the Features sub-tab,
// the previous crop and manure, and the copy of a rotation.
#include "FarmEditSupport.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "core/TextFormat.h"
#include "core/UserDialogs.h"
#include "frmFarmEdit.h"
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
#include <QVBoxLayout>

#include <algorithm>

using Globals::g_logFile;
using namespace FarmEdit;

namespace {

void AddRow(QFormLayout* form, const char* caption, QWidget* field) {
    auto* label = new QLabel(QString::fromUtf8(caption));
    label->setBuddy(field);
    field->setAccessibleName(QString::fromUtf8(caption));
    form->addRow(label, field);
}

double ToDouble(const QLineEdit* edit) { return TextFormat::TextToDouble(Text(edit)); }

// The default analysis of a previous-manure type.
void GetDefaultManureTestData(const std::string& type, double& tkn, double& nh4, double& p2o5, double& k2o,
                              std::string& units) {
    try {
        std::string animal;
        std::string manureType;
        Globals::ConvertPrevManureToAnimalAndManureType(type, animal, manureType);
        Values::GetManureTest(animal, manureType, tkn, nh4, p2o5, k2o, units);
    } catch (...) {
        Rethrow("frmFarmEdit.GetDefaultManureTestData",
                "There was an unexpected error looking up default manure test data", {"cboPrevManureType.text", type});
    }
}

}  // namespace

QWidget* frmFarmEdit::BuildFieldsTab() {
    auto* page = new QWidget;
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
    tabFieldTabs->addTab(BuildFeaturesTab(), "Features");
    tabFieldTabs->addTab(BuildSoilsTab(), "Soils");
    tabFieldTabs->addTab(BuildSoilTestsTab(), "Soil Tests");
    tabFieldTabs->addTab(BuildCropsTab(), "Crops");
    tabFieldTabs->addTab(BuildPIndexTab(), "P-Index");
    columns->addWidget(tabFieldTabs, 3);
    ConnectSiteFactorButtons();

    // A click makes the row current before it selects it: the field is chosen
    // once the selection has followed (mouse, keys or the program alike).
    connect(lstFieldNames, &QListWidget::itemSelectionChanged, this, [this] { lstFieldNames_Click(); });
    connect(cmdAddField, &QPushButton::clicked, this, [this] { cmdAddField_Click(); });
    connect(cmdRemField, &QPushButton::clicked, this, [this] { cmdRemField_Click(); });
    connect(cmdPurgeFields, &QPushButton::clicked, this, [this] { cmdPurgeFields_Click(); });
    return page;
}

QWidget* frmFarmEdit::BuildFeaturesTab() {
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);

    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    edtFieldName = Named(new QLineEdit, "edtFieldName");
    edtFieldFSANo = Named(new QLineEdit, "edtFieldFSANo");
    cboFieldTract = Named(new QComboBox, "cboFieldTract");
    cboFieldLocation = Named(new QComboBox, "cboFieldLocation");
    edtAcres = Named(new QLineEdit, "edtAcres");
    edtUsableAcres = Named(new QLineEdit, "edtUsableAcres");
    AddRow(form, "Name:", edtFieldName);
    AddRow(form, "FSA No:", edtFieldFSANo);
    AddRow(form, "Tract:", cboFieldTract);
    AddRow(form, "Location:", cboFieldLocation);
    AddRow(form, "Acres:", edtAcres);
    AddRow(form, "Usable Acres:", edtUsableAcres);
    left->addLayout(form);
    auto* site = new QGridLayout;
    chkDrained = Named(new QCheckBox("Tile Drain"), "chkDrained");
    chkFloodPlain = Named(new QCheckBox("Flood Plain"), "chkFloodPlain");
    chkAdjToWaterways = Named(new QCheckBox("Adjacent to waterways"), "chkAdjToWaterways");
    chkIrrigated = Named(new QCheckBox("Irrigated"), "chkIrrigated");
    chkSinkHoles = Named(new QCheckBox("Sink Holes"), "chkSinkHoles");
    site->addWidget(chkDrained, 0, 0);
    site->addWidget(chkFloodPlain, 0, 1);
    site->addWidget(chkAdjToWaterways, 1, 0);
    site->addWidget(chkIrrigated, 1, 1);
    site->addWidget(chkSinkHoles, 2, 0);
    left->addLayout(site);
    auto* mode = new QFormLayout;
    cboPRemMult = Named(new QComboBox, "cboPRemMult");
    FillCombo(cboPRemMult, {"N-based", "P-based(1.0)", "P-based(1.5)", "Zero-P"});
    AddRow(mode, "P2O5 Mode:", cboPRemMult);
    left->addLayout(mode);
    auto* siteButtons = new QHBoxLayout;
    cmdP2O5Mode = Named(new QPushButton("Calculate P-Index"), "cmdP2O5Mode");
    cmdOrmekBuffers = Named(new QPushButton("ORMEK Buffers"), "cmdOrmekBuffers");
    siteButtons->addWidget(cmdP2O5Mode);
    siteButtons->addWidget(cmdOrmekBuffers);
    siteButtons->addStretch(1);
    left->addLayout(siteButtons);
    // The P2O5 mode combo and its P-index button stay out of sight.
    mode->labelForField(cboPRemMult)->hide();
    cboPRemMult->hide();
    cmdP2O5Mode->hide();
    left->addStretch(1);
    auto* bottom = new QHBoxLayout;
    cmdFieldNarrative = Named(new QPushButton("Narrative..."), "cmdFieldNarrative");
    cmdChangeField = Named(new QPushButton("Update"), "cmdChangeField");
    bottom->addWidget(cmdFieldNarrative);
    bottom->addWidget(cmdChangeField);
    bottom->addStretch(1);
    left->addLayout(bottom);
    columns->addLayout(left, 1);

    auto* manure = Named(new QGroupBox("Previous Manure"), "fraPrevManure");
    auto* manureColumn = new QVBoxLayout(manure);
    auto* manureForm = new QFormLayout;
    cboPrevManureType = Named(new QComboBox, "cboPrevManureType");
    FillCombo(cboPrevManureType, {"Poultry", "Dairy/Beef", "Swine"});
    cboPrevManureFreq = Named(new QComboBox, "cboPrevManureFreq");
    FillCombo(cboPrevManureFreq, {"continuous (4-5x)", "frequent (2-3x)", "rare (0-1x)"});
    edtPrevManureAvgRate = Named(new QLineEdit, "edtPrevManureAvgRate");
    AddRow(manureForm, "Type:", cboPrevManureType);
    AddRow(manureForm, "frequency in 5 yrs:", cboPrevManureFreq);
    auto* rate = new QWidget;
    auto* rateRow = new QHBoxLayout(rate);
    rateRow->setContentsMargins(0, 0, 0, 0);
    rateRow->addWidget(edtPrevManureAvgRate);
    rateRow->addWidget(new QLabel("wet tons or kgals /acre"));
    AddRow(manureForm, "Avg. Rate:", rate);
    edtPrevManureAvgRate->setAccessibleName("Avg. Rate:");
    manureColumn->addLayout(manureForm);
    auto* analysis = new QGridLayout;
    edtPrevTKN = Named(new QLineEdit, "edtPrevTKN");
    edtPrevNH4 = Named(new QLineEdit, "edtPrevNH4");
    edtPrevP2O5 = Named(new QLineEdit, "edtPrevP2O5");
    edtPrevK2O = Named(new QLineEdit, "edtPrevK2O");
    const std::pair<const char*, QLineEdit*> values[] = {
        {"TKN", edtPrevTKN}, {"NH4-N", edtPrevNH4}, {"P2O5", edtPrevP2O5}, {"K2O", edtPrevK2O}};
    int column = 0;
    for (const auto& [caption, edit] : values) {
        auto* label = new QLabel(caption);
        label->setBuddy(edit);
        edit->setAccessibleName(caption);
        analysis->addWidget(label, 0, column);
        analysis->addWidget(edit, 1, column);
        ++column;
    }
    manureColumn->addLayout(analysis);
    lblPrevManureUnits = Named(new QLabel("lbs nutrient per ton or kgal"), "lblPrevManureUnits");
    manureColumn->addWidget(lblPrevManureUnits);
    cmdBiosolidHistory = Named(new QPushButton("Biosolid History"), "cmdBiosolidHistory");
    auto* historyRow = new QHBoxLayout;
    historyRow->addWidget(cmdBiosolidHistory);
    historyRow->addStretch(1);
    manureColumn->addLayout(historyRow);
    manureColumn->addStretch(1);
    columns->addWidget(manure, 1);

    connect(cboFieldTract, &QComboBox::currentIndexChanged, this, [this] { cboFieldTract_Click(); });
    connect(cboFieldLocation, &QComboBox::currentIndexChanged, this, [this] { cboFieldLocation_Click(); });
    connect(cboPrevManureType, &QComboBox::currentIndexChanged, this, [this] { cboPrevManureType_Click(); });
    connect(cmdChangeField, &QPushButton::clicked, this, [this] { cmdChangeField_Click(); });
    connect(cmdFieldNarrative, &QPushButton::clicked, this, [this] { cmdFieldNarrative_Click(); });
    return page;
}

QWidget* frmFarmEdit::BuildCropsTab() {
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    m_cropsListColumn = new QVBoxLayout;
    columns->addLayout(m_cropsListColumn, 2);
    BuildCropList();

    auto* side = new QVBoxLayout;
    auto* prevCrop = Named(new QGroupBox("Previous Crop"), "fraPrevCrop");
    auto* prevForm = new QFormLayout(prevCrop);
    cboPrevCrop = Named(new QComboBox, "cboPrevCrop");
    edtPrevCropLegumePct = Named(new QLineEdit, "edtPrevCropLegumePct");
    cboPrevCropTillage = Named(new QComboBox, "cboPrevCropTillage");
    prevForm->addRow(cboPrevCrop);
    cboPrevCrop->setAccessibleName("Previous Crop");
    AddRow(prevForm, "Legume %", edtPrevCropLegumePct);
    AddRow(prevForm, "prev crop tillage:", cboPrevCropTillage);
    side->addWidget(prevCrop);
    auto* copyFrom = Named(new QGroupBox("Copy From"), "fraCopyFrom");
    auto* copyForm = new QFormLayout(copyFrom);
    cboCopyFromField = Named(new QComboBox, "cboCopyFromField");
    AddRow(copyForm, "Field", cboCopyFromField);
    cmdCopyFromField = Named(new QPushButton("Copy"), "cmdCopyFromField");
    copyForm->addRow(QString(), cmdCopyFromField);
    side->addWidget(copyFrom);
    cmdERArotType = Named(new QPushButton("View ERA Rotation Type"), "cmdERArotType");
    side->addWidget(cmdERArotType);
    side->addStretch(1);
    columns->addLayout(side, 1);

    connect(cboPrevCrop, &QComboBox::currentIndexChanged, this, [this] { cboPrevCrop_Click(); });
    connect(cmdCopyFromField, &QPushButton::clicked, this, [this] { cmdCopyFromField_Click(); });
    return page;
}

void frmFarmEdit::FillFieldList() {
    try {
        const QSignalBlocker blocker(lstFieldNames);
        lstFieldNames->clear();
        std::vector<CField*> fields;
        Plan().GetFarm().GetAllFields(fields);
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

CField* frmFarmEdit::GetFieldSelection() const {
    if (!IsFieldSelected()) return nullptr;
    return static_cast<CField*>(lstFieldNames->item(SelectedRow(lstFieldNames))->data(Qt::UserRole).value<void*>());
}

void frmFarmEdit::InitFieldFeaturesTab() {
    try {
        edtFieldName->clear();
        edtFieldFSANo->clear();
        edtAcres->clear();
        edtUsableAcres->clear();
        std::vector<std::string> tracts;
        std::int32_t count = 0;
        Plan().GetTractNames(tracts, count);
        tracts.resize(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
        FillCombo(cboFieldTract, tracts);
        std::string tractName;
        int index = -1;
        if (GetTractSelection(tractName, index)) Globals::SelectComboboxItem(*cboFieldTract, tractName);
        if (!Text(cboTractLocation).empty()) Globals::SelectComboboxItem(*cboFieldLocation, Text(cboTractLocation));
        for (QCheckBox* box : {chkDrained, chkFloodPlain, chkAdjToWaterways, chkIrrigated, chkSinkHoles}) {
            box->setChecked(false);
        }
    } catch (...) {
        Rethrow("frmFarmEdit.InitFieldFeaturesTab",
                "There was an unexpected error while initializing the field edit tab area");
    }
}

void frmFarmEdit::AddDefaultFieldIfNeeded() {
    try {
        if (!Plan().GetFarm().AreFieldsDefined()) AddDefaultField();
    } catch (...) {
        Rethrow("frmFarmEdit.AddDefaultFieldIfNeeded",
                "There was a problem adding a default field to the farm if needed");
    }
}

std::string frmFarmEdit::PickDefaultTractNameForNewField() const {
    try {
        if (cboFieldTract->currentIndex() >= 0) return Text(cboFieldTract);
        if (cboFieldTract->count() > 0) return cboFieldTract->itemText(0).toStdString();
        return {};
    } catch (...) {
        Rethrow("frmFarmEdit.PickDefaultTractNameForNewField",
                "There was an unexpected error choosing a default tract for the new field");
    }
}

void frmFarmEdit::AddDefaultField() {
    try {
        if (Plan().GetFarm().GetNumTracts() < 1) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.AddDefaultField",
                                        "At least one tract must be defined before fields can be added to the farm.");
        }
        std::string planName;
        std::string farmName;
        Plan().GetPlanAndFarmNames(planName, farmName);
        const std::string tractName = PickDefaultTractNameForNewField();
        const std::string fieldName = Globals::MakeNewFieldName();
        auto field = std::make_unique<CField>();
        field->SetOwner(&Plan().GetFarm());
        field->InitNewFieldData(farmName, planName, fieldName, tractName, Text(cboFieldLocation), m_prevManure.data);
        Plan().AddField(std::move(field));
        FillFieldList();
        if (lstFieldNames->count() > 0) lstFieldNames->setCurrentRow(lstFieldNames->count() - 1);
    } catch (...) {
        Rethrow("frmFarmEdit.AddDefaultField", "There was a problem adding a field to the farm");
    }
}

void frmFarmEdit::cmdAddField_Click() {
    g_logFile.BeginUserAction();
    try {
        AddDefaultField();
    } catch (...) {
        ReportAndPop("frmFarmEdit.cmdAddField_Click",
                     "There was an unexpected error while adding the field to the farm.", false);
    }
}

void frmFarmEdit::UpdateFieldFeaturesTab() {
    try {
        if (!m_curField) return;
        const FieldData data = m_curField->GetData();
        SetText(edtFieldName, data.fieldName);
        SetText(edtFieldFSANo, data.fieldNumber);
        Globals::SelectComboboxItem(*cboFieldTract, data.tractName);
        m_locationWarning = false;
        Globals::SelectComboboxItem(*cboFieldLocation, data.location);
        m_locationWarning = true;
        SetText(edtAcres, TextFormat::NumberToText(data.acres));
        SetText(edtUsableAcres, TextFormat::NumberToText(data.usableAcres));
        Globals::SetCheckBoxState(*chkDrained, data.artificiallyDrained);
        Globals::SetCheckBoxState(*chkFloodPlain, data.floodPlain);
        Globals::SetCheckBoxState(*chkAdjToWaterways, data.adjacentToWaterways);
        Globals::SetCheckBoxState(*chkIrrigated, data.irrigated);
        Globals::SetCheckBoxState(*chkSinkHoles, data.sinkHoles);
        {
            // Showing a field keeps its own analysis.
            const QSignalBlocker blocker(cboPrevManureType);
            Globals::SelectComboboxItem(*cboPrevManureType, data.prevManure.type);
        }
        SetText(edtPrevManureAvgRate, TextFormat::NumberToText(data.prevManure.rate));
        Globals::SelectComboboxItem(*cboPrevManureFreq, data.prevManure.freq);
        ShowPrevManureTest(data.prevManure.tkn, data.prevManure.nh4, data.prevManure.p2o5, data.prevManure.k2o,
                           "lbs per ton or kgal");
    } catch (...) {
        m_locationWarning = true;
        Rethrow("frmFarmEdit.UpdateFieldFeaturesTab",
                "There was an unexpected error while updating the displayed field features");
    }
}

void frmFarmEdit::cboFieldTract_Click() {
    g_logFile.BeginUserAction();
    try {
        if (!m_tractToLocation || Text(cboFieldTract).empty()) return;
        const CTract* tract = Plan().GetFarm().GetTract(Text(cboFieldTract));
        if (!tract) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cboFieldTract_Click",
                                        "Could not find tract named " + Text(cboFieldTract));
        }
        Globals::SelectComboboxItem(*cboFieldLocation, tract->GetLocation());
    } catch (...) {
        PopError("frmFarmEdit.cboFieldTract_Click");
    }
}

void frmFarmEdit::cboFieldLocation_Click() {
    g_logFile.BeginUserAction();
    try {
        if (m_locationWarning && IsFieldSelected() && m_curField && !m_curField->Soils().empty()) {
            UserDialogs::Current().ShowMessage("Changing the fields location will reset field soils!", "Warning",
                                               MsgIcon::Information);
        }
    } catch (...) {
        ReportAndPop("frmFarmEdit.cboFieldLocation_Click", "There was a problem selecting the field location", false);
    }
}

void frmFarmEdit::edtAcres_LostFocus() {
    const std::string usable = Text(edtUsableAcres);
    if (usable.empty() || usable == "0") edtUsableAcres->setText(edtAcres->text());
}

void frmFarmEdit::ValidateFeatureUserInputs() {
    constexpr const char* kProc = "frmFarmEdit.ValidateFeatureUserInputs";
    try {
        if (!Globals::IsTextEntered(Text(edtFieldName))) Refuse(edtFieldName, kProc, "The field name cannot be blank.");
        if (!Globals::IsTextEntered(Text(edtFieldFSANo))) {
            Refuse(edtFieldFSANo, kProc, "The field FSA number cannot be blank.");
        }
        if (!Globals::IsTextEntered(Text(cboFieldTract))) Refuse(cboFieldTract, kProc, "You must select a tract name.");
        if (!Globals::IsTextEntered(Text(cboFieldLocation)))
            Refuse(cboFieldLocation, kProc, "You must select a county.");
        if (!Globals::IsPositiveNumber(Text(edtAcres))) {
            Refuse(edtAcres, kProc, "The acres must be a number greater than zero.");
        }
        if (!Globals::IsPositiveNumber(Text(edtUsableAcres))) {
            Refuse(edtUsableAcres, kProc, "Usable acres must be a number greater than zero.");
        }
        if (ToDouble(edtUsableAcres) > ToDouble(edtAcres)) {
            Refuse(edtUsableAcres, kProc, "Usable acres must be less than or equal to total acres.");
        }
        if (!Globals::IsTextEntered(Text(cboPrevManureType))) {
            Refuse(cboPrevManureType, kProc, "You must select a previous manure type.");
        }
        if (!Globals::IsNonNegativeNumber(Text(edtPrevManureAvgRate))) {
            Refuse(edtPrevManureAvgRate, kProc,
                   "The previous manure rate must be numeric and greater than or equal to zero.");
        }
        if (!Globals::IsTextEntered(Text(cboPrevManureFreq))) {
            Refuse(cboPrevManureFreq, kProc, "You must select a previous manure frequency.");
        }
        const std::pair<QLineEdit*, const char*> analysis[] = {
            {edtPrevTKN, "The previous manure TKN must be a number greater than or equal to zero."},
            {edtPrevNH4, "The previous manure NH4-N must be a number greater than or equal to zero."},
            {edtPrevP2O5, "The previous manure P2O5 must be a number greater than or equal to zero."},
            {edtPrevK2O, "The previous manure K2O must be a number greater than or equal to zero."}};
        for (const auto& [edit, message] : analysis) {
            if (!Globals::IsNonNegativeNumber(Text(edit))) Refuse(edit, kProc, message);
        }
        if (!Globals::IsTextEntered(Text(cboPrevCrop))) Refuse(cboPrevCrop, kProc, "A previous crop must be selected.");
        if (!Globals::IsNonNegativeNumber(Text(edtPrevCropLegumePct))) {
            Refuse(edtPrevCropLegumePct, kProc,
                   "The previous crop legume percent must be a number greater than or equal zero.");
        }
        // A field may not take the tract and name of another field.
        if (m_curField) {
            const CField* other = Plan().GetField(Text(cboFieldTract), Text(edtFieldName));
            if (other && other != m_curField) {
                Refuse(edtFieldName, kProc,
                       "There is already a field named " + Text(cboFieldTract) + ":" + Text(edtFieldName) +
                           " defined for this farm. New fields must have unique names.");
            }
        }
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while validating field feature user inputs");
    }
}

void frmFarmEdit::SetCurrentFieldData() {
    try {
        if (!m_curField) return;
        std::string planName;
        std::string farmName;
        Plan().GetPlanAndFarmNames(planName, farmName);
        const bool locationChanged = Text(cboFieldLocation) != m_curField->GetLocation();
        if (locationChanged) m_curField->RemoveAllSoils();
        FieldData data = m_curField->GetData();
        data.fieldName = Text(edtFieldName);
        data.fieldNumber = Text(edtFieldFSANo);
        data.farmName = farmName;
        data.planName = planName;
        data.tractName = Text(cboFieldTract);
        data.location = Text(cboFieldLocation);
        data.acres = ToDouble(edtAcres);
        data.usableAcres = ToDouble(edtUsableAcres);
        data.artificiallyDrained = chkDrained->checkState() != Qt::Unchecked;
        data.floodPlain = chkFloodPlain->checkState() != Qt::Unchecked;
        data.adjacentToWaterways = chkAdjToWaterways->checkState() != Qt::Unchecked;
        data.irrigated = chkIrrigated->checkState() != Qt::Unchecked;
        data.sinkHoles = chkSinkHoles->checkState() != Qt::Unchecked;
        data.prevManure.type = Text(cboPrevManureType);
        data.prevManure.rate = ToDouble(edtPrevManureAvgRate);
        data.prevManure.freq = Text(cboPrevManureFreq);
        data.prevManure.tkn = ToDouble(edtPrevTKN);
        data.prevManure.nh4 = ToDouble(edtPrevNH4);
        data.prevManure.p2o5 = ToDouble(edtPrevP2O5);
        data.prevManure.k2o = ToDouble(edtPrevK2O);
        data.prevCropName = Text(cboPrevCrop);
        data.prevCropLegumePct = ToDouble(edtPrevCropLegumePct);
        data.prevCropTillage = Text(cboPrevCropTillage);
        m_curField->SetData(data);
        if (locationChanged) UpdateFieldSoilsTab();
    } catch (...) {
        Rethrow("frmFarmEdit.SetCurrentFieldData",
                "There was an unexpected error while updating the current field's data");
    }
}

void frmFarmEdit::cmdRemField_Click() {
    g_logFile.BeginUserAction();
    try {
        CField* field = GetFieldSelection();
        if (!field) return;
        const std::string tractName = field->GetTractName();
        const std::string fieldName = field->GetFieldName();
        m_curField = nullptr;
        m_fieldShown = false;
        Plan().RemoveField(tractName, fieldName);
        InitFieldTab();
    } catch (...) {
        ReportAndPop("frmFarmEdit.cmdRemField_Click", "There was an unexpected error while removing the selected field",
                     false);
    }
}

void frmFarmEdit::cmdPurgeFields_Click() {
    g_logFile.BeginUserAction();
    try {
        if (Globals::AskYesNo("This will remove all defined fields. Are you sure?", "Are you sure?") !=
            static_cast<int>(MsgAnswer::Yes)) {
            return;
        }
        m_curField = nullptr;
        m_fieldShown = false;
        Plan().GetFarm().RemoveAllFields();
        InitFieldTab();
    } catch (...) {
        PopError("frmFarmEdit.cmdPurgeFields_Click");
    }
}

void frmFarmEdit::FillCopyFromFieldCombo() {
    try {
        std::vector<std::string> names;
        std::int32_t count = 0;
        Plan().GetAllFieldNames(names, count);
        names.resize(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
        FillCombo(cboCopyFromField, names);
        // Each entry maps to its field.
        std::vector<CField*> fields;
        Plan().GetFarm().GetAllFields(fields);
        for (int i = 0; i < cboCopyFromField->count() && i < static_cast<int>(fields.size()); ++i) {
            cboCopyFromField->setItemData(i,
                                          QVariant::fromValue(static_cast<void*>(fields[static_cast<std::size_t>(i)])));
        }
    } catch (...) {
        Rethrow("frmFarmEdit.FillCopyFromFieldCombo",
                "There was an unexpected error while setting  copy from field choices");
    }
}

void frmFarmEdit::cmdCopyFromField_Click() {
    g_logFile.BeginUserAction();
    const std::string chosen = Text(cboCopyFromField);
    try {
        if (chosen.empty() || cboCopyFromField->currentIndex() < 0) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cmdCopyFromField_Click",
                                        "A field must be selected to copy the rotaion from.");
        }
        auto* source = static_cast<CField*>(cboCopyFromField->currentData().value<void*>());
        std::vector<CField*> fields;
        Plan().GetFarm().GetAllFields(fields);
        if (!source || std::find(fields.begin(), fields.end(), source) == fields.end()) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cmdCopyFromField_Click",
                                        "No field named " + chosen + " was found to copy from.");
        }
        if (!m_curField) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cmdCopyFromField_Click", "There is no field selected.");
        }
        auto rotation = source->GetCopyOfRotation();
        m_curField->ReplaceRotation(&rotation);
        FillCropList();
    } catch (...) {
        ReportAndPop("frmFarmEdit.cmdCopyFromField_Click",
                     "There was a problem copying the crop rotation from field " + chosen, false);
    }
}

void frmFarmEdit::cmdFieldNarrative_Click() {
    g_logFile.BeginUserAction();
    try {
        if (!m_curField) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cmdFieldNarrative_Click",
                                        "A field must be selected to edit its narrative.");
        }
        if (GetOpeners().fieldNarrative) GetOpeners().fieldNarrative(*m_curField);
    } catch (...) {
        ReportAndPop("frmFarmEdit.cmdFieldNarrative_Click", "There was a problem editing the field narrative", false);
    }
}

// Previous crop and previous manure.

void frmFarmEdit::FillPrevCropCombo() {
    try {
        std::vector<std::string> names;
        std::int32_t count = 0;
        Values::GetCropNames(names, count);
        names.resize(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
        std::vector<std::string> crops = {"None"};
        for (const std::string& name : names) {
            if (name != "Fallow" && !Globals::IsDoubleCrop(name)) crops.push_back(name);
        }
        FillCombo(cboPrevCrop, crops);
        std::vector<std::string> tillages;
        std::int32_t numTillages = 0;
        if (Globals::g_valuesDb) Globals::g_valuesDb->GetTillages(tillages, numTillages);
        tillages.resize(static_cast<std::size_t>(std::max<std::int32_t>(numTillages, 0)));
        FillCombo(cboPrevCropTillage, tillages);
        const QSignalBlocker blocker(cboPrevCrop);
        Globals::SelectComboboxItem(*cboPrevCrop, "None");
        Globals::SelectComboboxItem(*cboPrevCropTillage, "Tilled");
    } catch (...) {
        Rethrow("frmFarmEdit.FillPrevCropCombo",
                "There was an unexpected error while setting previous crop selection choices");
    }
}

void frmFarmEdit::SetPrevCropInputs() {
    try {
        if (!m_curField) return;
        std::string name;
        double legumePct = 0;
        std::string tillage;
        m_curField->GetPreviousCropData(name, legumePct, tillage);
        {
            // Showing the stored previous crop is no choice of the user's.
            const QSignalBlocker blocker(cboPrevCrop);
            Globals::SelectComboboxItem(*cboPrevCrop, name);
        }
        SetText(edtPrevCropLegumePct, TextFormat::NumberToText(legumePct));
        Globals::SelectComboboxItem(*cboPrevCropTillage, tillage);
    } catch (...) {
        Rethrow("frmFarmEdit.SetPrevCropInputs",
                "There was an unexpected error while updating the previous crop information on the crops edit tab");
    }
}

void frmFarmEdit::cboPrevCrop_Click() {
    g_logFile.BeginUserAction();
    try {
        const std::string crop = Text(cboPrevCrop);
        if (crop.empty()) return;
        SetText(edtPrevCropLegumePct, TextFormat::Format(Globals::GetLegumePct(crop), "##0"));
        UpdateSelectedField();
    } catch (...) {
        PopError("frmFarmEdit.cboPrevCrop_Click");
    }
}

std::string frmFarmEdit::PickDefaultPrevManureType() const {
    try {
        if (cboPrevManureType->count() == 0) {
            g_logFile.RaiseRunTimeError(
                "frmFarmEdit.PickDefaultPrevManureType",
                "Cannot pick a default previous field manure type because there are no choices in the list.");
        }
        if (cboPrevManureType->currentIndex() >= 0) return Text(cboPrevManureType);
        return cboPrevManureType->itemText(0).toStdString();
    } catch (...) {
        Rethrow("frmFarmEdit.PickDefaultPrevManureType",
                "There was an unexpected error trying to pick a default previous field manure type");
    }
}

void frmFarmEdit::SetPrevManureDefaults() {
    m_prevManure = {};
    m_prevManure.data.type = PickDefaultPrevManureType();
    m_prevManure.data.freq = "rare (0-1x)";
    m_prevManure.data.rate = 0;
    GetDefaultManureTestData(m_prevManure.data.type, m_prevManure.data.tkn, m_prevManure.data.nh4,
                             m_prevManure.data.p2o5, m_prevManure.data.k2o, m_prevManure.units);
}

void frmFarmEdit::ShowPrevManureTest(double tkn, double nh4, double p2o5, double k2o, const std::string& units) {
    SetText(edtPrevTKN, TextFormat::Format(tkn, "###0.00"));
    SetText(edtPrevNH4, TextFormat::Format(nh4, "###0.00"));
    SetText(edtPrevP2O5, TextFormat::Format(p2o5, "###0.00"));
    SetText(edtPrevK2O, TextFormat::Format(k2o, "###0.00"));
    SetText(lblPrevManureUnits, units);
}

void frmFarmEdit::cboPrevManureType_Click() {
    g_logFile.BeginUserAction();
    try {
        const std::string type = Text(cboPrevManureType);
        if (type.empty()) return;
        double tkn = 0;
        double nh4 = 0;
        double p2o5 = 0;
        double k2o = 0;
        std::string units;
        GetDefaultManureTestData(type, tkn, nh4, p2o5, k2o, units);
        ShowPrevManureTest(tkn, nh4, p2o5, k2o, units);
    } catch (...) {
        ReportAndPop("frmFarmEdit.cboPrevManureType_Click", "There was an unexpected error", false);
    }
}

void frmFarmEdit::UpdateDefaultPrevManure() {
    try {
        m_prevManure.data.type = Text(cboPrevManureType);
        m_prevManure.data.freq = Text(cboPrevManureFreq);
        m_prevManure.data.rate = ToDouble(edtPrevManureAvgRate);
        m_prevManure.data.tkn = ToDouble(edtPrevTKN);
        m_prevManure.data.nh4 = ToDouble(edtPrevNH4);
        m_prevManure.data.p2o5 = ToDouble(edtPrevP2O5);
        m_prevManure.data.k2o = ToDouble(edtPrevK2O);
        m_prevManure.units = lblPrevManureUnits->text().toStdString();
    } catch (...) {
        Rethrow("frmFarmEdit.UpdateDefaultPrevManure",
                "There was an unexpected error while updating the default previous manure data");
    }
}
