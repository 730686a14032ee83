// The Farm tab of the farm editor: plan and farm data.
#include "frmFarmEditFarmTab.h"
#include "FarmEditSupport.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "plan/Plan.h"
#include "refdata/ValuesDb.h"
#include "ui/common/FormHelpers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

using Globals::g_logFile;
using namespace FarmEdit;

namespace {

// Rows of the Plan Types list, in this order. BuildPlanTypeString joins the selected names with
// '-' in row order, and none of these names contains a '-', so a saved string splits back into the
// same names.
constexpr std::array<const char*, 11> kPlanTypes = {
    "Voluntary",  "USDA",       "State Land",           "Local Ord", "Biosolid", "QRM",
    "Cost Share", "Tax Credit", "Brellow Bay Pres Act", "EQIP",      "Other"};
// Items of each Season combo in the Plan Starts and Plan Stops frames; the chosen text itself is
// handed to the plan as the season.
const std::vector<std::string> kSeasons = {"Spring", "Summer", "Fall", "Winter"};
// Items of the default soil P and K combos; the selected text itself is what SetDefaultSoilP,
// SetDefaultSoilK and CommitFarmAndPlanChanges store.
const std::vector<std::string> kSoilLevels = {"L-", "L", "L+", "M-", "M", "M+", "H-", "H", "H+", "VH"};

// Builds a named combo filled with the given items. With the default empty list the combo starts
// with no items, as the location, watershed and year combos do.
QComboBox* DropDown(const char* name, const std::vector<std::string>& items = {}) {
    auto* combo = Named(new QComboBox, name);
    FillCombo(combo, items);
    return combo;
}

QLineEdit* Edit(const char* name) { return Named(new QLineEdit, name); }

double ToDouble(const std::string& text) { return TextFormat::TextToDouble(text); }

}  // namespace

// Builds four columns side by side, stretched 3:3:2:2: farm and plan names; client and location;
// plan span, soil test, status and operation type; plan types and summary options. Then it wires
// the handlers.
FarmEditFarmTab::FarmEditFarmTab(FarmEditWindow& window) : FarmEditTab(window) {
    QWidget* page = this;
    auto* columns = new QHBoxLayout(page);

    auto* farm = new QFormLayout;
    edtFarmName = Edit("edtFarmName");
    cboFarmLocation = DropDown("cboFarmLocation");
    // AdjustToContents lets the location combo widen to fit its longest entry.
    cboFarmLocation->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cboFarmHupCode = DropDown("cboFarmHupCode");
    // Editable, so a watershed code outside the county's list can still be typed;
    // CommitFarmAndPlanChanges stores whatever text is shown.
    cboFarmHupCode->setEditable(true);
    edtPlanName = Edit("edtPlanName");
    edtPlanner = Edit("edtPlanner");
    edtPlannerAddress = Named(new QPlainTextEdit, "edtPlannerAddress");
    // Tab moves on to the next control instead of inserting a tab character into the address.
    edtPlannerAddress->setTabChangesFocus(true);
    edtPlannerAddress->setMaximumHeight(90);
    edtMaxBiosolid = Edit("edtMaxBiosolid");
    // Only the box width is sized from this sample text; nothing here limits the value.
    Globals::SetMinimumWidthFor(*edtMaxBiosolid, "99999.99");
    edtIntegrator = Edit("edtIntegrator");
    AddRow(farm, "Farm Name:", edtFarmName);
    AddRow(farm, "Farm Location:", cboFarmLocation);
    AddRow(farm, "Farm Watershed code:", cboFarmHupCode);
    AddRow(farm, "Plan Name:", edtPlanName);
    AddRow(farm, "Planner:", edtPlanner);
    AddRow(farm, "Planner Address:", edtPlannerAddress);
    AddRow(farm, "Max Biosolid:", edtMaxBiosolid);
    AddRow(farm, "Integrator:", edtIntegrator);
    cmdFarmNarrative = Named(new QPushButton("Narrative..."), "cmdFarmNarrative");
    // The empty label places the button under the edit column of the form.
    farm->addRow(QString(), cmdFarmNarrative);

    auto* client = new QFormLayout;
    edtClientFirstName = Edit("edtClientFirstName");
    edtClientLastName = Edit("edtClientLastName");
    edtClientNameSuffix = Edit("edtClientNameSuffix");
    edtClientAddress = Edit("edtClientAddress");
    edtClientCity = Edit("edtClientCity");
    edtClientState = Edit("edtClientState");
    edtClientZipCode = Edit("edtClientZipCode");
    edtClientPhone = Edit("edtClientPhone");
    edtPlanDate = Edit("edtPlanDate");
    edtExpDate = Edit("edtExpDate");
    edtEasting = Edit("edtEasting");
    edtNorthing = Edit("edtNorthing");
    cboUtmZone = DropDown("cboUtmZone", {"17", "18"});
    // Editable, so a zone other than the two listed can be typed; ValidateFarmAndPlanFeatureInputs
    // only asks for a positive number.
    cboUtmZone->setEditable(true);
    AddRow(client, "Client 1st name:", edtClientFirstName);
    AddRow(client, "Client last name:", edtClientLastName);
    AddRow(client, "Suffix (Jr., Sr., etc.)", edtClientNameSuffix);
    AddRow(client, "Client Street Address:", edtClientAddress);
    AddRow(client, "City:", edtClientCity);
    AddRow(client, "State:", edtClientState);
    AddRow(client, "Zip:", edtClientZipCode);
    AddRow(client, "Phone:", edtClientPhone);
    AddRow(client, "Plan Date:", edtPlanDate);
    AddRow(client, "Expiration Date:", edtExpDate);
    auto* utm = new QWidget;
    auto* utmRow = new QHBoxLayout(utm);
    // No margins, so the three boxes line up with the other rows of the form.
    utmRow->setContentsMargins(0, 0, 0, 0);
    // UTM coordinates in metres, to the centimetre: seven digits north.
    for (QLineEdit* coordinate : {edtEasting, edtNorthing}) Globals::SetMinimumWidthFor(*coordinate, "9999999.99");
    utmRow->addWidget(edtEasting);
    utmRow->addWidget(edtNorthing);
    utmRow->addWidget(cboUtmZone);
    AddRow(client, "Easting-Northing-Zone:", utm);

    auto* span = new QVBoxLayout;
    // Builds one titled frame holding a Year combo and a Season combo. The new combos are handed
    // back through the reference parameters, so the same code sets both the start pair and the
    // stop pair. Year combos start empty; seasons get kSeasons.
    auto makeDateFrame = [](const char* caption, const char* frameName, QComboBox*& year, const char* yearName,
                            QComboBox*& season, const char* seasonName) {
        auto* frame = Named(new QGroupBox(caption), frameName);
        auto* form = new QFormLayout(frame);
        year = DropDown(yearName);
        season = DropDown(seasonName, kSeasons);
        AddRow(form, "Year:", year);
        AddRow(form, "Season:", season);
        return frame;
    };
    span->addWidget(
        makeDateFrame("Plan Starts", "fraPlanStarts", cboStartYear, "cboStartYear", cboStartSeason, "cboStartSeason"));
    span->addWidget(
        makeDateFrame("Plan Stops", "fraPlanStops", cboStopYear, "cboStopYear", cboStopSeason, "cboStopSeason"));
    auto* soilFrame = Named(new QGroupBox("Default Soil Test"), "fraDefaultSoilTest");
    auto* soilForm = new QFormLayout(soilFrame);
    edtSoilpH = Edit("edtSoilpH");
    cboSoilP = DropDown("cboSoilP", kSoilLevels);
    cboSoilK = DropDown("cboSoilK", kSoilLevels);
    AddRow(soilForm, "pH:", edtSoilpH);
    AddRow(soilForm, "P:", cboSoilP);
    AddRow(soilForm, "K:", cboSoilK);
    span->addWidget(soilFrame);
    auto* statusFrame = Named(new QGroupBox("Plan Status"), "fraPlanStatus");
    auto* statusRow = new QHBoxLayout(statusFrame);
    // Both radios end up with statusFrame as their parent, so Qt keeps them mutually exclusive.
    // InitFarmTab checks one of them, and CommitFarmAndPlanChanges stores only whether New is
    // checked.
    optRevisedPlan = Named(new QRadioButton("Revised"), "optRevisedPlan");
    optNewPlan = Named(new QRadioButton("New"), "optNewPlan");
    statusRow->addWidget(optRevisedPlan);
    statusRow->addWidget(optNewPlan);
    span->addWidget(statusFrame);
    auto* operation = new QFormLayout;
    cboOperationType = DropDown("cboOperationType", {"current", "new", "expansion"});
    AddRow(operation, "Operation  type:", cboOperationType);
    span->addLayout(operation);
    span->addStretch(1);

    auto* options = new QVBoxLayout;
    auto* typesLabel = new QLabel("Plan Types:");
    lstPlanTypes = Named(new QListWidget, "lstPlanTypes");
    // MultiSelection makes each click toggle a row without clearing the others, since a plan can
    // carry several types.
    lstPlanTypes->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const char* type : kPlanTypes) lstPlanTypes->addItem(type);
    lstPlanTypes->setAccessibleName("Plan Types:");
    // The buddy link and the accessible name tie the caption to the list for accessibility.
    typesLabel->setBuddy(lstPlanTypes);
    options->addWidget(typesLabel);
    options->addWidget(lstPlanTypes, 1);
    auto* displayFrame = Named(new QGroupBox("Farm Summary Display Options"), "fraFarmSummaryOptions");
    auto* displayColumn = new QVBoxLayout(displayFrame);
    chkShowSoils = Named(new QCheckBox("Show Soils"), "chkShowSoils");
    chkShowCrops = Named(new QCheckBox("Show Crops"), "chkShowCrops");
    chkShowWarnings = Named(new QCheckBox("Show Warnings"), "chkShowWarnings");
    chkShowNarratives = Named(new QCheckBox("Show Narratives"), "chkShowNarratives");
    chkShowErosion = Named(new QCheckBox("Show erosion factors"), "chkShowErosion");
    for (QCheckBox* box : {chkShowSoils, chkShowCrops, chkShowWarnings, chkShowNarratives, chkShowErosion}) {
        displayColumn->addWidget(box);
    }
    options->addWidget(displayFrame);

    columns->addLayout(farm, 3);
    columns->addLayout(client, 3);
    columns->addLayout(span, 2);
    columns->addLayout(options, 2);

    // Every change of county refills the watershed codes, whether the planner or InitFarmTab made
    // it.
    connect(cboFarmLocation, &QComboBox::currentIndexChanged, this, [this] { cboFarmLocation_Click(); });
    // All four date combos share one handler, and that handler rereads all four, so a change to
    // any of them adjusts the whole span. currentIndexChanged also fires on programmatic changes,
    // which is why InitFarmTab raises m_planDateGuard.
    for (QComboBox* combo : {cboStartYear, cboStartSeason, cboStopYear, cboStopSeason}) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { PlanDateCombo_Click(); });
    }
    connect(cboSoilP, &QComboBox::currentIndexChanged, this, [this] { cboSoilP_Click(); });
    connect(cboSoilK, &QComboBox::currentIndexChanged, this, [this] { cboSoilK_Click(); });
    connect(cmdFarmNarrative, &QPushButton::clicked, this, [this] { cmdFarmNarrative_Click(); });
    // The pH is pushed to the plan when the planner leaves the box, through the window's OnLeave
    // hook, rather than on each keystroke, so half-typed values are never checked.
    m_window.OnLeave(*edtSoilpH, [this] { edtSoilpH_LostFocus(); });
}

// Copies the plan and farm data of m_window.Plan() onto every widget. The guards below stop the
// date and soil handlers from writing those same values back while the combos are filled.
void FarmEditFarmTab::InitFarmTab() {
    try {
        // data is a local value for the whole load; widgets are filled from it, not from the plan
        // directly.
        const PlanAndFarmData data = m_window.Plan().GetPlanData();
        const PlanData& plan = data.plan;
        SetText(edtFarmName, plan.farmName);
        SetText(edtPlanName, plan.planName);
        SetText(edtPlanner, plan.plannerName);
        edtPlannerAddress->setPlainText(QString::fromStdString(plan.plannerAddress));
        SetText(edtClientFirstName, plan.clientFirstName);
        SetText(edtClientLastName, plan.clientLastName);
        SetText(edtClientNameSuffix, plan.clientNameSuffix);
        SetText(edtClientAddress, plan.clientStreetAddress);
        SetText(edtClientCity, plan.clientCity);
        SetText(edtClientState, plan.clientState);
        SetText(edtClientZipCode, std::to_string(plan.clientZipCode));
        SetText(edtClientPhone, plan.clientPhone);
        SetText(edtPlanDate, TextFormat::DateToText(plan.planDate));
        SetText(edtExpDate, TextFormat::DateToText(plan.expirationDate));
        SetText(edtIntegrator, plan.integrator);

        // The county is selected first and its watershed list rebuilt before the stored code is
        // set, because cboFarmLocation_Click empties cboFarmHupCode. The explicit call covers the
        // case where the selection left the index unchanged and so raised no signal.
        Globals::SelectComboboxItem(*cboFarmLocation, data.farm.location);
        cboFarmLocation_Click();
        // SetComboText is used here, unlike the selects around it; the combo is editable, so its
        // shown text need not be a list item.
        SetComboText(cboFarmHupCode, data.farm.hupCode);
        SetText(edtMaxBiosolid, TextFormat::NumberToText(plan.maxBiosolid));

        // Without the guard each select would call SetPlanDates with a half-updated span, such as
        // the new start year against the old stop year, and that span could be refused or pushed
        // into the plan mid-load.
        m_planDateGuard = true;
        Globals::SelectComboboxItem(*cboStartYear, std::to_string(plan.startYear));
        Globals::SelectComboboxItem(*cboStartSeason, plan.startSeason);
        Globals::SelectComboboxItem(*cboStopYear, std::to_string(plan.lastYear));
        Globals::SelectComboboxItem(*cboStopSeason, plan.lastSeason);
        m_planDateGuard = false;

        // The same applies to the soil test: selecting P and K would otherwise call
        // SetDefaultSoilP and SetDefaultSoilK with values the plan already holds.
        m_defaultSoilTestGuard = true;
        SetText(edtSoilpH, TextFormat::NumberToText(plan.soilpH));
        Globals::SelectComboboxItem(*cboSoilP, plan.pLevel);
        Globals::SelectComboboxItem(*cboSoilK, plan.kLevel);
        m_defaultSoilTestGuard = false;

        // DisplayPlanTypes only selects rows and clears none, so any row already selected stays
        // selected.
        DisplayPlanTypes(plan.planType);
        (plan.newPlan ? optNewPlan : optRevisedPlan)->setChecked(true);
        // SetCheckBoxState maps each stored flag onto its box; the erosion box shows the farm's
        // showSoilLoss flag.
        Globals::SetCheckBoxState(*chkShowSoils, data.farm.showSoils);
        Globals::SetCheckBoxState(*chkShowCrops, data.farm.showCrops);
        Globals::SetCheckBoxState(*chkShowWarnings, data.farm.showWarnings);
        Globals::SetCheckBoxState(*chkShowNarratives, data.farm.showNarratives);
        Globals::SetCheckBoxState(*chkShowErosion, data.farm.showSoilLoss);
        Globals::SelectComboboxItem(*cboOperationType, plan.operationType);

        double northing = 0;
        double easting = 0;
        std::int32_t zone = 0;
        // GetUTM fills the three locals through references. The zone is matched to the combo by
        // its decimal text, so zone 18 selects "18".
        m_window.Plan().GetFarm().GetUTM(northing, easting, zone);
        SetText(edtNorthing, TextFormat::NumberToText(northing));
        SetText(edtEasting, TextFormat::NumberToText(easting));
        Globals::SelectComboboxItem(*cboUtmZone, std::to_string(zone));
    } catch (...) {
        // A throw part-way through would otherwise leave a guard raised and silence the date or
        // soil handlers until a later load completes.
        m_planDateGuard = false;
        m_defaultSoilTestGuard = false;
        Rethrow("frmFarmEdit.InitFarmTab",
                "There was an unexpected error while updating the farm tab of the farm edit window");
    }
}

// Rebuilds the watershed-code list for the chosen county from the values database.
void FarmEditFarmTab::cboFarmLocation_Click() {
    try {
        // Emptied first, so an empty county or a missing database leaves no codes behind from the
        // previous county.
        FillCombo(cboFarmHupCode, {});
        const std::string location = Text(cboFarmLocation);
        // Returning here is not an error: the list simply stays empty.
        if (location.empty() || !Globals::g_valuesDb) return;
        std::vector<std::string> codes;
        std::int32_t count = 0;
        Globals::g_valuesDb->GetHupCodesForCounty(location, codes, count);
        // count is what the database reports as valid. The vector is cut or padded with empty
        // strings to that size, and a negative count becomes zero, which empties it. For example,
        // count 3 with five strings keeps the first three.
        codes.resize(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
        // The catch below does not rethrow, so a failed lookup never stops InitFarmTab, which
        // calls this directly.
        FillCombo(cboFarmHupCode, codes);
    } catch (...) {
        // Logged only.
        g_logFile.LogRunTimeError("frmFarmEdit.cboFarmLocation_Click", CurrentErrorDescription());
        g_logFile.ResetUserMessage();
    }
}

// Handler for all four date combos. It does nothing while InitFarmTab holds m_planDateGuard;
// otherwise it opens a user action, pushes the span to the plan, and reports any failure instead
// of passing it on.
void FarmEditFarmTab::PlanDateCombo_Click() {
    if (m_planDateGuard) return;
    g_logFile.BeginUserAction();
    try {
        SetPlanDates();
    } catch (...) {
        ReportAndPop("frmFarmEdit.PlanDateCombo_Click", "There was a problem updating the plan's date span", false);
    }
}

// Checks the four combos, then hands their span to AdjustPlanDates, with the years as integers and
// the seasons as their combo text.
void FarmEditFarmTab::SetPlanDates() {
    try {
        ValidateSelectedPlanDates();
        m_window.Plan().AdjustPlanDates(TextFormat::TextToLong(Text(cboStartYear)), Text(cboStartSeason),
                                        TextFormat::TextToLong(Text(cboStopYear)), Text(cboStopSeason));
    } catch (...) {
        Rethrow("frmFarmEdit.SetPlanDates", "There was a problem setting the selected plan dates");
    }
}

// Accepts the span only when both years are positive numbers, both seasons are chosen, and
// Is1stDateLaterThan2ndDate, given the stop date as its first pair, says the stop is later than
// the start.
void FarmEditFarmTab::ValidateSelectedPlanDates() {
    try {
        std::int32_t startYear = 0;
        std::int32_t stopYear = 0;
        const bool haveYears =
            Globals::IsPositiveNumber(Text(cboStartYear)) && Globals::IsPositiveNumber(Text(cboStopYear));
        if (haveYears) {
            startYear = TextFormat::TextToLong(Text(cboStartYear));
            stopYear = TextFormat::TextToLong(Text(cboStopYear));
        }
        // If either year fails, the years stay 0 and !haveYears short-circuits to the refusal
        // before the date compare runs. The refusal points at the stop year combo whichever part
        // failed.
        if (!haveYears || Text(cboStartSeason).empty() || Text(cboStopSeason).empty() ||
            !Globals::Is1stDateLaterThan2ndDate(stopYear, Text(cboStopSeason), startYear, Text(cboStartSeason))) {
            m_window.Refuse(cboStopYear, "frmFarmEdit.ValidateSelectedPlanDates",
                            "The plan must stop later than it starts.");
        }
    } catch (...) {
        Rethrow("frmFarmEdit.ValidateSelectedPlanDates", "There was a problem validating the entered plan dates");
    }
}

// Pushes the chosen P level straight into the plan's default soil test. It is skipped while
// InitFarmTab holds the guard, and an empty text, as when the combo has no current item, changes
// nothing.
void FarmEditFarmTab::cboSoilP_Click() {
    if (m_defaultSoilTestGuard) return;
    g_logFile.BeginUserAction();
    try {
        if (!Text(cboSoilP).empty()) m_window.Plan().SetDefaultSoilP(Text(cboSoilP));
    } catch (...) {
        ReportAndPop("frmFarmEdit.cboSoilP_Click", "There was a problem updating the plan's default soil P", false);
    }
}

// Same as cboSoilP_Click, for the K level.
void FarmEditFarmTab::cboSoilK_Click() {
    if (m_defaultSoilTestGuard) return;
    g_logFile.BeginUserAction();
    try {
        if (!Text(cboSoilK).empty()) m_window.Plan().SetDefaultSoilK(Text(cboSoilK));
    } catch (...) {
        ReportAndPop("frmFarmEdit.cboSoilK_Click", "There was a problem updating the plan's default soil K", false);
    }
}

// Unlike the soil combos this has no guard: it runs only when the box loses focus, and
// InitFarmTab's SetText moves no focus.
void FarmEditFarmTab::edtSoilpH_LostFocus() {
    g_logFile.BeginUserAction();
    try {
        // Both checks must pass: a non-negative number, and within 0 to kMaxPh as IsNumberInRange
        // judges. The error raised otherwise is reported by this method's own catch, and the
        // plan's pH is left as it was.
        if (!Globals::IsNonNegativeNumber(Text(edtSoilpH)) ||
            !Globals::IsNumberInRange(0, FarmEdit::kMaxPh, Text(edtSoilpH))) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.edtSoilpH_LostFocus", "The soil pH must be a number >= 0.");
        }
        m_window.Plan().SetDefaultSoilpH(ToDouble(Text(edtSoilpH)));
    } catch (...) {
        ReportAndPop("frmFarmEdit.edtSoilpH_LostFocus", "There was a problem updating the plan's default soil pH",
                     false);
    }
}

// Splits the stored dash-joined string and selects the row for each name. A name with no row makes
// SelectPlanType raise, which stops the loop and is rethrown from here.
void FarmEditFarmTab::DisplayPlanTypes(const std::string& planTypeString) {
    try {
        for (const std::string& type : ConvertPlanTypeStringToList(planTypeString)) SelectPlanType(type);
    } catch (...) {
        Rethrow("frmFarmEdit.DisplayPlanTypes", "There was an unexpected error displaying the plan types");
    }
}

// Splits on '-' by hand: a piece is pushed at each dash, and once more at the last character if
// that is not a dash. "USDA-EQIP" gives {"USDA", "EQIP"}, "USDA-" gives {"USDA"}, "-USDA" gives
// {"", "USDA"}, and an empty string gives an empty list.
std::vector<std::string> FarmEditFarmTab::ConvertPlanTypeStringToList(const std::string& planTypeString) {
    std::vector<std::string> items;
    std::string item;
    for (std::size_t i = 0; i < planTypeString.size(); ++i) {
        const char c = planTypeString[i];
        if (c == '-') {
            items.push_back(item);
            item.clear();
        } else {
            item += c;
            // Pushing at the last character, rather than after the loop, is what keeps a trailing
            // dash from adding an empty piece.
            if (i + 1 == planTypeString.size()) items.push_back(item);
        }
    }
    return items;
}

// Selects the first row whose text equals the name exactly, case and spaces included; it never
// clears other rows.
void FarmEditFarmTab::SelectPlanType(const std::string& planType) {
    try {
        const QString wanted = QString::fromStdString(planType);
        for (int row = 0; row < lstPlanTypes->count(); ++row) {
            if (lstPlanTypes->item(row)->text() == wanted) {
                lstPlanTypes->item(row)->setSelected(true);
                return;
            }
        }
        // Reached only when no row matched; the error is then wrapped by the Rethrow below.
        g_logFile.RaiseRunTimeError("frmFarmEdit.SelectPlanType", "There is no plan type selection called " + planType);
    } catch (...) {
        Rethrow("frmFarmEdit.SelectPlanType", "There was an unexpected error while selecting plan type rows");
    }
}

// Joins the selected names with '-' in row order, not in the order they were clicked: selecting
// EQIP and then USDA gives "USDA-EQIP". With nothing selected the result is empty, which
// ValidateFarmAndPlanFeatureInputs refuses before a commit.
std::string FarmEditFarmTab::BuildPlanTypeString() const {
    std::string text;
    for (int row = 0; row < lstPlanTypes->count(); ++row) {
        if (!lstPlanTypes->item(row)->isSelected()) continue;
        if (!text.empty()) text += "-";
        text += lstPlanTypes->item(row)->text().toStdString();
    }
    return text;
}

// Checks the farm-tab inputs in screen order and hands each failing one to m_window.Refuse with
// its box and message. The plan span goes through ValidateSelectedPlanDates.
void FarmEditFarmTab::ValidateFarmAndPlanFeatureInputs() {
    constexpr const char* kProc = "frmFarmEdit.ValidateFarmAndPlanFeatureInputs";
    try {
        if (!Globals::IsTextEntered(LineText(edtFarmName)))
            m_window.Refuse(edtFarmName, kProc, "You must enter a farm name.");
        if (!Globals::IsTextEntered(LineText(edtPlanName)))
            m_window.Refuse(edtPlanName, kProc, "You must enter a plan name.");
        if (!Globals::IsTextEntered(LineText(edtPlanner)))
            m_window.Refuse(edtPlanner, kProc, "You must enter a planner name.");
        if (!FarmEdit::IsPh(edtSoilpH)) {
            m_window.Refuse(edtSoilpH, kProc, "The default soil pH must be a number greater than zero.");
        }
        ValidateSelectedPlanDates();
        if (!Globals::IsTextEntered(LineText(edtClientAddress))) {
            m_window.Refuse(edtClientAddress, kProc, "You must enter a client street address.");
        }
        if (!Globals::IsTextEntered(LineText(edtClientCity)))
            m_window.Refuse(edtClientCity, kProc, "You must enter a client city.");
        if (!Globals::IsTextEntered(LineText(edtClientState))) {
            m_window.Refuse(edtClientState, kProc, "You must enter a client state.");
        }
        if (!Globals::IsNumberInRange(0, 99998, Text(edtClientZipCode))) {
            m_window.Refuse(edtClientZipCode, kProc, "The client zip code must be five digit number.");
        }
        if (lstPlanTypes->selectedItems().isEmpty()) {
            m_window.Refuse(lstPlanTypes, kProc, "At least one plan type must be selected.");
        }
        // TextToDate signals a bad date by throwing; isDate turns any exception into false, so
        // each date box can be refused with its own message.
        TextFormat::CalendarDate date;
        auto isDate = [&date](const std::string& text) {
            try {
                date = TextFormat::TextToDate(text);
                return true;
            } catch (...) {
                return false;
            }
        };
        if (!isDate(Text(edtPlanDate))) {
            m_window.Refuse(edtPlanDate, kProc, "The plan date must be a recognizable date format such as 'mm/dd/yy'.");
        }
        if (!isDate(Text(edtExpDate))) {
            m_window.Refuse(edtExpDate, kProc,
                            "The plan expiration date must be a recognizable date format such as 'mm/dd/yy'.");
        }
        // UTM coordinates only need to be non-negative numbers; the zone must be positive, so a
        // zone of 0 is refused.
        if (!Globals::IsNonNegativeNumber(Text(edtNorthing))) {
            m_window.Refuse(edtNorthing, kProc, "The northing UTM coordinate must be a number >= zero");
        }
        if (!Globals::IsNonNegativeNumber(Text(edtEasting))) {
            m_window.Refuse(edtEasting, kProc, "The easting UTM coordinate must be a number >= zero");
        }
        if (!Globals::IsPositiveNumber(Text(cboUtmZone)))
            m_window.Refuse(cboUtmZone, kProc, "A utm zone must be selected");
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while validating farm and plan feature inputs");
    }
}

// Validates first, then takes the plan's current data and overwrites only the fields this tab
// shows, so every other field of PlanAndFarmData keeps its stored value. The result goes to
// SetUserEnteredPlanAndFarmData, and nutrients and balances are then recomputed.
void FarmEditFarmTab::CommitFarmAndPlanChanges() {
    try {
        ValidateFarmAndPlanFeatureInputs();
        PlanAndFarmData data = m_window.Plan().GetPlanData();
        PlanData& plan = data.plan;
        plan.farmName = LineText(edtFarmName);
        plan.planName = LineText(edtPlanName);
        plan.plannerName = LineText(edtPlanner);
        plan.maxBiosolid = ToDouble(Text(edtMaxBiosolid));
        plan.startYear = TextFormat::TextToLong(Text(cboStartYear));
        plan.startSeason = Text(cboStartSeason);
        plan.lastYear = TextFormat::TextToLong(Text(cboStopYear));
        plan.lastSeason = Text(cboStopSeason);
        plan.soilpH = ToDouble(Text(edtSoilpH));
        plan.pLevel = Text(cboSoilP);
        plan.kLevel = Text(cboSoilK);
        data.farm.location = Text(cboFarmLocation);
        plan.clientFirstName = LineText(edtClientFirstName);
        plan.clientLastName = LineText(edtClientLastName);
        plan.clientNameSuffix = LineText(edtClientNameSuffix);
        plan.clientStreetAddress = LineText(edtClientAddress);
        plan.clientCity = LineText(edtClientCity);
        plan.clientState = LineText(edtClientState);
        plan.clientZipCode = TextFormat::TextToLong(Text(edtClientZipCode));
        plan.clientPhone = LineText(edtClientPhone);
        plan.plannerAddress = Text(edtPlannerAddress);
        plan.planType = BuildPlanTypeString();
        data.farm.hupCode = LineText(cboFarmHupCode);
        plan.newPlan = optNewPlan->isChecked();
        plan.operationType = Text(cboOperationType);
        // Any state but Unchecked counts as shown, so a partially checked box is saved as true.
        data.farm.showSoils = chkShowSoils->checkState() != Qt::Unchecked;
        data.farm.showCrops = chkShowCrops->checkState() != Qt::Unchecked;
        data.farm.showWarnings = chkShowWarnings->checkState() != Qt::Unchecked;
        data.farm.showNarratives = chkShowNarratives->checkState() != Qt::Unchecked;
        data.farm.showSoilLoss = chkShowErosion->checkState() != Qt::Unchecked;
        // The dates are parsed again here; the validation above only tested that they parse.
        plan.planDate = TextFormat::TextToDate(Text(edtPlanDate));
        plan.expirationDate = TextFormat::TextToDate(Text(edtExpDate));
        plan.integrator = LineText(edtIntegrator);
        data.farm.utmNorthing = ToDouble(Text(edtNorthing));
        data.farm.utmEasting = ToDouble(Text(edtEasting));
        data.farm.utmZone = TextFormat::TextToLong(Text(cboUtmZone));
        m_window.Plan().SetUserEnteredPlanAndFarmData(data);
        // Recalculation comes after the store, so it runs on the data just written.
        m_window.Plan().CalcAllNutrientsAndBalances();
    } catch (...) {
        Rethrow("frmFarmEdit.CommitFarmAndPlanChanges", "There was a problem applying farm and plan changes");
    }
}

// Opens the farm narrative editor through the window's opener callback when one is set; with none
// set, the click does nothing.
void FarmEditFarmTab::cmdFarmNarrative_Click() {
    g_logFile.BeginUserAction();
    try {
        CFarm& farm = m_window.Plan().GetFarm();
        if (FarmEditWindow::GetOpeners().farmNarrative) FarmEditWindow::GetOpeners().farmNarrative(farm);
    } catch (...) {
        ReportAndPop("frmFarmEdit.cmdFarmNarrative_Click", "There was a problem showint the narrative edit dialog",
                     false);
    }
}
