// The Soils sub-tab of the farm editor: the map units of the current field.
#include "frmFarmEditSoils.h"
#include "FarmEditSupport.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "core/UserDialogs.h"
#include "plan/Plan.h"
#include "refdata/Values.h"
#include "refdata/ValuesDb.h"
#include "ui/common/FormHelpers.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using Globals::g_logFile;
using namespace FarmEdit;

namespace {

// Shown under the list by FillSoilsList when any listed map unit is marked deprecated for the
// field's location. It pairs with the "*" added to those rows.
constexpr const char* kDeprecatedNote = "* These soils are out of date. Please refer to a more recent soil survey.";

// Gives the shared values database. An unset database is reported through RaiseRunTimeError with
// the connection message.
CValuesDb& ValuesDb() {
    if (!Globals::g_valuesDb)
        g_logFile.RaiseRunTimeError("frmFarmEdit", "Failed to connect to the values database file.");
    return *Globals::g_valuesDb;
}

// A whole number of a percent as the total check compares them.
std::int32_t WholePercent(const std::string& text) { return TextFormat::ToLong(TextFormat::TextToDouble(text)); }

}  // namespace

// The page has two columns with equal stretch. The inputs, feature labels and buttons are on the
// left, and the soil list, total and deprecation note are on the right.
FarmEditSoilsTab::FarmEditSoilsTab(FarmEditWindow& window) : FarmEditTab(window) {
    QWidget* page = this;
    auto* columns = new QHBoxLayout(page);

    auto* inputs = new QVBoxLayout;
    auto* form = new QFormLayout;
    cboMuSyms = Named(new QComboBox, "cboMuSyms");
    lblMuSymAsterisk = Named(new QLabel, "lblMuSymAsterisk");
    // A margin-free row holds the map unit combo and its asterisk label, so the pair lines up with
    // the other form rows.
    auto* muSymRow = new QWidget;
    auto* muSymLayout = new QHBoxLayout(muSymRow);
    muSymLayout->setContentsMargins(0, 0, 0, 0);
    muSymLayout->addWidget(cboMuSyms, 1);
    muSymLayout->addWidget(lblMuSymAsterisk);
    auto* muSymLabel = new QLabel("Map Unit Symbol");
    muSymLabel->setBuddy(cboMuSyms);
    cboMuSyms->setAccessibleName("MuSym");
    form->addRow(muSymLabel, muSymRow);
    cboSoilSeries = Named(new QComboBox, "cboSoilSeries");
    edtSoilSearch = Named(new QLineEdit, "edtSoilSearch");
    // The percent input starts at "100", the same value ResetSoilInputs restores.
    edtSoilPct = Named(new QLineEdit("100"), "edtSoilPct");
    // Each caption also becomes the field's accessible name, so the announced name matches the
    // visible label.
    const std::pair<const char*, QWidget*> rows[] = {
        {"Soil Series", cboSoilSeries}, {"Search:", edtSoilSearch}, {"Percent:", edtSoilPct}};
    for (const auto& [caption, field] : rows) {
        auto* label = new QLabel(caption);
        label->setBuddy(field);
        field->setAccessibleName(caption);
        form->addRow(label, field);
    }
    inputs->addLayout(form);
    auto* features = new QFormLayout;
    // The feature labels hold "--" until SetTextureLabels fills them, and ResetSoilInputs puts the
    // placeholder back.
    lblTexture = Named(new QLabel("--"), "lblTexture");
    lblCoarseFrag = Named(new QLabel("--"), "lblCoarseFrag");
    lblErosion = Named(new QLabel("--"), "lblErosion");
    lblRockOutcrop = Named(new QLabel("--"), "lblRockOutcrop");
    lblHydroGroup = Named(new QLabel("--"), "lblHydroGroup");
    lblSlopeClass = Named(new QLabel("--"), "lblSlopeClass");
    features->addRow("Texture:", lblTexture);
    features->addRow("Coarse Frag:", lblCoarseFrag);
    features->addRow("Erosion:", lblErosion);
    features->addRow("Rock Outcrop:", lblRockOutcrop);
    features->addRow("Hydrologic Group:", lblHydroGroup);
    features->addRow("Slope Class:", lblSlopeClass);
    inputs->addLayout(features);
    auto* buttons = new QHBoxLayout;
    cmdAddSoil = Named(new QPushButton("Add"), "cmdAddSoil");
    cmdRemSoil = Named(new QPushButton("Remove"), "cmdRemSoil");
    cmdPurgeSoils = Named(new QPushButton("Purge"), "cmdPurgeSoils");
    buttons->addWidget(cmdAddSoil);
    buttons->addWidget(cmdRemSoil);
    buttons->addWidget(cmdPurgeSoils);
    inputs->addLayout(buttons);
    inputs->addStretch(1);
    columns->addLayout(inputs, 1);

    auto* listColumn = new QVBoxLayout;
    lstSoils = Named(new QListWidget, "lstSoils");
    lstSoils->setAccessibleName("Soils");
    listColumn->addWidget(lstSoils, 1);
    auto* total = new QHBoxLayout;
    total->addWidget(new QLabel("Total"));
    lblTotalPct = Named(new QLabel, "lblTotalPct");
    total->addWidget(lblTotalPct);
    total->addStretch(1);
    listColumn->addLayout(total);
    // Word wrap lets the long deprecated note fit the column width instead of widening it.
    lblDeprecatedMsg = Named(new QLabel, "lblDeprecatedMsg");
    lblDeprecatedMsg->setWordWrap(true);
    listColumn->addWidget(lblDeprecatedMsg);
    columns->addLayout(listColumn, 1);

    // The two combo handlers drive each other: a map unit selects its series, and a series selects
    // a map unit. Each one checks m_soilGuard first, so changes made while the guard is false,
    // including before InitFieldSoilsTab first sets it, do nothing.
    connect(cboMuSyms, &QComboBox::currentIndexChanged, this, [this] { cboMuSyms_Click(); });
    connect(cboSoilSeries, &QComboBox::currentIndexChanged, this, [this] { cboSoilSeries_Click(); });
    // Typing selects the first series beginning with the text, and that selection change then runs
    // cboSoilSeries_Click.
    connect(edtSoilSearch, &QLineEdit::textChanged, this, [this] { edtSoilSearch_Change(); });
    connect(lstSoils, &QListWidget::itemSelectionChanged, this, [this] { lstSoils_Click(); });
    OnClicks(this, {{cmdAddSoil, &FarmEditSoilsTab::cmdAddSoil_Click},
                    {cmdRemSoil, &FarmEditSoilsTab::cmdRemSoil_Click},
                    {cmdPurgeSoils, &FarmEditSoilsTab::cmdPurgeSoils_Click}});
}

// The list is cleared with its signals blocked, so lstSoils_Click does not run on an emptied list.
// The guard is set only after the combos are filled, so on a first call the index changes from
// filling them return early in their handlers.
void FarmEditSoilsTab::InitFieldSoilsTab() {
    try {
        const QSignalBlocker blocker(lstSoils);
        lstSoils->clear();
        FillSoilCombos();
        ResetSoilInputs();
        m_soilGuard = true;
    } catch (...) {
        Rethrow("frmFarmEdit.InitFieldSoilsTab", "There was an unexpected error while initializing the soils edit tab");
    }
}

// The combos are rebuilt only when the shown field's location differs from m_soilLocation, the
// location they were last filled for. Building them reads the series of every map unit. Selecting
// row 0 runs lstSoils_Click, which loads that soil's percent and features into the inputs.
void FarmEditSoilsTab::UpdateFieldSoilsTab() {
    try {
        FillSoilsList();
        ResetSoilInputs();
        if (m_window.ShownFieldLocation() != m_soilLocation) FillSoilCombos();
        if (lstSoils->count() > 0) lstSoils->setCurrentRow(0);
    } catch (...) {
        Rethrow("frmFarmEdit.UpdateFieldSoilsTab",
                "There was an unexpected error while updating the soils edit tab to show the selected field's data");
    }
}

// Joins at most the first three series names with "-". For example, names A, B, C, D give "A-B-C",
// a single name gives just that name, and no names give an empty string.
std::string FarmEditSoilsTab::BuildSeriesStringForLocation(const std::string& location, const std::string& muSym) {
    try {
        std::vector<std::string> names;
        std::vector<double> percents;
        std::int32_t count = 0;
        Values::GetSoilSeries(location, muSym, names, percents, count);
        std::string series;
        for (std::int32_t i = 0; i < std::min<std::int32_t>(count, 3); ++i) {
            if (i > 0) series += "-";
            series += names[static_cast<std::size_t>(i)];
        }
        return series;
    } catch (...) {
        Rethrow("frmFarmEdit.BuildSeriesStringForLocation",
                "There was an unexptected error while reading soil series names from VALUES",
                {"county", location, "muSym", muSym});
    }
}

// For example, with map units M1, M2, M3, where M1 and M3 both give "X-Y" and M2 gives "Z",
// m_seriesStrings becomes ["X-Y", "Z"] and m_seriesMuSymIndex becomes [0, 1]. Picking "X-Y" then
// selects M1. An empty location empties both combos. m_soilLocation is recorded only after both
// combos are filled.
void FarmEditSoilsTab::FillSoilCombos() {
    const std::string location = m_window.ShownFieldLocation();
    try {
        // Series strings, each once, with the position of the first map unit
        // that gives it.
        m_seriesStrings.clear();
        m_seriesMuSymIndex.clear();
        std::vector<std::string> muSyms;
        std::int32_t count = 0;
        if (!location.empty()) {
            Values::GetMuSymsForCounty(location, muSyms, count);
            // Cuts the list to the reported count; a negative count leaves it empty.
            muSyms.resize(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
        }
        // Each index stored in m_seriesMuSymIndex is a position in muSyms, which is also the
        // item's position in cboMuSyms after FillCombo.
        for (std::size_t i = 0; i < muSyms.size(); ++i) {
            const std::string series = BuildSeriesStringForLocation(location, muSyms[i]);
            if (std::find(m_seriesStrings.begin(), m_seriesStrings.end(), series) == m_seriesStrings.end()) {
                m_seriesStrings.push_back(series);
                m_seriesMuSymIndex.push_back(static_cast<int>(i));
            }
        }
        FillCombo(cboMuSyms, muSyms);
        FillCombo(cboSoilSeries, m_seriesStrings);
        m_soilLocation = location;
    } catch (...) {
        Rethrow("frmFarmEdit.FillSoilCombos", "There was an  unexpteced error while updating the soil selection lists",
                {"cboFieldLocation.text", location});
    }
}

// Each row shows the map unit, its series in parentheses, and "*" when deprecated. The bare map
// unit is stored under Qt::UserRole so lstSoils_Click and cmdRemSoil_Click read it without parsing
// the display text. With no current field the list is empty and the total is 0.
void FarmEditSoilsTab::FillSoilsList() {
    try {
        // Blocking signals keeps the clear and the additions from running lstSoils_Click on each
        // change.
        const QSignalBlocker blocker(lstSoils);
        lstSoils->clear();
        double total = 0;
        bool anyDeprecated = false;
        if (const CField* field = m_window.CurrentField()) {
            const std::string location = field->GetLocation();
            for (const auto& soil : field->Soils()) {
                const std::string muSym = soil->GetMuSym();
                const bool deprecated = ValuesDb().IsDeprecatedLocation(location, muSym);
                anyDeprecated = anyDeprecated || deprecated;
                auto* item = new QListWidgetItem(QString::fromStdString(
                    muSym + "(" + BuildSeriesStringForLocation(location, muSym) + ")" + (deprecated ? "*" : "")));
                item->setData(Qt::UserRole, QString::fromStdString(muSym));
                lstSoils->addItem(item);
                total += soil->GetSoilPercent();
            }
        }
        // No row is left selected, so a caller that wants one, such as UpdateFieldSoilsTab,
        // selects it itself.
        lstSoils->setCurrentRow(-1);
        SetText(lblTotalPct, TextFormat::Format(total, "##0"));
        // Prefills the percent that remains to 100. For example, a total of 70 gives 30, so adding
        // that amount brings the total to exactly 100.
        SetText(edtSoilPct, TextFormat::NumberToText(100 - total));
        // The note is cleared when no listed soil is deprecated, so it never outlives the soils
        // that caused it.
        SetText(lblDeprecatedMsg, anyDeprecated ? kDeprecatedNote : "");
    } catch (...) {
        Rethrow("frmFarmEdit.FillSoilsList", "There was an unexpected error while updating the soils list");
    }
}

void FarmEditSoilsTab::ResetSoilInputs() {
    edtSoilPct->setText("100");
    for (QLabel* label : {lblTexture, lblCoarseFrag, lblErosion, lblRockOutcrop, lblHydroGroup, lblSlopeClass}) {
        label->setText("--");
    }
}

// The arguments come in map unit then location order, while the values lookup takes location
// first.
void FarmEditSoilsTab::SetTextureLabels(const std::string& muSym, const std::string& location) {
    try {
        std::string texture, coarse, erosion, rock, hydro, slope;
        Values::GetSoilTexturesAndFeatures(location, muSym, texture, coarse, erosion, rock, hydro, slope);
        SetText(lblTexture, texture);
        SetText(lblCoarseFrag, coarse);
        SetText(lblErosion, erosion);
        SetText(lblRockOutcrop, rock);
        SetText(lblHydroGroup, hydro);
        SetText(lblSlopeClass, slope);
    } catch (...) {
        Rethrow("frmFarmEdit.SetTextureLabels", "There was an unexpected error while updating the soil texture details",
                {"county", location, "muSym", muSym});
    }
}

// Returns early on an empty map unit or no current field, and it does so before the guard is
// touched. The guard is cleared around the series selection so cboSoilSeries_Click does not pick
// that series' first map unit again. Without this, choosing M3 whose series is "X-Y" would jump
// back to M1. The catch restores the guard so later changes still run.
void FarmEditSoilsTab::cboMuSyms_Click() {
    if (!m_soilGuard) return;
    g_logFile.BeginUserAction();
    try {
        const std::string muSym = Text(cboMuSyms);
        const CField* field = m_window.CurrentField();
        if (muSym.empty() || !field) return;
        const std::string location = field->GetLocation();
        const std::string series = BuildSeriesStringForLocation(location, muSym);
        m_soilGuard = false;
        Globals::SelectComboboxItem(*cboSoilSeries, series);
        SetTextureLabels(muSym, location);
        SetText(lblMuSymAsterisk, ValuesDb().IsDeprecatedLocation(location, muSym) ? "*" : "");
        m_soilGuard = true;
    } catch (...) {
        m_soilGuard = true;
        PopError("frmFarmEdit.cboMuSyms_Click");
    }
}

// Finds the series text in m_seriesStrings and selects the map unit recorded for that position. A
// series not found there is raised as an error and reported. The texture labels are set here
// because cboMuSyms_Click is held off by the cleared guard.
void FarmEditSoilsTab::cboSoilSeries_Click() {
    if (!m_soilGuard) return;
    g_logFile.BeginUserAction();
    // The text is read before the try so the catch can add it to the report.
    const std::string series = Text(cboSoilSeries);
    try {
        if (series.empty()) return;
        const auto it = std::find(m_seriesStrings.begin(), m_seriesStrings.end(), series);
        if (it == m_seriesStrings.end()) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.LookupMusymIndexForSeriesString",
                                        "There was no matching musym combo index for series string " + series);
        }
        m_soilGuard = false;
        cboMuSyms->setCurrentIndex(m_seriesMuSymIndex[static_cast<std::size_t>(it - m_seriesStrings.begin())]);
        if (const CField* field = m_window.CurrentField()) SetTextureLabels(Text(cboMuSyms), field->GetLocation());
        m_soilGuard = true;
    } catch (...) {
        m_soilGuard = true;
        ReportAndPop("frmFarmEdit.cboSoilSeries_Click",
                     "There was an unexpected error while updating the mapunit selection", false,
                     {"cboSoilSeries.text", series});
    }
}

// Errors here are only logged and the pending user message is reset, so no dialog appears while
// typing.
void FarmEditSoilsTab::edtSoilSearch_Change() {
    try {
        Globals::SelectItemBeginningWith(*cboSoilSeries, Text(edtSoilSearch));
    } catch (...) {
        g_logFile.LogMsg("Error in frmFarmEdit.edtSoilSearch_Change: " + CurrentErrorDescription());
        g_logFile.ResetUserMessage();
    }
}

// The selected row's map unit and its percent from the field fill the inputs. Selecting it in
// cboMuSyms also runs cboMuSyms_Click when the guard is set, which updates the series combo and
// the asterisk.
void FarmEditSoilsTab::lstSoils_Click() {
    g_logFile.BeginUserAction();
    try {
        const int row = SelectedRow(lstSoils);
        const CField* field = m_window.CurrentField();
        if (row < 0 || !field) return;
        const std::string muSym = lstSoils->item(row)->data(Qt::UserRole).toString().toStdString();
        double percent = 0;
        field->GetSoilPercent(muSym, percent);
        SetTextureLabels(muSym, field->GetLocation());
        Globals::SelectComboboxItem(*cboMuSyms, muSym);
        SetText(edtSoilPct, TextFormat::Format(percent, "##0.##"));
    } catch (...) {
        PopError("frmFarmEdit.lstSoils_Click");
    }
}

// Three inputs are checked through the window's Refuse: a map unit, a series, and a percent from 0
// to 100. Then the listed total plus the entered percent, both taken as whole numbers, must not
// exceed 100. Any failure is rethrown with all three input texts attached.
void FarmEditSoilsTab::ValidateSoilInputs() {
    constexpr const char* kProc = "frmFarmEdit.ValidateSoilInputs";
    try {
        if (!Globals::IsTextEntered(Text(cboMuSyms)))
            m_window.Refuse(cboMuSyms, kProc, "A map unit symbol must be selected.");
        if (!Globals::IsTextEntered(Text(cboSoilSeries))) {
            m_window.Refuse(cboSoilSeries, kProc, "A soil series must be selected.");
        }
        if (!Globals::IsNumberInRange(0, 100, Text(edtSoilPct))) {
            m_window.Refuse(edtSoilPct, kProc, "The soil percent must be a number between 0 and 100.");
        }
        // An empty total label counts as 0.
        const std::string total = lblTotalPct->text().isEmpty() ? "0" : lblTotalPct->text().toStdString();
        // The total comes from the label set by the last FillSoilsList. This is why every add,
        // remove and purge refreshes the list.
        if (WholePercent(total) + WholePercent(Text(edtSoilPct)) > 100) {
            g_logFile.RaiseRunTimeError(kProc, "The total soil  percent must not exceed 100.");
        }
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while validating the entered soils data",
                {"cboMuSyms.Text", Text(cboMuSyms), "cboSoilSeries.Text", Text(cboSoilSeries), "edtSoilPct.Text",
                 Text(edtSoilPct)});
    }
}

// Needs a chosen field, then validates the inputs. A deprecated map unit only draws an information
// message and is still added. After adding, the list and total are refreshed and the window is
// told the field's soils changed.
void FarmEditSoilsTab::cmdAddSoil_Click() {
    g_logFile.BeginUserAction();
    try {
        CField& field = m_window.ChosenField("frmFarmEdit.cmdAddSoil_Click",
                                             "A field must be selected before a soil can be added.");
        ValidateSoilInputs();
        const std::string muSym = Text(cboMuSyms);
        if (ValuesDb().IsDeprecatedLocation(field.GetLocation(), muSym)) {
            UserDialogs::Current().ShowMessage(
                "Map Unit " + muSym + " is an out of date soil. It no longer appears on the latest soil survey.",
                "Warning", MsgIcon::Information);
        }
        field.AddSoil(muSym, TextFormat::TextToDouble(Text(edtSoilPct)));
        FillSoilsList();
        m_window.FieldSoilsChanged();
    } catch (...) {
        PopError("frmFarmEdit.cmdAddSoil_Click");
    }
}

// The map unit to remove comes from the selected row's Qt::UserRole data, not from the combo.
void FarmEditSoilsTab::cmdRemSoil_Click() {
    g_logFile.BeginUserAction();
    try {
        CField& field = m_window.ChosenField("frmFarmEdit.cmdRemSoil_Click",
                                             "A field must be selected before you can remove a soil.");
        const int row = SelectedRow(lstSoils);
        if (row < 0) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cmdRemSoil_Click",
                                        "A soil must be selected before you can remove it.");
        }
        field.RemoveSoil(lstSoils->item(row)->data(Qt::UserRole).toString().toStdString());
        FillSoilsList();
        m_window.FieldSoilsChanged();
    } catch (...) {
        PopError("frmFarmEdit.cmdRemSoil_Click");
    }
}

// Confirmation is asked before the field check, so cancelling never reaches ChosenField.
void FarmEditSoilsTab::cmdPurgeSoils_Click() {
    g_logFile.BeginUserAction();
    try {
        if (!AskSure("This will remove all soils from this field. Are you sure?")) return;
        CField& field = m_window.ChosenField("frmFarmEdit.cmdPurgeSoils_Click",
                                             "A field must be selected before you can purge its soils.");
        field.RemoveAllSoils();
        FillSoilsList();
        m_window.FieldSoilsChanged();
    } catch (...) {
        ReportAndPop("frmFarmEdit.cmdPurgeSoils_Click",
                     "There was an unexpected error while removing all soils from the field", false);
    }
}
