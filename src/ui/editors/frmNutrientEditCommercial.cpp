// The "Commercial Fertilizer" and "Lime" tabs of the nutrient-application
// editor.
#include "frmNutrientEdit.h"

#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "field/Field.h"
#include "plan/Plan.h"
#include "sources/ComFertilizerApp.h"
#include "ui/common/FormHelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

using Globals::g_logFile;

namespace {

// The order here is the order of the method combo; BuildCommercialTab leaves no method selected,
// so ValidateCommercialTabInputs makes the user pick one.
constexpr const char* kCommercialMethods[] = {"Broadcast", "Banded", "Topdress", "Sidedress"};

// Qt gives an empty current text when no item is selected (index -1), so callers can treat an
// empty string as "nothing chosen".
std::string Text(const QComboBox* combo) { return combo->currentText().toStdString(); }

// The button belongs to parent, and its object name lets it be found by name.
QPushButton* NewButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    return button;
}

// Capped at 90 pixels wide so the N, P and K edits fit side by side in one grid row under their
// headings.
QLineEdit* NewEdit(QWidget* parent, const char* name, const char* accessible) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(accessible);
    edit->setMaximumWidth(90);
    return edit;
}

// Gives an amount as the text of its TextFormat::ToLong value, so recent-application lines hold
// whole numbers only.
std::string Whole(double value) { return std::to_string(TextFormat::ToLong(value)); }

// The parts of a recent line between runs of "-".
std::vector<std::string> RecentLineFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    // Each '-' closes the current field and a run of dashes adds no empty fields, so "X-120-40-0"
    // gives {"X", "120", "40", "0"} and "X--5" gives {"X", "5"}.
    for (char c : line) {
        if (c == '-') {
            if (!field.empty()) fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The text after the last dash is the final field; a trailing dash leaves nothing to add.
    if (!field.empty()) fields.push_back(field);
    return fields;
}

}  // namespace

// Puts the application list and its Add, Remove and Notes buttons on the left and the input grid
// on the right, each stretch 1; the click handlers below use the widget pointers stored in members
// here.
QWidget* frmNutrientEdit::BuildCommercialTab() {
    auto* tab = new QWidget;
    auto* layout = new QHBoxLayout(tab);

    auto* listColumn = new QVBoxLayout;
    // The two headings match the two tab-separated parts of each row text built in
    // UpdateCommercialAppList.
    lstCommApps = NewAppList(tab, "lstCommApps", {"Method", "Applied N - P - K"});
    lstCommApps->setAccessibleName("Commercial applications");
    listColumn->addWidget(lstCommApps, 1);
    auto* buttons = new QHBoxLayout;
    cmdAddComm = NewButton(tab, "cmdAddComm", "Add");
    cmdRemComm = NewButton(tab, "cmdRemComm", "Remove");
    cmdComNotes = NewButton(tab, "cmdComNotes", "Notes");
    buttons->addWidget(cmdAddComm);
    buttons->addWidget(cmdRemComm);
    buttons->addWidget(cmdComNotes);
    listColumn->addLayout(buttons);
    layout->addLayout(listColumn, 1);

    auto* inputs = new QGridLayout;
    cboCommMethod = new QComboBox(tab);
    cboCommMethod->setObjectName("cboCommMethod");
    cboCommMethod->setAccessibleName("Method:");
    for (const char* method : kCommercialMethods) cboCommMethod->addItem(method);
    // Starts with no method selected, so adding always needs an explicit choice.
    cboCommMethod->setCurrentIndex(-1);
    auto* methodLabel = new QLabel("M&ethod:", tab);
    // The buddy makes the label's & mnemonic move focus to the method combo.
    methodLabel->setBuddy(cboCommMethod);
    inputs->addWidget(methodLabel, 0, 0);
    inputs->addWidget(cboCommMethod, 0, 1, 1, 3);
    edtCommN = NewEdit(tab, "edtCommN", "N");
    edtCommP = NewEdit(tab, "edtCommP", "P");
    edtCommK = NewEdit(tab, "edtCommK", "K");
    // The N, P and K headings sit in row 1, columns 1-3, directly above their edits in row 2.
    inputs->addWidget(new QLabel("N", tab), 1, 1, Qt::AlignHCenter);
    inputs->addWidget(new QLabel("P", tab), 1, 2, Qt::AlignHCenter);
    inputs->addWidget(new QLabel("K", tab), 1, 3, Qt::AlignHCenter);
    auto* amountLabel = new QLabel("Am&ount:", tab);
    // The Amount mnemonic focuses the N edit, the first of the three.
    amountLabel->setBuddy(edtCommN);
    inputs->addWidget(amountLabel, 2, 0);
    inputs->addWidget(edtCommN, 2, 1);
    inputs->addWidget(edtCommP, 2, 2);
    inputs->addWidget(edtCommK, 2, 3);
    cboRecentCommApps = new QComboBox(tab);
    cboRecentCommApps->setObjectName("cboRecentCommApps");
    cboRecentCommApps->setAccessibleName("Recent Applications:");
    auto* recentLabel = new QLabel("&Recent Applications:", tab);
    recentLabel->setBuddy(cboRecentCommApps);
    inputs->addWidget(recentLabel, 3, 0);
    inputs->addWidget(cboRecentCommApps, 3, 1, 1, 3);
    // The empty row 4 takes all extra height, which keeps the inputs at the top of the tab.
    inputs->setRowStretch(4, 1);
    layout->addLayout(inputs, 1);
    return tab;
}

// Puts the lime list on the left and, on the right, the amount edit, the Add and Remove buttons
// and the recommended-lime label.
QWidget* frmNutrientEdit::BuildLimeTab() {
    auto* tab = new QWidget;
    auto* layout = new QHBoxLayout(tab);
    // The empty second heading is for the source text, "From Biosolid" or "Lime application", that
    // UpdateLimeAppList puts after the tab.
    lstLimeApps = NewAppList(tab, "lstLimeApps", {"Amount", ""});
    lstLimeApps->setAccessibleName("Lime applications");
    layout->addWidget(lstLimeApps, 1);

    auto* inputs = new QGridLayout;
    edtLimeAmt = NewEdit(tab, "edtLimeAmt", "Tons/Acre:");
    auto* amountLabel = new QLabel("&Tons/Acre:", tab);
    amountLabel->setBuddy(edtLimeAmt);
    inputs->addWidget(amountLabel, 0, 0);
    inputs->addWidget(edtLimeAmt, 0, 1);
    auto* buttons = new QHBoxLayout;
    cmdAddLime = NewButton(tab, "cmdAddLime", "Add");
    cmdRemLime = NewButton(tab, "cmdRemLime", "Remove");
    buttons->addWidget(cmdAddLime);
    buttons->addWidget(cmdRemLime);
    buttons->addStretch();
    inputs->addLayout(buttons, 1, 0, 1, 3);
    inputs->addWidget(new QLabel("Lime Rec. tons/acre: ", tab), 2, 0);
    lblLimeRec = new QLabel("0.0", tab);
    lblLimeRec->setObjectName("lblLimeRec");
    inputs->addWidget(lblLimeRec, 2, 1);
    // Column 2 takes the spare width, so the label and edit keep their natural size.
    inputs->setColumnStretch(2, 1);
    inputs->setRowStretch(3, 1);
    layout->addLayout(inputs, 1);
    return tab;
}

// Commercial applications.

void frmNutrientEdit::UpdateCommercialAppList() {
    // m_commRows must match the list index for index, because SelectedCommercialRow maps the
    // list's current row into it. It is therefore rebuilt in the same loop as the row texts.
    m_commRows.clear();
    std::vector<std::string> texts;
    // With no field or no current date, both the rows and the list end up empty.
    if (m_curField != nullptr && HasCurDate()) {
        std::vector<std::string> methods;
        std::vector<double> n, p2o5, k2o;
        std::vector<std::int32_t> ids;
        std::int32_t count = 0;
        // The summary fills parallel vectors plus count, and the loop reads only the first count
        // entries of each.
        m_curField->GetCommercialAppSummary(m_curYear, m_curSeason, methods, n, p2o5, k2o, ids, count);
        for (std::int32_t i = 0; i < count; ++i) {
            m_commRows.push_back({methods[i], n[i], p2o5[i], k2o[i], ids[i]});
            // The row text is the abbreviated method, a tab, then "N - P - K" as whole numbers;
            // FillAppList splits at the tab into the two columns.
            texts.push_back(Globals::AbbreviateComMethod(methods[i]) + "\t" + TextFormat::Format(n[i], "###0") + " - " +
                            TextFormat::Format(p2o5[i], "###0") + " - " + TextFormat::Format(k2o[i], "###0"));
        }
    }
    // FillAppList clears the selection, so the first row is selected again, which gives Remove and
    // Notes a target right after a refresh.
    FillAppList(*lstCommApps, texts);
    if (!texts.empty()) lstCommApps->setCurrentItem(lstCommApps->topLevelItem(0));
}

// Maps the list's current item to its m_commRows entry. With no selection, indexOfTopLevelItem
// gives -1, and the bounds test raises an error before any indexing.
const frmNutrientEdit::CommercialRow& frmNutrientEdit::SelectedCommercialRow() const {
    const int row = lstCommApps->indexOfTopLevelItem(lstCommApps->currentItem());
    if (row < 0 || row >= static_cast<int>(m_commRows.size())) {
        g_logFile.RaiseRunTimeError("frmNutrientEdit.SelectedCommercialRow",
                                    "No commercial application is selected in the applications list.");
    }
    return m_commRows[static_cast<std::size_t>(row)];
}

void frmNutrientEdit::lstCommApps_Click() {
    Act("frmNutrientEdit.lstCommApps_Click", "There was a problem selecting the commercial application", [this] {
        // A copy is taken so the row stays valid while the inputs are filled.
        const CommercialRow row = SelectedCommercialRow();
        SetCommercialAppTabData(row.method, row.n, row.p2o5, row.k2o);
    });
}

// The method is selected by its text, and the three amounts are shown in the same whole-number
// format the list uses.
void frmNutrientEdit::SetCommercialAppTabData(const std::string& method, double n, double p2o5, double k2o) {
    Globals::SelectComboboxItem(*cboCommMethod, method);
    edtCommN->setText(QString::fromStdString(TextFormat::Format(n, "###0")));
    edtCommP->setText(QString::fromStdString(TextFormat::Format(p2o5, "###0")));
    edtCommK->setText(QString::fromStdString(TextFormat::Format(k2o, "###0")));
}

// Checks the method first, then N, P and K in that order. The first failing input gets focus and
// its own message is raised, and each output is written only after its own check.
void frmNutrientEdit::ValidateCommercialTabInputs(std::string& method, double& n, double& p2o5, double& k2o) {
    constexpr const char* kProc = "frmNutrientEdit.ValidateCommercialTabInputs";
    // A method made only of blanks counts as none.
    if (Globals::TrimBlanks(Text(cboCommMethod)).empty()) {
        cboCommMethod->setFocus();
        g_logFile.RaiseRunTimeError(kProc, "A commercial application method needs to be selected.");
    }
    method = Text(cboCommMethod);
    // Each edit is paired with its message, and values lists the outputs in the same order, so
    // index i links edit i to output i.
    const std::pair<QLineEdit*, const char*> amounts[] = {{edtCommN, "Applied Nitrogen needs to be a number >= 0."},
                                                          {edtCommP, "Applied P2O5 needs to be a number >= 0."},
                                                          {edtCommK, "Applied K2O needs to be a number >= 0."}};
    double* values[] = {&n, &p2o5, &k2o};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string text = amounts[i].first->text().toStdString();
        if (!Globals::IsNonNegativeNumber(text)) {
            amounts[i].first->setFocus();
            g_logFile.RaiseRunTimeError(kProc, amounts[i].second);
        }
        *values[i] = TextFormat::TextToDouble(text);
    }
}

// The order matters: selections are validated and the current year and season refreshed before the
// field is changed. The list is then rebuilt before a row is selected, because
// SelectRowInCommercialAppList searches m_commRows.
void frmNutrientEdit::cmdAddComm_Click() {
    Act("frmNutrientEdit.cmdAddComm_Click", "There was a problem adding the commercial application", [this] {
        ValidateViewSelections();
        UpdateCurSelections();
        std::string method;
        double n = 0, p2o5 = 0, k2o = 0;
        ValidateCommercialTabInputs(method, n, p2o5, k2o);
        // Negative amounts never reach the field, because ValidateCommercialTabInputs accepts only
        // numbers >= 0.
        CurField().AddCommercialApp(m_curYear, m_curSeason, method, n, p2o5, k2o);
        UpdateCommercialAppList();
        SelectRowInCommercialAppList(method, n, p2o5, k2o);
        UpdateRecentCommercialAppCombo(method, n, p2o5, k2o);
        UpdateBalanceLabels();
        UpdateCropList();
    });
}

// A linear search that selects the first row whose method and three amounts are exactly equal;
// with duplicates the earliest wins, and with no match the selection stays on the row chosen by
// UpdateCommercialAppList.
void frmNutrientEdit::SelectRowInCommercialAppList(const std::string& method, double n, double p2o5, double k2o) {
    for (std::size_t i = 0; i < m_commRows.size(); ++i) {
        const CommercialRow& row = m_commRows[i];
        if (row.method == method && row.n == n && row.p2o5 == p2o5 && row.k2o == k2o) {
            lstCommApps->setCurrentItem(lstCommApps->topLevelItem(static_cast<int>(i)));
            return;
        }
    }
}

// Lists a method and amounts among the recent applications only when no existing line has the same
// method and the same whole-number amounts, so 120.4 and 120 count as one entry whenever ToLong
// maps both to 120.
void frmNutrientEdit::UpdateRecentCommercialAppCombo(const std::string& method, double n, double p2o5, double k2o) {
    CPlan& plan = m_plan;
    const std::int32_t wholeN = TextFormat::ToLong(n), wholeP = TextFormat::ToLong(p2o5),
                       wholeK = TextFormat::ToLong(k2o);
    // The plan's list, not the combo, is searched; the combo mirrors it because
    // LoadRecentCommAppsCombo fills it from that list and both get the same line appended below.
    const std::int32_t count = static_cast<std::int32_t>(plan.GetRecentCommApps().size());
    for (std::int32_t row = 0; row < count; ++row) {
        const RecentCommApp recent = ExtractRecentCommercialAppData(row);
        // Each recent line holds whole numbers, so the parsed amounts compare exactly against the
        // ToLong values.
        if (recent.method == method && recent.n == wholeN && recent.p2o5 == wholeP && recent.k2o == wholeK) return;
    }
    // The format is abbreviation-N-P-K with dashes, the form that RecentLineFields and
    // ExtractRecentCommercialAppData read back.
    const std::string line =
        Globals::AbbreviateComMethod(method) + "-" + Whole(n) + "-" + Whole(p2o5) + "-" + Whole(k2o);
    {
        // Listing a line chooses nothing.
        const QSignalBlocker block(cboRecentCommApps);
        // Qt makes the first item added to an empty combo the current one; restoring the previous
        // index (often -1) undoes that, so adding never fills the inputs.
        const int selected = cboRecentCommApps->currentIndex();
        cboRecentCommApps->addItem(QString::fromStdString(line));
        cboRecentCommApps->setCurrentIndex(selected);
    }
    // The line goes to the plan after the combo, so the combo row i and the plan line i keep
    // naming the same application.
    plan.AddRecentCommApp(line);
}

// Turns the plan's recent line at row into an unabbreviated method and three amounts. A row out of
// range or a line with fewer than four fields raises an error, and fields after the fourth are
// ignored.
frmNutrientEdit::RecentCommApp frmNutrientEdit::ExtractRecentCommercialAppData(int row) const {
    constexpr const char* kProc = "frmNutrientEdit.ExtractRecentCommercialAppData";
    const std::vector<std::string>& lines = m_plan.GetRecentCommApps();
    if (row < 0 || row >= static_cast<int>(lines.size())) {
        g_logFile.RaiseRunTimeError(kProc, std::to_string(row) + " is not a valid recent commercial application No.");
    }
    const std::string& line = lines[static_cast<std::size_t>(row)];
    const std::vector<std::string> fields = RecentLineFields(line);
    if (fields.size() < 4) {
        g_logFile.RaiseRunTimeError(kProc, "Failed reading recent commercial application data from " + line);
    }
    return {Globals::UnAbbreviateComMethod(fields[0]), TextFormat::TextToDouble(fields[1]),
            TextFormat::TextToDouble(fields[2]), TextFormat::TextToDouble(fields[3])};
}

// Rebuilds the combo from the plan's lines with signals blocked and nothing selected, so loading
// never runs cboRecentCommApps_Click.
void frmNutrientEdit::LoadRecentCommAppsCombo() {
    const std::vector<std::string>& lines = m_plan.GetRecentCommApps();
    const QSignalBlocker block(cboRecentCommApps);
    cboRecentCommApps->clear();
    for (const std::string& line : lines) cboRecentCommApps->addItem(QString::fromStdString(line));
    cboRecentCommApps->setCurrentIndex(-1);
}

void frmNutrientEdit::cboRecentCommApps_Click() {
    Act("frmNutrientEdit.cboRecentCommApps_Click", "There was a problem selecting the recent commercial application",
        [this] {
            const int row = cboRecentCommApps->currentIndex();
            // No selection (-1) or an empty entry leaves the inputs as they are.
            if (row < 0 || Text(cboRecentCommApps).empty()) return;
            // The combo index is used directly as the index into the plan's list, which relies on
            // the two holding the same lines in the same order.
            const RecentCommApp recent = ExtractRecentCommercialAppData(row);
            SetCommercialAppTabData(recent.method, recent.n, recent.p2o5, recent.k2o);
        });
}

void frmNutrientEdit::cmdRemComm_Click() {
    Act("frmNutrientEdit.cmdRemComm_Click", "There was a problem removing the commercial application", [this] {
        // The application is identified by its appId, not its list position. With no selection,
        // SelectedCommercialRow raises an error before the field is touched.
        const std::int32_t appId = SelectedCommercialRow().appId;
        CurField().RemoveCommercialApp(m_curYear, m_curSeason, appId);
        // After the rebuild, the first remaining row is selected.
        UpdateCommercialAppList();
        UpdateBalanceLabels();
        UpdateCropList();
    });
}

void frmNutrientEdit::cmdComNotes_Click() {
    Act("frmNutrientEdit.cmdComNotes_Click", "There was a problem bringing up the notes edit dialog", [this] {
        const std::int32_t appId = SelectedCommercialRow().appId;
        CComFertilizerApp* app = CurField().GetCommercialApp(m_curYear, m_curSeason, appId);
        // EditAppNotes is a callable member; when it is empty or the field has no application with
        // this id, nothing happens.
        if (EditAppNotes && app != nullptr) EditAppNotes(app, this);
    });
}

// Lime applications.

void frmNutrientEdit::UpdateLimeAppList() {
    // m_limeRows parallels the list rows, as m_commRows does for the commercial list.
    m_limeRows.clear();
    std::vector<std::string> texts;
    if (m_curField != nullptr && HasCurDate()) {
        std::vector<std::int32_t> ids;
        std::vector<double> amounts;
        std::vector<bool> fromBiosolid;
        std::int32_t count = 0;
        m_curField->GetLimeAppSummary(m_curYear, m_curSeason, ids, amounts, fromBiosolid, count);
        for (std::int32_t i = 0; i < count; ++i) {
            m_limeRows.push_back({amounts[i], fromBiosolid[i], ids[i]});
            // The amount is shown with up to two decimals, then after the tab its source, which
            // fills the list's second column.
            texts.push_back(TextFormat::Format(amounts[i], "####0.##") + "\t" +
                            (fromBiosolid[i] ? "From Biosolid" : "Lime application"));
        }
    }
    FillAppList(*lstLimeApps, texts);
    if (!texts.empty()) lstLimeApps->setCurrentItem(lstLimeApps->topLevelItem(0));
}

void frmNutrientEdit::lstLimeApps_Click() {
    Act("frmNutrientEdit.lstLimeApps_Click", "There ws a problem selecting a lime application", [this] {
        // The amount is copied only for a valid selection; anything else is ignored without an
        // error.
        const int row = lstLimeApps->indexOfTopLevelItem(lstLimeApps->currentItem());
        if (row < 0 || row >= static_cast<int>(m_limeRows.size())) return;
        edtLimeAmt->setText(
            QString::fromStdString(TextFormat::Format(m_limeRows[static_cast<std::size_t>(row)].amount, "####0.##")));
    });
}

void frmNutrientEdit::cmdAddLime_Click() {
    constexpr const char* kProc = "frmNutrientEdit.cmdAddLime_Click";
    Act(kProc, "There was a problem adding the lime application", [this] {
        ValidateViewSelections();
        UpdateCurSelections();
        const std::string text = edtLimeAmt->text().toStdString();
        // Lime needs a strictly positive amount, whereas the commercial amounts may be zero.
        if (!Globals::IsPositiveNumber(text)) {
            g_logFile.RaiseRunTimeError(kProc, "The lime amount must be a number greater than zero.");
        }
        const double amount = TextFormat::TextToDouble(text);
        // Applications added here are always marked as not from a biosolid.
        CurField().AddLimeApplication(m_curYear, m_curSeason, amount, false);
        UpdateLimeAppList();
        // The new row is found by its exact amount with fromBiosolid false; if none matches,
        // SelectRowInLimeAppList raises an error.
        SelectRowInLimeAppList(amount, false);
    });
}

// Selects the first row with exactly this amount and source, and raises an error when no row
// matches.
void frmNutrientEdit::SelectRowInLimeAppList(double amount, bool fromBiosolid) {
    for (std::size_t i = 0; i < m_limeRows.size(); ++i) {
        if (m_limeRows[i].amount == amount && m_limeRows[i].fromBiosolid == fromBiosolid) {
            lstLimeApps->setCurrentItem(lstLimeApps->topLevelItem(static_cast<int>(i)));
            return;
        }
    }
    g_logFile.RaiseRunTimeError("frmNutrientEdit.SelectRowInLimeAppList",
                                "There is no lime application matching amount = " + TextFormat::NumberToText(amount) +
                                    " from biosolid = " + TextFormat::BoolToText(fromBiosolid));
}

void frmNutrientEdit::cmdRemLime_Click() {
    constexpr const char* kProc = "frmNutrientEdit.cmdRemLime_Click";
    Act(kProc, "There was a problem removing the lime application", [this] {
        const int row = lstLimeApps->indexOfTopLevelItem(lstLimeApps->currentItem());
        // Unlike lstLimeApps_Click, a missing selection here is reported as an error.
        if (row < 0 || row >= static_cast<int>(m_limeRows.size())) {
            g_logFile.RaiseRunTimeError(kProc, "No lime application is selected in the lime application list.");
        }
        // Whatever row is selected, including one shown as "From Biosolid", is removed through
        // RemoveLimeApp by its appId.
        CurField().RemoveLimeApp(m_curYear, m_curSeason, m_limeRows[static_cast<std::size_t>(row)].appId);
        UpdateLimeAppList();
    });
}
