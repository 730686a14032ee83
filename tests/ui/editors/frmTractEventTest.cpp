/*
 * Tests the tract-event editor dialog against a plan that SetUp builds with tracts A and B, where
 * only A carries two dated events. Each test opens a fresh dialog through Open and drives its
 * combos, list and buttons by object name through the EditorDialogTest helpers. It then checks the
 * rows shown, the messages recorded in m_dialogs and, after OK or Cancel, what the tracts in the
 * plan hold. Edits stay inside the dialog until OK writes every tract's changes, while a confirmed
 * Cancel leaves the plan untouched.
 */
#include "EditorDialogTest.h"

#include "plan/CurrentPlan.h"
#include "plan/Farm.h"
#include "plan/Plan.h"
#include "plan/Tract.h"
#include "ui/editors/frmTractEvent.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Tracts A and B; A has events of 1/2/2003 and 6/1/2003.
class TractEventTest : public EditorDialogTest<frmTractEvent> {
protected:
    // The base SetUp runs first so that Globals::g_curPlan exists before the tracts are added, and
    // events are attached only after both AddTract calls because Tract looks them up by name.
    void SetUp() override {
        EditorDialogTest::SetUp();
        CPlan& plan = *Globals::g_curPlan;
        plan.AddTract("A", "", "", "", "", 0);
        plan.AddTract("B", "", "", "", "", 0);
        AddEvent(Tract("A"), "KOVIR initiated", 1, 2, 2003);
        AddEvent(Tract("A"), "KOVIR completed", 6, 1, 2003);
    }
    // Dereferences the farm's lookup without a check, so the name must be one that SetUp added.
    static CTract& Tract(const std::string& name) { return *Globals::g_curPlan->GetFarm().GetTract(name); }
    // Arguments run month, day, year and are narrowed to int16 for SetData, so (1, 2, 2003) shows
    // as 1/2/2003.
    static void AddEvent(CTract& tract, const std::string& action, int month, int day, int year) {
        auto event = std::make_unique<CTractEvent>();
        event->SetData(action, static_cast<std::int16_t>(month), static_cast<std::int16_t>(day),
                       static_cast<std::int16_t>(year));
        tract.AddTractEvent(std::move(event));
    }
    // Formats the events stored on the tract with the dialog's own row formatter, so they compare
    // directly with list rows. This tells what reached the plan apart from what the dialog only
    // shows.
    static std::vector<std::string> EventsOf(const CTract& tract) {
        std::vector<std::string> rows;
        for (const auto& event : tract.GetEvents()) rows.push_back(frmTractEvent::FormatEventRow(*event));
        return rows;
    }
    // Joins with a slash, so "ZEQ/Private/Other" means nutrient ZEQ and soil loss "Private/Other".
    static std::string AffiliationsOf(const CTract& tract) {
        std::string nutrient;
        std::string soilLoss;
        tract.GetAffiliations(nutrient, soilLoss);
        return nutrient + "/" + soilLoss;
    }
    // Each call replaces m_window and destroys any earlier dialog. The initial tract name is set
    // before Form_Load so that loading selects it, and an empty name leaves the first tract
    // selected.
    frmTractEvent& Open(const std::string& initTract = "") {
        m_window = std::make_unique<frmTractEvent>(*Globals::g_curPlan);
        m_window->SetInitTractName(initTract);
        m_window->Form_Load();
        return *m_window;
    }
    // All four values are combo texts and are picked before Add is clicked.
    void AddAction(const std::string& action, const std::string& month, const std::string& day,
                   const std::string& year) {
        Choose("cboAction", action);
        Choose("cboMonth", month);
        Choose("cboDay", day);
        Choose("cboYear", year);
        Click("cmdAdd");
    }
};

// The year combo runs from 1998 at index 0 to 2050 at index 52, which makes 53 years. Reopening
// with "B" swaps in a new dialog showing B's empty event list.
TEST_F(TractEventTest, OpensOnTheFirstTractOrTheGivenOne) {
    frmTractEvent& window = Open();
    EXPECT_EQ(window.windowTitle().toStdString(), "Edit Tract Events");
    EXPECT_EQ(TextOf("cboTract"), "A");
    EXPECT_THAT(Rows("lstActions"), ElementsAre("KOVIR initiated->1/2/2003", "KOVIR completed->6/1/2003"));
    EXPECT_EQ(TextOf("cboNutrientAffiliation"), "ZEQ");
    EXPECT_EQ(TextOf("cboSoilLossAffiliation"), "ORMEK");
    EXPECT_EQ(TextOf("cboAction"), "Site visit");
    EXPECT_EQ(Find<QComboBox>("cboAction")->count(), 13);
    EXPECT_EQ(Find<QComboBox>("cboDay")->count(), 31);
    EXPECT_EQ(Find<QComboBox>("cboYear")->itemText(0).toStdString(), "1998");
    EXPECT_EQ(Find<QComboBox>("cboYear")->itemText(52).toStdString(), "2050");
    Open("B");
    EXPECT_EQ(TextOf("cboTract"), "B");
    EXPECT_THAT(Rows("lstActions"), IsEmpty());
}

// A new event goes in before the first row with a later date, so the second 5/17/2003 entry lands
// after the first one. Tract A still holds only its two events because nothing is written before
// OK.
TEST_F(TractEventTest, AnEventGoesBeforeTheFirstLaterOne) {
    Open();
    AddAction("Site visit", "5", "17", "2003");
    EXPECT_THAT(Rows("lstActions"),
                ElementsAre("KOVIR initiated->1/2/2003", "Site visit->5/17/2003", "KOVIR completed->6/1/2003"));
    AddAction("Operator signed KOVIR", "5", "17", "2003");
    EXPECT_THAT(Rows("lstActions"), ElementsAre("KOVIR initiated->1/2/2003", "Site visit->5/17/2003",
                                                "Operator signed KOVIR->5/17/2003", "KOVIR completed->6/1/2003"));
    EXPECT_THAT(EventsOf(Tract("A")), ElementsAre("KOVIR initiated->1/2/2003", "KOVIR completed->6/1/2003"));
}

// 2/30/2004 is not a calendar date, so Add shows exactly one Error message and leaves the two rows
// as they were.
TEST_F(TractEventTest, ADateThatIsNoCalendarDateIsRefused) {
    Open();
    AddAction("Site visit", "2", "30", "2004");
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_THAT(m_dialogs.shown[0].text, testing::StartsWith("Failed to read event date: 2/30/2004"));
    EXPECT_EQ(m_dialogs.shown[0].title, "Error");
    EXPECT_EQ(Rows("lstActions").size(), 2u);
}

// Switching tracts keeps each tract's pending edits: B still shows ZEQ while A's NRCS change and
// its removed event come back on returning to A.
TEST_F(TractEventTest, OkWritesEveryTractsEditsAndCancelNone) {
    Open();
    Choose("cboNutrientAffiliation", "NRCS");
    Select("lstActions", 0);
    Click("cmdRemove");
    Choose("cboTract", "B");
    EXPECT_EQ(TextOf("cboNutrientAffiliation"), "ZEQ");
    Choose("cboSoilLossAffiliation", "Private/Other");
    AddAction("Site visit", "3", "4", "2005");
    Choose("cboTract", "A");
    EXPECT_EQ(TextOf("cboNutrientAffiliation"), "NRCS");
    EXPECT_THAT(Rows("lstActions"), ElementsAre("KOVIR completed->6/1/2003"));

    // The answer is queued before the click because Cancel asks kCancelQuestion and needs a reply.
    // Yes discards every pending edit.
    m_dialogs.Answer(MsgAnswer::Yes);
    Click("cmdCancel");
    EXPECT_EQ(m_dialogs.asked.at(0).text, kCancelQuestion);
    EXPECT_EQ(AffiliationsOf(Tract("A")), "ZEQ/ORMEK");
    EXPECT_EQ(EventsOf(Tract("A")).size(), 2u);
    EXPECT_THAT(EventsOf(Tract("B")), IsEmpty());

    // The same edits are made on a fresh dialog, and OK then writes both A and B, including B,
    // which is not the tract on screen.
    Open();
    Choose("cboNutrientAffiliation", "NRCS");
    Select("lstActions", 0);
    Click("cmdRemove");
    Choose("cboTract", "B");
    Choose("cboSoilLossAffiliation", "Private/Other");
    AddAction("Site visit", "3", "4", "2005");
    Click("cmdOk");
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_EQ(AffiliationsOf(Tract("A")), "NRCS/ORMEK");
    EXPECT_THAT(EventsOf(Tract("A")), ElementsAre("KOVIR completed->6/1/2003"));
    EXPECT_EQ(AffiliationsOf(Tract("B")), "ZEQ/Private/Other");
    EXPECT_THAT(EventsOf(Tract("B")), ElementsAre("Site visit->3/4/2005"));
}

TEST_F(TractEventTest, RemoveWithoutASelectedRowDoesNothing) {
    Open();
    // Both the selection and the current row are cleared so that Remove finds no row at all.
    Find<QListWidget>("lstActions")->clearSelection();
    Find<QListWidget>("lstActions")->setCurrentRow(-1);
    Click("cmdRemove");
    EXPECT_EQ(Rows("lstActions").size(), 2u);
    EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(TractEventTest, AFarmWithoutTractsOpensEmptyAndOkWritesNothing) {
    // An empty plan gives a farm with no tracts, and Add and OK must still complete without any
    // message.
    Globals::g_curPlan = std::make_unique<CPlan>();
    Open();
    EXPECT_EQ(Find<QComboBox>("cboTract")->count(), 0);
    Choose("cboNutrientAffiliation", "NRCS");
    Click("cmdAdd");
    Click("cmdOk");
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(TractEventTest, AStoredAffiliationNotListedFailsTheTractsSelection) {
    // The stored nutrient affiliation is absent from the combo, so selecting B on open shows one
    // message naming the value and the combo.
    Tract("B").SetAffiliations("County", "ORMEK");
    Open("B");
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_THAT(m_dialogs.shown[0].text, testing::EndsWith("County is not in combo cboNutrientAffiliation"));
}

// Real key and mouse events are used here. Four Down presses move the month from 1 to 5, and day
// and year stay on their first items, 1 and 1998, so the new row 5/1/1998 sorts first. The R
// mnemonic then removes row 1.
TEST_F(TractEventTest, RealClicksAddAndRemoveAnEvent) {
    Open();
    ShowActive();
    auto* month = Find<QComboBox>("cboMonth");
    month->setFocus();
    for (int i = 0; i < 4; ++i) QTest::keyClick(month, Qt::Key_Down);
    EXPECT_EQ(month->currentText().toStdString(), "5");
    ClickButton("cmdAdd");
    EXPECT_THAT(Rows("lstActions"),
                ElementsAre("Site visit->5/1/1998", "KOVIR initiated->1/2/2003", "KOVIR completed->6/1/2003"));
    ClickRow("lstActions", 1);
    PressMnemonic(Qt::Key_R);
    EXPECT_THAT(Rows("lstActions"), ElementsAre("Site visit->5/1/1998", "KOVIR completed->6/1/2003"));
    ClickButton("cmdOk");
    EXPECT_THAT(EventsOf(Tract("A")), ElementsAre("Site visit->5/1/1998", "KOVIR completed->6/1/2003"));
}

}  // namespace
