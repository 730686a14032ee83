/*
 * Runs a small calculator for one poultry group: birds × cycles per year × production factor ÷
 * 1000 gives the yearly total. Setup must run before Form_Load or any button, because it stores
 * the values, keeps a second copy of them for Cancel and sets m_storage, which starts null.
 * Calculate checks the boxes, writes them into the group of the live storage, reads back the
 * storage's own total and shows it again. OK checks and writes the typed values, and Cancel, once
 * confirmed, writes the saved copies back before closing.
 */
#include "frmPoultryManureCalc.h"

#include "EditorControls.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "sources/ManureStorage.h"

#include <QGridLayout>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace EditorControls;

frmPoultryManureCalc::frmPoultryManureCalc(QWidget* parent) : QDialog(parent) {
    setObjectName("frmPoultryManureCalc");
    setWindowTitle("Poultry Manure Production");
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    lblNumBirds = NewValueLabel(this, "lblNumBirds", "9999999");
    edtNumCycles = NewEdit(this, "edtNumCycles", "999.99");
    edtProdFactor = NewEdit(this, "edtProdFactor", "9999.99");
    edtTotalProd = NewEdit(this, "edtTotalProd", "9999999.9");
    // FormulaRow lays the values and operators out left to right in the grid; the " X  (1/1000)
    // =" caption is what tells the planner that the factor is per thousand birds.
    FormulaRow formula(this, grid);
    formula.Value(lblNumBirds, "# birds");
    formula.Operator("X");
    formula.Value(edtNumCycles, "c&ycles/yr");
    formula.Operator("X");
    formula.Value(edtProdFactor, "&Production Factor");
    formula.Operator(" X  (1/1000)  =");
    formula.Value(edtTotalProd, nullptr);
    formula.End();
    // The units captions follow the storage's manure type.
    lblProdUnits = NewLabel(this, "lblProdUnits", "");
    lblProdUnits->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    grid->addWidget(lblProdUnits, 2, 4);
    lblTotalUnits = NewLabel(this, "lblTotalUnits", "");
    lblTotalUnits->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The buddy ties the total's units caption to the total box, and UpdateDialog copies the same
    // caption into the box's accessible name.
    lblTotalUnits->setBuddy(edtTotalProd);
    grid->addWidget(lblTotalUnits, 1, 6);
    top->addLayout(grid);

    // The three callbacks go straight to the click handlers, and the returned pointers are kept so
    // the public button members refer to the real buttons.
    const CalculatorButtons buttons = AddCalculatorButtons(
        *this, *top, [this] { cmdCalculate_Click(); }, [this] { cmdOk_Click(); }, [this] { cmdCancel_Click(); });
    cmdCalculate = buttons.calculate;
    cmdOk = buttons.ok;
    cmdCancel = buttons.cancel;
}

void frmPoultryManureCalc::Setup(const std::string& animalGroupName, std::int32_t numBirds, double numCycles,
                                 double prodFactor, const std::string& units, double totalProduction,
                                 CManureStorage& storage) {
    m_AnimalGroupName = animalGroupName;
    m_numBirds = numBirds;
    // The chained assignment keeps an untouched copy of each editable value; Calculate overwrites
    // the working members and the storage, and these copies are what Cancel puts back.
    m_numCycles = m_receivedNumCycles = numCycles;
    m_prodFactor = m_receivedProdFactor = prodFactor;
    m_units = units;
    m_totalProduction = m_receivedTotalProduction = totalProduction;
    // Only the address is kept, so the storage has to outlive the dialog; every button writes
    // through this pointer.
    m_storage = &storage;
}

void frmPoultryManureCalc::Form_Load() {
    Act("frmPoultryManureCalc.Form_Load", "There was an unexpected problem bringing up the calculation dialog",
        [this] { UpdateDialog(); });
}

void frmPoultryManureCalc::UpdateDialog() {
    Show(lblNumBirds, m_numBirds, "######0");
    Show(edtNumCycles, m_numCycles, "##0.00");
    Show(edtProdFactor, m_prodFactor, "###0.00");
    // The units text is joined into both captions, so units of "tons" show as "tons/cycle/1000
    // birds" and "tons/yr".
    SetText(lblProdUnits, m_units + "/cycle/1000 birds");
    Show(edtTotalProd, m_totalProduction, "######0.0");
    SetText(lblTotalUnits, m_units + "/yr");
    edtTotalProd->setAccessibleName(lblTotalUnits->text());
}

// The three boxes are checked in a fixed order and the first bad one stops the loop. A value is
// stored only after its own check passes, so with cycles "12" and factor "abc" m_numCycles becomes
// 12 while m_prodFactor and m_totalProduction keep their old values.
void frmPoultryManureCalc::ValidateUserInputs() {
    try {
        const std::pair<QLineEdit*, const char*> checks[] = {
            {edtNumCycles, "The number of cycles needs to be a number >= 0."},
            {edtProdFactor, "The production factor needs to be a number >= 0."},
            {edtTotalProd, "The total annual production needs to be a number >= 0."}};
        double* values[] = {&m_numCycles, &m_prodFactor, &m_totalProduction};
        for (int i = 0; i < 3; ++i) {
            if (!Globals::IsNonNegativeNumber(Text(checks[i].first))) {
                checks[i].first->setFocus();
                // The focus is set before the error is raised, so the planner lands on the bad
                // box; the Number read below is skipped for it.
                g_logFile.RaiseRunTimeError("frmPoultryManureCalc.ValidateUserInputs", checks[i].second);
            }
            *values[i] = Number(checks[i].first);
        }
    } catch (...) {
        Rethrow("frmPoultryManureCalc.ValidateUserInputs", "There was an unexpected problem validating the inputs");
    }
}

void frmPoultryManureCalc::cmdCalculate_Click() {
    Act("frmPoultryManureCalc.cmdCalculate_Click", "There was an unexpected problem calculating the manure production",
        [this] {
            ValidateUserInputs();
            // The typed values go into the storage first, so that its calculation below works from
            // them and not from what it held before.
            m_storage->SetAnimalGroupPoultryManureProdData(m_AnimalGroupName, m_numCycles, m_prodFactor,
                                                           m_totalProduction);
            // The storage's result replaces whatever total was typed, and UpdateDialog then shows
            // it in the total box.
            m_totalProduction = m_storage->CalcAnimalGroupManureProduction(m_AnimalGroupName);
            UpdateDialog();
        });
}

void frmPoultryManureCalc::cmdOk_Click() {
    Act("frmPoultryManureCalc.cmdOk_Click", "There was an unexpected problem closing the dialog", [this] {
        ValidateUserInputs();
        // Unlike Calculate, OK keeps the total as typed and does not recalculate it.
        m_storage->SetAnimalGroupPoultryManureProdData(m_AnimalGroupName, m_numCycles, m_prodFactor, m_totalProduction);
        accept();
    });
}

// Esc and the title-bar close both pass through Cancel, so they ask the same question and restore
// the storage.
void frmPoultryManureCalc::reject() { cmdCancel_Click(); }

void frmPoultryManureCalc::cmdCancel_Click() {
    Act("frmPoultryManureCalc.cmdCancel_Click", "There was an unexpected problem closing the dialog", [this] {
        // If the planner declines, the dialog stays open and the storage keeps what Calculate or
        // nothing wrote into it.
        if (!ConfirmCancel()) return;
        // The restore is needed because Calculate may already have changed the live storage group
        // while the dialog was open.
        m_storage->SetAnimalGroupPoultryManureProdData(m_AnimalGroupName, m_receivedNumCycles, m_receivedProdFactor,
                                                       m_receivedTotalProduction);
        QDialog::reject();
    });
}
