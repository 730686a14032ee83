/*
 * Drives the Animal Manures editor through its widgets, found by object name, and checks both the
 * screen and the current plan's storages after each step. Each test starts from a plan spanning
 * Spring 2010 to Winter 2014. Storages and applications are added before Open, which takes the
 * backup that Cancel restores and then loads the form from the plan. The helpers type, choose and
 * click through Qt calls without showing the window; the mouse and focus tests show and activate
 * it first. Messages and questions go to the fixture's dialog recorder, whose queued answers
 * decide each Yes/No prompt, and the production calculators are driven by a callback set on the
 * window before cmdProdCalc is clicked.
 */
#include "support/ModelFixture.h"
#include "support/RecordFiles.h"
#include "support/SamplePlans.h"

#include "core/SharedState.h"
#include "field/Field.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "ui/editors/frmDryManureCalc.h"
#include "ui/editors/frmLiquidManureCalc.h"
#include "ui/editors/frmManureEdit.h"
#include "ui/editors/frmPoultryManureCalc.h"

#include "ScreenRows.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Placement ApplyFrom gives its manure application.
constexpr const char* kSurface = "Incorporated after 7 days or no incorporation";
// Titles fraNPE shows when the net precipitation excess applies and when it does not; the first
// ends in a space, and the tests compare titles exactly.
constexpr const char* kNpeOn = "Net Precipitation Excess for Pit of Lagoon ";
constexpr const char* kNpeOff = "Net Precipitation Excess for Pit of Lagoon (Not Applicable)";
// Question asked before any cancel, by the editor or by a calculator; tests compare the last
// recorded question to it.
constexpr const char* kCancelText =
    "This will undo any changes you have made on this screen.Are you sure you want to cancel?";

// A plan from Spring 2010 to Winter 2014 whose farm has no storage yet, and
// the backup the main window makes before it opens the editor.
class ManureEditTest : public testsupport::ModelTest {
protected:
    // The plan span fixes the test years list: five years before 2010 through 2014.
    void SetUp() override {
        ModelTest::SetUp();
        SetPlanSpan(2010, "Spring", 2014, "Winter");
    }

    // The window is destroyed first because it holds a reference to the current plan, and the
    // backup goes before the base fixture tears down the rest.
    void TearDown() override {
        m_window.reset();
        Globals::g_backupPlan.reset();
        ModelTest::TearDown();
    }

    // The backup must exist before the window is built, since the window gets CancelEdits as its
    // way to undo; Form_Load then fills the form from the plan, adding a default storage when the
    // farm has none.
    frmManureEdit& Open() {
        Globals::MakeBackupPlan();
        m_window = std::make_unique<frmManureEdit>(*Globals::g_curPlan, Globals::CancelEdits);
        m_window->Form_Load();
        return *m_window;
    }

    // A storage of the farm, as a plan file would bring it.
    static void AddStorage(const std::string& name, const std::string& manureType = "Dry",
                           const std::string& storageType = "Pit") {
        // Puts the storage straight into the plan rather than through the editor, so it is already
        // there when Open backs up and loads.
        auto storage = std::make_unique<CManureStorage>();
        StorageData data;
        data.name = name;
        data.manureType = manureType;
        data.storageType = storageType;
        storage->SetData(data);
        Globals::g_curPlan->AddAnimalManure(std::move(storage));
    }

    // Field F1 of tract T1 with a manure application from the storage in
    // Spring 2010.
    static void ApplyFrom(const std::string& storageName) {
        // The application makes the named storage in use, which is what blocks removing or
        // renaming it in the purge and rename tests.
        testsupport::AddFieldF1OfTractT1("2010 Plan").AddManureApp(2010, "Spring", storageName, kSurface, 2);
    }

    template <class T>
    T* Find(const char* name) const {
        // A missing widget records a failure naming it but still returns null, so the caller's
        // next call on it will crash the test.
        T* widget = m_window->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    template <class T>
    static T* FindIn(QWidget& window, const char* name) {
        T* widget = window.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    std::string TextOf(const char* name) const {
        // Tries a line edit, then a combo box, then a label with that name, and returns the text
        // the user sees in whichever is found first.
        if (auto* edit = m_window->findChild<QLineEdit*>(name)) return edit->text().toStdString();
        if (auto* combo = m_window->findChild<QComboBox*>(name)) return combo->currentText().toStdString();
        return Find<QLabel>(name)->text().toStdString();
    }
    bool Enabled(const char* name) const { return Find<QWidget>(name)->isEnabled(); }
    void Type(const char* edit, const std::string& text) const {
        // setText changes the text without key events; it emits textChanged but not textEdited.
        Find<QLineEdit>(edit)->setText(QString::fromStdString(text));
    }
    // click() emits clicked at once, so the editor's handler has finished when this returns.
    void Click(const char* button) const { Find<QPushButton>(button)->click(); }
    void Choose(const char* combo, const std::string& text) const {
        QComboBox* box = Find<QComboBox>(combo);
        const int index = box->findText(QString::fromStdString(text));
        // An ASSERT in a void helper ends only this helper; the calling test goes on with the old
        // selection.
        ASSERT_GE(index, 0) << text;
        box->setCurrentIndex(index);
    }
    // Changing the row makes the editor store the storage being shown before it shows the new one,
    // as the storage-checks test confirms.
    void SelectStorage(int row) const { Find<QListWidget>("lstManures")->setCurrentRow(row); }
    // The editor may refuse the switch; with no storage selected the index stays at 0.
    void ShowTab(int index) const { Find<QTabWidget>("tabManures")->setCurrentIndex(index); }
    std::vector<std::string> ListRows(const char* list) const {
        std::vector<std::string> rows;
        const QListWidget& widget = *Find<QListWidget>(list);
        for (int i = 0; i < widget.count(); ++i) rows.push_back(widget.item(i)->text().toStdString());
        return rows;
    }
    std::vector<std::string> TestRows() const {
        std::vector<std::string> rows;
        const QTreeWidget& tree = *Find<QTreeWidget>("lstManureTests");
        // RowText joins a row's columns with tabs, as in "Su2008\t\t12.\t4.\t6.\t8.5".
        for (int i = 0; i < tree.topLevelItemCount(); ++i) rows.push_back(frmManureEdit::RowText(tree, i));
        return rows;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        // Only messages shown to the user; questions are kept apart in the recorder's asked list.
        for (const auto& shown : m_dialogs.shown) texts.push_back(shown.text);
        return texts;
    }
    std::vector<std::string> PlanLines(const std::string& name) const {
        // Writes the plan to a file in the fixture's directory and reads it back as lines, so two
        // calls compare the whole plan.
        return testsupport::RecordLines(*Globals::g_curPlan, m_dir.File(name));
    }
    // Shows the window and makes it active, so that focus can be checked.
    void ShowActive() const {
        // Focus checks and real mouse clicks need a shown, active window; the calls set activity
        // both on the window and at the application level.
        m_window->show();
        m_window->activateWindow();
        QApplication::setActiveWindow(m_window.get());
    }
    // Adds a group on the Animals tab with the four seasonal percents.
    void AddGroup(const std::string& name, const std::string& animal, const std::string& number,
                  const std::string& pctConfined = "100") const {
        // The four seasonal percents of 25 add up to 100, so the group passes the editor's check.
        ShowTab(1);
        Type("edtAnimalGrpName", name);
        Choose("cboAnimals", animal);
        Type("edtNumAnimals", number);
        Type("edtPctConfined", pctConfined);
        for (const char* box : {"edtSpringPct", "edtSummerPct", "edtFallPct", "edtWinterPct"}) Type(box, "25");
        Click("cmdAddAnimalGroup");
    }
    CManureStorage& Storage(const std::string& name) const {
        // A missing storage records a failure before the dereference.
        CManureStorage* storage = Globals::g_curPlan->GetAnimalManure(name);
        EXPECT_NE(storage, nullptr) << name;
        return *storage;
    }

    // Owned here so TearDown controls when the window goes.
    std::unique_ptr<frmManureEdit> m_window;
};

// The window gets a generated default storage whose fields show their defaults, with no message
// raised.
TEST_F(ManureEditTest, APlanWithoutStoragesGetsADefaultStorageShownWithItsDefaults) {
    frmManureEdit& window = Open();
    EXPECT_EQ(window.windowTitle().toStdString(), "Animal Manures");
    const std::vector<std::string> rows = ListRows("lstManures");
    ASSERT_EQ(rows.size(), 1u);
    // The generated name ends in digits, so only its pattern is checked.
    EXPECT_THAT(rows[0], testing::MatchesRegex("NewManure[0-9]+"));
    // The default storage is in the plan's farm, not only in the list.
    EXPECT_EQ(Globals::g_curPlan->GetFarm().GetNumManures(), 1);
    EXPECT_EQ(Find<QListWidget>("lstManures")->currentRow(), 0);
    EXPECT_EQ(TextOf("edtManureName"), rows[0]);
    EXPECT_EQ(TextOf("cboManureType"), "Dry");
    EXPECT_EQ(TextOf("cboStorageType"), "Pit");
    EXPECT_EQ(TextOf("edtCleanOutFrequency"), "1");
    EXPECT_EQ(TextOf("edtPercentFull"), "0.0");
    EXPECT_EQ(TextOf("cboStartSeason"), "Spring");
    EXPECT_TRUE(Find<QRadioButton>("optEnd")->isChecked());
    EXPECT_EQ(TextOf("cboPurchManType"), "Poultry");
    EXPECT_EQ(TextOf("lblCapacityUnits"), "tons");
    EXPECT_EQ(TextOf("lblTotalProd"), "0.");
    // Dry manure in a pit: no surface, feedlot or NPE inputs.
    EXPECT_FALSE(Enabled("edtSurfaceArea"));
    EXPECT_FALSE(Enabled("edtFeedlotArea"));
    EXPECT_FALSE(Enabled("edtEvap"));
    // Dry manure in a pit gives the Not Applicable title.
    EXPECT_EQ(Find<QGroupBox>("fraNPE")->title().toStdString(), kNpeOff);
    EXPECT_THAT(Messages(), IsEmpty());
}

// Lagoon is chosen first so the switch to liquid manure enables every surface and runoff input at
// once.
TEST_F(ManureEditTest, LiquidManureInALagoonEnablesSurfaceFeedlotAndNpeAndDryManureTurnsThemOff) {
    Open();
    Choose("cboStorageType", "Lagoon");
    Choose("cboManureType", "Liquid Slurry");
    for (const char* input : {"edtSurfaceArea", "edtFeedlotArea", "edtEvap", "edtNPEPrecip"}) {
        EXPECT_TRUE(Enabled(input)) << input;
    }
    EXPECT_EQ(Find<QGroupBox>("fraNPE")->title().toStdString(), kNpeOn);
    // Liquid capacity is in kgals, dry in tons.
    EXPECT_EQ(TextOf("lblCapacityUnits"), "kgals");
    Type("edtSurfaceArea", "5000");
    Type("edtFeedlotArea", "2000");

    // Going back to dry manure clears the typed 5000 and 2000 to "0" as well as disabling the
    // boxes.
    Choose("cboManureType", "Dry");
    EXPECT_EQ(TextOf("edtSurfaceArea"), "0");
    EXPECT_EQ(TextOf("edtFeedlotArea"), "0");
    for (const char* input : {"edtSurfaceArea", "edtFeedlotArea", "edtEvap", "edtNPEPrecip"}) {
        EXPECT_FALSE(Enabled(input)) << input;
    }
    EXPECT_EQ(Find<QGroupBox>("fraNPE")->title().toStdString(), kNpeOff);
    EXPECT_EQ(TextOf("lblTotalUnits"), "tons");
}

// Under-House takes the closed layout, and Scrape & Haul the no-storage layout, which clears and
// disables all capacity and clean-out inputs.
TEST_F(ManureEditTest, ClosedAndNoStorageLayouts) {
    Open();
    Choose("cboManureType", "Liquid Slurry");
    Choose("cboStorageType", "Under-House");
    // Closed: the surface stays open for liquid manure, the NPE does not apply.
    EXPECT_EQ(TextOf("edtSurfaceArea"), "0.0");
    EXPECT_TRUE(Enabled("edtSurfaceArea"));
    EXPECT_TRUE(Enabled("edtCapacity"));
    EXPECT_FALSE(Enabled("edtEvap"));
    // The typed capacity of 300 is what Scrape & Haul must clear to "0.0".
    Type("edtCapacity", "300");
    Choose("cboStorageType", "Scrape & Haul");
    for (const char* box : {"edtSurfaceArea", "edtCapacity", "edtCleanOutFrequency", "edtPercentFull"}) {
        EXPECT_EQ(TextOf(box), "0.0") << box;
        EXPECT_FALSE(Enabled(box)) << box;
    }
    EXPECT_FALSE(Enabled("optBeginning"));
    EXPECT_FALSE(Enabled("cboStartSeason"));
    // The static mapping is checked without the window: In-House gives 1 and None gives 2.
    EXPECT_EQ(frmManureEdit::StorageTypeToInputConfig("In-House"), 1);
    EXPECT_EQ(frmManureEdit::StorageTypeToInputConfig("None"), 2);
}

// One storage type and the lblNPE text the Update button must produce for it.
struct NpeCase {
    const char* storageType;
    const char* expectedNpe;
};

class ManureEditNpeTest : public ManureEditTest, public testing::WithParamInterface<NpeCase> {};

// 20000 sq ft under 40 in of precipitation and 30 in of evaporation.
TEST_P(ManureEditNpeTest, UpdateStoresTheNetPrecipitationExcessOfTheStorageType) {
    // Liquid Lagoon manure with a 20000 sq ft surface, so only the storage type changes between
    // cases.
    Open();
    Choose("cboManureType", "Liquid Lagoon");
    Choose("cboStorageType", GetParam().storageType);
    Type("edtSurfaceArea", "20000");
    ShowTab(3);
    // The two precipitation boxes mirror each other: typing here fills edtPrecip, and the feedlot
    // test shows the reverse.
    Type("edtNPEPrecip", "40");
    EXPECT_EQ(TextOf("edtPrecip"), "40");
    Type("edtEvap", "30");
    Click("cmdRunoffUpdate");
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_EQ(TextOf("lblNPE"), GetParam().expectedNpe);
}

// In-House, a closed storage, gives an NPE of 0.00 for the same inputs.
INSTANTIATE_TEST_SUITE_P(StorageTypes, ManureEditNpeTest,
                         testing::Values(NpeCase{"Lagoon", "162.07"}, NpeCase{"Pit", "386.47"},
                                         NpeCase{"In-House", "0.00"}));

// A 10000 sq ft feedlot, half paved, with 40 in of precipitation and 40 in of evaporation.
TEST_F(ManureEditTest, FeedlotRunoffIsStoredAndCountsInTheTotal) {
    Open();
    Choose("cboManureType", "Liquid Slurry");
    ShowTab(3);
    Type("edtFeedlotArea", "10000");
    Type("edtPctPaved", "50");
    Type("edtPrecip", "40");
    EXPECT_EQ(TextOf("edtNPEPrecip"), "40");
    Type("edtEvap", "40");
    Click("cmdRunoffUpdate");
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_EQ(TextOf("lblRunoff"), "105.97");
    EXPECT_EQ(TextOf("lblROF"), "0.43");
    // Pit, no surface: the NPE is 0 and the total is the runoff.
    EXPECT_EQ(TextOf("lblTotalProd"), "105.97");

    // Two bad inputs are tried in turn: 100.1 is out of the 0 to 100 range, then the paved percent
    // is put back and the area set to -1; each click records one message, in that order.
    Type("edtPctPaved", "100.1");
    Click("cmdRunoffUpdate");
    Type("edtPctPaved", "100");
    Type("edtFeedlotArea", "-1");
    Click("cmdRunoffUpdate");
    EXPECT_THAT(Messages(), ElementsAre("The percent paved needs to be a number from 0 to 100.",
                                        "The feedlot area needs to be a number >= 0."));
    // The static calculation is checked alone; with 50 in of evaporation over 40 in of
    // precipitation the excess is negative.
    EXPECT_NEAR(frmManureEdit::CalcNPE(40, 50, 20000, "Lagoon"), -62.3333, 1e-4);
}

TEST_F(ManureEditTest, SeasonalPercentsMustAddUpToAHundredWithTheFocusOnSpring) {
    Open();
    ShowActive();
    ShowTab(1);
    Type("edtAnimalGrpName", "Cows");
    Choose("cboAnimals", "Dairy Cow");
    // Choosing the animal fills the number box from the database.
    EXPECT_EQ(TextOf("edtNumAnimals"), "100");  // the database's default number
    Type("edtPctConfined", "100");
    const char* boxes[] = {"edtSpringPct", "edtSummerPct", "edtFallPct", "edtWinterPct"};
    // This set is refused.
    const char* refused[] = {"33", "33", "32", "0"};
    for (int i = 0; i < 4; ++i) Type(boxes[i], refused[i]);
    // Focus starts on Fall, so its move to Spring proves the editor moved it.
    Find<QLineEdit>("edtFallPct")->setFocus();
    Click("cmdAddAnimalGroup");
    EXPECT_THAT(Messages(), ElementsAre("Manure production percents need to be add up to 100."));
    EXPECT_EQ(m_dialogs.shown[0].title, "Error");
    EXPECT_EQ(m_window->focusWidget(), Find<QLineEdit>("edtSpringPct"));
    EXPECT_THAT(ListRows("lstAnimalGroups"), IsEmpty());

    // Only Fall changes, to 33; the second click adds the group and records no new message.
    Type("edtFallPct", "33");
    Click("cmdAddAnimalGroup");
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_THAT(ListRows("lstAnimalGroups"), ElementsAre("Cows"));
    // 100 cows of 1400 lb at 90 lb per day per 1000 lb.
    EXPECT_EQ(TextOf("lblProduction"), "2299.5");
    EXPECT_EQ(TextOf("lblAnnualProdUnits"), "tons");
}

// The calculator's Calculate writes into the storage at once, so this test checks that Cancel with
// Yes puts back the group as it was before the dialog opened.
TEST_F(ManureEditTest, DryCalculatorCalculatesAndCancelRestoresTheGroup) {
    Open();
    AddGroup("Cows", "Dairy Cow", "100");
    ASSERT_THAT(Messages(), IsEmpty());
    const std::string storage = TextOf("edtManureName");
    const AnimalGroupData before = Storage(storage).GetAnimalGroupData("Cows");

    // Set inside the driver so the test fails if the calculator never opened.
    bool driven = false;
    // The driver runs while the calculator dialog is open, called from the cmdProdCalc click
    // below; an ASSERT inside it leaves only the lambda.
    m_window->SetCalculatorDriver([&](QDialog& dialog) {
        auto* calc = dynamic_cast<frmDryManureCalc*>(&dialog);
        ASSERT_NE(calc, nullptr);
        driven = true;
        EXPECT_EQ(calc->windowTitle().toStdString(), "Dry Non-Poultry Manure Production");
        EXPECT_EQ(calc->lblNumAnimals->text(), "100");
        EXPECT_EQ(calc->lblPctConfined->text(), "100");
        EXPECT_EQ(calc->edtAvgWt->text(), "1400");
        EXPECT_EQ(calc->edtProdFactor->text(), "90.0");
        calc->edtProdFactor->setText("80");
        calc->cmdCalculate->click();
        // With the factor at 80: 100 × 1.4 × 80 = 11200 lb per day, × 365 = 4,088,000 lb, / 2000 =
        // 2044.0 tons, the same path that gives 2299.5 at 90.
        EXPECT_EQ(calc->edtTotalProduction->text(), "2044.0");
        // Calculate has already stored the new factor in the plan, before any OK or Cancel.
        EXPECT_DOUBLE_EQ(Storage(storage).GetAnimalGroupData("Cows").prodFactor, 80);
        // Yes to the cancel question, so the dialog closes rejected and undoes the stored factor.
        m_dialogs.Answer(MsgAnswer::Yes);
        calc->cmdCancel->click();
        EXPECT_EQ(calc->result(), QDialog::Rejected);
    });
    Click("cmdProdCalc");
    ASSERT_TRUE(driven);
    const AnimalGroupData after = Storage(storage).GetAnimalGroupData("Cows");
    EXPECT_DOUBLE_EQ(after.prodFactor, before.prodFactor);
    EXPECT_DOUBLE_EQ(after.avgWeight, before.avgWeight);
    EXPECT_DOUBLE_EQ(after.annualProduction, before.annualProduction);
    // The group row shows the production from before the calculator was opened.
    EXPECT_EQ(TextOf("lblProduction"), "2299.5");
    EXPECT_EQ(m_dialogs.asked.back().text, kCancelText);
    EXPECT_THAT(Messages(), IsEmpty());
}

// A bad factor is refused with a message while the dialog stays open, and OK then keeps a total
// typed over the calculated one.
TEST_F(ManureEditTest, DryCalculatorRefusesABadFactorAndOkStoresATypedTotal) {
    Open();
    AddGroup("Cows", "Dairy Cow", "100");
    const std::string storage = TextOf("edtManureName");
    m_window->SetCalculatorDriver([&](QDialog& dialog) {
        auto& calc = dynamic_cast<frmDryManureCalc&>(dialog);
        calc.edtProdFactor->setText("-1");
        calc.cmdCalculate->click();
        EXPECT_TRUE(calc.result() != QDialog::Accepted);
        calc.edtProdFactor->setText("80");
        // OK stores this typed total as it stands rather than recalculating it from the factor of
        // 80.
        calc.edtTotalProduction->setText("1234.5");
        calc.cmdOk->click();
        EXPECT_EQ(calc.result(), QDialog::Accepted);
    });
    Click("cmdProdCalc");
    EXPECT_THAT(Messages(), ElementsAre("The production factor needs to be a number >= 0."));
    EXPECT_DOUBLE_EQ(Storage(storage).GetAnimalGroupData("Cows").annualProduction, 1234.5);
    EXPECT_EQ(TextOf("lblProduction"), "1234.5");
}

TEST_F(ManureEditTest, LiquidCalculatorAddsAnimalManureAndWasteWater) {
    Open();
    Choose("cboManureType", "Liquid Slurry");
    // Update stores the liquid type before the group is added, so cmdProdCalc opens the liquid
    // calculator.
    Click("cmdUpdateManure");
    AddGroup("Cows", "Dairy Cow", "100");
    ASSERT_THAT(Messages(), IsEmpty());
    bool driven = false;
    m_window->SetCalculatorDriver([&](QDialog& dialog) {
        auto* calc = dynamic_cast<frmLiquidManureCalc*>(&dialog);
        ASSERT_NE(calc, nullptr);
        driven = true;
        EXPECT_EQ(calc->windowTitle().toStdString(), "Non-Poultry Liquid Manure Production");
        EXPECT_EQ(calc->edtProdFactor->text(), "4.00");
        EXPECT_EQ(calc->edtGalPerDay->text(), "6.0");
        calc->cmdCalculate->click();
        // Animal manure: 100 cows × 1400 lb / 1000 × 4.00 = 560.0; waste water: 6.0 gal per day ×
        // 100 × 365 / 1000 = 219.0 kgals; the total is 560 + 219 = 779.00.
        EXPECT_EQ(calc->lblAnimalManure->text(), "560.0");
        EXPECT_EQ(calc->lblWasteWater->text(), "219.0");
        EXPECT_EQ(calc->lblTotalAnimalManure->text(), "560.0");
        EXPECT_EQ(calc->lblTotalWasteWater->text(), "219.0");
        EXPECT_EQ(calc->edtTotalProduced->text(), "779.00");
        calc->cmdOk->click();
    });
    Click("cmdProdCalc");
    ASSERT_TRUE(driven);
    // The editor shows the same total with its own format and in kgals.
    EXPECT_EQ(TextOf("lblProduction"), "779.");
    EXPECT_EQ(TextOf("lblAnnualProdUnits"), "kgals");
}

TEST_F(ManureEditTest, PoultryCalculatorWorksPerFlockCycle) {
    Open();
    AddGroup("Broilers", "Broiler", "20000");
    ASSERT_THAT(Messages(), IsEmpty());
    const std::string storage = TextOf("edtManureName");
    const AnimalGroupData before = Storage(storage).GetAnimalGroupData("Broilers");
    bool driven = false;
    m_window->SetCalculatorDriver([&](QDialog& dialog) {
        auto* calc = dynamic_cast<frmPoultryManureCalc*>(&dialog);
        ASSERT_NE(calc, nullptr);
        driven = true;
        EXPECT_EQ(calc->windowTitle().toStdString(), "Poultry Manure Production");
        EXPECT_EQ(calc->lblNumBirds->text(), "20000");
        EXPECT_EQ(calc->lblProdUnits->text(), "tons/cycle/1000 birds");
        EXPECT_EQ(calc->lblTotalUnits->text(), "tons/yr");
        // Per flock cycle: 20000 birds / 1000 × 5.5 cycles × 1.1 tons = 121.0 tons per year.
        calc->edtNumCycles->setText("5.5");
        calc->edtProdFactor->setText("1.1");
        calc->cmdCalculate->click();
        EXPECT_EQ(calc->edtTotalProd->text(), "121.0");
        // No keeps what Calculate stored.
        m_dialogs.Answer(MsgAnswer::No);
        calc->cmdCancel->click();
        EXPECT_DOUBLE_EQ(Storage(storage).GetAnimalGroupData("Broilers").numCycles, 5.5);
        // A second Yes answers the question the reject raises, which undoes the values Calculate
        // stored.
        m_dialogs.Answer(MsgAnswer::Yes);
        calc->reject();  // Esc and the close box
    });
    Click("cmdProdCalc");
    ASSERT_TRUE(driven);
    const AnimalGroupData after = Storage(storage).GetAnimalGroupData("Broilers");
    EXPECT_DOUBLE_EQ(after.numCycles, before.numCycles);
    EXPECT_DOUBLE_EQ(after.prodFactor, before.prodFactor);
    EXPECT_DOUBLE_EQ(after.annualProduction, before.annualProduction);
    // Both queued answers were used, so both cancels asked.
    EXPECT_EQ(m_dialogs.Unanswered(), 0u);
}

TEST_F(ManureEditTest, TestYearsRunFromFiveYearsBeforeThePlanAndTestsKeepDateOrder) {
    Open();
    ShowTab(2);
    const QComboBox& years = *Find<QComboBox>("cboTestYear");
    // 2010 − 5 = 2005 through 2014 gives 10 years.
    ASSERT_EQ(years.count(), 10);
    EXPECT_EQ(years.itemText(0), "2005");
    EXPECT_EQ(years.itemText(9), "2014");
    // No test yet: the default analysis at the plan's first season.
    EXPECT_THAT(TestRows(), IsEmpty());
    EXPECT_EQ(TextOf("cboTestYear"), "2010");
    EXPECT_EQ(TextOf("cboTestSeason"), "Spring");
    EXPECT_EQ(TextOf("lblTestUnits"), "tons");

    Choose("cboTestYear", "2009");
    Choose("cboTestSeason", "Fall");
    Type("edtTestTKN", "10");
    Type("edtTestNH4", "4");
    Type("edtTestP2O5", "6");
    Type("edtTestK2O", "8.5");
    // Only TKN is retyped for the second test, so NH4, P2O5 and K2O carry over from the first.
    Click("cmdAddTest");
    Choose("cboTestYear", "2008");
    Choose("cboTestSeason", "Summer");
    Type("edtTestTKN", "12");
    Click("cmdAddTest");
    // Rows follow date order even though Fa2009 was added first.
    EXPECT_THAT(TestRows(), ElementsAre("Su2008\t\t12.\t4.\t6.\t8.5", "Fa2009\t\t10.\t4.\t6.\t8.5"));
    // The last row is selected and shown.
    EXPECT_EQ(TextOf("edtTestTKN"), "10.00");
    EXPECT_EQ(Find<QTreeWidget>("lstManureTests")->topLevelItem(0)->text(0), "Su2008");

    // Adding again at a date a test already has is refused as a duplicate.
    Click("cmdAddTest");
    Choose("cboTestYear", "2010");
    Choose("cboTestSeason", "Spring");
    // Change moves the selected Fa2009 test to Spring 2010, as the last row check confirms.
    Click("cmdChangeTest");
    Type("edtTestTKN", "-1");
    // A negative TKN is refused and adds no row.
    Click("cmdAddTest");
    EXPECT_THAT(Messages(), ElementsAre("There is already a manure test defined at that date.",
                                        "The TKN needs to be a number >= 0."));
    EXPECT_THAT(TestRows(), ElementsAre("Su2008\t\t12.\t4.\t6.\t8.5", "Sp2010\t\t10.\t4.\t6.\t8.5"));
}

// A test added with the mouse while another is chosen shows in the history
// at once, read from the screen; a removed or purged one goes from it.
TEST_F(ManureEditTest, ATestAddedRemovedOrPurgedWithTheMouseShowsInTheHistoryAtOnce) {
    Open();
    ShowTab(2);
    // Both tests take the default Spring season and a TKN of 10.
    Type("edtTestTKN", "10");
    for (const char* year : {"2008", "2009"}) {
        Choose("cboTestYear", year);
        Click("cmdAddTest");
    }
    ShowActive();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    QTreeWidget* tests = Find<QTreeWidget>("lstManureTests");
    ASSERT_EQ(tests->topLevelItemCount(), 2);
    // A real click selects the first row, so a test is chosen when the next one is added.
    QTest::mouseClick(tests->viewport(), Qt::LeftButton, {}, tests->visualItemRect(tests->topLevelItem(0)).center());
    ASSERT_TRUE(tests->topLevelItem(0)->isSelected());
    // The waits let the event loop deliver the click and repaint before the screen is checked.
    QTest::qWait(50);

    Choose("cboTestYear", "2011");
    // A mouse click, unlike click(), moves focus as a user's would.
    QTest::mouseClick(Find<QPushButton>("cmdAddTest"), Qt::LeftButton);
    QTest::qWait(100);
    ASSERT_EQ(tests->topLevelItemCount(), 3);
    const QModelIndex last = tests->model()->index(2, 0);
    // The first row must be drawn at all, or the check on the new row would prove nothing.
    ASSERT_TRUE(ScreenRows::Inked(ScreenRows::RowOnScreen(tests, tests->model()->index(0, 0))));
    EXPECT_TRUE(ScreenRows::Inked(ScreenRows::RowOnScreen(tests, last))) << "the new row is not on the screen";

    // The third row's place is taken before the removal, since its index is gone afterwards.
    const QRect lastRow = tests->visualRect(last);
    QTest::mouseClick(tests->viewport(), Qt::LeftButton, {}, tests->visualItemRect(tests->topLevelItem(0)).center());
    QTest::mouseClick(Find<QPushButton>("cmdRemTest"), Qt::LeftButton);
    QTest::qWait(100);
    ASSERT_EQ(tests->topLevelItemCount(), 2);
    EXPECT_FALSE(ScreenRows::Inked(ScreenRows::OnScreen(tests, lastRow))) << "the removed row is still on the screen";

    // Purged, the list shows no row.
    const QRect rows =
        tests->visualRect(tests->model()->index(0, 0)).united(tests->visualRect(tests->model()->index(1, 0)));
    QTest::mouseClick(tests->viewport(), Qt::LeftButton, {}, tests->visualItemRect(tests->topLevelItem(1)).center());
    ASSERT_TRUE(tests->topLevelItem(1)->isSelected());
    QTest::qWait(50);
    // Yes to the purge question.
    m_dialogs.Answer(MsgAnswer::Yes);
    QTest::mouseClick(Find<QPushButton>("cmdPurgeTests"), Qt::LeftButton);
    QTest::qWait(100);
    ASSERT_EQ(tests->topLevelItemCount(), 0);
    EXPECT_FALSE(ScreenRows::Inked(ScreenRows::OnScreen(tests, rows))) << "a purged row is still on the screen";
    EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(ManureEditTest, PurgeStopsAtAStorageInUseAndCancelRestoresEverything) {
    AddStorage("First");
    AddStorage("Second");
    ApplyFrom("Second");
    // Lines taken before Open are the plan as it was before any editing.
    const std::vector<std::string> before = PlanLines("before.tv2");
    Open();
    EXPECT_THAT(ListRows("lstManures"), ElementsAre("First", "Second"));
    // The group, the purge and the new storage below are all changes Cancel must undo.
    AddGroup("Cows", "Dairy Cow", "100");

    m_dialogs.Answer(MsgAnswer::Yes);
    // The purge removes First but stops at Second, which an application uses, with one message.
    Click("cmdPurgeManures");
    EXPECT_EQ(m_dialogs.asked.back().text, "This will remove all manures from this plan. Are you sure?");
    EXPECT_EQ(m_dialogs.asked.back().title, "Are you sure?");
    EXPECT_THAT(Messages(), ElementsAre("Manure Second cannot be removed while the plan includes applications of "
                                        "this manure. Remove all manure applications using this manure first."));
    EXPECT_THAT(ListRows("lstManures"), ElementsAre("Second"));
    EXPECT_EQ(Globals::g_curPlan->GetAnimalManure("First"), nullptr);

    SelectStorage(0);
    // With Second selected, New adds a second storage to the list.
    Click("cmdNewManure");
    EXPECT_EQ(ListRows("lstManures").size(), 2u);
    m_dialogs.Answer(MsgAnswer::Yes);
    Click("cmdCancel");
    EXPECT_EQ(m_dialogs.asked.back().text, kCancelText);
    EXPECT_EQ(m_window->result(), QDialog::Rejected);
    // Cancel with Yes brings the plan back line for line, including the purged storage.
    EXPECT_EQ(PlanLines("after.tv2"), before);
    // Only the purge's message was shown; the questions are counted apart.
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(ManureEditTest, RenamesOntoAnotherStorageOrOfAStorageInUseAreRefused) {
    AddStorage("First");
    AddStorage("Second");
    ApplyFrom("Second");
    Open();
    // Renaming First onto Second is refused as a duplicate.
    Type("edtManureName", "Second");
    Click("cmdUpdateManure");
    // The name is put back before the switch, since the switch stores the storage being shown.
    Type("edtManureName", "First");
    SelectStorage(1);
    // Second is in use, so renaming it is refused with the same message the purge gives.
    Type("edtManureName", "Renamed");
    Click("cmdUpdateManure");
    EXPECT_THAT(Messages(),
                ElementsAre("There is already an animal manure named Second defined for the farm. The new manure "
                            "needs a different name.",
                            "Manure Second cannot be removed while the plan includes applications of this manure. "
                            "Remove all manure applications using this manure first."));
    EXPECT_THAT(ListRows("lstManures"), ElementsAre("First", "Second"));

    // A storage no application uses takes a free name.
    Type("edtManureName", "Second");
    SelectStorage(0);
    Type("edtManureName", "Heifers");
    Click("cmdUpdateManure");
    // First has no application, so it takes the free name and stays selected.
    EXPECT_THAT(ListRows("lstManures"), ElementsAre("Heifers", "Second"));
    EXPECT_EQ(Find<QListWidget>("lstManures")->currentRow(), 0);
    EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(ManureEditTest, GroupsAreChangedRemovedAndARenameOntoAnotherGroupIsRefused) {
    Open();
    AddGroup("Cows", "Dairy Cow", "100");
    AddGroup("Heifers", "Dairy Heifer", "40");
    EXPECT_THAT(ListRows("lstAnimalGroups"), ElementsAre("Cows", "Heifers"));
    // The group added last is selected.
    EXPECT_EQ(Find<QListWidget>("lstAnimalGroups")->currentRow(), 1);
    Type("edtAnimalGrpName", "Cows");
    // Renaming Heifers onto Cows is refused.
    Click("cmdChangeAnimalGroup");
    EXPECT_THAT(Messages(), ElementsAre("An animal group named Cows is already defined in this manure storage. New "
                                        "animal groups need a different name."));

    Type("edtAnimalGrpName", "Young stock");
    Type("edtNumAnimals", "50");
    // Change renames the selected group and stores its new number in the plan.
    Click("cmdChangeAnimalGroup");
    EXPECT_THAT(ListRows("lstAnimalGroups"), ElementsAre("Cows", "Young stock"));
    EXPECT_EQ(TextOf("edtNumAnimals"), "50");
    EXPECT_EQ(Storage(TextOf("edtManureName")).GetAnimalGroupData("Young stock").numAnimals, 50);

    Click("cmdRemAnimalGroup");
    EXPECT_THAT(ListRows("lstAnimalGroups"), ElementsAre("Cows"));
    // Nothing is selected after the removal, so the second removal is refused with a Sorry
    // message.
    Click("cmdRemAnimalGroup");
    EXPECT_EQ(m_dialogs.shown.back().text, "An animal group must be selected on the list before removing.");
    EXPECT_EQ(m_dialogs.shown.back().title, "Sorry");
    // Yes to the purge question empties the group list.
    m_dialogs.Answer(MsgAnswer::Yes);
    Click("cmdPurgeAnimalGroups");
    EXPECT_THAT(ListRows("lstAnimalGroups"), IsEmpty());
}

TEST_F(ManureEditTest, StorageChecksRunInOrderAndAStorageChangeStoresTheShownStorage) {
    AddStorage("First");
    AddStorage("Second");
    Open();
    // One bad input and its message for each storage check.
    const std::pair<const char*, const char*> cases[] = {
        {"edtCapacity", "The capacity needs to be a number >= 0."},
        {"edtPercentFull", "The starting percent manure needs to be a number from 0 to 100"},
        {"edtAmtToSell", "The manure to sell amount needs to be a number >= 0."},
        {"edtAlumPRatio", "Aluminum P ratio must be a number from 0 to 1"},
    };
    for (const auto& [box, message] : cases) {
        // Each case clears the messages, breaks one box, clicks Update and then puts the box back,
        // so exactly one message is expected.
        m_dialogs.shown.clear();
        const std::string kept = TextOf(box);
        Type(box, "x");
        Click("cmdUpdateManure");
        EXPECT_THAT(Messages(), ElementsAre(message)) << box;
        Type(box, kept);
    }
    m_dialogs.shown.clear();
    // Valid input left unstored is saved to First when Second is selected, with no message.
    Type("edtPercentFull", "2.5");
    Type("edtAmtToSell", "12.5");
    SelectStorage(1);
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_EQ(TextOf("edtManureName"), "Second");
    // 2.5 comes back as 2: the starting percent is kept without its fraction.
    EXPECT_EQ(Storage("First").GetStorageInfo().startingManurePct, 2);
    EXPECT_DOUBLE_EQ(Storage("First").GetStorageInfo().amtToSell, 12.5);
}

TEST_F(ManureEditTest, TabsNeedASelectedStorageAndRemoveEmptiesTheList) {
    Open();
    // Removing the only storage, the default, empties the list and leaves nothing selected.
    Click("cmdRemManure");
    EXPECT_THAT(ListRows("lstManures"), IsEmpty());
    ShowTab(2);
    // The editor refuses the tab and goes back to the first one.
    EXPECT_EQ(Find<QTabWidget>("tabManures")->currentIndex(), 0);
    EXPECT_THAT(Messages(), ElementsAre("A manure must be selected before viewing this tab."));
    EXPECT_EQ(m_dialogs.shown[0].title, "Sorry");
    Click("cmdRemManure");
    EXPECT_EQ(m_dialogs.shown.back().text, "A manure store must be selected before removing.");
    ShowTab(1);
    // Back on the first tab before Update.
    ShowTab(0);
    Click("cmdUpdateManure");
    EXPECT_EQ(m_dialogs.shown.back().text, "A manure needs to be selected from the list before updating.");

    // OK with nothing selected recalculates and closes.
    Globals::g_reportOutOfDate.fill(false);
    Click("cmdOk");
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_TRUE(std::all_of(Globals::g_reportOutOfDate.begin(), Globals::g_reportOutOfDate.end(),
                            [](bool outOfDate) { return outOfDate; }));
    // OK adds no default storage back to the farm.
    EXPECT_EQ(Globals::g_curPlan->GetFarm().GetNumManures(), 0);
}

TEST_F(ManureEditTest, EscapeAndTheCloseBoxAskBeforeCancelling) {
    Open();
    m_window->show();
    // No keeps the window open, first for Escape, then for the close box.
    m_dialogs.Answer(MsgAnswer::No);
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    EXPECT_TRUE(m_window->isVisible());
    m_dialogs.Answer(MsgAnswer::No);
    m_window->close();
    EXPECT_TRUE(m_window->isVisible());
    ASSERT_EQ(m_dialogs.asked.size(), 2u);
    EXPECT_EQ(m_dialogs.asked[1].text, kCancelText);
    EXPECT_EQ(m_dialogs.asked[1].title, "Are you sure?");
    // TabFocus: the buttons take focus only by tab, not by a click.
    EXPECT_EQ(Find<QPushButton>("cmdCancel")->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(Find<QPushButton>("cmdOk")->focusPolicy(), Qt::TabFocus);
}

// Driven by mouse and keyboard: a click on a storage's row, typing into the
// boxes and a click on Update.
TEST_F(ManureEditTest, MouseAndKeyboardRenameAStorage) {
    AddStorage("First");
    AddStorage("Second");
    Open();
    ShowActive();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    QListWidget* list = Find<QListWidget>("lstManures");
    const QRect second = list->visualItemRect(list->item(1));
    // A real click on the second row shows its storage.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    EXPECT_EQ(TextOf("edtManureName"), "Second");

    QLineEdit* name = Find<QLineEdit>("edtManureName");
    QTest::mouseClick(name, Qt::LeftButton);
    // Everything is selected so the typed keys replace the old name.
    name->selectAll();
    QTest::keyClicks(name, "Lagoon 2");
    QLineEdit* capacity = Find<QLineEdit>("edtCapacity");
    capacity->setFocus();
    capacity->selectAll();
    QTest::keyClicks(capacity, "750");
    QPushButton* update = Find<QPushButton>("cmdUpdateManure");
    QTest::mouseClick(update, Qt::LeftButton);
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_THAT(ListRows("lstManures"), ElementsAre("First", "Lagoon 2"));
    // The renamed storage stays selected, and the capacity comes back formatted.
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(TextOf("edtCapacity"), "750.0");
    EXPECT_DOUBLE_EQ(Storage("Lagoon 2").GetCapacity(), 750);

    // A click on the shown storage's row drops input not yet stored.
    capacity->setText("999");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(TextOf("edtCapacity"), "750.0");

    // Alt+A brings the Animals tab.
    QTest::keyClick(m_window.get(), Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(Find<QTabWidget>("tabManures")->currentIndex(), 1);
}

}  // namespace
