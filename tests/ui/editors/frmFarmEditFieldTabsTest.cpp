/*
 * Tests the farm editor's Fields tab and its four sub-tabs (Features 0, Soils 1, Soil Tests 2,
 * Crops 3), driving them by widget names, public members and real mouse and key input.
 * FieldTabsTest builds a plan with one field F1 of 20 acres and offers helpers that add fields,
 * soils, soil tests and crops. The planting dialog is driven through SetPlantCropDialogDriver: the
 * callback set there runs when the editor opens the dialog, and it acts on the dialog before OK or
 * Cancel. TwoFieldsTest and LowPhFieldTest build larger plans, save them as text, load them back
 * and reopen the editor. m_dialogs records messages and questions, and the ScreenRows helpers
 * check what actually reached the screen.
 */
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "field/ValuesYields.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "plan/PlanFile.h"
#include "platform/richtext/RichTextWindow.h"
#include "refdata/PrefsFile.h"
#include "refdata/UserCropsFile.h"
#include "refdata/Values.h"
#include "refdata/ValuesDb.h"
#include "reports/FarmReport.h"
#include "support/ModelFixture.h"
#include "ui/editors/frmFarmEdit.h"
#include "ui/editors/frmFarmEditCrops.h"
#include "ui/editors/frmFarmEditFeatures.h"
#include "ui/editors/frmFarmEditFields.h"
#include "ui/editors/frmFarmEditSoilTests.h"
#include "ui/editors/frmFarmEditSoils.h"
#include "ui/editors/frmPlantCropDlg.h"

#include "ScreenRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using ScreenRows::Inked;
using ScreenRows::OnScreen;
using ScreenRows::RowOnScreen;

// The farm editor on the Fields tab with one field "F1" of 20 acres in
// Quarrystone county, shown on its sub-tabs.
class FieldTabsTest : public testsupport::ModelTest {
protected:
    // The hup codes and the user crop file are loaded before the editor is built, so the map-unit
    // combo and user-defined crops such as "Peppers, bell" are available.
    void SetUp() override {
        ModelTest::SetUp();
        SetPlanSpan(2004, "Spring", 2008, "Fall");
        Globals::g_valuesDb->LoadHupCodes();
        Globals::g_userCrops->LoadFromFile();
        Globals::g_newFieldCount = 0;
        Globals::MakeBackupPlan();
        m_editor = std::make_unique<frmFarmEdit>(*Globals::g_curPlan, Globals::CancelEdits);
        m_editor->show();
        Find<QComboBox>("cboFarmLocation")->setCurrentText("Quarrystone");
        // Ends on tab 2, the Fields tab, whose sub-tabs the rest of the file uses.
        m_editor->tabFarmEdit->setCurrentIndex(1);
        m_editor->tabFarmEdit->setCurrentIndex(2);
        Find<QLineEdit>("edtFieldName")->setText("F1");
        Find<QLineEdit>("edtAcres")->setText("20");
        Find<QLineEdit>("edtUsableAcres")->setText("20");
        // Update applies the typed name and acres, which turns the field on the form into F1 in
        // Default Tract.
        Click("cmdChangeField");
        ASSERT_TRUE(m_dialogs.shown.empty()) << m_dialogs.shown.back().text;
        m_field = Globals::g_curPlan->GetField("Default Tract", "F1");
        ASSERT_NE(m_field, nullptr);
        ASSERT_EQ(m_field->GetLocation(), "Quarrystone");
    }

    void TearDown() override {
        // Destroys the editor before the backup plan and the base fixture's state go away.
        m_editor.reset();
        Globals::g_backupPlan.reset();
        ModelTest::TearDown();
    }

    template <class W>
    W* Find(const char* name) {
        W* widget = m_editor->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void Click(const char* name) { Find<QPushButton>(name)->click(); }
    // Sets the sub-tab programmatically. Unlike a click on the tab bar, this runs no checks tied
    // to a click.
    void ShowSubTab(int tab) { m_editor->fieldsTab->tabFieldTabs->setCurrentIndex(tab); }
    // Returns an empty string when no message was shown, so it is safe inside failure messages.
    std::string LastMessage() const { return m_dialogs.shown.empty() ? std::string() : m_dialogs.shown.back().text; }

    void AddSoil(const char* muSym, const char* percent) {
        Find<QComboBox>("cboMuSyms")->setCurrentText(muSym);
        Find<QLineEdit>("edtSoilPct")->setText(percent);
        Click("cmdAddSoil");
    }

    static std::vector<std::string> TreeRows(QTreeWidget* tree) {
        std::vector<std::string> rows;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            // Reads the full row text from kRowTextRole rather than a visible column. Rows join
            // date, P, K, pH and lab with tabs, for example "2004Sp\tM  (45)\tH-
            // (120)\t6.4\tWaters".
            rows.push_back(tree->topLevelItem(i)->data(0, frmFarmEdit::kRowTextRole).toString().toStdString());
        }
        return rows;
    }

    // Adds a field of the given acres, all usable, through New Field and
    // Update on the Features sub-tab.
    void AddField(const char* name, const char* acres) {
        // New Field is pressed from the Features sub-tab, and the made-up field is renamed and
        // given acres through Update.
        ShowSubTab(0);
        Click("cmdAddField");
        Find<QLineEdit>("edtFieldName")->setText(name);
        Find<QLineEdit>("edtAcres")->setText(acres);
        Find<QLineEdit>("edtUsableAcres")->setText(acres);
        Click("cmdChangeField");
    }

    // Adds a crop through the planting dialog; `edit` acts on the loaded
    // dialog before OK. False when the dialog stayed open.
    bool PlantCrop(const char* year, const char* season, const char* crop,
                   const std::function<void(frmPlantCropDlg&)>& edit = {}) {
        bool accepted = false;
        // The driver is installed before the click because the click opens the dialog and runs it
        // at once. `accepted` stays false when OK is refused and the dialog remains open.
        m_editor->SetPlantCropDialogDriver([&](frmPlantCropDlg& dialog) {
            dialog.cboPlantYear->setCurrentText(year);
            dialog.cboPlantSeason->setCurrentText(season);
            dialog.cboCropName->setCurrentText(crop);
            if (edit) edit(dialog);
            dialog.cmdOk_Click();
            accepted = dialog.result() == QDialog::Accepted;
        });
        Click("cmdAddCrop");
        return accepted;
    }

    // Adds a soil test of the given season's P and K values on the Soil
    // Tests sub-tab.
    void AddSoilTest(const char* year, const char* pValue, const char* kValue, const char* pH = "6.4",
                     const char* bufferpH = "6.8") {
        // Always adds a Spring test from the Waters lab, with judgement codes M for P and H- for
        // K, as the expected row texts assume.
        ShowSubTab(2);
        Find<QComboBox>("cboSoilTestYear")->setCurrentText(year);
        Find<QComboBox>("cboSoilTestSeason")->setCurrentText("Spring");
        Find<QComboBox>("cboSoilTestLab")->setCurrentText("Waters");
        Find<QLineEdit>("edtSoilTestpH")->setText(pH);
        Find<QLineEdit>("edtSoilTestBufferpH")->setText(bufferpH);
        Find<QLineEdit>("edtSoilTestPval")->setText(pValue);
        Find<QLineEdit>("edtSoilTestKval")->setText(kValue);
        Find<QComboBox>("cboP_JQ")->setCurrentText("M");
        Find<QComboBox>("cboK_JQ")->setCurrentText("H-");
        Click("cmdAddSoilTest");
    }

    // Opens a new editor over the current plan on its Fields tab, shown and
    // active, as the Edit menu does.
    void Reopen() {
        // Destroys the old editor first, then backs up the reloaded plan. The new editor waits
        // until it is active because the tests that follow use real input.
        m_editor.reset();
        Globals::MakeBackupPlan();
        m_editor = std::make_unique<frmFarmEdit>(*Globals::g_curPlan, Globals::CancelEdits);
        m_editor->show();
        m_editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_editor.get()));
        m_editor->tabFarmEdit->setCurrentIndex(2);
    }

    std::unique_ptr<frmFarmEdit> m_editor;
    CField* m_field = nullptr;
};

// What the four field sub-tabs show of one field.
struct ShownField {
    std::string name;
    std::vector<std::string> soils;
    std::vector<std::string> soilTests;
    std::vector<std::string> crops;
    // The defaulted comparison compares the name and all three lists in order.
    bool operator==(const ShownField&) const = default;
};

// Lets gtest print both sides of a failed ShownField comparison.
void PrintTo(const ShownField& field, std::ostream* os) {
    *os << field.name << " soils";
    for (const auto& row : field.soils) *os << " [" << row << "]";
    *os << " tests";
    for (const auto& row : field.soilTests) *os << " [" << row << "]";
    *os << " crops";
    for (const auto& row : field.crops) *os << " [" << row << "]";
}

// A plan of two fields, saved and opened again: a click on either field
// in the field list (mouse or keys) shows that field on every sub-tab, and
// changing sub-tabs keeps it.
class TwoFieldsTest : public FieldTabsTest {
protected:
    // F1 gets soil 21B, a 2004 test and corn in 2005. F2 gets 27A and 21B, two tests and corn in
    // 2006. Distinct contents show which field each sub-tab holds. The plan goes through OK, a
    // text save and load, and a reopened editor.
    void SetUp() override {
        FieldTabsTest::SetUp();
        ShowSubTab(1);
        AddSoil("21B", "100");
        AddSoilTest("2004", "45", "120");
        ShowSubTab(3);
        ASSERT_TRUE(PlantCrop("2005", "Spring", "Corn (grain)")) << LastMessage();
        AddField("F2", "30");
        ShowSubTab(1);
        AddSoil("27A", "60");
        AddSoil("21B", "40");
        AddSoilTest("2005", "20", "80");
        AddSoilTest("2006", "30", "90");
        ShowSubTab(3);
        ASSERT_TRUE(PlantCrop("2006", "Spring", "Corn (grain)")) << LastMessage();
        Click("cmdOK");
        ASSERT_TRUE(m_dialogs.shown.empty()) << LastMessage();
        const std::string path = m_dir.File("two fields.tv2");
        Globals::SaveCurrentPlanToText(path);
        Globals::LoadPlanFromText(path);
        Reopen();
        ASSERT_EQ(m_editor->fieldsTab->lstFieldNames->count(), 2);
    }

    ShownField Shown() {
        ShownField shown;
        // Reads all four sub-tabs whichever one is current, so a stale sub-tab shows up as a
        // mismatch.
        shown.name = m_editor->featuresTab->edtFieldName->text().toStdString();
        for (int i = 0; i < m_editor->soilsTab->lstSoils->count(); ++i)
            shown.soils.push_back(m_editor->soilsTab->lstSoils->item(i)->text().toStdString());
        shown.soilTests = TreeRows(m_editor->soilTestsTab->lstSoilTests);
        shown.crops = TreeRows(m_editor->cropsTab->lstCrops);
        return shown;
    }

    QPoint RowCentre(int row) {
        // Gives the row's centre in viewport coordinates, where mouse clicks on the list must
        // land.
        return m_editor->fieldsTab->lstFieldNames->visualItemRect(m_editor->fieldsTab->lstFieldNames->item(row))
            .center();
    }

    // Soil rows show the map unit with its name in parentheses. Crop rows show the plant date and
    // a short crop name.
    const ShownField F1{
        "F1", {"21B(Pellister-Darnvale)"}, {"2004Sp\tM  (45)\tH- (120)\t6.4\tWaters"}, {"2005Sp  Corn"}};
    const ShownField F2{"F2",
                        {"27A(Fernhock)", "21B(Pellister-Darnvale)"},
                        {"2005Sp\tM  (20)\tH- (80)\t6.4\tWaters", "2006Sp\tM  (30)\tH- (90)\t6.4\tWaters"},
                        {"2006Sp  Corn"}};
};

// After 60 percent of 21B, the total shows 60 and the percent box offers the remaining 40. Adding
// 41 would make 101, so it is refused. Adding 40 reaches 100 and leaves 0 in the box.
TEST_F(FieldTabsTest, SoilsAreCheckedAgainstAHundredPercent) {
    ShowSubTab(1);
    AddSoil("21B", "60");
    EXPECT_EQ(Find<QLabel>("lblTotalPct")->text(), "60");
    EXPECT_EQ(Find<QLineEdit>("edtSoilPct")->text(), "40");
    AddSoil("22C2", "41");
    EXPECT_EQ(LastMessage(), "The total soil  percent must not exceed 100.");
    EXPECT_EQ(m_field->Soils().size(), 1u);
    AddSoil("22C2", "40");
    EXPECT_EQ(m_field->Soils().size(), 2u);
    std::vector<std::string> rows;
    for (int i = 0; i < m_editor->soilsTab->lstSoils->count(); ++i)
        rows.push_back(m_editor->soilsTab->lstSoils->item(i)->text().toStdString());
    EXPECT_EQ(rows, (std::vector<std::string>{"21B(Pellister-Darnvale)", "22C2(Darnvale-Pellister)"}));
    EXPECT_EQ(Find<QLineEdit>("edtSoilPct")->text(), "0");
}

// An out-of-date map unit is marked with an asterisk in the combo and the list. It is still added
// after a Warning. A purge answered Yes empties the soils and puts 100 back in the box.
TEST_F(FieldTabsTest, AnOutOfDateMapUnitIsAddedWithAWarningAndMarked) {
    ShowSubTab(1);
    Find<QComboBox>("cboMuSyms")->setCurrentText("23B");
    EXPECT_EQ(Find<QLabel>("lblMuSymAsterisk")->text(), "*");
    Find<QLineEdit>("edtSoilPct")->setText("100");
    Click("cmdAddSoil");
    ASSERT_FALSE(m_dialogs.shown.empty());
    EXPECT_EQ(m_dialogs.shown.back().title, "Warning");
    EXPECT_EQ(LastMessage(), "Map Unit 23B is an out of date soil. It no longer appears on the latest soil survey.");
    ASSERT_EQ(m_editor->soilsTab->lstSoils->count(), 1);
    EXPECT_EQ(m_editor->soilsTab->lstSoils->item(0)->text().toStdString().back(), '*');
    EXPECT_EQ(Find<QLabel>("lblDeprecatedMsg")->text(),
              "* These soils are out of date. Please refer to a more recent soil survey.");

    m_dialogs.Answer(MsgAnswer::Yes);
    Click("cmdPurgeSoils");
    EXPECT_TRUE(m_field->Soils().empty());
    EXPECT_EQ(Find<QLineEdit>("edtSoilPct")->text(), "100");
}

TEST_F(FieldTabsTest, SoilTestsAreListedByDateOncePerSeason) {
    ShowSubTab(2);
    Find<QComboBox>("cboSoilTestYear")->setCurrentText("2004");
    Find<QComboBox>("cboSoilTestSeason")->setCurrentText("Spring");
    Find<QComboBox>("cboSoilTestLab")->setCurrentText("Waters");
    EXPECT_EQ(Find<QLabel>("lblSoilTestPunits")->text(), "P lbs/acre");
    Find<QLineEdit>("edtSoilTestpH")->setText("6.4");
    Find<QLineEdit>("edtSoilTestBufferpH")->setText("6.8");
    Find<QLineEdit>("edtSoilTestPval")->setText("45");
    Find<QLineEdit>("edtSoilTestKval")->setText("120");
    // setText does not move the focus, so the lost-focus handlers are called directly to run their
    // effects on the P and K boxes.
    m_editor->edtSoilTestPval_LostFocus();
    m_editor->edtSoilTestKval_LostFocus();
    Find<QComboBox>("cboP_JQ")->setCurrentText("M");
    Find<QComboBox>("cboK_JQ")->setCurrentText("H-");
    Click("cmdAddSoilTest");
    EXPECT_EQ(TreeRows(m_editor->soilTestsTab->lstSoilTests),
              std::vector<std::string>{"2004Sp\tM  (45)\tH- (120)\t6.4\tWaters"});
    // Only one soil test is allowed per year and season, so the same 2004 Spring test is refused.
    Click("cmdAddSoilTest");
    EXPECT_EQ(LastMessage(), "There is already a soil test defined for 2004/Spring.");
    EXPECT_EQ(m_editor->soilTestsTab->lstSoilTests->topLevelItemCount(), 1);

    // Values of 0 pass; a buffer pH of 0 does not.
    Find<QComboBox>("cboSoilTestYear")->setCurrentText("2005");
    Find<QLineEdit>("edtSoilTestPval")->setText("0");
    Find<QLineEdit>("edtSoilTestBufferpH")->setText("0");
    // A P value of 0 passes, but a buffer pH of 0 is refused. The accepted row then shows the P
    // column as "M  ()", with nothing in the parentheses for 0.
    Click("cmdAddSoilTest");
    EXPECT_EQ(LastMessage(), "A numeric, positive soil test buffer pH must be entered.");
    Find<QLineEdit>("edtSoilTestBufferpH")->setText("6.5");
    Click("cmdAddSoilTest");
    ASSERT_EQ(m_editor->soilTestsTab->lstSoilTests->topLevelItemCount(), 2);
    EXPECT_EQ(m_editor->soilTestsTab->lstSoilTests->topLevelItem(1)->text(1).toStdString(), "M  ()");
}

// A soil test added with the mouse and keys while another is chosen, its
// year picked from the combo's popup, shows in the list at once: the screen
// shows the new row, not only the tree holding it; a removed one goes.
TEST_F(FieldTabsTest, ASoilTestAddedWithTheMouseShowsInTheListAtOnce) {
    AddSoilTest("2004", "45", "120");
    m_editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_editor.get()));
    QTabBar* subTabs = m_editor->fieldsTab->tabFieldTabs->tabBar();
    // The sub-tab change is made by real clicks on the tab bar, Crops and then Soil Tests, so the
    // editor's click path runs.
    QTest::mouseClick(subTabs, Qt::LeftButton, {}, subTabs->tabRect(3).center());
    QTest::mouseClick(subTabs, Qt::LeftButton, {}, subTabs->tabRect(2).center());
    QTreeWidget* tests = m_editor->soilTestsTab->lstSoilTests;
    ASSERT_EQ(tests->topLevelItemCount(), 1);
    // The test shown is chosen, as after choosing the field.
    QTest::mouseClick(tests->viewport(), Qt::LeftButton, {}, tests->visualItemRect(tests->topLevelItem(0)).center());
    ASSERT_TRUE(tests->topLevelItem(0)->isSelected());
    // Lets pending events run so the selection and repaint settle before the next input.
    QTest::qWait(50);

    QLineEdit* pH = m_editor->soilTestsTab->edtSoilTestpH;
    QTest::mouseClick(pH, Qt::LeftButton);
    // Ctrl+A selects the box's text, so the typed pH replaces it.
    QTest::keyClick(pH, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(pH, "6.1");
    QComboBox* year = m_editor->soilTestsTab->cboSoilTestYear;
    QTest::mouseClick(year, Qt::LeftButton);
    QAbstractItemView* popup = year->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup->window()));
    // The popup takes no release until the double-click time has passed.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QModelIndex y2005 = popup->model()->index(year->findText("2005"), 0);
    // Scrolls the year into view first, because a click outside the popup's visible rows would
    // miss it.
    popup->scrollTo(y2005);
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(y2005).center());
    ASSERT_EQ(year->currentText(), "2005");
    QTest::mouseClick(m_editor->soilTestsTab->cmdAddSoilTest, Qt::LeftButton);
    ASSERT_TRUE(m_dialogs.shown.empty()) << LastMessage();
    // Gives the tree time to repaint before pixels are read from the screen.
    QTest::qWait(100);

    ASSERT_EQ(tests->topLevelItemCount(), 2);
    EXPECT_FALSE(tests->topLevelItem(0)->isSelected());
    // The new row's date shows, and the old row is no longer highlighted.
    const QModelIndex oldRow = tests->model()->index(0, 0);
    const QModelIndex newRow = tests->model()->index(1, 0);
    ASSERT_TRUE(Inked(RowOnScreen(tests, oldRow)));
    EXPECT_TRUE(Inked(RowOnScreen(tests, newRow))) << "the new row is not on the screen";
    // The pixel at (1,1) of both rows must match, so the old row no longer has a selection
    // background the new one lacks.
    EXPECT_EQ(RowOnScreen(tests, oldRow).pixel(1, 1), RowOnScreen(tests, newRow).pixel(1, 1));

    // Removing the first test moves the second up, and its old place is
    // left empty.
    const QRect secondRow = tests->visualRect(newRow);
    QTest::mouseClick(tests->viewport(), Qt::LeftButton, {}, tests->visualRect(oldRow).center());
    QTest::mouseClick(m_editor->soilTestsTab->cmdRemSoilTest, Qt::LeftButton);
    QTest::qWait(100);
    ASSERT_EQ(TreeRows(tests), std::vector<std::string>{"2005Sp\tM  (45)\tH- (120)\t6.1\tWaters"});
    EXPECT_FALSE(Inked(OnScreen(tests, secondRow))) << "the removed row is still on the screen";
}

// The same for a crop added while another is chosen.
TEST_F(FieldTabsTest, ACropAddedWhileAnotherIsChosenShowsAtOnce) {
    // The planting dialog is driven directly here, so OK adds the 2006 corn while the 2005 row is
    // selected.
    m_editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_editor.get()));
    ShowSubTab(1);
    AddSoil("21B", "100");
    ShowSubTab(3);
    ASSERT_TRUE(PlantCrop("2005", "Spring", "Corn (grain)")) << LastMessage();
    QTreeWidget* crops = m_editor->cropsTab->lstCrops;
    QTest::mouseClick(crops->viewport(), Qt::LeftButton, {}, crops->visualItemRect(crops->topLevelItem(0)).center());
    ASSERT_TRUE(crops->topLevelItem(0)->isSelected());
    QTest::qWait(50);
    m_editor->SetPlantCropDialogDriver([](frmPlantCropDlg& dialog) {
        dialog.cboPlantYear->setCurrentText("2006");
        dialog.cboPlantSeason->setCurrentText("Spring");
        dialog.cboCropName->setCurrentText("Corn (grain)");
        dialog.cmdOk_Click();
    });
    QTest::mouseClick(Find<QPushButton>("cmdAddCrop"), Qt::LeftButton);
    QTest::qWait(100);
    ASSERT_EQ(crops->topLevelItemCount(), 2);
    ASSERT_TRUE(Inked(RowOnScreen(crops, crops->model()->index(0, 0))));
    EXPECT_TRUE(Inked(RowOnScreen(crops, crops->model()->index(1, 0)))) << "the new row is not on the screen";
}

// A pH or buffer pH above 14 is refused with the box's message; 14 passes.
TEST_F(FieldTabsTest, ASoilTestPhAboveFourteenIsRefused) {
    struct Case {
        const char* pH;
        const char* bufferpH;
        const char* message;
    };
    // pH must be above 0 and at most 14, and buffer pH at most 14. A refused test leaves the field
    // with none.
    const Case refused[] = {
        {"15", "6.8", "A numeric, positive soil test pH must be entered."},
        {"14.01", "6.8", "A numeric, positive soil test pH must be entered."},
        {"0", "6.8", "A numeric, positive soil test pH must be entered."},
        {"6.4", "15", "A numeric, positive soil test buffer pH must be entered."},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(std::string(c.pH) + " " + c.bufferpH);
        const std::size_t messages = m_dialogs.shown.size();
        AddSoilTest("2004", "45", "120", c.pH, c.bufferpH);
        ASSERT_EQ(m_dialogs.shown.size(), messages + 1);
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_TRUE(m_field->GetSoilTests().empty());
    }
    // Exactly 14 passes for both, and the row shows the pH as "14." with a trailing point.
    AddSoilTest("2004", "45", "120", "14", "14");
    EXPECT_EQ(TreeRows(m_editor->soilTestsTab->lstSoilTests),
              std::vector<std::string>{"2004Sp\tM  (45)\tH- (120)\t14.\tWaters"});
}

// A new field made while the Crops sub-tab shows is not checked when the
// planner clicks the Features tab: the name typed next goes into its name box
// and is the field's on Update and on OK.
TEST_F(FieldTabsTest, ANewFieldTakesTheNameTypedOnItsFeatures) {
    m_editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_editor.get()));
    QTabWidget* subTabs = m_editor->fieldsTab->tabFieldTabs;
    QLineEdit* name = m_editor->featuresTab->edtFieldName;
    // Update runs first because OK closes the editor. That is why the check after the loop finds
    // it hidden.
    const std::pair<const char*, const char*> cases[] = {{"North 40", "cmdChangeField"}, {"Creek", "cmdOK"}};
    for (const auto& [typed, commit] : cases) {
        SCOPED_TRACE(commit);
        QTest::mouseClick(subTabs->tabBar(), Qt::LeftButton, {}, subTabs->tabBar()->tabRect(3).center());
        ASSERT_EQ(subTabs->currentIndex(), 3);
        QTest::mouseClick(Find<QPushButton>("cmdAddField"), Qt::LeftButton);
        const std::string made = name->text().toStdString();
        // New Field, pressed with Crops showing, has already added the made-up field to the plan.
        ASSERT_NE(Globals::g_curPlan->GetField("Default Tract", made), nullptr) << LastMessage();

        QTest::mouseClick(subTabs->tabBar(), Qt::LeftButton, {}, subTabs->tabBar()->tabRect(0).center());
        EXPECT_TRUE(m_dialogs.shown.empty()) << LastMessage();
        EXPECT_EQ(subTabs->currentIndex(), 0);
        // A click on the Features tab runs no check on the unedited new field and puts the focus
        // in its name box.
        ASSERT_EQ(QApplication::focusWidget(), name);
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QLineEdit* acres = m_editor->featuresTab->edtAcres;
        QTest::mouseClick(acres, Qt::LeftButton);
        QTest::keyClick(acres, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(acres, "12");
        // Leaving the acres box fills the usable acres.
        QTest::keyClick(acres, Qt::Key_Tab);
        EXPECT_TRUE(m_dialogs.shown.empty()) << LastMessage();

        QTest::mouseClick(Find<QPushButton>(commit), Qt::LeftButton);
        EXPECT_TRUE(m_dialogs.shown.empty()) << LastMessage();
        // The commit renames the field rather than adding one, so the made-up name no longer
        // resolves.
        EXPECT_EQ(Globals::g_curPlan->GetField("Default Tract", made), nullptr);
        const CField* field = Globals::g_curPlan->GetField("Default Tract", typed);
        ASSERT_NE(field, nullptr);
        EXPECT_DOUBLE_EQ(field->GetUsableAcres(), 12);
    }
    EXPECT_FALSE(m_editor->isVisible());
}

// How the name box of a new field takes the focus: from the sub-tab shown
// when New Field was pressed, by a click on the Features tab or, on the
// Features tab, by a click on the box.
struct NameFocusCase {
    const char* name;
    int subTab;
};

// Each parameter names a case and gives the sub-tab current when New Field is pressed.
class NewFieldNameTest : public FieldTabsTest, public testing::WithParamInterface<NameFocusCase> {};

// The made-up name is selected when its box takes the focus, so the keys
// typed replace it; the name the planner gave is not selected.
TEST_P(NewFieldNameTest, TheNameTypedReplacesTheMadeUpName) {
    m_editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_editor.get()));
    QTabWidget* subTabs = m_editor->fieldsTab->tabFieldTabs;
    QTabBar* bar = subTabs->tabBar();
    QLineEdit* name = m_editor->featuresTab->edtFieldName;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(GetParam().subTab).center());
    ASSERT_EQ(subTabs->currentIndex(), GetParam().subTab);
    QTest::mouseClick(Find<QPushButton>("cmdAddField"), Qt::LeftButton);
    const std::string made = name->text().toStdString();
    ASSERT_EQ(made, "NewField2") << LastMessage();  // F1 was NewField1

    // On Features, the name box gets the focus by a click on it. From another sub-tab, it gets the
    // focus by a click on the Features tab.
    if (GetParam().subTab == 0) {
        QTest::mouseClick(name, Qt::LeftButton);
    } else {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    }
    ASSERT_EQ(QApplication::focusWidget(), name);
    QTest::keyClicks(name, "Barn Lot");
    EXPECT_EQ(name->text().toStdString(), "Barn Lot");

    m_editor->featuresTab->edtAcres->setText("12");
    m_editor->featuresTab->edtUsableAcres->setText("12");
    QTest::mouseClick(Find<QPushButton>("cmdChangeField"), Qt::LeftButton);
    EXPECT_TRUE(m_dialogs.shown.empty()) << LastMessage();
    EXPECT_NE(Globals::g_curPlan->GetField("Default Tract", "Barn Lot"), nullptr);
    EXPECT_EQ(Globals::g_curPlan->GetField("Default Tract", made), nullptr);

    // A click on a name the planner gave puts the cursor there.
    QTest::mouseClick(name, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), name);
    // A name already given by the planner is not selected on click, so typing would insert rather
    // than replace.
    EXPECT_FALSE(name->hasSelectedText());
}

// Each instance takes its test name from the case's name.
INSTANTIATE_TEST_SUITE_P(Focus, NewFieldNameTest,
                         testing::Values(NameFocusCase{"FeaturesTabClickedAfterNewFieldOnCrops", 3},
                                         NameFocusCase{"NameBoxClickedOnFeatures", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Once the planner has edited a new field, a sub-tab change checks it; a
// refused check, also on a click on another field, leaves the list on the
// field the form still shows.
TEST_F(FieldTabsTest, ARefusedFieldKeepsItsRowHighlighted) {
    m_editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_editor.get()));
    QListWidget* list = m_editor->fieldsTab->lstFieldNames;
    QTabBar* subTabs = m_editor->fieldsTab->tabFieldTabs->tabBar();
    QTest::mouseClick(Find<QPushButton>("cmdAddField"), Qt::LeftButton);
    // New Field selects its row, row 1, after F1.
    ASSERT_EQ(list->currentRow(), 1);
    CField* made = m_editor->CurrentField();
    QTest::mouseClick(m_editor->featuresTab->edtFieldFSANo, Qt::LeftButton);
    QTest::keyClick(m_editor->featuresTab->edtFieldFSANo, Qt::Key_End);
    // The FSA box held 0, so End followed by 7 gives "07". This first edit makes a later sub-tab
    // change check the field.
    QTest::keyClicks(m_editor->featuresTab->edtFieldFSANo, "7");

    // The field has no acres, so the Soils tab click is refused. The editor stays on Features and
    // moves the focus to the acres box.
    QTest::mouseClick(subTabs, Qt::LeftButton, {}, subTabs->tabRect(1).center());
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(LastMessage(), "The acres must be a number greater than zero.");
    EXPECT_EQ(m_editor->fieldsTab->tabFieldTabs->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), m_editor->featuresTab->edtAcres);

    // A click on F1's row runs the same check. The refusal keeps the made-up field current, keeps
    // row 1 selected and keeps the typed FSA number.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    ASSERT_EQ(m_dialogs.shown.size(), 2u);
    EXPECT_EQ(LastMessage(), "The acres must be a number greater than zero.");
    EXPECT_EQ(m_editor->CurrentField(), made);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->item(1)->isSelected());
    EXPECT_FALSE(list->item(0)->isSelected());
    EXPECT_EQ(m_editor->featuresTab->edtFieldFSANo->text(), "07");
}

TEST_F(FieldTabsTest, CropsNeedSoilsFirst) {
    ShowSubTab(3);
    bool opened = false;
    // No soils means the planting dialog never opens, so the driver must stay uncalled.
    m_editor->SetPlantCropDialogDriver([&](frmPlantCropDlg&) { opened = true; });
    Click("cmdAddCrop");
    EXPECT_EQ(LastMessage(), "The selected field has no soils defined. Soils must be entered before crops.");
    EXPECT_FALSE(opened);
}

// OK of the planting dialog fills yield and N need, and sets harvest to Fall of the plant year. It
// also stores the same lime figure that CalcLimeRecommendation gives.
TEST_F(FieldTabsTest, ANewCropGetsYieldNeedsAndLimeOnOk) {
    ShowSubTab(1);
    AddSoil("21B", "100");
    ShowSubTab(3);
    ASSERT_TRUE(PlantCrop("2005", "Spring", "Corn (grain)")) << LastMessage();
    EXPECT_EQ(TreeRows(m_editor->cropsTab->lstCrops), std::vector<std::string>{"2005Sp  Corn"});
    EXPECT_TRUE(m_dialogs.shown.empty()) << LastMessage();
    const RotationCrop crop = m_field->GetCropInfo(2005, "Spring");
    EXPECT_GT(crop.data.yieldPerAcre, 0);
    EXPECT_GT(crop.data.nReq, 0);
    EXPECT_EQ(crop.data.harvestYear, 2005);
    EXPECT_EQ(crop.data.harvestSeason, "Fall");
    double limeRec = -1;
    m_field->CalcLimeRecommendation("Corn (grain)", 2005, "Spring", limeRec);
    EXPECT_DOUBLE_EQ(crop.limeRec, limeRec);

    ASSERT_TRUE(PlantCrop("2006", "Spring", "Corn (grain)")) << LastMessage();
    EXPECT_EQ(m_field->GetCropInfo(2006, "Spring").data.harvestSeason, "Fall");
    EXPECT_EQ(m_field->GetCropInfo(2006, "Spring").data.harvestYear, 2006);

    // A crop on dates another crop holds keeps the dialog open.
    EXPECT_FALSE(PlantCrop("2005", "Spring", "Corn (grain)"));
    EXPECT_EQ(LastMessage(), "This crop would collide with another crop already defined in the field's rotation.");
    EXPECT_EQ(m_editor->cropsTab->lstCrops->topLevelItemCount(), 2);
}

TEST_F(FieldTabsTest, ATypedYieldIsKeptUntilReset) {
    ShowSubTab(1);
    AddSoil("21B", "100");
    ShowSubTab(3);
    double standardYield = 0;
    std::string standardN;
    // Calculate gives the standard yield and N need. A typed 250 shows the asterisk and the reset
    // button, and leaving the box recalculates N. Reset restores both and hides the asterisk. The
    // final 250 is what OK stores.
    PlantCrop("2005", "Spring", "Corn (grain)", [&](frmPlantCropDlg& dialog) {
        dialog.cmdCalculate_Click();
        standardYield = dialog.edtYield->text().toDouble();
        standardN = dialog.edtNreq->text().toStdString();
        dialog.edtYield->setText("250");
        EXPECT_FALSE(dialog.lblModYieldAsterisk->isHidden());
        EXPECT_FALSE(dialog.cmdResetYield->isHidden());
        dialog.edtYield_LostFocus();
        EXPECT_EQ(dialog.edtYield->text(), "250");
        EXPECT_NE(dialog.edtNreq->text().toStdString(), standardN);
        dialog.cmdResetYield_Click();
        EXPECT_TRUE(dialog.lblModYieldAsterisk->isHidden());
        EXPECT_DOUBLE_EQ(dialog.edtYield->text().toDouble(), standardYield);
        EXPECT_EQ(dialog.edtNreq->text().toStdString(), standardN);
        dialog.edtYield->setText("250");
    });
    EXPECT_DOUBLE_EQ(m_field->GetCropInfo(2005, "Spring").data.yieldPerAcre, 250);
}

TEST_F(FieldTabsTest, UserDefinedCropsAreNotCalculated) {
    ShowSubTab(1);
    AddSoil("21B", "100");
    ShowSubTab(3);
    // Calculate refuses a user-defined crop with a message and leaves legume percent at "0.0". The
    // typed 400 is stored, and N need stays 0.
    PlantCrop("2005", "Spring", "Peppers, bell", [&](frmPlantCropDlg& dialog) {
        dialog.cmdCalculate_Click();
        EXPECT_EQ(LastMessage(),
                  "Tilvar cannot calculate yield and nutrient needs for user defined specialty crops. You must enter "
                  "yield and needs yourself.");
        EXPECT_EQ(dialog.edtLegumePct->text(), "0.0");
        dialog.edtYield->setText("400");
    });
    const RotationCrop crop = m_field->GetCropInfo(2005, "Spring");
    EXPECT_DOUBLE_EQ(crop.data.yieldPerAcre, 400);
    EXPECT_DOUBLE_EQ(crop.data.nReq, 0);
}

TEST_F(FieldTabsTest, ChangedSoilsOfAFieldWithCropsAskToRecalculate) {
    // Each pass strips F1 back to no soils and no crop and builds a new editor. It then hand-sets
    // a yield of 999 and swaps 21B for 27A. OK asks whether to recalculate: Yes replaces the 999,
    // and No keeps it.
    for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        SCOPED_TRACE(static_cast<int>(answer));
        CField* field = Globals::g_curPlan->GetField("Default Tract", "F1");
        ASSERT_NE(field, nullptr);
        field->RemoveAllSoils();
        if (field->HasCrops()) field->RemoveCrop(2005, "Spring");
        m_editor.reset();
        Globals::MakeBackupPlan();
        m_editor = std::make_unique<frmFarmEdit>(*Globals::g_curPlan, Globals::CancelEdits);
        m_editor->tabFarmEdit->setCurrentIndex(2);
        m_field = Globals::g_curPlan->GetField("Default Tract", "F1");
        ShowSubTab(1);
        AddSoil("21B", "100");
        ShowSubTab(3);
        ASSERT_TRUE(PlantCrop("2005", "Spring", "Corn (grain)", [](frmPlantCropDlg& dialog) {
            dialog.edtYield->setText("999");
        })) << LastMessage();
        ShowSubTab(1);
        m_editor->soilsTab->lstSoils->setCurrentRow(0);
        Click("cmdRemSoil");
        AddSoil("27A", "100");
        m_dialogs.Answer(answer);
        Click("cmdOK");
        ASSERT_FALSE(m_dialogs.asked.empty());
        EXPECT_EQ(m_dialogs.asked.back().title, "Recalculate Crop Yields?");
        const double yield = m_field->GetCropInfo(2005, "Spring").data.yieldPerAcre;
        if (answer == MsgAnswer::Yes) {
            EXPECT_NE(yield, 999);
        } else {
            EXPECT_EQ(yield, 999);
        }
    }
}

}  // namespace

namespace {

TEST_F(FieldTabsTest, EditingAHandSetYieldKeepsIt) {
    ShowSubTab(1);
    AddSoil("21B", "100");
    ShowSubTab(3);
    ASSERT_TRUE(PlantCrop("2005", "Spring", "Corn (grain)", [](frmPlantCropDlg& dialog) {
        dialog.edtYield->setText("321");
    })) << LastMessage();
    bool asterisk = false;
    m_editor->SetPlantCropDialogDriver([&](frmPlantCropDlg& dialog) {
        asterisk = !dialog.lblModYieldAsterisk->isHidden();
        EXPECT_EQ(dialog.cboCropName->currentText(), "Corn (grain)");
        // A hand-set yield opens with the asterisk and is shown as "321.". OK keeps it unchanged.
        EXPECT_EQ(dialog.edtYield->text(), "321.");
        dialog.cmdOk_Click();
    });
    m_editor->cropsTab->lstCrops->setCurrentItem(m_editor->cropsTab->lstCrops->topLevelItem(0));
    Click("cmdEditCrop");
    EXPECT_TRUE(asterisk);
    EXPECT_DOUBLE_EQ(m_field->GetCropInfo(2005, "Spring").data.yieldPerAcre, 321);

    m_dialogs.Answer(MsgAnswer::No);
    // A purge answered No keeps the crops.
    Click("cmdPurgeCrop");
    EXPECT_TRUE(m_field->HasCrops());
    // Remove with no crop selected gives a message and removes nothing.
    Click("cmdRemCrop");
    EXPECT_EQ(LastMessage(), "You must select a crop before removing it.");
    m_editor->cropsTab->lstCrops->setCurrentItem(m_editor->cropsTab->lstCrops->topLevelItem(0));
    Click("cmdRemCrop");
    EXPECT_FALSE(m_field->HasCrops());
    EXPECT_EQ(m_editor->cropsTab->lstCrops->topLevelItemCount(), 0);
}

TEST_F(FieldTabsTest, APreviousManureTypeShowsItsDefaultAnalysis) {
    // Swine fills the previous-manure boxes from the Sow and Litter, Liquid Lagoon test, formatted
    // as ###0.00, together with its units.
    Find<QComboBox>("cboPrevManureType")->setCurrentText("Swine");
    double tkn = 0, nh4 = 0, p2o5 = 0, k2o = 0;
    std::string units;
    Values::GetManureTest("Sow and Litter", "Liquid Lagoon", tkn, nh4, p2o5, k2o, units);
    EXPECT_EQ(Find<QLineEdit>("edtPrevTKN")->text().toStdString(), TextFormat::Format(tkn, "###0.00"));
    EXPECT_EQ(Find<QLineEdit>("edtPrevK2O")->text().toStdString(), TextFormat::Format(k2o, "###0.00"));
    EXPECT_EQ(Find<QLabel>("lblPrevManureUnits")->text().toStdString(), units);
}

}  // namespace

namespace {

// A purge that fails on a row shows what the rotation still holds.
TEST_F(FieldTabsTest, APurgeThatFailsPartWayShowsTheRotationLeft) {
    ShowSubTab(1);
    AddSoil("21B", "100");
    ShowSubTab(3);
    ASSERT_TRUE(PlantCrop("2005", "Spring", "Corn (grain)"));
    ASSERT_TRUE(PlantCrop("2006", "Spring", "Corn (grain)"));
    // The crop is removed behind the editor's back, so the list still has a row the rotation
    // lacks.
    m_field->RemoveCrop(2005, "Spring");  // the list still shows it
    m_dialogs.Answer(MsgAnswer::Yes);
    Click("cmdPurgeCrop");
    // The purge stops at the missing 2005 crop with a message and then rebuilds the list from what
    // the rotation holds.
    EXPECT_EQ(LastMessage(), "There is no crop planted 2005-Spring to remove.");
    EXPECT_EQ(TreeRows(m_editor->cropsTab->lstCrops), std::vector<std::string>{"2006Sp  Corn"});
}

}  // namespace

namespace {

// A field renamed after its soils changed is passed over by the
// recalculation, and OK completes.
TEST_F(FieldTabsTest, ARenamedDirtyFieldIsPassedOverAtOk) {
    ShowSubTab(1);
    AddSoil("21B", "100");
    ShowSubTab(3);
    ASSERT_TRUE(
        PlantCrop("2005", "Spring", "Corn (grain)", [](frmPlantCropDlg& dialog) { dialog.edtYield->setText("999"); }));
    ShowSubTab(1);
    m_dialogs.Answer(MsgAnswer::Yes);
    Click("cmdPurgeSoils");
    AddSoil("27A", "100");
    // Changing soils of a field with crops records it under the key "Default Tract!F1".
    EXPECT_EQ(m_editor->DirtyFieldList(), std::vector<std::string>{"Default Tract!F1"});
    ShowSubTab(0);
    Find<QLineEdit>("edtFieldName")->setText("F9");
    // Renaming to F9 leaves that recorded key naming no field.
    Click("cmdChangeField");
    m_dialogs.Answer(MsgAnswer::Yes);
    Click("cmdOK");
    EXPECT_FALSE(m_editor->isVisible()) << LastMessage();
    EXPECT_EQ(m_dialogs.asked.back().title, "Recalculate Crop Yields?");
    // With Yes, OK asks and closes, but the yield stays 999 because the stale key recalculates
    // nothing.
    EXPECT_DOUBLE_EQ(m_field->GetCropInfo(2005, "Spring").data.yieldPerAcre, 999);
}

TEST_F(TwoFieldsTest, AClickOnAFieldShowsItOnEverySubTab) {
    QListWidget* list = m_editor->fieldsTab->lstFieldNames;
    EXPECT_EQ(list->item(0)->text(), "Default Tract:F1");
    EXPECT_EQ(list->item(1)->text(), "Default Tract:F2");
    EXPECT_EQ(Shown(), F1);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(1));
    EXPECT_EQ(Shown(), F2);
    // Another sub-tab, chosen on the tab bar, keeps the field.
    QTabBar* subTabs = m_editor->fieldsTab->tabFieldTabs->tabBar();
    QTest::mouseClick(subTabs, Qt::LeftButton, {}, subTabs->tabRect(1).center());
    EXPECT_EQ(m_editor->fieldsTab->tabFieldTabs->currentIndex(), 1);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->item(1)->isSelected());
    EXPECT_EQ(Shown(), F2);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowCentre(0));
    EXPECT_EQ(Shown(), F1);
    // A double-click and the Up and Down keys switch fields like a single click, with no message.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, RowCentre(1));
    EXPECT_EQ(Shown(), F2);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(Shown(), F1);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(Shown(), F2);
    EXPECT_TRUE(m_dialogs.shown.empty()) << LastMessage();
}

// The other lists of the farm editor follow a click as well.
TEST_F(TwoFieldsTest, AClickOnASoilOrSoilTestRowChoosesIt) {
    QTest::mouseClick(m_editor->fieldsTab->lstFieldNames->viewport(), Qt::LeftButton, {}, RowCentre(1));
    ShowSubTab(1);
    QListWidget* soils = m_editor->soilsTab->lstSoils;
    // A click on a soil row loads its map unit and percent. Percents are shown with a trailing
    // point, as in "40.".
    for (const auto& [row, muSym, percent] : {std::tuple{1, "21B", "40."}, std::tuple{0, "27A", "60."}}) {
        QTest::mouseClick(soils->viewport(), Qt::LeftButton, {}, soils->visualItemRect(soils->item(row)).center());
        EXPECT_EQ(m_editor->soilsTab->cboMuSyms->currentText().toStdString(), muSym);
        EXPECT_EQ(m_editor->soilsTab->edtSoilPct->text().toStdString(), percent);
    }

    ShowSubTab(2);
    QTreeWidget* tests = m_editor->soilTestsTab->lstSoilTests;
    // A click on a soil-test row loads its year and P value into the boxes.
    for (const auto& [row, year, pValue] : {std::tuple{1, "2006", "30"}, std::tuple{0, "2005", "20"}}) {
        QTest::mouseClick(tests->viewport(), Qt::LeftButton, {},
                          tests->visualItemRect(tests->topLevelItem(row)).center());
        EXPECT_EQ(m_editor->soilTestsTab->cboSoilTestYear->currentText().toStdString(), year);
        EXPECT_EQ(m_editor->soilTestsTab->edtSoilTestPval->text().toStdString(), pValue);
    }
}

// A user-defined crop takes the planner's default tillage of its tillage
// preference type ("Other Row Crops").
TEST_F(FieldTabsTest, AUserDefinedCropGetsTheDefaultTillageOfItsPreferenceType) {
    ShowSubTab(1);
    AddSoil("21B", "100");
    ShowSubTab(3);
    // The planner prefers no-till for other row crops.
    const PrefsData kept = Globals::g_prefs->GetAllPrefs();
    // Keeps every preference except the one after grass hay tillage, which is set to "No Till" and
    // which GetDefaultTillage("Other Row Crops") then returns.
    Globals::g_prefs->SetAllPrefs({kept.plannerName, kept.plannerAddress, kept.defaultCounty, kept.defaultPastManure,
                                   std::to_string(kept.planLength), kept.soilpH, kept.pLevel, kept.kLevel,
                                   TextFormat::NumberToText(kept.maxBiosolid), kept.cornTillage, kept.smallGrainTillage,
                                   kept.alfalfaTillage, kept.grassHayTillage, "No Till", kept.showSoils, kept.showCrops,
                                   kept.showWarnings, kept.showNarratives});
    const std::string tillage = Globals::g_prefs->GetDefaultTillage("Other Row Crops");
    ASSERT_EQ(tillage, "No Till");
    // The dialog proposes that tillage for the user-defined crop, and OK stores it with the crop.
    ASSERT_TRUE(PlantCrop("2005", "Spring", "Peppers, bell", [&](frmPlantCropDlg& dialog) {
        EXPECT_EQ(dialog.cboTillage->currentText().toStdString(), tillage);
        dialog.edtYield->setText("400");
    })) << LastMessage();
    EXPECT_EQ(m_field->GetCropInfo(2005, "Spring").data.tillage, tillage);
}

// With letters in the yield, OK gives its message once, and Cancel reaches
// its own question: the buttons do not take the focus from the yield box.
TEST_F(FieldTabsTest, OkAndCancelOfThePlantingDialogLeaveTheYieldBoxAlone) {
    ShowSubTab(1);
    AddSoil("21B", "100");
    ShowSubTab(3);
    bool cancelled = false;
    m_editor->SetPlantCropDialogDriver([&](frmPlantCropDlg& dialog) {
        dialog.cboPlantYear->setCurrentText("2005");
        dialog.cboPlantSeason->setCurrentText("Spring");
        dialog.cboCropName->setCurrentText("Corn (grain)");
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.edtYield->setFocus();
        dialog.edtYield->selectAll();
        QTest::keyClicks(dialog.edtYield, "abc");
        // OK with letters in the yield shows its message once and keeps the dialog open, with the
        // focus still in the yield box.
        QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(m_dialogs.shown.size(), 1u);
        EXPECT_EQ(m_dialogs.shown[0].text, "The yield must be a number >= 0.");
        EXPECT_TRUE(dialog.edtYield->hasFocus());

        m_dialogs.Answer(MsgAnswer::Yes);
        // Cancel asks its own question and shows no second yield message. Answered Yes, it closes
        // the dialog as Rejected, and no crop is added.
        QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
        EXPECT_EQ(m_dialogs.shown.size(), 1u) << LastMessage();
        ASSERT_EQ(m_dialogs.asked.size(), 1u);
        EXPECT_EQ(m_dialogs.asked[0].title, "Are you sure?");
        EXPECT_FALSE(dialog.isVisible());
        cancelled = dialog.result() == QDialog::Rejected;
    });
    Click("cmdAddCrop");
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(m_field->HasCrops());
}

// Leaving the yield box for another box still checks it.
TEST_F(FieldTabsTest, LeavingTheYieldBoxForAnotherBoxChecksIt) {
    ShowSubTab(1);
    AddSoil("21B", "100");
    ShowSubTab(3);
    m_editor->SetPlantCropDialogDriver([&](frmPlantCropDlg& dialog) {
        dialog.cboPlantYear->setCurrentText("2005");
        dialog.cboPlantSeason->setCurrentText("Spring");
        dialog.cboCropName->setCurrentText("Corn (grain)");
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.edtYield->setFocus();
        dialog.edtYield->selectAll();
        QTest::keyClicks(dialog.edtYield, "abc");
        // Tab out of the yield box runs the same yield check.
        QTest::keyClick(dialog.edtYield, Qt::Key_Tab);
        ASSERT_EQ(m_dialogs.shown.size(), 1u);
        EXPECT_EQ(m_dialogs.shown[0].text, "The yield must be a number >= 0.");
        // Closing the dialog explicitly lets the Add Crop click return.
        dialog.done(QDialog::Rejected);
    });
    Click("cmdAddCrop");
}

}  // namespace

namespace {

// A yield Calculate gave and the dialog kept to two decimals is no yield of
// the planner's: the dialog opens it without the asterisk and the Farm
// Summary writes it without "*", before and after the plan is saved and read
// again.
TEST_F(FieldTabsTest, ACalculatedYieldIsNotMarkedBeforeOrAfterReopening) {
    ShowSubTab(1);
    // Soils of 63.3 and 36.7 percent give a standard yield with more than two decimals. The dialog
    // keeps it as ##0.##, and the summary shows it as ###0.0.
    AddSoil("27A", "63.3");
    AddSoil("21B", "36.7");
    ShowSubTab(3);
    std::string kept;
    ASSERT_TRUE(PlantCrop("2005", "Spring", "Corn (grain)", [&](frmPlantCropDlg& dialog) {
        dialog.cmdCalculate_Click();
        kept = dialog.edtYield->text().toStdString();
    })) << LastMessage();
    const double standard = Globals::CalcStandardYield(*m_field, *m_field->GetCropAtDate(2005, "Spring"));
    ASSERT_EQ(TextFormat::Format(standard, "##0.##"), kept);
    ASSERT_NE(TextFormat::NumberToText(standard), kept) << "a standard yield of more than two decimals";
    FarmData farm = Globals::g_curPlan->GetFarm().GetData();
    // Crops are turned on in the farm summary so the yield line is written.
    farm.showCrops = true;
    Globals::g_curPlan->GetFarm().SetUserEnteredData(farm);
    // The first pass checks the plan in memory. The second checks it after OK, a text save and
    // load, and a reopened editor.
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened);
        if (reopened) {
            Click("cmdOK");
            ASSERT_TRUE(m_dialogs.shown.empty()) << LastMessage();
            const std::string path = m_dir.File("yields.tv2");
            Globals::SaveCurrentPlanToText(path);
            Globals::LoadPlanFromText(path);
            m_field = Globals::g_curPlan->GetField("Default Tract", "F1");
            ASSERT_NE(m_field, nullptr);
            Reopen();
            ShowSubTab(3);
        }
        bool asterisk = true;
        bool reset = true;
        m_editor->SetPlantCropDialogDriver([&](frmPlantCropDlg& dialog) {
            asterisk = !dialog.lblModYieldAsterisk->isHidden();
            reset = !dialog.cmdResetYield->isHidden();
            EXPECT_EQ(dialog.edtYield->text().toStdString(), kept);
        });
        m_editor->cropsTab->lstCrops->setCurrentItem(m_editor->cropsTab->lstCrops->topLevelItem(0));
        Click("cmdEditCrop");
        EXPECT_FALSE(asterisk);
        EXPECT_FALSE(reset);
        RichText::RichTextWindow window;
        Reports::ShowFarmSummary(*Globals::g_curPlan, window);
        EXPECT_THAT(window.PlainText().toStdString(),
                    testing::HasSubstr("2005-Sp\t" + TextFormat::Format(standard, "###0.0") + "  bu\t\tCorn (grain)"));
    }
}

// F1 on map unit 21B with a soil test of pH 6.6 (buffer pH 6.9: no lime) and
// corn in 2005 and 2006; F2, shown on its Crops sub-tab, on the same soil
// with a Spectrum soil test of pH 5.5 and buffer pH 6.233, whose lime table
// gives corn 2.936 tons per acre.
class LowPhFieldTest : public FieldTabsTest {
protected:
    void SetUp() override {
        FieldTabsTest::SetUp();
        // Lime tables are loaded before any soil test is added, so the tests can produce lime
        // recommendations.
        Globals::g_valuesDb->LoadLimeTables();
        ShowSubTab(1);
        AddSoil("21B", "100");
        AddLabSoilTest("2004", "6.6", "6.9");
        ShowSubTab(3);
        ASSERT_TRUE(PlantCrop("2005", "Spring", "Corn (grain)")) << LastMessage();
        ASSERT_TRUE(PlantCrop("2006", "Spring", "Corn (grain)")) << LastMessage();
        AddField("F2", "30");
        ShowSubTab(1);
        AddSoil("21B", "100");
        AddLabSoilTest("2004", "5.5", "6.233");
        ShowSubTab(3);
        ASSERT_TRUE(m_dialogs.shown.empty()) << LastMessage();
        m_f2 = Globals::g_curPlan->GetField("Default Tract", "F2");
        ASSERT_NE(m_f2, nullptr);
        ASSERT_EQ(m_editor->featuresTab->edtFieldName->text(), "F2");
    }

    void AddLabSoilTest(const char* year, const char* pH, const char* bufferpH) {
        ShowSubTab(2);
        Find<QComboBox>("cboSoilTestYear")->setCurrentText(year);
        Find<QComboBox>("cboSoilTestSeason")->setCurrentText("Spring");
        Find<QComboBox>("cboSoilTestLab")->setCurrentText("Spectrum");
        Find<QLineEdit>("edtSoilTestpH")->setText(pH);
        Find<QLineEdit>("edtSoilTestBufferpH")->setText(bufferpH);
        Find<QLineEdit>("edtSoilTestPval")->setText("45");
        Find<QLineEdit>("edtSoilTestKval")->setText("120");
        Find<QComboBox>("cboP_JQ")->setCurrentText("M");
        Find<QComboBox>("cboK_JQ")->setCurrentText("H-");
        Click("cmdAddSoilTest");
    }

    static double Recommended(const CField& field, std::int32_t year) {
        // Starts at -1 so a call that sets nothing shows up as -1.
        double limeRec = -1;
        field.CalcLimeRecommendation("Corn (grain)", year, "Spring", limeRec);
        return limeRec;
    }

    // Opens the planting dialog on the crop of the given row and hands it to
    // `act`, which may press OK.
    void EditCrop(int row, const std::function<void(frmPlantCropDlg&)>& act) {
        bool opened = false;
        // `opened` confirms that the Edit Crop click reached the dialog.
        m_editor->SetPlantCropDialogDriver([&](frmPlantCropDlg& dialog) {
            opened = true;
            act(dialog);
        });
        m_editor->cropsTab->lstCrops->setCurrentItem(m_editor->cropsTab->lstCrops->topLevelItem(row));
        Click("cmdEditCrop");
        EXPECT_TRUE(opened);
    }

    void CopyRotationFrom(const char* field) {
        auto* from = Find<QComboBox>("cboCopyFromField");
        // Combo entries read "Tract:Field". A missing field fails the test here instead of copying
        // from the wrong one.
        const int index = from->findText(QString("Default Tract:") + field);
        ASSERT_GE(index, 0);
        from->setCurrentIndex(index);
        auto* copy = Find<QPushButton>("cmdCopyFromField");
        ASSERT_TRUE(copy->isVisible());
        QTest::mouseClick(copy, Qt::LeftButton);
        ASSERT_TRUE(m_dialogs.shown.empty()) << LastMessage();
    }

    // Saves the plan and reads it back, as File > Save and Open do.
    void SaveAndReopen() {
        // When the soil tests of a field with crops changed, OK asks whether to recalculate, and
        // the answer is No.
        if (m_answerRecalculate) m_dialogs.Answer(MsgAnswer::No);
        Click("cmdOK");
        ASSERT_TRUE(m_dialogs.shown.empty()) << LastMessage();
        const std::string path = m_dir.File("low ph.tv2");
        Globals::SaveCurrentPlanToText(path);
        Globals::LoadPlanFromText(path);
        // Fields are looked up again after each load, because the plan in memory is rebuilt from
        // the file.
        m_f2 = Globals::g_curPlan->GetField("Default Tract", "F2");
        ASSERT_NE(m_f2, nullptr);
        Reopen();
        // Selects row 1 so F2 is the field shown, as in SetUp.
        m_editor->fieldsTab->lstFieldNames->setCurrentRow(1);
        ShowSubTab(3);
        ASSERT_EQ(m_editor->featuresTab->edtFieldName->text(), "F2");
    }

    CField* m_f2 = nullptr;
    // The soil tests of a field with crops changed: OK asks whether to
    // recalculate its crops.
    bool m_answerRecalculate = false;
};

// A rotation copied onto the low-pH field has that field's lime
// recommendation at once: on the crops (which the nutrient editor's Lime tab
// shows), in the planting dialog and after Calculate, the same figures that
// the field's crops have once the plan is saved and opened again.
TEST_F(LowPhFieldTest, CopiedCropsGetTheirLimeRecommendationAtOnce) {
    CopyRotationFrom("F1");
    ASSERT_EQ(TreeRows(m_editor->cropsTab->lstCrops), (std::vector<std::string>{"2005Sp  Corn", "2006Sp  Corn"}));
    std::vector<double> copied;
    for (const std::int32_t year : {2005, 2006}) {
        // Each copied crop has F2's recommendation of 2.936 at once. It equals
        // CalcLimeRecommendation and the figure GetLimeRecForDate gives for Summer of the same
        // year.
        const double limeRec = m_f2->GetCropInfo(year, "Spring").limeRec;
        EXPECT_NEAR(limeRec, 2.936, 1e-9) << year;
        EXPECT_EQ(limeRec, Recommended(*m_f2, year)) << year;
        double shown = -1;
        m_f2->GetLimeRecForDate(year, "Summer", shown);
        EXPECT_EQ(shown, limeRec) << year;
        copied.push_back(limeRec);
    }
    EditCrop(0, [&](frmPlantCropDlg& dialog) {
        // The dialog shows 2.936 kept to two decimals, 2.94, both before and after Calculate.
        EXPECT_EQ(dialog.edtLime->text(), "2.94");
        dialog.cmdCalculate_Click();
        EXPECT_EQ(dialog.edtLime->text(), "2.94");
    });
    ASSERT_TRUE(m_dialogs.shown.empty()) << LastMessage();

    SaveAndReopen();
    for (std::size_t i = 0; i < copied.size(); ++i) {
        const std::int32_t year = 2005 + static_cast<std::int32_t>(i);
        // The file keeps fifteen digits.
        EXPECT_NEAR(m_f2->GetCropInfo(year, "Spring").limeRec, copied[i], 1e-12) << year;
    }
}

// A crop planted before its field had a soil test has no lime
// recommendation (0). Once a low-pH soil test is added, the planting dialog's
// Calculate gives the test's recommendation, and OK of the farm editor gives
// the crop the figure it has after the plan is saved and opened again, also
// when the planner keeps the crops' yields.
TEST_F(LowPhFieldTest, ACropPlantedBeforeTheSoilTestTakesItsRecommendationAsOnReopening) {
    AddField("F3", "10");
    ShowSubTab(1);
    AddSoil("21B", "100");
    ShowSubTab(3);
    ASSERT_TRUE(PlantCrop("2005", "Spring", "Corn (grain)")) << LastMessage();
    CField* f3 = Globals::g_curPlan->GetField("Default Tract", "F3");
    ASSERT_NE(f3, nullptr);
    // Without a soil test, the crop's lime recommendation is 0.
    ASSERT_EQ(f3->GetCropInfo(2005, "Spring").limeRec, 0);
    AddLabSoilTest("2004", "5.5", "6.233");
    ShowSubTab(3);
    ASSERT_TRUE(m_dialogs.shown.empty()) << LastMessage();

    EditCrop(0, [&](frmPlantCropDlg& dialog) {
        EXPECT_EQ(dialog.edtLime->text().toDouble(), 0) << dialog.edtLime->text().toStdString();
        dialog.cmdCalculate_Click();
        EXPECT_EQ(dialog.edtLime->text(), "2.94");
    });
    ASSERT_TRUE(m_dialogs.shown.empty()) << LastMessage();

    // OK asks whether to recalculate yields, and the answer No still gives the crop the test's
    // 2.936.
    m_dialogs.Answer(MsgAnswer::No);
    Click("cmdOK");
    ASSERT_TRUE(m_dialogs.shown.empty()) << LastMessage();
    ASSERT_EQ(m_dialogs.asked.back().title, "Recalculate Crop Yields?");
    const double atOk = f3->GetCropInfo(2005, "Spring").limeRec;
    EXPECT_NEAR(atOk, 2.936, 1e-9);

    const std::string path = m_dir.File("planted before.tv2");
    Globals::SaveCurrentPlanToText(path);
    Globals::LoadPlanFromText(path);
    f3 = Globals::g_curPlan->GetField("Default Tract", "F3");
    ASSERT_NE(f3, nullptr);
    EXPECT_NEAR(f3->GetCropInfo(2005, "Spring").limeRec, atOk, 1e-12);
}

// A recommendation the dialog kept (2.94 of 2.936) is not the planner's own
// figure: after the plant date moved past a soil test without lime need,
// Calculate gives the new recommendation, before and after reopening.
TEST_F(LowPhFieldTest, CalculateRefreshesTheRecommendationTheDialogKept) {
    ASSERT_TRUE(PlantCrop("2005", "Spring", "Corn (grain)")) << LastMessage();
    // Planting through the dialog stores the kept 2.94 rather than 2.936.
    EXPECT_EQ(m_f2->GetCropInfo(2005, "Spring").limeRec, 2.94);
    ShowSubTab(1);
    AddLabSoilTest("2006", "6.6", "6.9");
    m_answerRecalculate = true;
    ShowSubTab(3);
    // The 2006 test of pH 6.6 and buffer 6.9 calls for no lime.
    ASSERT_EQ(Recommended(*m_f2, 2006), 0);
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened);
        if (reopened) SaveAndReopen();
        EditCrop(0, [&](frmPlantCropDlg& dialog) {
            EXPECT_EQ(dialog.edtLime->text(), "2.94");
            dialog.cmdCalculate_Click();
            EXPECT_EQ(dialog.edtLime->text(), "2.94");
            // With plant and harvest moved to 2006, Calculate replaces the kept 2.94 with 0, in
            // memory and after reopening.
            dialog.cboHarvestYear->setCurrentText("2006");
            dialog.cboPlantYear->setCurrentText("2006");
            dialog.cmdCalculate_Click();
            EXPECT_EQ(dialog.edtLime->text().toDouble(), 0) << dialog.edtLime->text().toStdString();
        });
        ASSERT_TRUE(m_dialogs.shown.empty()) << LastMessage();
    }
}

}  // namespace
