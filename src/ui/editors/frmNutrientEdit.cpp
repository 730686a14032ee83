/*
 * A modal editor for a plan's nutrient applications, with two views that share one crop list: by
 * field (tract and field combos pick a field, one row per season of the plan) and by season (year
 * and season combos pick a date, one row per field). Each combo, radio button and list change runs
 * a handler through Act, which logs a failure and shows a message instead of letting it escape.
 * The handlers share m_curField, m_curYear, m_curSeason, m_viewMode and m_seasonRows; choosing a
 * crop row sets them and then refreshes the application lists and the balance, nutrient and lime
 * labels. Form_Load has to run after construction, as ShowModal does, and Cancel closes the window
 * before it runs the restore callback.
 */
#include "frmNutrientEdit.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "core/TextFormat.h"
#include "core/UserDialogs.h"
#include "field/Field.h"
#include "plan/Plan.h"
#include "refdata/Values.h"
#include "ui/common/FormHelpers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using Globals::g_logFile;

namespace {

// Fills the season combo in this order; seasons are later matched by their text, not by their
// position.
constexpr const char* kSeasons[] = {"Spring", "Summer", "Fall", "Winter"};

// A non-editable combo with no current item (index -1) gives an empty string, which the handlers
// treat as "nothing selected".
std::string Text(const QComboBox* combo) { return combo->currentText().toStdString(); }

// A null name leaves the object name unset; fixed captions use this.
QLabel* NewLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    if (name != nullptr) label->setObjectName(name);
    return label;
}

std::string Spaces(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

}  // namespace

// Stays empty until the program assigns it, so every caller has to test it before calling.
std::function<void(NutrientApp, QWidget*)> frmNutrientEdit::EditAppNotes;

// BuildWindow has to come before ConnectHandlers, because the connections use the widgets it
// creates, including those on the three tabs.
frmNutrientEdit::frmNutrientEdit(CPlan& plan, std::function<void()> restoreBackup, QWidget* parent)
    : QDialog(parent), m_plan(plan), m_restoreBackup(std::move(restoreBackup)) {
    setObjectName("frmNutrientEdit");
    setWindowTitle("Nutrient Applications");
    BuildWindow();
    ConnectHandlers();
}

frmNutrientEdit::~frmNutrientEdit() = default;

// The window lives on the stack: Form_Load fills it before exec blocks, and it is destroyed once
// accept or reject ends exec.
void frmNutrientEdit::ShowModal(CPlan& plan, std::function<void()> restoreBackup, QWidget* parent) {
    frmNutrientEdit window(plan, std::move(restoreBackup), parent);
    window.Form_Load();
    window.exec();
}

// Lays the window out from top to bottom: the four frames, the crop list, the purge row, the
// application tabs, then OK and Cancel.
void frmNutrientEdit::BuildWindow() {
    auto* top = new QVBoxLayout(this);

    // The view frame, the acres, balance and warning frames side by side.
    auto* frames = new QHBoxLayout;
    auto* view = new QGroupBox("View", this);
    auto* viewGrid = new QGridLayout(view);
    optByField = new QRadioButton("By Field", view);
    optByField->setObjectName("optByField");
    optBySeason = new QRadioButton("By Season", view);
    optBySeason->setObjectName("optBySeason");
    cboTract = new QComboBox(view);
    cboTract->setObjectName("cboTract");
    cboField = new QComboBox(view);
    cboField->setObjectName("cboField");
    cboYear = new QComboBox(view);
    cboYear->setObjectName("cboYear");
    cboSeason = new QComboBox(view);
    cboSeason->setObjectName("cboSeason");
    for (const char* season : kSeasons) cboSeason->addItem(season);
    // No season is selected until a view picks one; signals are not connected yet, so nothing runs
    // here.
    cboSeason->setCurrentIndex(-1);
    // The four combos grow to fit their items but are never narrower than ten characters.
    for (QComboBox* combo : {cboTract, cboField, cboYear, cboSeason}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo->setMinimumContentsLength(10);
    }
    // The label is the combo's buddy, so its '&' mnemonic moves focus to the combo; the accessible
    // name is the caption without '&', so "F&ield:" gives "Field:".
    auto addCombo = [&](int row, int column, const char* caption, QComboBox* combo) {
        auto* label = new QLabel(QString::fromUtf8(caption), view);
        label->setBuddy(combo);
        combo->setAccessibleName(label->text().remove('&'));
        viewGrid->addWidget(label, row, column);
        viewGrid->addWidget(combo, row, column + 1);
    };
    viewGrid->addWidget(optByField, 0, 0, 1, 2);
    viewGrid->addWidget(optBySeason, 0, 2, 1, 2);
    addCombo(1, 0, "&Tract:", cboTract);
    addCombo(2, 0, "F&ield:", cboField);
    addCombo(1, 2, "&Year:", cboYear);
    addCombo(2, 2, "Seaso&n:", cboSeason);
    frames->addWidget(view);

    auto* acres = new QGroupBox("Usable Acres", this);
    auto* acresLayout = new QVBoxLayout(acres);
    // Placeholder until UpdateAcresLabel sets the field's usable acres.
    lblAcres = NewLabel(acres, "lblAcres", "------------");
    acresLayout->addWidget(lblAcres);
    acresLayout->addStretch();
    frames->addWidget(acres);

    auto* balance = new QGroupBox("Balance", this);
    auto* balanceGrid = new QGridLayout(balance);
    const char* columns[] = {"N", "P", "K"};
    for (int c = 0; c < 3; ++c) balanceGrid->addWidget(NewLabel(balance, nullptr, columns[c]), 0, c + 1);
    balanceGrid->addWidget(NewLabel(balance, nullptr, "Before Comm."), 1, 0);
    balanceGrid->addWidget(NewLabel(balance, nullptr, "After Comm."), 2, 0);
    lblBeforeN = NewLabel(balance, "lblBeforeN", "######");
    lblBeforeP = NewLabel(balance, "lblBeforeP", "######");
    lblBeforeK = NewLabel(balance, "lblBeforeK", "######");
    lblAfterN = NewLabel(balance, "lblAfterN", "######");
    lblAfterP = NewLabel(balance, "lblAfterP", "######");
    lblAfterK = NewLabel(balance, "lblAfterK", "######");
    // Grid row 0 holds the N, P, K headings and column 0 the captions, so value [r][c] goes to
    // grid cell (r+1, c+1).
    QLabel* values[2][3] = {{lblBeforeN, lblBeforeP, lblBeforeK}, {lblAfterN, lblAfterP, lblAfterK}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            values[r][c]->setMinimumWidth(50);
            values[r][c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            balanceGrid->addWidget(values[r][c], r + 1, c + 1);
        }
    }
    frames->addWidget(balance);

    auto* warnings = new QGroupBox("Environmental Warnings", this);
    auto* warningsLayout = new QVBoxLayout(warnings);
    lblEnvWarnings = NewLabel(warnings, "lblEnvWarnings", "--");
    lblEnvWarnings->setWordWrap(true);
    lblEnvWarnings->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    warningsLayout->addWidget(lblEnvWarnings);
    // Stretch factor 1 gives the warnings frame all the extra width, so long warnings wrap there.
    frames->addWidget(warnings, 1);
    top->addLayout(frames);

    // The crop list shows its columns under their own header; the header
    // text of the view stays in the label, which is not shown.
    lblListHeader = NewLabel(this, "lblListHeader", "");
    // Hidden: the header text of each view is kept here while the list shows the same names in its
    // own header.
    lblListHeader->setVisible(false);
    // Starts with the by-field columns; SetBySeasonListHeader and SetByFieldListHeader replace
    // them when the view changes.
    lstCrops = NewAppList(this, "lstCrops", ByFieldColumns());
    lstCrops->setAccessibleName("Crops");
    lstCrops->setMinimumHeight(160);
    top->addWidget(lstCrops, 1);

    cmdPurgeApps = new QPushButton("Purge All Applications", this);
    cmdPurgeApps->setObjectName("cmdPurgeApps");
    // Otherwise pressing Enter while the button has focus could start a purge.
    cmdPurgeApps->setAutoDefault(false);
    auto* purgeRow = new QHBoxLayout;
    purgeRow->addWidget(cmdPurgeApps);
    purgeRow->addStretch();
    top->addLayout(purgeRow);

    AppTabs = new QTabWidget(this);
    AppTabs->setObjectName("AppTabs");
    AppTabs->setUsesScrollButtons(true);
    AppTabs->addTab(BuildManureTab(), "Manure/Biosolid");
    AppTabs->addTab(BuildCommercialTab(), "Commercial Fertilizer");
    AppTabs->addTab(BuildLimeTab(), "Lime");
    top->addWidget(AppTabs);

    auto* buttons = new QDialogButtonBox(this);
    cmdOk = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    cmdOk->setObjectName("cmdOk");
    cmdOk->setDefault(true);
    cmdCancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    cmdCancel->setObjectName("cmdCancel");
    top->addWidget(buttons);

    // findChildren searches recursively, so this also reaches the buttons on the tabs: only OK can
    // be the Enter default, and each button gets its caption, without '&', as its accessible name.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button != cmdOk) button->setAutoDefault(false);
        button->setAccessibleName(button->text().remove('&'));
    }
}

void frmNutrientEdit::ConnectHandlers() {
    // currentIndexChanged also fires for programmatic index changes, which is why the load and
    // fill code wraps refills in QSignalBlocker.
    connect(cboTract, &QComboBox::currentIndexChanged, this, [this] { cboTract_Click(); });
    connect(cboField, &QComboBox::currentIndexChanged, this, [this] { cboField_Click(); });
    connect(cboYear, &QComboBox::currentIndexChanged, this, [this] { cboYear_Click(); });
    connect(cboSeason, &QComboBox::currentIndexChanged, this, [this] { cboSeason_Click(); });
    // toggled fires for the button that turns off as well as the one that turns on; acting only on
    // true runs exactly one view handler per switch.
    connect(optByField, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optByField_Click();
    });
    connect(optBySeason, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optBySeason_Click();
    });
    // A null current item (list cleared or selection dropped) is ignored, so lstCrops_Click only
    // runs with a row selected.
    connect(lstCrops, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item != nullptr) lstCrops_Click();
    });
    connect(cmdPurgeApps, &QPushButton::clicked, this, [this] { cmdPurgeApps_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    connect(cboManure, &QComboBox::currentIndexChanged, this, [this] { cboManure_Click(); });
    connect(cboAppMethod, &QComboBox::currentIndexChanged, this, [this] { cboAppMethod_Click(); });
    connect(cmdManureToN, &QPushButton::clicked, this, [this] { cmdManureToN_Click(); });
    connect(cmdManureToP, &QPushButton::clicked, this, [this] { cmdManureToP_Click(); });
    connect(cmdAddManureApp, &QPushButton::clicked, this, [this] { cmdAddManureApp_Click(); });
    connect(cmdRemManure, &QPushButton::clicked, this, [this] { cmdRemManure_Click(); });
    connect(cmdManureNote, &QPushButton::clicked, this, [this] { cmdManureNote_Click(); });
    connect(lstManureApps, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item != nullptr) lstManureApps_Click();
    });

    connect(cmdAddComm, &QPushButton::clicked, this, [this] { cmdAddComm_Click(); });
    connect(cmdRemComm, &QPushButton::clicked, this, [this] { cmdRemComm_Click(); });
    connect(cmdComNotes, &QPushButton::clicked, this, [this] { cmdComNotes_Click(); });
    connect(cboRecentCommApps, &QComboBox::currentIndexChanged, this, [this] { cboRecentCommApps_Click(); });
    connect(lstCommApps, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item != nullptr) lstCommApps_Click();
    });
    connect(cmdAddLime, &QPushButton::clicked, this, [this] { cmdAddLime_Click(); });
    connect(cmdRemLime, &QPushButton::clicked, this, [this] { cmdRemLime_Click(); });
    connect(lstLimeApps, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item != nullptr) lstLimeApps_Click();
    });
}

// Reads the full row text kept as UserRole data on column 0; a row of -1 or past the end has no
// item and gives an empty string.
std::string frmNutrientEdit::RowText(const QTreeWidget& list, int row) {
    const QTreeWidgetItem* item = list.topLevelItem(row);
    return item == nullptr ? std::string() : item->data(0, Qt::UserRole).toString().toStdString();
}

// Any exception from the body stops here, so a handler that calls another handler
// (optByField_Click calling cboField_Click) carries on after the inner one reports its own
// failure.
void frmNutrientEdit::Act(const char* procName, const char* sentence, const std::function<void()>& body) {
    g_logFile.BeginUserAction();
    try {
        body();
    } catch (...) {
        // With a sentence the handler's own wording is reported; without one the current error
        // description is logged and the pending message popped.
        if (sentence != nullptr) {
            ReportAndPop(procName, sentence, false);
        } else {
            g_logFile.LogRunTimeError(procName, CurrentErrorDescription());
            g_logFile.PopUserMessage(procName, false);
        }
    }
}

CField& frmNutrientEdit::CurField() const {
    if (m_curField == nullptr) g_logFile.RaiseRunTimeError("frmNutrientEdit.CurField", "A field needs to be selected.");
    return *m_curField;
}

// Loading.

void frmNutrientEdit::Form_Load() {
    constexpr const char* kProc = "frmNutrientEdit.Form_Load";
    // While set, cboField_Click skips its extra application-list refresh during the initial
    // selection chain.
    m_loading = true;
    Act(kProc, nullptr, [this] {
        // The year, manure and method combos are filled before the tracts, because LoadTractCombo
        // selects the first tract and that starts the chain that fills the field combo and the
        // crop list.
        LoadYearCombo();
        LoadManureCombo();
        LoadMethodsCombo();
        LoadTractCombo();
        // Radio buttons start unchecked, so setChecked(true) emits toggled and runs
        // optByField_Click; when it is already checked, setChecked would emit nothing and the
        // handler is called directly.
        if (optByField->isChecked()) {
            optByField_Click();
        } else {
            optByField->setChecked(true);
        }
    });
    // Cleared outside Act, so a failed first block still leaves loading off and the second block
    // still runs.
    m_loading = false;
    Act(kProc, nullptr, [this] {
        UpdateNutrientTestLabels();
        UpdateManureUnitLabels();
        LoadRecentCommAppsCombo();
    });
}

void frmNutrientEdit::LoadYearCombo() {
    std::int32_t firstYear = 0, lastYear = 0;
    m_plan.GetStartAndStopYears(firstYear, lastYear);
    const QSignalBlocker block(cboYear);
    cboYear->clear();
    // Inclusive range: years 2020 to 2023 give four items; a stop year before the start year
    // leaves the combo empty.
    for (std::int32_t year = firstYear; year <= lastYear; ++year) cboYear->addItem(QString::number(year));
    // The blocker keeps clear, add and this reset from running cboYear_Click.
    cboYear->setCurrentIndex(-1);
}

void frmNutrientEdit::LoadTractCombo() {
    std::vector<std::string> names;
    std::int32_t count = 0;
    m_plan.GetTractNames(names, count);
    {
        const QSignalBlocker block(cboTract);
        cboTract->clear();
        // Only the first `count` names are used, as the plan reports them.
        for (std::int32_t i = 0; i < count; ++i) cboTract->addItem(QString::fromStdString(names[i]));
        cboTract->setCurrentIndex(-1);
    }
    // Outside the blocker and after the reset to -1, so selecting index 0 always changes the index
    // and runs cboTract_Click exactly once.
    if (count > 0) cboTract->setCurrentIndex(0);
}

void frmNutrientEdit::LoadFieldsCombo() {
    std::vector<std::string> names;
    std::int32_t count = 0;
    m_plan.GetFieldsInTract(Text(cboTract), names, count);
    {
        const QSignalBlocker block(cboField);
        cboField->clear();
        for (std::int32_t i = 0; i < count; ++i) cboField->addItem(QString::fromStdString(names[i]));
        cboField->setCurrentIndex(-1);
    }
    // Same pattern as the tract combo: this one change runs cboField_Click for the first field of
    // the tract.
    if (count > 0) cboField->setCurrentIndex(0);
}

// Tract and field combos.

void frmNutrientEdit::cboTract_Click() {
    Act("frmNutrientEdit.cboTract_Click", nullptr, [this] {
        // An empty text means no tract is selected (index -1), so the field combo keeps its items.
        if (!Text(cboTract).empty()) LoadFieldsCombo();
    });
}

void frmNutrientEdit::cboField_Click() {
    constexpr const char* kProc = "frmNutrientEdit.cboField_Click";
    Act(kProc, "There was an unexpected problem selecting the field", [this] {
        // Only the by-field view reacts; in the by-season view the field combo is only synced from
        // the selected crop row, and reacting would replace the season list.
        if (m_viewMode != 0 || Text(cboField).empty()) return;
        m_curField = m_plan.GetField(Text(cboTract), Text(cboField));
        if (m_curField == nullptr) {
            g_logFile.RaiseRunTimeError(kProc, "field " + Text(cboField) + " is not defined in the farm.");
        }
        ShowCurFieldEnvMsgs();
        // Selects the first crop row, which through lstCrops_Click refreshes the date, application
        // lists and labels.
        FillCropListByField();
        UpdateAcresLabel();
        // Skipped while loading; the crop-row selection above has already refreshed these lists
        // once.
        if (!m_loading) UpdateAppDetailLists();
    });
}

// View switch.

void frmNutrientEdit::optByField_Click() {
    Act("frmNutrientEdit.optByField_Click", "There was a problem setting the dialog display mode to by-field", [this] {
        m_viewMode = 0;
        SetByFieldListHeader();
        EnableBySeasonControls(false);
        EnableByFieldControls(true);
        // A field already chosen only needs its list rebuilt under the new header.
        if (m_curField != nullptr && cboField->currentIndex() >= 0 && !Text(cboField).empty()) {
            FillCropListByField();
        } else if (cboField->count() > 0) {
            // Setting index 0 when it is already 0 emits no signal, so the handler is then called
            // directly.
            if (cboField->currentIndex() == 0) {
                cboField_Click();
            } else {
                cboField->setCurrentIndex(0);
            }
        }
    });
}

void frmNutrientEdit::optBySeason_Click() {
    constexpr const char* kProc = "frmNutrientEdit.optBySeason_Click";
    Act(kProc, "There was a problem changing the display mode to by-season", [this] {
        m_viewMode = 1;
        SetBySeasonListHeader();
        EnableByFieldControls(false);
        EnableBySeasonControls(true);
        // With a full date the list is rebuilt for it directly.
        if (cboYear->currentIndex() >= 0 && !Text(cboYear).empty() && cboSeason->currentIndex() >= 0 &&
            !Text(cboSeason).empty()) {
            FillCropListBySeason();
        } else {
            // Otherwise the plan's start date is put in the combos; any index change this causes
            // reaches cboYear_Click and cboSeason_Click through their connections.
            std::int32_t year = 0;
            std::string season;
            m_plan.GetStartDate(year, season);
            Globals::SelectComboboxItem(*cboYear, std::to_string(year));
            Globals::SelectComboboxItem(*cboSeason, season);
        }
    });
}

// Five columns in both views; only the first column differs.
QStringList frmNutrientEdit::ByFieldColumns() { return {"Season-Year", "Crop", "Balance", "Manure/Bio", "Commercial"}; }

QStringList frmNutrientEdit::BySeasonColumns() {
    return {"Tract:Field(acres)", "Crop", "Balance", "Manure/Bio", "Commercial"};
}

void frmNutrientEdit::SetByFieldListHeader() {
    // The hidden header is padded with fixed runs of spaces so the names sit over the fixed-width
    // columns of the row text.
    lblListHeader->setText(QString::fromStdString("Season-Year" + Spaces(20) + "Crop" + Spaces(40) + "Balance" +
                                                  Spaces(29) + "Manure/Bio" + Spaces(15) + "Commercial"));
    lstCrops->setHeaderLabels(ByFieldColumns());
}

void frmNutrientEdit::SetBySeasonListHeader() {
    lblListHeader->setText(QString::fromStdString("Tract:Field(acres)" + Spaces(66) + "Crop" + Spaces(43) + "Balance" +
                                                  Spaces(35) + "Manure/Bio" + Spaces(15) + "Commercial"));
    lstCrops->setHeaderLabels(BySeasonColumns());
}

void frmNutrientEdit::EnableByFieldControls(bool enabled) {
    cboTract->setEnabled(enabled);
    cboField->setEnabled(enabled);
}

void frmNutrientEdit::EnableBySeasonControls(bool enabled) {
    cboYear->setEnabled(enabled);
    cboSeason->setEnabled(enabled);
}

// Year and season combos.

void frmNutrientEdit::cboYear_Click() {
    constexpr const char* kProc = "frmNutrientEdit.cboYear_Click";
    Act(kProc, "There was a problem selecting the year", [this] {
        // Only the by-season view reacts, so syncing the year from a by-field crop row does not
        // rebuild the list.
        if (m_viewMode != 1 || cboYear->currentIndex() < 0 || Text(cboYear).empty()) return;
        CPlan& plan = m_plan;
        const std::int32_t year = TextFormat::TextToLong(Text(cboYear));
        if (cboSeason->currentIndex() >= 0 && !Text(cboSeason).empty() &&
            plan.IsDateInPlanTimeSpan(year, Text(cboSeason))) {
            m_curYear = year;
            m_curSeason = Text(cboSeason);
            FillCropListBySeason();
            UpdateAppDetailLists();
        } else {
            // Otherwise the first valid season of that year is selected; when that changes the
            // season combo, cboSeason_Click takes the date.
            Globals::SelectComboboxItem(*cboSeason, plan.GetFirstValidSeasonInYear(year));
        }
    });
}

void frmNutrientEdit::cboSeason_Click() {
    constexpr const char* kProc = "frmNutrientEdit.cboSeason_Click";
    Act(kProc, "There was a problem selecting the new year & season", [this] {
        if (m_viewMode != 1) return;
        // Unlike cboYear_Click, a missing year or season is reported as an error rather than
        // ignored.
        if (cboYear->currentIndex() < 0 || Text(cboYear).empty()) {
            g_logFile.RaiseRunTimeError(kProc, "A year needs to be selected.");
        }
        if (cboSeason->currentIndex() < 0 || Text(cboSeason).empty()) {
            g_logFile.RaiseRunTimeError(kProc, "A season needs to be selected.");
        }
        const std::int32_t year = TextFormat::TextToLong(Text(cboYear));
        if (m_plan.IsDateInPlanTimeSpan(year, Text(cboSeason))) {
            m_curYear = year;
            m_curSeason = Text(cboSeason);
            FillCropListBySeason();
            UpdateAppDetailLists();
            // Only this handler refreshes the nutrient test labels for a new date; lstCrops_Click
            // does so only in the by-field view.
            UpdateNutrientTestLabels();
        } else {
            {
                // The previous season is restored with signals blocked so the restore does not run
                // this handler again before the error is raised.
                const QSignalBlocker block(cboSeason);
                cboSeason->setCurrentIndex(cboSeason->findText(QString::fromStdString(m_curSeason)));
            }
            g_logFile.RaiseRunTimeError(kProc, "The selected date must be within the plan's defined seasons.");
        }
    });
}

// Crop list.

QStringList frmNutrientEdit::CropColumns(const SeasonCropSummary& season) {
    std::string crop;
    std::string balance = season.balanceText;
    // An empty crop or "N/A" shows "None" and forces the balance to "N/A", whatever balance text
    // the season carries.
    if (season.cropName.empty() || season.cropName == "N/A") {
        crop = "None";
        balance = "N/A";
    } else {
        // The short crop name is cut to 17 characters to fit the fixed-width row text.
        crop = Globals::GetShortCropName(season.cropName).substr(0, 17);
    }
    return {QString::fromStdString(crop), QString::fromStdString(balance), QString::fromStdString(season.appClue),
            QString::fromStdString(season.comClue)};
}

std::string frmNutrientEdit::FormatCropColumns(const SeasonCropSummary& season) {
    const QStringList columns = CropColumns(season);
    // Fixed-width row text: crop padded to 17, balance to 18, manure clue to 9, each followed by a
    // space, then the commercial clue unpadded.
    return Globals::PadRightWithSpaces(columns[0].toStdString(), 17) + " " +
           Globals::PadRightWithSpaces(columns[1].toStdString(), 18) + " " +
           Globals::PadRightWithSpaces(columns[2].toStdString(), 9) + " " + columns[3].toStdString();
}

void frmNutrientEdit::AddCropRow(const QString& first, const SeasonCropSummary& season, const std::string& rowText) {
    // The leading column (season label or tract:field) comes first, followed by the four crop
    // columns.
    auto* item = new QTreeWidgetItem(QStringList{first} + CropColumns(season));
    // The full text rides on column 0 as UserRole data, where RowText and the date parsing read
    // it.
    item->setData(0, Qt::UserRole, QString::fromStdString(rowText));
    lstCrops->addTopLevelItem(item);
}

int frmNutrientEdit::CurrentCropRow() const {
    QTreeWidgetItem* item = lstCrops->currentItem();
    // -1 when no row is current.
    return item == nullptr ? -1 : lstCrops->indexOfTopLevelItem(item);
}

void frmNutrientEdit::FillCropListByField() {
    constexpr const char* kProc = "frmNutrientEdit.FillCropListByField";
    if (m_curField == nullptr) {
        g_logFile.RaiseRunTimeError(kProc, "A field needs to be selected before updating the crops list.");
    }
    CPlan& plan = m_plan;
    std::int32_t firstYear = 0, lastYear = 0;
    std::string firstSeason, lastSeason;
    plan.GetStartDate(firstYear, firstSeason);
    plan.GetLastDate(lastYear, lastSeason);
    // One entry per season from the plan's first to its last date.
    const std::vector<CropHistoryEntry> history =
        m_curField->BuildCropHistory(firstYear, firstSeason, lastYear, lastSeason);
    {
        // Blocked so that clearing and refilling do not run lstCrops_Click against a half-built
        // list.
        const QSignalBlocker block(lstCrops);
        lstCrops->clear();
        for (const CropHistoryEntry& entry : history) {
            AddCropRow(QString::fromStdString(entry.label), entry.season,
                       entry.label + " " + FormatCropColumns(entry.season));
        }
        // Clearing the current item makes the later SelectCropRow(0) a real change, so
        // lstCrops_Click runs once with the signal live.
        lstCrops->setCurrentItem(nullptr);
        FitCropColumns();
    }
    if (lstCrops->topLevelItemCount() > 0) SelectCropRow(0);
}

std::string frmNutrientEdit::FormatBySeasonListBoxRow(const FieldCropAtDate& entry) const {
    const std::string place =
        entry.tractName + ":" + entry.fieldName + TextFormat::Format(entry.usableAcres, "(###.0)");
    // The place text is padded or cut to 27 characters before the crop columns.
    return Globals::PadRightWithSpaces(place.substr(0, 27), 27) + " " + FormatCropColumns(entry.season);
}

void frmNutrientEdit::FillCropListBySeason() {
    constexpr const char* kProc = "frmNutrientEdit.FillCropListBySeason";
    if (m_viewMode != 1) g_logFile.RaiseRunTimeError(kProc, "The dialog should be in by-season mode!");
    // Kept in list order: row i of the crop list is entry i here, which UpdateCurFieldFromCropList
    // depends on.
    m_seasonRows = m_plan.GetFarm().GetCropsAtDate(m_curYear, m_curSeason);
    {
        const QSignalBlocker block(lstCrops);
        lstCrops->clear();
        for (const FieldCropAtDate& entry : m_seasonRows) {
            const std::string place =
                entry.tractName + ":" + entry.fieldName + TextFormat::Format(entry.usableAcres, "(###.0)");
            // The visible first column shows the whole place, while the row text keeps only its
            // first 27 characters.
            AddCropRow(QString::fromStdString(place), entry.season, FormatBySeasonListBoxRow(entry));
        }
        lstCrops->setCurrentItem(nullptr);
        FitCropColumns();
    }
    if (lstCrops->topLevelItemCount() > 0) SelectCropRow(0);
}

void frmNutrientEdit::FitCropColumns() {
    // Every column but the last is fitted to its contents; the last is left as it is.
    for (int c = 0; c + 1 < lstCrops->columnCount(); ++c) lstCrops->resizeColumnToContents(c);
}

void frmNutrientEdit::SelectCropRow(int row) {
    // Selecting the row that is already current emits no change, so the handler is called
    // directly.
    if (CurrentCropRow() == row) {
        lstCrops_Click();
    } else {
        lstCrops->setCurrentItem(lstCrops->topLevelItem(row));
    }
}

void frmNutrientEdit::lstCrops_Click() {
    Act("frmNutrientEdit.lstCrops_Click", nullptr, [this] {
        // Current selections first: the lists and labels after this read the date or field it
        // sets.
        UpdateCurSelections();
        UpdateAppDetailLists();
        UpdateBalanceLabels();
        UpdateavailAmountLabels();
        // In the by-season view the date comes from the season combo, whose handler already
        // refreshed these labels.
        if (m_viewMode == 0) UpdateNutrientTestLabels();
        UpdateLimeRecLabel();
    });
}

void frmNutrientEdit::UpdateCurSelections() {
    // In the by-field view a row gives the date; in the by-season view it gives the field.
    if (m_viewMode == 0) {
        UpdateCurYearAndSeasonFromCropList();
    } else {
        UpdateCurFieldFromCropList();
    }
    UpdateAmtToMeetPLabels();
}

void frmNutrientEdit::UpdateCurYearAndSeasonFromCropList() {
    constexpr const char* kProc = "frmNutrientEdit.UpdateCurYearAndSeasonFromCropList";
    const std::string row = RowText(*lstCrops, CurrentCropRow());
    if (row.empty()) g_logFile.RaiseRunTimeError(kProc, "Nothing is selected on the crop list.");
    // Relies on the row text starting with a two-character season abbreviation, one separator
    // character and a four-digit year.
    m_curSeason = Globals::UnabbrevSeason(row.substr(0, 2));
    m_curYear = TextFormat::TextToLong(row.substr(3, 4));
    // In the by-field view the year and season handlers return at once, so this only syncs the
    // combos.
    Globals::SelectComboboxItem(*cboYear, std::to_string(m_curYear));
    Globals::SelectComboboxItem(*cboSeason, m_curSeason);
}

void frmNutrientEdit::UpdateCurFieldFromCropList() {
    constexpr const char* kProc = "frmNutrientEdit.UpdateCurFieldFromCropList";
    const int row = CurrentCropRow();
    // The row has to fall inside m_seasonRows as well as having text, since the entry is looked up
    // by position.
    if (row < 0 || row >= static_cast<int>(m_seasonRows.size()) || RowText(*lstCrops, row).empty()) {
        g_logFile.RaiseRunTimeError(kProc, "Nothing is selected in the crops list.");
    }
    const FieldCropAtDate& entry = m_seasonRows[static_cast<std::size_t>(row)];
    m_curField = m_plan.GetField(entry.tractName, entry.fieldName);
    if (m_curField == nullptr) {
        g_logFile.RaiseRunTimeError(kProc, "field " + entry.fieldName + " is not defined in the farm.");
    }
    ShowCurFieldEnvMsgs();
    // Tract before field: a tract change can refill the field combo through cboTract_Click, and
    // the field has to be selected afterwards.
    Globals::SelectComboboxItem(*cboTract, entry.tractName);
    Globals::SelectComboboxItem(*cboField, entry.fieldName);
    UpdateAcresLabel();
}

void frmNutrientEdit::ValidateViewSelections() {
    constexpr const char* kProc = "frmNutrientEdit.ValidateViewSelections";
    // A combo whose text is only blanks counts as having no selection.
    auto blank = [](const QComboBox* combo) { return Globals::TrimBlanks(Text(combo)).empty(); };
    if (m_viewMode == 1) {
        if (blank(cboYear)) g_logFile.RaiseRunTimeError(kProc, "A year needs to be selected.");
        if (blank(cboSeason)) g_logFile.RaiseRunTimeError(kProc, "A season needs to be selected.");
    } else if (blank(cboField)) {
        g_logFile.RaiseRunTimeError(kProc, "A field needs to be selected.");
    }
}

// Refreshes.

void frmNutrientEdit::UpdateAppDetailLists() {
    UpdateManureAppList();
    UpdateCommercialAppList();
    UpdateLimeAppList();
}

void frmNutrientEdit::UpdateCropList() {
    const int row = CurrentCropRow();
    if (m_viewMode == 0) {
        FillCropListByField();
    } else {
        FillCropListBySeason();
    }
    // Restores the previously selected row when the refilled list still has it; with 2 rows left,
    // an earlier row 3 is not restored and row 0 stays selected.
    if (row >= 0 && row < lstCrops->topLevelItemCount()) SelectCropRow(row);
}

// Labels.

void frmNutrientEdit::UpdateAcresLabel() {
    // Shows "0.0" when no field is chosen.
    lblAcres->setText(m_curField == nullptr
                          ? QString("0.0")
                          : QString::fromStdString(TextFormat::Format(m_curField->GetUsableAcres(), "#####0.##")));
}

void frmNutrientEdit::UpdateBalanceLabels() {
    // Without a field or date the labels keep whatever they showed before.
    if (m_curField == nullptr || !HasCurDate()) return;
    double nBal = 0, pBal = 0, kBal = 0, nAfter = 0, pAfter = 0, kAfter = 0;
    m_curField->GetCropBalanceAtDate(m_curYear, m_curSeason, nBal, pBal, kBal, nAfter, pAfter, kAfter);
    ShowBalanceValues(nBal, pBal, kBal, nAfter, pAfter, kAfter);
}

void frmNutrientEdit::ShowBalanceValues(double nBal, double pBal, double kBal, double nAfter, double pAfter,
                                        double kAfter) {
    // A value in parentheses is an excess.
    auto show = [](QLabel* label, double value) {
        // A negative value is an excess: -25 is shown as the positive figure inside parentheses.
        label->setText(QString::fromStdString(value < 0 ? TextFormat::Format(-value, "(####0)")
                                                        : TextFormat::Format(value, "####0")));
    };
    show(lblBeforeN, nBal);
    show(lblBeforeP, pBal);
    show(lblBeforeK, kBal);
    show(lblAfterN, nAfter);
    show(lblAfterP, pAfter);
    show(lblAfterK, kAfter);
}

void frmNutrientEdit::UpdateLimeRecLabel() {
    double limeRec = 0;
    // With no field or date the recommendation shows as zero.
    if (m_curField != nullptr && HasCurDate()) m_curField->GetLimeRecForDate(m_curYear, m_curSeason, limeRec);
    lblLimeRec->setText(QString::fromStdString(TextFormat::Format(limeRec, "##0.00")));
}

void frmNutrientEdit::ShowCurFieldEnvMsgs() {
    // Without a field the warnings frame keeps its previous text.
    if (m_curField == nullptr) return;
    FieldSensitivity sensitivity;
    std::vector<std::string> reasons;
    std::int32_t count = 0;
    m_curField->GetSensitivity(sensitivity, reasons, count);
    if (!sensitivity.sensitive) {
        lblEnvWarnings->setText("Field is not environmentally sensitive.");
        return;
    }
    // The heading first, then each reason on a line of its own.
    std::string text;
    // Each of the `count` reasons gets a leading '*' and its own line.
    for (std::int32_t i = 0; i < count; ++i) text += "*" + reasons[static_cast<std::size_t>(i)] + "\n";
    lblEnvWarnings->setText(QString::fromStdString(text));
}

// Purge, OK and Cancel.

void frmNutrientEdit::cmdPurgeApps_Click() {
    constexpr const char* kProc = "frmNutrientEdit.cmdPurgeApps_Click";
    Act(kProc, "Failed purging applications", [this] {
        const MsgAnswer answer =
            UserDialogs::Current().AskQuestion(std::string("This will remove all manure, biosolid, ") +
                                                   "and commercial applications from the plan. Are you sure?",
                                               "Confirm Purge", MsgButtons::YesNo, MsgIcon::None);
        // Any answer but Yes leaves the plan untouched.
        if (answer != MsgAnswer::Yes) return;
        m_plan.PurgeManureBioAndCommercialApps();
        UpdateBalanceLabels();
        // The crop list is rebuilt so its manure and commercial clues drop the purged
        // applications, keeping the selected row where it still exists.
        UpdateCropList();
        UpdateavailAmountLabels();
        UpdateAmtToMeetPLabels();
    });
}

void frmNutrientEdit::cmdOk_Click() {
    Act("frmNutrientEdit.cmdOk_Click", nullptr, [this] {
        // The edited plan can change report contents, so every report is marked out of date before
        // closing.
        Globals::MarkAllReportsOutOfDate();
        accept();
    });
}

// Esc and the title-bar close both pass through the confirmation; the confirmed path calls
// QDialog::reject directly, which avoids calling this override again.
void frmNutrientEdit::reject() { cmdCancel_Click(); }

void frmNutrientEdit::cmdCancel_Click() {
    Act("frmNutrientEdit.cmdCancel_Click", "There was an unexpected problem cancelling the nutrient edit dialog",
        [this] {
            const MsgAnswer answer = UserDialogs::Current().AskQuestion(
                std::string("This will undo any changes you have made on this screen.") +
                    "Are you sure you want to cancel?",
                "Are you sure?", MsgButtons::YesNo, MsgIcon::None);
            // Answering No keeps the window open with its edits.
            if (answer != MsgAnswer::Yes) return;
            // The window lets go of the plan before the backup replaces it.
            m_curField = nullptr;
            QDialog::reject();
            // Runs only after the window has closed; without a callback Cancel just closes.
            if (m_restoreBackup) m_restoreBackup();
        });
}
