/*
 * Drives the farm editor on one field's P-Index sub-tab and checks what reaches the field and
 * which messages appear. The fixture builds a three-year plan with one tract and one sample field
 * that carries a P-Index site, and loads the reference tables the calculations read. Each test
 * calls OpenOnPIndexTab before touching any widget. Widgets are found by object name, message
 * boxes are read back from the fixture's dialog recorder, and modal dialogs are replaced by driver
 * callbacks that fill them in and close them.
 */
#include "core/SharedState.h"
#include "field/SoilTest.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "refdata/ErosionTables.h"
#include "refdata/PIndexTables.h"
#include "refdata/UserCropsFile.h"
#include "refdata/ValuesDb.h"
#include "support/ModelFixture.h"
#include "support/SamplePlans.h"
#include "ui/editors/frmBioHist.h"
#include "ui/editors/frmFarmEdit.h"
#include "ui/editors/frmFarmEditFields.h"
#include "ui/editors/frmOrmekBuff.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The farm editor on the P-Index sub-tab of field F of tract T in the Ridge
// and Valley: corn in 2010, one soil and one soil test, a plan of three
// years.
class FarmEditPIndexTest : public testsupport::ModelTest {
protected:
    // Reference tables are loaded before the sample field is added, and the tract is added before
    // the field that names it. The plan span of 2010 to 2012 gives the three plan years the
    // rotation test expects.
    void SetUp() override {
        ModelTest::SetUp();
        SetPlanSpan(2010, "Spring", 2012, "Winter");
        Globals::g_valuesDb->LoadHupCodes();
        Globals::g_userCrops->LoadFromFile();
        PIndex::LoadPercolationTables();
        PIndex::LoadRunoffTable();
        PIndex::LoadAllTCTables();
        PIndex::LoadTMFactorTable();
        CPlan& plan = *Globals::g_curPlan;
        plan.AddTract("T", "", "Kestridge", "", "", 0);
        m_field = &testsupport::AddSampleField(plan, {.fieldName = "F",
                                                      .planName = "2010 Plan",
                                                      .tractName = "T",
                                                      .location = "Kestridge",
                                                      .prevManure = {"Dairy/Beef", 0, "rare (0-1x)", 0, 0, 0, 0}});
        testsupport::AddSamplePIndexSite(*m_field, {"Fall"});
    }
    void TearDown() override {
        // The editor is destroyed first, so it is gone before the backup plan and the fixture's
        // shared state are released.
        m_editor.reset();
        Globals::g_backupPlan.reset();
        ModelTest::TearDown();
    }

    void OpenOnPIndexTab() {
        // The backup is taken before the editor is built, so Cancel has a plan to restore.
        Globals::MakeBackupPlan();
        m_editor = std::make_unique<frmFarmEdit>(*Globals::g_curPlan, Globals::CancelEdits);
        m_editor->show();
        // The farm location is set to the tract's location before the Fields tab (index 2) is
        // shown. The assertion then checks that the sample field is the one selected.
        Find<QComboBox>("cboFarmLocation")->setCurrentText("Kestridge");
        m_editor->tabFarmEdit->setCurrentIndex(2);
        ASSERT_EQ(m_editor->CurrentField(), m_field);
        // Sub-tab 4 is the P-Index tab. Opening must leave no message, so every later message
        // count starts from zero.
        m_editor->fieldsTab->tabFieldTabs->setCurrentIndex(4);
        ASSERT_THAT(Messages(), IsEmpty());
    }
    template <class W>
    W* Find(const char* name) {
        // Looks up a descendant by object name, and reports a missing widget by that name.
        W* widget = m_editor->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void Click(const char* name) { Find<QPushButton>(name)->click(); }
    std::string TextOf(const char* name) {
        // A line edit with that name is tried first and a label second, so one helper reads both
        // input boxes and result labels.
        if (auto* edit = m_editor->findChild<QLineEdit*>(name)) return edit->text().toStdString();
        return Find<QLabel>(name)->text().toStdString();
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        // Keeps only the text of each recorded message box, in the order shown.
        for (const auto& shown : m_dialogs.shown) texts.push_back(shown.text);
        return texts;
    }
    // Turns every pasture option off.
    void ClearPastureOptions() {
        for (const char* name : {"optLT50pctCover", "optLT75pctCover", "optGT75pctCover"}) {
            QRadioButton* option = Find<QRadioButton>(name);
            // Auto-exclusive radio buttons cannot be unchecked directly, so exclusivity is turned
            // off around setChecked(false) and restored afterwards.
            option->setAutoExclusive(false);
            option->setChecked(false);
            option->setAutoExclusive(true);
        }
    }
    void ExpectHiddenControls() {
        // These three controls are expected hidden whichever method is shown, and the erosion
        // button is disabled as well.
        for (const char* name : {"cmdP2O5Mode", "cboPRemMult", "cmdOrmekErosion"}) {
            EXPECT_TRUE(Find<QWidget>(name)->isHidden()) << name;
        }
        EXPECT_FALSE(Find<QWidget>("cmdOrmekErosion")->isEnabled());
    }

    std::unique_ptr<frmFarmEdit> m_editor;
    CField* m_field = nullptr;
};

TEST_F(FarmEditPIndexTest, TheTabShowsTheFieldsSettingsAndItsMode) {
    OpenOnPIndexTab();
    // The test expects these values from the sample field and its site: 350 for the distance to
    // stream, 40 for the buffer width, 3 for erosion and 0 for the average TM factor.
    EXPECT_EQ(TextOf("edtDistToStream"), "350");
    EXPECT_EQ(TextOf("edtRiparianBuffWidth"), "40");
    EXPECT_EQ(TextOf("edtErosion"), "3");
    EXPECT_EQ(TextOf("edtUserAvgTM"), "0");
    EXPECT_TRUE(Find<QRadioButton>("optGT75pctCover")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("optPET")->isChecked());
    EXPECT_EQ(TextOf("lblPETResult"), "N-based");
    EXPECT_EQ(TextOf("lblPIResult"), "--");
    EXPECT_TRUE(Find<QLineEdit>("edtErosion")->isEnabled());
    ExpectHiddenControls();

    // The P-index method shows the reverse.
    Find<QRadioButton>("optPIndex")->click();
    ASSERT_THAT(Messages(), IsEmpty());
    // The click stores method 1 on the field at once, without Recalculate, and moves the result
    // text from the PET label to the P-index label.
    EXPECT_EQ(m_field->GetPIndexMethod(), 1);
    EXPECT_EQ(TextOf("lblPIResult"), m_field->GetP2O5RemovalMode());
    EXPECT_EQ(TextOf("lblPETResult"), "--");
    ExpectHiddenControls();
}

TEST_F(FarmEditPIndexTest, NoPastureOptionStopsEveryCalculation) {
    OpenOnPIndexTab();
    ClearPastureOptions();
    // With no pasture option chosen, each of the three actions below refuses with the same
    // message. The typed distance of 100 is therefore never stored, and the field keeps 350.
    Find<QLineEdit>("edtDistToStream")->setText("100");
    Find<QRadioButton>("optPIndex")->click();
    Find<QRadioButton>("optPET")->click();
    Click("cmdRecalcPIndex");
    EXPECT_THAT(Messages(),
                ElementsAre("No pasture conservation practice selected", "No pasture conservation practice selected",
                            "No pasture conservation practice selected"));
    EXPECT_EQ(m_field->GetDistToStream(), 350);

    // Once an option is chosen, a negative distance is refused and zero is accepted. The count
    // reaches four only through the message for -1.
    Find<QRadioButton>("optLT75pctCover")->setChecked(true);
    Find<QLineEdit>("edtDistToStream")->setText("-1");
    Click("cmdRecalcPIndex");
    EXPECT_EQ(Messages().back(), "The distance to stream must be a number >= 0");
    Find<QLineEdit>("edtDistToStream")->setText("0");
    Click("cmdRecalcPIndex");
    EXPECT_EQ(Messages().size(), 4u);
    // This is the stored value the test expects for the under-75-percent cover option.
    EXPECT_EQ(m_field->GetPIndexProperties().pastureConPractices, 4);
}

TEST_F(FarmEditPIndexTest, CropPracticesAreStoredAsTheirText) {
    OpenOnPIndexTab();
    Find<QCheckBox>("chkCountour")->setChecked(true);
    Find<QCheckBox>("chkTillage")->setChecked(true);
    // Ticked practices are stored as their names joined by a colon, and as None when no box is
    // ticked.
    Click("cmdRecalcPIndex");
    EXPECT_EQ(m_field->GetPIndexProperties().cropConPracticeFlags, "Contour:Tillage");
    Find<QCheckBox>("chkCountour")->setChecked(false);
    Find<QCheckBox>("chkTillage")->setChecked(false);
    Click("cmdRecalcPIndex");
    EXPECT_EQ(m_field->GetPIndexProperties().cropConPracticeFlags, "None");
    EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(FarmEditPIndexTest, ErosionByTheRiskAssessmentAndByHand) {
    OpenOnPIndexTab();
    Find<QLineEdit>("edtUserAvgTM")->setText("0.5");
    // The risk assessment calculation takes the typed TM factor of 0.5, stores erosion method 2,
    // locks the erosion box and shows the computed erosion in the "####.##" format.
    Click("cmdERACalc");
    ASSERT_THAT(Messages(), IsEmpty());
    EXPECT_FALSE(Find<QLineEdit>("edtErosion")->isEnabled());
    EXPECT_EQ(m_field->Indices().GetErosionMethod(), 2);
    EXPECT_DOUBLE_EQ(m_field->Indices().GetUserAvgTM(), 0.5);
    EXPECT_EQ(TextOf("edtErosion"), TextFormat::Format(m_field->Indices().GetErosion(), "####.##"));

    // Entering erosion by hand unlocks and empties the box, so Recalculate refuses until a number
    // is typed. The value 2.5 is then stored with erosion method 0.
    Click("cmdEnterErosion");
    EXPECT_TRUE(Find<QLineEdit>("edtErosion")->isEnabled());
    EXPECT_EQ(TextOf("edtErosion"), "");
    Click("cmdRecalcPIndex");
    EXPECT_THAT(Messages(), ElementsAre("Soil erosion must be a number >= 0"));
    Find<QLineEdit>("edtErosion")->setText("2.5");
    Click("cmdRecalcPIndex");
    EXPECT_EQ(m_field->Indices().GetErosionMethod(), 0);
    EXPECT_DOUBLE_EQ(m_field->Indices().GetErosion(), 2.5);

    // A TM factor that is not a number is refused with a message of its own.
    Find<QLineEdit>("edtUserAvgTM")->setText("x");
    Click("cmdERACalc");
    EXPECT_EQ(Messages().back(), "A valid TM factor must be entered");

    // The logs open in the log window.
    std::vector<std::string> shown;
    // The driver replaces the modal run of each dialog. Here it only records the dialog's class,
    // so each of the two detail buttons must open exactly one dialog.
    m_editor->SetSiteDialogDriver([&](QDialog& dialog) { shown.push_back(dialog.metaObject()->className()); });
    Click("cmdViewErosionDetails");
    Click("cmdViewPIDetails");
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(FarmEditPIndexTest, TheEraRotationShowsALinePerPlanYear) {
    OpenOnPIndexTab();
    // The rotation button is on sub-tab 3.
    m_editor->fieldsTab->tabFieldTabs->setCurrentIndex(3);
    Click("cmdERArotType");
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    // The message must hold one line per plan year, 2010 to 2012. Each line ends in a carriage
    // return and line feed, the last one included.
    const std::string text = m_dialogs.shown[0].text;
    EXPECT_EQ(m_dialogs.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(text.substr(0, 5), "2010:");
    EXPECT_NE(text.find("\r\n2011:"), std::string::npos);
    EXPECT_NE(text.find("\r\n2012:"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST_F(FarmEditPIndexTest, BuffersAndBiosolidHistoryOpenOnTheField) {
    OpenOnPIndexTab();
    // Sub-tab 0 holds the buffer and biosolid history buttons.
    m_editor->fieldsTab->tabFieldTabs->setCurrentIndex(0);
    m_editor->SetSiteDialogDriver([](QDialog& dialog) {
        // The reference cast throws std::bad_cast if some other dialog opens, which fails the
        // test.
        auto& buffers = dynamic_cast<frmOrmekBuff&>(dialog);
        // The label names the field as tract:field. One buffer is then added and OK commits it, so
        // the field holds exactly one.
        EXPECT_EQ(buffers.lblTractFieldName->text().toStdString(), "T:F");
        buffers.edtLength->setText("500");
        buffers.edtWidth->setText("35");
        buffers.cboMonth->setCurrentText("5");
        buffers.cboYear->setCurrentText("2003");
        buffers.cmdAdd->click();
        buffers.cmdOK->click();
    });
    EXPECT_TRUE(Find<QPushButton>("cmdOrmekBuffers")->isEnabled());
    Click("cmdOrmekBuffers");
    EXPECT_EQ(m_field->GetBuffers().size(), 1u);

    m_editor->SetSiteDialogDriver([](QDialog& dialog) {
        auto& history = dynamic_cast<frmBioHist&>(dialog);
        // The last year offered is expected to be 2010, and the entry is made for the earlier year
        // 2008.
        EXPECT_EQ(history.cboYear->itemText(history.cboYear->count() - 1).toStdString(), "2010");
        history.cboYear->setCurrentText("2008");
        history.cboSeason->setCurrentText("Fall");
        history.edtDryTonsPerAcre->setText("3");
        history.cboDigestType->setCurrentText("Composted");
        history.edtTKN->setText("30000");
        history.edtNH4mN->setText("1000");
        history.edtNO3->setText("100");
        history.cmdAdd->click();
        history.cmdOK->click();
    });
    Click("cmdBiosolidHistory");
    ASSERT_EQ(m_field->GetHistBioApps().size(), 1u);
    EXPECT_THAT(Messages(), IsEmpty());
    ExpectHiddenControls();
}

TEST_F(FarmEditPIndexTest, ThePetResultNeedsTwoSoilTests) {
    // A second soil test is added before the editor opens, so the soil test list starts with two
    // rows.
    testsupport::AddSampleSoilTest(*m_field, "Spring");
    OpenOnPIndexTab();
    EXPECT_EQ(TextOf("lblPETResult"), "N-based");
    m_editor->fieldsTab->tabFieldTabs->setCurrentIndex(2);
    QTreeWidget* tests = Find<QTreeWidget>("lstSoilTests");
    ASSERT_EQ(tests->topLevelItemCount(), 2);
    // Removing one leaves a single test: the threshold label is emptied.
    tests->setCurrentItem(tests->topLevelItem(0));
    Click("cmdRemSoilTest");
    ASSERT_EQ(tests->topLevelItemCount(), 1);
    EXPECT_EQ(TextOf("lblPETResult"), "");
    // With one test left, the P-Index result label still shows the field's removal mode and no
    // message is raised.
    EXPECT_EQ(TextOf("lblPIndexResult"), m_field->GetP2O5RemovalMode());
    EXPECT_THAT(Messages(), IsEmpty());
}

// Driven by mouse and keyboard: the sub-tab is chosen, a practice ticked
// and Recalculate clicked.
TEST_F(FarmEditPIndexTest, MouseTicksAPracticeAndRecalculates) {
    OpenOnPIndexTab();
    // Mouse and key events reach the widgets only in an active, exposed window, so the test waits
    // for exposure before clicking.
    m_editor->activateWindow();
    QApplication::setActiveWindow(m_editor.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_editor.get()));
    QCheckBox* tillage = Find<QCheckBox>("chkTillage");
    // The click lands 6 pixels from the left edge, halfway down the check box.
    QTest::mouseClick(tillage, Qt::LeftButton, Qt::NoModifier, QPoint(6, tillage->height() / 2));
    EXPECT_TRUE(tillage->isChecked());
    QLineEdit* distance = Find<QLineEdit>("edtDistToStream");
    QTest::mouseClick(distance, Qt::LeftButton);
    // Selecting all first makes the typed 120 replace the 350 shown instead of being appended to
    // it.
    distance->selectAll();
    QTest::keyClicks(distance, "120");
    QTest::mouseClick(Find<QPushButton>("cmdRecalcPIndex"), Qt::LeftButton);
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_EQ(m_field->GetPIndexProperties().cropConPracticeFlags, "Tillage");
    EXPECT_EQ(m_field->GetDistToStream(), 120);
    EXPECT_EQ(TextOf("lblPIndexResult"), m_field->GetP2O5RemovalMode());
}

}  // namespace
