// The Animals tab of the manure-storage editor: the animal groups of the
// shown storage and the production calculators.
#include "EditorControls.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/UserDialogs.h"
#include "frmDryManureCalc.h"
#include "frmLiquidManureCalc.h"
#include "frmManureEdit.h"
#include "frmPoultryManureCalc.h"
#include "refdata/Values.h"
#include "sources/ManureCalcType.h"
#include "sources/ManureStorage.h"
#include "ui/common/FormHelpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace EditorControls;

// Builds the page with the group list and its four buttons on the left, and the group's inputs,
// seasonal percents and production on the right. Each widget is stored in its member pointer,
// which the other Animals-tab methods use directly.
QWidget* frmManureEdit::BuildAnimalsTab() {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);

    auto* left = new QVBoxLayout;
    lstAnimalGroups = Named(new QListWidget(page), "lstAnimalGroups");
    left->addWidget(Caption(page, "Animal &Groups", lstAnimalGroups));
    left->addWidget(lstAnimalGroups, 1);
    auto* listButtons = new QGridLayout;
    cmdAddAnimalGroup = NewButton(page, "cmdAddAnimalGroup", "A&dd");
    cmdChangeAnimalGroup = NewButton(page, "cmdChangeAnimalGroup", "C&hange");
    cmdRemAnimalGroup = NewButton(page, "cmdRemAnimalGroup", "Remo&ve");
    cmdPurgeAnimalGroups = NewButton(page, "cmdPurgeAnimalGroups", "Purg&e");
    listButtons->addWidget(cmdAddAnimalGroup, 0, 0);
    listButtons->addWidget(cmdChangeAnimalGroup, 0, 1);
    listButtons->addWidget(cmdRemAnimalGroup, 1, 0);
    listButtons->addWidget(cmdPurgeAnimalGroups, 1, 1);
    left->addLayout(listButtons);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* grid = new QGridLayout;
    edtAnimalGrpName = NewEdit(page, "edtAnimalGrpName", "Animal group name 00", true);
    cboAnimals = Named(new QComboBox(page), "cboAnimals");
    cboAnimals->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    edtNumAnimals = NewEdit(page, "edtNumAnimals", "9999999");
    edtPctConfined = NewEdit(page, "edtPctConfined", "100.0");
    grid->addWidget(Caption(page, "Animal Group &Name:", edtAnimalGrpName), 0, 0);
    // The name edit and the animal combo span columns 1 and 2. The number edits sit only in column
    // 1, so the stretch on column 2 widens the long inputs and leaves the short ones at their own
    // size.
    grid->addWidget(edtAnimalGrpName, 0, 1, 1, 2);
    grid->addWidget(Caption(page, "Anima&l:", cboAnimals), 1, 0);
    grid->addWidget(cboAnimals, 1, 1, 1, 2);
    grid->addWidget(Caption(page, "# An&imals:", edtNumAnimals), 2, 0);
    grid->addWidget(edtNumAnimals, 2, 1);
    grid->addWidget(Caption(page, "% C&onfined:", edtPctConfined), 3, 0);
    grid->addWidget(edtPctConfined, 3, 1);
    grid->setColumnStretch(2, 1);
    right->addLayout(grid);

    auto* seasonal = new QGroupBox("Seasonal Production (%)", page);
    auto* seasonalGrid = new QGridLayout(seasonal);
    edtSpringPct = NewEdit(seasonal, "edtSpringPct", "100.0");
    edtSummerPct = NewEdit(seasonal, "edtSummerPct", "100.0");
    edtFallPct = NewEdit(seasonal, "edtFallPct", "100.0");
    edtWinterPct = NewEdit(seasonal, "edtWinterPct", "100.0");
    // Captions and edits are paired by index, giving one column per season: caption in row 0, edit
    // in row 1.
    const char* captions[] = {"Spring", "Summer", "&Fall", "Winter"};
    QLineEdit* seasons[] = {edtSpringPct, edtSummerPct, edtFallPct, edtWinterPct};
    for (int i = 0; i < 4; ++i) {
        seasonalGrid->addWidget(Caption(seasonal, captions[i], seasons[i]), 0, i);
        seasonalGrid->addWidget(seasons[i], 1, i);
    }
    // Column 4 lies past the four seasons, so its stretch keeps the season columns packed to the
    // left.
    seasonalGrid->setColumnStretch(4, 1);
    right->addWidget(seasonal);

    auto* production = new QHBoxLayout;
    lblProduction = NewValueLabel(page, "lblProduction", "9999999.99");
    lblAnnualProdUnits = NewLabel(page, "lblAnnualProdUnits", "");
    // Reserves the width of "kgals" plus 4 pixels in the label's font. The label keeps its room
    // while it is empty, because ResetAnimalTabInputs clears it.
    lblAnnualProdUnits->setMinimumWidth(QFontMetrics(lblAnnualProdUnits->font()).horizontalAdvance("kgals") + 4);
    production->addWidget(NewLabel(page, nullptr, "Total Annual Production:"));
    production->addWidget(lblProduction);
    production->addWidget(lblAnnualProdUnits);
    production->addStretch();
    right->addLayout(production);
    cmdProdCalc = NewButton(page, "cmdProdCalc", "Productivity &Calculations");
    auto* calcRow = new QHBoxLayout;
    calcRow->addWidget(cmdProdCalc);
    calcRow->addStretch();
    right->addLayout(calcRow);
    right->addStretch();
    // Stretch factor 1 gives the right-hand column all spare width; the list column keeps its
    // natural width.
    layout->addLayout(right, 1);
    return page;
}

void frmManureEdit::InitAnimalCombo() {
    std::vector<std::string> animals;
    std::int32_t count = 0;
    Values::GetAnimals(animals, count);
    // The vector is cut or padded to `count`, so the combo gets exactly as many entries as
    // GetAnimals reports. Padded entries are empty strings.
    animals.resize(static_cast<std::size_t>(count));
    FillCombo(cboAnimals, animals);
}

// Showing the tab.

void frmManureEdit::UpdateAnimalsTab() {
    try {
        FillAnimalList();
        // FillAnimalList leaves no row current. Setting row 0 when it is already current changes
        // nothing, so in that case the handler is called directly to load the first group into the
        // inputs.
        if (lstAnimalGroups->count() > 0) {
            if (lstAnimalGroups->currentRow() == 0) {
                lstAnimalGroups_Click();
            } else {
                lstAnimalGroups->setCurrentRow(0);
            }
        } else {
            // With no groups the inputs get defaults. Four seasons at 25 add up to 100, which
            // ValidateAnimalTabInputs accepts.
            ResetAnimalTabInputs();
        }
    } catch (...) {
        // Any exception is passed on with this procedure's name and sentence added, for Act to
        // show.
        Rethrow("frmManureEdit.UpdateAnimalsTab", "There was an unexpected problem updating the animals edit tab");
    }
}

void frmManureEdit::FillAnimalList() {
    try {
        std::vector<std::string> names;
        std::int32_t count = 0;
        // The loop below trusts `count`, so `names` must hold at least that many entries.
        Shown("frmManureEdit.FillAnimalList").GetAnimalGroupNames(names, count);
        // Blocks the list's signals while it is cleared and refilled, so no selection handler runs
        // against a half-built list. The block ends with this scope.
        const QSignalBlocker block(lstAnimalGroups);
        lstAnimalGroups->clear();
        for (std::int32_t i = 0; i < count; ++i) lstAnimalGroups->addItem(QString::fromStdString(names[i]));
        // The list ends with no current row. Each caller picks the row itself: the first, the
        // last, or one found by name.
        lstAnimalGroups->setCurrentRow(-1);
    } catch (...) {
        Rethrow("frmManureEdit.FillAnimalList", "There was an unexpected problem refreshing the animal group list");
    }
}

void frmManureEdit::ResetAnimalTabInputs() {
    edtAnimalGrpName->clear();
    lblAnnualProdUnits->clear();
    SetText(edtNumAnimals, "0");
    SetText(edtPctConfined, "100");
    SetText(lblProduction, "0.0");
    for (QLineEdit* edit : {edtSpringPct, edtSummerPct, edtFallPct, edtWinterPct}) SetText(edit, "25");
}

bool frmManureEdit::IsAnimalGroupSelected() const {
    const QListWidgetItem* item = lstAnimalGroups->currentItem();
    // A current item that is not selected, or one with empty text, counts as no selection.
    return item != nullptr && item->isSelected() && !item->text().isEmpty();
}

void frmManureEdit::lstAnimalGroups_Click() {
    Act("frmManureEdit.lstAnimalGroups_Click", "There was an unexpected problem updating the animals tab",
        [this] { RefreshAnimalTabValues(); });
}

void frmManureEdit::RefreshAnimalTabValues() {
    try {
        // With no selected group the inputs are left as they are, and no error is raised.
        if (!IsAnimalGroupSelected()) return;
        CManureStorage& storage = Shown("frmManureEdit.RefreshAnimalTabValues");
        const AnimalGroupData group = storage.GetAnimalGroupData(lstAnimalGroups->currentItem()->text().toStdString());
        // Keeps the stored production values for LaunchCalcDialog. The inputs hold only the
        // summary values, not these.
        m_group = {group.prodFactor, group.avgWeight, group.numCycles, group.wasteWater, group.annualProduction};
        SetText(edtAnimalGrpName, group.name);
        {
            // Blocks the combo's signals so that choosing the group's animal does not start the
            // combo's own handler.
            const QSignalBlocker block(cboAnimals);
            Globals::SelectComboboxItem(*cboAnimals, group.animal);
        }
        ShowDefaultNumAnimals();
        // The group's stored count replaces the default count just shown by ShowDefaultNumAnimals.
        Show(edtNumAnimals, group.numAnimals, "#####0");
        Show(edtPctConfined, group.percentConfined, "##0");
        Show(lblProduction, group.annualProduction, "#####0.##");
        Show(edtSpringPct, group.springPct, "##0");
        Show(edtSummerPct, group.summerPct, "##0");
        Show(edtFallPct, group.fallPct, "##0");
        Show(edtWinterPct, group.winterPct, "##0");
        SetText(lblAnnualProdUnits, storage.GetUnits());
    } catch (...) {
        Rethrow("frmManureEdit.RefreshAnimalTabValues",
                "There was an unexpected problem refreshing the animals edit tab");
    }
}

void frmManureEdit::ShowDefaultNumAnimals() {
    // Nothing is shown when no animal is chosen or no storage is shown. The default depends on
    // both the animal and the storage's manure type.
    if (cboAnimals->currentIndex() < 0 || m_shown == nullptr) return;
    Show(edtNumAnimals, Values::GetDefaultNumAnimals(Text(cboAnimals), m_shown->GetManureType()), "#####0");
}

void frmManureEdit::cboAnimals_Click() {
    Act("frmManureEdit.cboAnimals_Click", "There was an unexpected problem looking up the default number of animals",
        [this] { ShowDefaultNumAnimals(); });
}

void frmManureEdit::ValidateAnimalTabInputs() {
    constexpr const char* kSource = "frmManureEdit.ValidateAnimalTabInputs";
    // Refuse does not return, so the first failing input stops validation and gets the focus.
    if (!Globals::IsTextEntered(Text(edtAnimalGrpName))) {
        Refuse(edtAnimalGrpName, kSource, "There needs to be an animal name.");
    }
    if (!Globals::IsTextEntered(Text(cboAnimals))) Refuse(cboAnimals, kSource, "There needs to be an animal selected.");
    if (!Globals::IsNumberInRange(0, 100, Text(edtPctConfined))) {
        Refuse(edtPctConfined, kSource, "The percent confined needs to be a number from 0 to 100.");
    }
    double sum = 0;
    for (QLineEdit* edit : {edtSpringPct, edtSummerPct, edtFallPct, edtWinterPct}) {
        if (!Globals::IsNumberInRange(0, 100, Text(edit))) {
            Refuse(edit, kSource, "Manure production percents need to be a number from 0 to 100.");
        }
        sum += Number(edit);
    }
    // A tolerance of one point either way is allowed. 33+33+33+0 = 99 passes, and 30+30+30+5 = 95
    // is refused with the focus on the spring edit.
    if (sum < 99 || sum > 101) Refuse(edtSpringPct, kSource, "Manure production percents need to be add up to 100.");
}

// The group's summary values as the inputs hold them.
static AnimalGroupData SummaryFromInputs(const frmManureEdit& window) {
    AnimalGroupData data;
    data.name = Text(window.edtAnimalGrpName);
    data.animal = Text(window.cboAnimals);
    data.numAnimals = TextFormat::ToLong(Number(window.edtNumAnimals));
    data.percentConfined = Number(window.edtPctConfined);
    data.springPct = Number(window.edtSpringPct);
    data.summerPct = Number(window.edtSummerPct);
    data.fallPct = Number(window.edtFallPct);
    data.winterPct = Number(window.edtWinterPct);
    return data;
}

void frmManureEdit::SelectAnimalGroupInList(const std::string& name) {
    const QString text = QString::fromStdString(name);
    // Linear search for an exact text match; the first matching row becomes current.
    for (int row = 0; row < lstAnimalGroups->count(); ++row) {
        if (lstAnimalGroups->item(row)->text() == text) {
            lstAnimalGroups->setCurrentRow(row);
            return;
        }
    }
    // A name missing from the refilled list is raised as a run-time error naming the group.
    g_logFile.RaiseRunTimeError("frmManureEdit.SelectAnimalGroupInList", name + " is not in the animal groups list.");
}

// Commands.

void frmManureEdit::cmdAddAnimalGroup_Click() {
    constexpr const char* kProc = "frmManureEdit.cmdAddAnimalGroup_Click";
    Act(kProc, "There was an unexpected problem adding the animal group", [this] {
        // Unlike Change and Remove, a missing storage selection is raised as an error rather than
        // met with a Sorry message.
        if (!IsManureSelected()) {
            g_logFile.RaiseRunTimeError(kProc, "A manure must be selected before you can add an animal group.");
        }
        CManureStorage& storage = Shown(kProc);
        ValidateAnimalTabInputs();
        AnimalGroupData data = SummaryFromInputs(*this);
        // The new group's average weight, production factor and cycle count come from the defaults
        // for its animal and the storage's manure type. Wastewater starts at 0.
        Values::GetManureProductionDefaults(data.animal, storage.GetManureType(), data.avgWeight, data.prodFactor,
                                            data.numCycles);
        data.wasteWater = 0;
        storage.AddAnimalGroup(data);
        FillAnimalList();
        // The last row becomes current after the list is rebuilt.
        lstAnimalGroups->setCurrentRow(lstAnimalGroups->count() - 1);
        UpdateTestLab();
    });
}

void frmManureEdit::cmdChangeAnimalGroup_Click() {
    constexpr const char* kProc = "frmManureEdit.cmdChangeAnimalGroup_Click";
    Act(kProc, "There was an unexpected problem changing the animal group", [this] {
        if (!IsAnimalGroupSelected()) {
            Sorry("An animal group must be selected before it can be changed");
            return;
        }
        CManureStorage& storage = Shown(kProc);
        ValidateAnimalTabInputs();
        // The old name is read from the list before saving, because the name input may rename the
        // group. The storage finds the group by its old name, then recalculates production under
        // the new name.
        const std::string oldName = lstAnimalGroups->currentItem()->text().toStdString();
        AnimalGroupData summary = SummaryFromInputs(*this);
        storage.SetSummaryAnimalGroupData(oldName, summary);
        storage.CalcAnimalGroupManureProduction(summary.name);
        FillAnimalList();
        // Reselects the group under its possibly new name. The storage tab is then refreshed from
        // the changed storage.
        SelectAnimalGroupInList(summary.name);
        UpdateStorageTab();
    });
}

void frmManureEdit::cmdRemAnimalGroup_Click() {
    constexpr const char* kProc = "frmManureEdit.cmdRremAnimalGroup_Click";
    Act(kProc, "There was an unexpected problem removing the animal group", [this] {
        if (!IsAnimalGroupSelected()) {
            Sorry("An animal group must be selected on the list before removing.");
            return;
        }
        // After removal the list is refilled with no current row. The inputs keep the removed
        // group's values until another group is chosen.
        Shown(kProc).RemoveAnimalGroup(lstAnimalGroups->currentItem()->text().toStdString());
        FillAnimalList();
    });
}

void frmManureEdit::cmdPurgeAnimalGroups_Click() {
    constexpr const char* kProc = "frmManureEdit.cmdPurgeAnimalGroups_Click";
    // A null sentence makes a failure show only the innermost message. Any answer other than Yes
    // leaves the groups untouched.
    Act(kProc, nullptr, [this] {
        if (Globals::AskYesNo("This will remove all animal groups from this manure definition. Are you sure?",
                              "Are you sure?") != static_cast<int>(MsgAnswer::Yes)) {
            return;
        }
        Shown(kProc).RemoveAllAnimalGroups();
        FillAnimalList();
    });
}

void frmManureEdit::cmdProdCalc_Click() {
    Act("frmManureEdit.cmdProdCalc_Click", nullptr, [this] {
        if (!IsAnimalGroupSelected()) {
            Sorry("An animal group needs to be selected.");
            return;
        }
        // The first refresh loads the stored group into the inputs and m_group, so the calculator
        // starts from saved values rather than unsaved edits. The second refresh shows what the
        // storage holds once the calculator has closed.
        RefreshAnimalTabValues();
        LaunchCalcDialog();
        RefreshAnimalTabValues();
    });
}

void frmManureEdit::LaunchCalcDialog() {
    try {
        CManureStorage& storage = Shown("frmManureEdit.LaunchCalcDialog");
        const std::string name = Text(edtAnimalGrpName);
        const std::int32_t numAnimals = TextFormat::ToLong(Number(edtNumAnimals));
        // The calculator is chosen from the animal and the storage's manure type. A type outside
        // the four cases opens nothing.
        const ManureCalcType type = Globals::GetCalcType(Text(cboAnimals), storage.GetManureType());
        switch (type) {
            case kNonPoultryDry: {
                // Each dialog lives on the stack with this window as parent, and is destroyed when
                // its case block ends. Form_Load runs before it is shown.
                frmDryManureCalc dialog(this);
                dialog.Setup(name, numAnimals, Number(edtPctConfined), m_group.avgWeight, m_group.prodFactor,
                             m_group.annualProduction, storage);
                dialog.Form_Load();
                ShowCalculator(dialog);
                break;
            }
            case kNonPoultryLiquid: {
                frmLiquidManureCalc dialog(this);
                // The liquid calculator also receives the stored wastewater value, which the dry
                // one does not.
                dialog.Setup(name, numAnimals, Number(edtPctConfined), m_group.avgWeight, m_group.prodFactor,
                             m_group.wasteWater, m_group.annualProduction, storage);
                dialog.Form_Load();
                ShowCalculator(dialog);
                break;
            }
            case kPoultryLiquid:
            case kPoultryDry: {
                frmPoultryManureCalc dialog(this);
                // Poultry calculators get the cycle count instead of the weight and confinement
                // values. The units are kgal for liquid manure and tons for dry.
                dialog.Setup(name, numAnimals, m_group.numCycles, m_group.prodFactor,
                             type == kPoultryLiquid ? "kgal" : "tons", m_group.annualProduction, storage);
                dialog.Form_Load();
                ShowCalculator(dialog);
                break;
            }
        }
    } catch (...) {
        Rethrow("frmManureEdit.LaunchCalcDialog",
                "There was an unexpected problem launching the manure production calculation dialog");
    }
}

void frmManureEdit::ShowCalculator(QDialog& dialog) {
    // A driver set through SetCalculatorDriver replaces the modal exec. Without one, exec blocks
    // until the calculator closes.
    if (m_calcDriver) {
        m_calcDriver(dialog);
    } else {
        dialog.exec();
    }
}
