/*
 * Shows one animal group's dry manure formula with two fixed values and three editable numbers,
 * and writes those numbers into a manure storage. Setup must run before Form_Load, because
 * Form_Load only shows the members that Setup stores, and every button handler dereferences the
 * storage pointer that Setup keeps. Calculate validates the inputs, writes them, and shows the
 * total the storage works out. OK validates and writes the typed values, then accepts. Cancel asks
 * first, then writes back the values Setup received and rejects.
 */
#include "frmDryManureCalc.h"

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

// The constructor only builds the controls; no value appears until Form_Load runs.
frmDryManureCalc::frmDryManureCalc(QWidget* parent) : QDialog(parent) {
    setObjectName("frmDryManureCalc");
    setWindowTitle("Dry Non-Poultry Manure Production");
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    lblNumAnimals = NewValueLabel(this, "lblNumAnimals", "9999999");
    lblPctConfined = NewValueLabel(this, "lblPctConfined", "100");
    edtAvgWt = NewEdit(this, "edtAvgWt", "99999");
    edtProdFactor = NewEdit(this, "edtProdFactor", "9999.9");
    edtTotalProduction = NewEdit(this, "edtTotalProduction", "999999.9");
    // The formula reads left to right, each value over its caption.
    FormulaRow formula(this, grid);
    // As shown, 100 animals, 100% confined, 1000 lbs each and a factor of 80 read as 100 × 1 ×
    // 1000 × 80 / 1000 × 365 / 2000 = 1460 tons/yr.
    formula.Value(lblNumAnimals, "# animals");
    formula.Operator("X  (");
    formula.Value(lblPctConfined, "% confined");
    formula.Operator("/100)  X");
    formula.Value(edtAvgWt, "&Avg. Wt. [animal-lbs/animal]");
    formula.Operator("X");
    formula.Value(edtProdFactor, "&Production Factor [lbs-manure/day/ thousand animal-lbs]");
    formula.Operator("X (1/1000)[thousand lbs/lb] X 365 [days/yr] X(1/2000) [tons/lb]  = ");
    formula.Value(edtTotalProduction, "&tons/yr");
    formula.End();
    top->addLayout(grid);

    // Each button runs its own handler, so none of them closes the dialog directly.
    const CalculatorButtons buttons = AddCalculatorButtons(
        *this, *top, [this] { cmdCalculate_Click(); }, [this] { cmdOk_Click(); }, [this] { cmdCancel_Click(); });
    cmdCalculate = buttons.calculate;
    cmdOk = buttons.ok;
    cmdCancel = buttons.cancel;
}

void frmDryManureCalc::Setup(const std::string& animalGroupName, std::int32_t numAnimals, double pctConfined,
                             double avgWeight, double prodFactor, double totalProduction, CManureStorage& storage) {
    m_AnimalGroupName = animalGroupName;
    m_numAnimals = numAnimals;
    m_pctConfined = pctConfined;
    // The received copies are never changed afterwards, so Cancel can restore them even after
    // Calculate has written new values.
    m_avgWeight = m_receivedAvgWeight = avgWeight;
    m_prodFactor = m_receivedProdFactor = prodFactor;
    m_totalProduction = m_receivedTotalProduction = totalProduction;
    m_storage = &storage;
}

void frmDryManureCalc::Form_Load() {
    Act("frmDryManureCalc.Form_Load", nullptr, [this] { UpdateDialog(); });
}

void frmDryManureCalc::UpdateDialog() {
    try {
        Show(lblNumAnimals, m_numAnimals, "#######");
        Show(lblPctConfined, m_pctConfined, "##0");
        Show(edtAvgWt, m_avgWeight, "#####");
        Show(edtProdFactor, m_prodFactor, "####0.0");
        Show(edtTotalProduction, m_totalProduction, "#####0.0");
    } catch (...) {
        Rethrow("frmDryManureCalc.UpdateDialog", "There was an unexpected problem updating the dialog");
    }
}

// Checks the edits in order and stops at the first bad one, which gets focus before the error is
// raised. Values checked before it are already stored: with a valid weight and a factor of "-1",
// m_avgWeight takes the new weight while the factor and total keep their earlier values.
void frmDryManureCalc::ValidateUserInputs() {
    constexpr const char* kSource = "frmDryManureCalc.ValidateUserInputs";
    const std::pair<QLineEdit*, const char*> checks[] = {
        {edtAvgWt, "The average animal weight needs to be a number >= 0."},
        {edtProdFactor, "The production factor needs to be a number >= 0."},
        {edtTotalProduction, "The annual production needs to be a number >= 0."}};
    double* values[] = {&m_avgWeight, &m_prodFactor, &m_totalProduction};
    // The count of 3 matches both arrays above, pairing each edit with the member it fills.
    for (int i = 0; i < 3; ++i) {
        if (!Globals::IsNonNegativeNumber(Text(checks[i].first))) {
            checks[i].first->setFocus();
            g_logFile.RaiseRunTimeError(kSource, checks[i].second);
        }
        *values[i] = Number(checks[i].first);
    }
}

void frmDryManureCalc::cmdCalculate_Click() {
    Act("frmDryManureCalc.cmdCalculate_Click", "There was an unexpeced problem calculating the manure production",
        [this] {
            ValidateUserInputs();
            // The typed total goes to the storage with the other inputs, but it is then replaced
            // by the storage's own calculation, so the shown total is always the computed one.
            m_storage->SetAnimalGroupSolidManureProdData(m_AnimalGroupName, m_avgWeight, m_prodFactor,
                                                         m_totalProduction);
            m_totalProduction = m_storage->CalcAnimalGroupManureProduction(m_AnimalGroupName);
            UpdateDialog();
        });
}

void frmDryManureCalc::cmdOk_Click() {
    Act("frmDryManureCalc.cmdOk_Click", "There was an unexpected problem closing the dialog", [this] {
        ValidateUserInputs();
        // OK writes the typed total as it stands, without recalculating it.
        m_storage->SetAnimalGroupSolidManureProdData(m_AnimalGroupName, m_avgWeight, m_prodFactor, m_totalProduction);
        accept();
    });
}

void frmDryManureCalc::reject() { cmdCancel_Click(); }

void frmDryManureCalc::cmdCancel_Click() {
    Act("frmDryManureCalc.cmdCancel_Click", nullptr, [this] {
        // A No answer leaves the dialog open and the storage untouched.
        if (!ConfirmCancel()) return;
        // Restoring the values Setup received undoes anything Calculate or an earlier write put
        // into the group.
        m_storage->SetAnimalGroupSolidManureProdData(m_AnimalGroupName, m_receivedAvgWeight, m_receivedProdFactor,
                                                     m_receivedTotalProduction);
        QDialog::reject();
    });
}
