/*
 * Drives the whole farm editor across its Farm, Tracts and Fields tabs. It checks the plan the
 * editor commits, the messages and questions it raises, and what survives a save and reload. Each
 * test opens the editor through Open, which takes the backup plan first. It then switches tabs,
 * types into boxes found by object name and clicks buttons; a tab change or OK is what commits a
 * tab's inputs. Questions are answered ahead of time through the fixture's dialog recorder, and
 * its shown and asked lists are read back in order.
 */
#include "ui/editors/frmFarmEdit.h"
#include "ui/editors/frmFarmEditFarmTab.h"
#include "ui/editors/frmFarmEditFields.h"

#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "plan/PlanFile.h"
#include "refdata/ValuesDb.h"
#include "support/ModelFixture.h"
#include "ui/common/FormHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A farm editor over the current plan, opened as the main window opens it:
// the backup is taken first.
class frmFarmEditTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Globals::g_valuesDb->LoadHupCodes();
        // Resetting the counter makes each test's first default field NewField1, the name several
        // tests expect.
        Globals::g_newFieldCount = 0;
    }

    void TearDown() override {
        m_editor.reset();
        Globals::g_backupPlan.reset();
        ModelTest::TearDown();
    }

    // Calling Open again replaces the previous editor and destroys it. The window is activated so
    // focus and keyboard tests can run.
    frmFarmEdit& Open() {
        Globals::MakeBackupPlan();
        m_editor = std::make_unique<frmFarmEdit>(*Globals::g_curPlan, Globals::CancelEdits);
        m_editor->show();
        m_editor->activateWindow();
        return *m_editor;
    }

    template <class W>
    W* Find(const char* name) {
        W* widget = m_editor->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void Click(const char* name) { Find<QPushButton>(name)->click(); }
    void Type(const char* name, const char* text) { Find<QLineEdit>(name)->setText(text); }
    void ShowTab(int tab) { m_editor->tabFarmEdit->setCurrentIndex(tab); }
    // The Fields tab, after the Tracts tab has given the farm its default tract.
    void ShowFields() {
        // Showing Tracts first gives the farm its default tract. Going straight to Fields is
        // refused with a message, as the new-field test shows.
        ShowTab(1);
        ShowTab(2);
    }

    std::vector<std::string> Rows(const char* listName) {
        std::vector<std::string> rows;
        // Collects the visible text of each row, top to bottom.
        auto* list = Find<QListWidget>(listName);
        for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
        return rows;
    }

    // An empty string stands for "no message yet".
    std::string LastMessage() const { return m_dialogs.shown.empty() ? std::string() : m_dialogs.shown.back().text; }

    // A field with valid features, committed.
    void FillField(const char* name, const char* acres) {
        Type("edtFieldName", name);
        Type("edtAcres", acres);
        // Usable acres equal to total acres pass the usable-acres check, so the commit raises no
        // message.
        Type("edtUsableAcres", acres);
        Click("cmdChangeField");
    }

    std::unique_ptr<frmFarmEdit> m_editor;
};

TEST_F(frmFarmEditTest, OpensOnTheFarmTabWithItsThreeTabs) {
    frmFarmEdit& editor = Open();
    EXPECT_EQ(editor.windowTitle(), "Farm Edit Window");
    ASSERT_EQ(editor.tabFarmEdit->count(), 3);
    EXPECT_EQ(editor.tabFarmEdit->tabText(0), "Farm");
    EXPECT_EQ(editor.tabFarmEdit->tabText(1), "Tracts");
    EXPECT_EQ(editor.tabFarmEdit->tabText(2), "Fields");
    EXPECT_EQ(editor.tabFarmEdit->currentIndex(), 0);
    EXPECT_EQ(Find<QLineEdit>("edtFarmName")->text(), "New Farm");
    // A new plan starts in 2006 and stops in the Fall. The plan-date test relies on the 2006
    // start.
    EXPECT_EQ(Find<QComboBox>("cboStartYear")->currentText(), "2006");
    EXPECT_EQ(Find<QComboBox>("cboStopSeason")->currentText(), "Fall");
    EXPECT_TRUE(m_dialogs.shown.empty()) << LastMessage();
}

// The coordinate boxes show the whole of the values their check takes.
TEST_F(frmFarmEditTest, TheFarmTabBoxesAreWideEnoughForTheirValues) {
    frmFarmEdit& editor = Open();
    // Pending events are processed so layout and fonts are settled before widths are measured.
    QApplication::processEvents();
    // The Easting and Northing boxes are each tried with a typical value and a widest value.
    const std::pair<QLineEdit*, const char*> boxes[] = {{editor.farmTab->edtEasting, "350000"},
                                                        {editor.farmTab->edtEasting, "999999.99"},
                                                        {editor.farmTab->edtNorthing, "4400000.5"},
                                                        {editor.farmTab->edtNorthing, "9999999.99"},
                                                        {editor.farmTab->edtMaxBiosolid, "99999.99"}};
    for (const auto& [box, value] : boxes) {
        SCOPED_TRACE(box->objectName().toStdString() + " " + value);
        box->setText(value);
        // The box's text area must be at least as wide as the pixel advance of the value typed.
        EXPECT_GE(Globals::TextAreaWidth(*box), box->fontMetrics().horizontalAdvance(QString(value)));
    }
}

// A click on OK or Cancel leaves the focus in the pH box: OK gives the one
// message of its own check, and Cancel only its question.
TEST_F(frmFarmEditTest, OkAndCancelDoNotRunTheLeaveCheckOfTheBoxBeingTyped) {
    frmFarmEdit& editor = Open();
    // Keyboard and mouse input need the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    editor.farmTab->edtSoilpH->setFocus();
    editor.farmTab->edtSoilpH->selectAll();
    QTest::keyClicks(editor.farmTab->edtSoilpH, "x");
    // OK runs its own pH check, whose wording differs from the leave check's. A single message
    // with OK's wording proves the leave check did not run too; the editor stays open and focus
    // stays in the box.
    QTest::mouseClick(editor.cmdOK, Qt::LeftButton);
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "The default soil pH must be a number greater than zero.");
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.farmTab->edtSoilpH->hasFocus());

    // The Yes answer is queued before Cancel. Cancel then adds no message, asks once and closes.
    m_dialogs.Answer(MsgAnswer::Yes);
    QTest::mouseClick(editor.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(m_dialogs.shown.size(), 1u) << LastMessage();
    ASSERT_EQ(m_dialogs.asked.size(), 1u);
    EXPECT_EQ(m_dialogs.asked[0].title, "Are you sure?");
    EXPECT_FALSE(editor.isVisible());

    // Leaving the box for another still checks it.
    frmFarmEdit& again = Open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
    again.farmTab->edtSoilpH->setFocus();
    again.farmTab->edtSoilpH->selectAll();
    QTest::keyClicks(again.farmTab->edtSoilpH, "x");
    QTest::keyClick(again.farmTab->edtSoilpH, Qt::Key_Tab);
    ASSERT_EQ(m_dialogs.shown.size(), 2u);
    EXPECT_EQ(m_dialogs.shown[1].text, "The soil pH must be a number >= 0.");
}

// A stored UTM zone the zone list does not hold is named as the first
// message, without the prefix of the procedures it passed through.
TEST_F(frmFarmEditTest, AStoredZoneOutsideTheListIsNamedAlone) {
    // The replacement has the same 8 characters as "Zone: 17", so only the zone number changes and
    // the rest of the file keeps its place.
    std::string text = testsupport::ReadFileBytes(std::string(TILVAR_FIXTURES_DIR) + "/plan/minimal_v3.tv2");
    const auto at = text.find("Zone: 17");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 8, "Zone: 19");
    const std::string path = m_dir.File("zone19.tv2");
    testsupport::WriteFileBytes(path, text);
    Globals::LoadPlanFromText(path);
    Open();
    // Opening must raise exactly one message, titled Error, that names only the value and the
    // combo.
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "19 is not in combo cboUtmZone");
    EXPECT_EQ(m_dialogs.shown[0].title, "Error");
}

TEST_F(frmFarmEditTest, CancelAsksOnceAndYesRestoresTheBackup) {
    Open();
    // The backup pointer is kept to check that Cancel makes it the current plan again.
    CPlan* backup = Globals::g_backupPlan.get();
    Type("edtFarmName", "Changed");
    ShowTab(1);  // the farm tab commits
    EXPECT_EQ(Globals::g_curPlan->GetPlanData().plan.farmName, "Changed");

    // No keeps the editor open. The second Cancel, answered Yes, is the one checked below.
    m_dialogs.Answer(MsgAnswer::No);
    Click("cmdCancel");
    EXPECT_TRUE(m_editor->isVisible());
    m_dialogs.Answer(MsgAnswer::Yes);
    Click("cmdCancel");
    ASSERT_EQ(m_dialogs.asked.size(), 2u);
    EXPECT_EQ(m_dialogs.asked[1].title, "Are you sure?");
    EXPECT_EQ(m_dialogs.asked[1].text,
              "This will undo any changes you have made on this screen.Are you sure you want to cancel?");
    EXPECT_EQ(m_dialogs.asked[1].icon, MsgIcon::None);
    EXPECT_FALSE(m_editor->isVisible());
    // Cancel installs the backup itself as the current plan and clears the backup pointer, so the
    // farm name typed earlier is gone.
    EXPECT_EQ(Globals::g_curPlan.get(), backup);
    EXPECT_EQ(Globals::g_curPlan->GetPlanData().plan.farmName, "New Farm");
    EXPECT_EQ(Globals::g_backupPlan, nullptr);
}

TEST_F(frmFarmEditTest, EscapeAndTheCloseBoxTakeTheCancelPath) {
    Open();
    m_dialogs.Answer(MsgAnswer::No);
    // Escape is sent as a raw key press, and close() takes the close-box path. Both raise the same
    // question.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(m_editor.get(), &escape);
    EXPECT_TRUE(m_editor->isVisible());
    m_dialogs.Answer(MsgAnswer::Yes);
    m_editor->close();
    ASSERT_EQ(m_dialogs.asked.size(), 2u);
    EXPECT_EQ(m_dialogs.asked[0].title, "Are you sure?");
    EXPECT_FALSE(m_editor->isVisible());
    EXPECT_EQ(Globals::g_backupPlan, nullptr);
}

TEST_F(frmFarmEditTest, LeavingTheFarmTabChecksItsInputs) {
    frmFarmEdit& editor = Open();
    // A name of blanks alone is refused. The message keeps focus in the name box, and the plan
    // keeps its old name.
    Type("edtFarmName", "  ");
    ShowTab(1);
    EXPECT_EQ(LastMessage(), "You must enter a farm name.");
    EXPECT_EQ(m_dialogs.shown.back().title, "Error");
    EXPECT_EQ(editor.focusWidget(), editor.farmTab->edtFarmName);
    EXPECT_EQ(Globals::g_curPlan->GetPlanData().plan.farmName, "New Farm");

    Type("edtFarmName", "Ridge Farm");
    // Moving to Fields and back commits the new name.
    ShowTab(2);
    ShowTab(0);
    EXPECT_EQ(Globals::g_curPlan->GetPlanData().plan.farmName, "Ridge Farm");
}

TEST_F(frmFarmEditTest, FarmTabChecksRefuseWithTheirMessages) {
    struct Case {
        const char* input;
        const char* text;
        const char* message;
    };
    // A pH of 15 is refused with the same message as 0, and both 99999 and 100000 are refused as
    // zip codes.
    const Case cases[] = {
        {"edtPlanName", "", "You must enter a plan name."},
        {"edtSoilpH", "0", "The default soil pH must be a number greater than zero."},
        {"edtSoilpH", "15", "The default soil pH must be a number greater than zero."},
        {"edtClientZipCode", "99999", "The client zip code must be five digit number."},
        {"edtClientZipCode", "100000", "The client zip code must be five digit number."},
        {"edtPlanDate", "soon", "The plan date must be a recognizable date format such as 'mm/dd/yy'."},
        {"edtNorthing", "-1", "The northing UTM coordinate must be a number >= zero"},
    };
    // Each case opens a fresh editor, so a refusal in one case cannot carry into the next. OK must
    // show the case's message and keep the editor open.
    for (const Case& c : cases) {
        Open();
        Type(c.input, c.text);
        Click("cmdOK");
        EXPECT_EQ(LastMessage(), c.message) << c.input;
        EXPECT_TRUE(m_editor->isVisible()) << c.input;
        m_editor.reset();
    }
}

TEST_F(frmFarmEditTest, PlanDatesChangeAtOnceAndMustStopAfterTheyStart) {
    Open();
    auto* stopYear = Find<QComboBox>("cboStopYear");
    EXPECT_EQ(stopYear->itemText(stopYear->count() - 1), "2039");
    EXPECT_EQ(Find<QComboBox>("cboStartYear")->itemText(0), "1990");
    // Each combo change is applied to the plan at once. With the plan starting in 2006, a Spring
    // 2006 stop draws the ordering message, yet the stored stop year is already 2006.
    stopYear->setCurrentText("2006");
    Find<QComboBox>("cboStopSeason")->setCurrentText("Spring");
    EXPECT_EQ(LastMessage(), "The plan must stop later than it starts.");
    std::int32_t year = 0;
    std::string season;
    Globals::g_curPlan->GetLastDate(year, season);
    EXPECT_EQ(year, 2006);
    // Moving on to 2039 and Winter is accepted and stored as chosen.
    stopYear->setCurrentText("2039");
    Find<QComboBox>("cboStopSeason")->setCurrentText("Winter");
    Globals::g_curPlan->GetLastDate(year, season);
    EXPECT_EQ(year, 2039);
    EXPECT_EQ(season, "Winter");
}

TEST_F(frmFarmEditTest, ZipCodeAndPlanTypesSurviveSaveAndReopen) {
    Open();
    Type("edtClientZipCode", "45040");
    auto* types = Find<QListWidget>("lstPlanTypes");
    types->clearSelection();
    // The types are selected out of order. The plan stores them in a fixed order joined by
    // hyphens, USDA-Biosolid-Other.
    for (const char* type : {"Other", "USDA", "Biosolid"}) {
        types->findItems(type, Qt::MatchExactly).front()->setSelected(true);
    }
    Click("cmdOK");
    // OK must close the editor; if it stays open, the last message is printed.
    EXPECT_FALSE(m_editor->isVisible()) << LastMessage();
    EXPECT_EQ(Globals::g_curPlan->GetPlanType(), "USDA-Biosolid-Other");

    // A save and reload through the text format must keep the zip code as a number and keep all
    // three selected types.
    const std::string path = m_dir.File("zip.tv2");
    Globals::SaveCurrentPlanToText(path);
    Globals::LoadPlanFromText(path);
    EXPECT_EQ(Globals::g_curPlan->GetPlanData().plan.clientZipCode, 45040);
    Open();
    EXPECT_EQ(Find<QLineEdit>("edtClientZipCode")->text(), "45040");
    types = Find<QListWidget>("lstPlanTypes");
    std::vector<std::string> selected;
    for (QListWidgetItem* item : types->selectedItems()) selected.push_back(item->text().toStdString());
    EXPECT_EQ(selected.size(), 3u);
}

TEST_F(frmFarmEditTest, AFarmWithoutTractsGetsTheDefaultTract) {
    Open();
    ShowTab(1);
    // Opening Tracts on a farm without tracts creates Default Tract, selects it and fills its
    // boxes, with the owner "none specified".
    EXPECT_EQ(Rows("lstTractNames"), std::vector<std::string>{"Default Tract"});
    EXPECT_EQ(Find<QListWidget>("lstTractNames")->currentRow(), 0);
    EXPECT_EQ(Find<QLineEdit>("edtTractName")->text(), "Default Tract");
    EXPECT_EQ(Find<QLineEdit>("edtTractOwner")->text(), "none specified");
    const CTract* tract = Globals::g_curPlan->GetFarm().GetTract("Default Tract");
    ASSERT_NE(tract, nullptr);
    // The new tract takes the farm's location.
    EXPECT_EQ(tract->GetLocation(), Globals::g_curPlan->GetFarmLocation());
}

TEST_F(frmFarmEditTest, TractCommandsKeepNamesUniqueAndTractsInUse) {
    Open();
    ShowTab(1);
    // An empty name, a duplicate name on Add and a rename onto another tract's name each draw a
    // message.
    Type("edtTractName", "");
    Click("cmdAddTract");
    EXPECT_EQ(LastMessage(), "The tract name must be specified.");
    Type("edtTractName", "North");
    Click("cmdAddTract");
    EXPECT_EQ(Rows("lstTractNames"), (std::vector<std::string>{"Default Tract", "North"}));
    Type("edtTractName", "North");
    Click("cmdAddTract");
    EXPECT_EQ(LastMessage(),
              "There is already a tract defined in the farm named North. New tracts must have unique names.");

    // Renaming onto another tract's name is refused as Add refuses it.
    Find<QListWidget>("lstTractNames")->setCurrentRow(0);
    Type("edtTractName", "North");
    Click("cmdChangeTract");
    EXPECT_EQ(LastMessage(),
              "There is already a tract defined in the farm named North. New tracts must have unique names.");

    ShowTab(2);  // a default field "NewField1" in the first tract
    FillField("F", "10");
    ShowTab(1);
    Find<QListWidget>("lstTractNames")->setCurrentRow(0);
    // A tract that a field uses cannot be removed; the refusal lists the fields that use it.
    Click("cmdRemTract");
    EXPECT_EQ(LastMessage(), "Field(s) F,  use(s) this tract. The tract cannot be deleted.");

    // Purge, answered Yes, removes North, which no field uses. It keeps Default Tract and repeats
    // the in-use message.
    m_dialogs.Answer(MsgAnswer::Yes);
    Click("cmdPurgeTracts");
    EXPECT_EQ(Rows("lstTractNames"), std::vector<std::string>{"Default Tract"});
    EXPECT_EQ(LastMessage(), "Field(s) F,  use(s) this tract. The tract cannot be deleted.");
}

TEST_F(frmFarmEditTest, RenamingATractRenamesItsFieldsRows) {
    Open();
    ShowFields();
    FillField("F1", "10");
    ShowTab(1);
    Find<QListWidget>("lstTractNames")->setCurrentRow(0);
    Type("edtTractName", "Home");
    Click("cmdChangeTract");
    ShowTab(2);
    // Field rows are shown as tract:field, so the tract rename shows up in the field list.
    EXPECT_EQ(Rows("lstFieldNames"), std::vector<std::string>{"Home:F1"});
}

// Line breaks, tabs and other control characters in a one-line box reach the
// plan as blanks, so the names read back from the plan file as committed.
TEST_F(frmFarmEditTest, OneLineBoxesCommitControlCharactersAsBlanks) {
    frmFarmEdit& editor = Open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    // The text goes through the clipboard and Ctrl+A, Ctrl+V, so it arrives as a user's paste
    // would.
    const auto paste = [](QLineEdit* box, const char* text) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    };
    paste(editor.farmTab->edtFarmName, "Hill\r\nFarm\n");
    // The box still shows the control characters. They are replaced only when the tab commits.
    EXPECT_EQ(editor.farmTab->edtFarmName->text(), "Hill\r\nFarm\n");
    paste(editor.farmTab->edtPlanName, "2024\nPlan");
    Type("edtPlanner", "Ann\x01Lee");
    Type("edtClientCity", "Oak\tVale");
    // The integrator name carries a multi-byte character between the words, which the test expects
    // to be committed as a blank.
    Type("edtIntegrator",
         "Grain\xE2\x80\xA8"
         "Co");
    ShowTab(1);  // the farm tab commits
    ASSERT_TRUE(m_dialogs.shown.empty()) << LastMessage();
    const PlanData committed = Globals::g_curPlan->GetPlanData().plan;
    // "Hill\r\nFarm\n" commits as "Hill Farm": the CR LF pair becomes one blank and the trailing
    // line feed is dropped.
    EXPECT_EQ(committed.farmName, "Hill Farm");
    EXPECT_EQ(committed.planName, "2024 Plan");
    EXPECT_EQ(committed.plannerName, "Ann Lee");
    EXPECT_EQ(committed.clientCity, "Oak Vale");
    EXPECT_EQ(committed.integrator, "Grain Co");

    // Tract names are cleaned the same way when they are added.
    Type("edtTractName", "North\r\nSide");
    Click("cmdAddTract");
    EXPECT_EQ(Rows("lstTractNames"), (std::vector<std::string>{"Default Tract", "North Side"}));
    // A name of control characters alone is blank.
    Type("edtTractName", "\t\n");
    Click("cmdAddTract");
    EXPECT_EQ(LastMessage(), "The tract name must be specified.");
    // Messages are cleared, so the field commit below must add none.
    m_dialogs.shown.clear();
    ShowTab(2);
    // The field name is cleaned too, and its row reads "Default Tract:East Field".
    FillField("East\nField", "10");
    ASSERT_TRUE(m_dialogs.shown.empty()) << LastMessage();
    EXPECT_EQ(Rows("lstFieldNames"), std::vector<std::string>{"Default Tract:East Field"});
    Click("cmdOK");
    ASSERT_FALSE(editor.isVisible()) << LastMessage();

    // Reading the saved file back must give the committed names unchanged and find the field under
    // its cleaned name.
    const std::string path = m_dir.File("pasted.tv2");
    Globals::SaveCurrentPlanToText(path);
    Globals::LoadPlanFromText(path);
    const PlanData read = Globals::g_curPlan->GetPlanData().plan;
    EXPECT_EQ(read.farmName, committed.farmName);
    EXPECT_EQ(read.planName, committed.planName);
    EXPECT_EQ(read.integrator, committed.integrator);
    EXPECT_NE(Globals::g_curPlan->GetField("Default Tract", "East Field"), nullptr);
}

TEST_F(frmFarmEditTest, NewFieldsAreCheckedBeforeTheyCommit) {
    frmFarmEdit& editor = Open();
    // Fields before any tract exists is refused, with the message checked below.
    ShowTab(2);
    EXPECT_EQ(LastMessage(), "At least one tract must be defined before fields can be added to the farm.");
    ShowFields();
    EXPECT_EQ(Rows("lstFieldNames"), std::vector<std::string>{"Default Tract:NewField1"});
    EXPECT_TRUE(editor.IsFieldSelected());
    EXPECT_EQ(Find<QLineEdit>("edtAcres")->text(), "0");

    // The default field, new and untouched, is checked on Update but not on a
    // sub-tab change.
    const std::size_t before = m_dialogs.shown.size();
    // Moving between sub-tabs leaves the message count unchanged. Only Update checks the untouched
    // field, and it refuses zero acres.
    editor.fieldsTab->tabFieldTabs->setCurrentIndex(1);
    editor.fieldsTab->tabFieldTabs->setCurrentIndex(0);
    EXPECT_EQ(m_dialogs.shown.size(), before) << LastMessage();
    Click("cmdChangeField");
    EXPECT_EQ(LastMessage(), "The acres must be a number greater than zero.");
    struct Case {
        const char* acres;
        const char* usable;
        const char* message;
    };
    // Usable acres of 0, and usable acres above the total, each draw their own message. 40 of 40
    // is then accepted without one.
    const Case cases[] = {
        {"40", "0", "Usable acres must be a number greater than zero."},
        {"40", "50", "Usable acres must be less than or equal to total acres."},
    };
    for (const Case& c : cases) {
        Type("edtAcres", c.acres);
        Type("edtUsableAcres", c.usable);
        Click("cmdChangeField");
        EXPECT_EQ(LastMessage(), c.message);
    }
    const std::size_t messages = m_dialogs.shown.size();
    Type("edtUsableAcres", "40");
    Click("cmdChangeField");
    EXPECT_EQ(m_dialogs.shown.size(), messages) << LastMessage();
    EXPECT_EQ(Globals::g_curPlan->GetField("Default Tract", "NewField1")->GetUsableAcres(), 40);

    // Leaving the acres box fills an empty usable-acres box.
    Type("edtUsableAcres", "");
    Type("edtAcres", "12.5");
    // The lost-focus handler is called directly instead of moving focus, and copies 12.5 into the
    // empty usable box.
    editor.edtAcres_LostFocus();
    EXPECT_EQ(Find<QLineEdit>("edtUsableAcres")->text(), "12.5");
}

TEST_F(frmFarmEditTest, NewFieldNumbersGoOnAndNamesStayUnique) {
    Open();
    ShowFields();
    FillField("A", "5");
    // The counter carries on from the first default field, so the added field is NewField2 even
    // though NewField1 was renamed A.
    Click("cmdAddField");
    EXPECT_EQ(Rows("lstFieldNames"), (std::vector<std::string>{"Default Tract:A", "Default Tract:NewField2"}));
    EXPECT_EQ(Find<QLineEdit>("edtFieldName")->text(), "NewField2");
    // Renaming onto another field's tract and name is refused as Add refuses it.
    Type("edtFieldName", "A");
    Type("edtAcres", "5");
    Type("edtUsableAcres", "5");
    // Renaming onto the same tract and name as another field is refused.
    Click("cmdChangeField");
    EXPECT_EQ(LastMessage(),
              "There is already a field named Default Tract:A defined for this farm. New fields must have unique "
              "names.");
}

TEST_F(frmFarmEditTest, RemovingTheLastFieldLeavesANewDefaultField) {
    Open();
    ShowFields();
    FillField("Only", "5");
    // Removing the only field leaves a new default field, NewField2, selected.
    Click("cmdRemField");
    EXPECT_EQ(Rows("lstFieldNames"), std::vector<std::string>{"Default Tract:NewField2"});
    EXPECT_EQ(Find<QListWidget>("lstFieldNames")->currentRow(), 0);
    m_dialogs.Answer(MsgAnswer::No);
    // Purge answered No keeps the list. Answered Yes, it replaces every field with the next
    // default field, NewField3.
    Click("cmdPurgeFields");
    EXPECT_EQ(Rows("lstFieldNames").size(), 1u);
    m_dialogs.Answer(MsgAnswer::Yes);
    Click("cmdPurgeFields");
    EXPECT_EQ(Rows("lstFieldNames"), std::vector<std::string>{"Default Tract:NewField3"});
    EXPECT_EQ(m_dialogs.asked.back().text, "This will remove all defined fields. Are you sure?");
}

TEST_F(frmFarmEditTest, SubTabsNeedASelectedField) {
    frmFarmEdit& editor = Open();
    // The Fields tab was never opened, so no field is selected. The Soils sub-tab is refused with
    // a Sorry message, and the index goes back to 0.
    editor.fieldsTab->tabFieldTabs->setCurrentIndex(1);
    ASSERT_FALSE(m_dialogs.shown.empty());
    EXPECT_EQ(m_dialogs.shown.back().title, "Sorry");
    EXPECT_EQ(LastMessage(), "A field must be selected before you can view the Soils edit tab.");
    EXPECT_EQ(editor.fieldsTab->tabFieldTabs->currentIndex(), 0);
}

TEST_F(frmFarmEditTest, ChoosingATractMovesTheFieldToItsCounty) {
    Open();
    ShowTab(1);
    Type("edtTractName", "East");
    Find<QComboBox>("cboTractLocation")->setCurrentText("Tidemoor");
    Click("cmdAddTract");
    ShowTab(2);
    // Choosing the East tract moves the field's location combo to Tidemoor, and the committed
    // field keeps that location.
    Find<QComboBox>("cboFieldTract")->setCurrentText("East");
    EXPECT_EQ(Find<QComboBox>("cboFieldLocation")->currentText(), "Tidemoor");
    FillField("E1", "3");
    const CField* field = Globals::g_curPlan->GetField("East", "E1");
    ASSERT_NE(field, nullptr) << LastMessage();
    EXPECT_EQ(field->GetLocation(), "Tidemoor");
}

TEST_F(frmFarmEditTest, OkChecksTheFarmTabFromAnyTab) {
    Open();
    ShowTab(1);
    // The farm name is emptied while the Tracts tab is shown. OK still checks the farm tab and
    // stays open.
    Find<QLineEdit>("edtFarmName")->setText("");
    Click("cmdOK");
    EXPECT_EQ(LastMessage(), "You must enter a farm name.");
    EXPECT_TRUE(m_editor->isVisible());
}

TEST_F(frmFarmEditTest, OkSortsTractsAndFieldsAndMarksTheReports) {
    Open();
    ShowTab(1);
    // Tract 10 is added before Tract 9, so the sort below has something to reorder.
    for (const char* name : {"Tract 10", "Tract 9"}) {
        Type("edtTractName", name);
        Click("cmdAddTract");
    }
    ShowTab(2);
    FillField("Field 10", "4");
    Click("cmdAddField");
    FillField("Field 9", "4");
    // Every report flag is cleared, so the test can see that OK sets each one.
    Globals::g_reportOutOfDate.fill(false);
    Click("cmdOK");
    EXPECT_FALSE(m_editor->isVisible()) << LastMessage();
    std::vector<std::string> tracts;
    std::int32_t count = 0;
    Globals::g_curPlan->GetTractNames(tracts, count);
    // After OK, names are sorted by their numbers, Tract 9 before Tract 10, with Default Tract
    // kept first. Fields are sorted the same way, and no question is asked.
    EXPECT_EQ(tracts, (std::vector<std::string>{"Default Tract", "Tract 9", "Tract 10"}));
    std::vector<std::string> fields;
    Globals::g_curPlan->GetAllFieldNames(fields, count);
    EXPECT_EQ(fields, (std::vector<std::string>{"Default Tract:Field 9", "Default Tract:Field 10"}));
    for (bool outOfDate : Globals::g_reportOutOfDate) EXPECT_TRUE(outOfDate);
    EXPECT_TRUE(m_dialogs.asked.empty());
}

}  // namespace
