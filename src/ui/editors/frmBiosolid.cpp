/*
 * Edits the farm's biosolids in place: each Add, Modify and Remove goes straight to the farm.
 * Form_Load first keeps a copy of the whole collection so Cancel can put it back. lstBiosolids
 * shows padded names, while m_listNames keeps the real names at the same indices. Selecting a row
 * looks its name up in the farm and shows that biosolid's data. GetDialogInputs checks and
 * converts the inputs into a BiosolidData for Add and Modify. OK recalculates the plan's nutrients
 * and balances and marks all reports out of date.
 */
#include "frmBiosolid.h"

#include "EditorControls.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "plan/Plan.h"
#include "refdata/Values.h"
#include "ui/common/FormHelpers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace EditorControls;

namespace {

// The one digestion type whose pH and %CCE inputs are enabled; any other type disables them and
// fixes their values.
constexpr const char* kLimeStabilized = "Lime Stabilized";
// Total P and K are typed as the element and kept as the oxide.
constexpr double kPToP2O5 = 2.29;
constexpr double kKToK2O = 1.2;

// A value in its pattern; a whole value shows without a lone decimal point.
std::string Shown(double value, std::string_view pattern) {
    std::string text = TextFormat::Format(value, pattern);
    // A trailing lone point is dropped, so "30." becomes "30", and empty text becomes "0".
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (text.empty()) text = "0";
    return text;
}

}  // namespace

frmBiosolid::frmBiosolid(CPlan& plan, QWidget* parent) : QDialog(parent), m_plan(plan) {
    setObjectName("frmBiosolid");
    setWindowTitle("Edit Biosolids");
    // BuildWindow runs before ConnectHandlers so every control exists when it is connected.
    BuildWindow();
    ConnectHandlers();
}

frmBiosolid::~frmBiosolid() = default;

void frmBiosolid::ShowModal(CPlan& plan, QWidget* parent) {
    frmBiosolid window(plan, parent);
    // Form_Load runs before exec, so the backup is taken before any edit can reach the farm.
    window.Form_Load();
    window.exec();
}

void frmBiosolid::BuildWindow() {
    auto* top = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;

    auto* left = new QVBoxLayout;
    lstBiosolids = Named(new QListWidget(this), "lstBiosolids");
    QFont fixed("Courier");
    fixed.setStyleHint(QFont::TypeWriter);
    lstBiosolids->setFont(fixed);
    // Wide enough for 22 W characters in the fixed font.
    lstBiosolids->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(22, 'W')));
    left->addWidget(Caption(this, "&Biosolids", lstBiosolids));
    left->addWidget(lstBiosolids, 1);
    auto* listButtons = new QHBoxLayout;
    cmdAdd = NewButton(this, "cmdAdd", "&Add");
    cmdModify = NewButton(this, "cmdModify", "&Modify");
    cmdRemove = NewButton(this, "cmdRemove", "&Remove");
    for (QPushButton* button : {cmdAdd, cmdModify, cmdRemove}) listButtons->addWidget(button);
    left->addLayout(listButtons);
    body->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* grid = new QGridLayout;
    edtName = NewEdit(this, "edtName", "Lime Stabilized Biosolid 1", true);
    cboDigestionTypes = Named(new QComboBox(this), "cboDigestionTypes");
    cboDigestionTypes->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cboDigestionTypes->setMinimumContentsLength(20);
    grid->addWidget(Caption(this, "&Name:", edtName), 0, 0);
    grid->addWidget(edtName, 0, 1);
    grid->addWidget(Caption(this, "&Digestion Type:", cboDigestionTypes), 1, 0);
    grid->addWidget(cboDigestionTypes, 1, 1);
    right->addLayout(grid);

    auto* middle = new QHBoxLayout;
    auto* consistency = new QGroupBox("Consistency", this);
    auto* consistencyRow = new QHBoxLayout(consistency);
    optSolid = Named(new QRadioButton("&Solid", consistency), "optSolid");
    optLiquid = Named(new QRadioButton("&Liquid", consistency), "optLiquid");
    edtPctSolid = NewEdit(consistency, "edtPctSolid", "100.0");
    consistencyRow->addWidget(optSolid);
    consistencyRow->addWidget(optLiquid);
    consistencyRow->addWidget(edtPctSolid);
    consistencyRow->addWidget(Caption(consistency, "%s&olid", edtPctSolid));
    consistencyRow->addStretch();
    middle->addWidget(consistency);

    auto* amount = new QGroupBox("Available Amount", this);
    auto* amountRow = new QHBoxLayout(amount);
    optLimited = Named(new QRadioButton("Limi&ted", amount), "optLimited");
    optUnlimited = Named(new QRadioButton("&Unlimited", amount), "optUnlimited");
    edtAmt = NewEdit(amount, "edtAmt", "9999999.9");
    edtAmt->setAccessibleName("Annual available amount");
    lblUnits = NewLabel(amount, "lblUnits", "wet tons");
    // Sized to "wet tons" so switching to "kgals" does not shift the row.
    lblUnits->setMinimumWidth(QFontMetrics(lblUnits->font()).horizontalAdvance("wet tons") + 4);
    amountRow->addWidget(optLimited);
    amountRow->addWidget(optUnlimited);
    amountRow->addWidget(edtAmt);
    amountRow->addWidget(lblUnits);
    amountRow->addStretch();
    middle->addWidget(amount);
    right->addLayout(middle);

    auto* analysis = new QGroupBox("Biosolid Analysis (ppm) - Dry Ton Basis", this);
    auto* analysisGrid = new QGridLayout(analysis);
    edtTKN = NewEdit(analysis, "edtTKN", "999999999");
    edtP2O5 = NewEdit(analysis, "edtP2O5", "999999999");
    edtK2O = NewEdit(analysis, "edtK2O", "999999999");
    edtNH4 = NewEdit(analysis, "edtNH4", "999999999");
    edtNO3 = NewEdit(analysis, "edtNO3", "999999999");
    const std::pair<const char*, QLineEdit*> values[] = {
        {"T&KN", edtTKN}, {"Total &P", edtP2O5}, {"Total K", edtK2O}, {"NH&4-N", edtNH4}, {"NO&3", edtNO3}};
    int column = 0;
    for (const auto& [caption, edit] : values) {
        analysisGrid->addWidget(Caption(analysis, caption, edit), 0, column);
        analysisGrid->addWidget(edit, 1, column);
        ++column;
    }
    // An empty column after the last edit takes the stretch, keeping the edits packed to the left.
    analysisGrid->setColumnStretch(column, 1);
    right->addWidget(analysis);

    auto* lower = new QHBoxLayout;
    auto* cce = new QGroupBox("CaCO3 Equivalent", this);
    auto* cceRow = new QHBoxLayout(cce);
    edtpH = NewEdit(cce, "edtpH", "100.0");
    edtPctCCE = NewEdit(cce, "edtPctCCE", "100.0");
    cceRow->addWidget(Caption(cce, "p&H:", edtpH));
    cceRow->addWidget(edtpH);
    cceRow->addWidget(Caption(cce, "%&CCE:", edtPctCCE));
    cceRow->addWidget(edtPctCCE);
    cceRow->addStretch();
    lower->addWidget(cce);
    chkBPR = Named(new QCheckBox("Biological P &Removal (BPR)", this), "chkBPR");
    lower->addWidget(chkBPR);
    lower->addStretch();
    right->addLayout(lower);
    right->addStretch();
    body->addLayout(right, 1);
    top->addLayout(body, 1);

    auto* buttons = new QDialogButtonBox(this);
    cmdOK = Named(buttons->addButton("OK", QDialogButtonBox::AcceptRole), "cmdOK");
    cmdCancel = Named(buttons->addButton("Cancel", QDialogButtonBox::RejectRole), "cmdCancel");
    top->addWidget(buttons);
    SetUpButtons(*this, cmdOK, cmdCancel);
    // "&Remove" of the BPR box would clash with the Remove button.
    chkBPR->setText("Biological P Removal (&BPR)");
    lstBiosolids->setAccessibleName("Biosolids");
}

void frmBiosolid::ConnectHandlers() {
    // A mouse press makes a row current before it selects it: the handler
    // runs on the selection.
    connect(lstBiosolids, &QListWidget::itemSelectionChanged, this, [this] {
        const QListWidgetItem* item = lstBiosolids->currentItem();
        if (item != nullptr && item->isSelected()) lstBiosolids_Click();
    });
    // A click on the row already selected shows its biosolid again.
    connect(lstBiosolids, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item != nullptr && lstBiosolids->row(item) == m_rowAtPress) lstBiosolids_Click();
    });
    // Presses land on the viewport, not on the list itself, so that is where eventFilter watches.
    lstBiosolids->viewport()->installEventFilter(this);
    connect(cboDigestionTypes, &QComboBox::currentIndexChanged, this, [this] { cboDigestionTypes_Click(); });
    // toggled fires for the button turned off as well; only the one turned on runs its handler, so
    // each switch applies once.
    connect(optSolid, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optSolid_Click();
    });
    connect(optLiquid, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optLiquid_Click();
    });
    connect(optLimited, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optLimited_Click();
    });
    connect(optUnlimited, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optUnlimited_Click();
    });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdModify, &QPushButton::clicked, this, [this] { cmdModify_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

bool frmBiosolid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstBiosolids->viewport() && event->type() == QEvent::MouseButtonPress) {
        // Recorded before the press moves the current row. itemClicked can then tell a click on
        // the row that was already current, which changes no selection and gets no
        // itemSelectionChanged, from one the selection handler has already handled.
        m_rowAtPress = lstBiosolids->currentRow();
    }
    // The event is passed on, so the list still handles the press itself.
    return QDialog::eventFilter(watched, event);
}

void frmBiosolid::Refuse(QWidget* input, const std::string& message) {
    // Focus comes first, then the error; it names GetDialogInputs whichever input is refused.
    input->setFocus();
    g_logFile.RaiseRunTimeError("frmBiosolid.GetDialogInputs", message);
}

// Loading and the list.

void frmBiosolid::Form_Load() {
    Act("frmBiosolid.Form_Load", "There was a problem loading the biosolids dialog", [this] {
        // Taken before anything else, so Cancel restores the collection exactly as it was at load.
        m_backup = m_plan.GetFarm().MakeCopyOfBiosolidCollection();
        LoadDigestionCombo();
        UpdateBiosolidList();
    });
}

void frmBiosolid::LoadDigestionCombo() {
    try {
        std::vector<std::string> types;
        std::int32_t count = 0;
        Values::GetBiosolidDigestionTypes(types, count);
        types.resize(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
        FillCombo(cboDigestionTypes, types);
    } catch (...) {
        Rethrow("frmBiosolid.LoadDigestionCombo",
                "There was a problem filling the rows of the digestion type combobox");
    }
}

void frmBiosolid::UpdateBiosolidList() {
    try {
        std::vector<std::string> names;
        std::int32_t count = 0;
        m_plan.GetFarm().GetBiosolidNames(names, count);
        // Cut or padded to the reported count; a negative count gives an empty list.
        names.resize(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
        FillBiosolidList(names);
        // With no biosolids the inputs show defaults. Otherwise, selecting row 0 runs the list
        // handler, since signals are not blocked here, and loads that biosolid.
        if (names.empty()) {
            SetDialogInputsToDefaults();
        } else {
            lstBiosolids->setCurrentRow(0);
        }
    } catch (...) {
        Rethrow("frmBiosolid.UpdateBiosolidList", "There was a problem updating the biosolids list");
    }
}

void frmBiosolid::FillBiosolidList(const std::vector<std::string>& names) {
    try {
        // Blocked so clearing and refilling run no handler. m_listNames is replaced at the same
        // time, keeping rows and names aligned by index.
        const QSignalBlocker block(lstBiosolids);
        lstBiosolids->clear();
        m_listNames = names;
        for (const std::string& name : names) {
            // The display text is padded by the pattern, so lookups use m_listNames, never the
            // item text.
            lstBiosolids->addItem(QString::fromStdString(TextFormat::Format(name, "!@@@@@@@@@@@@@@@@@@@@")));
        }
        lstBiosolids->setCurrentRow(-1);
    } catch (...) {
        Rethrow("frmBiosolid.FillBiosolidList", "There was a problem filling the biosolid listbox");
    }
}

void frmBiosolid::AddBiosolidList(const std::string& name) {
    try {
        // The name is appended before the row is selected, so the handler fired by setCurrentRow
        // can find it.
        m_listNames.push_back(name);
        lstBiosolids->addItem(QString::fromStdString(TextFormat::Format(name, "!@@@@@@@@@@@@@@@@@@@@")));
        // Selecting the new row fires itemSelectionChanged, which reloads the biosolid from the
        // farm.
        lstBiosolids->setCurrentRow(lstBiosolids->count() - 1);
    } catch (...) {
        Rethrow("frmBiosolid.AddBiosolidList", "There was a problem adding " + name + " to the biosolids listbox");
    }
}

void frmBiosolid::UpdateBiosolidListItem(const std::string& oldName, const std::string& newName) {
    try {
        for (std::size_t i = 0; i < m_listNames.size(); ++i) {
            // Renames the first matching entry and its row in place, keeping its position. A name
            // not in the list raises.
            if (m_listNames[i] == oldName) {
                m_listNames[i] = newName;
                lstBiosolids->item(static_cast<int>(i))
                    ->setText(QString::fromStdString(TextFormat::Format(newName, "!@@@@@@@@@@@@@@@@@@@@")));
                return;
            }
        }
        g_logFile.RaiseRunTimeError("frmBiosolid.UpdateBiosolidListItem", oldName + " is not in the biosolids list.");
    } catch (...) {
        Rethrow("frmBiosolid.UpdateBiosolidListItem", "There was a problem updating " + oldName + " to " + newName);
    }
}

void frmBiosolid::GetSelectedBiosolidName(std::string& name) const {
    try {
        const int row = lstBiosolids->currentRow();
        const QListWidgetItem* item = row >= 0 ? lstBiosolids->item(row) : nullptr;
        // A row must be current, selected, non-empty and within m_listNames; otherwise this
        // raises.
        if (item == nullptr || !item->isSelected() || item->text().isEmpty() ||
            static_cast<std::size_t>(row) >= m_listNames.size()) {
            g_logFile.RaiseRunTimeError("frmBiosolid.GetSelectedBiosolidName", "No biosolid is selected.");
        }
        name = m_listNames[static_cast<std::size_t>(row)];
    } catch (...) {
        Rethrow("frmBiosolid.GetSelectedBiosolidName", "There was a problem reading the selected biosolid name");
    }
}

// Showing a biosolid.

void frmBiosolid::SetDialogInputs(const BiosolidData& data) {
    try {
        SetText(edtName, data.name);
        {
            // The radio signals are blocked so their handlers do not run; ApplySolid is called
            // directly instead.
            const QSignalBlocker solid(optSolid);
            const QSignalBlocker liquid(optLiquid);
            (data.solid ? optSolid : optLiquid)->setChecked(true);
        }
        // ApplySolid writes a default percent and the units. The next line then overwrites the
        // percent with the stored value, so this order matters.
        ApplySolid(data.solid);
        SetText(edtPctSolid, Shown(data.percentSolid, "##0.#"));
        {
            // Blocked, so ApplyDigestionType runs once, directly. It sets the enabled state and
            // default pH and %CCE, which the stored values replace just after.
            const QSignalBlocker block(cboDigestionTypes);
            Globals::SelectComboboxItem(*cboDigestionTypes, data.biosolidType);
        }
        ApplyDigestionType();
        SetText(edtpH, Shown(data.pH, "##0.#"));
        SetText(edtPctCCE, Shown(data.percentCCE, "##0.#"));
        {
            const QSignalBlocker limited(optLimited);
            const QSignalBlocker unlimited(optUnlimited);
            (data.limited ? optLimited : optUnlimited)->setChecked(true);
        }
        // ApplyLimited writes "0" or "N/A". For a limited biosolid the stored amount replaces the
        // "0"; an unlimited one keeps "N/A".
        ApplyLimited(data.limited);
        if (data.limited) SetText(edtAmt, Shown(data.annualAvailAmount, "######0.#"));
        SetText(edtTKN, Shown(data.tkn, "########0"));
        // The stored oxide is shown as the element, e.g. a p2o5 of 229 shows 100 in the Total P
        // box.
        SetText(edtP2O5, Shown(data.p2o5 / kPToP2O5, "########0"));
        SetText(edtK2O, Shown(data.k2o / kKToK2O, "########0"));
        SetText(edtNH4, Shown(data.nh4mN, "########0"));
        SetText(edtNO3, Shown(data.no3, "########0"));
        chkBPR->setChecked(data.bpr);
    } catch (...) {
        Rethrow("frmBiosolid.SetDialogInputs", "There was a problem updating the dialog inputs");
    }
}

void frmBiosolid::SetDialogInputsToDefaults() {
    try {
        BiosolidData defaults;
        // Solid at 30%, lime stabilized at pH 12.5 and unlimited. An amount of -1 is what
        // GetDialogInputs stores for an unlimited biosolid.
        defaults.solid = true;
        defaults.percentSolid = 30;
        defaults.biosolidType = kLimeStabilized;
        defaults.pH = 12.5;
        defaults.percentCCE = 0;
        defaults.limited = false;
        defaults.annualAvailAmount = -1;
        SetDialogInputs(defaults);
    } catch (...) {
        Rethrow("frmBiosolid.SetDialogInputsToDefaults",
                "There was a problem setting the dialog inputs to default values");
    }
}

void frmBiosolid::SetLimeStabilizedDefaults() {
    // Lime stabilized: both inputs are enabled, with pH 12.5 and %CCE 0 until the user changes
    // them.
    edtpH->setEnabled(true);
    SetText(edtpH, "12.5");
    edtPctCCE->setEnabled(true);
    SetText(edtPctCCE, "0");
}

void frmBiosolid::SetNonLimeStabilizedDefaults() {
    // Other types: pH is fixed at 6.2 and %CCE at 0, both disabled, yet GetDialogInputs still
    // reads and checks them.
    edtpH->setEnabled(false);
    SetText(edtpH, "6.2");
    edtPctCCE->setEnabled(false);
    SetText(edtPctCCE, "0");
}

void frmBiosolid::ApplyDigestionType() {
    // Decided by the combo's current text, so this runs whether the type came from a click or from
    // SetDialogInputs.
    if (Text(cboDigestionTypes) == kLimeStabilized) {
        SetLimeStabilizedDefaults();
    } else {
        SetNonLimeStabilizedDefaults();
    }
}

void frmBiosolid::ApplySolid(bool solid) {
    // A switch of consistency resets the percent to 30 for solid or 0 for liquid, and the unit to
    // wet tons or kgals.
    SetText(edtPctSolid, solid ? "30" : "0");
    lblUnits->setText(solid ? "wet tons" : "kgals");
}

void frmBiosolid::ApplyLimited(bool limited) {
    // The amount box is disabled for an unlimited biosolid; GetDialogInputs then reads nothing
    // from it.
    edtAmt->setEnabled(limited);
    SetText(edtAmt, limited ? "0" : "N/A");
}

// Reading the inputs.

BiosolidData frmBiosolid::GetDialogInputs() {
    try {
        BiosolidData data;
        // Each failed check raises, so checking stops at the first bad input in this order.
        if (!Globals::IsTextEntered(Text(edtName))) Refuse(edtName, "No biosolid name is entered.");
        data.name = Text(edtName);
        if (!Globals::IsTextEntered(Text(cboDigestionTypes))) {
            Refuse(cboDigestionTypes, "No digestion type is selected.");
        }
        data.biosolidType = Text(cboDigestionTypes);
        if (!Globals::IsNumberInRange(0, 100, Text(edtPctSolid))) {
            Refuse(edtPctSolid, "Percent solid must be a number from 0 to 100.");
        }
        data.percentSolid = Number(edtPctSolid);
        data.limited = optLimited->isChecked();
        if (data.limited) {
            if (!Globals::IsNonNegativeNumber(Text(edtAmt))) {
                Refuse(edtAmt, "Annual amount must be a number greater than or equal zero.");
            }
            data.annualAvailAmount = Number(edtAmt);
        } else {
            // -1 marks an unlimited biosolid.
            data.annualAvailAmount = -1;
        }
        data.solid = optSolid->isChecked();
        if (!Globals::IsNonNegativeNumber(Text(edtpH))) {
            // Focus moves only to an enabled input; the error is raised either way.
            if (edtpH->isEnabled()) edtpH->setFocus();
            g_logFile.RaiseRunTimeError("frmBiosolid.GetDialogInputs",
                                        "pH must be a number greater than or equal zero.");
        }
        data.pH = Number(edtpH);
        if (!Globals::IsNumberInRange(0, 100, Text(edtPctCCE))) {
            if (edtPctCCE->isEnabled()) edtPctCCE->setFocus();
            g_logFile.RaiseRunTimeError("frmBiosolid.GetDialogInputs", "%CCE needs to be a number from 0 to 100.");
        }
        data.percentCCE = Number(edtPctCCE);
        const std::pair<QLineEdit*, const char*> analysis[] = {{edtTKN, "TKN needs to be a number >= zero."},
                                                               {edtP2O5, "P2O5 needs to be a number >= zero."},
                                                               {edtK2O, "K2O needs to be a number >= zero."},
                                                               {edtNH4, "NH4-N needs to be a number >= zero."},
                                                               {edtNO3, "NO3 needs to be a number >= zero."}};
        for (const auto& [edit, message] : analysis) {
            if (!Globals::IsNonNegativeNumber(Text(edit))) Refuse(edit, message);
        }
        data.tkn = Number(edtTKN);
        // Typed as the element and stored as the oxide: 100 in Total P stores 229, and 100 in
        // Total K stores 120.
        data.p2o5 = Number(edtP2O5) * kPToP2O5;
        data.k2o = Number(edtK2O) * kKToK2O;
        data.nh4mN = Number(edtNH4);
        data.no3 = Number(edtNO3);
        data.bpr = chkBPR->isChecked();
        return data;
    } catch (...) {
        Rethrow("frmBiosolid.GetDialogInputs", "There was a problem reading the dialog inputs");
    }
}

// Handlers.

void frmBiosolid::lstBiosolids_Click() {
    Act("frmBiosolid.lstBiosolids_Click", "There was a problem selecting the biosolid", [this] {
        std::string name;
        GetSelectedBiosolidName(name);
        // Looked up in the farm rather than the list, so the inputs show the stored data. A name
        // the farm lacks raises.
        CBiosolid* biosolid = m_plan.GetFarm().GetBiosolid(name);
        if (biosolid == nullptr) {
            g_logFile.RaiseRunTimeError("frmBiosolid.lstBiosolids_Click", name + " is not defined for this farm.");
        }
        SetDialogInputs(biosolid->GetData());
    });
}

void frmBiosolid::cboDigestionTypes_Click() {
    Act("frmBiosolid.cboDigestionTypes_Click", "There was a problem selecting the digestion type",
        [this] { ApplyDigestionType(); });
}

void frmBiosolid::optSolid_Click() { ApplySolid(true); }
void frmBiosolid::optLiquid_Click() { ApplySolid(false); }
void frmBiosolid::optLimited_Click() { ApplyLimited(true); }
void frmBiosolid::optUnlimited_Click() { ApplyLimited(false); }

void frmBiosolid::cmdAdd_Click() {
    Act("frmBiosolid.cmdAdd_Click", "There was a problem adding the biosolid to the farm", [this] {
        // The inputs are validated before the farm changes, so a refused input leaves the farm and
        // the list as they were.
        const BiosolidData data = GetDialogInputs();
        m_plan.GetFarm().AddBiosolid(data);
        AddBiosolidList(data.name);
    });
}

void frmBiosolid::cmdModify_Click() {
    Act("frmBiosolid.cmdModify_Click", "There was a problem changing the selected biosolid", [this] {
        const BiosolidData data = GetDialogInputs();
        std::string selected;
        GetSelectedBiosolidName(selected);
        CFarm& farm = m_plan.GetFarm();
        // Same name: the record is updated in place and the list row stays as it is.
        if (data.name == selected) {
            farm.UpdateBiosolid(data);
            return;
        }
        // A new name must not belong to another biosolid.
        if (farm.IsBiosolidPresent(data.name)) {
            g_logFile.RaiseRunTimeError("frmBiosolid.cmdModify_Click",
                                        "The name " + data.name + " is already used for another biosolid.");
        }
        // A rename removes the old record and adds the new one, then renames the list row in place
        // so it keeps its position and selection.
        farm.RemoveBiosolid(selected);
        farm.AddBiosolid(data);
        UpdateBiosolidListItem(selected, data.name);
    });
}

void frmBiosolid::cmdRemove_Click() {
    Act("frmBiosolid.cmdRemove_Click", "There was a problem removing the biosolid", [this] {
        std::string name;
        GetSelectedBiosolidName(name);
        m_plan.GetFarm().RemoveBiosolid(name);
        // The list is rebuilt from the farm, selecting the first row, or showing defaults when
        // none remain.
        UpdateBiosolidList();
    });
}

void frmBiosolid::cmdOk_Click() {
    Act("frmBiosolid.cmdOk_Click", "There was a problem updating the plan and closing the biosolids dialog", [this] {
        // Nutrients and balances are recalculated before the dialog closes, and reports are marked
        // out of date after.
        m_plan.CalcAllNutrientsAndBalances();
        accept();
        Globals::MarkAllReportsOutOfDate();
    });
}

void frmBiosolid::reject() { cmdCancel_Click(); }

void frmBiosolid::cmdCancel_Click() {
    Act("frmBiosolid.cmdCancel_Click", "There was a problem cancelling the biosolid changes", [this] {
        // Declining leaves the dialog open, with the farm edits still in place.
        if (!ConfirmCancel()) return;
        // The backup is moved into the farm; the moved-from vector is then cleared.
        m_plan.GetFarm().ReplaceBiosolids(std::move(m_backup));
        m_backup.clear();
        QDialog::reject();
    });
}
