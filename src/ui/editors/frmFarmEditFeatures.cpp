// The Features sub-tab of the farm editor: the field's features and its
// previous manure.
#include "frmFarmEditFeatures.h"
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
#include "ui/editors/frmBioHist.h"
#include "ui/editors/frmOrmekBuff.h"
#include "ui/editors/frmPIndex.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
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

// Parses a line edit's text with TextFormat::TextToDouble; used for acres and the previous-manure
// boxes.
double ToDouble(const QLineEdit* edit) { return TextFormat::TextToDouble(Text(edit)); }

// The default analysis of a previous-manure type.
void GetDefaultManureTestData(const std::string& type, double& tkn, double& nh4, double& p2o5, double& k2o,
                              std::string& units) {
    // Splits the previous-manure type into an animal and a manure type, then looks up the default
    // test for that pair. All results come back through the reference parameters, and a failure is
    // rethrown with the type text attached as context.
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

// Builds two equal columns: field identity, site flags and action buttons on the left, the
// previous-manure group on the right. It then wires the handlers and routes every planner edit to
// FieldFormEdited.
FarmEditFeaturesTab::FarmEditFeaturesTab(FarmEditWindow& window) : FarmEditTab(window) {
    QWidget* page = this;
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
    // Items of the P2O5 mode combo; cmdP2O5Mode_Click selects the field's removal mode among them
    // after the P-index dialog is accepted.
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
    // Type names handed to GetDefaultManureTestData, which turns each one into an animal and
    // manure type for the default analysis.
    FillCombo(cboPrevManureType, {"Poultry", "Dairy/Beef", "Swine"});
    cboPrevManureFreq = Named(new QComboBox, "cboPrevManureFreq");
    // Frequency texts; SetPrevManureDefaults stores "rare (0-1x)" by this exact string.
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
    // The rate box sits inside a wrapper widget with its units caption, so it is given the row
    // caption as its accessible name directly.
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
    // Each analysis caption goes above its box in the same grid column, so column k of row 0
    // labels column k of row 1.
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

    // Selecting a tract can move the county to that tract's county; selecting a county can warn
    // about soils; selecting a manure type loads its default analysis.
    connect(cboFieldTract, &QComboBox::currentIndexChanged, this, [this] { cboFieldTract_Click(); });
    connect(cboFieldLocation, &QComboBox::currentIndexChanged, this, [this] { cboFieldLocation_Click(); });
    connect(cboPrevManureType, &QComboBox::currentIndexChanged, this, [this] { cboPrevManureType_Click(); });
    // OnClicks connects each button's click to the matching member handler.
    OnClicks(this, {{cmdChangeField, &FarmEditFeaturesTab::cmdChangeField_Click},
                    {cmdFieldNarrative, &FarmEditFeaturesTab::cmdFieldNarrative_Click},
                    {cmdP2O5Mode, &FarmEditFeaturesTab::cmdP2O5Mode_Click},
                    {cmdOrmekBuffers, &FarmEditFeaturesTab::cmdOrmekBuffers_Click},
                    {cmdBiosolidHistory, &FarmEditFeaturesTab::cmdBiosolidHistory_Click}});
    // Leaving the acres box may copy acres into usable acres; see edtAcres_LostFocus.
    m_window.OnLeave(*edtAcres, [this] { edtAcres_LostFocus(); });
    // eventFilter below sees the name box's focus and mouse events before the box handles them.
    edtFieldName->installEventFilter(this);
    // These signals come only from the planner's typing and choosing, never
    // from the window putting a field on screen.
    const auto edited = [this] { m_window.FieldFormEdited(); };
    for (QLineEdit* edit : {edtFieldName, edtFieldFSANo, edtAcres, edtUsableAcres, edtPrevManureAvgRate, edtPrevTKN,
                            edtPrevNH4, edtPrevP2O5, edtPrevK2O}) {
        connect(edit, &QLineEdit::textEdited, this, edited);
    }
    for (QComboBox* combo : {cboFieldTract, cboFieldLocation, cboPrevManureType, cboPrevManureFreq}) {
        connect(combo, &QComboBox::activated, this, edited);
    }
    for (QCheckBox* box : {chkDrained, chkFloodPlain, chkAdjToWaterways, chkIrrigated, chkSinkHoles}) {
        connect(box, &QCheckBox::clicked, this, edited);
    }
}

// A new field's made-up name is selected when its box takes the focus, so
// that typing replaces it.
bool FarmEditFeaturesTab::eventFilter(QObject* watched, QEvent* event) {
    // Events for any other watched object go to the base filter unchanged.
    if (watched != edtFieldName) return FarmEditTab::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::FocusIn: {
            // The flag is reset on every focus gain, so a stale flag from an earlier click cannot
            // select text later.
            m_selectNameOnRelease = false;
            // Only a made-up name for a new field is selected; a real name keeps the cursor
            // wherever it lands.
            if (!m_window.IsNewFieldName(Text(edtFieldName))) break;
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // A click puts the cursor where it presses, after the focus.
            if (reason == Qt::MouseFocusReason) {
                m_selectNameOnRelease = true;
            } else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                edtFieldName->selectAll();
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            // A selection the planner dragged out is kept; a plain click gets the whole name
            // selected on release.
            if (m_selectNameOnRelease && !edtFieldName->hasSelectedText()) edtFieldName->selectAll();
            m_selectNameOnRelease = false;
            break;
        case QEvent::FocusOut:
            m_selectNameOnRelease = false;
            break;
        default:
            break;
    }
    // Returning false lets the line edit handle every event as usual; the filter only adds the
    // selection.
    return false;
}

// The Update button: the window commits the field on screen, and any failure is shown by PopError.
void FarmEditFeaturesTab::cmdChangeField_Click() {
    g_logFile.BeginUserAction();
    try {
        m_window.CommitField();
    } catch (...) {
        PopError("frmFarmEdit.cmdChangeField_Click");
    }
}

// Resets the page for a new field. It clears the text boxes, reloads the tract list from the plan,
// selects the window's chosen tract and its county, and clears the site flags.
void FarmEditFeaturesTab::InitFieldFeaturesTab() {
    try {
        edtFieldName->clear();
        edtFieldFSANo->clear();
        edtAcres->clear();
        edtUsableAcres->clear();
        std::vector<std::string> tracts;
        std::int32_t count = 0;
        m_window.Plan().GetTractNames(tracts, count);
        // count says how many tract names are valid, and a negative count empties the list; for
        // example, count 2 with three names keeps the first two.
        tracts.resize(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
        // Refilling fires cboFieldTract_Click, which may set the county from the tract; the shown
        // tract location selected below, when not empty, then wins.
        FillCombo(cboFieldTract, tracts);
        if (const std::optional<std::string> tract = m_window.SelectedTract())
            Globals::SelectComboboxItem(*cboFieldTract, *tract);
        const std::string tractLocation = m_window.ShownTractLocation();
        if (!tractLocation.empty()) Globals::SelectComboboxItem(*cboFieldLocation, tractLocation);
        for (QCheckBox* box : {chkDrained, chkFloodPlain, chkAdjToWaterways, chkIrrigated, chkSinkHoles}) {
            box->setChecked(false);
        }
    } catch (...) {
        Rethrow("frmFarmEdit.InitFieldFeaturesTab",
                "There was an unexpected error while initializing the field edit tab area");
    }
}

// Returns the selected tract, else the first listed one, else an empty string; for example, no
// current item with tracts {A, B} gives A.
std::string FarmEditFeaturesTab::PickDefaultTractNameForNewField() const {
    try {
        if (cboFieldTract->currentIndex() >= 0) return Text(cboFieldTract);
        if (cboFieldTract->count() > 0) return cboFieldTract->itemText(0).toStdString();
        return {};
    } catch (...) {
        Rethrow("frmFarmEdit.PickDefaultTractNameForNewField",
                "There was an unexpected error choosing a default tract for the new field");
    }
}

// Copies the current field onto the page and does nothing when there is no current field. Both
// flags are lowered while selecting, so the tract and county selects neither move the county nor
// warn. They are raised again at the end, or in the catch.
void FarmEditFeaturesTab::UpdateFieldFeaturesTab() {
    try {
        const CField* field = m_window.CurrentField();
        if (!field) return;
        // Showing the field's tract keeps its own county.
        m_tractToLocation = false;
        const FieldData data = field->GetData();
        SetText(edtFieldName, data.fieldName);
        SetText(edtFieldFSANo, data.fieldNumber);
        Globals::SelectComboboxItem(*cboFieldTract, data.tractName);
        // Selecting the field's own county must not warn that its soils will reset.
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
        // The stored analysis is shown as saved, and the units label is set to this fixed text.
        ShowPrevManureTest(data.prevManure.tkn, data.prevManure.nh4, data.prevManure.p2o5, data.prevManure.k2o,
                           "lbs per ton or kgal");
        m_tractToLocation = true;
    } catch (...) {
        // A throw part-way through would otherwise leave the tract-to-county link or the soil
        // warning off for later selections.
        m_locationWarning = true;
        m_tractToLocation = true;
        Rethrow("frmFarmEdit.UpdateFieldFeaturesTab",
                "There was an unexpected error while updating the displayed field features");
    }
}

// When the planner picks a tract, selects that tract's county in the location combo. That select
// in turn runs cboFieldLocation_Click, which may warn about soils.
void FarmEditFeaturesTab::cboFieldTract_Click() {
    g_logFile.BeginUserAction();
    try {
        if (!m_tractToLocation || Text(cboFieldTract).empty()) return;
        const CTract* tract = m_window.Plan().GetFarm().GetTract(Text(cboFieldTract));
        // An unknown tract name raises an error, which the catch below pops, before GetLocation is
        // reached.
        if (!tract) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cboFieldTract_Click",
                                        "Could not find tract named " + Text(cboFieldTract));
        }
        Globals::SelectComboboxItem(*cboFieldLocation, tract->GetLocation());
    } catch (...) {
        PopError("frmFarmEdit.cboFieldTract_Click");
    }
}

// Only warns: soils are removed by SetCurrentFieldData when the committed county differs from the
// field's own. The warning shows only for a selected field that has soils, and only while
// m_locationWarning is up.
void FarmEditFeaturesTab::cboFieldLocation_Click() {
    g_logFile.BeginUserAction();
    try {
        const CField* field = m_window.CurrentField();
        if (m_locationWarning && m_window.IsFieldSelected() && field && !field->Soils().empty()) {
            UserDialogs::Current().ShowMessage("Changing the fields location will reset field soils!", "Warning",
                                               MsgIcon::Information);
        }
    } catch (...) {
        ReportAndPop("frmFarmEdit.cboFieldLocation_Click", "There was a problem selecting the field location", false);
    }
}

// Fills usable acres from acres only when usable acres is blank or exactly "0". With acres 40 and
// usable blank, usable becomes 40; a usable value of "0.0" or 35 is left alone.
void FarmEditFeaturesTab::edtAcres_LostFocus() {
    const std::string usable = Text(edtUsableAcres);
    if (usable.empty() || usable == "0") edtUsableAcres->setText(edtAcres->text());
}

// Checks every field input and hands each failure to m_window.Refuse with the box to focus; the
// window checks the previous crop itself.
void FarmEditFeaturesTab::ValidateFeatureUserInputs() {
    constexpr const char* kProc = "frmFarmEdit.ValidateFeatureUserInputs";
    try {
        if (!Globals::IsTextEntered(LineText(edtFieldName)))
            m_window.Refuse(edtFieldName, kProc, "The field name cannot be blank.");
        if (!Globals::IsTextEntered(LineText(edtFieldFSANo))) {
            m_window.Refuse(edtFieldFSANo, kProc, "The field FSA number cannot be blank.");
        }
        if (!Globals::IsTextEntered(Text(cboFieldTract)))
            m_window.Refuse(cboFieldTract, kProc, "You must select a tract name.");
        if (!Globals::IsTextEntered(Text(cboFieldLocation)))
            m_window.Refuse(cboFieldLocation, kProc, "You must select a county.");
        if (!Globals::IsPositiveNumber(Text(edtAcres))) {
            m_window.Refuse(edtAcres, kProc, "The acres must be a number greater than zero.");
        }
        if (!Globals::IsPositiveNumber(Text(edtUsableAcres))) {
            m_window.Refuse(edtUsableAcres, kProc, "Usable acres must be a number greater than zero.");
        }
        // Runs after both values are known to be positive numbers. Equal values pass, so usable 40
        // with acres 40 is accepted and usable 41 with acres 40 is refused.
        if (ToDouble(edtUsableAcres) > ToDouble(edtAcres)) {
            m_window.Refuse(edtUsableAcres, kProc, "Usable acres must be less than or equal to total acres.");
        }
        if (!Globals::IsTextEntered(Text(cboPrevManureType))) {
            m_window.Refuse(cboPrevManureType, kProc, "You must select a previous manure type.");
        }
        if (!Globals::IsNonNegativeNumber(Text(edtPrevManureAvgRate))) {
            m_window.Refuse(edtPrevManureAvgRate, kProc,
                            "The previous manure rate must be numeric and greater than or equal to zero.");
        }
        if (!Globals::IsTextEntered(Text(cboPrevManureFreq))) {
            m_window.Refuse(cboPrevManureFreq, kProc, "You must select a previous manure frequency.");
        }
        const std::pair<QLineEdit*, const char*> analysis[] = {
            {edtPrevTKN, "The previous manure TKN must be a number greater than or equal to zero."},
            {edtPrevNH4, "The previous manure NH4-N must be a number greater than or equal to zero."},
            {edtPrevP2O5, "The previous manure P2O5 must be a number greater than or equal to zero."},
            {edtPrevK2O, "The previous manure K2O must be a number greater than or equal to zero."}};
        for (const auto& [edit, message] : analysis) {
            if (!Globals::IsNonNegativeNumber(Text(edit))) m_window.Refuse(edit, kProc, message);
        }
        m_window.CheckPreviousCrop(kProc);
        // A field may not take the tract and name of another field.
        if (const CField* field = m_window.CurrentField()) {
            // A field found under the same tract and name counts as another field only if it is
            // not the current one, so committing a field under its own name passes.
            const CField* other = m_window.Plan().GetField(Text(cboFieldTract), LineText(edtFieldName));
            if (other && other != field) {
                m_window.Refuse(edtFieldName, kProc,
                                "There is already a field named " + Text(cboFieldTract) + ":" + LineText(edtFieldName) +
                                    " defined for this farm. New fields must have unique names.");
            }
        }
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while validating field feature user inputs");
    }
}

// Writes the page back into the current field and does nothing when there is no current field. The
// plan and farm names are stamped on the data, and a change of county clears the field's soils and
// refreshes the soil display.
void FarmEditFeaturesTab::SetCurrentFieldData() {
    try {
        CField* field = m_window.CurrentField();
        if (!field) return;
        std::string planName;
        std::string farmName;
        m_window.Plan().GetPlanAndFarmNames(planName, farmName);
        // The soils are removed before the data is read, so the copy written back by SetData is
        // taken after the removal.
        const bool locationChanged = Text(cboFieldLocation) != field->GetLocation();
        if (locationChanged) field->RemoveAllSoils();
        FieldData data = field->GetData();
        data.fieldName = LineText(edtFieldName);
        data.fieldNumber = LineText(edtFieldFSANo);
        data.farmName = farmName;
        data.planName = planName;
        data.tractName = Text(cboFieldTract);
        data.location = Text(cboFieldLocation);
        data.acres = ToDouble(edtAcres);
        data.usableAcres = ToDouble(edtUsableAcres);
        // Any state but Unchecked counts as set.
        data.artificiallyDrained = chkDrained->checkState() != Qt::Unchecked;
        data.floodPlain = chkFloodPlain->checkState() != Qt::Unchecked;
        data.adjacentToWaterways = chkAdjToWaterways->checkState() != Qt::Unchecked;
        data.irrigated = chkIrrigated->checkState() != Qt::Unchecked;
        data.sinkHoles = chkSinkHoles->checkState() != Qt::Unchecked;
        data.prevManure = ShownPrevManure();
        m_window.ReadPreviousCrop(data);
        field->SetData(data);
        // The soils are redrawn only when they were removed above.
        if (locationChanged) m_window.ShowFieldSoils();
    } catch (...) {
        Rethrow("frmFarmEdit.SetCurrentFieldData",
                "There was an unexpected error while updating the current field's data");
    }
}

// Needs a current field; with none, an error is raised and reported. The narrative editor opens
// through the window's opener callback when one is set.
void FarmEditFeaturesTab::cmdFieldNarrative_Click() {
    g_logFile.BeginUserAction();
    try {
        CField* field = m_window.CurrentField();
        if (!field) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cmdFieldNarrative_Click",
                                        "A field must be selected to edit its narrative.");
        }
        if (FarmEditWindow::GetOpeners().fieldNarrative) FarmEditWindow::GetOpeners().fieldNarrative(*field);
    } catch (...) {
        ReportAndPop("frmFarmEdit.cmdFieldNarrative_Click", "There was a problem editing the field narrative", false);
    }
}

// Returns the selected manure type, else the first listed one; with no current item and {Poultry,
// Dairy/Beef, Swine}, that gives Poultry. An empty list raises an error.
std::string FarmEditFeaturesTab::PickDefaultPrevManureType() const {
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

// Resets the stored default previous manure: the picked type, the "rare" frequency, rate 0, and
// that type's default analysis and units.
void FarmEditFeaturesTab::SetPrevManureDefaults() {
    m_prevManure = {};
    m_prevManure.data.type = PickDefaultPrevManureType();
    m_prevManure.data.freq = "rare (0-1x)";
    m_prevManure.data.rate = 0;
    GetDefaultManureTestData(m_prevManure.data.type, m_prevManure.data.tkn, m_prevManure.data.nh4,
                             m_prevManure.data.p2o5, m_prevManure.data.k2o, m_prevManure.units);
}

// Fills the four analysis boxes with text formatted by the pattern ###0.00 and sets the units
// caption.
void FarmEditFeaturesTab::ShowPrevManureTest(double tkn, double nh4, double p2o5, double k2o,
                                             const std::string& units) {
    SetText(edtPrevTKN, TextFormat::Format(tkn, "###0.00"));
    SetText(edtPrevNH4, TextFormat::Format(nh4, "###0.00"));
    SetText(edtPrevP2O5, TextFormat::Format(p2o5, "###0.00"));
    SetText(edtPrevK2O, TextFormat::Format(k2o, "###0.00"));
    SetText(lblPrevManureUnits, units);
}

// Replaces the analysis boxes with the chosen type's defaults, discarding any values the planner
// typed; an empty type, as when the combo is cleared, leaves them alone. UpdateFieldFeaturesTab
// blocks this signal so that a stored analysis survives display.
void FarmEditFeaturesTab::cboPrevManureType_Click() {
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

// Reads the previous-manure controls into one record. The numbers are parsed without checks, so
// call this after validation when the values matter.
PrevManureData FarmEditFeaturesTab::ShownPrevManure() const {
    return {.type = Text(cboPrevManureType),
            .rate = ToDouble(edtPrevManureAvgRate),
            .freq = Text(cboPrevManureFreq),
            .tkn = ToDouble(edtPrevTKN),
            .nh4 = ToDouble(edtPrevNH4),
            .p2o5 = ToDouble(edtPrevP2O5),
            .k2o = ToDouble(edtPrevK2O)};
}

// Keeps what is on screen, together with the units label text, as the stored default previous
// manure.
void FarmEditFeaturesTab::UpdateDefaultPrevManure() {
    try {
        m_prevManure.data = ShownPrevManure();
        m_prevManure.units = lblPrevManureUnits->text().toStdString();
    } catch (...) {
        Rethrow("frmFarmEdit.UpdateDefaultPrevManure",
                "There was an unexpected error while updating the default previous manure data");
    }
}

// Opens the P-index dialog for the window's site field; if the planner accepts it, the field's
// P2O5 removal mode is selected in the hidden mode combo. Handle reports failures with the given
// message.
void FarmEditFeaturesTab::cmdP2O5Mode_Click() {
    Handle("frmFarmEdit.cmdP2O5Mode_Click", "Failed calculating P2O5 removal mode", [this] {
        CField& field = m_window.SiteField("frmFarmEdit.cmdP2O5Mode_Click");
        frmPIndex window(m_window.DialogParent());
        window.Setup(field);
        window.Form_Load();
        m_window.ShowSiteDialog(window);
        bool ok = false;
        // UserOK returns the result through its reference argument.
        window.UserOK(ok);
        if (ok) Globals::SelectComboboxItem(*cboPRemMult, field.GetP2O5RemovalMode());
    });
}

// Shows the ORMEK buffers dialog for the site field; nothing is read back from it here.
void FarmEditFeaturesTab::cmdOrmekBuffers_Click() {
    Handle("frmFarmEdit.cmdOrmekBuffers_Click", "", [this] {
        frmOrmekBuff dialog(m_window.DialogParent());
        dialog.Setup(m_window.SiteField("frmFarmEdit.cmdOrmekBuffers_Click"));
        m_window.ShowSiteDialog(dialog);
    });
}

// Edits the site field's biosolid history in its dialog and replaces the field's history with the
// dialog's list only when the planner okays it.
void FarmEditFeaturesTab::cmdBiosolidHistory_Click() {
    Handle("frmFarmEdit.cmdBiosolidHistory_Click", "Failed editing biosolid history", [this] {
        CField& field = m_window.SiteField("frmFarmEdit.cmdBiosolidHistory_Click");
        frmBioHist dialog(m_window.DialogParent());
        dialog.SetupData(field);
        dialog.Form_Load();
        m_window.ShowSiteDialog(dialog);
        bool okayed = false;
        dialog.GetUserOkayed(okayed);
        if (okayed) field.ReplaceHistBioApps(dialog.GetHistoricalBiosolidApps());
    });
}
