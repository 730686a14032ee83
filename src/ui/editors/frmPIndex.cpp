/*
 * Edits a field's P-Index inputs and shows the P2O5 removal mode that each of two methods, P-Index
 * and PET, gives for them. Setup clones the field, and every calculation pushes the edits into
 * that clone through PassInputsToField, so the original field is not changed while the dialog is
 * open. Form_Load reads the clone's stored properties into members, shows them, and turns on the
 * stored method, which runs its calculation. OK writes to the original only the removal mode of
 * the checked method, taken from that method's last calculation. Setup must run before Form_Load.
 */
#include "frmPIndex.h"

#include "EditorControls.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/UserDialogs.h"
#include "field/Field.h"
#include "refdata/PIndexCodes.h"
#include "ui/common/frmMemLogDisplay.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace EditorControls;

namespace {

// Crop-land practice flags standing for a practice code chosen here.
std::string PracticeFlagsForCode(std::int32_t code) {
    // Turns a chosen crop practice code back into a flag string. The no-practice code and any
    // unknown code both give "None".
    switch (code) {
        case PIndex::kContourOrStripOrConTillage:
            return "Contour";
        case PIndex::kTwoOrMoreContourStripConTillage:
            return "Contour:Tillage";
        default:
            return "None";
    }
}

QRadioButton* Option(QWidget* parent, const char* name, const char* text) {
    auto* option = Named(new QRadioButton(QString::fromUtf8(text), parent), name);
    return option;
}

}  // namespace

frmPIndex::frmPIndex(QWidget* parent) : QDialog(parent) {
    setObjectName("frmPIndex");
    setWindowTitle("P-Index Test Window");
    BuildWindow();
}

frmPIndex::~frmPIndex() = default;

void frmPIndex::BuildWindow() {
    auto* top = new QVBoxLayout(this);
    auto* name = new QHBoxLayout;
    lblFieldName = NewLabel(this, "lblFieldName", "");
    name->addWidget(NewLabel(this, nullptr, "Tract:Field"));
    name->addWidget(lblFieldName, 1);
    top->addLayout(name);

    auto* grid = new QGridLayout;
    edtDistToStream = NewEdit(this, "edtDistToStream", "99999.99");
    edtRiparianBuffWidth = NewEdit(this, "edtRiparianBuffWidth", "99999.99");
    edtErosion = NewEdit(this, "edtErosion", "9999.99");
    cmdCalcErosion = NewButton(this, "cmdCalcErosion", "Calc. &Erosion");
    cmdErosionDetails = NewButton(this, "cmdErosionDetails", "Show De&tails");
    grid->addWidget(Caption(this, "&Dist. to Stream (ft):", edtDistToStream), 0, 0);
    grid->addWidget(edtDistToStream, 0, 1);
    grid->addWidget(Caption(this, "Riparian &Buffer Width (ft):", edtRiparianBuffWidth), 1, 0);
    grid->addWidget(edtRiparianBuffWidth, 1, 1);
    grid->addWidget(Caption(this, "&Soil Erosion (tons/ac):", edtErosion), 2, 0);
    grid->addWidget(edtErosion, 2, 1);
    grid->addWidget(cmdCalcErosion, 2, 2);
    grid->addWidget(cmdErosionDetails, 2, 3);
    grid->setColumnStretch(4, 1);
    top->addLayout(grid);
    chkContNoTill = Named(new QCheckBox("Continuous &No Till (at least 3 years)", this), "chkContNoTill");
    top->addWidget(chkContNoTill);

    // Radio buttons are auto-exclusive only among siblings of the same parent. Giving each set its
    // own group box lets one crop practice and one pasture practice be checked at the same time.
    auto* crop = new QGroupBox("Row Crop/Small Grain Conservation Practices", this);
    auto* cropColumn = new QVBoxLayout(crop);
    optNoPractices = Option(crop, "optNoPractices", "None");
    optOnePractice = Option(crop, "optOnePractice",
                            "Contour (<1% grade) or strip or terrace or conservation tillage (>30% residue)");
    optTwoPractices = Option(crop, "optTwoPractices",
                             "Two or more of contour, strip terrace, or conservation tillage (>30% residue)");
    for (QRadioButton* option : {optNoPractices, optOnePractice, optTwoPractices}) cropColumn->addWidget(option);
    top->addWidget(crop);

    auto* pasture = new QGroupBox("Pasture Conservation Practices", this);
    auto* pastureColumn = new QVBoxLayout(pasture);
    optLT50pctCover = Option(pasture, "optLT50pctCover", "<50% Ground cover or heavily grazed with no mulch");
    optLT75pctCover = Option(pasture, "optLT75pctCover", "50-75% ground cover and not heavily grazed");
    optGT75pctCover = Option(pasture, "optGT75pctCover", ">75% ground cover and lightly or only occasionally grazed");
    for (QRadioButton* option : {optLT50pctCover, optLT75pctCover, optGT75pctCover}) pastureColumn->addWidget(option);
    top->addWidget(pasture);

    auto* method = new QGroupBox("Use Method:", this);
    auto* methodGrid = new QGridLayout(method);
    optPIndex = Option(method, "optPIndex", "P-&Index");
    optPET = Option(method, "optPET", "P&ET");
    lblPIResult = NewValueLabel(method, "lblPIResult", "PI Method Result");
    lblPIResult->setText("PI Method Result");
    lblPETResult = NewValueLabel(method, "lblPETResult", "PET Method Result");
    lblPETResult->setText("PET Method Result");
    methodGrid->addWidget(optPIndex, 0, 0);
    methodGrid->addWidget(lblPIResult, 0, 1);
    methodGrid->addWidget(optPET, 1, 0);
    methodGrid->addWidget(lblPETResult, 1, 1);
    cmdRecalc = NewButton(method, "cmdRecalc", "&Recalculate");
    cmdViewDetails = NewButton(method, "cmdViewDetails", "&View Details");
    methodGrid->addWidget(cmdRecalc, 0, 2);
    methodGrid->addWidget(cmdViewDetails, 1, 2);
    methodGrid->setColumnStretch(3, 1);
    top->addWidget(method);

    auto* buttons = new QDialogButtonBox(this);
    cmdOK = Named(buttons->addButton("OK", QDialogButtonBox::AcceptRole), "cmdOK");
    cmdCancel = Named(buttons->addButton("Cancel", QDialogButtonBox::RejectRole), "cmdCancel");
    top->addWidget(buttons);
    SetUpButtons(*this, cmdOK, cmdCancel);

    // toggled fires both when a button turns on and when it turns off. Acting only on `on` means a
    // switch between methods runs one calculation, not two.
    connect(optPET, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optPET_Click();
    });
    connect(optPIndex, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optPIndex_Click();
    });
    connect(cmdRecalc, &QPushButton::clicked, this, [this] { cmdRecalc_Click(); });
    connect(cmdViewDetails, &QPushButton::clicked, this, [this] { cmdViewDetails_Click(); });
    connect(cmdCalcErosion, &QPushButton::clicked, this, [this] { cmdCalcErosion_Click(); });
    connect(cmdErosionDetails, &QPushButton::clicked, this, [this] { cmdErosionDetails_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// Returns the clone, raising under the caller's source name if there is none.
CField& frmPIndex::Field(const char* source) const {
    if (!m_field) g_logFile.RaiseRunTimeError(source, "There is no current field");
    return *m_field;
}

// The caller's field must outlive the dialog, because OK writes to it through m_origField.
void frmPIndex::Setup(CField& field) {
    try {
        m_field = field.Clone();
        // The copy computes on the plan of the field it copies.
        m_field->SetOwner(field.GetFarm());
        m_origField = &field;
    } catch (...) {
        Rethrow("frmPIndex.Setup", "Failed setting up P-Index Window");
    }
}

void frmPIndex::Form_Load() {
    Act("frmPIndex.Form_Load", "Failed while loading PIndex Window", [this] {
        SyncWithField();
        DisplayData();
    });
    // Cleared after loading, so it reads false even when the load failed.
    m_userOK = false;
}

void frmPIndex::SyncWithField() {
    try {
        // With no clone, the members keep their defaults.
        if (!m_field) return;
        const PIndexProperties properties = m_field->GetPIndexProperties();
        m_distToStream = properties.distToStream;
        m_riparianBuffWidth = properties.riparianBuffWidth;
        m_erosion = properties.erosion;
        // The field stores crop practices as a flag string, which is turned into a practice code
        // here.
        m_cropConPractices = PIndex::ConservationPracticeFromFlags(
            PIndex::ReadCropConservationPracticeString(properties.cropConPracticeFlags));
        m_pastureConPractices = properties.pastureConPractices;
        m_contNoTill = properties.contNoTill;
        m_piMethod = properties.pIndexMethod;
    } catch (...) {
        Rethrow("frmPIndex.SyncWithField", "Failed reading field's P-Index specific data");
    }
}

void frmPIndex::DisplayData() {
    try {
        SetText(edtDistToStream, TextFormat::NumberToText(m_distToStream));
        SetText(edtRiparianBuffWidth, TextFormat::NumberToText(m_riparianBuffWidth));
        SetText(edtErosion, TextFormat::NumberToText(m_erosion));
        chkContNoTill->setChecked(m_contNoTill);
        DisplayConservationPractice();
        SetText(lblFieldName, m_field ? m_field->GetFieldAndTractName() : std::string());
        // Turning the method on runs its calculation, even when it was on.
        QRadioButton* method = m_piMethod != 0 ? optPIndex : optPET;
        // setChecked(true) on a button that is already checked emits no toggled signal, so its
        // handler is called directly. A nonzero m_piMethod selects P-Index and zero selects PET,
        // matching ValidateInputs.
        if (method->isChecked()) {
            if (m_piMethod != 0) {
                optPIndex_Click();
            } else {
                optPET_Click();
            }
        } else {
            method->setChecked(true);
        }
    } catch (...) {
        Rethrow("frmPIndex.DisplayData", "Failed displaying current field's data");
    }
}

void frmPIndex::DisplayConservationPractice() {
    try {
        // Values 1 and 2 select the one- and two-practice buttons, and any other value selects
        // None.
        switch (m_cropConPractices) {
            case 1:
                optOnePractice->setChecked(true);
                break;
            case 2:
                optTwoPractices->setChecked(true);
                break;
            default:
                optNoPractices->setChecked(true);
                break;
        }
        // Values 3 to 5 select a pasture button. Any other value leaves the pasture buttons as
        // they were, possibly with none checked, and ValidateInputs then raises when it reads
        // them.
        switch (m_pastureConPractices) {
            case 3:
                optLT50pctCover->setChecked(true);
                break;
            case 4:
                optLT75pctCover->setChecked(true);
                break;
            case 5:
                optGT75pctCover->setChecked(true);
                break;
            default:
                break;
        }
    } catch (...) {
        Rethrow("frmPIndex.DisplayConservationPractice", "Failed displaying conservation practices");
    }
}

std::int32_t frmPIndex::ReadCropConservationPracticeRadioButtons() const {
    // The first checked button wins. If none is checked, the method raises and nothing is
    // returned.
    if (optNoPractices->isChecked()) return PIndex::kNoPractices;
    if (optOnePractice->isChecked()) return PIndex::kContourOrStripOrConTillage;
    if (optTwoPractices->isChecked()) return PIndex::kTwoOrMoreContourStripConTillage;
    g_logFile.RaiseRunTimeError("frmPIndex.ReadCropConservationPracticeRadioButtons",
                                "No conservation practice selected");
}

std::int32_t frmPIndex::ReadPastureConservationPracticeRadioButtons() const {
    if (optLT75pctCover->isChecked()) return PIndex::k50To75pctGroundCoverNotHeavilyGrazed;
    if (optLT50pctCover->isChecked()) return PIndex::kLT50pctGroundCoverOrHeavilyGrazed;
    if (optGT75pctCover->isChecked()) return PIndex::kGT75pctGroundCoverLightlyGrazed;
    g_logFile.RaiseRunTimeError("frmPIndex.ReadPastureConservationPracticeRadioButtons",
                                "No pasture conservation practice selected");
}

// All checks and both radio reads finish before any member is written. For example, a negative
// buffer width raises while m_distToStream still holds its old value.
void frmPIndex::ValidateInputs() {
    try {
        constexpr const char* kProc = "frmPIndex.ValidateInputs";
        if (!Globals::IsNonNegativeNumber(Text(edtDistToStream))) {
            g_logFile.RaiseRunTimeError(kProc, "The distance to stream must be a number >= 0");
        }
        if (!Globals::IsNonNegativeNumber(Text(edtRiparianBuffWidth))) {
            g_logFile.RaiseRunTimeError(kProc, "The riparian buffer width must be a number >= 0");
        }
        if (!Globals::IsNonNegativeNumber(Text(edtErosion))) {
            g_logFile.RaiseRunTimeError(kProc, "Soil erosion must be a number >= 0");
        }
        const std::int32_t crop = ReadCropConservationPracticeRadioButtons();
        const std::int32_t pasture = ReadPastureConservationPracticeRadioButtons();
        m_distToStream = Number(edtDistToStream);
        m_riparianBuffWidth = Number(edtRiparianBuffWidth);
        m_erosion = Number(edtErosion);
        m_cropConPractices = crop;
        m_pastureConPractices = pasture;
        m_contNoTill = chkContNoTill->isChecked();
        // PET gives 0 and any other choice gives 1, the same encoding DisplayData reads.
        m_piMethod = optPET->isChecked() ? 0 : 1;
    } catch (...) {
        Rethrow("frmPIndex.ValidateInputs", "Failed validating P-Index inputs");
    }
}

void frmPIndex::PassInputsToField() {
    CField& field = Field("frmPIndex.PassInputsToField");
    // Starts from the clone's current properties, so anything this dialog does not edit is kept.
    PIndexProperties properties = field.GetPIndexProperties();
    properties.distToStream = m_distToStream;
    properties.riparianBuffWidth = m_riparianBuffWidth;
    properties.erosion = m_erosion;
    properties.contNoTill = m_contNoTill;
    properties.pastureConPractices = m_pastureConPractices;
    properties.pIndexMethod = m_piMethod;
    // The field's own practices stay while they give the chosen code.
    const std::int32_t fieldCode = PIndex::ConservationPracticeFromFlags(
        PIndex::ReadCropConservationPracticeString(properties.cropConPracticeFlags));
    // For example, flags that already give the chosen code stay as written. If the code changed to
    // two or more practices, the flags become "Contour:Tillage".
    if (fieldCode != m_cropConPractices) properties.cropConPracticeFlags = PracticeFlagsForCode(m_cropConPractices);
    field.SetPIndexProperties(properties);
}

// Validates the edits, writes them into the clone, and asks the clone for the PET mode. The mode
// is shown and also kept, because OK uses it.
void frmPIndex::CalcPET() {
    try {
        ValidateInputs();
        PassInputsToField();
        std::string mode;
        Field("frmPIndex.CalcPET").CalcP2O5ModeFromPET(mode);
        SetText(lblPETResult, mode);
        m_P2O5RemovalModeByPET = mode;
    } catch (...) {
        Rethrow("frmPIndex.CalcPET", "Failed calculating PET method");
    }
}

// Same sequence as CalcPET, but for the P-Index method and its own result label and member.
void frmPIndex::CalcPI() {
    try {
        ValidateInputs();
        PassInputsToField();
        std::string mode;
        Field("frmPIndex.CalcPI").CalcP2O5ModeFromPI(mode);
        SetText(lblPIResult, mode);
        m_P2O5RemovalModebyPI = mode;
    } catch (...) {
        Rethrow("frmPIndex.CalcPI", "Failed calculating P-Index");
    }
}

void frmPIndex::optPET_Click() {
    Act("frmPIndex.optPET_Click", "Failed calculating PET method", [this] { CalcPET(); });
}

void frmPIndex::optPIndex_Click() {
    Act("frmPIndex.optPIndex_Click", "Failed calculating P-Index", [this] { CalcPI(); });
}

void frmPIndex::cmdRecalc_Click() {
    Act("frmPIndex.cmdRecalc_Click", "Failed recalculating", [this] {
        if (optPET->isChecked()) {
            CalcPET();
        } else {
            CalcPI();
        }
    });
}

// Uses the log-viewer callback when one is set, and otherwise shows the window modally.
void frmPIndex::ShowLog(QDialog& window) {
    if (m_logViewer) {
        m_logViewer(window);
    } else {
        window.exec();
    }
}

void frmPIndex::cmdViewDetails_Click() {
    Act("frmPIndex.cmdViewDetails_Click", "Failed showing calculation details", [this] {
        const CMemLog* log = m_field ? m_field->GetPIndexMemoryLog() : nullptr;
        // Without a P-Index log, the user gets an information message and no viewer opens.
        if (log == nullptr) {
            UserDialogs::Current().ShowMessage("There is no calculation history for this field", "Tilvar",
                                               MsgIcon::Information);
            return;
        }
        frmMemLogDisplay display(this);
        display.Display(log);
        ShowLog(display);
    });
}

void frmPIndex::cmdCalcErosion_Click() {
    Act("frmPIndex.cmdCalcErosion_Click", "Failed calculating erosion", [this] {
        // Computed on the clone. The value lands only in the edit box and reaches m_erosion at the
        // next validation.
        const double soilLoss = Field("frmPIndex.cmdCalcErosion_Click").CalcERASoilLoss();
        Show(edtErosion, soilLoss, "####.##");
    });
}

void frmPIndex::cmdErosionDetails_Click() {
    Act("frmPIndex.cmdErosionDetails_Click", "Failed showing erosion calculation details", [this] {
        frmMemLogDisplay display(this);
        display.Display(m_field ? m_field->GetErosionMemoryLog() : nullptr);
        ShowLog(display);
    });
}

void frmPIndex::cmdOK_Click() {
    Act("frmPIndex.cmdOK_Click", "Failed committing changes to the field", [this] {
        // OK does not recalculate. It sends the original field only the removal mode saved by the
        // last CalcPET or CalcPI for the checked method, and the other P-Index edits stay in the
        // clone.
        ValidateInputs();
        if (m_origField == nullptr) g_logFile.RaiseRunTimeError("frmPIndex.cmdOK_Click", "There is no current field");
        m_origField->SetP2O5RemovalMode(optPET->isChecked() ? m_P2O5RemovalModeByPET : m_P2O5RemovalModebyPI);
        m_userOK = true;
        accept();
    });
}

void frmPIndex::reject() { cmdCancel_Click(); }

void frmPIndex::cmdCancel_Click() {
    // Cancel writes nothing to the original field, and QDialog::reject is qualified so it does not
    // loop back through this class's reject override.
    m_userOK = false;
    QDialog::reject();
}
