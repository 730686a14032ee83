/*
 * Adds a crop to a field's rotation or edits one already on it, in a modal dialog. SetupForAddCrop
 * or SetupForEditCrop must run before Form_Load, which fills the year and tillage lists, picks the
 * planting date and loads the crop values. Changing the planting season reloads the crop list, and
 * choosing a crop resets the harvest date, units, legume percent, tillage and zeroes the amounts.
 * Flags set by the edit handlers record whether yield, needs or lime came from the planner or the
 * user. On OK those flags choose which calculation still runs before the crop is stored with
 * AddCrop or ModifyCrop.
 */
#include "frmPlantCropDlg.h"

#include "FarmEditSupport.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "core/UserDialogs.h"
#include "field/Field.h"
#include "field/ValuesYields.h"
#include "plan/Plan.h"
#include "refdata/PrefsFile.h"
#include "refdata/UserCropsFile.h"
#include "refdata/Values.h"
#include "refdata/ValuesDb.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/LeaveChecks.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace FarmEdit;

namespace {

// A combo counts as entered only when an item is selected and its text is not empty, so an
// editable combo with typed text but index -1 fails the test.
bool Entered(const QComboBox* combo) { return combo->currentIndex() >= 0 && !combo->currentText().isEmpty(); }

double Number(const QLineEdit* edit) { return TextFormat::TextToDouble(Text(edit)); }

}  // namespace

// Builds every widget and wires every signal here, so Setup and Form_Load only fill in data; the
// crop and year lists stay empty until Form_Load.
frmPlantCropDlg::frmPlantCropDlg(CPlan& plan, QWidget* parent) : QDialog(parent), m_plan(plan) {
    setObjectName("frmPlantCropDlg");
    setWindowTitle("Plant Crop Dialog");
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    cboCropName = Named(new QComboBox, "cboCropName");
    cboPlantYear = Named(new QComboBox, "cboPlantYear");
    cboPlantSeason = Named(new QComboBox, "cboPlantSeason");
    cboHarvestYear = Named(new QComboBox, "cboHarvestYear");
    cboHarvestSeason = Named(new QComboBox, "cboHarvestSeason");
    // These season lists are fixed; the tillage list below is refilled from the values database by
    // LoadTillageCombo during Form_Load.
    FillCombo(cboPlantSeason, {"Spring", "Summer", "Fall", "Winter"});
    FillCombo(cboHarvestSeason, {"Spring", "Summer", "Fall", "Winter"});
    cboTillage = Named(new QComboBox, "cboTillage");
    FillCombo(cboTillage, {"Conventional", "Minimum", "No Till"});
    chkRequired = Named(new QCheckBox("required"), "chkRequired");
    edtLegumePct = Named(new QLineEdit, "edtLegumePct");
    // Sets the caption as the buddy of its input so the label's mnemonic moves focus there, and
    // gives the input the same text as its accessible name; a null buddy gets a plain label.
    auto label = [](const char* caption, QWidget* buddy) {
        auto* text = new QLabel(caption);
        if (buddy) {
            text->setBuddy(buddy);
            buddy->setAccessibleName(caption);
        }
        return text;
    };
    grid->addWidget(label("Crop Name:", cboCropName), 0, 0);
    grid->addWidget(cboCropName, 0, 1, 1, 2);
    grid->addWidget(new QLabel("Year"), 1, 1);
    grid->addWidget(new QLabel("Season"), 1, 2);
    grid->addWidget(label("Plant:", cboPlantYear), 2, 0);
    grid->addWidget(cboPlantYear, 2, 1);
    grid->addWidget(cboPlantSeason, 2, 2);
    grid->addWidget(label("Harvest:", cboHarvestYear), 3, 0);
    grid->addWidget(cboHarvestYear, 3, 1);
    grid->addWidget(cboHarvestSeason, 3, 2);
    grid->addWidget(label("Tillage:", cboTillage), 4, 0);
    grid->addWidget(cboTillage, 4, 1);
    grid->addWidget(chkRequired, 4, 2);
    grid->addWidget(label("Legume pct:", edtLegumePct), 5, 0);
    grid->addWidget(edtLegumePct, 5, 1);
    layout->addLayout(grid);

    auto* soilTest = Named(new QGroupBox("Soil Test Results"), "fraSoilTest");
    auto* soilRow = new QHBoxLayout(soilTest);
    lblSoilPh = Named(new QLabel("--"), "lblSoilPh");
    lblSoilPlevel = Named(new QLabel("--"), "lblSoilPlevel");
    lblSoilKlevel = Named(new QLabel("--"), "lblSoilKlevel");
    lblJQscale = Named(new QLabel("JQ"), "lblJQscale");
    soilRow->addWidget(new QLabel("pH:"));
    soilRow->addWidget(lblSoilPh);
    soilRow->addWidget(new QLabel("P:"));
    soilRow->addWidget(lblSoilPlevel);
    soilRow->addWidget(new QLabel("K:"));
    soilRow->addWidget(lblSoilKlevel);
    soilRow->addWidget(lblJQscale);
    soilRow->addStretch(1);
    layout->addWidget(soilTest);

    auto* cropInfo = Named(new QGroupBox("Crop Yield and Nutrient Needs"), "fraCropInfo");
    auto* info = new QGridLayout(cropInfo);
    edtYield = Named(new QLineEdit, "edtYield");
    lblUnits = Named(new QLabel("units"), "lblUnits");
    lblModYieldAsterisk = Named(new QLabel("*"), "lblModYieldAsterisk");
    QFont bold = lblModYieldAsterisk->font();
    bold.setBold(true);
    lblModYieldAsterisk->setFont(bold);
    edtNreq = Named(new QLineEdit, "edtNreq");
    edtPreq = Named(new QLineEdit, "edtPreq");
    edtKreq = Named(new QLineEdit, "edtKreq");
    // Lime starts at "0" because a new crop has no recommendation until Calculate or OK runs
    // UpdateLimeRecommendation.
    edtLime = Named(new QLineEdit("0"), "edtLime");
    info->addWidget(label("Yield:", edtYield), 0, 0);
    info->addWidget(edtYield, 0, 1);
    info->addWidget(lblUnits, 0, 2);
    info->addWidget(lblModYieldAsterisk, 0, 3);
    info->addWidget(label("N:", edtNreq), 1, 0);
    info->addWidget(edtNreq, 1, 1);
    info->addWidget(label("P2O5:", edtPreq), 2, 0);
    info->addWidget(edtPreq, 2, 1);
    info->addWidget(label("K2O:", edtKreq), 3, 0);
    info->addWidget(edtKreq, 3, 1);
    info->addWidget(new QLabel("lbs/acre"), 3, 2);
    info->addWidget(edtLime, 4, 1);
    info->addWidget(new QLabel("tons/acre rec. lime"), 4, 2, 1, 2);
    edtLime->setAccessibleName("tons/acre rec. lime");
    layout->addWidget(cropInfo);

    auto* calcRow = new QHBoxLayout;
    cmdCalculate = Named(new QPushButton("Calculate"), "cmdCalculate");
    cmdResetYield = Named(new QPushButton("Reset User Modified Yield"), "cmdResetYield");
    calcRow->addWidget(cmdCalculate);
    calcRow->addWidget(cmdResetYield);
    calcRow->addStretch(1);
    layout->addLayout(calcRow);
    // The asterisk and the reset button show only once the yield differs from the planner's value;
    // ShowYieldModified turns them on.
    lblModYieldAsterisk->setVisible(false);
    cmdResetYield->setVisible(false);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    cmdOk = buttonBox->button(QDialogButtonBox::Ok);
    cmdOk->setObjectName("cmdOk");
    cmdOk->setText("OK");
    cmdOk->setDefault(true);
    cmdCancel = buttonBox->button(QDialogButtonBox::Cancel);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setText("Cancel");
    // Removes the button box's own accepted/rejected connections, so OK and Cancel close the
    // dialog only through cmdOk_Click and cmdCancel_Click, after validation or the confirmation
    // question.
    disconnect(buttonBox, nullptr, this, nullptr);
    layout->addWidget(buttonBox);

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdCalculate, &QPushButton::clicked, this, [this] { cmdCalculate_Click(); });
    connect(cmdResetYield, &QPushButton::clicked, this, [this] { cmdResetYield_Click(); });
    // currentIndexChanged also fires when code changes the selection (setCurrentIndex,
    // SelectComboboxItem), so loading and crop selection run these handlers too.
    connect(cboPlantYear, &QComboBox::currentIndexChanged, this, [this] { cboPlantYear_Click(); });
    connect(cboPlantSeason, &QComboBox::currentIndexChanged, this, [this] { cboPlantSeason_Click(); });
    connect(cboCropName, &QComboBox::currentIndexChanged, this, [this] { cboCropName_Click(); });
    // A yield edit counts as the user's only after Form_Load turns m_trackYieldEdits on and only
    // when the text was not written through SetOwnText.
    connect(edtYield, &QLineEdit::textChanged, this, [this] {
        if (m_trackYieldEdits && !m_ownWrite) ShowYieldModified(true);
    });
    // Typed needs set m_needsModified, which makes OK keep them and calculate only the yield.
    for (QLineEdit* need : {edtNreq, edtPreq, edtKreq}) {
        connect(need, &QLineEdit::textChanged, this, [this] {
            if (!m_ownWrite) m_needsModified = true;
        });
    }
    // Once the user types a lime amount, UpdateLimeRecommendation leaves it alone until a new crop
    // is chosen.
    connect(edtLime, &QLineEdit::textChanged, this, [this] {
        if (!m_ownWrite) m_limeModified = true;
    });
    // When focus leaves the yield box, edtYield_LostFocus rechecks the yield and derives the
    // needs; m_closing is passed so the check can tell that the dialog is closing.
    LeaveChecks::OnLeave(
        *edtYield, [this] { edtYield_LostFocus(); }, [this] { return m_closing; });
    // Calculate checks the yield itself.
    LeaveChecks::KeepFocusOnClick(*buttonBox);
    LeaveChecks::KeepFocusOnClick(*cmdCalculate);
}

frmPlantCropDlg::~frmPlantCropDlg() = default;

// Esc goes through the same confirmation as the Cancel button.
void frmPlantCropDlg::reject() { cmdCancel_Click(); }

// After OK or a confirmed Cancel has set m_closing the close is accepted; otherwise the title-bar
// close is ignored and turned into the Cancel question, which closes the dialog itself if answered
// Yes.
void frmPlantCropDlg::closeEvent(QCloseEvent* event) {
    if (m_closing) {
        event->accept();
        return;
    }
    event->ignore();
    cmdCancel_Click();
}

// Brackets the write with m_ownWrite so the textChanged handlers treat it as the program's own
// value and leave the modified flags unchanged.
void frmPlantCropDlg::SetOwnText(QLineEdit* edit, const std::string& text) {
    m_ownWrite = true;
    edit->setText(QString::fromStdString(text));
    m_ownWrite = false;
}

// Moves focus to the offending input first, so the user lands on it when the raised error is
// reported by the calling handler's catch block.
void frmPlantCropDlg::Refuse(QWidget* input, const char* source, const std::string& message) {
    if (input) input->setFocus();
    g_logFile.RaiseRunTimeError(source, message);
}

// Only ever shows the reset button; callers that clear the modified state hide it themselves.
void frmPlantCropDlg::ShowYieldModified(bool modified) {
    m_yieldModified = modified;
    lblModYieldAsterisk->setVisible(modified);
    if (modified) cmdResetYield->setVisible(true);
}

// The field is kept as a plain pointer, not owned; the previous crop's name and legume percent are
// stored on it before any calculation runs.
void frmPlantCropDlg::SetupForAddCrop(CField* field, const std::string& prevCropName, double prevCropLegumePct) {
    if (!field)
        g_logFile.RaiseRunTimeError("frmPlantCropDlg.SetupForAddCrop", "The farm provided is not defined properly.");
    m_editMode = false;
    m_field = field;
    m_field->SetPrevCropData(prevCropName, prevCropLegumePct);
}

// The old planting year and season are the key GetCropInfo and ModifyCrop use to find the crop
// being edited, even if the user changes the planting date.
void frmPlantCropDlg::SetupForEditCrop(CField* field, std::int32_t plantYear, const std::string& plantSeason,
                                       const std::string& prevCropName, double prevCropLegumePct) {
    if (!field) {
        g_logFile.RaiseRunTimeError("frmPlantCropDlg.SetupForEditCrop",
                                    "Cannot initialize dialog with no current field.");
    }
    m_editMode = true;
    m_oldPlantYear = plantYear;
    m_oldPlantSeason = plantSeason;
    m_field = field;
    m_field->SetPrevCropData(prevCropName, prevCropLegumePct);
}

// Yield tracking is off while the combos and boxes are filled, so values written during loading
// never count as user edits; it is turned back on after the catch, even when loading failed.
void frmPlantCropDlg::Form_Load() {
    g_logFile.BeginUserAction();
    try {
        m_trackYieldEdits = false;
        LoadYearCombos();
        LoadTillageCombo();
        InitPlantYearAndSeason();
        InitCropInfo();
    } catch (...) {
        PopError("frmPlantCropDlg.Form_Load");
    }
    m_trackYieldEdits = true;
}

// The harvest list has one more year than the plant list so a crop planted in the plan's last year
// can be harvested the year after; for a plan of 2020 to 2023, planting offers 4 years and harvest
// 5. If the start year is after the stop year both lists get only that extra year or none.
void frmPlantCropDlg::LoadYearCombos() {
    try {
        std::int32_t firstYear = 0;
        std::int32_t lastYear = 0;
        Plan().GetStartAndStopYears(firstYear, lastYear);
        std::vector<std::string> years;
        for (std::int32_t year = firstYear; year <= lastYear; ++year) years.push_back(std::to_string(year));
        FillCombo(cboPlantYear, years);
        years.push_back(std::to_string(lastYear + 1));
        FillCombo(cboHarvestYear, years);
    } catch (...) {
        Rethrow("frmPlantCropDlg.LoadYearCombos",
                "There was an unexpected error initializing the plant and harvest year choice lists");
    }
}

// The list is cut to the reported count, a negative count giving an empty list; with no values
// database the tillage combo ends up empty.
void frmPlantCropDlg::LoadTillageCombo() {
    try {
        std::vector<std::string> tillages;
        std::int32_t count = 0;
        if (Globals::g_valuesDb) Globals::g_valuesDb->GetTillages(tillages, count);
        tillages.resize(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
        FillCombo(cboTillage, tillages);
    } catch (...) {
        Rethrow("frmPlantCropDlg.LoadTillageCombo", "Failed loading the tillage options combobox");
    }
}

// Editing restores the crop's stored planting date; adding starts from the next open date found
// for the field.
void frmPlantCropDlg::InitPlantYearAndSeason() {
    try {
        if (m_editMode) {
            SetPlantYearAndSeason(m_oldPlantYear, m_oldPlantSeason);
        } else {
            std::int32_t year = 0;
            std::string season;
            GetPlantYearAndSeasonForNewCrop(year, season);
            SetPlantYearAndSeason(year, season);
        }
    } catch (...) {
        Rethrow("frmPlantCropDlg.InitPlantYearAndSeason",
                "There was an unexpected error while initializing the planting year and season selection");
    }
}

// A new crop is planted at the field's last harvest date; a field with no crops starts at the
// plan's start date.
void frmPlantCropDlg::GetPlantYearAndSeasonForNewCrop(std::int32_t& year, std::string& season) const {
    try {
        bool found = false;
        m_field->GetLastHarvestDate(year, season, found);
        if (!found) Plan().GetStartDate(year, season);
    } catch (...) {
        Rethrow("frmPlantCropDlg.GetPlantYearAndSeasonForNewCrop",
                "There was an unexpected error looking up the next open planting season");
    }
}

// Selecting the year and season fires their change handlers, but the soil test is still fetched
// here so the labels match the date even when the selection did not change.
void frmPlantCropDlg::SetPlantYearAndSeason(std::int32_t year, const std::string& season) {
    try {
        Globals::SelectComboboxItem(*cboPlantYear, std::to_string(year));
        Globals::SelectComboboxItem(*cboPlantSeason, season);
        GetMostRecentSoilTestInfo(year, season);
    } catch (...) {
        Rethrow("frmPlantCropDlg.SetPlantYearAndSeason",
                "There was an unexpected error while updating the planting year and season");
    }
}

void frmPlantCropDlg::SetHarvestYearAndSeason(std::int32_t year, const std::string& season) {
    try {
        Globals::SelectComboboxItem(*cboHarvestYear, std::to_string(year));
        Globals::SelectComboboxItem(*cboHarvestSeason, season);
    } catch (...) {
        Rethrow("frmPlantCropDlg.SetHarvestYearAndSeason",
                "There was an unexpected error updating the harvest year and season");
    }
}

// Looks up the field's newest soil test for the planting date; without one the plan's defaults are
// used and marked as not estimated. The buffer pH is read but not kept. The pH shows with one
// decimal, so 6 shows as 6.0.
void frmPlantCropDlg::GetMostRecentSoilTestInfo(std::int32_t year, const std::string& season) {
    try {
        bool found = false;
        double bufferpH = 0;
        m_field->GetMostRecentSoilTestInfo(year, season, m_soilpH, m_soilPlevel, m_soilKlevel, m_estimated, bufferpH,
                                           found);
        if (!found) {
            Plan().GetDefaultSoilTestInfo(m_soilpH, m_soilPlevel, m_soilKlevel);
            m_estimated = false;
        }
        SetText(lblSoilPh, TextFormat::Format(m_soilpH, "##0.0"));
        SetText(lblSoilPlevel, m_soilPlevel);
        SetText(lblSoilKlevel, m_soilKlevel);
    } catch (...) {
        Rethrow("frmPlantCropDlg.GetMostRecentSoilTestInfo",
                "There was an unexpected error while looking up soil test data");
    }
}

// A new season rebuilds the crop list, since the crops offered depend on the planting season, then
// refreshes the soil test for the new date.
void frmPlantCropDlg::cboPlantSeason_Click() {
    g_logFile.BeginUserAction();
    try {
        if (!Entered(cboPlantSeason)) return;
        LoadCropsCombo();
        ResetPlantYearAndSeason();
    } catch (...) {
        PopError("frmPlantCropDlg.cboPlantSeason_Click");
    }
}

void frmPlantCropDlg::cboPlantYear_Click() {
    g_logFile.BeginUserAction();
    try {
        ResetPlantYearAndSeason();
    } catch (...) {
        PopError("frmPlantCropDlg.cboPlantYear_Click");
    }
}

// Needs both year and season; the year text is parsed as a number for the lookup.
void frmPlantCropDlg::ResetPlantYearAndSeason() {
    if (!Globals::IsTextEntered(Text(cboPlantYear)) || !Globals::IsTextEntered(Text(cboPlantSeason))) return;
    GetMostRecentSoilTestInfo(TextFormat::TextToLong(Text(cboPlantYear)), Text(cboPlantSeason));
}

// Built-in crops for the season come first, followed by every user-defined crop whatever the
// season; the user list is cut to its reported count the same way.
void frmPlantCropDlg::LoadCropsCombo() {
    try {
        std::vector<std::string> crops;
        std::int32_t count = 0;
        Values::GetCropsPlantedInSeason(Text(cboPlantSeason), crops, count);
        crops.resize(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
        if (Globals::g_userCrops) {
            std::vector<std::string> userCrops;
            std::int32_t numUser = 0;
            Globals::g_userCrops->GetUserDefinedCrops(userCrops, numUser);
            userCrops.resize(static_cast<std::size_t>(std::max<std::int32_t>(numUser, 0)));
            crops.insert(crops.end(), userCrops.begin(), userCrops.end());
        }
        FillCombo(cboCropName, crops);
    } catch (...) {
        Rethrow("frmPlantCropDlg.LoadCropsCombo", "There was an unexpected error while updating the crop selections");
    }
}

bool frmPlantCropDlg::IsUserCrop() const { return Globals::IsUserDefinedCrop(Text(cboCropName)); }

// A user-defined crop always spans 4 seasons; built-in crops take their count from the values
// tables for the planting season.
std::int32_t frmPlantCropDlg::GetNumSeasons(const std::string& crop, const std::string& season) const {
    try {
        if (Globals::IsUserDefinedCrop(crop)) return 4;
        return Values::GetNumSeasons(crop, season);
    } catch (...) {
        Rethrow("frmPlantCropDlg.GetNumSeasons",
                "There was a problem looking up the default number of seasons for " + crop + " planted in " + season);
    }
}

// User-defined crops take their units from the user crops file, so g_userCrops must be loaded when
// such a crop is chosen.
std::string frmPlantCropDlg::GetYieldUnits(const std::string& crop) const {
    try {
        if (Globals::IsUserDefinedCrop(crop)) return Globals::g_userCrops->GetUnits(crop);
        return Values::GetYieldUnitsForCrop(crop);
    } catch (...) {
        Rethrow("frmPlantCropDlg.GetYieldUnits", "There was a problem looking up the yield units for " + crop);
    }
}

// User-defined crops always get 0 legume percent; built-in crops get their table value with one
// decimal.
void frmPlantCropDlg::UpdateLegumePct() {
    try {
        const std::string crop = Text(cboCropName);
        SetOwnText(edtLegumePct, TextFormat::Format(IsUserCrop() ? 0.0 : Globals::GetLegumePct(crop), "#0.0"));
    } catch (...) {
        Rethrow("frmPlantCropDlg.UpdateLegumePct",
                "There was an unexpected error while updating the crop legume percent");
    }
}

// Choosing a crop sets all its defaults. A crop whose maintenance crop is not "None" is harvested
// at the plan's last date. Any other crop is harvested its number of seasons after planting, and
// if that date passes the CompareDates test against the plan's last date, the last date is used.
// Yield, needs and lime are then zeroed and every flag cleared, so the next Calculate or OK runs
// the full calculation. For example, a 4-season crop planted in Spring 2021 gets a Spring 2022
// harvest unless that is past the plan's end.
void frmPlantCropDlg::cboCropName_Click() {
    g_logFile.BeginUserAction();
    try {
        if (!Entered(cboCropName) || !Entered(cboPlantYear) || !Entered(cboPlantSeason)) return;
        const std::string crop = Text(cboCropName);
        const std::int32_t plantYear = TextFormat::TextToLong(Text(cboPlantYear));
        const std::string plantSeason = Text(cboPlantSeason);
        std::int32_t lastYear = 0;
        std::string lastSeason;
        Plan().GetLastDate(lastYear, lastSeason);
        std::int32_t harvestYear = lastYear;
        std::string harvestSeason = lastSeason;
        const bool hasMaintCrop = !IsUserCrop() && Globals::GetMaintCrop(crop) != "None";
        if (!hasMaintCrop) {
            Globals::AddSeasonsToDate(plantYear, plantSeason, GetNumSeasons(crop, plantSeason), harvestYear,
                                      harvestSeason);
            if (Globals::CompareDates(harvestYear, harvestSeason, 3, lastYear, lastSeason)) {
                harvestYear = lastYear;
                harvestSeason = lastSeason;
            }
        }
        SetHarvestYearAndSeason(harvestYear, harvestSeason);
        SetText(lblUnits, GetYieldUnits(crop));
        UpdateLegumePct();
        // A user-defined crop takes the default of its own preference type too.
        if (Globals::g_valuesDb && Globals::g_prefs) {
            const std::string tillage =
                Globals::g_prefs->GetDefaultTillage(Globals::g_valuesDb->GetTillagePrefType(crop));
            Globals::SelectComboboxItem(*cboTillage, tillage);
        }
        for (QLineEdit* box : {edtYield, edtNreq, edtPreq, edtKreq, edtLime}) SetOwnText(box, "0");
        m_calculated = false;
        m_needsModified = false;
        m_limeModified = false;
        ShowYieldModified(false);
        cmdResetYield->setVisible(false);
    } catch (...) {
        PopError("frmPlantCropDlg.cboCropName_Click");
    }
}

// Adding picks the first crop in the list; setting index 0 fires cboCropName_Click through the
// signal, but when index 0 is already current no signal fires, so the handler is called directly.
void frmPlantCropDlg::InitCropInfo() {
    try {
        if (!m_editMode) {
            Globals::SelectComboboxItem(*cboTillage, "Tilled");
            for (QLineEdit* box : {edtYield, edtNreq, edtPreq, edtKreq}) SetOwnText(box, "0");
            if (cboCropName->count() > 0) {
                if (cboCropName->currentIndex() == 0) {
                    cboCropName_Click();
                } else {
                    cboCropName->setCurrentIndex(0);
                }
            }
            m_calculated = m_yieldModified = m_needsModified = m_limeModified = false;
            lblModYieldAsterisk->setVisible(false);
            return;
        }
        // Editing loads the stored crop. Selecting the crop first lets its handler run before the
        // stored yield, needs and harvest date are written over the defaults it sets.
        const RotationCrop crop = m_field->GetCropInfo(m_oldPlantYear, m_oldPlantSeason);
        const CropData& data = crop.data;
        Globals::SelectComboboxItem(*cboCropName, data.cropName);
        SetOwnText(edtYield, TextFormat::Format(data.yieldPerAcre, "##0.##"));
        Globals::SelectComboboxItem(*cboTillage, data.tillage);
        SetOwnText(edtNreq, TextFormat::Format(data.nReq, "##0"));
        SetOwnText(edtPreq, TextFormat::Format(data.pReq, "##0"));
        SetOwnText(edtKreq, TextFormat::Format(data.kReq, "##0"));
        SetOwnText(edtLegumePct, TextFormat::Format(data.pctLegume, "##0"));
        Globals::SelectComboboxItem(*cboPlantYear, std::to_string(data.plantYear));
        Globals::SelectComboboxItem(*cboPlantSeason, data.plantSeason);
        // A season choice empties the crop list; the crop is chosen again.
        if (Text(cboCropName) != data.cropName) {
            // The blocker keeps cboCropName_Click from running again, which would zero the stored
            // yield and needs and recompute the harvest date.
            const QSignalBlocker blocker(cboCropName);
            Globals::SelectComboboxItem(*cboCropName, data.cropName);
        }
        SetHarvestYearAndSeason(data.harvestYear, data.harvestSeason);
        chkRequired->setChecked(data.tillageRequired);
        SetOwnText(edtLime, TextFormat::Format(crop.limeRec, "##0.##"));

        lblModYieldAsterisk->setVisible(false);
        m_calculated = false;
        m_needsModified = false;
        m_yieldModified = false;
        cmdResetYield->setVisible(false);
        if (!IsUserCrop()) {
            std::string units;
            // A stored yield that differs from the planner's standard yield for the current soils
            // and tillage is shown as user-modified, which is what makes OK keep it instead of
            // recalculating.
            if (Globals::IsChangedByPlanner(data.yieldPerAcre, CalcStandardYield(units))) ShowYieldModified(true);
        }
        double limeRec = 0;
        m_field->CalcLimeRecommendation(data.cropName, TextFormat::TextToLong(Text(cboPlantYear)), Text(cboPlantSeason),
                                        limeRec);
        // A crop kept without a recommendation (0) has none of the planner's.
        m_limeModified = crop.limeRec != 0 && Globals::IsChangedByPlanner(crop.limeRec, limeRec);
    } catch (...) {
        Rethrow("frmPlantCropDlg.InitCropInfo", "There was an unexpected error initializing the dialog");
    }
}

// Yield, needs and lime.

double frmPlantCropDlg::CalcStandardYield(std::string& units) const {
    // Uses the field's soil map units and the current crop and tillage text; the production class
    // is returned by the lookup but dropped.
    FieldSoils soils;
    m_field->GetSoilsInfo(soils.muSyms, soils.percents, soils.drained, soils.numSoils, soils.countyName);
    double yield = 0;
    std::string prodClass;
    Values::CalcYieldForField(soils, Text(cboCropName), Text(cboTillage), yield, units, prodClass);
    return yield;
}

// Full calculation from the field's soils and the soil test P and K levels. It overwrites yield,
// units and all three needs and then marks everything as the planner's own.
void frmPlantCropDlg::CalcYieldNeeds() {
    try {
        FieldSoils soils;
        m_field->GetSoilsInfo(soils.muSyms, soils.percents, soils.drained, soils.numSoils, soils.countyName);
        const CropYieldAndNeeds result = Values::CalcCropYieldAndNutrientsForField(
            soils, Text(cboCropName), Text(cboTillage), m_soilPlevel, m_soilKlevel);
        SetOwnText(edtYield, TextFormat::Format(result.yield, "##0.##"));
        SetText(lblUnits, result.yieldUnits);
        SetOwnText(edtNreq, TextFormat::Format(result.needs.nReq, "##0"));
        SetOwnText(edtPreq, TextFormat::Format(result.needs.pReq, "##0"));
        SetOwnText(edtKreq, TextFormat::Format(result.needs.kReq, "##0"));
        m_calculated = true;
        m_needsModified = false;
        ShowYieldModified(false);
        cmdResetYield->setVisible(false);
    } catch (...) {
        Rethrow("frmPlantCropDlg.CalcYieldNeeds", "There was a problem calculating crop yield and nutrient needs");
    }
}

// Keeps the yield as typed and derives N, P2O5 and K2O from it and the soil test levels; for a
// user-defined crop nothing changes and m_calculated stays as it was.
void frmPlantCropDlg::CalcNeedsFromYield() {
    try {
        if (IsUserCrop()) return;
        double n = 0;
        double p = 0;
        double k = 0;
        Values::CalculateNutrientNeedsFromYield(Text(cboCropName), Number(edtYield), m_soilPlevel, m_soilKlevel, n, p,
                                                k);
        SetOwnText(edtNreq, TextFormat::Format(n, "##0"));
        SetOwnText(edtPreq, TextFormat::Format(p, "##0"));
        SetOwnText(edtKreq, TextFormat::Format(k, "##0"));
        m_calculated = true;
        m_needsModified = false;
    } catch (...) {
        Rethrow("frmPlantCropDlg.CalcNeedsFromYield", "There was a problem calculating the nutrient needs");
    }
}

// Replaces only the yield and units, leaving the typed needs; OK uses this when the user edited
// needs but not the yield.
void frmPlantCropDlg::CalcYieldOnly() {
    try {
        std::string units;
        const double yield = CalcStandardYield(units);
        SetOwnText(edtYield, TextFormat::Format(yield, "##0.##"));
        SetText(lblUnits, units);
        m_calculated = true;
        m_yieldModified = false;
    } catch (...) {
        Rethrow("frmPlantCropDlg.CalcYieldOnly", "There was a problem calculating the yield");
    }
}

// Skipped once the user has typed a lime amount; otherwise the field's recommendation for the crop
// and planting date replaces the box.
void frmPlantCropDlg::UpdateLimeRecommendation() {
    try {
        if (m_limeModified) return;
        double limeRec = 0;
        m_field->CalcLimeRecommendation(Text(cboCropName), TextFormat::TextToLong(Text(cboPlantYear)),
                                        Text(cboPlantSeason), limeRec);
        SetOwnText(edtLime, TextFormat::Format(limeRec, "####0.##"));
    } catch (...) {
        Rethrow("frmPlantCropDlg.UpdateLimeRecommendation", "There was a problem updating the lime recommendation");
    }
}

// A failed check raises through Refuse with focus on the yield box; the outer catch then adds this
// method's own message.
void frmPlantCropDlg::ValidateEnteredYield() {
    try {
        if (!Globals::IsNonNegativeNumber(Text(edtYield))) {
            Refuse(edtYield, "frmPlantCropDlg.ValidateEnteredYield", "The yield must be a number >= 0.");
        }
    } catch (...) {
        Rethrow("frmPlantCropDlg.ValidateEnteredYield", "There was a problem validating the entered yield value");
    }
}

void frmPlantCropDlg::ValidateEnteredNeeds() {
    constexpr const char* kProc = "frmPlantCropDlg.ValidateEnteredNeeds";
    try {
        if (!Globals::IsNonNegativeNumber(Text(edtNreq)))
            Refuse(edtNreq, kProc, "The Nitrogen need should be a number >= 0.");
        if (!Globals::IsNonNegativeNumber(Text(edtPreq))) {
            Refuse(edtPreq, kProc, "The Phosphorus need should be a number >= 0.");
        }
        if (!Globals::IsNonNegativeNumber(Text(edtKreq))) {
            Refuse(edtKreq, kProc, "The Potassium need should be a number >= 0.");
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem validating the entered nutrient needs");
    }
}

// Runs only after the user changed the yield. It validates the yield and the other inputs, then
// recalculates the needs from it. A failure is logged with the yield text and shown without
// leaving the handler.
void frmPlantCropDlg::edtYield_LostFocus() {
    if (!m_yieldModified) return;
    g_logFile.BeginUserAction();
    try {
        ValidateEnteredYield();
        ValidateInputs();
        CalcNeedsFromYield();
    } catch (...) {
        g_logFile.LogRunTimeError("frmPlantCropDlg.edtYield_LostFocus", CurrentErrorDescription(),
                                  {"edtYield.Text", Text(edtYield)});
        g_logFile.PopUserMessage("frmPlantCropDlg.edtYield_LostFocus", false);
    }
}

// User-defined crops are refused because their yield and needs must be typed. A yield the user
// changed is kept and only the needs follow from it; otherwise yield and needs are both
// recalculated. Lime is refreshed after either path.
void frmPlantCropDlg::cmdCalculate_Click() {
    g_logFile.BeginUserAction();
    try {
        if (IsUserCrop()) {
            g_logFile.RaiseRunTimeError("frmPlantCropDlg.cmdCalculate_Click",
                                        "Tilvar cannot calculate yield and nutrient needs for user defined specialty "
                                        "crops. You must enter yield and needs yourself.");
        }
        ValidateInputs();
        if (m_yieldModified) {
            ValidateEnteredYield();
            CalcNeedsFromYield();
        } else {
            CalcYieldNeeds();
        }
        UpdateLimeRecommendation();
    } catch (...) {
        PopError("frmPlantCropDlg.cmdCalculate_Click");
    }
}

// Clears the modified state and, for built-in crops, reruns the full calculation, which also hides
// the reset button; a user-defined crop only loses the asterisk.
void frmPlantCropDlg::cmdResetYield_Click() {
    g_logFile.BeginUserAction();
    try {
        if (!m_yieldModified) return;
        m_yieldModified = false;
        lblModYieldAsterisk->setVisible(false);
        if (IsUserCrop()) return;
        ValidateInputs();
        CalcYieldNeeds();
        cmdResetYield->setVisible(false);
    } catch (...) {
        PopError("frmPlantCropDlg.cmdResetYield_Click");
    }
}

// The checks run in form order and the first failing one stops the rest, since Refuse raises; the
// harvest date is compared with the planting date by CompareDates with mode 2.
void frmPlantCropDlg::ValidateInputs() {
    constexpr const char* kProc = "frmPlantCropDlg.ValidateInputs";
    try {
        if (!Globals::IsTextEntered(Text(cboCropName))) Refuse(cboCropName, kProc, "A crop must be selected.");
        if (!Globals::IsTextEntered(Text(cboPlantYear)))
            Refuse(cboPlantYear, kProc, "A planting year must be selected.");
        if (!Globals::IsTextEntered(Text(cboPlantSeason))) {
            Refuse(cboPlantSeason, kProc, "A a planting season must be selected.");
        }
        if (!Globals::IsTextEntered(Text(cboHarvestYear))) {
            Refuse(cboHarvestYear, kProc, "A harvest year must be selected.");
        }
        if (!Globals::IsTextEntered(Text(cboHarvestSeason))) {
            Refuse(cboHarvestSeason, kProc, "A harvest season must be selected.");
        }
        if (Globals::CompareDates(TextFormat::TextToLong(Text(cboHarvestYear)), Text(cboHarvestSeason), 2,
                                  TextFormat::TextToLong(Text(cboPlantYear)), Text(cboPlantSeason))) {
            Refuse(cboHarvestYear, kProc, "The harvest date must be later than the plant date.");
        }
        if (!Globals::IsTextEntered(Text(cboTillage))) Refuse(cboTillage, kProc, "A tillage option must be selected.");
        if (!Globals::IsNonNegativeNumber(Text(edtLime))) {
            Refuse(edtLime, kProc, "The lime recommendation must be a valid number.");
        }
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error validating user inputs");
    }
}

// Checks the amounts after calculation: legume percent must be within 0 to 100, and yield, needs
// and lime must be numbers of at least 0.
void frmPlantCropDlg::ValidateInputOutputValues() {
    constexpr const char* kProc = "frmPlantCropDlg.ValidateInputOutputValues";
    try {
        if (!Globals::IsNumberInRange(0, 100, Text(edtLegumePct))) {
            Refuse(edtLegumePct, kProc, "The legume percent must be a number bewtween 0 and 100");
        }
        const std::pair<QLineEdit*, const char*> checks[] = {
            {edtYield, "The crop yield must be a number greater than or equal 0"},
            {edtNreq, "The N need must be a number greater than or equal 0"},
            {edtPreq, "The P2O5 need must be a number greater than or equal 0"},
            {edtKreq, "The K2O need must be a number greater than or equal 0"},
            {edtLime, "The lime amount must be a number greater than or equal 0"}};
        for (const auto& [edit, message] : checks) {
            if (!Globals::IsNonNegativeNumber(Text(edit))) Refuse(edit, kProc, message);
        }
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while checking the validity of the entered crop data values");
    }
}

void frmPlantCropDlg::ValidateForm() {
    try {
        ValidateInputs();
        ValidateInputOutputValues();
    } catch (...) {
        Rethrow("frmPlantCropDlg.ValidateForm", "There was an unexpected error while validating data on the dialog");
    }
}

// For a built-in crop not calculated since the last crop change, the OK path depends on the flags.
// A user-changed yield is only validated, user-changed needs get a yield calculated from the
// soils, and otherwise both are calculated. Lime is then refreshed unless the user typed it.
// Everything is validated again before the crop is written to the field.
void frmPlantCropDlg::cmdOk_Click() {
    g_logFile.BeginUserAction();
    try {
        if (!m_field) g_logFile.RaiseRunTimeError("frmPlantCropDlg.cmdOk_Click", "There is no current field.");
        ValidateInputs();
        const bool required = chkRequired->isChecked();
        if (!IsUserCrop() && !m_calculated) {
            if (m_yieldModified) {
                ValidateEnteredYield();
            } else if (m_needsModified) {
                ValidateEnteredNeeds();
                CalcYieldOnly();
            } else {
                CalcYieldNeeds();
            }
            UpdateLimeRecommendation();
        }
        ValidateForm();
        RotationCrop crop;
        CropData& data = crop.data;
        data.cropName = Text(cboCropName);
        data.plantYear = TextFormat::TextToLong(Text(cboPlantYear));
        data.plantSeason = Text(cboPlantSeason);
        data.harvestYear = TextFormat::TextToLong(Text(cboHarvestYear));
        data.harvestSeason = Text(cboHarvestSeason);
        data.tillage = Text(cboTillage);
        data.pctLegume = Number(edtLegumePct);
        data.yieldPerAcre = Number(edtYield);
        data.nReq = Number(edtNreq);
        data.pReq = Number(edtPreq);
        data.kReq = Number(edtKreq);
        data.tillageRequired = required;
        crop.limeRec = Number(edtLime);
        // Editing replaces the crop found under the original planting date, so a changed planting
        // date moves the crop rather than adding a second one.
        if (m_editMode) {
            m_field->ModifyCrop(m_oldPlantYear, m_oldPlantSeason, crop);
        } else {
            m_field->AddCrop(crop);
        }
        // m_closing is set before done so the close handlers accept the close instead of asking to
        // cancel.
        m_closing = true;
        done(QDialog::Accepted);
    } catch (...) {
        PopError("frmPlantCropDlg.cmdOk_Click");
    }
}

// Once OK or a confirmed Cancel has set m_closing, further Esc or close requests return at once. A
// Yes answer drops the field pointer before the dialog is rejected, so nothing here touches the
// field afterwards.
void frmPlantCropDlg::cmdCancel_Click() {
    if (m_closing) return;
    g_logFile.BeginUserAction();
    if (UserDialogs::Current().AskQuestion(
            "This will undo any changes you have made on this screen.Are you sure you want to cancel?", "Are you sure?",
            MsgButtons::YesNo, MsgIcon::None) != MsgAnswer::Yes) {
        return;
    }
    m_field = nullptr;
    m_closing = true;
    done(QDialog::Rejected);
}
