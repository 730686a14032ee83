// The Soil Tests sub-tab of the farm editor.
#include "frmFarmEditSoilTests.h"
#include "FarmEditSupport.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "core/UserDialogs.h"
#include "field/LabConversions.h"
#include "plan/Plan.h"
#include "ui/common/FormHelpers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace FarmEdit;

namespace {

// Returns the first two characters of the season, so "Spring" becomes "Sp" and "Summer" becomes
// "Su". A shorter string is returned whole.
std::string SeasonAbbrev(const std::string& season) { return season.substr(0, 2); }

// Parses the box's text as a double. Callers check the text first wherever a bad number would
// matter.
double Number(const QLineEdit* edit) { return TextFormat::TextToDouble(Text(edit)); }

}  // namespace

// Inputs go on the left and the test list on the right, each with stretch 1. pH starts at 6.2. The
// JQ level combos are disabled, so their values come only from the conversions run when the P or K
// box is left, or from the Convert button.
FarmEditSoilTestsTab::FarmEditSoilTestsTab(FarmEditWindow& window) : FarmEditTab(window) {
    QWidget* page = this;
    auto* columns = new QHBoxLayout(page);

    auto* inputs = new QVBoxLayout;
    auto* form = new QGridLayout;
    cboSoilTestYear = Named(new QComboBox, "cboSoilTestYear");
    cboSoilTestSeason = Named(new QComboBox, "cboSoilTestSeason");
    FillCombo(cboSoilTestSeason, {"Spring", "Summer", "Fall", "Winter"});
    edtSoilTestpH = Named(new QLineEdit("6.2"), "edtSoilTestpH");
    chkEstimatedSoilPh = Named(new QCheckBox("Estimated"), "chkEstimatedSoilPh");
    edtSoilTestBufferpH = Named(new QLineEdit, "edtSoilTestBufferpH");
    edtSoilTestPval = Named(new QLineEdit, "edtSoilTestPval");
    edtSoilTestKval = Named(new QLineEdit, "edtSoilTestKval");
    lblSoilTestPunits = Named(new QLabel("P units"), "lblSoilTestPunits");
    lblSoilTestKunits = Named(new QLabel("K units"), "lblSoilTestKunits");
    cboSoilTestLab = Named(new QComboBox, "cboSoilTestLab");
    // Both JQ combos offer the same level list, copied from kSoilTestLevels in its order.
    std::vector<std::string> levels(kSoilTestLevels.begin(), kSoilTestLevels.end());
    cboP_JQ = Named(new QComboBox, "cboP_JQ");
    cboK_JQ = Named(new QComboBox, "cboK_JQ");
    FillCombo(cboP_JQ, levels);
    FillCombo(cboK_JQ, levels);
    cboP_JQ->setEnabled(false);
    cboK_JQ->setEnabled(false);
    int row = 0;
    // Each call adds one row: a caption label buddied to the input, the caption reused as the
    // input's accessible name (colon included), and an optional extra widget in column 2. Row
    // numbers grow with each call, so call order sets row order.
    auto addRow = [&](const char* caption, QWidget* field, QWidget* extra = nullptr) {
        auto* label = new QLabel(caption);
        label->setBuddy(field);
        field->setAccessibleName(caption);
        form->addWidget(label, row, 0);
        form->addWidget(field, row, 1);
        if (extra) form->addWidget(extra, row, 2);
        ++row;
    };
    addRow("Year:", cboSoilTestYear);
    addRow("Season:", cboSoilTestSeason);
    addRow("pH:", edtSoilTestpH, chkEstimatedSoilPh);
    addRow("buffer pH:", edtSoilTestBufferpH);
    addRow("Lab:", cboSoilTestLab);
    addRow("P:", edtSoilTestPval, lblSoilTestPunits);
    addRow("K:", edtSoilTestKval, lblSoilTestKunits);
    addRow("JQ Ext P", cboP_JQ);
    addRow("JQ Ext K", cboK_JQ);
    inputs->addLayout(form);
    cmdSoilTestConvert = Named(new QPushButton("Convert to JQ"), "cmdSoilTestConvert");
    auto* convertRow = new QHBoxLayout;
    convertRow->addWidget(cmdSoilTestConvert);
    convertRow->addStretch(1);
    inputs->addLayout(convertRow);
    auto* buttons = new QHBoxLayout;
    cmdAddSoilTest = Named(new QPushButton("Add"), "cmdAddSoilTest");
    cmdChangeSoilTest = Named(new QPushButton("Change"), "cmdChangeSoilTest");
    cmdRemSoilTest = Named(new QPushButton("Remove"), "cmdRemSoilTest");
    cmdPurgeSoilTests = Named(new QPushButton("Purge"), "cmdPurgeSoilTests");
    for (QPushButton* button : {cmdAddSoilTest, cmdChangeSoilTest, cmdRemSoilTest, cmdPurgeSoilTests}) {
        buttons->addWidget(button);
    }
    inputs->addLayout(buttons);
    lblPIndexResult = Named(new QLabel("P-Index Result"), "lblPIndexResult");
    inputs->addWidget(lblPIndexResult);
    inputs->addStretch(1);
    columns->addLayout(inputs, 1);

    lstSoilTests = Named(new QTreeWidget, "lstSoilTests");
    lstSoilTests->setRootIsDecorated(false);
    // Five columns. Each row's cells come from the tab-separated text built by SoilTestRowText,
    // which has the same five parts in this order.
    lstSoilTests->setHeaderLabels({"Date", "P", "K", "pH", "Lab"});
    lstSoilTests->setAccessibleName("Soil Tests");
    lstSoilTests->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    columns->addWidget(lstSoilTests, 1);

    // Changing the lab refreshes the unit labels. Changing the selection loads the chosen test
    // into the inputs.
    connect(cboSoilTestLab, &QComboBox::currentIndexChanged, this, [this] { cboSoilTestLab_Click(); });
    connect(lstSoilTests, &QTreeWidget::itemSelectionChanged, this, [this] { lstSoilTests_Click(); });
    OnClicks(this, {{cmdAddSoilTest, &FarmEditSoilTestsTab::cmdAddSoilTest_Click},
                    {cmdChangeSoilTest, &FarmEditSoilTestsTab::cmdChangeSoilTest_Click},
                    {cmdRemSoilTest, &FarmEditSoilTestsTab::cmdRemSoilTest_Click},
                    {cmdPurgeSoilTests, &FarmEditSoilTestsTab::cmdPurgeSoilTests_Click},
                    {cmdSoilTestConvert, &FarmEditSoilTestsTab::cmdSoilTestConvert_Click}});
    // Leaving the P or K box converts its value to a JQ level and selects that level.
    m_window.OnLeave(*edtSoilTestPval, [this] { edtSoilTestPval_LostFocus(); });
    m_window.OnLeave(*edtSoilTestKval, [this] { edtSoilTestKval_LostFocus(); });
}

// Offers every lab in kSoilTestLabs order except the weak-Bray lab. That lab is added last, and
// only when the farm already has weak-Bray tests, so existing data can still be shown and edited.
void FarmEditSoilTestsTab::FillSoilTestLabCombo() {
    try {
        std::vector<std::string> labs;
        for (std::string_view lab : kSoilTestLabs) {
            if (lab != kWeakBrayLab) labs.emplace_back(lab);
        }
        if (m_window.Plan().GetFarm().HasWeakBraySoilTests()) labs.emplace_back(kWeakBrayLab);
        FillCombo(cboSoilTestLab, labs);
    } catch (...) {
        Rethrow("frmFarmEdit.FillSoilTestLabCombo", "Failed filling the soil test lab combobox");
    }
}

void FarmEditSoilTestsTab::cboSoilTestLab_Click() {
    // Unit labels follow the lab's exact name. A lab outside the three groups, or no lab at all,
    // shows "--" for both P and K.
    const std::string lab = Text(cboSoilTestLab);
    std::string pUnits = "--";
    std::string kUnits = "--";
    if (lab == "Jarquell" || lab == "Spectrum" || lab == "Waters") {
        pUnits = "P lbs/acre";
        kUnits = "K lbs/acre";
    } else if (lab == "A&L MIII" || lab == "Agri Analysis" || lab == "A&L (Weak Bray)") {
        pUnits = "P ppm";
        kUnits = "K ppm";
    } else if (lab == "Brookside" || lab == "Logan Labs") {
        pUnits = "P2O5 lbs/acre";
        kUnits = "K lbs/acre";
    }
    SetText(lblSoilTestPunits, pUnits);
    SetText(lblSoilTestKunits, kUnits);
}

void FarmEditSoilTestsTab::InitFieldSoilTestTab() {
    try {
        // The blocker stops clear() from firing the selection handler, which would otherwise try
        // to load a test into the inputs while the list is being emptied.
        const QSignalBlocker blocker(lstSoilTests);
        lstSoilTests->clear();
        LayOutRows(lstSoilTests);
        ResetSoilTestInputs();
    } catch (...) {
        Rethrow("frmFarmEdit.InitFieldSoilTestTab",
                "There was an unexpected error while initializing the soil tests edit tab");
    }
}

void FarmEditSoilTestsTab::ResetSoilTestInputs() {
    // Resets pH, P and K to their defaults and selects the default lab. cboSoilTestLab_Click is
    // called directly because currentIndexChanged fires only when the index actually changes.
    edtSoilTestpH->setText("6.2");
    edtSoilTestPval->clear();
    edtSoilTestKval->clear();
    Globals::SelectComboboxItem(*cboSoilTestLab, "Jarquell");
    cboSoilTestLab_Click();
    // Year and season are taken from the plan's start date only when either combo has no
    // selection, so a year and season already chosen carry over to the next test. Buffer pH, the
    // Estimated box and the JQ levels are not reset.
    if (cboSoilTestYear->currentIndex() < 0 || cboSoilTestSeason->currentIndex() < 0) {
        std::int32_t year = 0;
        std::string season;
        m_window.Plan().GetStartDate(year, season);
        Globals::SelectComboboxItem(*cboSoilTestYear, std::to_string(year));
        Globals::SelectComboboxItem(*cboSoilTestSeason, season);
    }
}

std::string FarmEditSoilTestsTab::SoilTestRowText(const SoilTestData& test) {
    // For a Fall test with P 45, K 120 and pH 6.2, the row begins with the year followed by "Fa".
    // The P and K cells end in "(45)" and "(120)", and the pH cell reads 6.2. Tabs separate the
    // five cells.
    return std::to_string(test.year) + SeasonAbbrev(test.season) + "\t" + TextFormat::Format(test.pLevel, "!@@") + " " +
           TextFormat::Format(test.pVal, "(####)") + "\t" + TextFormat::Format(test.kLevel, "!@@") + " " +
           TextFormat::Format(test.kVal, "(####)") + "\t" + TextFormat::Format(test.pH, "#0.##") + "\t" + test.labName;
}

void FarmEditSoilTestsTab::FillSoilTestList() {
    try {
        // The PET result is cleared first and shown again only when there are at least two tests
        // and the PET method is in use. With no field the list is left empty.
        const QSignalBlocker blocker(lstSoilTests);
        lstSoilTests->clear();
        m_window.ShowPETResult("");
        const CField* field = m_window.CurrentField();
        if (!field) {
            LayOutRows(lstSoilTests);
            return;
        }
        for (const SoilTestData& test : field->GetSoilTests()) {
            const QString text = QString::fromStdString(SoilTestRowText(test));
            auto* item = new QTreeWidgetItem(lstSoilTests, text.split('\t'));
            // Year and season are stored in user roles as the key back to the field's test. The
            // full row text goes in kRowTextRole, which GetSoilTestSelection requires to be
            // non-blank.
            item->setData(0, Qt::UserRole, test.year);
            item->setData(0, Qt::UserRole + 1, QString::fromStdString(test.season));
            item->setData(0, FarmEditWindow::kRowTextRole, text);
        }
        lstSoilTests->setCurrentItem(nullptr);
        LayOutRows(lstSoilTests);
        // The threshold needs two tests.
        if (lstSoilTests->topLevelItemCount() >= 2 && field->GetPIndexMethod() == 0) {
            m_window.ShowPETResult(field->GetP2O5RemovalMode());
        }
    } catch (...) {
        Rethrow("frmFarmEdit.FillSoilTestList", "There was an unexpected error while updating the soil test list");
    }
}

void FarmEditSoilTestsTab::UpdateFieldSoilTestsTab() {
    try {
        FillSoilTestList();
        ResetSoilTestInputs();
        const int count = lstSoilTests->topLevelItemCount();
        // Making the last row current also selects it. Signals are not blocked here, so
        // lstSoilTests_Click loads that test into the inputs, replacing the defaults just reset.
        if (count > 0) lstSoilTests->setCurrentItem(lstSoilTests->topLevelItem(count - 1));
        const CField* field = m_window.CurrentField();
        // The label shows the removal mode only under the PET method. It is empty under P-Index or
        // when no field is shown.
        SetText(lblPIndexResult, field && field->GetPIndexMethod() == 0 ? field->GetP2O5RemovalMode() : "");
    } catch (...) {
        Rethrow("frmFarmEdit.UpdateFieldSoilTestsTab",
                "There was an unexpected error while updating the the soil tests edit tab");
    }
}

bool FarmEditSoilTestsTab::GetSoilTestSelection(std::int32_t& year, std::string& season) const {
    const QTreeWidgetItem* item = lstSoilTests->currentItem();
    // Returns false and leaves year and season untouched when there is no current item, the
    // current item is not selected, or its row text is blank. The key comes from the user roles,
    // not from the shown text.
    if (!item || !item->isSelected() || item->data(0, FarmEditWindow::kRowTextRole).toString().trimmed().isEmpty())
        return false;
    year = item->data(0, Qt::UserRole).toInt();
    season = item->data(0, Qt::UserRole + 1).toString().toStdString();
    return true;
}

void FarmEditSoilTestsTab::lstSoilTests_Click() {
    g_logFile.BeginUserAction();
    try {
        std::int32_t year = 0;
        std::string season;
        // An empty selection is ignored. A selected key with no matching test in the field is
        // raised as an error and reported through PopError.
        if (!GetSoilTestSelection(year, season)) return;
        CField& field = m_window.ChosenField("frmFarmEdit.lstSoilTests_Click",
                                             "A field must be selected before selecting soil tests.");
        const CSoilTest* test = field.FindSoilTest(year, season);
        if (!test) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.lstSoilTests_Click",
                                        "No soil test found in the field at " + season + "-" + std::to_string(year));
        }
        const SoilTestData data = test->GetTestData();
        Globals::SelectComboboxItem(*cboSoilTestYear, std::to_string(data.year));
        Globals::SelectComboboxItem(*cboSoilTestSeason, data.season);
        Globals::SelectComboboxItem(*cboP_JQ, data.pLevel);
        Globals::SelectComboboxItem(*cboK_JQ, data.kLevel);
        // pH and buffer pH are shown with one decimal, so 6 shows as 6.0.
        SetText(edtSoilTestpH, TextFormat::Format(data.pH, "#0.0"));
        SetText(edtSoilTestBufferpH, TextFormat::Format(data.bufferpH, "#0.0"));
        chkEstimatedSoilPh->setChecked(data.estimated);
        Globals::SelectComboboxItem(*cboSoilTestLab, data.labName);
        // Called directly so the unit labels match the loaded lab even when the lab index did not
        // change.
        cboSoilTestLab_Click();
        SetText(edtSoilTestPval, TextFormat::NumberToText(data.pVal));
        SetText(edtSoilTestKval, TextFormat::NumberToText(data.kVal));
    } catch (...) {
        PopError("frmFarmEdit.lstSoilTests_Click");
    }
}

void FarmEditSoilTestsTab::ValidateSoilTestInputs() {
    constexpr const char* kProc = "frmFarmEdit.ValidateSoilTestInputs";
    try {
        // Checks run in order, and each failure is handed to Refuse with the control to focus. The
        // JQ level combos are disabled, and their refusals name no control.
        if (!Globals::IsTextEntered(Text(cboSoilTestYear))) {
            m_window.Refuse(cboSoilTestYear, kProc, "A soil test year must be selected.");
        }
        if (!Globals::IsTextEntered(Text(cboSoilTestSeason))) {
            m_window.Refuse(cboSoilTestSeason, kProc, "A soil test season must be selected.");
        }
        if (!IsPh(edtSoilTestpH)) {
            m_window.Refuse(edtSoilTestpH, kProc, "A numeric, positive soil test pH must be entered.");
        }
        if (!IsPh(edtSoilTestBufferpH)) {
            m_window.Refuse(edtSoilTestBufferpH, kProc, "A numeric, positive soil test buffer pH must be entered.");
        }
        if (!Globals::IsTextEntered(Text(cboP_JQ)))
            m_window.Refuse(nullptr, kProc, "A soil test P level must be selected.");
        if (!Globals::IsTextEntered(Text(cboK_JQ)))
            m_window.Refuse(nullptr, kProc, "A soil test K level must be selected.");
        if (!Globals::IsTextEntered(Text(cboSoilTestLab))) {
            m_window.Refuse(cboSoilTestLab, kProc, "A soil test Lab must be selected.");
        }
        if (!Globals::IsNonNegativeNumber(Text(edtSoilTestPval))) {
            m_window.Refuse(edtSoilTestPval, kProc, "A positive, numeric P value must be entered.");
        }
        if (!Globals::IsNonNegativeNumber(Text(edtSoilTestKval))) {
            m_window.Refuse(edtSoilTestKval, kProc, "A positive, numeric K value must be entered.");
        }
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while validating the entered soil test values");
    }
}

SoilTestData FarmEditSoilTestsTab::ReadSoilTestInputs() const {
    SoilTestData data;
    // Reads the inputs without checking them. Callers run ValidateSoilTestInputs first. The year
    // is parsed as a whole number.
    data.year = TextFormat::TextToLong(Text(cboSoilTestYear));
    data.season = Text(cboSoilTestSeason);
    data.pH = Number(edtSoilTestpH);
    data.pVal = Number(edtSoilTestPval);
    data.kVal = Number(edtSoilTestKval);
    data.labName = Text(cboSoilTestLab);
    data.pLevel = Text(cboP_JQ);
    data.kLevel = Text(cboK_JQ);
    data.estimated = chkEstimatedSoilPh->isChecked();
    data.bufferpH = Number(edtSoilTestBufferpH);
    return data;
}

void FarmEditSoilTestsTab::SoilTestsChanged() {
    // This is the shared follow-up to add, change, remove and purge. The list is rebuilt, then
    // under the PET method the field updates its removal mode and the label shows it. Last, the
    // window is told through FieldSoilsChanged.
    FillSoilTestList();
    CField* field = m_window.CurrentField();
    if (field && field->GetPIndexMethod() == 0) {
        field->UpdateP2O5RemovalMode();
        SetText(lblPIndexResult, field->GetP2O5RemovalMode());
    }
    m_window.FieldSoilsChanged();
}

void FarmEditSoilTestsTab::cmdAddSoilTest_Click() {
    g_logFile.BeginUserAction();
    try {
        // The field check and validation both come before the test is built. The new test is moved
        // into the field, which owns it from then on.
        CField& field = m_window.ChosenField("frmFarmEdit.cmdAddSoilTest_Click",
                                             "A field must be selected before you can add a soil test.");
        ValidateSoilTestInputs();
        auto test = std::make_unique<CSoilTest>();
        test->SetTestData(ReadSoilTestInputs());
        field.AddSoilTest(std::move(test));
        SoilTestsChanged();
    } catch (...) {
        PopError("frmFarmEdit.cmdAddSoilTest_Click");
    }
}

void FarmEditSoilTestsTab::cmdChangeSoilTest_Click() {
    g_logFile.BeginUserAction();
    try {
        std::int32_t year = 0;
        std::string season;
        // Unlike remove, change raises an error when nothing is selected. The selected row's year
        // and season name the test that ChangeSoilTest updates with the inputs.
        if (!GetSoilTestSelection(year, season)) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cmdChangeSoilTest_Click",
                                        "A soil test must be selected before you can change its values.");
        }
        CField& field = m_window.ChosenField("frmFarmEdit.cmdChangeSoilTest_Click",
                                             "A field must be selected before you can change a soil test.");
        ValidateSoilTestInputs();
        field.ChangeSoilTest(year, season, ReadSoilTestInputs());
        SoilTestsChanged();
    } catch (...) {
        PopError("frmFarmEdit.cmdChangeSoilTest_Click");
    }
}

void FarmEditSoilTestsTab::cmdRemSoilTest_Click() {
    g_logFile.BeginUserAction();
    // year and season are declared outside the try so the error report can include them. With
    // nothing selected, the handler returns without a message.
    std::int32_t year = 0;
    std::string season;
    try {
        if (!GetSoilTestSelection(year, season)) return;
        CField& field = m_window.ChosenField("frmFarmEdit.cmdRemSoilTest_Click",
                                             "A field must be selected before removing a soil test.");
        field.RemoveSoilTest(year, season);
        SoilTestsChanged();
    } catch (...) {
        ReportAndPop("frmFarmEdit.cmdRemSoilTest_Click",
                     "There was an unexpected error while removing  the selected soil test", false,
                     {"year", year, "season", season});
    }
}

void FarmEditSoilTestsTab::cmdPurgeSoilTests_Click() {
    g_logFile.BeginUserAction();
    try {
        // The confirmation comes before the field check, so with no field chosen the planner
        // confirms first and then gets the error.
        if (!AskSure("This will remove all soil tests from this field. Are you sure?")) return;
        CField& field = m_window.ChosenField("frmFarmEdit.cmdPurgeSoilTests_Click",
                                             "A field must be selected before you can purge soil tests.");
        field.RemoveAllSoilTests();
        SoilTestsChanged();
    } catch (...) {
        PopError("frmFarmEdit.cmdPurgeSoilTests_Click");
    }
}

void FarmEditSoilTestsTab::edtSoilTestPval_LostFocus() {
    g_logFile.BeginUserAction();
    std::string level;
    try {
        // Conversion is skipped without a message unless a lab is chosen and both P and pH are
        // non-negative numbers, because the P conversion uses pH. The lab value goes to JQ ppm and
        // then to a level. level is declared outside the try for the error report.
        if (!Globals::IsTextEntered(Text(cboSoilTestLab)) || !Globals::IsNonNegativeNumber(Text(edtSoilTestPval)) ||
            !Globals::IsNonNegativeNumber(Text(edtSoilTestpH))) {
            return;
        }
        level = Values::ConvertJQPppmToLevel(
            Values::ConvertSoilTestPvalToJQPppm(Text(cboSoilTestLab), Number(edtSoilTestPval), Number(edtSoilTestpH)));
        Globals::SelectComboboxItem(*cboP_JQ, level);
    } catch (...) {
        ReportAndPop("frmFarmEdit.edtSoilTestPval_LostFocus", "Failed converting P value to JQ soil test level", false,
                     {"pVal", Text(edtSoilTestPval), "jqPlvl", level});
    }
}

void FarmEditSoilTestsTab::edtSoilTestKval_LostFocus() {
    g_logFile.BeginUserAction();
    try {
        // The K conversion needs only the lab and the K value, not pH.
        if (!Globals::IsTextEntered(Text(cboSoilTestLab)) || !Globals::IsNonNegativeNumber(Text(edtSoilTestKval))) {
            return;
        }
        const std::string level = Values::ConvertJQKppmToLevel(
            Values::ConvertSoilTestKvalToJQKppm(Text(cboSoilTestLab), Number(edtSoilTestKval)));
        Globals::SelectComboboxItem(*cboK_JQ, level);
    } catch (...) {
        ReportAndPop("frmFarmEdit.edtSoilTestKval_LostFocus", "Failed converting K soil test value to JQ level", false,
                     {"labName", Text(cboSoilTestLab), "kVal", Text(edtSoilTestKval)});
    }
}

void FarmEditSoilTestsTab::cmdSoilTestConvert_Click() {
    g_logFile.BeginUserAction();
    try {
        // Full validation runs first. Then both values are converted in one call with the lab and
        // pH, and both JQ levels are overwritten with the results.
        ValidateSoilTestInputs();
        std::string pLevel;
        std::string kLevel;
        Values::ConvertLabTestToJqLevels(Text(cboSoilTestLab), Number(edtSoilTestPval), Number(edtSoilTestKval),
                                         Number(edtSoilTestpH), pLevel, kLevel);
        Globals::SelectComboboxItem(*cboP_JQ, pLevel);
        Globals::SelectComboboxItem(*cboK_JQ, kLevel);
    } catch (...) {
        ReportAndPop("frmFarmEdit.cmdSoilTestConvert_Click", "Failed converting soil test to JQ levels", false,
                     {"cboSoilTestLab", Text(cboSoilTestLab), "edtSoilTestPh", Text(edtSoilTestpH), "edtSoilTestPval",
                      Text(edtSoilTestPval), "edtSoilTestKval", Text(edtSoilTestKval)});
    }
}
