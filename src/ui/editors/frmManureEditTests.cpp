// The Tests tab of the manure-storage editor: the manure analyses of the
// shown storage, one per plan season.
#include "EditorControls.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/UserDialogs.h"
#include "frmManureEdit.h"
#include "plan/Plan.h"
#include "sources/ManureStorage.h"
#include "ui/common/FormHelpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace EditorControls;

namespace {

// Custom roles beyond Qt::UserRole keep each row's year and season in the item itself.
// Qt::UserRole holds the row text. Selection therefore never has to parse the shown date, which
// cuts the season to two letters.
constexpr int kYearRole = Qt::UserRole + 1;
constexpr int kSeasonRole = Qt::UserRole + 2;

}  // namespace

// Builds a page with the test history list beside its four command buttons, and under it a grid
// for editing one test's date and values.
QWidget* frmManureEdit::BuildTestsTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* history = new QGroupBox("Manure Test History", page);
    auto* historyLayout = new QHBoxLayout(history);
    lstManureTests = Named(new QTreeWidget(history), "lstManureTests");
    lstManureTests->setAccessibleName("Manure Test History");
    lstManureTests->setHeaderLabels({"Season", "TKN", "NH4", "P2O5", "K2O"});
    lstManureTests->setRootIsDecorated(false);
    lstManureTests->setAllColumnsShowFocus(true);
    lstManureTests->setUniformRowHeights(true);
    lstManureTests->header()->setStretchLastSection(false);
    const QFontMetrics metrics(lstManureTests->font());
    // Column widths come from font metrics of sample strings plus padding, so the widest expected
    // date and value fit in the current font.
    lstManureTests->setColumnWidth(0, metrics.horizontalAdvance("Season-0000") + 16);
    for (int column = 1; column < 5; ++column)
        lstManureTests->setColumnWidth(column, metrics.horizontalAdvance("9999.99") + 20);
    // The minimum width is the season text width plus the four value column widths plus a margin,
    // so all five columns fit without scrolling.
    lstManureTests->setMinimumWidth(metrics.horizontalAdvance("Season-0000") +
                                    4 * (metrics.horizontalAdvance("9999.99") + 20) + 30);
    historyLayout->addWidget(lstManureTests, 1);
    auto* buttons = new QVBoxLayout;
    cmdAddTest = NewButton(history, "cmdAddTest", "A&dd");
    cmdChangeTest = NewButton(history, "cmdChangeTest", "C&hange");
    cmdRemTest = NewButton(history, "cmdRemTest", "Remo&ve");
    cmdPurgeTests = NewButton(history, "cmdPurgeTests", "Purg&e");
    for (QPushButton* button : {cmdAddTest, cmdChangeTest, cmdRemTest, cmdPurgeTests}) buttons->addWidget(button);
    buttons->addStretch();
    historyLayout->addLayout(buttons);
    layout->addWidget(history, 1);

    auto* data = new QGroupBox("Manure Test Data", page);
    auto* grid = new QGridLayout(data);
    cboTestYear = Named(new QComboBox(data), "cboTestYear");
    cboTestSeason = Named(new QComboBox(data), "cboTestSeason");
    for (const char* season : {"Spring", "Summer", "Fall", "Winter"}) cboTestSeason->addItem(season);
    // No season is selected at first. ValidateTestTabInputs refuses an empty season until code or
    // the user picks one.
    cboTestSeason->setCurrentIndex(-1);
    cboTestSeason->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    edtTestTKN = NewEdit(data, "edtTestTKN", "9999.99");
    edtTestNH4 = NewEdit(data, "edtTestNH4", "9999.99");
    edtTestP2O5 = NewEdit(data, "edtTestP2O5", "9999.99");
    edtTestK2O = NewEdit(data, "edtTestK2O", "9999.99");
    lblTestUnits = NewLabel(data, "lblTestUnits", "Units");
    cmdDefaultTest = NewButton(data, "cmdDefaultTest", "Defau&lt Test Values");
    grid->addWidget(Caption(data, "Test &Year:", cboTestYear), 0, 0);
    grid->addWidget(cboTestYear, 0, 1);
    grid->addWidget(Caption(data, "Test Seas&on:", cboTestSeason), 0, 2);
    grid->addWidget(cboTestSeason, 0, 3);
    // Captions and edits are paired by index. Captions go in row 1 and inputs in row 2, with the
    // units label to the right of the last input.
    const char* captions[] = {"T&KN", "NH&4-N", "P2O&5", "K&2O"};
    QLineEdit* values[] = {edtTestTKN, edtTestNH4, edtTestP2O5, edtTestK2O};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(Caption(data, captions[i], values[i]), 1, i);
        grid->addWidget(values[i], 2, i);
    }
    grid->addWidget(lblTestUnits, 2, 4);
    grid->addWidget(cmdDefaultTest, 3, 0, 1, 2);
    grid->setColumnStretch(5, 1);
    layout->addWidget(data);
    return page;
}

// Returns the text stored under Qt::UserRole in the given row, or an empty string when the row
// does not exist. For a Spring 2024 test that text is "Sp2024", two tabs, then the four values
// separated by tabs.
std::string frmManureEdit::RowText(const QTreeWidget& list, int row) {
    const QTreeWidgetItem* item = list.topLevelItem(row);
    return item == nullptr ? std::string() : item->data(0, Qt::UserRole).toString().toStdString();
}

void frmManureEdit::InitTestYearCombo() {
    try {
        std::int32_t firstYear = 0, lastYear = 0;
        m_plan.GetStartAndStopYears(firstYear, lastYear);
        std::vector<std::string> years;
        // Offers years from five before the plan's first year through its last year. For a
        // 2024–2026 plan that gives 2019 to 2026, eight entries.
        for (std::int32_t year = firstYear - 5; year <= lastYear; ++year) years.push_back(std::to_string(year));
        FillCombo(cboTestYear, years);
    } catch (...) {
        Rethrow("frmManureEdit.InitTestYearCombo",
                "There was an unexpected problem initializing the manure test year selection list");
    }
}

// Showing the tab.

void frmManureEdit::UpdateTestLab() {
    // Rebuilds the list, then shows either the first listed test or, with no tests, calculated
    // default values dated at the plan start.
    try {
        CManureStorage& storage = Shown("frmManureEdit.UpdateTestLab");
        FillTestList();
        if (lstManureTests->topLevelItemCount() > 0) {
            // When the first row is already current, lstManureTests_Click is called directly.
            // Otherwise the first row is made current.
            if (lstManureTests->currentItem() == lstManureTests->topLevelItem(0)) {
                lstManureTests_Click();
            } else {
                lstManureTests->setCurrentItem(lstManureTests->topLevelItem(0));
            }
        } else {
            // The units returned with the defaults are not used here. The units label is set from
            // IsLiquid below.
            double tkn = 0, nh4 = 0, p2o5 = 0, k2o = 0;
            std::string units;
            storage.CalcDefaultManureTest(tkn, nh4, p2o5, k2o, units);
            std::int32_t year = 0;
            std::string season;
            m_plan.GetStartDate(year, season);
            SetTestTabValues(year, season, tkn, nh4, p2o5, k2o);
        }
        lblTestUnits->setText(storage.IsLiquid() ? "kgal" : "tons");
    } catch (...) {
        Rethrow("frmManureEdit.UpdateTestLab", "There was an unexpected problem updating the manure test edit tab");
    }
}

// The storage returns parallel vectors holding count tests. Each becomes one row whose first
// column shows the season's first two letters and the year, and whose other columns show the four
// values with up to two decimals.
void frmManureEdit::FillTestList() {
    try {
        std::vector<std::int32_t> years;
        std::vector<std::string> seasons;
        std::vector<double> tkn, nh4, p2o5, k2o;
        std::int32_t count = 0;
        Shown("frmManureEdit.FillTestList").GetTestSummaryData(years, seasons, tkn, nh4, p2o5, k2o, count);
        // Blocking the list's signals keeps the clear, the inserts and the final
        // setCurrentItem(nullptr) from reaching any selection handlers. As a result, no row is
        // current after a refill, and callers select one explicitly.
        const QSignalBlocker block(lstManureTests);
        lstManureTests->clear();
        for (std::int32_t i = 0; i < count; ++i) {
            const std::string date = seasons[i].substr(0, 2) + std::to_string(years[i]);
            const std::string values[] = {TextFormat::Format(tkn[i], "###0.##"), TextFormat::Format(nh4[i], "###0.##"),
                                          TextFormat::Format(p2o5[i], "###0.##"),
                                          TextFormat::Format(k2o[i], "###0.##")};
            std::string row = date + "\t";
            QStringList columns{QString::fromStdString(date)};
            for (const std::string& value : values) {
                row += "\t" + value;
                columns << QString::fromStdString(value);
            }
            auto* item = new QTreeWidgetItem(columns);
            for (int column = 1; column < 5; ++column)
                item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
            // GetTestSelection treats a row without this text as no selection.
            item->setData(0, Qt::UserRole, QString::fromStdString(row));
            item->setData(0, kYearRole, years[i]);
            item->setData(0, kSeasonRole, QString::fromStdString(seasons[i]));
            lstManureTests->addTopLevelItem(item);
        }
        lstManureTests->setCurrentItem(nullptr);
    } catch (...) {
        Rethrow("frmManureEdit.FillTestList", "There was an unexpected problem while refreshing the manure test list");
    }
}

void frmManureEdit::SetTestTabValues(std::int32_t year, const std::string& season, double tkn, double nh4, double p2o5,
                                     double k2o) {
    // The year is turned into text so it matches the entries that InitTestYearCombo put in the
    // combo box.
    Globals::SelectComboboxItem(*cboTestYear, std::to_string(year));
    Globals::SelectComboboxItem(*cboTestSeason, season);
    SetTestValues(tkn, nh4, p2o5, k2o);
}

// The edit boxes always show two decimals, while the list shows up to two.
void frmManureEdit::SetTestValues(double tkn, double nh4, double p2o5, double k2o) {
    Show(edtTestTKN, tkn, "###0.00");
    Show(edtTestNH4, nh4, "###0.00");
    Show(edtTestP2O5, p2o5, "###0.00");
    Show(edtTestK2O, k2o, "###0.00");
}

bool frmManureEdit::GetTestSelection(std::int32_t& year, std::string& season) const {
    const QTreeWidgetItem* item = lstManureTests->currentItem();
    // A current item can stay set after it has been deselected, so selection state is checked as
    // well as the current item.
    if (item == nullptr || !item->isSelected() || item->data(0, Qt::UserRole).toString().isEmpty()) return false;
    // The row keeps the date of its test.
    year = item->data(0, kYearRole).toInt();
    season = item->data(0, kSeasonRole).toString().toStdString();
    return true;
}

void frmManureEdit::SelectTestInList(std::int32_t year, const std::string& season) {
    // Searches linearly for the first row matching both the year and the season. If none matches,
    // a run-time error naming the season and year is raised.
    for (int row = 0; row < lstManureTests->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = lstManureTests->topLevelItem(row);
        if (item->data(0, kYearRole).toInt() == year && item->data(0, kSeasonRole).toString().toStdString() == season) {
            lstManureTests->setCurrentItem(item);
            return;
        }
    }
    g_logFile.RaiseRunTimeError("frmManureEdit.SelectTestInList",
                                "There is no manure test defined for " + season + " " + std::to_string(year));
}

void frmManureEdit::lstManureTests_Click() {
    Act("frmManureEdit.lstManureTests_Click", "There is an unexpected problem selecting the manure test", [this] {
        std::int32_t year = 0;
        std::string season;
        // With no usable selection the data fields are left as they are.
        if (!GetTestSelection(year, season)) return;
        double tkn = 0, nh4 = 0, p2o5 = 0, k2o = 0;
        Shown("frmManureEdit.lstManureTests_Click").GetTestData(year, season, tkn, nh4, p2o5, k2o);
        SetTestTabValues(year, season, tkn, nh4, p2o5, k2o);
    });
}

// Checks the year, then the season, then the four values in that order. The numbers are read only
// after all four boxes have been checked.
void frmManureEdit::ValidateTestTabInputs(std::int32_t& year, std::string& season, double& tkn, double& nh4,
                                          double& p2o5, double& k2o) {
    constexpr const char* kSource = "frmManureEdit.ValidateTestTabInputs";
    if (Text(cboTestYear).empty()) Refuse(cboTestYear, kSource, "A test year needs to be selected.");
    // The year is parsed from the text of the chosen combo entry.
    year = TextFormat::TextToLong(Text(cboTestYear));
    if (Text(cboTestSeason).empty()) Refuse(cboTestSeason, kSource, "A test season needs to be selected.");
    season = Text(cboTestSeason);
    const std::pair<QLineEdit*, const char*> checks[] = {{edtTestTKN, "The TKN needs to be a number >= 0."},
                                                         {edtTestNH4, "The NH4 needs to be a number >= 0."},
                                                         {edtTestP2O5, "The P2O5 needs to be a number >= 0."},
                                                         {edtTestK2O, "The K2O needs to be a number >= 0."}};
    for (const auto& [edit, message] : checks) {
        if (!Globals::IsNonNegativeNumber(Text(edit))) Refuse(edit, kSource, message);
    }
    tkn = Number(edtTestTKN);
    nh4 = Number(edtTestNH4);
    p2o5 = Number(edtTestP2O5);
    k2o = Number(edtTestK2O);
}

// Commands.

void frmManureEdit::cmdAddTest_Click() {
    constexpr const char* kProc = "frmManureEdit.cmdAddTest_Click";
    // Validates the data fields, adds the test to the storage, refills the list and then makes the
    // last row current.
    Act(kProc, "There was an unexpected problem adding the manure test", [this] {
        CManureStorage& storage = Shown(kProc);
        std::int32_t year = 0;
        std::string season;
        double tkn = 0, nh4 = 0, p2o5 = 0, k2o = 0;
        ValidateTestTabInputs(year, season, tkn, nh4, p2o5, k2o);
        storage.AddManureTest(year, season, tkn, nh4, p2o5, k2o);
        FillTestList();
        const int count = lstManureTests->topLevelItemCount();
        // The count check avoids asking for a row in an empty list.
        if (count > 0) lstManureTests->setCurrentItem(lstManureTests->topLevelItem(count - 1));
    });
}

// The selected row's date is the key of the test to change, and the date in the data fields is its
// new date, so a test can be moved to another season. After the refill, the test is looked up by
// its new date, and SelectTestInList raises an error if it is not found.
void frmManureEdit::cmdChangeTest_Click() {
    constexpr const char* kProc = "frmManureEdit.cmdChangeTest_Click";
    Act(kProc, "There was an unexpected problem updating the manure test", [this] {
        std::int32_t oldYear = 0;
        std::string oldSeason;
        if (!GetTestSelection(oldYear, oldSeason)) {
            Sorry("A manure test needs to beselected to change it.");
            return;
        }
        CManureStorage& storage = Shown(kProc);
        std::int32_t year = 0;
        std::string season;
        double tkn = 0, nh4 = 0, p2o5 = 0, k2o = 0;
        ValidateTestTabInputs(year, season, tkn, nh4, p2o5, k2o);
        storage.SetManureTestData(oldYear, oldSeason, year, season, tkn, nh4, p2o5, k2o);
        FillTestList();
        SelectTestInList(year, season);
    });
}

void frmManureEdit::cmdRemTest_Click() {
    constexpr const char* kProc = "frmManureEdit.cmdRemTest_Click";
    Act(
        kProc, "There was an unexpected problem removing the manure test",
        [this] {
            std::int32_t year = 0;
            std::string season;
            if (!GetTestSelection(year, season)) {
                Sorry("A manure test needs to be selcted to be removed.");
                return;
            }
            // After the refill no row is current, because FillTestList clears the current item.
            Shown(kProc).RemoveManureTest(year, season);
            FillTestList();
        },
        true);
}

void frmManureEdit::cmdPurgeTests_Click() {
    constexpr const char* kProc = "frmManureEdit.cmdPurgeTests_Click";
    Act(kProc, "There was an unexpected problem purging the manure tests", [this] {
        // Any answer other than Yes leaves the tests untouched.
        if (Globals::AskYesNo("This will remove all manure tests from this manure definition. Are you sure?",
                              "Are you sure?") != static_cast<int>(MsgAnswer::Yes)) {
            return;
        }
        Shown(kProc).PurgeManureTests();
        FillTestList();
    });
}

void frmManureEdit::cmdDefaultTest_Click() {
    constexpr const char* kProc = "frmManureEdit.cmdDefaultTest";
    Act(kProc, "There was a problem calculating default menure test values", [this] {
        double tkn = 0, nh4 = 0, p2o5 = 0, k2o = 0;
        std::string units;
        // Only the four value boxes are overwritten. The year and season combo boxes keep their
        // current choices.
        Shown(kProc).CalcDefaultManureTest(tkn, nh4, p2o5, k2o, units);
        SetTestValues(tkn, nh4, p2o5, k2o);
    });
}
