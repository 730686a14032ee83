/*
 * Tests the phosphorus-index dialog against a field that SetUp builds with index settings moved
 * away from the defaults. Setup hands the dialog the field and Form_Load fills the widgets and
 * computes. Choosing a method or pressing Recalc then runs that method on the dialog's copy of the
 * field. Only OK followed by UserOK writes the chosen removal mode back to the field. ModeOfField
 * works out each expected mode the same way on a separate clone, so the checks compare against the
 * model rather than against fixed strings.
 */
#include "support/ModelFixture.h"
#include "support/SamplePlans.h"

#include "core/SharedState.h"
#include "field/Field.h"
#include "field/SoilTest.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "refdata/PIndexTables.h"
#include "ui/editors/frmPIndex.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gmock/gmock.h>

#include <memory>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Field F of tract T in the Ridge and Valley with corn in 2010 and a soil
// test of 30 ppm, its phosphorus-index settings set apart from the defaults.
class PIndexWindowTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Limits the plan to the 2010 seasons, the year of the field's corn.
        SetPlanSpan(2010, "Spring", 2010, "Winter");
        // Both lookup tables are loaded before any index is calculated.
        PIndex::LoadPercolationTables();
        PIndex::LoadRunoffTable();
        CPlan& plan = *Globals::g_curPlan;
        plan.AddTract("T", "", "", "", "", 0);
        auto field = testsupport::SampleField({.planName = "2010 Plan",
                                               .fieldName = "F",
                                               .tractName = "T",
                                               .county = "Kestridge",
                                               .prevManure = {"Dairy/Beef", 0, "rare (0-1x)", 0, 0, 0, 0}});
        m_field = field.get();
        plan.AddField(std::move(field));
        // Adds index site data for the spring and fall seasons.
        testsupport::AddSamplePIndexSite(*m_field, {"Spring", "Fall"});
        // Settings differ from the defaults so the tests can tell values read from the field from
        // ones the dialog fills in itself: contour plus tillage shows as two practices, pasture
        // value 4 as under 75 percent cover, and method 1 as the P-index option.
        PIndexProperties p = m_field->GetPIndexProperties();
        p.cropConPracticeFlags = "Contour:Tillage";
        p.pastureConPractices = 4;
        p.contNoTill = true;
        p.pIndexMethod = 1;
        m_field->SetPIndexProperties(p);
    }
    void TearDown() override {
        // The dialog is destroyed before the base teardown, while the plan and the field it points
        // to still exist.
        m_window.reset();
        ModelTest::TearDown();
    }

    frmPIndex& Open(bool withField = true) {
        m_window = std::make_unique<frmPIndex>();
        if (withField) m_window->Setup(*m_field);
        m_window->Form_Load();
        return *m_window;
    }
    // The mode each method gives on a copy of the field as it stands.
    std::string ModeOfField(bool byIndex) const {
        // Works on a clone under the same farm, so calculating the expected mode cannot change
        // m_field.
        const std::unique_ptr<CField> copy = m_field->Clone();
        copy->SetOwner(m_field->GetFarm());
        std::string mode;
        if (byIndex) {
            copy->CalcP2O5ModeFromPI(mode);
        } else {
            copy->CalcP2O5ModeFromPET(mode);
        }
        return mode;
    }
    template <class T>
    T* Find(const char* name) const {
        T* widget = m_window->findChild<T*>(name);
        // An absent widget is recorded as a failure that names it.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    std::string TextOf(const char* name) const {
        // Tries a line edit first and falls back to a label, so edit boxes and result labels share
        // one helper.
        if (auto* edit = m_window->findChild<QLineEdit*>(name)) return edit->text().toStdString();
        return Find<QLabel>(name)->text().toStdString();
    }
    bool On(const char* option) const { return Find<QRadioButton>(option)->isChecked(); }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& shown : m_dialogs.shown) texts.push_back(shown.text);
        return texts;
    }

    CField* m_field = nullptr;
    std::unique_ptr<frmPIndex> m_window;
};

TEST_F(PIndexWindowTest, ShowsTheFieldsOwnValuesAndItsIndex) {
    // Computed before opening, from the field's stored settings, which the dialog should
    // reproduce.
    const std::string byIndex = ModeOfField(true);
    frmPIndex& window = Open();
    EXPECT_EQ(window.windowTitle().toStdString(), "P-Index Test Window");
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_EQ(TextOf("lblFieldName"), m_field->GetFieldAndTractName());
    EXPECT_EQ(TextOf("edtDistToStream"), "350");
    EXPECT_EQ(TextOf("edtRiparianBuffWidth"), "40");
    EXPECT_EQ(TextOf("edtErosion"), "3");
    EXPECT_TRUE(Find<QCheckBox>("chkContNoTill")->isChecked());
    EXPECT_TRUE(On("optTwoPractices"));
    EXPECT_TRUE(On("optLT75pctCover"));
    EXPECT_TRUE(On("optPIndex"));
    EXPECT_EQ(TextOf("lblPIResult"), byIndex);
    // The PET label keeps its placeholder text until the PET method is chosen.
    EXPECT_EQ(TextOf("lblPETResult"), "PET Method Result");

    // PET on the same values; the field itself is untouched until OK.
    const std::string byThreshold = ModeOfField(false);
    Find<QRadioButton>("optPET")->click();
    EXPECT_EQ(TextOf("lblPETResult"), byThreshold);
    // Choosing PET computes on the copy only; the field keeps its N-based mode.
    EXPECT_EQ(m_field->GetP2O5RemovalMode(), "N-based");
    Find<QRadioButton>("optPIndex")->click();
    Find<QPushButton>("cmdOK")->click();
    bool ok = false;
    // UserOK reports whether OK was accepted; because P-index was chosen again before OK, the
    // field takes the P-index result.
    window.UserOK(ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(m_field->GetP2O5RemovalMode(), byIndex);
    EXPECT_EQ(m_field->GetPIndexProperties().distToStream, 350);
}

TEST_F(PIndexWindowTest, EnteredValuesFeedTheCalculationOnTheCopy) {
    frmPIndex& window = Open();
    // A field next to the stream without practices.
    PIndexProperties p = m_field->GetPIndexProperties();
    p.distToStream = 0;
    p.riparianBuffWidth = 0;
    p.cropConPracticeFlags = "None";
    m_field->SetPIndexProperties(p);
    // The expected mode for a field next to the stream with no practices; the same values are then
    // typed into the dialog.
    const std::string nearStream = ModeOfField(true);
    Find<QLineEdit>("edtDistToStream")->setText("0");
    Find<QLineEdit>("edtRiparianBuffWidth")->setText("0");
    Find<QRadioButton>("optNoPractices")->setChecked(true);
    Find<QPushButton>("cmdRecalc")->click();
    EXPECT_EQ(TextOf("lblPIResult"), nearStream);
    EXPECT_EQ(window.GetField()->GetPIndexProperties().cropConPracticeFlags, "None");
    // A recalculation leaves a memory log on the dialog's field.
    ASSERT_NE(window.GetField()->GetPIndexMemoryLog(), nullptr);

    // A negative distance is refused at Recalc with a message.
    Find<QLineEdit>("edtDistToStream")->setText("-1");
    Find<QPushButton>("cmdRecalc")->click();
    EXPECT_THAT(Messages(), ElementsAre("The distance to stream must be a number >= 0"));
}

TEST_F(PIndexWindowTest, OkWithAMethodNeverComputedIsRefused) {
    PIndexProperties p = m_field->GetPIndexProperties();
    // Method 0 opens on the PET option, so the P-index result has never been computed.
    p.pIndexMethod = 0;
    m_field->SetPIndexProperties(p);
    frmPIndex& window = Open();
    EXPECT_TRUE(On("optPET"));
    Find<QLineEdit>("edtErosion")->setText("x");
    // With erosion unreadable, the switch to P-index is refused and its result stays empty.
    Find<QRadioButton>("optPIndex")->click();
    EXPECT_THAT(Messages(), ElementsAre("Soil erosion must be a number >= 0"));
    Find<QLineEdit>("edtErosion")->setText("3");
    Find<QPushButton>("cmdOK")->click();
    // Erosion is fixed but not recomputed, so OK on P-index finds an empty mode, which is why the
    // refusal begins with a space.
    EXPECT_THAT(Messages(), ElementsAre("Soil erosion must be a number >= 0", " is not a valid P2O5 removal mode"));
    bool ok = true;
    window.UserOK(ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(m_field->GetP2O5RemovalMode(), "N-based");
    // Cancel and the title-bar close ask nothing and leave the field.
    window.show();
    // Closing acts as a rejection: the result is Rejected and no confirmation is asked.
    window.close();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(m_dialogs.asked.empty());
}

TEST_F(PIndexWindowTest, WithoutAFieldTheWindowStartsEmpty) {
    frmPIndex& window = Open(false);
    // Without Setup, the load warns once about the unset pasture practice and shows zero and the
    // default options.
    EXPECT_THAT(Messages(), ElementsAre("No pasture conservation practice selected"));
    EXPECT_EQ(TextOf("edtDistToStream"), "0");
    EXPECT_TRUE(On("optNoPractices"));
    EXPECT_TRUE(On("optPET"));
    EXPECT_EQ(TextOf("lblPETResult"), "PET Method Result");
    // Without a field there is no calculation log, and View Details says so.
    Find<QPushButton>("cmdViewDetails")->click();
    EXPECT_EQ(Messages().back(), "There is no calculation history for this field");
    std::vector<std::string> shownLogs;
    // Replaces how log windows are shown, so the erosion-details dialog is captured rather than
    // opened.
    window.SetLogViewer([&](QDialog& log) { shownLogs.push_back(log.objectName().toStdString()); });
    Find<QPushButton>("cmdErosionDetails")->click();
    EXPECT_EQ(shownLogs.size(), 1u);
}

TEST_F(PIndexWindowTest, MouseChoosesAPracticeAndRecalculates) {
    const std::string byThreshold = ModeOfField(false);
    Open();
    m_window->show();
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    QRadioButton* pet = Find<QRadioButton>("optPET");
    // Clicks at x 6, mid-height, which lands on the radio indicator.
    QTest::mouseClick(pet, Qt::LeftButton, Qt::NoModifier, QPoint(6, pet->height() / 2));
    EXPECT_EQ(TextOf("lblPETResult"), byThreshold);
    QRadioButton* cover = Find<QRadioButton>("optLT50pctCover");
    QTest::mouseClick(cover, Qt::LeftButton, Qt::NoModifier, QPoint(6, cover->height() / 2));
    EXPECT_TRUE(cover->isChecked());
    // Alt+R is the Recalc mnemonic; with under 50 percent cover chosen, the copy's pasture
    // practice value becomes 3.
    QTest::keyClick(m_window.get(), Qt::Key_R, Qt::AltModifier);
    QTest::qWait(250);  // a mnemonic clicks its button after a moment
    EXPECT_EQ(m_window->GetField()->GetPIndexProperties().pastureConPractices, 3);
    EXPECT_THAT(Messages(), IsEmpty());
    // Escape closes the dialog.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_window->isVisible());
}

}  // namespace
