/*
 * Tests of the biosolid editor dialog, driven through its child widgets looked up by object name
 * over the current plan's farm. The fixture helpers open the editor, type into boxes, pick combo
 * entries, press buttons and then read back the list rows, the box texts and the farm's stored
 * biosolids. m_dialogs records every message the editor shows in shown and every question it asks
 * in asked, and Answer sets the reply to the next question. Open makes a backup plan before
 * building the editor, and the Cancel test relies on that backup to put the farm back. The tests
 * cover the defaults, the boxes tied to consistency, amount and digestion type, storing and the
 * oxide conversion, the order of the input checks, renaming, refusals for a biosolid in use,
 * Cancel and OK, and real mouse and key input.
 */
#include "support/ModelFixture.h"
#include "support/SamplePlans.h"

#include "core/SharedState.h"
#include "field/Field.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "ui/editors/frmBiosolid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr const char* kCancelText =
    "This will undo any changes you have made on this screen.Are you sure you want to cancel?";

class BiosolidEditTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Sets the plan span from Spring 2010 to Winter 2012, so the Spring 2010 application made
        // by ApplyFrom falls inside the plan.
        SetPlanSpan(2010, "Spring", 2012, "Winter");
    }
    void TearDown() override {
        // Destroys the editor before the backup plan is released and before the base fixture tears
        // down the shared state the editor was built over.
        m_window.reset();
        Globals::g_backupPlan.reset();
        ModelTest::TearDown();
    }

    frmBiosolid& Open() {
        // Takes the backup first, because the editor's Cancel restores the farm from it. A second
        // call replaces the earlier window, whose own backup is then overwritten.
        Globals::MakeBackupPlan();
        m_window = std::make_unique<frmBiosolid>(*Globals::g_curPlan);
        // Form_Load is called explicitly to fill the list and boxes. Until it runs, the widgets
        // hold nothing the tests could read.
        m_window->Form_Load();
        return *m_window;
    }
    static BiosolidData Sample(const std::string& name, const std::string& type = "Anaerobic Digestion") {
        BiosolidData data;
        data.name = name;
        data.biosolidType = type;
        data.solid = true;
        data.percentSolid = 22;
        data.pH = 6.2;
        data.tkn = 45000;
        data.nh4mN = 5000;
        data.no3 = 300;
        data.p2o5 = 22900;
        data.k2o = 3600;
        data.limited = true;
        data.annualAvailAmount = 500;
        return data;
    }
    static CFarm& Farm() { return Globals::g_curPlan->GetFarm(); }
    // Field F1 of tract T1 with an application of the biosolid in Spring 2010.
    static void ApplyFrom(const std::string& name) {
        // Gives biosolid `name` a use in the plan, at a rate of 2 by Injection, so the editor must
        // refuse to remove or rename it.
        testsupport::AddFieldF1OfTractT1("2010 Plan").AddBiosolidApp(2010, "Spring", name, 2, "Injection");
    }

    template <class T>
    T* Find(const char* name) const {
        T* widget = m_window->findChild<T*>(name);
        // A missing widget is reported with its object name, but the lookup still returns null.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    std::string TextOf(const char* name) const {
        // Tries a line edit, then a combo's current text, then a label. Only the label lookup
        // reports a missing name.
        if (auto* edit = m_window->findChild<QLineEdit*>(name)) return edit->text().toStdString();
        if (auto* combo = m_window->findChild<QComboBox*>(name)) return combo->currentText().toStdString();
        return Find<QLabel>(name)->text().toStdString();
    }
    bool Enabled(const char* name) const { return Find<QWidget>(name)->isEnabled(); }
    void Type(const char* edit, const std::string& text) const {
        Find<QLineEdit>(edit)->setText(QString::fromStdString(text));
    }
    void Click(const char* button) const { Find<QPushButton>(button)->click(); }
    void Choose(const char* combo, const std::string& text) const {
        QComboBox* box = Find<QComboBox>(combo);
        // findText returns -1 for text the combo lacks, and setCurrentIndex(-1) then leaves the
        // combo with no current item.
        box->setCurrentIndex(box->findText(QString::fromStdString(text)));
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        const QListWidget& list = *Find<QListWidget>("lstBiosolids");
        // Rows are trimmed before comparison, so any padding the editor puts around a name does
        // not matter.
        for (int i = 0; i < list.count(); ++i) rows.push_back(list.item(i)->text().trimmed().toStdString());
        return rows;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& shown : m_dialogs.shown) texts.push_back(shown.text);
        return texts;
    }
    std::vector<std::string> FarmNames() const {
        std::vector<std::string> names;
        std::int32_t count = 0;
        // GetBiosolidNames fills the vector and reports how many entries are valid, and only that
        // many are kept.
        Farm().GetBiosolidNames(names, count);
        names.resize(static_cast<std::size_t>(count));
        return names;
    }

    std::unique_ptr<frmBiosolid> m_window;
};

// A farm with no biosolids shows the editor's defaults: solid at 30 percent, Lime Stabilized with
// pH 12.5 and 0 %CCE, both editable, and an unlimited amount shown as N/A in a disabled box.
TEST_F(BiosolidEditTest, AFarmWithoutBiosolidsShowsTheDefaults) {
    frmBiosolid& window = Open();
    EXPECT_EQ(window.windowTitle().toStdString(), "Edit Biosolids");
    EXPECT_THAT(Rows(), IsEmpty());
    EXPECT_EQ(TextOf("edtName"), "");
    EXPECT_TRUE(Find<QRadioButton>("optSolid")->isChecked());
    EXPECT_EQ(TextOf("edtPctSolid"), "30");
    EXPECT_EQ(TextOf("cboDigestionTypes"), "Lime Stabilized");
    EXPECT_EQ(TextOf("edtpH"), "12.5");
    EXPECT_EQ(TextOf("edtPctCCE"), "0");
    EXPECT_TRUE(Enabled("edtpH"));
    EXPECT_TRUE(Enabled("edtPctCCE"));
    EXPECT_TRUE(Find<QRadioButton>("optUnlimited")->isChecked());
    EXPECT_EQ(TextOf("edtAmt"), "N/A");
    EXPECT_FALSE(Enabled("edtAmt"));
    EXPECT_EQ(TextOf("lblUnits"), "wet tons");
    for (const char* box : {"edtTKN", "edtP2O5", "edtK2O", "edtNH4", "edtNO3"}) EXPECT_EQ(TextOf(box), "0") << box;
    EXPECT_FALSE(Find<QCheckBox>("chkBPR")->isChecked());
    EXPECT_THAT(Messages(), IsEmpty());
}

// Liquid sets percent solid to 0 and the units to kgals, and Solid restores 30 and wet tons.
// Limited enables the amount box at 0. Composted fixes pH at 6.2 and CCE at 0 and disables both
// boxes, while Lime Stabilized enables them again with pH 12.5.
TEST_F(BiosolidEditTest, ConsistencyAmountAndDigestionTypeSetTheirBoxes) {
    Open();
    Find<QRadioButton>("optLiquid")->click();
    EXPECT_EQ(TextOf("edtPctSolid"), "0");
    EXPECT_EQ(TextOf("lblUnits"), "kgals");
    Find<QRadioButton>("optSolid")->click();
    EXPECT_EQ(TextOf("edtPctSolid"), "30");
    EXPECT_EQ(TextOf("lblUnits"), "wet tons");
    Find<QRadioButton>("optLimited")->click();
    EXPECT_TRUE(Enabled("edtAmt"));
    EXPECT_EQ(TextOf("edtAmt"), "0");
    Choose("cboDigestionTypes", "Composted");
    EXPECT_EQ(TextOf("edtpH"), "6.2");
    EXPECT_EQ(TextOf("edtPctCCE"), "0");
    EXPECT_FALSE(Enabled("edtpH"));
    EXPECT_FALSE(Enabled("edtPctCCE"));
    Choose("cboDigestionTypes", "Lime Stabilized");
    EXPECT_TRUE(Enabled("edtpH"));
    EXPECT_EQ(TextOf("edtpH"), "12.5");
}

// The boxes take elemental P and K, and the farm stores oxides. For example, P 1000 × 2.29 = 2290
// P2O5 and K 500 × 1.2 = 600 K2O. After Add, the boxes still show the elemental figures, and the
// new row is selected.
TEST_F(BiosolidEditTest, AddStoresTheOxidesAndShowsTheElements) {
    Open();
    Type("edtName", "City Cake");
    Type("edtTKN", "42000");
    Type("edtP2O5", "1000");
    Type("edtK2O", "500");
    Type("edtPctCCE", "35");
    Find<QRadioButton>("optLimited")->click();
    Type("edtAmt", "1200");
    Find<QCheckBox>("chkBPR")->setChecked(true);
    Click("cmdAdd");
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_THAT(Rows(), ElementsAre("City Cake"));
    const BiosolidData stored = Farm().GetBiosolid("City Cake")->GetData();
    EXPECT_NEAR(stored.p2o5, 2290, 1e-9);
    EXPECT_NEAR(stored.k2o, 600, 1e-9);
    EXPECT_EQ(stored.biosolidType, "Lime Stabilized");
    EXPECT_DOUBLE_EQ(stored.pH, 12.5);
    EXPECT_DOUBLE_EQ(stored.percentCCE, 35);
    EXPECT_TRUE(stored.limited);
    EXPECT_DOUBLE_EQ(stored.annualAvailAmount, 1200);
    EXPECT_TRUE(stored.bpr);
    EXPECT_EQ(TextOf("edtP2O5"), "1000");
    EXPECT_EQ(TextOf("edtK2O"), "500");
    EXPECT_EQ(TextOf("edtAmt"), "1200");
    EXPECT_EQ(Find<QListWidget>("lstBiosolids")->currentRow(), 0);

    // An unlimited biosolid keeps -1, whatever the box held.
    Type("edtName", "Open Supply");
    // Switching to Unlimited after the box held 1200 still stores -1 as the annual amount.
    Find<QRadioButton>("optUnlimited")->click();
    Click("cmdAdd");
    EXPECT_DOUBLE_EQ(Farm().GetBiosolid("Open Supply")->GetAnnualAvailAmount(), -1);
    EXPECT_THAT(Rows(), ElementsAre("City Cake", "Open Supply"));

    // The same name again is the farm's refusal.
    Click("cmdAdd");
    EXPECT_THAT(Messages(), ElementsAre("A biosolid called Open Supply is already defined. New biosolids need unique "
                                        "names."));
    EXPECT_EQ(FarmNames().size(), 2u);
}

// Each case makes exactly one box invalid and asserts that exactly one Error message appears with
// that box's text. Non-numbers, an empty box and a name of only spaces are all refused. Nothing
// reaches the farm.
TEST_F(BiosolidEditTest, InputChecksInOrderWithTheirMessages) {
    Open();
    struct Case {
        const char* box;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"edtName", "  ", "No biosolid name is entered."},
        {"edtPctSolid", "100.5", "Percent solid must be a number from 0 to 100."},
        {"edtPctSolid", "-1", "Percent solid must be a number from 0 to 100."},
        {"edtpH", "-0.1", "pH must be a number greater than or equal zero."},
        {"edtPctCCE", "101", "%CCE needs to be a number from 0 to 100."},
        {"edtTKN", "x", "TKN needs to be a number >= zero."},
        {"edtP2O5", "-0.1", "P2O5 needs to be a number >= zero."},
        {"edtK2O", "", "K2O needs to be a number >= zero."},
        {"edtNH4", "-1", "NH4-N needs to be a number >= zero."},
        {"edtNO3", "abc", "NO3 needs to be a number >= zero."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        m_dialogs.shown.clear();
        Type("edtName", "B1");
        // Every box is reset to a valid 0 on each pass. Otherwise the previous case's bad value
        // would trigger an earlier check and hide this one.
        for (const char* box : {"edtPctSolid", "edtpH", "edtPctCCE", "edtTKN", "edtP2O5", "edtK2O", "edtNH4", "edtNO3"})
            Type(box, "0");
        Type(c.box, c.text);
        Click("cmdAdd");
        ASSERT_EQ(m_dialogs.shown.size(), 1u);
        EXPECT_EQ(m_dialogs.shown[0].text, c.message);
        EXPECT_EQ(m_dialogs.shown[0].title, "Error");
        EXPECT_THAT(FarmNames(), IsEmpty());
    }
    // 0 and 100 pass for the percents.
    Type("edtName", "B1");
    Type("edtPctSolid", "100");
    Type("edtPctCCE", "100");
    Find<QRadioButton>("optLimited")->click();
    // The annual amount is checked only while Limited is chosen, so it is tested after the other
    // boxes pass.
    Type("edtAmt", "-0.1");
    m_dialogs.shown.clear();
    Click("cmdAdd");
    EXPECT_THAT(Messages(), ElementsAre("Annual amount must be a number greater than or equal zero."));
    Type("edtAmt", "0");
    for (const char* box : {"edtTKN", "edtP2O5", "edtK2O", "edtNH4", "edtNO3"}) Type(box, "0");
    m_dialogs.shown.clear();
    Click("cmdAdd");
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_THAT(FarmNames(), ElementsAre("B1"));
}

// The first farm biosolid, Alpha, is loaded at open with its oxides shown as elements. Its
// Anaerobic Digestion type disables the pH box.
TEST_F(BiosolidEditTest, ModifyUpdatesRenamesAndRefusesAnotherBiosolidsName) {
    Farm().AddBiosolid(Sample("Alpha"));
    Farm().AddBiosolid(Sample("Beta"));
    Open();
    EXPECT_EQ(TextOf("edtName"), "Alpha");
    EXPECT_EQ(TextOf("edtP2O5"), "10000");
    EXPECT_EQ(TextOf("edtK2O"), "3000");
    EXPECT_EQ(TextOf("cboDigestionTypes"), "Anaerobic Digestion");
    EXPECT_EQ(TextOf("edtpH"), "6.2");
    EXPECT_FALSE(Enabled("edtpH"));
    EXPECT_EQ(TextOf("edtAmt"), "500");

    Type("edtTKN", "50000");
    Find<QPushButton>("cmdModify")->click();
    EXPECT_DOUBLE_EQ(Farm().GetBiosolid("Alpha")->GetData().tkn, 50000);

    Type("edtName", "Beta");
    // Renaming Alpha to Beta, which another biosolid already uses, is refused with a message.
    Find<QPushButton>("cmdModify")->click();
    EXPECT_THAT(Messages(), ElementsAre("The name Beta is already used for another biosolid."));

    // A change of case is a rename; the row keeps its place.
    Type("edtName", "ALPHA");
    Find<QPushButton>("cmdModify")->click();
    EXPECT_THAT(Rows(), ElementsAre("ALPHA", "Beta"));
    // The list row keeps its place, but the farm's own name list then has the renamed entry after
    // Beta.
    EXPECT_THAT(FarmNames(), ElementsAre("Beta", "ALPHA"));
}

TEST_F(BiosolidEditTest, ABiosolidInUseIsNeitherRemovedNorRenamed) {
    Farm().AddBiosolid(Sample("Alpha"));
    Farm().AddBiosolid(Sample("Beta"));
    ApplyFrom("Alpha");
    Open();
    const std::string refusal =
        "Biosolid Alpha cannot be removed while there are applications using it in the plan. Remove all applications "
        "of Alpha first.";
    Click("cmdRemove");
    Type("edtName", "Gamma");
    Click("cmdModify");
    // Remove and the rename through Modify both give the same in-use refusal, and neither changes
    // the farm or the list.
    EXPECT_THAT(Messages(), ElementsAre(refusal, refusal));
    EXPECT_THAT(FarmNames(), ElementsAre("Alpha", "Beta"));
    EXPECT_THAT(Rows(), ElementsAre("Alpha", "Beta"));

    // Removing the other one selects the first left.
    Find<QListWidget>("lstBiosolids")->setCurrentRow(1);
    Click("cmdRemove");
    EXPECT_THAT(Rows(), ElementsAre("Alpha"));
    EXPECT_EQ(TextOf("edtName"), "Alpha");
}

TEST_F(BiosolidEditTest, CancelPutsTheBiosolidsBackAndOkRecalculates) {
    Farm().AddBiosolid(Sample("Alpha"));
    Open();
    // Removing the only biosolid empties the list and resets the boxes to the defaults, such as 30
    // percent solid.
    Click("cmdRemove");
    EXPECT_THAT(Rows(), IsEmpty());
    EXPECT_EQ(TextOf("edtPctSolid"), "30");
    Type("edtName", "Delta");
    Click("cmdAdd");

    // With No, Cancel keeps the editor and its changes, so the farm still holds Delta.
    m_dialogs.Answer(MsgAnswer::No);
    Click("cmdCancel");
    EXPECT_THAT(FarmNames(), ElementsAre("Delta"));
    m_dialogs.Answer(MsgAnswer::Yes);
    m_window->show();
    // With Yes, the window close goes through the same question. That makes two questions in all,
    // and the backup brings back Alpha with its TKN of 45000.
    m_window->close();  // the title-bar close is Cancel
    ASSERT_EQ(m_dialogs.asked.size(), 2u);
    EXPECT_EQ(m_dialogs.asked[0].text, kCancelText);
    EXPECT_EQ(m_dialogs.asked[0].title, "Are you sure?");
    EXPECT_EQ(m_window->result(), QDialog::Rejected);
    EXPECT_THAT(FarmNames(), ElementsAre("Alpha"));
    EXPECT_DOUBLE_EQ(Farm().GetBiosolid("Alpha")->GetData().tkn, 45000);

    Open();
    // OK does not store a box that was typed into without Add or Modify.
    Type("edtTKN", "1");  // typed, never stored
    // Every report flag is cleared first, so the all-true check below shows that OK marked each
    // report out of date.
    Globals::g_reportOutOfDate.fill(false);
    Click("cmdOK");
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(Farm().GetBiosolid("Alpha")->GetData().tkn, 45000);
    EXPECT_TRUE(std::all_of(Globals::g_reportOutOfDate.begin(), Globals::g_reportOutOfDate.end(),
                            [](bool outOfDate) { return outOfDate; }));
    // With tab-only focus, a click on OK or Cancel does not take the focus from the box being
    // edited.
    EXPECT_EQ(Find<QPushButton>("cmdOK")->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(Find<QPushButton>("cmdCancel")->focusPolicy(), Qt::TabFocus);
}

// Driven by mouse and keyboard.
TEST_F(BiosolidEditTest, MouseAndKeyboardAddABiosolid) {
    Farm().AddBiosolid(Sample("Alpha"));
    // Beta is Lime Stabilized, so selecting it must enable the pH box.
    Farm().AddBiosolid(Sample("Beta", "Lime Stabilized"));
    Open();
    m_window->show();
    m_window->activateWindow();
    // Real mouse and key events need the window shown, active and exposed.
    QApplication::setActiveWindow(m_window.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    QListWidget* list = Find<QListWidget>("lstBiosolids");
    // The click goes to the list's viewport at the centre of row 1's rectangle, in viewport
    // coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(TextOf("edtName"), "Beta");
    EXPECT_TRUE(Enabled("edtpH"));

    QLineEdit* name = Find<QLineEdit>("edtName");
    QTest::mouseClick(name, Qt::LeftButton);
    name->selectAll();
    QTest::keyClicks(name, "Gamma");
    QRadioButton* liquid = Find<QRadioButton>("optLiquid");
    // The click lands 6 pixels in from the left edge at mid-height, on the radio button's
    // indicator.
    QTest::mouseClick(liquid, Qt::LeftButton, Qt::NoModifier, QPoint(6, liquid->height() / 2));
    EXPECT_EQ(TextOf("lblUnits"), "kgals");
    QLineEdit* solids = Find<QLineEdit>("edtPctSolid");
    solids->setFocus();
    solids->selectAll();
    QTest::keyClicks(solids, "4");
    QTest::mouseClick(Find<QPushButton>("cmdAdd"), Qt::LeftButton);
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_THAT(Rows(), ElementsAre("Alpha", "Beta", "Gamma"));
    const BiosolidData gamma = Farm().GetBiosolid("Gamma")->GetData();
    EXPECT_FALSE(gamma.solid);
    EXPECT_DOUBLE_EQ(gamma.percentSolid, 4);

    // Esc asks before cancelling.
    m_dialogs.Answer(MsgAnswer::No);
    // With the answer No, Escape asks the cancel question once, and the editor stays open.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(m_dialogs.asked.size(), 1u);
}

}  // namespace
