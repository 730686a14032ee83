/*
 * Runs the modal animal manures editor over a plan, with the farm's manure storages listed on the
 * left and tabs on the right for the storage shown. m_shown points at the storage whose values
 * fill the inputs. Selecting another storage or changing tab first validates the inputs and writes
 * them back into it through UpdateSelectedManure. Validation errors are raised and reported
 * through Act, and Refuse first brings the input's tab to the front. OK stores the shown storage
 * and recalculates the whole plan; Cancel drops m_shown and then runs the restore callback given
 * at construction.
 */
#include "frmManureEdit.h"

#include "EditorControls.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/UserDialogs.h"
#include "plan/Plan.h"
#include "refdata/Values.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/LeaveChecks.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace EditorControls;

namespace {

// The start-season combo is filled in this order, and stored seasons are picked by matching this
// text.
constexpr const char* kSeasons[] = {"Spring", "Summer", "Fall", "Winter"};

}  // namespace

// restoreBackup is kept for Cancel and may be empty, in which case Cancel only closes the window.
frmManureEdit::frmManureEdit(CPlan& plan, std::function<void()> restoreBackup, QWidget* parent)
    : QDialog(parent), m_plan(plan), m_restoreBackup(std::move(restoreBackup)) {
    setObjectName("frmManureEdit");
    setWindowTitle("Animal Manures");
    BuildWindow();
    ConnectHandlers();
}

frmManureEdit::~frmManureEdit() = default;

void frmManureEdit::ShowModal(CPlan& plan, std::function<void()> restoreBackup, QWidget* parent) {
    // The window lives on the stack for the length of exec, and Form_Load fills it before the
    // event loop starts.
    frmManureEdit window(plan, std::move(restoreBackup), parent);
    window.Form_Load();
    window.exec();
}

// Building the window.

void frmManureEdit::BuildWindow() {
    auto* top = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;

    auto* left = new QVBoxLayout;
    lstManures = Named(new QListWidget(this), "lstManures");
    left->addWidget(Caption(this, "Animal &Manures", lstManures));
    left->addWidget(lstManures, 1);
    cmdNewManure = NewButton(this, "cmdNewManure", "Ne&w Manure");
    cmdRemManure = NewButton(this, "cmdRemManure", "&Remove");
    cmdPurgeManures = NewButton(this, "cmdPurgeManures", "&Purge");
    for (QPushButton* button : {cmdNewManure, cmdRemManure, cmdPurgeManures}) left->addWidget(button);
    body->addLayout(left);

    tabManures = Named(new QTabWidget(this), "tabManures");
    tabManures->setUsesScrollButtons(true);
    tabManures->addTab(BuildStorageTab(), "&Storage");
    tabManures->addTab(BuildAnimalsTab(), "&Animals");
    tabManures->addTab(BuildTestsTab(), "&Tests");
    tabManures->addTab(BuildRunoffTab(), "R&unoff/NPE");
    body->addWidget(tabManures, 1);
    top->addLayout(body, 1);

    auto* buttons = new QDialogButtonBox(this);
    cmdOk = Named(buttons->addButton("OK", QDialogButtonBox::AcceptRole), "cmdOk");
    cmdCancel = Named(buttons->addButton("Cancel", QDialogButtonBox::RejectRole), "cmdCancel");
    top->addWidget(buttons);
    SetUpButtons(*this, cmdOk, cmdCancel);
    // The filter sees each press on the list before the list handles it, so it can record the row
    // that was current before the click.
    lstManures->viewport()->installEventFilter(this);
}

QWidget* frmManureEdit::BuildStorageTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* grid = new QGridLayout;

    edtManureName = NewEdit(page, "edtManureName", "NewManure0000000000", true);
    cboManureType = Named(new QComboBox(page), "cboManureType");
    cboStorageType = Named(new QComboBox(page), "cboStorageType");
    for (QComboBox* combo : {cboManureType, cboStorageType}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo->setMinimumContentsLength(14);
    }
    edtSurfaceArea = NewEdit(page, "edtSurfaceArea", "9999999.9");
    edtCapacity = NewEdit(page, "edtCapacity", "9999999.9");
    lblCapacityUnits = NewLabel(page, "lblCapacityUnits", "");
    // Sized for the widest units text, "kgals", plus a small margin, so that changing the units
    // between manure types doesn't shift the grid.
    lblCapacityUnits->setMinimumWidth(QFontMetrics(lblCapacityUnits->font()).horizontalAdvance("kgals") + 4);
    edtCleanOutFrequency = NewEdit(page, "edtCleanOutFrequency", "99999");

    int row = 0;
    grid->addWidget(Caption(page, "Manure &Name:", edtManureName), row, 0);
    grid->addWidget(edtManureName, row++, 1, 1, 2);
    grid->addWidget(Caption(page, "Manure T&ype:", cboManureType), row, 0);
    grid->addWidget(cboManureType, row++, 1, 1, 2);
    grid->addWidget(Caption(page, "Stora&ge Type:", cboStorageType), row, 0);
    grid->addWidget(cboStorageType, row++, 1, 1, 2);
    grid->addWidget(Caption(page, "Sur&face Area:", edtSurfaceArea), row, 0);
    grid->addWidget(edtSurfaceArea, row, 1);
    grid->addWidget(NewLabel(page, nullptr, "Sq. ft."), row++, 2);
    grid->addWidget(Caption(page, "&Capacity:", edtCapacity), row, 0);
    grid->addWidget(edtCapacity, row, 1);
    grid->addWidget(lblCapacityUnits, row++, 2);
    grid->addWidget(Caption(page, "C&lean out frequency:", edtCleanOutFrequency), row, 0);
    grid->addWidget(edtCleanOutFrequency, row, 1);
    grid->addWidget(NewLabel(page, nullptr, "Times per year"), row++, 2);
    // The empty fourth column takes the spare width and keeps the inputs packed to the left.
    grid->setColumnStretch(3, 1);

    auto* starting = new QGroupBox("Starting Manure", page);
    auto* startingRow = new QHBoxLayout(starting);
    edtPercentFull = NewEdit(starting, "edtPercentFull", "100.0");
    optBeginning = Named(new QRadioButton("&Beginning of", starting), "optBeginning");
    optEnd = Named(new QRadioButton("&End of", starting), "optEnd");
    cboStartSeason = Named(new QComboBox(starting), "cboStartSeason");
    for (const char* season : kSeasons) cboStartSeason->addItem(season);
    // Starts with no season chosen, which ValidateStorageTabInputs refuses until UpdateStorageTab
    // picks the stored season.
    cboStartSeason->setCurrentIndex(-1);
    edtPercentFull->setAccessibleName("Starting Manure % full");
    cboStartSeason->setAccessibleName("Starting season");
    startingRow->addWidget(edtPercentFull);
    startingRow->addWidget(NewLabel(starting, nullptr, "% full at"));
    startingRow->addWidget(optBeginning);
    startingRow->addWidget(optEnd);
    startingRow->addWidget(cboStartSeason);
    startingRow->addStretch();
    // The starting-manure frame spans all four grid columns beneath the storage sizes.
    grid->addWidget(starting, row++, 0, 1, 4);

    edtAmtToSell = NewEdit(page, "edtAmtToSell", "99999.99");
    edtAmtToBuy = NewEdit(page, "edtAmtToBuy", "99999.99");
    cboPurchManType = Named(new QComboBox(page), "cboPurchManType");
    edtAlumPRatio = NewEdit(page, "edtAlumPRatio", "0.999999");
    lblTotalProd = NewValueLabel(page, "lblTotalProd", "9999999.99");
    lblTotalUnits = NewLabel(page, "lblTotalUnits", "");
    cmdUpdateManure = NewButton(page, "cmdUpdateManure", "Up&date");
    grid->addWidget(Caption(page, "Amt. t&o sell:", edtAmtToSell), row, 0);
    grid->addWidget(edtAmtToSell, row++, 1);
    grid->addWidget(Caption(page, "Amt. To Buy:", edtAmtToBuy), row, 0);
    grid->addWidget(edtAmtToBuy, row++, 1);
    grid->addWidget(Caption(page, "Purc&hased manure type:", cboPurchManType), row, 0);
    grid->addWidget(cboPurchManType, row++, 1);
    grid->addWidget(Caption(page, "Aluminum P Rat&io:", edtAlumPRatio), row, 0);
    grid->addWidget(edtAlumPRatio, row++, 1);
    grid->addWidget(NewLabel(page, nullptr, "Total annual production:"), row, 0);
    grid->addWidget(lblTotalProd, row, 1);
    grid->addWidget(lblTotalUnits, row++, 2);
    layout->addLayout(grid);

    auto* updateRow = new QHBoxLayout;
    updateRow->addStretch();
    updateRow->addWidget(cmdUpdateManure);
    // The stretch sits above the Update button, pinning the button to the bottom of the page.
    layout->addStretch();
    layout->addLayout(updateRow);
    return page;
}

void frmManureEdit::ConnectHandlers() {
    // A mouse press makes a row current before it selects it: the handlers
    // run on the selection.
    connect(lstManures, &QListWidget::itemSelectionChanged, this, [this] {
        if (IsManureSelected()) lstManures_Click();
    });
    // A click on the row already current shows its storage again.
    connect(lstManures, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // When the press changed the current row, the selection handler has already run, so this
        // comparison keeps one click from running lstManures_Click twice.
        if (item != nullptr && lstManures->row(item) == m_rowAtPress) lstManures_Click();
    });
    connect(cmdNewManure, &QPushButton::clicked, this, [this] { cmdNewManure_Click(); });
    connect(cmdRemManure, &QPushButton::clicked, this, [this] { cmdRemManure_Click(); });
    connect(cmdPurgeManures, &QPushButton::clicked, this, [this] { cmdPurgeManures_Click(); });
    // Programmatic changes also emit this signal, so UpdateStorageTab blocks the combo's signals
    // while it picks the stored type.
    connect(cboManureType, &QComboBox::currentIndexChanged, this, [this] { cboManureType_Click(); });
    connect(cboStorageType, &QComboBox::currentIndexChanged, this, [this] { cboStorageType_Click(); });
    connect(cmdUpdateManure, &QPushButton::clicked, this, [this] { cmdUpdateManure_Click(); });
    // Every tab change, including one back to Storage, stores the shown storage through
    // tabManures_Click.
    connect(tabManures, &QTabWidget::currentChanged, this, [this](int index) { tabManures_Click(index); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    connect(lstAnimalGroups, &QListWidget::itemSelectionChanged, this, [this] {
        if (IsAnimalGroupSelected()) lstAnimalGroups_Click();
    });
    connect(cboAnimals, &QComboBox::currentIndexChanged, this, [this] { cboAnimals_Click(); });
    connect(cmdAddAnimalGroup, &QPushButton::clicked, this, [this] { cmdAddAnimalGroup_Click(); });
    connect(cmdChangeAnimalGroup, &QPushButton::clicked, this, [this] { cmdChangeAnimalGroup_Click(); });
    connect(cmdRemAnimalGroup, &QPushButton::clicked, this, [this] { cmdRemAnimalGroup_Click(); });
    connect(cmdPurgeAnimalGroups, &QPushButton::clicked, this, [this] { cmdPurgeAnimalGroups_Click(); });
    connect(cmdProdCalc, &QPushButton::clicked, this, [this] { cmdProdCalc_Click(); });

    connect(lstManureTests, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Only a current item that is also selected counts, so a change that clears the selection
        // doesn't run the handler.
        if (lstManureTests->currentItem() != nullptr && lstManureTests->currentItem()->isSelected()) {
            lstManureTests_Click();
        }
    });
    connect(cmdAddTest, &QPushButton::clicked, this, [this] { cmdAddTest_Click(); });
    connect(cmdChangeTest, &QPushButton::clicked, this, [this] { cmdChangeTest_Click(); });
    connect(cmdRemTest, &QPushButton::clicked, this, [this] { cmdRemTest_Click(); });
    connect(cmdPurgeTests, &QPushButton::clicked, this, [this] { cmdPurgeTests_Click(); });
    connect(cmdDefaultTest, &QPushButton::clicked, this, [this] { cmdDefaultTest_Click(); });

    connect(edtPrecip, &QLineEdit::textChanged, this, [this] { edtPrecip_Change(); });
    connect(edtNPEPrecip, &QLineEdit::textChanged, this, [this] { edtNPEPrecip_Change(); });
    connect(cmdRunoffUpdate, &QPushButton::clicked, this, [this] { cmdRunoffUpdate_Click(); });
}

bool frmManureEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstManures->viewport() && event->type() == QEvent::MouseButtonPress) {
        // Recorded before the list moves its current row, so itemClicked can tell a click on the
        // same row from a click that changed the row.
        m_rowAtPress = lstManures->currentRow();
    }
    // The event is never consumed; the list still handles every press.
    return QDialog::eventFilter(watched, event);
}

// Error protocol.

void frmManureEdit::Act(const char* procName, const char* sentence, const std::function<void()>& body, bool critical) {
    EditorControls::Act(procName, sentence, body, critical);
}

// Brings the input's tab forward with the tab signals blocked, so tabManures_Click doesn't run and
// store the inputs in the middle of a validation.
void frmManureEdit::Refuse(QWidget* input, const char* source, const std::string& message) {
    // The input's tab comes to the front, so that the focus is visible.
    for (int tab = 0; tab < tabManures->count(); ++tab) {
        if (tabManures->widget(tab)->isAncestorOf(input) && tabManures->currentIndex() != tab) {
            const QSignalBlocker block(tabManures);
            tabManures->setCurrentIndex(tab);
        }
    }
    input->setFocus();
    // The raise ends the caller's checks at the first input refused.
    g_logFile.RaiseRunTimeError(source, message);
}

CManureStorage& frmManureEdit::Shown(const char* source) const {
    // The raise keeps callers from getting a reference through a null m_shown.
    if (m_shown == nullptr) g_logFile.RaiseRunTimeError(source, "A manure needs to be selected.");
    return *m_shown;
}

// Loading.

void frmManureEdit::Form_Load() {
    Act("frmManureEdit.Form_Load", "There was an unexpected problem bringing up the animal manures editing dialog",
        [this] {
            // Cleared first so that the first selection only shows a storage and has no earlier
            // one to write inputs into.
            m_shown = nullptr;
            // A farm without storages gets one, so the list has a row for SelectFirstManure.
            AddDefaultManureIfNeeded();
            FillManuresList();
            // The combos are filled before the first selection, because showing a storage picks
            // its stored values out of them.
            InitManureTypeCombo();
            InitPurchManureTypeCombo();
            InitStorageTypeCombo();
            InitAnimalCombo();
            InitTestYearCombo();
            // Selecting row 0 emits itemSelectionChanged, which runs lstManures_Click and fills
            // every tab.
            SelectFirstManure();
        });
}

void frmManureEdit::AddDefaultManureIfNeeded() {
    try {
        CFarm& farm = m_plan.GetFarm();
        if (farm.GetNumManures() < 1) farm.AddAnimalManure(std::make_unique<CManureStorage>());
    } catch (...) {
        Rethrow("frmManureEdit.AddDefaultManureIfNeeded", "There was a problem adding a new manure if needed");
    }
}

void frmManureEdit::FillManuresList() {
    try {
        std::vector<std::string> names;
        std::int32_t count = 0;
        m_plan.GetManureNames(names, count);
        // Blocked so that clearing and refilling don't run the selection handlers; the list ends
        // with no current row, leaving each caller to choose what to select.
        const QSignalBlocker block(lstManures);
        lstManures->clear();
        // Only the first count names are added, even if the vector holds more.
        for (std::int32_t i = 0; i < count; ++i) lstManures->addItem(QString::fromStdString(names[i]));
        lstManures->setCurrentRow(-1);
    } catch (...) {
        Rethrow("frmManureEdit.FillManuresList", "There was an unexpected problem updating the manures list");
    }
}

void frmManureEdit::InitManureTypeCombo() {
    std::vector<std::string> types;
    std::int32_t count = 0;
    Values::GetManureTypes(types, count);
    // The vector is cut to count so that no entries beyond it reach the combo.
    types.resize(static_cast<std::size_t>(count));
    FillCombo(cboManureType, types);
}

void frmManureEdit::InitStorageTypeCombo() {
    std::vector<std::string> types;
    std::int32_t count = 0;
    Values::GetStorageTypes(types, count);
    types.resize(static_cast<std::size_t>(count));
    FillCombo(cboStorageType, types);
}

void frmManureEdit::InitPurchManureTypeCombo() {
    // A fixed list; "Other" is also what ValidateStorageTabInputs picks when none is chosen.
    FillCombo(cboPurchManType, {"Dairy", "Beef", "Swine", "Poultry", "Other"});
}

void frmManureEdit::SelectFirstManure() {
    if (lstManures->count() > 0) lstManures->setCurrentRow(0);
}

// Storage selection.

bool frmManureEdit::GetSelectedManureName(std::string& name) const {
    const QListWidgetItem* item = lstManures->currentItem();
    // A current row that isn't selected, or one with empty text, counts as no selection.
    if (item == nullptr || !item->isSelected() || item->text().isEmpty()) return false;
    name = item->text().toStdString();
    return true;
}

bool frmManureEdit::IsManureSelected() const {
    std::string name;
    return GetSelectedManureName(name);
}

void frmManureEdit::SelectManureStoreInList(const std::string& name) {
    const QString text = QString::fromStdString(name);
    for (int row = 0; row < lstManures->count(); ++row) {
        // Picks the first row with exactly this text; when no row matches, the code below raises.
        if (lstManures->item(row)->text() == text) {
            lstManures->setCurrentRow(row);
            return;
        }
    }
    g_logFile.RaiseRunTimeError("frmManureEdit.SelectManureStoreInList", name + " is not in the manures list.");
}

void frmManureEdit::lstManures_Click() {
    constexpr const char* kProc = "frmManureEdit.lstManures_Click";
    Act(kProc, "There was an unexpected problem selecting the manure", [this] {
        std::string name;
        if (!GetSelectedManureName(name)) return;
        // The inputs of the storage shown until now go into it first.
        if (m_shown != nullptr && m_shown->GetName() != name) UpdateSelectedManure(false);
        // Looked up by the newly selected name; m_shown is a raw pointer into the plan's storages,
        // so removals and purges have to clear it.
        m_shown = m_plan.GetAnimalManure(name);
        if (m_shown == nullptr) {
            g_logFile.RaiseRunTimeError(kProc, "Manure storage " + name + " is not defined in the farm");
        }
        UpdateEditTabs();
        // Storing the earlier storage refilled the list and left no row selected, so the new name
        // is selected again here.
        if (!IsManureSelected()) SelectManureStoreInList(name);
    });
}

void frmManureEdit::UpdateEditTabs() {
    // Each tab reads from m_shown, so m_shown has to be set before this runs.
    UpdateStorageTab();
    UpdateAnimalsTab();
    UpdateTestLab();
    UpdateRunoffTab();
}

// Storing the shown storage.

void frmManureEdit::UpdateSelectedManure(bool reselect) {
    try {
        // The selection is checked before Shown, so that a missing selection gets its own message.
        if (!IsManureSelected()) {
            g_logFile.RaiseRunTimeError("frmManureEdt.UpdateSelectedManure",
                                        "A manure needs to be selected from the list before updating.");
        }
        CManureStorage& storage = Shown("frmManureEdit.UpdateSelectedManure");
        // Both tabs are checked before any value is read, so nothing is stored from a set of
        // inputs that is only partly valid.
        ValidateStorageTabInputs();
        ValidateRunoffTabInputs();
        const std::string storageType = Text(cboStorageType);
        StorageData data;
        data.name = Text(edtManureName);
        data.storageType = storageType;
        data.manureType = Text(cboManureType);
        data.capacity = Number(edtCapacity);
        data.topSurfaceArea = Number(edtSurfaceArea);
        data.cleanOutFrequency = TextFormat::ToLong(Number(edtCleanOutFrequency));
        data.startingManurePct = Number(edtPercentFull);
        data.startingManureSeason = Text(cboStartSeason);
        data.beforeSeason = optBeginning->isChecked();
        data.feedlotArea = Number(edtFeedlotArea);
        data.feedlotPctPaved = Number(edtPctPaved);
        // Runoff isn't an input: it is derived here from feedlot area, % paved and precipitation.
        data.feedlotRunoff = CalcFeedlotRunoff(data.feedlotArea, data.feedlotPctPaved, Number(edtPrecip));
        data.precip = Number(edtPrecip);
        data.evap = Number(edtEvap);
        // NPE is derived from the NPE precipitation, evaporation, top surface area and storage
        // type.
        data.npe = CalcNPE(Number(edtNPEPrecip), data.evap, data.topSurfaceArea, storageType);
        data.amtToSell = Number(edtAmtToSell);
        data.amtToBuy = Number(edtAmtToBuy);
        data.purchasedManureAnimalType = Text(cboPurchManType);
        data.alumPRatio = Number(edtAlumPRatio);
        // No other storage may carry the name, and applications keep their source.
        m_plan.GetFarm().CheckManureRename(storage.GetName(), data.name);
        storage.SetData(data);
        // The list is refilled to show a possible rename; with reselect, the storage is selected
        // again by its new name.
        FillManuresList();
        if (reselect) SelectManureStoreInList(storage.GetName());
    } catch (...) {
        // The reselect flag is passed along so that the report of a failure says which path was
        // taken.
        Rethrow("frmManureEdit.UpdateSelectedManure", "There was an unexpected problem updating the selected manure",
                {"reselect", reselect});
    }
}

void frmManureEdit::ValidateStorageTabInputs() {
    constexpr const char* kSource = "frmManureEdit.ValidateStorageTabInputs";
    // Inputs are checked in the tab's top-down order, and the first one refused ends the check.
    if (!Globals::IsTextEntered(Text(edtManureName))) {
        Refuse(edtManureName, kSource, "The manure name needs to be entered.");
    }
    if (cboManureType->currentIndex() < 0) Refuse(cboManureType, kSource, "The manure type needs to be selected.");
    if (cboStorageType->currentIndex() < 0) {
        Refuse(cboStorageType, kSource, "The manure storage type needs to be selected.");
    }
    if (!Globals::IsNonNegativeNumber(Text(edtSurfaceArea))) {
        Refuse(edtSurfaceArea, kSource, "The surface area needs to be a number >= 0.");
    }
    if (!Globals::IsNonNegativeNumber(Text(edtCapacity))) {
        Refuse(edtCapacity, kSource, "The capacity needs to be a number >= 0.");
    }
    if (!Globals::IsNonNegativeNumber(Text(edtCleanOutFrequency))) {
        Refuse(edtCleanOutFrequency, kSource, "The cleanout frequency needs to be a number >= 0.");
    }
    if (!Globals::IsNumberInRange(0, 100, Text(edtPercentFull))) {
        Refuse(edtPercentFull, kSource, "The starting percent manure needs to be a number from 0 to 100");
    }
    if (cboStartSeason->currentIndex() < 0) {
        Refuse(cboStartSeason, kSource, "The manure starting season needs to be selected.");
    }
    if (!Globals::IsNonNegativeNumber(Text(edtAmtToSell))) {
        Refuse(edtAmtToSell, kSource, "The manure to sell amount needs to be a number >= 0.");
    }
    if (!Globals::IsNonNegativeNumber(Text(edtAmtToBuy))) {
        Refuse(edtAmtToBuy, kSource, "The manure to buy amount needs to be a number >= 0.");
    }
    // An empty purchased type isn't refused; "Other" is selected instead.
    if (Text(cboPurchManType).empty()) Globals::SelectComboboxItem(*cboPurchManType, "Other");
    if (!Globals::IsNumberInRange(0, 1, Text(edtAlumPRatio))) {
        Refuse(edtAlumPRatio, kSource, "Aluminum P ratio must be a number from 0 to 1");
    }
}

// Showing the Storage tab.

void frmManureEdit::UpdateStorageTab() {
    try {
        const StorageInfo info = Shown("frmManureEdit.UpdateStorageTab").GetStorageInfo();
        SetText(edtManureName, info.name);
        // The storage type first, so that the manure type's layout finds it.
        {
            // Blocked so that cboStorageType_Click doesn't run; the layout is applied explicitly
            // on the next line.
            const QSignalBlocker block(cboStorageType);
            Globals::SelectComboboxItem(*cboStorageType, info.storageType);
        }
        ApplyStorageType();
        {
            const QSignalBlocker block(cboManureType);
            Globals::SelectComboboxItem(*cboManureType, info.manureType);
        }
        // Sets the units and applies the storage layout again, now that the manure type is known;
        // for example, a type whose units are not kgals zeroes and disables the surface area.
        ApplyManureType();
        Show(edtSurfaceArea, info.topSurfaceArea, "#####0.0");
        Show(edtCapacity, info.capacity, "#####0.0");
        SetText(edtCleanOutFrequency, std::to_string(info.cleanOutFrequency));
        Show(edtPercentFull, info.startingManurePct, "##0.0");
        Globals::SelectComboboxItem(*cboStartSeason, info.startingManureSeason);
        (info.beforeSeason ? optBeginning : optEnd)->setChecked(true);
        Show(edtAmtToSell, info.amtToSell, "####0.##");
        Show(edtAmtToBuy, info.amtToBuy, "####0.##");
        Globals::SelectComboboxItem(*cboPurchManType, info.purchasedManureAnimalType);
        // Shown in a label only; the total is never read back into the storage here.
        Show(lblTotalProd, info.annualProduction, "######0.##");
        SetText(edtAlumPRatio, TextFormat::NumberToText(info.alumPRatio));
    } catch (...) {
        Rethrow("frmManureEdit.UpdateStorageTab", "There was an unexpected problem updating the storage edit tab");
    }
}

// Input layouts.

std::int32_t frmManureEdit::StorageTypeToInputConfig(const std::string& storageType) {
    // Maps each known storage type to a layout: 0 for open surface, 1 for closed, 2 for no
    // storage.
    if (storageType == "Lagoon" || storageType == "Pit") return 0;
    if (storageType == "In-House" || storageType == "Under-House") return 1;
    if (storageType == "Scrape & Haul" || storageType == "None") return 2;
    // Any other text, an empty one included, raises here instead of returning a layout.
    g_logFile.RaiseRunTimeError("frmManureEdit.StorageTypeToInputConfig",
                                storageType + " is not a valid storage type.");
}

void frmManureEdit::ConfigureStorageInputs(std::int32_t config) {
    switch (config) {
        case 0:
            SetOpenSurfaceInputConfig();
            break;
        case 1:
            SetClosedSurfaceInputConfig();
            break;
        case 2:
            SetNoStorageInputConfig();
            break;
        // Any other value leaves the inputs as they are.
        default:
            break;
    }
}

void frmManureEdit::SetOpenSurfaceInputConfig() {
    for (QWidget* input : std::initializer_list<QWidget*>{edtSurfaceArea, edtCapacity, edtCleanOutFrequency,
                                                          edtPercentFull, optBeginning, optEnd, cboStartSeason}) {
        input->setEnabled(true);
    }
    // Whether surface area and feedlot area stay enabled is then decided by the manure type.
    SetSolidOrLiquidManureConfig();
}

void frmManureEdit::SetClosedSurfaceInputConfig() {
    // A closed storage has no open top, so its area is set to 0.0 and locked.
    SetText(edtSurfaceArea, "0.0");
    edtSurfaceArea->setEnabled(false);
    for (QWidget* input : std::initializer_list<QWidget*>{edtCapacity, edtCleanOutFrequency, edtPercentFull,
                                                          optBeginning, optEnd, cboStartSeason}) {
        input->setEnabled(true);
    }
    SetSolidOrLiquidManureConfig();
    // Runs after the manure-type step, which may have just turned the NPE inputs on.
    EnableNPEInputs(false);
}

void frmManureEdit::SetNoStorageInputConfig() {
    // Without storage there is nothing to size or to start full, so all four numbers are set to
    // 0.0 and locked.
    for (QLineEdit* edit : {edtSurfaceArea, edtCapacity, edtCleanOutFrequency, edtPercentFull}) {
        SetText(edit, "0.0");
        edit->setEnabled(false);
    }
    for (QWidget* input : std::initializer_list<QWidget*>{optBeginning, optEnd, cboStartSeason}) {
        input->setEnabled(false);
    }
    EnableNPEInputs(false);
}

void frmManureEdit::SetSolidOrLiquidManureConfig() {
    try {
        // With no manure type chosen, the inputs stay as they are.
        if (cboManureType->currentIndex() < 0) return;
        // Liquid means the type's units are kgals; any other units count as solid.
        const bool liquid = Values::GetUnitsForManureType(Text(cboManureType)) == "kgals";
        if (!liquid) {
            // Zeroed before they are disabled, so that a stored area isn't carried into a solid
            // manure.
            SetText(edtSurfaceArea, "0");
            SetText(edtFeedlotArea, "0");
        }
        edtSurfaceArea->setEnabled(liquid);
        edtFeedlotArea->setEnabled(liquid);
        EnableNPEInputs(liquid);
    } catch (...) {
        Rethrow("frmManureEdit.SetSolidOrLiquidManureConfig",
                "Failed configuring inputs for solid or liquid manure type");
    }
}

void frmManureEdit::EnableNPEInputs(bool enable) {
    edtEvap->setEnabled(enable);
    edtNPEPrecip->setEnabled(enable);
    // The title changes to say when the NPE inputs don't apply.
    fraNPE->setTitle(enable ? "Net Precipitation Excess for Pit of Lagoon "
                            : "Net Precipitation Excess for Pit of Lagoon (Not Applicable)");
}

void frmManureEdit::ApplyManureType() {
    // The same units label the capacity, the total production and the Animals tab's annual
    // production.
    const QString units = QString::fromStdString(Values::GetUnitsForManureType(Text(cboManureType)));
    lblCapacityUnits->setText(units);
    lblTotalUnits->setText(units);
    lblAnnualProdUnits->setText(units);
    // Applied only when a storage type is chosen, because StorageTypeToInputConfig raises on any
    // other text.
    if (cboStorageType->currentIndex() >= 0) {
        ConfigureStorageInputs(StorageTypeToInputConfig(Text(cboStorageType)));
    }
}

void frmManureEdit::ApplyStorageType() {
    if (cboStorageType->currentIndex() < 0) return;
    ConfigureStorageInputs(StorageTypeToInputConfig(Text(cboStorageType)));
}

void frmManureEdit::cboManureType_Click() {
    Act("frmManureEdit.cboManureType_Click", "There was an unexpected problem selecting the manure type", [this] {
        // An index of -1 means no type, and that has no units to look up.
        if (cboManureType->currentIndex() >= 0) ApplyManureType();
    });
}

void frmManureEdit::cboStorageType_Click() {
    Act("frmManureEdit.cboStorageType_Click", nullptr, [this] { ApplyStorageType(); });
}

// Commands of the frame.

void frmManureEdit::cmdNewManure_Click() {
    Act("frmManureEdit.cmdNewManure_Click", nullptr, [this] {
        m_plan.AddAnimalManure(std::make_unique<CManureStorage>());
        FillManuresList();
        // Selecting a row runs lstManures_Click, which first stores the inputs of the storage
        // shown until then.
        if (lstManures->count() > 0) lstManures->setCurrentRow(lstManures->count() - 1);
    });
}

void frmManureEdit::cmdRemManure_Click() {
    Act("frmManureEdit.cmdRemManure_Click", "There was an unexpected problem removing the manure.", [this] {
        std::string name;
        if (!GetSelectedManureName(name)) {
            Sorry("A manure store must be selected before removing.");
            return;
        }
        // Compared before the removal, while the lookup can still find the storage.
        const bool removesShown = m_shown != nullptr && m_plan.GetAnimalManure(name) == m_shown;
        m_plan.RemoveManureStore(name);
        // The removed storage is gone; its values stay in the inputs.
        if (removesShown) m_shown = nullptr;
        FillManuresList();
        if (lstManures->count() > 0) lstManures->setCurrentRow(0);
    });
}

void frmManureEdit::cmdPurgeManures_Click() {
    Act("frmManureEdit.cmdPurgeManures_Click", "There was an unexpected problem purging the manures", [this] {
        // Any answer other than Yes leaves every storage in place.
        if (Globals::AskYesNo("This will remove all manures from this plan. Are you sure?", "Are you sure?") !=
            static_cast<int>(MsgAnswer::Yes)) {
            return;
        }
        std::exception_ptr failure;
        // The failure is held so that m_shown and the list can be brought in line with what is
        // left before the error is reported.
        try {
            m_plan.PurgeManureStores();
        } catch (...) {
            failure = std::current_exception();
        }
        // A purge stopped by a storage in use has removed the ones before it.
        const std::vector<CManureStorage*> left = m_plan.GetFarm().GetAllManures();
        // m_shown is kept only while the farm still holds it, so it never points at a removed
        // storage.
        if (std::find(left.begin(), left.end(), m_shown) == left.end()) m_shown = nullptr;
        // The refilled list has no row selected, and it is left that way after a purge.
        FillManuresList();
        if (failure) std::rethrow_exception(failure);
    });
}

void frmManureEdit::cmdUpdateManure_Click() {
    // With reselect, the storage's row stays selected after the refill.
    Act("frmManureEdt.cmdUpdateManure_Click", "There was an unexpected problem updating the manure",
        [this] { UpdateSelectedManure(true); });
}

void frmManureEdit::tabManures_Click(int index) {
    Act("frmManureEdit.tabManures_Click", "Error leaving current edit tab.", [this, index] {
        // Tabs other than Storage need a selected storage; the switch back is made with signals
        // blocked, so this handler doesn't run for it.
        if (index != 0 && !IsManureSelected()) {
            {
                const QSignalBlocker block(tabManures);
                tabManures->setCurrentIndex(0);
            }
            Sorry("A manure must be selected before viewing this tab.");
            return;
        }
        // Leaving a tab stores the shown storage, and a refused input brings its own tab back
        // through Refuse.
        UpdateSelectedManure(true);
    });
}

void frmManureEdit::cmdOk_Click() {
    Act("frmManureEdit.cmdOk_Click", nullptr, [this] {
        // Stores only when a row is selected; without one, the plan is recalculated as it stands.
        if (IsManureSelected()) UpdateSelectedManure(true);
        // Every nutrient and balance in the plan is recalculated before the window closes, so the
        // changes reach the rest of the plan.
        m_plan.CalcAllNutrientsAndBalances();
        m_shown = nullptr;
        accept();
        // Runs after accept, marking every report out of date.
        Globals::MarkAllReportsOutOfDate();
    });
}

void frmManureEdit::reject() { cmdCancel_Click(); }

void frmManureEdit::cmdCancel_Click() {
    Act("frmManureEdit.cmdCancel_Click", "There was an unexpected problem cancelling the manure edit dialog", [this] {
        if (!ConfirmCancel()) return;
        // The window lets go of the plan before the backup replaces it.
        m_shown = nullptr;
        QDialog::reject();
        // Runs only when a callback was given, after the dialog has been rejected.
        if (m_restoreBackup) m_restoreBackup();
    });
}
