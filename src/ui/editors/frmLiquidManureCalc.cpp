/*
 * Builds and runs the non-poultry liquid manure dialog for one animal group. Its three frames lay
 * out animal manure and waste water as formulas whose results add up to the yearly total in kgal.
 * Setup must run before Form_Load or any button, because it stores the storage pointer and two
 * copies of the editable values: working values and the values as received. Calculate checks the
 * four edits, writes them into the group and reads the computed parts and total back. OK only
 * writes. Cancel writes the received values back.
 */
#include "frmLiquidManureCalc.h"

#include "EditorControls.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "sources/ManureStorage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace EditorControls;

frmLiquidManureCalc::frmLiquidManureCalc(QWidget* parent) : QDialog(parent) {
    setObjectName("frmLiquidManureCalc");
    setWindowTitle("Non-Poultry Liquid Manure Production");
    auto* top = new QVBoxLayout(this);

    auto* animal = new QGroupBox("Animal Production", this);
    lblNumAnimals = NewValueLabel(animal, "lblNumAnimals", "9999999");
    lblPctConfined = NewValueLabel(animal, "lblPctConfined", "100");
    edtAvgWt = NewEdit(animal, "edtAvgWt", "99999.9");
    edtProdFactor = NewEdit(animal, "edtProdFactor", "99999.99");
    lblAnimalManure = NewValueLabel(animal, "lblAnimalManure", "9999999.9");
    // Reads as # animals × (% confined / 100) × avg. weight × factor / 1000; for example 100 ×
    // (100/100) × 1000 × 0.01 / 1000 = 1 kgal/yr.
    FormulaRow animalRow(animal, new QGridLayout(animal));
    animalRow.Value(lblNumAnimals, "# animals");
    animalRow.Operator("X  (");
    animalRow.Value(lblPctConfined, "% confined");
    animalRow.Operator("/100)  X ");
    animalRow.Value(edtAvgWt, "&Avg. Wt. [animal-lbs/animal]");
    animalRow.Operator("X");
    animalRow.Value(edtProdFactor, "&Production Factor [gal/yr/animal-lb]");
    animalRow.Operator("X (1/1000) [kgal/gal] =");
    animalRow.Value(lblAnimalManure, "kgal/yr");
    animalRow.End();
    top->addWidget(animal);

    auto* water = new QGroupBox("Waste Water", this);
    lblNumAnimalsWW = NewValueLabel(water, "lblNumAnimalsWW", "9999999");
    edtGalPerDay = NewEdit(water, "edtGalPerDay", "99999.999");
    lblWasteWater = NewValueLabel(water, "lblWasteWater", "9999999.9");
    // Reads as # animals × gal/day × 365 / 1000; for example 200 animals at 5 gal/day give 200 × 5
    // × 365 / 1000 = 365 kgal/yr.
    FormulaRow waterRow(water, new QGridLayout(water));
    waterRow.Value(lblNumAnimalsWW, "# animals");
    waterRow.Operator("X");
    waterRow.Value(edtGalPerDay, "&gal/day/animal");
    waterRow.Operator("X  365 [days/yr] X (1/1000)[kgal/gal]  = ");
    waterRow.Value(lblWasteWater, "kgal/yr");
    waterRow.End();
    top->addWidget(water);

    auto* total = new QGroupBox("Total Production", this);
    lblTotalAnimalManure = NewValueLabel(total, "lblTotalAnimalManure", "9999999.9");
    lblTotalWasteWater = NewValueLabel(total, "lblTotalWasteWater", "9999999.9");
    edtTotalProduced = NewEdit(total, "edtTotalProduced", "999999.99");
    // The total is an edit rather than a label, so the user may type a total that differs from the
    // sum of the two parts.
    FormulaRow totalRow(total, new QGridLayout(total));
    totalRow.Value(lblTotalAnimalManure, "animal manure");
    totalRow.Operator("+");
    totalRow.Value(lblTotalWasteWater, "waste water");
    totalRow.Operator("=");
    totalRow.Value(edtTotalProduced, "&kgal/yr");
    totalRow.End();
    top->addWidget(total);

    // Each button runs one of the handlers below; the helper returns the three buttons so that
    // this dialog keeps pointers to them.
    const CalculatorButtons buttons = AddCalculatorButtons(
        *this, *top, [this] { cmdCalculate_Click(); }, [this] { cmdOk_Click(); }, [this] { cmdCancel_Click(); });
    cmdCalculate = buttons.calculate;
    cmdOk = buttons.ok;
    cmdCancel = buttons.cancel;
}

void frmLiquidManureCalc::Setup(const std::string& animalGroupName, std::int32_t numAnimals, double pctConfined,
                                double avgWeight, double prodFactor, double wasteWater, double totalProduction,
                                CManureStorage& storage) {
    try {
        // The parts come from the group as stored; its production becomes their sum.
        double total = 0;
        // Only the two parts are kept from the storage; the computed total goes into a local and
        // is dropped, so the dialog opens with the totalProduction passed in.
        storage.CalcAnimalGroupLiquidManureComponents(animalGroupName, m_wasteWaterPart, m_animalPart, total);
        m_AnimalGroupName = animalGroupName;
        m_numAnimals = numAnimals;
        m_pctConfined = pctConfined;
        // The received copies are what Cancel writes back, undoing whatever Calculate or OK stored
        // into the group.
        m_avgWeight = m_receivedAvgWeight = avgWeight;
        m_prodFactor = m_receivedProdFactor = prodFactor;
        m_wasteWater = m_receivedWasteWater = wasteWater;
        m_totalProduction = m_receivedTotalProduction = totalProduction;
        // Kept as a raw pointer that every button handler dereferences, so the storage has to
        // outlive the dialog.
        m_storage = &storage;
    } catch (...) {
        Rethrow("frmLiquidManureCalc.Setup",
                "There was an unexpected error setting up the liquid manure calculation dialog");
    }
}

void frmLiquidManureCalc::Form_Load() {
    Act("frmLiquidManureCalc.Form_Load", nullptr, [this] { UpdateDialog(); });
}

void frmLiquidManureCalc::UpdateDialog() {
    // Animal count and % confined appear only in labels; the user never edits them, and the animal
    // count fills both frames.
    Show(lblNumAnimals, m_numAnimals, "######0");
    Show(lblPctConfined, m_pctConfined, "##0");
    Show(edtAvgWt, m_avgWeight, "####0.0");
    Show(edtProdFactor, m_prodFactor, "####0.00");
    // Each part shows twice, as its frame's result and as an addend in the total frame.
    Show(lblAnimalManure, m_animalPart, "#####0.0");
    Show(lblNumAnimalsWW, m_numAnimals, "#####0");
    Show(edtGalPerDay, m_wasteWater, "####0.0##");
    Show(lblWasteWater, m_wasteWaterPart, "#####0.0");
    Show(lblTotalAnimalManure, m_animalPart, "#####0.0");
    Show(lblTotalWasteWater, m_wasteWaterPart, "#####0.0");
    Show(edtTotalProduced, m_totalProduction, "#####0.00");
}

void frmLiquidManureCalc::ValidateUserInputs() {
    constexpr const char* kSource = "frmLiquidManureCalc.ValidateUserInputs";
    const std::pair<QLineEdit*, const char*> checks[] = {
        {edtAvgWt, "The average weight needs to be a number >= 0."},
        {edtProdFactor, "The producion factor needs to be a number >= 0."},
        {edtGalPerDay, "The waste water gal/day needs to be a number >= 0."},
        {edtTotalProduced, "The annual production needs to be a number >= 0."}};
    // values matches checks index by index, and the loop bound of 4 has to match both arrays.
    double* values[] = {&m_avgWeight, &m_prodFactor, &m_wasteWater, &m_totalProduction};
    for (int i = 0; i < 4; ++i) {
        // The raise ends the loop at the first bad input after focusing it, so inputs before it
        // are already copied into the members while later ones keep their old values.
        if (!Globals::IsNonNegativeNumber(Text(checks[i].first))) {
            checks[i].first->setFocus();
            g_logFile.RaiseRunTimeError(kSource, checks[i].second);
        }
        *values[i] = Number(checks[i].first);
    }
}

// The group first takes the edited factors and total, then both parts and m_totalProduction are
// recomputed from it, so a typed total is replaced by the computed one.
void frmLiquidManureCalc::cmdCalculate_Click() {
    Act("frmLiquidManureCalc.cmdCalculate_Click", nullptr, [this] {
        ValidateUserInputs();
        m_storage->SetAnimalGroupLiquidManureProdData(m_AnimalGroupName, m_avgWeight, m_prodFactor, m_wasteWater,
                                                      m_totalProduction);
        m_storage->CalcAnimalGroupLiquidManureComponents(m_AnimalGroupName, m_wasteWaterPart, m_animalPart,
                                                         m_totalProduction);
        UpdateDialog();
    });
}

// Stores without recomputing, so the total in the edit, typed or computed, is what the group
// keeps.
void frmLiquidManureCalc::cmdOk_Click() {
    Act("frmLiquidManureCalc.cmdOk_Click", nullptr, [this] {
        ValidateUserInputs();
        m_storage->SetAnimalGroupLiquidManureProdData(m_AnimalGroupName, m_avgWeight, m_prodFactor, m_wasteWater,
                                                      m_totalProduction);
        accept();
    });
}

void frmLiquidManureCalc::reject() { cmdCancel_Click(); }

void frmLiquidManureCalc::cmdCancel_Click() {
    Act("frmLiquidManureCalc.cmdCancel_Click", nullptr, [this] {
        // Answering no leaves the dialog open and the group as it is.
        if (!ConfirmCancel()) return;
        // Restores the values given to Setup, undoing any Calculate done in this dialog.
        m_storage->SetAnimalGroupLiquidManureProdData(m_AnimalGroupName, m_receivedAvgWeight, m_receivedProdFactor,
                                                      m_receivedWasteWater, m_receivedTotalProduction);
        // Calls the base class directly, because reject() here would run this handler again.
        QDialog::reject();
    });
}
