/*
 * Edits the user preferences in one modal dialog. ShowModal builds it on the stack, runs Form_Load
 * and then exec. Form_Load fills the county and manure lists, copies every preference from the
 * prefs file into m_values and shows them; the lists come first so that the saved selections can
 * be found in them. OK moves each control back into m_values through ValidateInputs, then builds
 * an EnteredPrefs from it, hands it to the prefs file and saves the file before accepting. Cancel,
 * Esc and the title-bar close only ask for confirmation, and nothing is written then.
 */
#include "frmPrefsEdit.h"

#include "EditorControls.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "refdata/Values.h"
#include "ui/common/FormHelpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace EditorControls;

namespace {

// These are the items of both soil-test combos, in this order; UpdateDisplayedValues selects a
// saved level by its text.
constexpr const char* kLevels[] = {"L-", "L", "L+", "M-", "M", "M+", "H-", "H", "H+", "VH"};

// The input is focused before the error is raised, so the planner lands on the box that failed.
// The source is always "frmPrefsEdit.ValidateInputs", including when ReadTillageOptionButtons uses
// it.
[[noreturn]] void Refuse(QWidget* input, const std::string& message) {
    input->setFocus();
    g_logFile.RaiseRunTimeError("frmPrefsEdit.ValidateInputs", message);
}

}  // namespace

frmPrefsEdit::frmPrefsEdit(CPrefsFile& prefs, QWidget* parent) : QDialog(parent), m_prefs(prefs) {
    setObjectName("frmPrefsEdit");
    setWindowTitle("Edit User Preferences");

    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtPlannerName = NewEdit(this, "edtPlannerName", "A planner's name of some length", true);
    edtPlannerAddress = Named(new QPlainTextEdit(this), "edtPlannerAddress");
    // Tab moves to the next control instead of putting a tab into the address.
    edtPlannerAddress->setTabChangesFocus(true);
    // The box is four text lines high plus 12 pixels, so a line spacing of 16 gives 4 × 16 + 12 =
    // 76 pixels.
    edtPlannerAddress->setFixedHeight(QFontMetrics(edtPlannerAddress->font()).lineSpacing() * 4 + 12);
    cboDefaultCounty = Named(new QComboBox(this), "cboDefaultCounty");
    cboDefaultCounty->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cboPastManure = Named(new QComboBox(this), "cboPastManure");
    cboPastManure->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    edtNumPlanYears = NewEdit(this, "edtNumPlanYears", "99999");
    edtMaxBiosolid = NewEdit(this, "edtMaxBiosolid", "99999.999");
    form->addRow(Caption(this, "Planner &Name:", edtPlannerName), edtPlannerName);
    form->addRow(Caption(this, "Planner &Address:", edtPlannerAddress), edtPlannerAddress);
    form->addRow(Caption(this, "Default &County:", cboDefaultCounty), cboDefaultCounty);
    form->addRow(Caption(this, "Default Past &Manure:", cboPastManure), cboPastManure);
    form->addRow(Caption(this, "Default # of plan &years:", edtNumPlanYears), edtNumPlanYears);
    form->addRow(Caption(this, "Max &biosolid dry tons per acre:", edtMaxBiosolid), edtMaxBiosolid);
    top->addLayout(form);

    auto* soil = new QGroupBox("Default Soil Test for New Farms", this);
    auto* soilRow = new QHBoxLayout(soil);
    edtSoilpH = NewEdit(soil, "edtSoilpH", "99.99");
    cboPlevel = Named(new QComboBox(soil), "cboPlevel");
    cboKlevel = Named(new QComboBox(soil), "cboKlevel");
    for (QComboBox* combo : {cboPlevel, cboKlevel}) {
        for (const char* level : kLevels) combo->addItem(level);
        // No level is selected until UpdateDisplayedValues sets one, so a combo the planner never
        // set has empty text, which ValidateInputs refuses.
        combo->setCurrentIndex(-1);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
    soilRow->addWidget(Caption(soil, "p&H:", edtSoilpH));
    soilRow->addWidget(edtSoilpH);
    soilRow->addSpacing(12);
    soilRow->addWidget(Caption(soil, "&P2O5:", cboPlevel));
    soilRow->addWidget(cboPlevel);
    soilRow->addSpacing(12);
    soilRow->addWidget(Caption(soil, "&K2O:", cboKlevel));
    soilRow->addWidget(cboKlevel);
    soilRow->addStretch();
    top->addWidget(soil);

    auto* middle = new QHBoxLayout;
    auto* tillage = new QGroupBox("Tillage Defaults", this);
    auto* tillGrid = new QGridLayout(tillage);
    tillGrid->addWidget(NewLabel(tillage, nullptr, "Tilled"), 0, 1, Qt::AlignHCenter);
    tillGrid->addWidget(NewLabel(tillage, nullptr, "No-Till"), 0, 2, Qt::AlignHCenter);
    // The fields hold the addresses of the dialog's button members, so the loop below can create
    // each button and store it straight into its member.
    struct TillRow {
        const char* caption;
        QRadioButton** tilled;
        const char* tilledName;
        QRadioButton** noTill;
        const char* noTillName;
    };
    const TillRow rows[] = {
        {"CORN", &optCornTilled, "optCornTilled", &optCornNoTill, "optCornNoTill"},
        {"SMALL GRAIN", &optSmallGrainTilled, "optSmallGrainTilled", &optSmallGrainNoTill, "optSmallGrainNoTill"},
        {"ALFALFA", &optAlfalfaTilled, "optAlfalfaTilled", &optAlfalfaNoTill, "optAlfalfaNoTill"},
        {"GRASS HAY", &optGrassHayTilled, "optGrassHayTilled", &optGrassNoTill, "optGrassNoTill"},
        {"OTHER ROW CROPS", &optOtherTilled, "optOtherTilled", &optOtherNoTill, "optOtherNoTill"},
    };
    int row = 1;
    for (const TillRow& till : rows) {
        *till.tilled = Named(new QRadioButton(tillage), till.tilledName);
        *till.noTill = Named(new QRadioButton(tillage), till.noTillName);
        (*till.tilled)->setAccessibleName(QString(till.caption) + " Tilled");
        (*till.noTill)->setAccessibleName(QString(till.caption) + " No-Till");
        // All ten buttons share the group box as parent, so without a group per row they would all
        // exclude one another. Each group makes the choice exclusive only between that row's
        // Tilled and No-Till.
        auto* group = new QButtonGroup(tillage);
        group->addButton(*till.tilled);
        group->addButton(*till.noTill);
        tillGrid->addWidget(NewLabel(tillage, nullptr, till.caption), row, 0);
        tillGrid->addWidget(*till.tilled, row, 1, Qt::AlignHCenter);
        tillGrid->addWidget(*till.noTill, row, 2, Qt::AlignHCenter);
        ++row;
    }
    middle->addWidget(tillage);

    auto* summary = new QGroupBox("Farm Summary Defaults for New Farm", this);
    auto* summaryLayout = new QVBoxLayout(summary);
    chkShowSoils = Named(new QCheckBox("Show &Soils", summary), "chkShowSoils");
    chkShowCrops = Named(new QCheckBox("Show C&rops", summary), "chkShowCrops");
    chkShowWarnings = Named(new QCheckBox("Show &Warnings", summary), "chkShowWarnings");
    chkShowNarratives = Named(new QCheckBox("Show Narra&tives", summary), "chkShowNarratives");
    for (QCheckBox* box : {chkShowSoils, chkShowCrops, chkShowWarnings, chkShowNarratives}) {
        // The accessible name is the caption with the mnemonic marker removed, so "Show &Soils"
        // becomes "Show Soils".
        box->setAccessibleName(box->text().remove('&'));
        summaryLayout->addWidget(box);
    }
    summaryLayout->addStretch();
    middle->addWidget(summary);
    top->addLayout(middle);
    top->addStretch();

    auto* buttons = new QDialogButtonBox(this);
    cmdOk = Named(buttons->addButton("OK", QDialogButtonBox::AcceptRole), "cmdOk");
    cmdCancel = Named(buttons->addButton("Cancel", QDialogButtonBox::RejectRole), "cmdCancel");
    top->addWidget(buttons);
    SetUpButtons(*this, cmdOk, cmdCancel);

    // The clicks go straight to the handlers, and accept and the real reject are called only from
    // inside them.
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmPrefsEdit::ShowModal(CPrefsFile& prefs, QWidget* parent) {
    // The dialog lives on the stack for the length of exec, and Form_Load must run before exec so
    // that the controls are filled.
    frmPrefsEdit dialog(prefs, parent);
    dialog.Form_Load();
    dialog.exec();
}

void frmPrefsEdit::Form_Load() {
    Act("frmPrefsEdit.Form_Load", "There was a problem loading the preferences edit dialog", [this] {
        LoadCountyCombo();
        LoadManureCombo();
        // Everything the dialog shows and gathers passes through m_values, and SetAllPrefs sees
        // the changes only when OK is pressed.
        m_values = m_prefs.GetAllPrefs();
        UpdateDisplayedValues();
    });
}

void frmPrefsEdit::LoadCountyCombo() {
    try {
        cboDefaultCounty->clear();
        std::vector<std::string> names;
        std::int32_t count = 0;
        // The loop trusts the returned count rather than names.size(), and at() throws if the
        // count exceeds the names, which ends in the Rethrow below.
        Values::GetCountyNames(names, count);
        for (std::int32_t i = 0; i < count; ++i) {
            cboDefaultCounty->addItem(QString::fromStdString(names.at(static_cast<std::size_t>(i))));
        }
        // The list starts with no selection, and UpdateDisplayedValues then picks the saved
        // county.
        cboDefaultCounty->setCurrentIndex(-1);
    } catch (...) {
        Rethrow("frmPrefsEdit.LoadCountyCombo", "There was a problem loading the county combobox");
    }
}

void frmPrefsEdit::LoadManureCombo() {
    try {
        FillCombo(cboPastManure, {"Dairy/Beef", "Poultry", "Swine"});
    } catch (...) {
        Rethrow("frmPrefsEdit.LoadManureCombo", "There was a problem loading the past manure type combo");
    }
}

// Both lists must already be loaded, because SelectComboboxItem can only select an item that is
// present in them.
void frmPrefsEdit::UpdateDisplayedValues() {
    try {
        edtPlannerName->setText(QString::fromStdString(m_values.plannerName));
        edtPlannerAddress->setPlainText(QString::fromStdString(m_values.plannerAddress));
        Globals::SelectComboboxItem(*cboDefaultCounty, m_values.defaultCounty);
        Globals::SelectComboboxItem(*cboPastManure, m_values.defaultPastManure);
        Globals::SelectComboboxItem(*cboPlevel, m_values.pLevel);
        Globals::SelectComboboxItem(*cboKlevel, m_values.kLevel);
        SetText(edtMaxBiosolid, TextFormat::NumberToText(m_values.maxBiosolid));
        SetText(edtSoilpH, TextFormat::NumberToText(m_values.soilpH));
        TurnOnTillageOptionButton(m_values.cornTillage, optCornTilled, optCornNoTill);
        TurnOnTillageOptionButton(m_values.alfalfaTillage, optAlfalfaTilled, optAlfalfaNoTill);
        TurnOnTillageOptionButton(m_values.smallGrainTillage, optSmallGrainTilled, optSmallGrainNoTill);
        TurnOnTillageOptionButton(m_values.grassHayTillage, optGrassHayTilled, optGrassNoTill);
        TurnOnTillageOptionButton(m_values.otherRowCropTillage, optOtherTilled, optOtherNoTill);
        // The plan length is shown as a whole number, for example 5 years as "5".
        SetText(edtNumPlanYears, TextFormat::NumberToText(static_cast<std::int64_t>(m_values.planLength)));
        Globals::SetCheckBoxState(*chkShowSoils, m_values.showSoils);
        Globals::SetCheckBoxState(*chkShowCrops, m_values.showCrops);
        Globals::SetCheckBoxState(*chkShowWarnings, m_values.showWarnings);
        Globals::SetCheckBoxState(*chkShowNarratives, m_values.showNarratives);
    } catch (...) {
        Rethrow("frmPrefsEdit.UpdateDisplayedValues", "There was a problem updating the dialog's displayed values");
    }
}

// Only the exact texts "Tilled" and "No Till" are accepted. Any other value, empty text included,
// raises an error, so Form_Load fails on a prefs file that holds one.
void frmPrefsEdit::TurnOnTillageOptionButton(const std::string& tillage, QRadioButton* optTilled,
                                             QRadioButton* optNoTill) {
    try {
        if (tillage == "Tilled") {
            optTilled->setChecked(true);
        } else if (tillage == "No Till") {
            optNoTill->setChecked(true);
        } else {
            g_logFile.RaiseRunTimeError("frmPrefsEdit.TurnOnTillageOptionButton",
                                        tillage + " is not recognized as a tillage option.");
        }
    } catch (...) {
        Rethrow("frmPrefsEdit.TurnOnTillageOptionButton", "There was a problem showing the tillage selection");
    }
}

// This is the inverse of TurnOnTillageOptionButton and writes the same two strings. If neither
// button is checked, the focus goes to Tilled and the input is refused; otherwise Tilled checked
// gives "Tilled" and anything else gives "No Till".
void frmPrefsEdit::ReadTillageOptionButtons(QRadioButton* optTilled, QRadioButton* optNoTill, std::string& tillage) {
    if (!optTilled->isChecked() && !optNoTill->isChecked()) Refuse(optTilled, "No tillage option is selected.");
    tillage = optTilled->isChecked() ? "Tilled" : "No Till";
}

// The checks run top to bottom and stop at the first failure. Any values before that point are
// already in m_values, which is harmless because only OK reads them and it stops on the same
// error. The address is taken as typed and may be blank.
void frmPrefsEdit::ValidateInputs() {
    try {
        const std::string name = Text(edtPlannerName);
        if (!Globals::IsTextEntered(name)) Refuse(edtPlannerName, "The planner name cannot be blank.");
        m_values.plannerName = name;
        m_values.plannerAddress = edtPlannerAddress->toPlainText().toStdString();
        // A combo's text is empty only while no item is selected, because the county and level
        // lists have no empty items.
        if (cboDefaultCounty->currentText().isEmpty()) Refuse(cboDefaultCounty, "A default county must be selected.");
        m_values.defaultCounty = Text(cboDefaultCounty);
        if (cboPastManure->currentText().isEmpty()) Refuse(cboPastManure, "A past manure default must be selected.");
        m_values.defaultPastManure = Text(cboPastManure);
        // The pH must be greater than zero, while the maximum biosolid check below also allows
        // zero.
        if (!Globals::IsPositiveNumber(Text(edtSoilpH))) {
            Refuse(edtSoilpH, "Default soil pH must be a number greater than zero.");
        }
        m_values.soilpH = Number(edtSoilpH);
        if (!Globals::IsNonNegativeNumber(Text(edtMaxBiosolid))) {
            Refuse(edtMaxBiosolid, "The maximum biosolid must be a number greater than or equal zero.");
        }
        m_values.maxBiosolid = Number(edtMaxBiosolid);
        if (cboPlevel->currentText().isEmpty()) Refuse(cboPlevel, "A default soil P2O5 level must be selected.");
        m_values.pLevel = Text(cboPlevel);
        if (cboKlevel->currentText().isEmpty()) Refuse(cboKlevel, "A default soil K2O level must be selected.");
        m_values.kLevel = Text(cboKlevel);
        ReadTillageOptionButtons(optCornTilled, optCornNoTill, m_values.cornTillage);
        ReadTillageOptionButtons(optSmallGrainTilled, optSmallGrainNoTill, m_values.smallGrainTillage);
        ReadTillageOptionButtons(optAlfalfaTilled, optAlfalfaNoTill, m_values.alfalfaTillage);
        ReadTillageOptionButtons(optGrassHayTilled, optGrassNoTill, m_values.grassHayTillage);
        ReadTillageOptionButtons(optOtherTilled, optOtherNoTill, m_values.otherRowCropTillage);
        if (!Globals::IsPositiveNumber(Text(edtNumPlanYears))) {
            Refuse(edtNumPlanYears, "Plan years must be a number greater than zero.");
        }
        // The entered figure goes through ToLong before it is stored as the whole-number plan
        // length.
        m_values.planLength = TextFormat::ToLong(Number(edtNumPlanYears));
        m_values.showSoils = chkShowSoils->isChecked();
        m_values.showCrops = chkShowCrops->isChecked();
        m_values.showWarnings = chkShowWarnings->isChecked();
        m_values.showNarratives = chkShowNarratives->isChecked();
    } catch (...) {
        Rethrow("frmPrefsEdit.ValidateInputs", "There was a data validation error");
    }
}

void frmPrefsEdit::cmdOk_Click() {
    Act("frmPrefsEdit.cmdOk_Click", "There was a problem saving preference changes and closing the dialog", [this] {
        ValidateInputs();
        // The plan length and the maximum biosolid are passed as text from NumberToText, while the
        // pH stays a number, as EnteredPrefs holds it.
        EnteredPrefs entered;
        entered.plannerName = m_values.plannerName;
        entered.plannerAddress = m_values.plannerAddress;
        entered.defaultCounty = m_values.defaultCounty;
        entered.defaultPastManure = m_values.defaultPastManure;
        entered.planLength = TextFormat::NumberToText(static_cast<std::int64_t>(m_values.planLength));
        entered.soilpH = m_values.soilpH;
        entered.pLevel = m_values.pLevel;
        entered.kLevel = m_values.kLevel;
        entered.maxBiosolid = TextFormat::NumberToText(m_values.maxBiosolid);
        entered.cornTillage = m_values.cornTillage;
        entered.smallGrainTillage = m_values.smallGrainTillage;
        entered.alfalfaTillage = m_values.alfalfaTillage;
        entered.grassHayTillage = m_values.grassHayTillage;
        entered.otherRowCropTillage = m_values.otherRowCropTillage;
        entered.showSoils = m_values.showSoils;
        entered.showCrops = m_values.showCrops;
        entered.showWarnings = m_values.showWarnings;
        entered.showNarratives = m_values.showNarratives;
        m_prefs.SetAllPrefs(entered);
        // SaveToFile runs only after SetAllPrefs succeeds, and accept runs only after both, so a
        // failed save leaves the dialog open.
        m_prefs.SaveToFile();
        accept();
    });
}

// Esc and the title-bar close go through the same confirmation as the Cancel button.
void frmPrefsEdit::reject() { cmdCancel_Click(); }

void frmPrefsEdit::cmdCancel_Click() {
    Act("frmPrefsEdit.cmdCancel_Click", "Failed cancelling out of screen", [this] {
        if (ConfirmCancel()) QDialog::reject();
    });
}
