/*
 * Edits a field's historical biosolid applications on owned clones kept in m_apps, which stays in
 * date order and which lstBioApps mirrors row for row. SetupData copies the field's records dated
 * before its effective start. Form_Load then fills the year, season and digestion combos and the
 * list. Selecting a row loads that record into m_inputs and the inputs. Add and Change validate
 * the inputs, update m_apps, rebuild the list and reselect the current record while list clicks
 * are disabled. OK only sets the okayed flag, and Cancel asks before closing.
 */
#include "frmBioHist.h"

#include "EditorControls.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "refdata/Values.h"
#include "ui/common/FormHelpers.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace EditorControls;

namespace {

// Width of one list column in characters. The heading and every row are padded to the same stops,
// so they line up in the fixed-pitch font.
constexpr int kTabStop = 14;

// The row as the list shows it: each tab moves on to the next column.
QString ExpandTabs(const std::string& row) {
    // Each tab pads with spaces up to the next multiple of kTabStop and always adds at least one.
    // For example, after "Sp-2001" (7 characters) a tab adds 7 spaces to reach 14, while a tab at
    // column 14 jumps on to 28.
    std::string out;
    for (char c : row) {
        if (c == '\t') {
            do {
                out += ' ';
            } while (out.size() % kTabStop != 0);
        } else {
            out += c;
        }
    }
    return QString::fromStdString(out);
}

// Joins the captions with tabs and expands them the same way as the rows, so the heading sits on
// the same stops as the list below it.
QString Columns(std::initializer_list<const char*> captions) {
    std::string joined;
    bool first = true;
    for (const char* caption : captions) {
        if (!first) joined += '\t';
        joined += caption;
        first = false;
    }
    return ExpandTabs(joined);
}

}  // namespace

frmBioHist::frmBioHist(QWidget* parent) : QDialog(parent) {
    setObjectName("frmBioHist");
    setWindowTitle("Biosolid history");
    // Runs in the constructor so every control pointer is set before Form_Load or any handler can
    // use it.
    BuildWindow();
}

frmBioHist::~frmBioHist() = default;

void frmBioHist::BuildWindow() {
    auto* top = new QVBoxLayout(this);
    // An equal-width font is needed, because the tab expansion counts characters, not pixels.
    QFont fixed("Courier");
    fixed.setStyleHint(QFont::TypeWriter);
    auto* heading = NewLabel(this, nullptr, "");
    heading->setFont(fixed);
    heading->setText(Columns({"date", "dry tons/ac", "TKN", "NH4-N", "NO3", "digest. type"}));
    lstBioApps = Named(new QListWidget(this), "lstBioApps");
    lstBioApps->setFont(fixed);
    lstBioApps->setAccessibleName("Historical biosolid applications");
    // Room for five full columns of kTabStop characters plus 20 for the last column, measured with
    // the wide letter W.
    const int rowWidth = QFontMetrics(fixed).horizontalAdvance(QString(5 * kTabStop + 20, 'W'));
    lstBioApps->setMinimumWidth(rowWidth);
    // Tall enough for eight rows of the fixed font.
    lstBioApps->setMinimumHeight(QFontMetrics(fixed).height() * 8);
    top->addWidget(heading);
    top->addWidget(lstBioApps, 1);

    auto* grid = new QGridLayout;
    cboYear = Named(new QComboBox(this), "cboYear");
    cboSeason = Named(new QComboBox(this), "cboSeason");
    cboSeason->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    edtDryTonsPerAcre = NewEdit(this, "edtDryTonsPerAcre", "999999.99");
    cboDigestType = Named(new QComboBox(this), "cboDigestType");
    cboDigestType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    edtTKN = NewEdit(this, "edtTKN", "999999");
    edtNH4mN = NewEdit(this, "edtNH4mN", "999999");
    edtNO3 = NewEdit(this, "edtNO3", "999999");
    grid->addWidget(Caption(this, "&Year:", cboYear), 0, 0);
    grid->addWidget(cboYear, 0, 1);
    grid->addWidget(Caption(this, "&Season:", cboSeason), 0, 2);
    grid->addWidget(cboSeason, 0, 3);
    grid->addWidget(Caption(this, "dry &tons/ac:", edtDryTonsPerAcre), 1, 0);
    grid->addWidget(edtDryTonsPerAcre, 1, 1);
    grid->addWidget(Caption(this, "&digest. type:", cboDigestType), 1, 2);
    grid->addWidget(cboDigestType, 1, 3);
    int column = 0;
    auto* analysis = new QHBoxLayout;
    for (const auto& [caption, edit] :
         {std::pair<const char*, QLineEdit*>{"T&KN:", edtTKN}, {"&NH4-N:", edtNH4mN}, {"N&O3:", edtNO3}}) {
        analysis->addWidget(Caption(this, caption, edit));
        analysis->addWidget(edit);
        analysis->addWidget(NewLabel(this, nullptr, "ppm"));
        analysis->addSpacing(8);
        ++column;
    }
    analysis->addStretch();
    grid->addLayout(analysis, 2, 0, 1, 5);
    grid->setColumnStretch(4, 1);
    top->addLayout(grid);

    auto* listButtons = new QHBoxLayout;
    cmdAdd = NewButton(this, "cmdAdd", "&Add");
    cmdChange = NewButton(this, "cmdChange", "&Change");
    cmdRemove = NewButton(this, "cmdRemove", "&Remove");
    cmdPurge = NewButton(this, "cmdPurge", "&Purge");
    for (QPushButton* button : {cmdAdd, cmdChange, cmdRemove, cmdPurge}) listButtons->addWidget(button);
    listButtons->addStretch();
    top->addLayout(listButtons);

    auto* buttons = new QDialogButtonBox(this);
    cmdOK = Named(buttons->addButton("OK", QDialogButtonBox::AcceptRole), "cmdOK");
    cmdCancel = Named(buttons->addButton("Cancel", QDialogButtonBox::RejectRole), "cmdCancel");
    top->addWidget(buttons);
    SetUpButtons(*this, cmdOK, cmdCancel);

    // The handler runs only when the current row is also selected, so a change that leaves no
    // selected current row does nothing.
    connect(lstBioApps, &QListWidget::itemSelectionChanged, this, [this] {
        const QListWidgetItem* item = lstBioApps->currentItem();
        if (item != nullptr && item->isSelected()) lstBioApps_Click();
    });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdChange, &QPushButton::clicked, this, [this] { cmdChange_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(cmdPurge, &QPushButton::clicked, this, [this] { cmdPurge_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// Focuses the offending input first and then raises, which ends validation at the first refused
// input.
void frmBioHist::Refuse(QWidget* input, const std::string& message) {
    input->setFocus();
    g_logFile.RaiseRunTimeError("frmBioHist.ValidateInputs", message);
}

std::string frmBioHist::RowText(int row) const {
    const QListWidgetItem* item = lstBioApps->item(row);
    // Returns the tab-separated text kept under kRowTextRole, not the expanded display text. An
    // out-of-range row gives an empty string.
    return item ? item->data(kRowTextRole).toString().toStdString() : std::string();
}

// Setup and load.

void frmBioHist::SetupData(const CField& field) {
    try {
        m_fieldName = field.GetFieldAndTractName();
        field.GetEffectiveStartDate(m_startYear, m_startSeason);
        m_apps.clear();
        // Cleared together with m_apps, since any earlier pointer would refer to a destroyed
        // record.
        m_curApp = nullptr;
        for (const auto& app : field.GetHistBioApps()) {
            std::int32_t year = 0;
            std::string season;
            app->GetDate(year, season);
            // Only records dated strictly before the effective start are kept, and each is cloned,
            // so the dialog's edits never reach the field's own objects.
            if (Globals::CompareDates(year, season, Globals::kDateLess, m_startYear, m_startSeason)) {
                m_apps.push_back(app->Clone());
            }
        }
    } catch (...) {
        Rethrow("frmBioHist.SetupData", "Failed setting up biosolid history edit dialog");
    }
}

void frmBioHist::Form_Load() {
    Act("frmBioHist.Form_Load", "Failed loading the dialog", [this] {
        // Reset on every load, so an earlier OK does not carry over and list clicks start enabled.
        m_okayed = false;
        m_listClicksEnabled = true;
        FillYearCombo();
        FillSeasonCombo();
        FillDigestionTypeCombo();
        FillAppList();
        // Selecting the first row fires itemSelectionChanged, and the connected handler loads that
        // record into the inputs.
        if (lstBioApps->count() > 0) lstBioApps->setCurrentRow(0);
        setWindowTitle(QString::fromStdString("Biosolid history for " + m_fieldName));
    });
}

void frmBioHist::FillYearCombo() {
    std::vector<std::string> years;
    // Years run from 1995 up to and including the start year. A start year before 1995 leaves the
    // combo empty.
    for (std::int32_t year = 1995; year <= m_startYear; ++year) years.push_back(std::to_string(year));
    FillCombo(cboYear, years);
}

void frmBioHist::FillSeasonCombo() { FillCombo(cboSeason, {"Spring", "Summer", "Fall", "Winter"}); }

void frmBioHist::FillDigestionTypeCombo() {
    try {
        std::vector<std::string> types;
        std::int32_t count = 0;
        Values::GetBiosolidDigestionTypes(types, count);
        // The list is cut or padded to the reported count. A negative count gives an empty combo.
        types.resize(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
        FillCombo(cboDigestType, types);
    } catch (...) {
        Rethrow("frmBioHist.FillDigestionTypeCombo", "Failed filling the digestion type combobox");
    }
}

void frmBioHist::FillAppList() {
    try {
        // Signals are blocked so clearing and refilling do not run the list handler. m_curApp is
        // left as it is.
        const QSignalBlocker block(lstBioApps);
        lstBioApps->clear();
        for (const auto& app : m_apps) {
            const std::string row = BuildListRow(*app);
            auto* item = new QListWidgetItem(ExpandTabs(row));
            // The raw row with its tabs is kept for RowText, while the item shows the expanded
            // form.
            item->setData(kRowTextRole, QString::fromStdString(row));
            lstBioApps->addItem(item);
        }
        // No row is current afterwards, so callers choose the selection themselves.
        lstBioApps->setCurrentRow(-1);
    } catch (...) {
        Rethrow("frmBioHist.FillAppList", "Failed updating the applications listbox");
    }
}

std::string frmBioHist::BuildListRow(const CHistBioApp& app) {
    try {
        std::int32_t year = 0;
        std::string season;
        double dryTons = 0;
        double tkn = 0;
        double nh4 = 0;
        double no3 = 0;
        std::string type;
        app.GetData(year, season, dryTons, tkn, nh4, no3, type);
        // The columns follow the heading: date, dry tons, TKN, NH4-N, NO3 and the digestion type
        // cut to 18 characters, joined by tabs for ExpandTabs.
        return TextFormat::Format(DateAbbrev(year, season), "!@@@@@@@") + "\t" + TextFormat::Format(dryTons, "##0.0#") +
               "\t" + TextFormat::Format(tkn, "####0") + "\t" + TextFormat::Format(nh4, "####0") + "\t" +
               TextFormat::Format(no3, "####0") + "\t" + TextFormat::Format(type.substr(0, 18), "!@@@@@@@@@@@@@@@@@@");
    } catch (...) {
        Rethrow("frmBioHist.BuildListRow", "Failed building a listbox row");
    }
}

std::string frmBioHist::DateAbbrev(std::int32_t year, const std::string& season) {
    // Any season other than Spring, Summer or Fall is shown as "Wi".
    const char* abbrev = season == "Spring" ? "Sp" : season == "Summer" ? "Su" : season == "Fall" ? "Fa" : "Wi";
    return std::string(abbrev) + "-" + std::to_string(year);
}

// Selection.

void frmBioHist::ShowSelectedAppInInputs() {
    // Fills the inputs from m_inputs, not from a record, so callers must load m_inputs first.
    Globals::SelectComboboxItem(*cboYear, std::to_string(m_inputs.year));
    Globals::SelectComboboxItem(*cboSeason, m_inputs.season);
    Show(edtDryTonsPerAcre, m_inputs.dryTonsPerAcre, "#####0.##");
    Globals::SelectComboboxItem(*cboDigestType, m_inputs.digestionType);
    Show(edtTKN, m_inputs.tkn, "#####0");
    Show(edtNH4mN, m_inputs.nh4mN, "#####0");
    Show(edtNO3, m_inputs.no3, "#####0");
}

void frmBioHist::SelectAppFromListRow() {
    try {
        const int row = lstBioApps->currentRow();
        // With no current selected row, m_curApp is cleared, and Change and Remove then refuse to
        // act.
        if (row < 0 || !lstBioApps->item(row)->isSelected()) {
            m_curApp = nullptr;
            return;
        }
        // The row index is the index in m_apps, because FillAppList adds one item per record in
        // order. This check catches a list out of step with the records.
        if (static_cast<int>(m_apps.size()) < row + 1) {
            g_logFile.RaiseRunTimeError("frmBioHist.SelectAppFromListRow",
                                        "There is no application matching row " + std::to_string(row));
        }
        m_curApp = m_apps[static_cast<std::size_t>(row)].get();
        m_curApp->GetData(m_inputs.year, m_inputs.season, m_inputs.dryTonsPerAcre, m_inputs.tkn, m_inputs.nh4mN,
                          m_inputs.no3, m_inputs.digestionType);
        ShowSelectedAppInInputs();
    } catch (...) {
        Rethrow("frmBioHist.SelectAppFromListRow", "Failed selecting a historical biosolid application from the list");
    }
}

void frmBioHist::SelectRowMatchingCurApp() {
    std::int32_t year = 0;
    std::string season;
    if (m_curApp != nullptr) m_curApp->GetDate(year, season);
    // Built before the try so the catch can name the same date.
    const std::string date = season + "-" + std::to_string(year);
    try {
        // A null m_curApp gives -1 and so the error.
        const std::int32_t position = m_curApp ? LocateBioApp(year, season) : -1;
        if (position < 0)
            g_logFile.RaiseRunTimeError("frmBioHist.SelectRowMatchingCurApp", "Failed to find the app from " + date);
        // Clicks are disabled while the row is set, so the handler does not reload the inputs from
        // the record. LocateBioApp is 1-based, hence position - 1.
        m_listClicksEnabled = false;
        lstBioApps->setCurrentRow(position - 1);
        m_listClicksEnabled = true;
    } catch (...) {
        // Restored on failure too; otherwise every later list click would be ignored.
        m_listClicksEnabled = true;
        Rethrow("frmBioHist.SelectRowMatchingCurApp", "Failed to find the app from " + date);
    }
}

void frmBioHist::lstBioApps_Click() {
    // Skips the reload while SelectRowMatchingCurApp moves the selection.
    if (!m_listClicksEnabled) return;
    Act(
        "frmBioHist.lstBioApps_Click", "Failed selecting biosolid application from list",
        [this] { SelectAppFromListRow(); }, true);
}

// The collection.

frmBioHist::Inputs frmBioHist::ValidateInputs() {
    // Refuse raises, so the checks run in this order and stop at the first failure, which also
    // gets the focus.
    if (cboYear->currentIndex() < 0) Refuse(cboYear, "A year must be selected");
    if (cboSeason->currentIndex() < 0) Refuse(cboSeason, "A season must be selected");
    const std::int32_t year = TextFormat::TextToLong(Text(cboYear));
    const std::string season = Text(cboSeason);
    // The same strictly-before rule SetupData applies, so no record can be dated on or after the
    // start.
    if (!Globals::CompareDates(year, season, Globals::kDateLess, m_startYear, m_startSeason)) {
        Refuse(cboYear, "Historical applications on this field must be dated before: " + m_startSeason + "-" +
                            std::to_string(m_startYear));
    }
    if (!Globals::IsNonNegativeNumber(Text(edtDryTonsPerAcre))) {
        Refuse(edtDryTonsPerAcre, "Dry tons per acre must be a number >= 0");
    }
    if (cboDigestType->currentIndex() < 0) Refuse(cboDigestType, "A digestion type must be selected");
    if (!Globals::IsNonNegativeNumber(Text(edtTKN))) Refuse(edtTKN, "TKN must be a number >= 0");
    if (!Globals::IsNonNegativeNumber(Text(edtNH4mN))) Refuse(edtNH4mN, "NH4-N must be a numberr >= 0");
    if (!Globals::IsNonNegativeNumber(Text(edtNO3))) Refuse(edtNO3, "NO3 must be a numberr >= 0");
    Inputs inputs;
    inputs.year = year;
    inputs.season = season;
    inputs.dryTonsPerAcre = Number(edtDryTonsPerAcre);
    inputs.digestionType = Text(cboDigestType);
    inputs.tkn = Number(edtTKN);
    inputs.nh4mN = Number(edtNH4mN);
    inputs.no3 = Number(edtNO3);
    // Kept in m_inputs as well as returned.
    m_inputs = inputs;
    return inputs;
}

CHistBioApp* frmBioHist::GetBioApp(std::int32_t year, const std::string& season) const {
    for (const auto& app : m_apps) {
        std::int32_t appYear = 0;
        std::string appSeason;
        app->GetDate(appYear, appSeason);
        // First record with exactly this year and season.
        if (appYear == year && appSeason == season) return app.get();
    }
    return nullptr;
}

bool frmBioHist::IsDateOpen(std::int32_t year, const std::string& season) const {
    return GetBioApp(year, season) == nullptr;
}

std::int32_t frmBioHist::LocateBioApp(std::int32_t year, const std::string& season) const {
    for (std::size_t i = 0; i < m_apps.size(); ++i) {
        std::int32_t appYear = 0;
        std::string appSeason;
        m_apps[i]->GetDate(appYear, appSeason);
        if (appSeason == season && appYear == year) return static_cast<std::int32_t>(i) + 1;
    }
    return -1;
}

void frmBioHist::AddApplication(std::unique_ptr<CHistBioApp> app) {
    try {
        std::int32_t year = 0;
        std::string season;
        app->GetDate(year, season);
        // Inserts before the first record dated later than the new one, so m_apps stays in date
        // order and a record with an equal date goes after the existing ones. The loop returns
        // right after the insert because the insert invalidates the iterator.
        for (auto it = m_apps.begin(); it != m_apps.end(); ++it) {
            std::int32_t otherYear = 0;
            std::string otherSeason;
            (*it)->GetDate(otherYear, otherSeason);
            if (Globals::CompareDates(year, season, Globals::kDateLess, otherYear, otherSeason)) {
                m_apps.insert(it, std::move(app));
                return;
            }
        }
        m_apps.push_back(std::move(app));
    } catch (...) {
        Rethrow("frmBioHist.AddApplication", "Failed adding a historical biosolid application");
    }
}

void frmBioHist::SortAppList() {
    try {
        // Moves the records out and re-adds each through AddApplication, an insertion sort needed
        // once Change has altered a date. Only the owning pointers move, so m_curApp still points
        // at its record.
        CField::HistBioAppList previous = std::move(m_apps);
        // A moved-from vector is valid but unspecified, so it is cleared before refilling.
        m_apps.clear();
        for (auto& app : previous) AddApplication(std::move(app));
    } catch (...) {
        Rethrow("frmBioHist.SortAppList", "Failed while sorting historical application list");
    }
}

// Commands.

void frmBioHist::cmdAdd_Click() {
    Act("frmBioHist.cmdAdd_Click", "Failed adding historical biosolid application", [this] {
        const Inputs in = ValidateInputs();
        // A date already in use is refused, so each date holds at most one record.
        if (!IsDateOpen(in.year, in.season)) Refuse(cboYear, "There is already historical biosolid data at this date");
        auto app = std::make_unique<CHistBioApp>();
        app->SetData(in.year, in.season, in.dryTonsPerAcre, in.tkn, in.nh4mN, in.no3, in.digestionType);
        // Taken before the move. The record keeps its address once m_apps owns it.
        m_curApp = app.get();
        AddApplication(std::move(app));
        FillAppList();
        // Reselects the new record without reloading the inputs from it.
        SelectRowMatchingCurApp();
    });
}

void frmBioHist::cmdChange_Click() {
    Act("frmBioHist.cmdChange_Click", "Failed changing the biosolid application", [this] {
        if (m_curApp == nullptr) {
            g_logFile.RaiseRunTimeError("frmBioHist.cmdChange_Click", "An application must be selected to change it");
        }
        const Inputs in = ValidateInputs();
        std::int32_t year = 0;
        std::string season;
        m_curApp->GetDate(year, season);
        // The date check runs only when the date changes; otherwise the record's own date would
        // count as taken.
        if ((in.year != year || in.season != season) && !IsDateOpen(in.year, in.season)) {
            Refuse(cboYear, "There is already historical biosolid data at this date");
        }
        m_curApp->SetData(in.year, in.season, in.dryTonsPerAcre, in.tkn, in.nh4mN, in.no3, in.digestionType);
        // Re-sorted because the new date may belong elsewhere in the order.
        SortAppList();
        FillAppList();
        SelectRowMatchingCurApp();
    });
}

void frmBioHist::cmdRemove_Click() {
    Act("frmBioHist.cmdRemove_Click", "Failed removing application", [this] {
        if (m_curApp == nullptr) {
            g_logFile.RaiseRunTimeError("frmBioHist.cmdRemove_Click", "An application must be selected to remove it.");
        }
        std::int32_t year = 0;
        std::string season;
        m_curApp->GetDate(year, season);
        const std::int32_t position = LocateBioApp(year, season);
        if (position < 0) {
            g_logFile.RaiseRunTimeError("frmBioHist.cmdRemove_Click", "Could not find application to remove it.");
        }
        // LocateBioApp is 1-based, so position - 1 is the vector index.
        m_apps.erase(m_apps.begin() + (position - 1));
        // Cleared because its record has just been destroyed.
        m_curApp = nullptr;
        FillAppList();
        // Selecting the first remaining row loads it through the list handler.
        if (lstBioApps->count() > 0) lstBioApps->setCurrentRow(0);
    });
}

void frmBioHist::cmdPurge_Click() {
    Act("frmBioHist.cmdPurge_Click", "Failed purging applications", [this] {
        // Empties the list but leaves the inputs showing what they had.
        m_apps.clear();
        m_curApp = nullptr;
        FillAppList();
    });
}

void frmBioHist::cmdOK_Click() {
    // OK takes the list as it stands, without validating the inputs, and GetUserOkayed then
    // reports true.
    m_okayed = true;
    accept();
}

void frmBioHist::reject() { cmdCancel_Click(); }

void frmBioHist::cmdCancel_Click() {
    Act("frmBioHist.cmdCancel_Click", "Failed cancelling out of screen", [this] {
        // If the user declines, the dialog stays open with its edits.
        if (!ConfirmCancel()) return;
        m_okayed = false;
        QDialog::reject();
    });
}
