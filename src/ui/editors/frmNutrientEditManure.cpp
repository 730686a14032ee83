// The "Manure/Biosolid" tab of the nutrient-application editor.
#include "frmNutrientEdit.h"

#include "core/InputChecks.h"
#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "core/TextFormat.h"
#include "core/UserDialogs.h"
#include "field/Field.h"
#include "plan/Plan.h"
#include "refdata/PIndexCodes.h"
#include "refdata/Values.h"
#include "sources/Biosolid.h"
#include "sources/BiosolidApp.h"
#include "sources/ManureApp.h"
#include "ui/common/FormHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using Globals::g_logFile;

namespace {

// This name appears in both kManureMethods and kBiosolidMethods, so LoadMethodsCombo can preselect
// it for either kind of source.
constexpr const char* kDefaultMethod = "Incorporated after 7 days or no incorporation";

// Methods offered for a manure source, in combo order.
constexpr const char* kManureMethods[] = {"Broadcast w/ incorporation immediate",
                                          "Incorporated after 2 days",
                                          "Incorporated after 4 days",
                                          "Incorporated after 7 days or no incorporation",
                                          "Injection",
                                          "Irrigation w/o incorporation"};

// Methods offered for a biosolid source, in combo order.
constexpr const char* kBiosolidMethods[] = {"Injection", "Incorporated within 24 hours", "Incorporated within 1-7 days",
                                            "Incorporated after 7 days or no incorporation"};

std::string Text(const QComboBox* combo) { return combo->currentText().toStdString(); }

// A null name leaves the object name unset; the plain caption labels use this.
QLabel* NewLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    if (name != nullptr) label->setObjectName(name);
    return label;
}

QPushButton* NewButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    return button;
}

void SetText(QLabel* label, const std::string& text) { label->setText(QString::fromStdString(text)); }

// A proposed amount to two decimals, rounded down so that the amount shown
// never exceeds the one it was computed from.
double RoundDownToHundredths(double amount) { return std::floor(amount * 100) / 100; }

}  // namespace

// Builds a flat list with one column per heading, no root decoration and whole-row focus. The last
// column stretches to fill the width, and a 90-pixel minimum height is set.
QTreeWidget* frmNutrientEdit::NewAppList(QWidget* parent, const char* name, const QStringList& columns) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(static_cast<int>(columns.size()));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(true);
    list->setMinimumHeight(90);
    return list;
}

// Replaces every row with signals blocked, so the selection handlers don't run while rows are
// cleared or added. Each string is split at tabs into columns, and the whole string is kept as
// user data on column 0.
void frmNutrientEdit::FillAppList(QTreeWidget& list, const std::vector<std::string>& rows) {
    const QSignalBlocker block(&list);
    list.clear();
    for (const std::string& row : rows) {
        const QString text = QString::fromStdString(row);
        auto* item = new QTreeWidgetItem(text.split('\t'));
        item->setData(0, Qt::UserRole, text);
        list.addTopLevelItem(item);
    }
    // No row is left selected; callers choose the row themselves.
    list.setCurrentItem(nullptr);
    // Every column except the last is fitted to its contents; the last one stretches instead.
    for (int c = 0; c + 1 < list.columnCount(); ++c) list.resizeColumnToContents(c);
}

// Builds three parts side by side: the list with Allocate, Remove and Notes (stretch 3), the input
// and amount grid (stretch 1), and the nutrient-value and P2O5-allocation boxes (stretch 1).
QWidget* frmNutrientEdit::BuildManureTab() {
    auto* tab = new QWidget;
    auto* layout = new QHBoxLayout(tab);

    auto* listColumn = new QVBoxLayout;
    // The four headings match the four tab-separated fields of each row built in
    // UpdateManureAppList.
    lstManureApps = NewAppList(tab, "lstManureApps", {"Manure/Biosolid", "Method", "amt.", "units"});
    lstManureApps->setAccessibleName("Manure/Biosolid applications");
    listColumn->addWidget(lstManureApps, 1);
    auto* listButtons = new QHBoxLayout;
    cmdAddManureApp = NewButton(tab, "cmdAddManureApp", "Allocate");
    cmdRemManure = NewButton(tab, "cmdRemManure", "Remove");
    cmdManureNote = NewButton(tab, "cmdManureNote", "Notes");
    listButtons->addWidget(cmdAddManureApp);
    listButtons->addWidget(cmdRemManure);
    listButtons->addWidget(cmdManureNote);
    listColumn->addLayout(listButtons);
    lstManureApps->setMinimumWidth(330);
    layout->addLayout(listColumn, 3);

    // Inputs and the amounts available, in excess and allowed.
    auto* inputs = new QGridLayout;
    cboManure = new QComboBox(tab);
    cboManure->setObjectName("cboManure");
    cboAppMethod = new QComboBox(tab);
    cboAppMethod->setObjectName("cboAppMethod");
    // Wide enough for the longest method name.
    cboAppMethod->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboAppMethod->setMinimumContentsLength(38);
    edtManureAmt = new QLineEdit(tab);
    edtManureAmt->setObjectName("edtManureAmt");
    edtManureAmt->setMaximumWidth(120);
    lblManureUnits = NewLabel(tab, "lblManureUnits", "Units");
    // Each caption becomes the mnemonic buddy of its input. The amount row (row 2) spans one
    // column so lblManureUnits fits in column 2; the others span two.
    auto addInput = [&](int row, const char* caption, QWidget* input, const char* accessible) {
        auto* label = new QLabel(QString::fromUtf8(caption), tab);
        label->setBuddy(input);
        input->setAccessibleName(accessible);
        inputs->addWidget(label, row, 0);
        inputs->addWidget(input, row, 1, 1, row == 2 ? 1 : 2);
    };
    addInput(0, "&Manure/Biosolid:", cboManure, "Manure/Biosolid:");
    addInput(1, "Application &Method:", cboAppMethod, "Application Method:");
    addInput(2, "Per Acre &Amt to allocate:", edtManureAmt, "Per Acre Amt to allocate:");
    inputs->addWidget(lblManureUnits, 2, 2, Qt::AlignLeft);
    cmdManureToN = NewButton(tab, "cmdManureToN", "Calculate based on N");
    inputs->addWidget(cmdManureToN, 3, 1, 1, 2, Qt::AlignLeft);
    lblAvail = NewLabel(tab, "lblAvail", "----");
    lblExcess = NewLabel(tab, "lblExcess", "----");
    lblAllowed = NewLabel(tab, "lblAllowed", "----");
    lblAvailUnits = NewLabel(tab, "lblAvailUnits", "units");
    lblExcessUnits = NewLabel(tab, "lblExcessUnits", "units");
    lblAllowedUnits = NewLabel(tab, "lblAllowedUnits", "units");
    // Each caption has a value label and a units label; they fill rows 4, 5 and 6 in this order.
    const std::pair<const char*, std::pair<QLabel*, QLabel*>> amounts[] = {
        {"Available/acre", {lblAvail, lblAvailUnits}},
        {"Excess ", {lblExcess, lblExcessUnits}},
        {"Allowed/acre", {lblAllowed, lblAllowedUnits}}};
    int row = 4;
    for (const auto& [caption, labels] : amounts) {
        inputs->addWidget(NewLabel(tab, nullptr, caption), row, 0);
        inputs->addWidget(labels.first, row, 1);
        inputs->addWidget(labels.second, row, 2);
        ++row;
    }
    // The row after the last amount stretches, which keeps the grid at the top.
    inputs->setRowStretch(row, 1);
    layout->addLayout(inputs, 1);

    // Nutrient values of one unit and the P2O5 allocation amounts.
    auto* right = new QVBoxLayout;
    auto* nutrients = new QGroupBox("Manure/Biosolid nutrient value - lbs/ton or kgal", tab);
    auto* nutrientGrid = new QGridLayout(nutrients);
    lblManureNval = NewLabel(nutrients, "lblManureNval", "------");
    lblManurePval = NewLabel(nutrients, "lblManurePval", "------");
    lblManureKval = NewLabel(nutrients, "lblManureKval", "------");
    nutrientGrid->addWidget(NewLabel(nutrients, nullptr, "PAN:"), 0, 0);
    nutrientGrid->addWidget(lblManureNval, 0, 1);
    nutrientGrid->addWidget(NewLabel(nutrients, nullptr, "P2O5:"), 0, 2);
    nutrientGrid->addWidget(lblManurePval, 0, 3);
    nutrientGrid->addWidget(NewLabel(nutrients, nullptr, "K2O:"), 0, 4);
    nutrientGrid->addWidget(lblManureKval, 0, 5);
    right->addWidget(nutrients);

    auto* allocation = new QGroupBox("P2O5 Allocation", tab);
    auto* allocationGrid = new QGridLayout(allocation);
    lblMeetPNeedAmt = NewLabel(allocation, "lblMeetPNeedAmt", "");
    lblPNeedUnits = NewLabel(allocation, "lblPNeedUnits", "units");
    lblMeetPRemAmt = NewLabel(allocation, "lblMeetPRemAmt", "");
    lblPRemUnits = NewLabel(allocation, "lblPRemUnits", "units");
    lblMeetCropPNeed = NewLabel(allocation, "lblMeetCropPNeed", "");
    lblMeetCropPRem = NewLabel(allocation, "lblMeetCropPRem", "");
    lblPIMax = NewLabel(allocation, "lblPIMax", "");
    // The five P2O5 rows run from row 0 to row 4; only the first two get a units label, in column
    // 2.
    const std::pair<const char*, QLabel*> rows[] = {{"to Meet Rotation Need:", lblMeetPNeedAmt},
                                                    {"to Match Rotation Removal:", lblMeetPRemAmt},
                                                    {"to Meet Crop Need:", lblMeetCropPNeed},
                                                    {"to Match Crop Removal:", lblMeetCropPRem},
                                                    {"Max. by P-Index:", lblPIMax}};
    row = 0;
    for (const auto& [caption, label] : rows) {
        allocationGrid->addWidget(NewLabel(allocation, nullptr, caption), row, 0);
        label->setMinimumWidth(60);
        allocationGrid->addWidget(label, row, 1);
        ++row;
    }
    allocationGrid->addWidget(lblPNeedUnits, 0, 2);
    allocationGrid->addWidget(lblPRemUnits, 1, 2);
    cmdManureToP = NewButton(allocation, "cmdManureToP", "Calculate based on P");
    // row is 5 after the loop, so the button sits under the five rows and spans all three columns.
    allocationGrid->addWidget(cmdManureToP, row, 0, 1, 3);
    right->addWidget(allocation);
    right->addStretch();
    layout->addLayout(right, 1);
    return tab;
}

// Source and method.

void frmNutrientEdit::LoadManureCombo() {
    // Lists manure names first, then biosolid names. The clearing and the -1 index happen with
    // signals blocked; the first entry is selected only after the blocker ends, so that change is
    // signalled.
    CPlan& plan = m_plan;
    std::vector<std::string> manures, biosolids;
    std::int32_t numManures = 0, numBiosolids = 0;
    plan.GetManureNames(manures, numManures);
    plan.GetBiosolidNames(biosolids, numBiosolids);
    {
        const QSignalBlocker block(cboManure);
        cboManure->clear();
        for (std::int32_t i = 0; i < numManures; ++i) cboManure->addItem(QString::fromStdString(manures[i]));
        for (std::int32_t i = 0; i < numBiosolids; ++i) cboManure->addItem(QString::fromStdString(biosolids[i]));
        cboManure->setCurrentIndex(-1);
    }
    if (cboManure->count() > 0) cboManure->setCurrentIndex(0);
}

// Fills the method combo with the list for the kind of the selected source, or leaves it empty
// when no source is selected, then preselects kDefaultMethod if there are any items.
void frmNutrientEdit::LoadMethodsCombo() {
    {
        const QSignalBlocker block(cboAppMethod);
        cboAppMethod->clear();
        if (!Globals::TrimBlanks(Text(cboManure)).empty()) {
            // Any source that is not identified as manure gets the biosolid methods.
            if (m_plan.IDManureOrBiosolid(Text(cboManure)) == kManureSource) {
                for (const char* method : kManureMethods) cboAppMethod->addItem(method);
            } else {
                for (const char* method : kBiosolidMethods) cboAppMethod->addItem(method);
            }
        }
        cboAppMethod->setCurrentIndex(-1);
    }
    if (cboAppMethod->count() > 0) Globals::SelectComboboxItem(*cboAppMethod, kDefaultMethod);
}

void frmNutrientEdit::cboManure_Click() {
    Act("frmNutrientEdit.cboManure_Click", nullptr, [this] {
        // Nothing is refreshed while the form is loading or when no source is selected.
        if (m_loading || Text(cboManure).empty()) return;
        UpdateManureUnitLabels();
        UpdateNutrientTestLabels();
        // The available and P2O5 amounts depend on a year and season, so they are refreshed only
        // when a date is chosen.
        if (HasCurDate()) {
            UpdateavailAmountLabels();
            UpdateAmtToMeetPLabels();
        }
        LoadMethodsCombo();
    });
}

void frmNutrientEdit::cboAppMethod_Click() {
    Act("frmNutrientEdit.cboAppMethod_Click", "Failed updating the manure applied nutrient units", [this] {
        if (m_loading) return;
        UpdateNutrientTestLabels();
    });
}

// Labels.

std::string frmNutrientEdit::ShownUnits(const std::string& source) const {
    const std::string units = m_plan.GetUnitsForManureOrBiosolid(source);
    if (units == "tons" && m_plan.IDManureOrBiosolid(source) == kBiosolidSource) return "wet tons";
    return units;
}

void frmNutrientEdit::UpdateManureUnitLabels() {
    if (Text(cboManure).empty()) return;
    const std::string units = ShownUnits(Text(cboManure));
    // All six units labels show the same units for the selected source.
    for (QLabel* label :
         {lblManureUnits, lblExcessUnits, lblAvailUnits, lblAllowedUnits, lblPNeedUnits, lblPRemUnits}) {
        SetText(label, units);
    }
}

// Computes the nitrogen applied by one unit (amount 1.0) of source by method. Manure is valued at
// the current year and season, while a biosolid is valued from the plan alone.
double frmNutrientEdit::UnitNitrogen(const std::string& source, const std::string& method) const {
    double n = 0, p2o5 = 0, k2o = 0;
    if (m_plan.IDManureOrBiosolid(source) == kManureSource) {
        CManureApp app;
        app.SetData(source, method, 1.0);
        app.CalcNPK(m_plan, m_curYear, m_curSeason);
        app.GetAppliedNPK(n, p2o5, k2o);
    } else {
        CBiosolidApp app;
        app.SetAppData(source, method, 1.0);
        app.CalcNPK(m_plan);
        app.GetAppliedNPK(n, p2o5, k2o);
    }
    return n;
}

void frmNutrientEdit::UpdateNutrientTestLabels() {
    // Labels keep their old values while loading or when no source is selected.
    if (m_loading || Text(cboManure).empty()) return;
    const std::string source = Text(cboManure);
    double n = 0, p2o5 = 0, k2o = 0;
    if (m_plan.IDManureOrBiosolid(source) == kManureSource) {
        // Manure is valued at a plan date: none chosen yet, nothing to show.
        if (!HasCurDate()) return;
        CManureApp app;
        app.SetData(source, Text(cboAppMethod), 1.0);
        app.CalcNPK(m_plan, m_curYear, m_curSeason);
        app.GetAppliedNPK(n, p2o5, k2o);
    } else {
        CBiosolidApp app;
        app.SetAppData(source, Text(cboAppMethod), 1.0);
        app.CalcNPK(m_plan);
        app.GetAppliedNPK(n, p2o5, k2o);
    }
    ShowNutrientValues(n, p2o5, k2o);
}

// Shows each nutrient with up to two decimals.
void frmNutrientEdit::ShowNutrientValues(double n, double p2o5, double k2o) {
    SetText(lblManureNval, TextFormat::Format(n, "##0.##"));
    SetText(lblManurePval, TextFormat::Format(p2o5, "##0.##"));
    SetText(lblManureKval, TextFormat::Format(k2o, "##0.##"));
}

void frmNutrientEdit::UpdateavailAmountLabels() {
    const std::string source = Text(cboManure);
    // Without a source, field or date, all three amounts show "----".
    if (source.empty() || m_curField == nullptr || !HasCurDate()) {
        for (QLabel* label : {lblAvail, lblAllowed, lblExcess}) label->setText("----");
        return;
    }
    CPlan& plan = m_plan;
    const SourceAvailable available = AvailableAtCurDate(source);
    // perAcre is left unset for an unlimited or negative biosolid amount or a field with no acres,
    // and then "N/A" is shown.
    SetText(lblAvail, available.perAcre ? TextFormat::Format(*available.perAcre, "####0.##") : std::string("N/A"));
    if (plan.IDManureOrBiosolid(source) == kManureSource) {
        // Manure has an excess amount but no allowed amount; a biosolid has the reverse.
        SetText(lblExcess, TextFormat::Format(plan.GetFarm().CalcExcessManure(source), "####0.##"));
        SetText(lblAllowed, "N/A");
    } else {
        SetText(lblExcess, "N/A");
        const CBiosolid& biosolid = *plan.GetFarm().GetBiosolid(source);
        // Without solids no dry amount converts to a wet one.
        SetText(lblAllowed,
                biosolid.GetData().percentSolid == 0
                    ? std::string("N/A")
                    : TextFormat::Format(biosolid.ConvertDryTonsToWetAmount(plan.GetMaxBiosolid()), "####0.##"));
    }
}

// Gets the total amount of source left at the current date and, when it can, the amount per acre
// of the current field. For example, 1000 units over 30 acres gives floor(3333.33) / 100 = 33.33.
frmNutrientEdit::SourceAvailable frmNutrientEdit::AvailableAtCurDate(const std::string& source) const {
    SourceAvailable available;
    if (m_plan.IDManureOrBiosolid(source) == kManureSource) {
        available.amount = m_plan.CalcAvailManureAtDate(source, m_curYear, m_curSeason);
    } else {
        available.amount = m_plan.CalcAvailBiosolidAtDate(source, m_curYear, m_curSeason);
        // An unlimited biosolid never runs short.
        if (!m_plan.GetBiosolid(source).IsLimited() || available.amount < 0) return available;
    }
    // A storage's or biosolid's level counts each application on all the
    // acres of its field.
    const double acres = CurField().GetTotalAcres();
    if (acres > 0) {
        // A trace below a whole hundredth is taken as that hundredth.
        available.perAcre = std::floor(available.amount / acres * 100 + 1e-7) / 100;
    }
    return available;
}

void frmNutrientEdit::UpdateAmtToMeetPLabels() {
    // Without a source, method, field or date, the P2O5 labels keep their previous text.
    if (Text(cboManure).empty() || Text(cboAppMethod).empty() || m_curField == nullptr || !HasCurDate()) return;
    double rotationNeed = 0, rotationRemoval = 0, cropNeed = 0, cropRemoval = 0;
    m_curField->CalcNutrientAmtsForP2O5(Text(cboManure), m_curYear, m_curSeason, Text(cboAppMethod), rotationNeed,
                                        rotationRemoval, cropNeed, cropRemoval);
    SetText(lblMeetPNeedAmt, TextFormat::Format(rotationNeed, "####0.0#"));
    SetText(lblMeetPRemAmt, TextFormat::Format(rotationRemoval, "####0.0#"));
    SetText(lblMeetCropPNeed, TextFormat::Format(cropNeed, "####0.0#"));
    SetText(lblMeetCropPRem, TextFormat::Format(cropRemoval, "####0.0#"));
    const double maxByP = CalcToPAmt(Text(cboManure), m_curYear, m_curSeason, Text(cboAppMethod));
    // A negative result means there is no P-based maximum, and "--" is shown.
    SetText(lblPIMax, maxByP >= 0 ? TextFormat::Format(maxByP, "####0.0#") : std::string("--"));
}

// Gives the largest amount of source allowed by phosphorus, or -1 when there is no P-based limit.
// Callers treat any negative value as no limit.
double frmNutrientEdit::CalcToPAmt(const std::string& source, std::int32_t year, const std::string& season,
                                   const std::string& method) const {
    CField& field = CurField();
    // A field on the phosphorus index that screens into the index takes its
    // limit from the index; the other fields follow their P2O5 removal mode.
    if (field.GetPIndexMethod() == 1 && field.PIScreen() == PIndex::kScreenCalcPIndex) {
        return field.CalcMaxManureOrBioAmtBasedOnPI(source, year, season, method);
    }
    // An N-based field that doesn't go through the P-index has no P limit.
    if (field.IsNbased()) return -1;
    double rotationNeed = 0, rotationRemoval = 0, cropNeed = 0, cropRemoval = 0;
    field.CalcNutrientAmtsForP2O5(source, year, season, method, rotationNeed, rotationRemoval, cropNeed, cropRemoval);
    // For the other fields, the limit is the amount that matches rotation removal.
    return rotationRemoval;
}

bool frmNutrientEdit::AppExceedsPhosphorusLimits(const std::string& source, const std::string& method,
                                                 double amount) const {
    const double maxByP = CalcToPAmt(source, m_curYear, m_curSeason, method);
    // With no P limit, no amount exceeds it.
    if (maxByP < 0) return false;
    // The maximum to two decimals, halves to the even neighbour.
    return amount > std::nearbyint(maxByP * 100) / 100;
}

// Reads m_manureOrBiosolidName and m_appAmount, so it must run after ValidateManureTabUserInputs.
// available receives the total amount left (used in the warning text), while the test compares the
// per-acre amount with the per-acre amount left.
bool frmNutrientEdit::AppExceedsAvailableAmount(double& available) const {
    const SourceAvailable left = AvailableAtCurDate(m_manureOrBiosolidName);
    available = left.amount;
    return left.perAcre && m_appAmount > *left.perAcre;
}

// Calculations.

void frmNutrientEdit::cmdManureToN_Click() {
    constexpr const char* kProc = "frmNutrientEdit.cmdManureToN_Click";
    Act(kProc, "There was a problem calculating the needed manure or biosolid amount", [this] {
        ValidateViewSelections();
        ValidateManureTabUserInputs();
        CField& field = CurField();
        // Written as !(x > 0) so that zero, negative and NaN nitrogen all stop here, before any
        // division by nitrogen could matter.
        if (!(UnitNitrogen(m_manureOrBiosolidName, m_appMethod) > 0)) {
            UserDialogs::Current().ShowMessage(
                m_manureOrBiosolidName + " supplies no nitrogen, so no amount can be based on N.", "",
                MsgIcon::Information);
            return;
        }
        const double needed =
            field.CalcNeededManureOrBiosolidAmt(m_manureOrBiosolidName, m_curYear, m_curSeason, m_appMethod);
        // For example, a need of 12.3456 gives 12.34.
        double amount = RoundDownToHundredths(needed);
        // A need of a whole number of hundredths may come out a trace above
        // itself; the proposal then steps down a hundredth.
        bool exceedsN = false;
        // A proposal of zero or less is not checked against the N need.
        if (amount > 0) {
            field.AppExceedsN(std::to_string(m_curYear), m_curSeason, m_manureOrBiosolidName, m_appMethod, amount,
                              exceedsN);
        }
        // With a need of 12.3456 that is flagged, the proposal becomes (1234 - 1) / 100 = 12.33.
        if (exceedsN) amount = (std::floor(needed * 100) - 1) / 100;
        edtManureAmt->setText(QString::fromStdString(TextFormat::Format(amount, "#####0.##")));
    });
}

void frmNutrientEdit::cmdManureToP_Click() {
    Act("frmNutrientEdit.cmdManureToP_Click", "Failed calculating P-based max application amount", [this] {
        // Reads the combos directly, with no input validation; an empty source or method goes
        // straight to CalcToPAmt.
        const double amount = CalcToPAmt(Text(cboManure), m_curYear, m_curSeason, Text(cboAppMethod));
        if (amount >= 0) {
            edtManureAmt->setText(
                QString::fromStdString(TextFormat::Format(RoundDownToHundredths(amount), "####0.0#")));
        } else {
            UserDialogs::Current().ShowMessage(
                "There is no P-based limit for N-based fields using the phosphorus environmental threshold", "",
                MsgIcon::Information);
        }
    });
}

// Checks the source, the method and the amount in that order, storing each in its member only
// after its own check passes, so the first failure leaves the later members unchanged. Only a
// biosolid is tested against the plan's maximum biosolid limit.
void frmNutrientEdit::ValidateManureTabUserInputs() {
    constexpr const char* kProc = "frmNutrientEdit.ValidateManureTabUserInputs";
    if (Globals::TrimBlanks(Text(cboManure)).empty()) {
        cboManure->setFocus();
        g_logFile.RaiseRunTimeError(kProc, "A manure or biosoid needs to be selected.");
    }
    m_manureOrBiosolidName = Text(cboManure);
    if (Globals::TrimBlanks(Text(cboAppMethod)).empty()) {
        cboAppMethod->setFocus();
        g_logFile.RaiseRunTimeError(kProc, "An application method needs to be selected.");
    }
    m_appMethod = Text(cboAppMethod);
    const std::string amount = edtManureAmt->text().toStdString();
    // Zero is rejected; the amount must be strictly positive.
    if (!Globals::IsPositiveNumber(amount)) {
        edtManureAmt->setFocus();
        g_logFile.RaiseRunTimeError(kProc, "The application amount needs to be a number greater than zero.");
    }
    m_appAmount = TextFormat::TextToDouble(amount);
    CPlan& plan = m_plan;
    if (plan.IDManureOrBiosolid(m_manureOrBiosolidName) == kBiosolidSource &&
        plan.ExceedsBiosolidLimit(m_manureOrBiosolidName, m_appAmount)) {
        edtManureAmt->setFocus();
        g_logFile.RaiseRunTimeError(kProc, "The application cannot exceed the plan's maximum biosolid limit.");
    }
}

// Allocate, Remove and Notes.

void frmNutrientEdit::cmdAddManureApp_Click() {
    // Runs every limit test before showing any question. A No to the available-amount question
    // ends the command at once; otherwise the N, P and lime questions are each shown when their
    // test fails, and one No among them stops the application after all have been asked.
    Act("frmNutrientEdit.cmdAddManureApp_Click", "There was an unexpected problem adding the application", [this] {
        ValidateViewSelections();
        ValidateManureTabUserInputs();
        UpdateCurSelections();
        CField& field = CurField();
        // Every test is computed before anything is asked.
        double available = 0;
        const bool exceedsAvailable = AppExceedsAvailableAmount(available);
        const bool exceedsLime =
            field.AppExceedsBiosolidLimeLimits(m_manureOrBiosolidName, m_appAmount, m_curYear, m_curSeason);
        bool exceedsN = false;
        field.AppExceedsN(std::to_string(m_curYear), m_curSeason, m_manureOrBiosolidName, m_appMethod, m_appAmount,
                          exceedsN);
        const bool exceedsP = AppExceedsPhosphorusLimits(Text(cboManure), Text(cboAppMethod), m_appAmount);

        bool allAgreed = true;
        // A question is shown only when its test failed, and any answer other than Yes clears
        // allAgreed.
        auto ask = [&allAgreed](bool exceeds, const std::string& text, const char* title) {
            if (!exceeds) return;
            if (UserDialogs::Current().AskQuestion(text, title, MsgButtons::YesNo, MsgIcon::Exclamation) !=
                MsgAnswer::Yes) {
                allAgreed = false;
            }
        };
        const bool isManure = m_plan.IDManureOrBiosolid(m_manureOrBiosolidName) == kManureSource;
        ask(exceedsAvailable,
            std::string("This application uses more ") + (isManure ? "manure" : "biosolid") + " than " +
                m_manureOrBiosolidName + " has available at " + m_curSeason + " " + std::to_string(m_curYear) + " (" +
                TextFormat::Num(std::round(std::max(available, 0.0) * 100) / 100) + " " +
                ShownUnits(m_manureOrBiosolidName) + "). Do you want to continue?",
            isManure ? "Exceeds Available Manure Warning" : "Exceeds Available Biosolid Warning");
        // No to the amount left ends the command before the limits are asked.
        if (!allAgreed) return;
        ask(exceedsN,
            std::string("This application will exceed the Nitrogen") +
                " need for the field. Do you wish to make the application anyway?",
            "Exceeds Recommended Nitrogen Warning");
        ask(exceedsP,
            std::string("This application will exceed the Phosphorus") +
                " limits for the field. Do you wish to make the application anyway?",
            "Exceeds Phosphorus Limits Warning");
        ask(exceedsLime,
            std::string("This application would exceed biosolid limits based ") +
                "on equivalent lime. See Standards & Criteria (2005) page 43. Do you wish to make the application "
                "anyway?",
            "Exceeds Biosolid Limits Warning");
        if (!allAgreed) return;

        // After the add, crop balances are recalculated before the list and labels are refreshed,
        // so the shown balances include the new application.
        AddManureOrBiosolidApp();
        field.CalcCropBalances();
        UpdateManureAppList();
        // The row is found by source name, so if the source already has an application at this
        // date, the first of its rows is selected.
        SelectRowInManureAppList(m_manureOrBiosolidName);
        UpdateBalanceLabels();
        UpdateCropList();
        UpdateavailAmountLabels();
        UpdateAmtToMeetPLabels();
    });
}

// Adds the validated application to the current field by source kind; the biosolid call takes the
// amount before the method.
void frmNutrientEdit::AddManureOrBiosolidApp() {
    CField& field = CurField();
    if (m_plan.IDManureOrBiosolid(m_manureOrBiosolidName) == kManureSource) {
        field.AddManureApp(m_curYear, m_curSeason, m_manureOrBiosolidName, m_appMethod, m_appAmount);
    } else {
        field.AddBiosolidApp(m_curYear, m_curSeason, m_manureOrBiosolidName, m_appAmount, m_appMethod);
    }
}

void frmNutrientEdit::cmdRemManure_Click() {
    constexpr const char* kProc = "frmNutrientEdit.cmdRemManure_Click";
    Act(kProc, "There was a problem removing an application from the field", [this] {
        const int row = lstManureApps->indexOfTopLevelItem(lstManureApps->currentItem());
        // A row whose stored text is empty counts as no selection.
        if (row < 0 || RowText(*lstManureApps, row).empty()) {
            g_logFile.RaiseRunTimeError(kProc, "A manure or biosolid application needs to be selected.");
        }
        // The list row index is used directly in m_manureRows, which UpdateManureAppList builds in
        // the same order as the rows.
        const ManureRow record = m_manureRows[static_cast<std::size_t>(row)];
        CField& field = CurField();
        // The kind stored with the row decides which remove call gets the appId.
        if (record.kind == kBiosolidSource) {
            field.RemoveBiosolidApp(m_curYear, m_curSeason, record.appId);
        } else {
            field.RemoveManureApp(m_curYear, m_curSeason, record.appId);
        }
        UpdateManureAppList();
        UpdateBalanceLabels();
        UpdateavailAmountLabels();
        UpdateAmtToMeetPLabels();
        UpdateCropList();
    });
}

void frmNutrientEdit::cmdManureNote_Click() {
    Act("frmNutrientEdit.cmdManureNote_Click", "There was a problem putting up the application note editing screen",
        [this] {
            // ExtractInfoFromManureAppList raises an error when nothing is selected, before any
            // application is looked up.
            const ManureRow& record = ExtractInfoFromManureAppList();
            CField& field = CurField();
            NutrientApp app;
            if (record.kind == kBiosolidSource) {
                app = field.GetBiosolidApp(m_curYear, m_curSeason, record.appId);
            } else {
                app = field.GetManureApp(m_curYear, m_curSeason, record.appId);
            }
            // Nothing happens when no notes editor is set.
            if (EditAppNotes) EditAppNotes(app, this);
        });
}

// The application list.

void frmNutrientEdit::UpdateManureAppList() {
    // Builds the rows with manure applications first and biosolid applications after, pushing to
    // m_manureRows and texts together so index i names the same application in both.
    m_manureRows.clear();
    std::vector<std::string> texts;
    if (m_curField != nullptr && HasCurDate()) {
        const ManureAndBiosolidAppSummaries summaries =
            m_curField->GetManureAndBiosolidAppSummaries(m_curYear, m_curSeason);
        auto add = [&](const SourceAppSummary& app, SourceKind kind) {
            m_manureRows.push_back({app.name, app.method, app.amount, app.units, app.appId, kind});
            // The name is cut to 16 characters and padded to 16, followed by the abbreviated
            // method, the amount with up to two decimals, and the units, separated by tabs to
            // match the four columns.
            texts.push_back(Globals::PadRightWithSpaces(app.name.substr(0, 16), 16) + "\t" +
                            TextFormat::Format(Values::AbbrevAppMethod(app.method), "!@@@@@@@@@@@@@") + "\t" +
                            TextFormat::Format(app.amount, "####0.##") + "\t" +
                            TextFormat::Format(app.units, "!@@@@@@@"));
        };
        for (const SourceAppSummary& app : summaries.manure) add(app, kManureSource);
        for (const SourceAppSummary& app : summaries.biosolid) add(app, kBiosolidSource);
    }
    FillAppList(*lstManureApps, texts);
    if (!texts.empty()) lstManureApps->setCurrentItem(lstManureApps->topLevelItem(0));
}

// Gives the m_manureRows entry for the list's current item, raising an error for no selection (-1)
// or an index past the rows.
const frmNutrientEdit::ManureRow& frmNutrientEdit::ExtractInfoFromManureAppList() const {
    const int row = lstManureApps->indexOfTopLevelItem(lstManureApps->currentItem());
    if (row < 0 || row >= static_cast<int>(m_manureRows.size())) {
        g_logFile.RaiseRunTimeError("frmNutrientEdit.ExtractInfoFromManureAppList",
                                    "No application is selected in the manure/biosolid application list.");
    }
    return m_manureRows[static_cast<std::size_t>(row)];
}

void frmNutrientEdit::lstManureApps_Click() {
    Act("frmNutrientEdit.lstManureApps_Click", nullptr, [this] {
        const ManureRow record = ExtractInfoFromManureAppList();
        SetManureAppTabData(record);
    });
}

// Loads a listed application into the inputs. While the form is loading, cboManure_Click returns
// early and doesn't reload the methods, so they are reloaded here for the new source before its
// method is selected.
void frmNutrientEdit::SetManureAppTabData(const ManureRow& row) {
    Globals::SelectComboboxItem(*cboManure, Globals::TrimBlanks(row.name));
    if (m_loading) LoadMethodsCombo();
    Globals::SelectComboboxItem(*cboAppMethod, row.method);
    edtManureAmt->setText(QString::fromStdString(TextFormat::Format(row.amount, "###0.##")));
}

// Selects the first row whose source name matches exactly, and raises an error when no row has
// that name.
void frmNutrientEdit::SelectRowInManureAppList(const std::string& name) {
    for (std::size_t i = 0; i < m_manureRows.size(); ++i) {
        if (m_manureRows[i].name == name) {
            lstManureApps->setCurrentItem(lstManureApps->topLevelItem(static_cast<int>(i)));
            return;
        }
    }
    g_logFile.RaiseRunTimeError("frmNutrientEdit.SelectRowInManureAppList",
                                name + " is not in the manure application list.");
}
