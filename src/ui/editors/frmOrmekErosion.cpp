/*
 * Edits one field's soil-loss factors and computes Cmax, estimated erosion and LS from them. Setup
 * copies the field's stored factors into member values and shows them. Calculate checks the edit
 * boxes, reads them back into those members, runs Values::CalcCmaxAndErosion with a new memory
 * log, and shows the results. OK runs Calculate again, then writes the factors, the results and
 * the log to the field; Cancel writes nothing. Setup must be given a field before Read Soil
 * Defaults or OK are used, since both go through m_field.
 */
#include "frmOrmekErosion.h"

#include "EditorControls.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "field/Field.h"
#include "refdata/Values.h"
#include "ui/common/FormHelpers.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace EditorControls;

frmOrmekErosion::frmOrmekErosion(QWidget* parent) : QDialog(parent) {
    setObjectName("frmOrmekErosion");
    setWindowTitle("ORMEK Erosion Calculation");
    BuildWindow();
}

frmOrmekErosion::~frmOrmekErosion() = default;

void frmOrmekErosion::BuildWindow() {
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    edtPctSlope = NewEdit(this, "edtPctSlope", "100.00");
    edtSlopeLen = NewEdit(this, "edtSlopeLen", "9999.99");
    edtRfactor = NewEdit(this, "edtRfactor", "999.99999");
    edtKfactor = NewEdit(this, "edtKfactor", "999.99999");
    edtCfactor = NewEdit(this, "edtCfactor", "999.99");
    edtPfactor = NewEdit(this, "edtPfactor", "999.99");
    edtTfactor = NewEdit(this, "edtTfactor", "999.99999");
    int row = 0;
    // Each pair becomes one grid row, with the caption in column 0 and its edit in column 1. The
    // seven pairs fill rows 0 to 6, so `row` is 7 when the loop ends and the max-erosion combo
    // takes row 7.
    for (const auto& [caption, edit] : {std::pair<const char*, QLineEdit*>{"% &Slope (0-100)", edtPctSlope},
                                        {"Slope &Length (ft)", edtSlopeLen},
                                        {"&R", edtRfactor},
                                        {"&Kadj", edtKfactor},
                                        {"&C", edtCfactor},
                                        {"&P", edtPfactor},
                                        {"&T", edtTfactor}}) {
        grid->addWidget(Caption(this, caption, edit), row, 0);
        grid->addWidget(edit, row++, 1);
    }
    cboMaxErosion = Named(new QComboBox(this), "cboMaxErosion");
    // The entries are multipliers of T, as the caption says. A stored value is reselected only if
    // its "0.0#" text matches one of these strings exactly (see DisplayStoredValues).
    FillCombo(cboMaxErosion, {"0.0", "0.5", "1.0", "1.25", "1.5", "2.0", "2.5"});
    grid->addWidget(Caption(this, "&Max allowable erosion = T x ", cboMaxErosion), row, 0);
    grid->addWidget(cboMaxErosion, row++, 1);
    // The empty stretching column 2 takes any extra width, so the captions and edits keep their
    // natural widths.
    grid->setColumnStretch(2, 1);
    top->addLayout(grid);

    auto* results = new QGridLayout;
    edtCmax = NewEdit(this, "edtCmax", "9999.9999");
    edtErosion = NewEdit(this, "edtErosion", "9999.9999");
    lblLS = NewLabel(this, "lblLS", "LS = ");
    // The label is kept wide enough for "LS = 9999.99" plus 4 pixels, so showing a new result does
    // not resize the layout.
    lblLS->setMinimumWidth(QFontMetrics(lblLS->font()).horizontalAdvance("LS = 9999.99") + 4);
    results->addWidget(Caption(this, "Cma&x:", edtCmax), 0, 0);
    results->addWidget(edtCmax, 0, 1);
    results->addWidget(Caption(this, "Estimated &Erosion: ", edtErosion), 1, 0);
    results->addWidget(edtErosion, 1, 1);
    results->addWidget(NewLabel(this, nullptr, "tons/acre"), 1, 2);
    results->addWidget(lblLS, 2, 0);
    results->setColumnStretch(3, 1);
    top->addLayout(results);
    lblNoData = NewLabel(this, "lblNoData", "");
    top->addWidget(lblNoData);

    auto* commands = new QHBoxLayout;
    cmdCalculate = NewButton(this, "cmdCalculate", "C&alculate");
    cmdReadSoilDefaults = NewButton(this, "cmdReadSoilDefaults", "Rea&d Soil Defaults");
    commands->addWidget(cmdCalculate);
    commands->addWidget(cmdReadSoilDefaults);
    commands->addStretch();
    top->addLayout(commands);

    auto* buttons = new QDialogButtonBox(this);
    cmdOK = Named(buttons->addButton("OK", QDialogButtonBox::AcceptRole), "cmdOK");
    cmdCancel = Named(buttons->addButton("Cancel", QDialogButtonBox::RejectRole), "cmdCancel");
    top->addWidget(buttons);
    SetUpButtons(*this, cmdOK, cmdCancel);

    connect(cmdCalculate, &QPushButton::clicked, this, [this] { cmdCalculate_Click(); });
    connect(cmdReadSoilDefaults, &QPushButton::clicked, this, [this] { cmdReadSoilDefaults_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// Moves focus to the rejected input before raising, so the user lands on the box to correct. The
// raise does not return (the method is [[noreturn]]), so validation stops at the first failing
// input.
void frmOrmekErosion::Refuse(QWidget* input, const std::string& message) {
    input->setFocus();
    g_logFile.RaiseRunTimeError("frmOrmekErosion.ValidateSoilErosionInputs", message);
}

void frmOrmekErosion::Setup(CField* field) {
    try {
        // Cleared first so a failed setup never leaves an earlier OK reported.
        m_userOK = false;
        if (field == nullptr) g_logFile.RaiseRunTimeError("frmOrmekErosion.Setup", "There is no current field");
        m_field = field;
        const ErosionFactors factors = field->GetErosionFactors();
        m_slope = factors.pctSlope;
        m_slopeLen = factors.slopeLen;
        m_P = factors.pFactor;
        m_C = factors.cFactor;
        m_R = factors.rFactor;
        m_K = factors.kFactor;
        m_T = factors.tFactor;
        m_maxErosion = factors.maxErosionFactor;
        m_cmax = factors.cmax;
        m_erosion = factors.erosion;
        // LS is not among the stored factors, so it reads 0 until Calculate runs.
        m_LS = 0;
        DisplayStoredValues();
    } catch (...) {
        Rethrow("frmOrmekErosion.Setup", "Failed setting up dialog");
    }
}

void frmOrmekErosion::DisplayStoredValues() {
    // Slope is held as a fraction and shown as a percent: a stored 0.05 shows as "5", and
    // Calculate multiplies the entry by 0.01 to get 0.05 back.
    Show(edtPctSlope, m_slope * 100, "##0.##");
    Show(edtSlopeLen, m_slopeLen, "###0.##");
    Show(edtPfactor, m_P, "##0.##");
    Show(edtCfactor, m_C, "##0.##");
    Show(edtRfactor, m_R, "##0.##");
    Show(edtKfactor, m_K, "##0.##");
    Show(edtTfactor, m_T, "##0.##");
    Show(edtErosion, m_erosion, "##0.##");
    Show(edtCmax, m_cmax, "##0.##");
    Show(lblLS, m_LS, "##0.##");
    // The stored multiplier is formatted with "0.0#" to match the combo texts: 1 gives "1.0" and
    // 1.25 gives "1.25", both of which are listed.
    Globals::SelectComboboxItem(*cboMaxErosion, TextFormat::Format(m_maxErosion, "0.0#"));
}

// The checks run in screen order and the first failure raises. Slope length, P, R and K go through
// IsPositiveNumber, while C and T go through IsNonNegativeNumber. Percent slope is checked against
// the range 0 to 100.
void frmOrmekErosion::ValidateSoilErosionInputs() {
    if (!Globals::IsNumberInRange(0, 100, Text(edtPctSlope))) {
        Refuse(edtPctSlope, "Percent slope must be a number greater than 0 and less than or equal to 100");
    }
    if (!Globals::IsPositiveNumber(Text(edtSlopeLen))) {
        Refuse(edtSlopeLen, "Slope length must be a number greater than or equal to zero");
    }
    if (!Globals::IsPositiveNumber(Text(edtPfactor))) {
        Refuse(edtPfactor, "The practice factor, P, must be a number greater than or equal to zero");
    }
    if (!Globals::IsNonNegativeNumber(Text(edtCfactor))) {
        Refuse(edtCfactor, "The cover & management factor, C,  must be a number greater than or equal to zero");
    }
    if (!Globals::IsPositiveNumber(Text(edtRfactor))) {
        Refuse(edtRfactor, "The rain and runoff factor, R, must be a number greater than or equal to zero");
    }
    if (!Globals::IsPositiveNumber(Text(edtKfactor))) {
        Refuse(edtKfactor, "The soil erodibility factor, K, must be a number greater than or equal to zero");
    }
    if (!Globals::IsNonNegativeNumber(Text(edtTfactor))) {
        Refuse(edtTfactor, "The soil formation factor, T, must be a number greater than or equal to zero");
    }
    if (!Globals::IsTextEntered(Text(cboMaxErosion))) {
        Refuse(cboMaxErosion, "A maximum allowable erosion needs to be selected");
    }
}

// Members are overwritten only after every input passes validation, so a rejected entry leaves the
// previous values and results in place.
void frmOrmekErosion::Calculate() {
    try {
        ValidateSoilErosionInputs();
        m_slopeLen = Number(edtSlopeLen);
        m_slope = Number(edtPctSlope) * 0.01;
        m_R = Number(edtRfactor);
        m_K = Number(edtKfactor);
        m_T = Number(edtTfactor);
        m_C = Number(edtCfactor);
        m_P = Number(edtPfactor);
        m_maxErosion = TextFormat::TextToDouble(Text(cboMaxErosion));
        // Each run replaces any earlier log, so only the latest calculation's log is kept for OK
        // to hand to the field.
        m_log = std::make_unique<CMemLog>();
        m_log->Init(2000);
        Values::SoilLossInputs in;
        in.slopeLen = m_slopeLen;
        in.pctSlope = m_slope;
        in.rFactor = m_R;
        in.kFactor = m_K;
        in.tFactor = m_T;
        in.cFactor = m_C;
        in.pFactor = m_P;
        in.maxErosionFactor = m_maxErosion;
        const Values::SoilLossResult result = Values::CalcCmaxAndErosion(in, *m_log);
        m_cmax = result.cmax;
        m_erosion = result.erosion;
        m_LS = result.lS;
        // Results are shown with four decimals here, against two in DisplayStoredValues.
        Show(edtCmax, m_cmax, "###0.####");
        Show(edtErosion, m_erosion, "###0.####");
        SetText(lblLS, "LS = " + TextFormat::Format(m_LS, "###0.##"));
    } catch (...) {
        Rethrow("frmOrmekErosion.Calculate", "Failed calculating erosion");
    }
}

void frmOrmekErosion::cmdCalculate_Click() {
    Act("frmOrmekErosion.cmdCalculate_Click", "There was a problem calculating Cmax and erosion",
        [this] { Calculate(); });
}

// Only the edit boxes are filled. The members change on the next Calculate or OK.
void frmOrmekErosion::cmdReadSoilDefaults_Click() {
    Act("frmOrmekErosion.cmdReadSoilDefaults_Click", "There was a problem looking up default erosion factors", [this] {
        double r = 0;
        double k = 0;
        double t = 0;
        double pctSlope = 0;
        m_field->LookupErosionFactors(r, k, t, pctSlope);
        // The looked-up slope goes into the percent box as returned, with no scaling.
        Show(edtPctSlope, pctSlope, "#0.#####");
        Show(edtRfactor, r, "##0.#####");
        Show(edtKfactor, k, "##0.#####");
        Show(edtTfactor, t, "##0.#####");
        // A K or T of zero is treated as missing data, and the warning line stays until a lookup
        // returns both as nonzero.
        if (t != 0 && k != 0) {
            lblNoData->clear();
        } else {
            lblNoData->setText("** There was no data for some soil erosion factors **");
        }
    });
}

// Calculate runs first so the stored Cmax and erosion match the edits. If it throws, the field is
// never reached, because every field write comes after it.
void frmOrmekErosion::cmdOK_Click() {
    Act("frmOrmekErosion.cmdOK_Click", "Failed committing changes to the field", [this] {
        Calculate();
        ErosionFactors factors;
        factors.pctSlope = m_slope;
        factors.slopeLen = m_slopeLen;
        factors.pFactor = m_P;
        factors.cFactor = m_C;
        factors.rFactor = m_R;
        factors.kFactor = m_K;
        factors.tFactor = m_T;
        factors.maxErosionFactor = m_maxErosion;
        factors.cmax = m_cmax;
        factors.erosion = m_erosion;
        m_field->SetErosionFactors(factors, 1);
        // Ownership of the log passes to the field, which leaves m_log empty until the next
        // Calculate.
        m_field->SetErosionMemLog(std::move(m_log));
        // Set before accept, so a caller that checks UserOK after exec returns sees true.
        m_userOK = true;
        accept();
    });
}

void frmOrmekErosion::reject() { cmdCancel_Click(); }

// Qualified as QDialog::reject so it does not call this class's reject override, which would loop
// back here.
void frmOrmekErosion::cmdCancel_Click() { QDialog::reject(); }
