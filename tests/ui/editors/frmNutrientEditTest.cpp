/*
 * Tests the nutrient application window. It lists a plan's seasons for one field, or every field
 * for one season. It adds, removes and purges manure, biosolid, commercial and lime applications.
 * SetUp builds the plan described above the class and then makes the backup plan that Cancel
 * restores. The window opens on the live plan with Globals::CancelEdits as its cancel action.
 * Helpers find widgets by object name, type into them, click and choose. Results are read from
 * labels, from list rows through frmNutrientEdit::RowText, from the field's own application data,
 * and from the recorded dialogs, whose queued answers decide the Yes/No questions.
 */
#include "support/ModelFixture.h"
#include "support/RecordFiles.h"
#include "support/SamplePlans.h"

#include "core/Lists.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "field/Field.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "refdata/PIndexTables.h"
#include "refdata/Values.h"
#include "ui/editors/frmNutrientEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The default application method, and the method passed to the field's own need calculations for
// comparison.
constexpr const char* kSurface = "Incorporated after 7 days or no incorporation";

// A plan from Spring 2006 to Fall 2008 with tract T1 holding F1 (40 acres,
// 30 usable) and F2 (40 acres, none usable); corn grows on F1 from Spring to
// Fall 2006. The farm has a dry storage "Dairy" with one manure test, which
// starts empty and buys 500 tons a year (500 tons available in Spring 2006),
// and a solid biosolid "Cake" of 25 % solids; the plan allows 2 dry tons of
// biosolid per acre. The window opens on the live plan after the backup was made.
class NutrientEditTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        CPlan& plan = *Globals::g_curPlan;
        plan.AddTract("T1", "", "", "", "", 0);
        m_f1 = AddField("F1", 30);
        AddField("F2", 0);
        m_f1->Rotation().AddSingleCrop(
            {{2006, "Spring", 2006, "Fall", "Corn (grain)", "Tilled", 150, 150, 60, 40, 0, false}, 0});
        auto storage = std::make_unique<CManureStorage>();
        storage->SetData({"Dairy", "Pit", "Dry", 1000, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 500, "Dairy", 0});
        storage->AddManureTest(2006, "Spring", 10, 4, 6, 8);
        plan.AddAnimalManure(std::move(storage));
        plan.GetFarm().AddBiosolid(
            {"Cake", "Aerobic Digestion", true, 40000, 10000, 1000, 20000, 5000, 25, 7, 40, false, -1, false});
        // Balances are worked out before the backup, so the backup and the window start from the
        // same figures.
        m_f1->CalcCropBalances();
        // The backup must follow every setup change, because Cancel answered Yes restores exactly
        // this copy.
        Globals::MakeBackupPlan();
    }

    void TearDown() override {
        // The window goes first, so it never outlives the backup plan or the base fixture's state.
        m_window.reset();
        Globals::g_backupPlan.reset();
        ModelTest::TearDown();
    }

    static CField* AddField(const std::string& name, double usableAcres) {
        return &testsupport::AddSampleField(*Globals::g_curPlan, {.fieldName = name, .usableAcres = usableAcres});
    }

    frmNutrientEdit& Open() {
        m_window = std::make_unique<frmNutrientEdit>(*Globals::g_curPlan, Globals::CancelEdits);
        m_window->Form_Load();
        return *m_window;
    }

    // A missing widget records a failure that names it. Callers dereference the result, so the
    // test still cannot go on.
    template <class T>
    T* Find(const char* name) const {
        T* widget = m_window->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    std::string TextOf(const char* label) const { return Find<QLabel>(label)->text().toStdString(); }
    void Type(const char* edit, const std::string& text) const {
        Find<QLineEdit>(edit)->setText(QString::fromStdString(text));
    }
    void Click(const char* button) const { Find<QPushButton>(button)->click(); }
    void Choose(const char* combo, const std::string& text) const {
        QComboBox* box = Find<QComboBox>(combo);
        // A text that is not in the box gives index -1, which clears the selection. This is how
        // the case with no method is set up.
        box->setCurrentIndex(box->findText(QString::fromStdString(text)));
    }
    std::vector<std::string> Rows(const char* list) const {
        std::vector<std::string> rows;
        const QTreeWidget& tree = *Find<QTreeWidget>(list);
        for (int i = 0; i < tree.topLevelItemCount(); ++i) rows.push_back(frmNutrientEdit::RowText(tree, i));
        return rows;
    }
    std::vector<std::string> CropRows() const { return Rows("lstCrops"); }
    void SelectCropRow(int row) const {
        QTreeWidget* list = Find<QTreeWidget>("lstCrops");
        list->setCurrentItem(list->topLevelItem(row));
    }
    int CurrentCropRow() const {
        QTreeWidget* list = Find<QTreeWidget>("lstCrops");
        // -1 when the list has no current item.
        return list->currentItem() ? list->indexOfTopLevelItem(list->currentItem()) : -1;
    }
    std::vector<std::string> CropHeader() const {
        std::vector<std::string> labels;
        const QTreeWidgetItem* header = Find<QTreeWidget>("lstCrops")->headerItem();
        for (int c = 0; c < header->columnCount(); ++c) labels.push_back(header->text(c).toStdString());
        return labels;
    }
    std::vector<std::string> CropCells(int row) const {
        std::vector<std::string> cells;
        const QTreeWidgetItem* item = Find<QTreeWidget>("lstCrops")->topLevelItem(row);
        for (int c = 0; c < item->columnCount(); ++c) cells.push_back(item->text(c).toStdString());
        return cells;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& shown : m_dialogs.shown) texts.push_back(shown.text);
        return texts;
    }
    std::vector<std::string> Questions() const {
        std::vector<std::string> titles;
        for (const auto& asked : m_dialogs.asked) titles.push_back(asked.title);
        return titles;
    }
    std::vector<std::string> PlanLines(const std::string& name) const {
        return testsupport::RecordLines(*Globals::g_curPlan, m_dir.File(name));
    }
    // Rebuilds a crop row as RowText joins its cells. Crop is padded to 17 characters, balance to
    // 18 and mark to 9, each followed by one space: "Sp-2006 " plus the padded crop, and so on.
    static std::string CropRow(const std::string& label, const std::string& crop, const std::string& balance,
                               const std::string& mark, const std::string& commercial) {
        return label + " " + Globals::PadRightWithSpaces(crop, 17) + " " + Globals::PadRightWithSpaces(balance, 18) +
               " " + Globals::PadRightWithSpaces(mark, 9) + " " + commercial;
    }

    CField* m_f1 = nullptr;
    std::unique_ptr<frmNutrientEdit> m_window;
};

TEST_F(NutrientEditTest, OpensByFieldOnTheFirstTractAndFieldWithOneRowPerPlanSeason) {
    frmNutrientEdit& window = Open();
    EXPECT_EQ(window.windowTitle().toStdString(), "Nutrient Applications");
    EXPECT_TRUE(Find<QRadioButton>("optByField")->isChecked());
    EXPECT_EQ(Find<QComboBox>("cboTract")->currentText(), "T1");
    EXPECT_EQ(Find<QComboBox>("cboField")->currentText(), "F1");
    EXPECT_FALSE(Find<QComboBox>("cboYear")->isEnabled());
    EXPECT_FALSE(Find<QComboBox>("cboSeason")->isEnabled());
    EXPECT_EQ(TextOf("lblListHeader"), "Season-Year" + std::string(20, ' ') + "Crop" + std::string(40, ' ') +
                                           "Balance" + std::string(29, ' ') + "Manure/Bio" + std::string(15, ' ') +
                                           "Commercial");

    const std::vector<std::string> rows = CropRows();
    // The rows run Spring, Summer, Fall, Winter within each year, so Winter 2006 is row 3.
    ASSERT_EQ(rows.size(), 11u);  // Spring 2006 to Fall 2008
    EXPECT_EQ(rows[0], CropRow("Sp-2006", Globals::GetShortCropName("Corn (grain)"), "150-60-40", "*", "0-0-0"));
    // A season with no crop shows "None" and a balance of N/A.
    EXPECT_EQ(rows[3], CropRow("Wi-2006", "None", "N/A", "*", "0-0-0"));
    EXPECT_EQ(rows[10].substr(0, 7), "Fa-2008");
    EXPECT_EQ(CurrentCropRow(), 0);
    // The rows show in columns under the view's header labels.
    EXPECT_THAT(CropHeader(), ElementsAre("Season-Year", "Crop", "Balance", "Manure/Bio", "Commercial"));
    EXPECT_THAT(CropCells(0),
                ElementsAre("Sp-2006", Globals::GetShortCropName("Corn (grain)"), "150-60-40", "*", "0-0-0"));
    EXPECT_THAT(CropCells(3), ElementsAre("Wi-2006", "None", "N/A", "*", "0-0-0"));
    // The acres label shows F1's 30 usable acres, not its 40 acres, written with a trailing point
    // and no decimals.
    EXPECT_EQ(TextOf("lblAcres"), "30.");
    EXPECT_EQ(TextOf("lblBeforeN"), "150");
    EXPECT_EQ(TextOf("lblAfterK"), "40");
    EXPECT_EQ(Find<QComboBox>("cboManure")->currentText(), "Dairy");
    EXPECT_EQ(Find<QComboBox>("cboAppMethod")->currentText(), kSurface);
    EXPECT_THAT(Messages(), IsEmpty());
}

// A click on a crop row (and the arrow keys) chooses that season.
TEST_F(NutrientEditTest, AClickOnACropRowChoosesItsSeason) {
    Open();
    m_window->show();
    QTreeWidget* list = Find<QTreeWidget>("lstCrops");
    // The click lands at the centre of row 3 in viewport coordinates. Down then moves from Winter
    // 2006 to Spring 2007, because Winter is the last season of a year.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(3)).center());
    EXPECT_EQ(CurrentCropRow(), 3);
    EXPECT_EQ(Find<QComboBox>("cboSeason")->currentText(), "Winter");
    EXPECT_EQ(Find<QComboBox>("cboYear")->currentText(), "2006");
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(Find<QComboBox>("cboSeason")->currentText(), "Spring");
    EXPECT_EQ(Find<QComboBox>("cboYear")->currentText(), "2007");
    EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(NutrientEditTest, BalancesShowExcessInParentheses) {
    // Needs of 0.4 N, 0 P2O5 and 35 K2O; commercial 35.4-0.4-0 leaves -35,
    // -0.4 and 35 after it.
    m_f1->RemoveCrop(2006, "Spring");
    m_f1->Rotation().AddSingleCrop(
        {{2006, "Spring", 2006, "Fall", "Corn (grain)", "Tilled", 150, 0.4, 0, 35, 0, false}, 0});
    m_f1->AddCommercialApp(2006, "Spring", "Broadcast", 35.4, 0.4, 0);
    Open();
    const char* labels[] = {"lblBeforeN", "lblBeforeP", "lblBeforeK", "lblAfterN", "lblAfterP", "lblAfterK"};
    std::vector<std::string> texts;
    for (const char* label : labels) texts.push_back(TextOf(label));
    // The needs before application show as 0, 0 and 35 (0.4 rounds to 0). After the commercial N
    // of 35.4 and P of 0.4, the N balance is -35 and the P balance -0.4, shown as (35) and (0).
    EXPECT_THAT(texts, ElementsAre("0", "0", "35", "(35)", "(0)", "35"));
}

TEST_F(NutrientEditTest, BySeasonListsEveryFieldAndRefusesASeasonOutsideThePlan) {
    Open();
    Find<QRadioButton>("optBySeason")->setChecked(true);
    EXPECT_FALSE(Find<QComboBox>("cboTract")->isEnabled());
    EXPECT_EQ(Find<QComboBox>("cboYear")->currentText(), "2006");
    EXPECT_EQ(Find<QComboBox>("cboSeason")->currentText(), "Spring");
    const std::vector<std::string> rows = CropRows();
    ASSERT_EQ(rows.size(), 2u);
    // By season, each row starts with tract, field and usable acres to one decimal. F2's zero
    // prints as ".0", with no leading zero.
    EXPECT_EQ(rows[0].substr(0, 28), Globals::PadRightWithSpaces("T1:F1(30.0)", 27) + " ");
    EXPECT_EQ(rows[1].substr(0, 28), Globals::PadRightWithSpaces("T1:F2(.0)", 27) + " ");
    EXPECT_THAT(rows[1], testing::HasSubstr("None              N/A"));
    EXPECT_THAT(CropHeader(), ElementsAre("Tract:Field(acres)", "Crop", "Balance", "Manure/Bio", "Commercial"));
    EXPECT_THAT(CropCells(1), ElementsAre("T1:F2(.0)", "None", "N/A", "*", "0-0-0"));

    // The second row's field becomes current and the view combos follow.
    SelectCropRow(1);
    EXPECT_EQ(Find<QComboBox>("cboField")->currentText(), "F2");
    EXPECT_EQ(TextOf("lblAcres"), "0.");

    // Winter 2008 lies after the plan's last season, Fall 2008. It is refused with an error, and
    // the season goes back to Spring.
    Choose("cboYear", "2008");
    Choose("cboSeason", "Winter");
    EXPECT_THAT(Messages(), ElementsAre("The selected date must be within the plan's defined seasons."));
    EXPECT_EQ(m_dialogs.shown[0].title, "Error");
    EXPECT_EQ(Find<QComboBox>("cboSeason")->currentText(), "Spring");

    // A year whose selected season lies outside the plan takes its first
    // season inside it.
    Choose("cboSeason", "Fall");
    Choose("cboYear", "2007");
    Choose("cboSeason", "Winter");
    Choose("cboYear", "2008");
    // Moving from Winter 2007 to 2008 takes 2008's first season in the plan, Spring, with no new
    // message.
    EXPECT_EQ(Find<QComboBox>("cboSeason")->currentText(), "Spring");
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(NutrientEditTest, AllocateRefusesABadAmountAndABiosolidAboveThePlanLimit) {
    Open();
    const struct {
        const char* source;
        const char* amount;
        const char* message;
    } cases[] = {
        {"Dairy", "", "The application amount needs to be a number greater than zero."},
        {"Dairy", "0", "The application amount needs to be a number greater than zero."},
        {"Dairy", "-1", "The application amount needs to be a number greater than zero."},
        {"Dairy", "ten", "The application amount needs to be a number greater than zero."},
        // 2 dry tons of a 25 % solid are 8 wet tons.
        {"Cake", "8.01", "The application cannot exceed the plan's maximum biosolid limit."},
    };
    // Each case starts with no messages and must leave the manure list empty.
    for (const auto& c : cases) {
        m_dialogs.shown.clear();
        Choose("cboManure", c.source);
        Type("edtManureAmt", c.amount);
        Click("cmdAddManureApp");
        EXPECT_THAT(Messages(), ElementsAre(c.message)) << c.source << " " << c.amount;
        EXPECT_THAT(Rows("lstManureApps"), IsEmpty());
    }
    // "Calculate based on N" checks the amount box before replacing it.
    m_dialogs.shown.clear();
    Choose("cboManure", "Dairy");
    Type("edtManureAmt", "0");
    // Calculate based on N validates the amount first. The refused "0" stays in the box instead of
    // being replaced.
    Click("cmdManureToN");
    EXPECT_THAT(Messages(), ElementsAre("The application amount needs to be a number greater than zero."));
    EXPECT_EQ(Find<QLineEdit>("edtManureAmt")->text(), "0");
}

TEST_F(NutrientEditTest, ExceededLimitsAskNitrogenPhosphorusAndLimeInOrderAndNoAddsNothing) {
    // Commercial N covers the whole need.
    m_f1->AddCommercialApp(2006, "Spring", "Broadcast", 150, 0, 0);
    m_f1->SetP2O5RemovalMode("P-based(1.0)");
    Open();
    Choose("cboManure", "Cake");
    Type("edtManureAmt", "8");
    // Answers are used in the order the questions come. The third question, answered No, stops the
    // application even though the first two said Yes.
    m_dialogs.Answer(MsgAnswer::Yes);
    m_dialogs.Answer(MsgAnswer::Yes);
    m_dialogs.Answer(MsgAnswer::No);
    Click("cmdAddManureApp");
    EXPECT_THAT(Questions(), ElementsAre("Exceeds Recommended Nitrogen Warning", "Exceeds Phosphorus Limits Warning",
                                         "Exceeds Biosolid Limits Warning"));
    EXPECT_EQ(m_dialogs.asked[0].text,
              "This application will exceed the Nitrogen need for the field. Do you wish to make the application "
              "anyway?");
    EXPECT_EQ(m_dialogs.asked[1].icon, MsgIcon::Exclamation);
    EXPECT_THAT(Rows("lstManureApps"), IsEmpty());
    EXPECT_THAT(m_f1->GetManureAndBiosolidAppSummaries(2006, "Spring").biosolid, IsEmpty());
    EXPECT_THAT(Messages(), IsEmpty());

    // Yes to all adds it, with its lime.
    m_dialogs.asked.clear();
    for (int i = 0; i < 3; ++i) m_dialogs.Answer(MsgAnswer::Yes);
    Click("cmdAddManureApp");
    EXPECT_EQ(m_dialogs.asked.size(), 3u);
    // The row shows the source name, the short method "Surface >7d", the amount "8." and the
    // units, separated by tabs. The biosolid also adds a lime row ending in "From Biosolid".
    EXPECT_THAT(Rows("lstManureApps"), ElementsAre("Cake            \tSurface >7d  \t8.\ttons   "));
    EXPECT_THAT(Rows("lstLimeApps"), ElementsAre(testing::EndsWith("\tFrom Biosolid")));
}

TEST_F(NutrientEditTest, AManureApplicationWithinTheNeedIsAddedWithoutQuestions) {
    Open();
    // 2 tons of Dairy stay within F1's corn need of 150 lb N, so no question is asked.
    Type("edtManureAmt", "2");
    Click("cmdAddManureApp");
    EXPECT_THAT(Questions(), IsEmpty());
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_THAT(Rows("lstManureApps"), ElementsAre("Dairy           \tSurface >7d  \t2.\ttons   "));
    EXPECT_THAT(CropRows()[0], testing::HasSubstr("2.tDai"));
    EXPECT_EQ(CurrentCropRow(), 0);

    Click("cmdRemManure");
    EXPECT_THAT(Rows("lstManureApps"), IsEmpty());
    // Removing the only manure application brings the N need before application back to 150.
    EXPECT_EQ(TextOf("lblBeforeN"), "150");
}

TEST_F(NutrientEditTest, CommercialApplicationsListRecentLinesRoundedToWholeNumbers) {
    Open();
    Choose("cboCommMethod", "Broadcast");
    Type("edtCommN", "30.4");
    Type("edtCommP", "0");
    Type("edtCommK", "0");
    Click("cmdAddComm");
    EXPECT_THAT(Rows("lstCommApps"), ElementsAre("br\t30 - 0 - 0"));
    // The recent list keeps method abbreviation and whole-number rates, so 30.4 is kept as
    // "br-30-0-0". The N balance after it drops from 150 to 120.
    EXPECT_THAT(Globals::g_curPlan->GetRecentCommApps(), ElementsAre("br-30-0-0"));
    EXPECT_EQ(TextOf("lblAfterN"), "120");
    EXPECT_THAT(CropRows()[0], testing::EndsWith(" 30-0-0"));

    // 29.6 rounds to the same line; 2.5 rounds to 2 (halves to even).
    Type("edtCommN", "29.6");
    Click("cmdAddComm");
    Type("edtCommN", "0");
    Type("edtCommK", "2.5");
    Choose("cboCommMethod", "Sidedress");
    Click("cmdAddComm");
    // The second broadcast line rounds to the same entry and is not listed again.
    EXPECT_THAT(Globals::g_curPlan->GetRecentCommApps(), ElementsAre("br-30-0-0", "sd-0-0-2"));
    QComboBox* recent = Find<QComboBox>("cboRecentCommApps");
    EXPECT_EQ(recent->count(), 2);
    // Refilling the recent combo leaves nothing chosen. Choosing an entry later fills the inputs.
    EXPECT_EQ(recent->currentIndex(), -1);
    EXPECT_THAT(Rows("lstCommApps"), ElementsAre("br\t30 - 0 - 0", "br\t30 - 0 - 0", "sd\t0 - 0 - 3"));

    // Choosing a recent line fills the inputs and adds nothing.
    recent->setCurrentIndex(0);
    EXPECT_EQ(Find<QComboBox>("cboCommMethod")->currentText(), "Broadcast");
    EXPECT_EQ(Find<QLineEdit>("edtCommN")->text(), "30");
    EXPECT_EQ(Rows("lstCommApps").size(), 3u);

    Click("cmdRemComm");
    // One of the two identical broadcast rows is removed and the sidedress row stays.
    EXPECT_THAT(Rows("lstCommApps"), ElementsAre("br\t30 - 0 - 0", "sd\t0 - 0 - 3"));
    EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(NutrientEditTest, CommercialInputsAreCheckedInOrder) {
    Open();
    const struct {
        const char* method;
        const char* n;
        const char* p;
        const char* k;
        const char* message;
    } cases[] = {
        {"", "1", "1", "1", "A commercial application method needs to be selected."},
        {"Banded", "-1", "1", "1", "Applied Nitrogen needs to be a number >= 0."},
        {"Banded", "0", "x", "1", "Applied P2O5 needs to be a number >= 0."},
        {"Banded", "0", "0", "", "Applied K2O needs to be a number >= 0."},
    };
    for (const auto& c : cases) {
        m_dialogs.shown.clear();
        Choose("cboCommMethod", c.method);
        Type("edtCommN", c.n);
        Type("edtCommP", c.p);
        Type("edtCommK", c.k);
        Click("cmdAddComm");
        EXPECT_THAT(Messages(), ElementsAre(c.message));
    }
    EXPECT_THAT(Rows("lstCommApps"), IsEmpty());
    // 0, 0, 0 is an application.
    Type("edtCommK", "0");
    Click("cmdAddComm");
    EXPECT_THAT(Rows("lstCommApps"), ElementsAre("ba\t0 - 0 - 0"));
    m_dialogs.shown.clear();
    // With no current row, Remove reports the missing selection instead of removing anything.
    Find<QTreeWidget>("lstCommApps")->setCurrentItem(nullptr);
    Click("cmdRemComm");
    EXPECT_THAT(Messages(), ElementsAre("No commercial application is selected in the applications list."));
}

TEST_F(NutrientEditTest, LimeOfZeroIsRefusedAndHalfATonListed) {
    Open();
    Type("edtLimeAmt", "0");
    Click("cmdAddLime");
    EXPECT_THAT(Messages(), ElementsAre("The lime amount must be a number greater than zero."));
    EXPECT_THAT(Rows("lstLimeApps"), IsEmpty());
    Type("edtLimeAmt", "0.5");
    Click("cmdAddLime");
    // Half a ton is listed as "0.5", while whole amounts keep a trailing point, as "1." below
    // shows.
    EXPECT_THAT(Rows("lstLimeApps"), ElementsAre("0.5\tLime application"));
    // Lime does not enter the balances.
    EXPECT_EQ(TextOf("lblBeforeN"), "150");
    Click("cmdRemLime");
    EXPECT_THAT(Rows("lstLimeApps"), IsEmpty());
    m_dialogs.shown.clear();
    // A second Remove on the now empty list gives the no-selection message.
    Click("cmdRemLime");
    EXPECT_THAT(Messages(), ElementsAre("No lime application is selected in the lime application list."));
}

TEST_F(NutrientEditTest, PurgeKeepsLimeAndCancelRestoresThePlanByteForByte) {
    // The plan text is recorded before Open so it can be compared after Cancel.
    const std::vector<std::string> before = PlanLines("before.tv2");
    Open();
    Type("edtManureAmt", "2");
    Click("cmdAddManureApp");
    Choose("cboCommMethod", "Topdress");
    Type("edtCommN", "20");
    Type("edtCommP", "0");
    Type("edtCommK", "0");
    Click("cmdAddComm");
    Type("edtLimeAmt", "1");
    Click("cmdAddLime");
    ASSERT_THAT(Messages(), IsEmpty());

    // No to the purge question leaves the commercial row in place.
    m_dialogs.Answer(MsgAnswer::No);
    Click("cmdPurgeApps");
    EXPECT_EQ(Rows("lstCommApps").size(), 1u);
    m_dialogs.Answer(MsgAnswer::Yes);
    Click("cmdPurgeApps");
    EXPECT_EQ(m_dialogs.asked.back().title, "Confirm Purge");
    EXPECT_EQ(m_dialogs.asked.back().text,
              "This will remove all manure, biosolid, and commercial applications from the plan. Are you sure?");
    EXPECT_THAT(Rows("lstManureApps"), IsEmpty());
    EXPECT_THAT(Rows("lstCommApps"), IsEmpty());
    // Purge removes manure and commercial applications and returns N to its full need, but lime
    // stays.
    EXPECT_THAT(Rows("lstLimeApps"), ElementsAre("1.\tLime application"));
    EXPECT_EQ(TextOf("lblBeforeN"), "150");

    // No keeps the window and every change; Yes restores the backup.
    m_dialogs.Answer(MsgAnswer::No);
    Click("cmdCancel");
    // After No on Cancel, the window's changes remain, so the recent commercial line is still
    // there.
    EXPECT_THAT(Globals::g_curPlan->GetRecentCommApps(), ElementsAre("td-20-0-0"));
    m_dialogs.Answer(MsgAnswer::Yes);
    Click("cmdCancel");
    EXPECT_EQ(m_dialogs.asked.back().title, "Are you sure?");
    EXPECT_EQ(m_dialogs.asked.back().text,
              "This will undo any changes you have made on this screen.Are you sure you want to cancel?");
    EXPECT_EQ(m_window->result(), QDialog::Rejected);
    // Yes on Cancel restores the backup. The plan then writes the same lines as before the window
    // opened.
    EXPECT_EQ(PlanLines("after.tv2"), before);
    EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(NutrientEditTest, EscapeRunsCancelWithItsQuestionAndOkMarksReportsOutOfDate) {
    Open();
    m_window->show();
    m_dialogs.Answer(MsgAnswer::No);
    // Escape runs Cancel, so it asks the same question. No keeps the window, and close() asks
    // again.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(m_window.get(), &escape);
    EXPECT_THAT(Questions(), ElementsAre("Are you sure?"));
    EXPECT_TRUE(m_window->isVisible());
    m_dialogs.Answer(MsgAnswer::No);
    m_window->close();
    EXPECT_EQ(m_dialogs.asked.size(), 2u);
    EXPECT_TRUE(m_window->isVisible());

    Globals::g_reportOutOfDate.fill(false);
    CPlan* plan = Globals::g_curPlan.get();
    Click("cmdOk");
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_EQ(Globals::g_curPlan.get(), plan);
    // OK keeps the same plan object and marks every report out of date.
    EXPECT_TRUE(std::all_of(Globals::g_reportOutOfDate.begin(), Globals::g_reportOutOfDate.end(),
                            [](bool outOfDate) { return outOfDate; }));
}

TEST_F(NutrientEditTest, AFieldWithoutAcresAndZeroSolidsShowNotApplicable) {
    Globals::g_curPlan->GetFarm().UpdateBiosolid(
        {"Cake", "Aerobic Digestion", true, 40000, 10000, 1000, 20000, 5000, 0, 7, 40, true, 100, false});
    testsupport::AddSampleField(*Globals::g_curPlan, {.fieldName = "F0", .acres = 0, .usableAcres = 0});
    Open();
    // F2's applications draw on all of its 40 acres, none of them usable.
    Choose("cboField", "F2");
    // F2's availability is spread over all 40 of its acres: 500 tons / 40 = 12.5. F0 has no acres,
    // so the figure is N/A.
    EXPECT_EQ(TextOf("lblAvail"), "12.5");
    Choose("cboField", "F0");
    EXPECT_EQ(TextOf("lblAvail"), "N/A");
    EXPECT_EQ(TextOf("lblAllowed"), "N/A");
    EXPECT_NE(TextOf("lblExcess"), "----");
    // Allocate and Remove refresh without an error box; without a crop any
    // nitrogen is more than needed.
    m_dialogs.Answer(MsgAnswer::Yes);
    Type("edtManureAmt", "1");
    Click("cmdAddManureApp");
    EXPECT_EQ(Rows("lstManureApps").size(), 1u);
    Click("cmdRemManure");
    EXPECT_THAT(Rows("lstManureApps"), IsEmpty());
    // The biosolid without solids: nothing available per acre, no allowed
    // rate.
    Choose("cboManure", "Cake");
    EXPECT_EQ(TextOf("lblAvail"), "N/A");
    EXPECT_EQ(TextOf("lblAllowed"), "N/A");
    EXPECT_EQ(TextOf("lblExcess"), "N/A");
    EXPECT_EQ(TextOf("lblManureUnits"), "wet tons");
    EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(NutrientEditTest, AmountsBasedOnNitrogenAndPhosphorus) {
    Open();
    Type("edtManureAmt", "1");
    Click("cmdManureToN");
    const double amount = Find<QLineEdit>("edtManureAmt")->text().toDouble();
    // The need rounded down to hundredths.
    const double need = m_f1->CalcNeededManureOrBiosolidAmt("Dairy", 2006, "Spring", kSurface);
    EXPECT_LE(amount, need);
    EXPECT_GT(amount, need - 0.01);
    // An N-based field has no P-based limit.
    EXPECT_EQ(TextOf("lblPIMax"), "--");
    Click("cmdManureToP");
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    // On an N-based field the P-based request shows an information message and leaves the amount
    // as it was.
    EXPECT_EQ(m_dialogs.shown[0].text,
              "There is no P-based limit for N-based fields using the phosphorus environmental threshold");
    EXPECT_EQ(m_dialogs.shown[0].icon, MsgIcon::Information);
    EXPECT_DOUBLE_EQ(Find<QLineEdit>("edtManureAmt")->text().toDouble(), amount);
}

// F1 moved to the Ridge and Valley with one soil and a soil test of the
// given ppm, taking its removal mode from the phosphorus index; its stored
// mode stays N-based.
class NutrientEditPIndexTest : public NutrientEditTest {
protected:
    void SetUp() override {
        NutrientEditTest::SetUp();
        // The phosphorus index tables are loaded before F1's data and properties are changed.
        PIndex::LoadPercolationTables();
        PIndex::LoadRunoffTable();
        FieldData data = m_f1->GetData();
        data.location = "Kestridge";
        m_f1->SetData(data);
        m_f1->AddSoil("51B", 100);
        PIndexProperties p = m_f1->GetPIndexProperties();
        p.erosion = 1;
        p.pIndexMethod = 1;
        m_f1->SetPIndexProperties(p);
    }
    void AddSoilTest(double ppm) {
        auto test = std::make_unique<CSoilTest>();
        test->SetTestData({2005, "Fall", 6.2, ppm * 2, 100, "Jarquell", "M", "M", false, 6.6});
        m_f1->AddSoilTest(std::move(test));
    }
};

TEST_F(NutrientEditPIndexTest, TheIndexLimitDecidesTheMaximumByP) {
    AddSoilTest(100);
    ASSERT_TRUE(m_f1->IsNbased());
    Open();
    const double byIndex = m_f1->CalcMaxManureOrBioAmtBasedOnPI("Dairy", 2006, "Spring", kSurface);
    ASSERT_GT(byIndex, 0);
    // The label shows the field's own index limit in the "####0.0#" format.
    EXPECT_EQ(TextOf("lblPIMax"), TextFormat::Format(byIndex, "####0.0#"));
    Click("cmdManureToP");
    EXPECT_THAT(Messages(), IsEmpty());
    // The proposal is the index limit rounded down to hundredths.
    const double shown = Find<QLineEdit>("edtManureAmt")->text().toDouble();
    EXPECT_LE(shown, byIndex);
    EXPECT_GT(shown, byIndex - 0.01);
}

TEST_F(NutrientEditPIndexTest, AFieldScreenedOutOfTheIndexFollowsItsRemovalMode) {
    // Below the screening threshold no index is computed: the N-based field
    // has no P-based limit.
    AddSoilTest(40);
    Open();
    EXPECT_EQ(TextOf("lblPIMax"), "--");
    Click("cmdManureToP");
    EXPECT_THAT(Messages(), ElementsAre("There is no P-based limit for N-based fields using the phosphorus "
                                        "environmental threshold"));
}

struct EnvMsgCase {
    // Drained, sink-hole and floodplain flags for F1, and the text the warnings label must show
    // for them.
    const char* name;
    bool drained, sinkHoles, floodPlain;
    const char* shown;
};

class NutrientEditEnvMsgTest : public NutrientEditTest, public testing::WithParamInterface<EnvMsgCase> {};

TEST_P(NutrientEditEnvMsgTest, TheWarningsFrameShowsTheFieldsSensitivity) {
    FieldData data = m_f1->GetData();
    data.artificiallyDrained = GetParam().drained;
    data.sinkHoles = GetParam().sinkHoles;
    data.floodPlain = GetParam().floodPlain;
    m_f1->SetData(data);
    Open();
    EXPECT_EQ(TextOf("lblEnvWarnings"), GetParam().shown);
    // The other field of the tract has none of the features.
    Choose("cboField", "F2");
    // Switching field refreshes the label from F2's own data.
    EXPECT_EQ(TextOf("lblEnvWarnings"), "Field is not environmentally sensitive.");
}

INSTANTIATE_TEST_SUITE_P(
    Fields, NutrientEditEnvMsgTest,
    testing::Values(EnvMsgCase{"NotSensitive", false, false, false, "Field is not environmentally sensitive."},
                    EnvMsgCase{"TileDrainsAndSinkHoles", true, true, false,
                               "*Environmentally Sensitive Soils due to: \n*Subsurface tile drains\n*Sink holes\n"},
                    EnvMsgCase{"FloodPlain", false, false, true,
                               "*Environmentally Sensitive Soils due to: \n*Floodplains as identified by soils "
                               "prone to frequent flooding in county soil surveys\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NutrientEditTest, ASourceWithoutNitrogenGivesNoAmountBasedOnN) {
    Globals::g_curPlan->GetFarm().UpdateBiosolid(
        {"Cake", "Aerobic Digestion", true, 0, 0, 0, 20000, 5000, 25, 7, 40, false, -1, false});
    Open();
    Choose("cboManure", "Cake");
    Type("edtManureAmt", "3");
    Click("cmdManureToN");
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    // A source whose nitrogen values are all zero gets a message instead of a proposal, and the
    // typed "3" stays.
    EXPECT_EQ(m_dialogs.shown[0].text, "Cake supplies no nitrogen, so no amount can be based on N.");
    EXPECT_EQ(Find<QLineEdit>("edtManureAmt")->text(), "3");
}

TEST_F(NutrientEditTest, AFarmWithoutFieldsKeepsItsInitialTexts) {
    // A fresh plan with only a season span has no tracts or fields, so every label keeps the text
    // it opened with.
    Globals::g_curPlan = std::make_unique<CPlan>();
    SetPlanSpan(2006, "Spring", 2008, "Fall");
    Open();
    EXPECT_EQ(Find<QComboBox>("cboTract")->count(), 0);
    EXPECT_EQ(Find<QTreeWidget>("lstCrops")->topLevelItemCount(), 0);
    EXPECT_EQ(TextOf("lblAcres"), "------------");
    EXPECT_EQ(TextOf("lblBeforeN"), "######");
    EXPECT_EQ(TextOf("lblEnvWarnings"), "--");
    Type("edtLimeAmt", "1");
    Click("cmdAddLime");
    Choose("cboCommMethod", "Banded");
    Click("cmdAddComm");
    Click("cmdRemManure");
    Click("cmdManureNote");
    Click("cmdComNotes");
    // Each of the five commands reports its own missing selection, in the order the clicks were
    // made.
    EXPECT_THAT(Messages(), ElementsAre("A field needs to be selected.", "A field needs to be selected.",
                                        "A manure or biosolid application needs to be selected.",
                                        "No application is selected in the manure/biosolid application list.",
                                        "No commercial application is selected in the applications list."));
}

TEST_F(NutrientEditTest, StoragesAreListedBeforeBiosolidsWhateverTheOrderOfAdding) {
    Open();
    // Three Yes answers are queued for the questions the Cake application raises.
    for (int i = 0; i < 3; ++i) m_dialogs.Answer(MsgAnswer::Yes);
    Choose("cboManure", "Cake");
    EXPECT_EQ(TextOf("lblManureUnits"), "wet tons");
    // Cake offers 4 application methods and Dairy offers 6, so choosing a source refills the
    // method box.
    EXPECT_EQ(Find<QComboBox>("cboAppMethod")->count(), 4);
    Type("edtManureAmt", "1");
    Click("cmdAddManureApp");
    Choose("cboManure", "Dairy");
    EXPECT_EQ(Find<QComboBox>("cboAppMethod")->count(), 6);
    EXPECT_EQ(TextOf("lblManureUnits"), "tons");
    Type("edtManureAmt", "1");
    Click("cmdAddManureApp");
    const std::vector<std::string> rows = Rows("lstManureApps");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].substr(0, 5), "Dairy");
    EXPECT_EQ(rows[1].substr(0, 4), "Cake");
    // The first row is selected and shown in the inputs.
    EXPECT_EQ(Find<QComboBox>("cboManure")->currentText(), "Dairy");
    // After an add, the first row is selected, and its source and amount ("1.") fill the inputs.
    EXPECT_EQ(Find<QLineEdit>("edtManureAmt")->text(), "1.");
    EXPECT_THAT(Messages(), IsEmpty());
}

// An amount typed with the keys and allocated with a click of the mouse.
void TypeAndClick(QLineEdit* edit, const char* text, QPushButton* button) {
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST_F(NutrientEditTest, AllocatingMoreManureThanTheStorageHasAsksFirstAndNoChangesNothing) {
    Open();
    m_window->show();
    const std::string available = TextOf("lblAvail");
    m_dialogs.Answer(MsgAnswer::No);
    // 12.6 tons on F1's 40 acres are 504 tons.
    TypeAndClick(Find<QLineEdit>("edtManureAmt"), "12.6", Find<QPushButton>("cmdAddManureApp"));
    ASSERT_THAT(Questions(), ElementsAre("Exceeds Available Manure Warning"));
    EXPECT_EQ(m_dialogs.asked[0].text,
              "This application uses more manure than Dairy has available at Spring 2006 (500 tons). Do you want to "
              "continue?");
    EXPECT_EQ(m_dialogs.asked[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(m_dialogs.asked[0].icon, MsgIcon::Exclamation);
    EXPECT_THAT(Rows("lstManureApps"), IsEmpty());
    // No leaves nothing allocated and the available figure unchanged.
    EXPECT_EQ(TextOf("lblAvail"), available);

    // Yes allocates; the figure per acre goes below zero.
    m_dialogs.Answer(MsgAnswer::Yes);
    QTest::mouseClick(Find<QPushButton>("cmdAddManureApp"), Qt::LeftButton);
    EXPECT_EQ(m_dialogs.asked.size(), 2u);
    EXPECT_THAT(Rows("lstManureApps"), ElementsAre("Dairy           \tSurface >7d  \t12.6\ttons   "));
    // The availability label is per acre over F1's 40 acres: (500 − 504) / 40 = -0.1.
    EXPECT_EQ(TextOf("lblAvail"), "-0.1");
    EXPECT_THAT(Messages(), IsEmpty());
}

struct AvailableCase {
    const char* name;
    const char* source;
    double limitedBiosolid;  // the biosolid's annual amount, limited; 0 leaves it unlimited
    double onOtherField;     // per acre already applied from the source on F2 at the date
    const char* amount;
    const char* question;  // empty when the amount is available
};

class NutrientEditAvailableTest : public NutrientEditTest, public testing::WithParamInterface<AvailableCase> {};

TEST_P(NutrientEditAvailableTest, OnlyAnAmountAboveWhatTheSourceHasLeftAtTheDateAsks) {
    const AvailableCase& c = GetParam();
    CPlan& plan = *Globals::g_curPlan;
    if (c.limitedBiosolid > 0) {
        plan.GetFarm().UpdateBiosolid({"Cake", "Aerobic Digestion", true, 40000, 10000, 1000, 20000, 5000, 25, 7, 40,
                                       true, c.limitedBiosolid, false});
    }
    CField& f2 = *plan.GetField("T1", "F2");
    if (c.onOtherField > 0) {
        if (std::string(c.source) == "Dairy") {
            f2.AddManureApp(2006, "Spring", c.source, kSurface, c.onOtherField);
        } else {
            f2.AddBiosolidApp(2006, "Spring", c.source, c.onOtherField, "Injection");
        }
    }
    Open();
    Choose("cboManure", c.source);
    Type("edtManureAmt", c.amount);
    // Four No answers are queued, so any question after the availability one stops the
    // application. Only questions whose titles start with "Exceeds Available" are collected.
    for (int i = 0; i < 4; ++i) m_dialogs.Answer(MsgAnswer::No);
    Click("cmdAddManureApp");
    std::vector<std::string> availability;
    for (const auto& asked : m_dialogs.asked) {
        if (asked.title.starts_with("Exceeds Available")) availability.push_back(asked.text);
    }
    if (*c.question == '\0') {
        EXPECT_THAT(availability, IsEmpty());
    } else {
        EXPECT_THAT(availability, ElementsAre(c.question));
        // It is the first question.
        ASSERT_FALSE(m_dialogs.asked.empty());
        EXPECT_EQ(m_dialogs.asked[0].text, c.question);
    }
    EXPECT_THAT(Messages(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, NutrientEditAvailableTest,
    testing::Values(
        AvailableCase{"AllThatIsLeft", "Dairy", 0, 0, "12.5", ""},
        AvailableCase{"AHundredthMore", "Dairy", 0, 0, "12.51",
                      "This application uses more manure than Dairy has available at Spring 2006 (500 tons). Do you "
                      "want to continue?"},
        // F2's 80 tons leave 420.
        AvailableCase{"WhatAnotherFieldLeaves", "Dairy", 0, 2, "10.5", ""},
        AvailableCase{"MoreThanAnotherFieldLeaves", "Dairy", 0, 2, "10.6",
                      "This application uses more manure than Dairy has available at Spring 2006 (420 tons). Do you "
                      "want to continue?"},
        AvailableCase{"AllOfALimitedBiosolid", "Cake", 300, 0, "7.5", ""},
        AvailableCase{"MoreThanALimitedBiosolidHasLeft", "Cake", 300, 1, "7",
                      "This application uses more biosolid than Cake has available at Spring 2006 (260 wet tons). Do "
                      "you want to continue?"},
        AvailableCase{"AnUnlimitedBiosolid", "Cake", 0, 1, "8", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShownAvailableCase {
    const char* name;
    const char* source;
    double acres;
    double usableAcres;
    const char* shown;  // "Available/acre"
    const char* above;  // a hundredth more
};

class NutrientEditShownAvailableTest : public NutrientEditTest,
                                       public testing::WithParamInterface<ShownAvailableCase> {};

// "Available/acre" is what may be applied on each of the acres the source is
// drawn down by: the figure shown allocates without the question about what
// is left, a hundredth more asks it.
TEST_P(NutrientEditShownAvailableTest, TheFigureShownIsTheLargestAmountThatDoesNotAsk) {
    const ShownAvailableCase& c = GetParam();
    Globals::g_curPlan->GetFarm().UpdateBiosolid(
        {"Cake", "Aerobic Digestion", true, 40000, 10000, 1000, 20000, 5000, 25, 7, 40, true, 300, false});
    testsupport::AddSampleField(*Globals::g_curPlan,
                                {.fieldName = "F3", .acres = c.acres, .usableAcres = c.usableAcres});
    Open();
    m_window->show();
    // F3 is added after SetUp, so it is chosen in the combo after Open.
    Choose("cboField", "F3");
    Choose("cboManure", c.source);
    EXPECT_EQ(TextOf("lblAvail"), c.shown);

    auto availabilityAsked = [&](const char* amount) {
        m_dialogs.asked.clear();
        // F3 grows nothing: the nitrogen question comes too, answered No.
        for (int i = 0; i < 4; ++i) m_dialogs.Answer(MsgAnswer::No);
        TypeAndClick(Find<QLineEdit>("edtManureAmt"), amount, Find<QPushButton>("cmdAddManureApp"));
        return std::any_of(m_dialogs.asked.begin(), m_dialogs.asked.end(),
                           [](const auto& asked) { return asked.title.starts_with("Exceeds Available"); });
    };
    // The figure shown allocates without the availability question, while one hundredth more asks
    // it. Every question is answered No, so nothing is added either way.
    EXPECT_FALSE(availabilityAsked(c.shown));
    EXPECT_TRUE(availabilityAsked(c.above));
    EXPECT_THAT(Rows("lstManureApps"), IsEmpty());
    EXPECT_THAT(Messages(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Acres, NutrientEditShownAvailableTest,
                         testing::Values(
                             // 500 tons on 24.8 acres (23 usable): 20.16 per acre, not 500 / 23.
                             ShownAvailableCase{"ATractOfUnusableAcres", "Dairy", 24.8, 23, "20.16", "20.17"},
                             // 500 / 23 = 21.739: 21.74 an acre would take 500.02 tons.
                             ShownAvailableCase{"RoundedDown", "Dairy", 23, 20, "21.73", "21.74"},
                             // 300 wet tons on 45 acres: 6.666.
                             ShownAvailableCase{"ALimitedBiosolid", "Cake", 45, 40, "6.66", "6.67"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AvailableAnswersCase {
    const char* name;
    std::vector<MsgAnswer> answers;
    std::vector<std::string> asked;
    bool added;
};

class NutrientEditAvailableAnswersTest : public NutrientEditTest,
                                         public testing::WithParamInterface<AvailableAnswersCase> {};

// 50 tons on F1's 40 acres take 2000 of Dairy's 500 tons and bring 175 lb N
// to corn that needs 150: No to what is left ends the command before the
// nitrogen question.
TEST_P(NutrientEditAvailableAnswersTest, NoToWhatIsLeftEndsTheCommand) {
    const AvailableAnswersCase& c = GetParam();
    Open();
    m_window->show();
    for (MsgAnswer answer : c.answers) m_dialogs.Answer(answer);
    TypeAndClick(Find<QLineEdit>("edtManureAmt"), "50", Find<QPushButton>("cmdAddManureApp"));
    EXPECT_EQ(Questions(), c.asked);
    // Every queued answer is used and no further question is asked, so the answers line up one to
    // one with the questions.
    EXPECT_EQ(m_dialogs.Unanswered(), 0u);
    EXPECT_EQ(Rows("lstManureApps").size(), c.added ? 1u : 0u);
    EXPECT_EQ(m_f1->GetManureAndBiosolidAppSummaries(2006, "Spring").manure.size(), c.added ? 1u : 0u);
    EXPECT_THAT(Messages(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NutrientEditAvailableAnswersTest,
    testing::Values(AvailableAnswersCase{"No", {MsgAnswer::No}, {"Exceeds Available Manure Warning"}, false},
                    AvailableAnswersCase{"YesThenNo",
                                         {MsgAnswer::Yes, MsgAnswer::No},
                                         {"Exceeds Available Manure Warning", "Exceeds Recommended Nitrogen Warning"},
                                         false},
                    AvailableAnswersCase{"YesToBoth",
                                         {MsgAnswer::Yes, MsgAnswer::Yes},
                                         {"Exceeds Available Manure Warning", "Exceeds Recommended Nitrogen Warning"},
                                         true}),
    [](const auto& info) { return std::string(info.param.name); });

struct ProposalCase {
    const char* name;
    double commercialN;  // leaves the corn's N need after it
    const char* shown;
};

class NutrientEditProposalTest : public NutrientEditTest, public testing::WithParamInterface<ProposalCase> {};

// One ton of Dairy supplies 3.5 lb N surface applied in Spring 2006.
TEST_P(NutrientEditProposalTest, AnAmountBasedOnNAllocatesWithoutTheNitrogenQuestion) {
    m_f1->AddCommercialApp(2006, "Spring", "Broadcast", GetParam().commercialN, 0, 0);
    Open();
    m_window->show();
    QLineEdit* amount = Find<QLineEdit>("edtManureAmt");
    TypeAndClick(amount, "1", Find<QPushButton>("cmdManureToN"));
    EXPECT_EQ(amount->text().toStdString(), GetParam().shown);
    EXPECT_LE(amount->text().toDouble(), m_f1->CalcNeededManureOrBiosolidAmt("Dairy", 2006, "Spring", kSurface));
    QTest::mouseClick(Find<QPushButton>("cmdAddManureApp"), Qt::LeftButton);
    EXPECT_THAT(Questions(), IsEmpty());
    EXPECT_EQ(Rows("lstManureApps").size(), 1u);
    EXPECT_THAT(Messages(), IsEmpty());
}

// At 3.5 lb N per ton: (150 − 114.94) / 3.5 = 10.017, which rounds down to 10.01. 35 / 3.5 = 10,
// shown as "10.". (150 − 114.966) / 3.5 = 10.0097, which also rounds down to "10.".
INSTANTIATE_TEST_SUITE_P(Needs, NutrientEditProposalTest,
                         testing::Values(ProposalCase{"NeedOf10Point017", 114.94, "10.01"},
                                         ProposalCase{"NeedOf10", 115, "10."},
                                         ProposalCase{"NeedOf10Point0097", 114.966, "10."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NutrientEditTest, AnAmountBasedOnPIsRoundedDownFromTheRotationRemoval) {
    m_f1->SetP2O5RemovalMode("P-based(1.0)");
    // The manure test is reset for Spring 2006 before Open, so the window and the direct
    // calculation use the same analysis.
    Globals::g_curPlan->GetManureStorage("Dairy").SetManureTestData(2006, "Spring", 2006, "Spring", 10, 4, 7, 8);
    Open();
    double need = 0, removal = 0, cropNeed = 0, cropRemoval = 0;
    // Fills the P2O5-based amounts for Dairy. removal is the figure the proposal must stay within
    // 0.01 below.
    m_f1->CalcNutrientAmtsForP2O5("Dairy", 2006, "Spring", kSurface, need, removal, cropNeed, cropRemoval);
    Click("cmdManureToP");
    const double shown = Find<QLineEdit>("edtManureAmt")->text().toDouble();
    EXPECT_EQ(Find<QLineEdit>("edtManureAmt")->text(), "7.92");
    EXPECT_LE(shown, removal);
    EXPECT_GT(shown, removal - 0.01);
    EXPECT_THAT(Messages(), IsEmpty());
}

}  // namespace
