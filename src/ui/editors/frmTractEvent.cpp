/*
 * Edits each tract's event history and its two planner affiliations on working copies, and writes
 * them back only on OK. InitTractData copies each tract's events and affiliations into m_records.
 * The combos and the list then change only the record at m_curTractIndex, which cboTract selects.
 * OK writes every record back as cloned events. Cancel, Esc and the close box discard the copies
 * once ConfirmCancel agrees. ShowModal sets the first tract's name before Form_Load, which fills
 * the fixed lists before InitTractData, so selecting a tract has items to select.
 */
#include "frmTractEvent.h"

#include "EditorControls.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "plan/Farm.h"
#include "plan/Plan.h"
#include "ui/common/FormHelpers.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace EditorControls;

namespace {

// The same choices fill both affiliation combos.
constexpr const char* kAffiliations[] = {"District", "ZEQ", "ORMEK", "NRCS", "Private/Other"};
// The action names offered in cboAction and stored as the text of each event.
constexpr const char* kActions[] = {"Site visit",
                                    "KOVIR initiated",
                                    "KOVIR completed",
                                    "Operator signed KOVIR",
                                    "Land owner signed KOVIR",
                                    "Technical Review Committee approved KOVIR",
                                    "SWCD Board approved KOVIR",
                                    "Revision initiated",
                                    "Revision developed",
                                    "Operator signed revision",
                                    "Land owner signed revision",
                                    "Technical Review Committee approved revision",
                                    "SWCD Board approved revision"};

// The combo widens to fit its longest item.
QComboBox* NewList(QWidget* parent, const char* name) {
    auto* combo = Named(new QComboBox(parent), name);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

}  // namespace

// Builds the controls only; the lists are filled in Form_Load.
frmTractEvent::frmTractEvent(CPlan& plan, QWidget* parent) : QDialog(parent), m_plan(plan) {
    setObjectName("frmTractEvent");
    setWindowTitle("Edit Tract Events");

    auto* top = new QVBoxLayout(this);
    auto* tractRow = new QHBoxLayout;
    cboTract = NewList(this, "cboTract");
    cboTract->setMinimumContentsLength(16);
    tractRow->addWidget(Caption(this, "&Tract:", cboTract));
    tractRow->addWidget(cboTract);
    tractRow->addStretch();
    top->addLayout(tractRow);

    auto* affiliations = new QGroupBox("Planner Affiliations", this);
    auto* affGrid = new QGridLayout(affiliations);
    cboNutrientAffiliation = NewList(affiliations, "cboNutrientAffiliation");
    cboSoilLossAffiliation = NewList(affiliations, "cboSoilLossAffiliation");
    affGrid->addWidget(Caption(affiliations, "&Nutrient Management Plan:", cboNutrientAffiliation), 0, 0);
    affGrid->addWidget(cboNutrientAffiliation, 0, 1);
    affGrid->addWidget(Caption(affiliations, "&Soil Loss Estimation:", cboSoilLossAffiliation), 1, 0);
    affGrid->addWidget(cboSoilLossAffiliation, 1, 1);
    affGrid->setColumnStretch(2, 1);
    top->addWidget(affiliations);

    auto* history = new QGroupBox("Event History", this);
    auto* histLayout = new QVBoxLayout(history);
    lstActions = Named(new QListWidget(history), "lstActions");
    histLayout->addWidget(Caption(history, "Action -> &date", lstActions));
    histLayout->addWidget(lstActions, 1);
    auto* entry = new QGridLayout;
    cboAction = NewList(history, "cboAction");
    cboMonth = NewList(history, "cboMonth");
    cboDay = NewList(history, "cboDay");
    cboYear = NewList(history, "cboYear");
    entry->addWidget(Caption(history, "A&ction:", cboAction), 0, 0);
    entry->addWidget(cboAction, 0, 1, 1, 4);
    entry->addWidget(Caption(history, "Action Dat&e:", cboMonth), 1, 0);
    entry->addWidget(cboMonth, 1, 1);
    entry->addWidget(cboDay, 1, 2);
    entry->addWidget(cboYear, 1, 3);
    cboMonth->setAccessibleName("mo");
    cboDay->setAccessibleName("day");
    cboYear->setAccessibleName("yr");
    entry->addWidget(NewLabel(history, nullptr, "mo"), 2, 1, Qt::AlignHCenter);
    entry->addWidget(NewLabel(history, nullptr, "day"), 2, 2, Qt::AlignHCenter);
    entry->addWidget(NewLabel(history, nullptr, "yr"), 2, 3, Qt::AlignHCenter);
    entry->setColumnStretch(4, 1);
    histLayout->addLayout(entry);
    auto* commands = new QHBoxLayout;
    cmdAdd = NewButton(history, "cmdAdd", "&Add Action");
    cmdRemove = NewButton(history, "cmdRemove", "&Remove Action");
    commands->addStretch();
    commands->addWidget(cmdAdd);
    commands->addWidget(cmdRemove);
    histLayout->addLayout(commands);
    top->addWidget(history, 1);

    auto* buttons = new QDialogButtonBox(this);
    cmdOk = Named(buttons->addButton("OK", QDialogButtonBox::AcceptRole), "cmdOk");
    cmdCancel = Named(buttons->addButton("Cancel", QDialogButtonBox::RejectRole), "cmdCancel");
    top->addWidget(buttons);
    SetUpButtons(*this, cmdOk, cmdCancel);

    // currentIndexChanged also fires while the combos are filled and selected during loading. The
    // handlers guard against empty text and against having no tract.
    connect(cboTract, &QComboBox::currentIndexChanged, this, [this] { cboTract_Click(); });
    connect(cboNutrientAffiliation, &QComboBox::currentIndexChanged, this, [this] { cboNutrientAffiliation_Click(); });
    connect(cboSoilLossAffiliation, &QComboBox::currentIndexChanged, this, [this] { cboSoilLossAffiliation_Click(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmTractEvent::ShowModal(CPlan& plan, const std::string& initTractName, QWidget* parent) {
    frmTractEvent dialog(plan, parent);
    // Set before Form_Load because InitTractData reads it.
    dialog.SetInitTractName(initTractName);
    dialog.Form_Load();
    dialog.exec();
}

std::string frmTractEvent::FormatEventRow(const CTractEvent& event) {
    std::string action;
    std::int16_t month = 0;
    std::int16_t day = 0;
    std::int16_t year = 0;
    event.GetData(action, month, day, year);
    // Example: "Site visit" on 3/7/2004 becomes "Site visit->3/7/2004", with no zero padding.
    return action + "->" + std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
}

void frmTractEvent::Form_Load() {
    Act("frmTractEvent.Form_Load", "There was a problem loading the tract event editing dialog", [this] {
        // The affiliation and date combos are filled before InitTractData. Selecting the first
        // tract selects items in the affiliation combos, so those items must already exist.
        std::vector<std::string> affiliations(std::begin(kAffiliations), std::end(kAffiliations));
        FillCombo(cboNutrientAffiliation, affiliations);
        FillCombo(cboSoilLossAffiliation, affiliations);
        FillCombo(cboAction, std::vector<std::string>(std::begin(kActions), std::end(kActions)));
        cboAction->setCurrentIndex(0);
        std::vector<std::string> months;
        std::vector<std::string> days;
        std::vector<std::string> years;
        for (int m = 1; m <= 12; ++m) months.push_back(std::to_string(m));
        // Days 1 to 31 are offered whatever month is chosen.
        for (int d = 1; d <= 31; ++d) days.push_back(std::to_string(d));
        for (int y = 1998; y <= 2050; ++y) years.push_back(std::to_string(y));
        FillCombo(cboMonth, months);
        FillCombo(cboDay, days);
        FillCombo(cboYear, years);
        // The date starts at 1/1/1998.
        for (QComboBox* combo : {cboMonth, cboDay, cboYear}) combo->setCurrentIndex(0);
        InitTractData();
    });
}

void frmTractEvent::InitTractData() {
    try {
        m_records.clear();
        // Reset before cboTract is refilled, so nothing is edited until a tract is selected again.
        m_curTractIndex = -1;
        std::vector<std::string> names;
        for (CTract* tract : m_plan.GetFarm().GetTracts()) {
            TractRecord record;
            record.tract = tract;
            record.events = tract->GetCopyOfEventCollection();
            tract->GetAffiliations(record.nutrientAffiliation, record.soilLossAffiliation);
            names.push_back(tract->GetTractName());
            m_records.push_back(std::move(record));
        }
        // The records are complete before this fill, because the selection it triggers looks the
        // name up in m_records.
        FillCombo(cboTract, names);
        // The given name is selected if present. Otherwise the first tract is selected, and with
        // no tracts the index stays -1, so Add does nothing.
        if (!m_initTractName.empty()) {
            Globals::SelectComboboxItem(*cboTract, m_initTractName);
        } else if (cboTract->count() > 0) {
            cboTract->setCurrentIndex(0);
        }
    } catch (...) {
        Rethrow("frmTractEvent.InitTractData", "There was a problem initializing the dialog");
    }
}

void frmTractEvent::cboTract_Click() {
    // Read outside Act so the error sentence can name the tract. An empty name, as on a cleared
    // combo, selects nothing.
    const std::string name = Text(cboTract);
    Act("frmTractEvent.cboTract_Click", ("There was a problem selecting tract " + name).c_str(), [this, &name] {
        if (!name.empty()) SelectTract(name);
    });
}

void frmTractEvent::SelectTract(const std::string& name) {
    try {
        const int index = FindTractIndex(name);
        if (index < 0) {
            g_logFile.RaiseRunTimeError("frmTractEvent.SelectTract", "There is no record matching tract " + name);
        }
        // Set before both refreshes, which read it.
        m_curTractIndex = index;
        RefreshAffilations();
        RefreshEventList();
    } catch (...) {
        Rethrow("frmTractEvent.SelectTract", "There was a problem selecting tract " + name);
    }
}

int frmTractEvent::FindTractIndex(const std::string& name) const {
    try {
        for (std::size_t i = 0; i < m_records.size(); ++i) {
            // Compares names in record order, so with duplicate names the first record wins.
            if (m_records[i].tract->GetTractName() == name) return static_cast<int>(i);
        }
        return -1;
    } catch (...) {
        Rethrow("frmTractEvent.FindTractIndex", "There was a problem finding the record for " + name);
    }
}

void frmTractEvent::RefreshAffilations() {
    try {
        // at() throws for -1, and that error is rethrown with context below.
        const TractRecord& record = m_records.at(static_cast<std::size_t>(m_curTractIndex));
        // Copies: selecting runs the handlers, which store into the record.
        const std::string nutrient = record.nutrientAffiliation;
        const std::string soilLoss = record.soilLossAffiliation;
        Globals::SelectComboboxItem(*cboNutrientAffiliation, nutrient);
        Globals::SelectComboboxItem(*cboSoilLossAffiliation, soilLoss);
    } catch (...) {
        Rethrow("frmTractEvent.RefreshAffilations", "There was a problem refreshing the planner affiliations");
    }
}

void frmTractEvent::RefreshEventList() {
    lstActions->clear();
    // Row i of the list is always events[i], which cmdRemove_Click relies on.
    if (m_curTractIndex < 0) return;
    for (const auto& event : m_records[static_cast<std::size_t>(m_curTractIndex)].events) {
        lstActions->addItem(QString::fromStdString(FormatEventRow(*event)));
    }
}

void frmTractEvent::cboNutrientAffiliation_Click() {
    Act("frmTractEvent.cboNutrientAffiliation_Click", "There was a problem setting the nutrient planner affiliation",
        [this] {
            const std::string text = Text(cboNutrientAffiliation);
            // Skips empty text from a cleared combo and changes made while no tract is selected.
            if (!text.empty() && m_curTractIndex >= 0) {
                m_records[static_cast<std::size_t>(m_curTractIndex)].nutrientAffiliation = text;
            }
        });
}

void frmTractEvent::cboSoilLossAffiliation_Click() {
    Act("frmTractEvent.cboSoilLossAffiliation_Click", "There was a problem setting the soil loss affiliation", [this] {
        const std::string text = Text(cboSoilLossAffiliation);
        if (!text.empty() && m_curTractIndex >= 0) {
            m_records[static_cast<std::size_t>(m_curTractIndex)].soilLossAffiliation = text;
        }
    });
}

void frmTractEvent::AddEventToCurRecord(std::unique_ptr<CTractEvent> event) {
    try {
        TractEventList& events = m_records.at(static_cast<std::size_t>(m_curTractIndex)).events;
        const TextFormat::CalendarDate date = event->GetDate();
        auto later = events.begin();
        while (later != events.end() && !(date < (*later)->GetDate())) ++later;
        events.insert(later, std::move(event));
    } catch (...) {
        Rethrow("frmTractEvent.AddEventToCurRecord", "There was a problem adding a new event");
    }
}

void frmTractEvent::cmdAdd_Click() {
    Act("frmTractEvent.cmdAdd_Click", "There was a problem adding an event", [this] {
        if (m_curTractIndex < 0) return;
        auto event = std::make_unique<CTractEvent>();
        // The combo texts are the numbers shown, so toInt gives the month, day and year directly.
        event->SetData(Text(cboAction), static_cast<std::int16_t>(cboMonth->currentText().toInt()),
                       static_cast<std::int16_t>(cboDay->currentText().toInt()),
                       static_cast<std::int16_t>(cboYear->currentText().toInt()));
        AddEventToCurRecord(std::move(event));
        RefreshEventList();
    });
}

void frmTractEvent::cmdRemove_Click() {
    Act("frmTractEvent.cmdRemove_Click", "There was a problem removing the event", [this] {
        const int row = lstActions->currentRow();
        // Needs a selected, non-empty row and a selected tract; otherwise the click does nothing.
        if (row < 0 || m_curTractIndex < 0 || !lstActions->item(row)->isSelected() ||
            lstActions->item(row)->text().isEmpty()) {
            return;
        }
        TractEventList& events = m_records[static_cast<std::size_t>(m_curTractIndex)].events;
        // The list mirrors events, so the list row is the index into events.
        events.erase(events.begin() + row);
        RefreshEventList();
    });
}

void frmTractEvent::cmdOk_Click() {
    Act("frmTractEvent.cmdOk_Click", "There was a problem commiting the event changes", [this] {
        for (TractRecord& record : m_records) {
            // Every record is written, changed or not.
            record.tract->SetAffiliations(record.nutrientAffiliation, record.soilLossAffiliation);
            TractEventList copy;
            // Clones, so each tract owns events separate from the working copies that go away with
            // the dialog.
            for (const auto& event : record.events) copy.push_back(event->Clone());
            record.tract->ReplaceEventCollection(std::move(copy));
        }
        // Reached only after every tract was written. A failure part-way keeps the dialog open,
        // and the tracts written before it keep their new data.
        accept();
    });
}

// Esc and the close box also ask before closing.
void frmTractEvent::reject() { cmdCancel_Click(); }

void frmTractEvent::cmdCancel_Click() {
    Act("frmTractEvent.cmdCancel_Click", "Failed cancelling out of window", [this] {
        // The dialog closes only when ConfirmCancel returns true; the tracts are never touched on
        // this path.
        if (ConfirmCancel()) QDialog::reject();
    });
}
