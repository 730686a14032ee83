// The Tracts tab of the farm editor.
#include "frmFarmEditTracts.h"
#include "FarmEditSupport.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/UserDialogs.h"
#include "plan/Plan.h"
#include "refdata/ValuesDb.h"
#include "ui/common/FormHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace FarmEdit;

namespace {

// The name of the tract that AddDefaultTractIfNeeded creates for a farm that has none.
constexpr const char* kDefaultTract = "Default Tract";

// Sets the object name so the button can be found by name, the same as the other widgets on this
// page.
QPushButton* Button(const char* caption, const char* name) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    return button;
}

// The combo is emptied first, so an empty location or an unset database leaves it empty instead of
// showing an earlier location's codes. The list is cut to the reported count, and a negative count
// gives none.
void FillHupCodes(QComboBox* codes, const std::string& location) {
    FillCombo(codes, {});
    if (location.empty() || !Globals::g_valuesDb) return;
    std::vector<std::string> list;
    std::int32_t count = 0;
    Globals::g_valuesDb->GetHupCodesForCounty(location, list, count);
    list.resize(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
    FillCombo(codes, list);
}

}  // namespace

// The list column gets stretch 1 and the inputs stretch 2, so the inputs take two thirds of the
// width. The FSA number starts at "0", and full revision starts checked, which matches the
// fallback in ReadRevisionValue.
FarmEditTractsTab::FarmEditTractsTab(FarmEditWindow& window) : FarmEditTab(window) {
    QWidget* page = this;
    auto* columns = new QHBoxLayout(page);

    auto* listColumn = new QVBoxLayout;
    auto* listLabel = new QLabel("Tract Names");
    lstTractNames = new QListWidget;
    lstTractNames->setObjectName("lstTractNames");
    lstTractNames->setAccessibleName("Tract Names");
    listLabel->setBuddy(lstTractNames);
    listColumn->addWidget(listLabel);
    listColumn->addWidget(lstTractNames, 1);
    columns->addLayout(listColumn, 1);

    auto* inputs = new QVBoxLayout;
    auto* form = new QFormLayout;
    edtTractName = new QLineEdit;
    edtTractName->setObjectName("edtTractName");
    edtTractFSANo = new QLineEdit("0");
    edtTractFSANo->setObjectName("edtTractFSANo");
    cboTractLocation = new QComboBox;
    cboTractLocation->setObjectName("cboTractLocation");
    cboTractHupCode = new QComboBox;
    cboTractHupCode->setObjectName("cboTractHupCode");
    // The combo is editable so a watershed code not listed for the location can be typed. Handlers
    // read it with LineText.
    cboTractHupCode->setEditable(true);
    edtTractOwner = new QLineEdit;
    edtTractOwner->setObjectName("edtTractOwner");
    const std::pair<const char*, QWidget*> rows[] = {{"Tract Name:", edtTractName},
                                                     {"FSA Number:", edtTractFSANo},
                                                     {"Location:", cboTractLocation},
                                                     {"Watershed code:", cboTractHupCode},
                                                     {"Land Owner:", edtTractOwner}};
    for (const auto& [caption, field] : rows) {
        auto* label = new QLabel(caption);
        label->setBuddy(field);
        field->setAccessibleName(caption);
        form->addRow(label, field);
    }
    inputs->addLayout(form);
    auto* revision = new QGroupBox("Revision Value");
    revision->setObjectName("fraRevisionValue");
    auto* revisionColumn = new QVBoxLayout(revision);
    // The buttons map to stored revision values: full is 2, half is 1, third is 0.
    // ReadRevisionValue and SetTractInputs use the same mapping.
    optFullRev = new QRadioButton("1 (full revision or new)");
    optFullRev->setObjectName("optFullRev");
    optHalfRev = new QRadioButton("1/2");
    optHalfRev->setObjectName("optHalfRev");
    optThirdRev = new QRadioButton("1/3");
    optThirdRev->setObjectName("optThirdRev");
    optFullRev->setChecked(true);
    revisionColumn->addWidget(optFullRev);
    revisionColumn->addWidget(optHalfRev);
    revisionColumn->addWidget(optThirdRev);
    inputs->addWidget(revision);

    auto* commands = new QHBoxLayout;
    cmdAddTract = Button("Add", "cmdAddTract");
    cmdChangeTract = Button("Change", "cmdChangeTract");
    cmdRemTract = Button("Remove", "cmdRemTract");
    cmdPurgeTracts = Button("Purge", "cmdPurgeTracts");
    for (QPushButton* button : {cmdAddTract, cmdChangeTract, cmdRemTract, cmdPurgeTracts}) commands->addWidget(button);
    inputs->addLayout(commands);
    auto* more = new QHBoxLayout;
    cmdTractNarrative = Button("Narrative...", "cmdTractNarrative");
    cmdTractEvents = Button("ORMEK events", "cmdTractEvents");
    more->addWidget(cmdTractNarrative);
    more->addWidget(cmdTractEvents);
    more->addStretch(1);
    inputs->addLayout(more);
    inputs->addStretch(1);
    columns->addLayout(inputs, 2);

    connect(lstTractNames, &QListWidget::itemSelectionChanged, this, [this] { lstTractNames_Click(); });
    // A location change refills the watershed codes. Unlike the other handlers it does not begin a
    // user action, and InitTractTabInputs and SetTractInputs also call it directly.
    connect(cboTractLocation, &QComboBox::currentIndexChanged, this, [this] { cboTractLocation_Click(); });
    OnClicks(this, {{cmdAddTract, &FarmEditTractsTab::cmdAddTract_Click},
                    {cmdChangeTract, &FarmEditTractsTab::cmdChangeTract_Click},
                    {cmdRemTract, &FarmEditTractsTab::cmdRemTract_Click},
                    {cmdPurgeTracts, &FarmEditTractsTab::cmdPurgeTracts_Click},
                    {cmdTractNarrative, &FarmEditTractsTab::cmdTractNarrative_Click},
                    {cmdTractEvents, &FarmEditTractsTab::cmdTractEvents_Click}});
}

// Makes sure the farm has at least one tract, refills the list and resets the inputs to farm
// defaults. FillTractList leaves no row selected, so row 0 is then selected, which runs
// lstTractNames_Click and loads that tract over the defaults.
void FarmEditTractsTab::InitTractTab() {
    try {
        AddDefaultTractIfNeeded();
        FillTractList();
        InitTractTabInputs();
        if (lstTractNames->count() > 0 && SelectedRow(lstTractNames) < 0) lstTractNames->setCurrentRow(0);
    } catch (...) {
        Rethrow("frmFarmEdit.InitTractTab",
                "There was an unexpected error while initializing the tract data  edit area");
    }
}

// The default tract uses FSA number "0", the farm's location and watershed code, owner "none
// specified", and revision 2, which is full.
void FarmEditTractsTab::AddDefaultTractIfNeeded() {
    try {
        CFarm& farm = m_window.Plan().GetFarm();
        if (farm.GetNumTracts() == 0) {
            farm.AddTract(kDefaultTract, "0", farm.GetLocation(), farm.GetHupCode(), "none specified", 2);
        }
    } catch (...) {
        Rethrow("frmFarmEdit.AddDefaultTractIfNeeded",
                "There was a problem adding a default tract to the farm if needed");
    }
}

// The list is rebuilt with signals blocked so lstTractNames_Click does not run during the refill.
// Each tract's name is also stored under Qt::UserRole, which GetTractSelection reads.
void FarmEditTractsTab::FillTractList() {
    try {
        const QSignalBlocker blocker(lstTractNames);
        lstTractNames->clear();
        for (const CTract* tract : m_window.Plan().GetFarm().GetTracts()) {
            auto* item = new QListWidgetItem(QString::fromStdString(tract->GetTractName()));
            item->setData(Qt::UserRole, QString::fromStdString(tract->GetTractName()));
            lstTractNames->addItem(item);
        }
        lstTractNames->setCurrentRow(-1);
    } catch (...) {
        Rethrow("frmFarmEdit.FillTractList", "There was an unexpected error while refreshing the tract name list");
    }
}

// Clears the name and FSA number and selects the farm's location. It then calls
// cboTractLocation_Click directly, so the codes are refilled even when the selection leaves the
// index unchanged, before the farm's watershed code is written into the combo.
void FarmEditTractsTab::InitTractTabInputs() {
    try {
        edtTractName->clear();
        edtTractFSANo->setText("0");
        Globals::SelectComboboxItem(*cboTractLocation, m_window.ShownFarmLocation());
        cboTractLocation_Click();
        SetComboText(cboTractHupCode, m_window.ShownFarmHupCode());
    } catch (...) {
        Rethrow("frmFarmEdit.InitTractTabInputs",
                "There was an unexpected error while initializing the Tracts input screen");
    }
}

// The location is set and its codes refilled before the watershed code is set, so the code goes
// into a combo already listing that location's codes. Revision 0 checks 1/3, revision 1 checks
// 1/2, and any other value checks full.
void FarmEditTractsTab::SetTractInputs(const std::string& tractName, const std::string& fsaNo,
                                       const std::string& location, const std::string& hupCode,
                                       const std::string& landOwner, std::int16_t revisionValue) {
    try {
        SetText(edtTractName, tractName);
        SetText(edtTractFSANo, fsaNo);
        Globals::SelectComboboxItem(*cboTractLocation, location);
        cboTractLocation_Click();
        SetComboText(cboTractHupCode, hupCode);
        SetText(edtTractOwner, landOwner);
        (revisionValue == 0 ? optThirdRev : revisionValue == 1 ? optHalfRev : optFullRev)->setChecked(true);
    } catch (...) {
        Rethrow("frmFarmEdit.SetTractInputs", "There was an unexpected error while displaying tract data");
    }
}

// Returns false when no row is selected or the row's text is blank. The index is written either
// way, and -1 means no selection.
bool FarmEditTractsTab::GetTractSelection(std::string& tractName, int& index) const {
    index = SelectedRow(lstTractNames);
    if (index < 0) return false;
    QListWidgetItem* item = lstTractNames->item(index);
    if (!Globals::IsTextEntered(item->text().toStdString())) return false;
    tractName = item->data(Qt::UserRole).toString().toStdString();
    return true;
}

// The reverse of the mapping in SetTractInputs. Full (2) is returned when neither the third nor
// the half button is checked.
std::int16_t FarmEditTractsTab::ReadRevisionValue() const {
    if (optThirdRev->isChecked()) return 0;
    if (optHalfRev->isChecked()) return 1;
    return 2;
}

// Only the tract name is required. The FSA number, location, code and owner pass as entered.
void FarmEditTractsTab::ValidateTractInputs() {
    try {
        if (!Globals::IsTextEntered(LineText(edtTractName))) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.ValidateTractInputs", "The tract name must be specified.");
        }
    } catch (...) {
        Rethrow("frmFarmEdit.ValidateTractInputs",
                "There was an unexpected error while validating the entered tract data");
    }
}

// Revision starts at 2 before GetTractData fills it, so with no value stored it reads as full.
void FarmEditTractsTab::lstTractNames_Click() {
    g_logFile.BeginUserAction();
    try {
        std::string name;
        int index = -1;
        if (!GetTractSelection(name, index)) return;
        std::string fsaNo;
        std::string location;
        std::string hupCode;
        std::string owner;
        std::int16_t revision = 2;
        m_window.Plan().GetTractData(name, fsaNo, location, hupCode, owner, revision);
        SetTractInputs(name, fsaNo, location, hupCode, owner, revision);
    } catch (...) {
        PopError("frmFarmEdit.lstTractNames_Click");
    }
}

void FarmEditTractsTab::cboTractLocation_Click() {
    try {
        FillHupCodes(cboTractHupCode, Text(cboTractLocation));
    } catch (...) {
        PopError("frmFarmEdit.cboTractLocation_Click");
    }
}

// The watershed code is the edit text of the editable combo. After the list refresh no tract is
// selected.
void FarmEditTractsTab::cmdAddTract_Click() {
    g_logFile.BeginUserAction();
    try {
        ValidateTractInputs();
        m_window.Plan().AddTract(LineText(edtTractName), LineText(edtTractFSANo), Text(cboTractLocation),
                                 LineText(cboTractHupCode), LineText(edtTractOwner), ReadRevisionValue());
        FillTractList();
    } catch (...) {
        PopError("frmFarmEdit.cmdAddTract_Click");
    }
}

// Does nothing without a selection. The selected name finds the tract, and the name input may
// rename it, so the list is refreshed to show the new name.
void FarmEditTractsTab::cmdChangeTract_Click() {
    g_logFile.BeginUserAction();
    try {
        std::string name;
        int index = -1;
        if (!GetTractSelection(name, index)) return;
        ValidateTractInputs();
        m_window.Plan().SetTractData(name, LineText(edtTractName), LineText(edtTractFSANo), Text(cboTractLocation),
                                     LineText(cboTractHupCode), LineText(edtTractOwner), ReadRevisionValue());
        FillTractList();
    } catch (...) {
        PopError("frmFarmEdit.cmdChangeTract_Click");
    }
}

// Joins the field names, each followed by a comma and a space, between the fixed opening and
// closing text of the refusal.
std::string FarmEditTractsTab::FieldsUseTractMessage(const std::vector<std::string>& fieldNames) {
    std::string message = "Field(s) ";
    for (const std::string& name : fieldNames) message += name + ", ";
    return message + " use(s) this tract. The tract cannot be deleted.";
}

// Removal is refused, with the using fields named, when any field uses the tract. Otherwise the
// tract is removed from the farm and the list is refreshed.
void FarmEditTractsTab::cmdRemTract_Click() {
    g_logFile.BeginUserAction();
    try {
        std::string name;
        int index = -1;
        if (!GetTractSelection(name, index)) return;
        std::vector<std::string> fields;
        std::int32_t count = 0;
        m_window.Plan().GetFieldsInTract(name, fields, count);
        // The list is cut to the reported count, so only the fields counted are named.
        if (count > 0) {
            fields.resize(static_cast<std::size_t>(count));
            g_logFile.RaiseRunTimeError("frmFarmEdit.cmdRemTract_Click", FieldsUseTractMessage(fields));
        }
        m_window.Plan().GetFarm().RemoveTract(name);
        FillTractList();
    } catch (...) {
        PopError("frmFarmEdit.cmdRemTract_Click");
    }
}

// Confirmation comes first. Tracts with no fields are removed one by one, and tracts that fields
// use are kept while their field names are gathered across all tracts.
void FarmEditTractsTab::cmdPurgeTracts_Click() {
    g_logFile.BeginUserAction();
    try {
        if (!AskSure("This will remove all defined tracts. Are you sure?")) return;
        // Tracts that fields use stay, and their fields are named.
        std::vector<std::string> names;
        std::int32_t count = 0;
        m_window.Plan().GetTractNames(names, count);
        names.resize(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
        std::vector<std::string> fieldsInUse;
        for (const std::string& name : names) {
            std::vector<std::string> fields;
            std::int32_t numFields = 0;
            m_window.Plan().GetFieldsInTract(name, fields, numFields);
            if (numFields > 0) {
                fields.resize(static_cast<std::size_t>(numFields));
                fieldsInUse.insert(fieldsInUse.end(), fields.begin(), fields.end());
                continue;
            }
            m_window.Plan().RemoveTract(name);
        }
        // The list is refreshed before the error is raised, so tracts already removed are gone
        // from the list even when some remain.
        FillTractList();
        if (!fieldsInUse.empty()) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cmdPurgeTracts_Click", FieldsUseTractMessage(fieldsInUse));
        }
    } catch (...) {
        PopError("frmFarmEdit.cmdPurgeTracts_Click");
    }
}

// Requires a selected tract that exists in the farm. The narrative opener is optional, and nothing
// happens when it is unset.
void FarmEditTractsTab::cmdTractNarrative_Click() {
    g_logFile.BeginUserAction();
    try {
        std::string name;
        int index = -1;
        if (!GetTractSelection(name, index)) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cmdTractNarrative_Click",
                                        "A tract needs to be selected before editing a narrative.");
        }
        CTract* tract = m_window.Plan().GetFarm().GetTract(name);
        if (!tract) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cmdTractNarrative_Click",
                                        "There is no tract in the farm named " + name);
        }
        if (FarmEditWindow::GetOpeners().tractNarrative) FarmEditWindow::GetOpeners().tractNarrative(*tract);
    } catch (...) {
        ReportAndPop("frmFarmEdit.cmdTractNarrative_Click", "There was a problem editing a tract narrative", false);
    }
}

// Opens the events dialog for the selected tract, or with an empty name when none is selected.
// Nothing happens when no opener is set.
void FarmEditTractsTab::cmdTractEvents_Click() {
    g_logFile.BeginUserAction();
    try {
        std::string name;
        int index = -1;
        if (!GetTractSelection(name, index)) name.clear();
        if (FarmEditWindow::GetOpeners().tractEvents) FarmEditWindow::GetOpeners().tractEvents(name);
    } catch (...) {
        ReportAndPop("frmFarmEdit.cmdTractEvents_Click", "There was a problem showing the tract events dialog", false);
    }
}
