// The field dialogs the farm editor opens: historical biosolid applications,
// buffers and the soil-loss factors.
#include "support/ModelFixture.h"
#include "support/SamplePlans.h"

#include "core/SharedState.h"
#include "field/Field.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "ui/editors/frmBioHist.h"
#include "ui/editors/frmOrmekBuff.h"
#include "ui/editors/frmOrmekErosion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

#include <memory>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// This is the question the history dialog's Cancel is checked against, compared by its exact text.
constexpr const char* kCancelText =
    "This will undo any changes you have made on this screen.Are you sure you want to cancel?";

// A plan from Spring 2005 with field F1 of tract T1.
class SiteDialogTest : public testsupport::ModelTest {
protected:
    // The plan starts in Spring 2005, and the history dialog takes that start for its year list
    // and its date limit.
    void SetUp() override {
        ModelTest::SetUp();
        SetPlanSpan(2005, "Spring", 2007, "Winter");
        m_field = &testsupport::AddFieldF1OfTractT1("2005 Plan");
    }

    template <class T>
    static T* FindIn(QWidget& window, const char* name) {
        // A missing widget records a failure that names it, and null is returned.
        T* widget = window.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static std::string TextIn(QWidget& window, const char* name) {
        // A name is tried as a line edit, then as a combo box, then as a label, so read-only
        // labels such as lblAcres and lblLS are read the same way.
        if (auto* edit = window.findChild<QLineEdit*>(name)) return edit->text().toStdString();
        if (auto* combo = window.findChild<QComboBox*>(name)) return combo->currentText().toStdString();
        return FindIn<QLabel>(window, name)->text().toStdString();
    }
    static void TypeIn(QWidget& window, const char* name, const std::string& text) {
        FindIn<QLineEdit>(window, name)->setText(QString::fromStdString(text));
    }
    static void ChooseIn(QWidget& window, const char* name, const std::string& text) {
        QComboBox* combo = FindIn<QComboBox>(window, name);
        // There is no assert here: text that is not in the list makes findText return -1, which
        // clears the combo box, and the input checks rely on that to leave a month or year
        // unselected.
        combo->setCurrentIndex(combo->findText(QString::fromStdString(text)));
    }
    static void ClickIn(QWidget& window, const char* name) { FindIn<QPushButton>(window, name)->click(); }
    // These are the texts shown through m_dialogs, in order, so a test can check the last one or
    // count them.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& shown : m_dialogs.shown) texts.push_back(shown.text);
        return texts;
    }
    // Puts a record straight into the field's list without the dialog; only the year, season and
    // tons differ between calls.
    void AddHistory(std::int32_t year, const std::string& season, double tons) {
        auto app = std::make_unique<CHistBioApp>();
        app->SetData(year, season, tons, 40000, 4000, 200, "Anaerobic Digestion");
        m_field->GetHistBioApps().push_back(std::move(app));
    }
    // Reads the field's own list, not the dialog's, as "Season Year", so a test sees what Close
    // copied back.
    std::vector<std::string> HistoryDates() const {
        std::vector<std::string> dates;
        for (const auto& app : m_field->GetHistBioApps()) {
            std::int32_t year = 0;
            std::string season;
            app->GetDate(year, season);
            dates.push_back(season + " " + std::to_string(year));
        }
        return dates;
    }

    CField* m_field = nullptr;
};

// Historical biosolid applications.

class BioHistTest : public SiteDialogTest {
protected:
    frmBioHist& Open() {
        // SetupData reads the field and Form_Load then fills the controls, in that order.
        m_window = std::make_unique<frmBioHist>();
        m_window->SetupData(*m_field);
        m_window->Form_Load();
        return *m_window;
    }
    // Every input gets a valid value apart from the date and tons passed in, so a test can then
    // break just one box.
    void Enter(const char* year, const char* season, const char* tons = "2") {
        ChooseIn(*m_window, "cboYear", year);
        ChooseIn(*m_window, "cboSeason", season);
        TypeIn(*m_window, "edtDryTonsPerAcre", tons);
        ChooseIn(*m_window, "cboDigestType", "Composted");
        TypeIn(*m_window, "edtTKN", "30000");
        TypeIn(*m_window, "edtNH4mN", "2000");
        TypeIn(*m_window, "edtNO3", "100");
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int i = 0; i < m_window->lstBioApps->count(); ++i) rows.push_back(m_window->RowText(i));
        return rows;
    }
    // The Cancel path answers Yes before the click so the confirmation goes through. The field's
    // list is replaced by the dialog's only when GetUserOkayed reports true.
    void Close(bool ok) {
        if (ok) {
            ClickIn(*m_window, "cmdOK");
        } else {
            m_dialogs.Answer(MsgAnswer::Yes);
            ClickIn(*m_window, "cmdCancel");
        }
        bool okayed = false;
        m_window->GetUserOkayed(okayed);
        if (okayed) m_field->ReplaceHistBioApps(m_window->GetHistoricalBiosolidApps());
    }

    std::unique_ptr<frmBioHist> m_window;
};

TEST_F(BioHistTest, YearsRunToTheStartAndDatesMustLieBeforeIt) {
    frmBioHist& window = Open();
    EXPECT_EQ(window.windowTitle().toStdString(), "Biosolid history for " + m_field->GetFieldAndTractName());
    QComboBox* years = FindIn<QComboBox>(window, "cboYear");
    // There are eleven years, 1995 through 2005, and the list ends at the plan's start year set in
    // SetUp.
    ASSERT_EQ(years->count(), 11);
    EXPECT_EQ(years->itemText(0).toStdString(), "1995");
    EXPECT_EQ(years->itemText(10).toStdString(), "2005");
    EXPECT_EQ(FindIn<QComboBox>(window, "cboDigestType")->count(), 4);

    // Spring and Summer 2005 are both refused because neither falls before Spring-2005, so each
    // gives one message and no row.
    for (const char* season : {"Spring", "Summer"}) {
        Enter("2005", season);
        ClickIn(window, "cmdAdd");
    }
    EXPECT_THAT(Messages(), ElementsAre("Historical applications on this field must be dated before: Spring-2005",
                                        "Historical applications on this field must be dated before: Spring-2005"));
    EXPECT_THAT(Rows(), IsEmpty());
    // Winter 2004 and Fall 2004 are accepted, so the message count stays at two while two rows
    // appear.
    Enter("2004", "Winter");
    ClickIn(window, "cmdAdd");
    Enter("2004", "Fall");
    ClickIn(window, "cmdAdd");
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(BioHistTest, RowsAreSortedAndADateIsTakenOnce) {
    frmBioHist& window = Open();
    Enter("1997", "Summer");
    ClickIn(window, "cmdAdd");
    Enter("1996", "Fall", "0");
    ClickIn(window, "cmdAdd");
    Enter("1997", "Spring", "1.5");
    ClickIn(window, "cmdAdd");
    EXPECT_THAT(Messages(), IsEmpty());
    // Rows sort by date whatever order they were added in. Each row shows the season as two
    // letters, the tons to one decimal (0 as "0.0"), and the digest type padded to a fixed width.
    EXPECT_THAT(Rows(), ElementsAre("Fa-1996\t0.0\t30000\t2000\t100\tComposted         ",
                                    "Sp-1997\t1.5\t30000\t2000\t100\tComposted         ",
                                    "Su-1997\t2.0\t30000\t2000\t100\tComposted         "));
    // The newly added row, Sp-1997, is selected at index 1 once sorted.
    EXPECT_EQ(window.lstBioApps->currentRow(), 1);

    // Fall 1996 is already taken, so this add is refused.
    Enter("1996", "Fall");
    ClickIn(window, "cmdAdd");
    EXPECT_THAT(Messages(), ElementsAre("There is already historical biosolid data at this date"));

    // Change to another record's date is refused; a new date re-sorts.
    window.lstBioApps->setCurrentRow(2);
    // Selecting Su-1997 loads its values into the boxes, and 2 tons shows as "2.".
    EXPECT_EQ(TextIn(window, "cboSeason"), "Summer");
    EXPECT_EQ(TextIn(window, "edtDryTonsPerAcre"), "2.");
    // Spring 1997 belongs to row 1, so changing row 2 to it is refused.
    ChooseIn(window, "cboSeason", "Spring");
    ClickIn(window, "cmdChange");
    EXPECT_EQ(Messages().back(), "There is already historical biosolid data at this date");
    // Winter 1995 is free, so the change goes through without a message. The changed row moves to
    // the front and stays selected.
    ChooseIn(window, "cboYear", "1995");
    ChooseIn(window, "cboSeason", "Winter");
    TypeIn(window, "edtDryTonsPerAcre", "3.25");
    ClickIn(window, "cmdChange");
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Rows().front(), "Wi-1995\t3.25\t30000\t2000\t100\tComposted         ");
    EXPECT_EQ(window.lstBioApps->currentRow(), 0);
}

TEST_F(BioHistTest, InputChecks) {
    frmBioHist& window = Open();
    struct Case {
        const char* box;
        const char* text;
        const char* message;
    };
    const Case cases[] = {{"edtDryTonsPerAcre", "-0.5", "Dry tons per acre must be a number >= 0"},
                          {"edtTKN", "", "TKN must be a number >= 0"},
                          {"edtNH4mN", "-1", "NH4-N must be a numberr >= 0"},
                          {"edtNO3", "x", "NO3 must be a numberr >= 0"}};
    // Enter puts every box back to a valid value, so each case fails only on its own box.
    for (const Case& c : cases) {
        Enter("2000", "Fall");
        TypeIn(window, c.box, c.text);
        ClickIn(window, "cmdAdd");
        EXPECT_EQ(Messages().back(), c.message);
    }
    EXPECT_THAT(Rows(), IsEmpty());
    // Clearing the year is checked after the number boxes and gives its own message.
    FindIn<QComboBox>(window, "cboYear")->setCurrentIndex(-1);
    ClickIn(window, "cmdAdd");
    EXPECT_EQ(Messages().back(), "A year must be selected");
    // The list is still empty, so neither Change nor Remove has a row to act on.
    ClickIn(window, "cmdChange");
    EXPECT_EQ(Messages().back(), "An application must be selected to change it");
    ClickIn(window, "cmdRemove");
    EXPECT_EQ(Messages().back(), "An application must be selected to remove it.");
}

TEST_F(BioHistTest, OkHandsTheListBackAndCancelKeepsTheField) {
    AddHistory(1999, "Spring", 2);
    // Spring 2006 falls after the plan's Spring 2005 start.
    AddHistory(2006, "Spring", 1);  // after the start: dropped by OK
    frmBioHist& window = Open();
    // Only the 1999 record is listed and loaded, because the 2006 one is not shown.
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(TextIn(window, "cboYear"), "1999");
    ClickIn(window, "cmdPurge");
    EXPECT_THAT(Rows(), IsEmpty());
    // Answering No to Cancel keeps the dialog open. Close(false) then answers Yes, which makes two
    // questions in all, and the field keeps both records.
    m_dialogs.Answer(MsgAnswer::No);
    ClickIn(window, "cmdCancel");
    Close(false);
    EXPECT_EQ(m_dialogs.asked.size(), 2u);
    EXPECT_EQ(m_dialogs.asked[0].text, kCancelText);
    EXPECT_THAT(HistoryDates(), ElementsAre("Spring 1999", "Spring 2006"));

    // OK replaces the field's list with the dialog's, and the dialog never held 2006.
    Open();
    Close(true);
    EXPECT_THAT(HistoryDates(), ElementsAre("Spring 1999"));

    // The title-bar close asks as Cancel does.
    Open();
    // The third question comes from the title-bar close; answered Yes, it ends the dialog without
    // OK.
    m_dialogs.Answer(MsgAnswer::Yes);
    m_window->show();
    m_window->close();
    EXPECT_EQ(m_dialogs.asked.size(), 3u);
    bool okayed = true;
    m_window->GetUserOkayed(okayed);
    EXPECT_FALSE(okayed);
}

TEST_F(BioHistTest, MouseAndKeyboardAddAndRemoveARecord) {
    AddHistory(1998, "Fall", 2);
    Open();
    m_window->show();
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    Enter("2001", "Spring");
    QLineEdit* tons = FindIn<QLineEdit>(*m_window, "edtDryTonsPerAcre");
    // Selecting all first lets the typed "4.5" replace the tons that Enter put in.
    tons->setFocus();
    tons->selectAll();
    QTest::keyClicks(tons, "4.5");
    QTest::mouseClick(FindIn<QPushButton>(*m_window, "cmdAdd"), Qt::LeftButton);
    ASSERT_EQ(Rows().size(), 2u);
    // Spring 2001 sorts after Fall 1998, so the new row is at index 1; its first 11 characters are
    // the date and the tons.
    EXPECT_EQ(Rows()[1].substr(0, 11), "Sp-2001\t4.5");
    QListWidget* list = m_window->lstBioApps;
    // A real click on row 0 loads the 1998 record into the controls.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(TextIn(*m_window, "cboYear"), "1998");
    // Alt+R removes the selected 1998 row, leaving only Sp-2001.
    QTest::keyClick(m_window.get(), Qt::Key_R, Qt::AltModifier);
    QTest::qWait(250);  // a mnemonic clicks its button after a moment
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].substr(0, 7), "Sp-2001");
    EXPECT_THAT(Messages(), IsEmpty());
}

// Buffers.

class BuffersTest : public SiteDialogTest {
protected:
    frmOrmekBuff& Open() {
        // This dialog is ready after Setup alone, with no Form_Load step.
        m_window = std::make_unique<frmOrmekBuff>();
        m_window->Setup(*m_field);
        return *m_window;
    }
    // Sets all five inputs, New included, so nothing carries over from the previous buffer.
    void Enter(const char* length, const char* width, const char* month, const char* year, bool isNew = false) {
        TypeIn(*m_window, "edtLength", length);
        TypeIn(*m_window, "edtWidth", width);
        ChooseIn(*m_window, "cboMonth", month);
        ChooseIn(*m_window, "cboYear", year);
        FindIn<QCheckBox>(*m_window, "chkNew")->setChecked(isNew);
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int i = 0; i < m_window->lstBuffers->count(); ++i) rows.push_back(m_window->RowText(i));
        return rows;
    }
    std::unique_ptr<frmOrmekBuff> m_window;
};

TEST_F(BuffersTest, AcresAddUpAndRowsKeepDateOrder) {
    frmOrmekBuff& window = Open();
    EXPECT_EQ(window.windowTitle().toStdString(), "ORMEK Buffers");
    EXPECT_EQ(TextIn(window, "lblTractFieldName"), m_field->GetFieldAndTractName());
    // With no buffers the acreage reads ".".
    EXPECT_EQ(TextIn(window, "lblAcres"), ".");
    QComboBox* years = FindIn<QComboBox>(window, "cboYear");
    EXPECT_EQ(years->count(), 36);
    EXPECT_EQ(years->itemText(0).toStdString(), "2000");

    // 500 × 35 = 17,500 sq ft, and 17,500 / 43,560 ≈ 0.40 acres, which shows as ".4".
    Enter("500", "35", "5", "2003", true);
    ClickIn(window, "cmdAdd");
    EXPECT_EQ(TextIn(window, "lblAcres"), ".4");
    EXPECT_THAT(Rows(), ElementsAre("05/2003 new \t500x35"));
    // 1000 × 50 = 50,000 sq ft ≈ 1.148 acres; added to 0.402 that gives about 1.55.
    Enter("1000", "50", "9", "2004");
    ClickIn(window, "cmdAdd");
    EXPECT_EQ(TextIn(window, "lblAcres"), "1.55");
    Enter("200.4", "20", "6", "2004");
    ClickIn(window, "cmdAdd");
    // Rows sort by month and year and show "new" or "----" from the check box. Dimensions are
    // whole numbers, so a length of 200.4 shows as 200.
    EXPECT_THAT(Rows(), ElementsAre("05/2003 new \t500x35", "06/2004 ---- \t200x20", "09/2004 ---- \t1000x50"));
    // After an add, row 0 is selected and its month is loaded into the combo box.
    EXPECT_EQ(window.lstBuffers->currentRow(), 0);
    EXPECT_EQ(TextIn(window, "cboMonth"), "5");
    // Selecting the 09/2004 row loads its length and month and clears New.
    window.lstBuffers->setCurrentRow(2);
    EXPECT_EQ(TextIn(window, "edtLength"), "1000");
    EXPECT_EQ(TextIn(window, "cboMonth"), "9");
    EXPECT_FALSE(FindIn<QCheckBox>(window, "chkNew")->isChecked());
    EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(BuffersTest, InputsAreCheckedInOrder) {
    frmOrmekBuff& window = Open();
    // In each case the inputs before the broken one are valid, so the messages show the order of
    // the checks: length, width, month, year.
    const std::vector<std::pair<std::vector<const char*>, const char*>> cases = {
        {{"0", "35", "5", "2003"}, "Buffer length must be a number greater than zero."},
        {{"", "35", "5", "2003"}, "Buffer length must be a number greater than zero."},
        {{"500", "0", "5", "2003"}, "Buffer width must be a number greater than zero."},
        {{"500", "35", "", "2003"}, "Buffer month must be 1-12"},
        {{"500", "35", "5", ""}, "Buffer year must be selected."}};
    for (const auto& [inputs, message] : cases) {
        Enter(inputs[0], inputs[1], inputs[2], inputs[3]);
        // The combo box is cleared outright so the case does not depend on how ChooseIn handles an
        // empty text.
        if (std::string(inputs[2]).empty()) FindIn<QComboBox>(window, "cboMonth")->setCurrentIndex(-1);
        if (std::string(inputs[3]).empty()) FindIn<QComboBox>(window, "cboYear")->setCurrentIndex(-1);
        ClickIn(window, "cmdAdd");
        EXPECT_EQ(Messages().back(), message);
    }
    EXPECT_THAT(Rows(), IsEmpty());
}

TEST_F(BuffersTest, CancelKeepsTheFieldsBuffersAndOkReplacesThem) {
    auto buffer = std::make_unique<CBuffer>();
    buffer->SetData(300, 30, 4, 2002, false);
    m_field->AddBuffer(std::move(buffer));
    frmOrmekBuff& window = Open();
    // The remove and the add made before Cancel must not reach the field.
    ClickIn(window, "cmdRemove");
    Enter("500", "35", "5", "2003");
    ClickIn(window, "cmdAdd");
    ClickIn(window, "cmdCancel");
    // Cancel here closes without a question, unlike the history dialog.
    EXPECT_TRUE(m_dialogs.asked.empty());
    ASSERT_EQ(m_field->GetBuffers().size(), 1u);
    // The buffer left is the original 300 × 30 one, which is 9,000 / 43,560 ≈ 0.207 acres.
    EXPECT_DOUBLE_EQ(m_field->GetBuffers()[0]->GetAcres(), 300.0 * 30 / 43560);

    // Remove without a selection changes nothing.
    Open();
    // With no row selected Remove does nothing, so OK stores the old buffer and the new one, and
    // the 2001 buffer comes first by date.
    m_window->lstBuffers->setCurrentRow(-1);
    ClickIn(*m_window, "cmdRemove");
    Enter("500", "35", "5", "2001");
    ClickIn(*m_window, "cmdAdd");
    ClickIn(*m_window, "cmdOK");
    ASSERT_EQ(m_field->GetBuffers().size(), 2u);
    std::int16_t month = 0;
    std::int16_t year = 0;
    double length = 0, width = 0;
    bool isNew = false;
    m_field->GetBuffers()[0]->GetData(length, width, month, year, isNew);
    EXPECT_EQ(year, 2001);

    // The title-bar close is Cancel.
    Open();
    // After a remove, the title-bar close gives Rejected, and the field still has both buffers.
    ClickIn(*m_window, "cmdRemove");
    m_window->show();
    m_window->close();
    EXPECT_EQ(m_window->result(), QDialog::Rejected);
    EXPECT_EQ(m_field->GetBuffers().size(), 2u);
}

TEST_F(BuffersTest, MouseAndKeyboardAddABuffer) {
    Open();
    m_window->show();
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    QLineEdit* length = FindIn<QLineEdit>(*m_window, "edtLength");
    QTest::mouseClick(length, Qt::LeftButton);
    QTest::keyClicks(length, "500");
    // Tab moves focus from length to width, and the next keys go to whatever widget has focus.
    QTest::keyClick(length, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "35");
    ChooseIn(*m_window, "cboMonth", "5");
    ChooseIn(*m_window, "cboYear", "2003");
    // Alt+A is Add in this dialog.
    QTest::keyClick(m_window.get(), Qt::Key_A, Qt::AltModifier);
    QTest::qWait(250);  // a mnemonic clicks its button after a moment
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_THAT(Rows(), ElementsAre("05/2003 ---- \t500x35"));
    EXPECT_EQ(TextIn(*m_window, "lblAcres"), ".4");
    // Escape closes the dialog, and because OK was never pressed the field gets no buffer.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_TRUE(m_field->GetBuffers().empty());
}

// Soil-loss factors.

class ErosionFactorsTest : public SiteDialogTest {
protected:
    frmOrmekErosion& Open() {
        m_window = std::make_unique<frmOrmekErosion>();
        // Setup takes a pointer here; a null one throws, as the last part of the OK test shows.
        m_window->Setup(m_field);
        return *m_window;
    }
    // These factors give LS 0.76, erosion 4.5463 and Cmax 0.066 in the tests below.
    void EnterSample() {
        TypeIn(*m_window, "edtPctSlope", "5");
        TypeIn(*m_window, "edtSlopeLen", "200");
        TypeIn(*m_window, "edtRfactor", "200");
        TypeIn(*m_window, "edtKfactor", "0.3");
        TypeIn(*m_window, "edtTfactor", "3");
        TypeIn(*m_window, "edtCfactor", "0.1");
        TypeIn(*m_window, "edtPfactor", "1");
        ChooseIn(*m_window, "cboMaxErosion", "1.0");
    }
    std::unique_ptr<frmOrmekErosion> m_window;
};

TEST_F(ErosionFactorsTest, TheSampleFactorsGiveLsErosionAndCmax) {
    frmOrmekErosion& window = Open();
    EXPECT_EQ(window.windowTitle().toStdString(), "ORMEK Erosion Calculation");
    EnterSample();
    ClickIn(window, "cmdCalculate");
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_EQ(TextIn(window, "lblLS"), "LS = 0.76");
    EXPECT_EQ(TextIn(window, "edtErosion"), "4.5463");
    EXPECT_EQ(TextIn(window, "edtCmax"), "0.066");
    // Calculate fills in the results but does not count as OK.
    EXPECT_FALSE(window.UserOK());
}

TEST_F(ErosionFactorsTest, ZeroDivisorsAreRefusedAndZeroCAndTPass) {
    frmOrmekErosion& window = Open();
    const std::pair<const char*, const char*> cases[] = {
        {"edtSlopeLen", "Slope length must be a number greater than or equal to zero"},
        {"edtPfactor", "The practice factor, P, must be a number greater than or equal to zero"},
        {"edtRfactor", "The rain and runoff factor, R, must be a number greater than or equal to zero"},
        {"edtKfactor", "The soil erodibility factor, K, must be a number greater than or equal to zero"}};
    // Each case sets one of these four factors to zero while the others keep their sample values,
    // and each is refused with its own message.
    for (const auto& [box, message] : cases) {
        EnterSample();
        TypeIn(window, box, "0");
        ClickIn(window, "cmdCalculate");
        EXPECT_EQ(Messages().back(), message);
    }
    EnterSample();
    // A slope above 100 percent is refused by OK as well, and UserOK stays false.
    TypeIn(window, "edtPctSlope", "100.5");
    ClickIn(window, "cmdOK");
    EXPECT_EQ(Messages().back(), "Percent slope must be a number greater than 0 and less than or equal to 100");
    EXPECT_FALSE(window.UserOK());
    // The refusals so far set the count, and the zero C and T case must not add to it.
    const std::size_t refused = Messages().size();
    EnterSample();
    TypeIn(window, "edtCfactor", "0");
    TypeIn(window, "edtTfactor", "0");
    // C and T may be zero: no message, and the erosion works out to zero, shown as "0.".
    ClickIn(window, "cmdCalculate");
    EXPECT_EQ(Messages().size(), refused);
    EXPECT_EQ(TextIn(window, "edtErosion"), "0.");
}

TEST_F(ErosionFactorsTest, OkStoresTheFactorsWithMethodOneAndReopensThem) {
    Open();
    EnterSample();
    ChooseIn(*m_window, "cboMaxErosion", "1.25");
    ClickIn(*m_window, "cmdOK");
    ASSERT_TRUE(m_window->UserOK());
    // OK keeps the erosion it calculated, 4.5463.
    EXPECT_NEAR(m_window->GetErosion(), 4.5463, 1e-4);
    const ErosionFactors stored = m_field->GetErosionFactors();
    // The 5 typed as a percent is stored as the fraction 0.05.
    EXPECT_DOUBLE_EQ(stored.pctSlope, 0.05);
    EXPECT_DOUBLE_EQ(stored.maxErosionFactor, 1.25);
    EXPECT_EQ(m_field->Indices().GetErosionMethod(), 1);
    ASSERT_NE(m_field->GetErosionMemoryLog(), nullptr);

    // Reopening loads the stored values, and 0.05 shows again as "5.".
    frmOrmekErosion& again = Open();
    EXPECT_EQ(TextIn(again, "edtPctSlope"), "5.");
    EXPECT_EQ(TextIn(again, "cboMaxErosion"), "1.25");
    EXPECT_EQ(TextIn(again, "edtSlopeLen"), "200.");

    // Cancel and the title-bar close change nothing.
    TypeIn(again, "edtSlopeLen", "50");
    again.show();
    again.close();
    EXPECT_FALSE(again.isVisible());
    EXPECT_FALSE(again.UserOK());
    EXPECT_DOUBLE_EQ(m_field->GetErosionFactors().slopeLen, 200);
    EXPECT_TRUE(m_dialogs.asked.empty());

    // A dialog without a field cannot be set up.
    frmOrmekErosion none;
    EXPECT_ANY_THROW(none.Setup(nullptr));
}

TEST_F(ErosionFactorsTest, SoilDefaultsOfAFieldWithoutSoilsShowTheNotice) {
    frmOrmekErosion& window = Open();
    // Field F1 has no soils, so the notice appears and K reads "0.".
    ClickIn(window, "cmdReadSoilDefaults");
    EXPECT_EQ(TextIn(window, "lblNoData"), "** There was no data for some soil erosion factors **");
    EXPECT_EQ(TextIn(window, "edtKfactor"), "0.");
}

TEST_F(ErosionFactorsTest, MouseAndKeyboardCalculate) {
    Open();
    m_window->show();
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    EnterSample();
    QLineEdit* length = FindIn<QLineEdit>(*m_window, "edtSlopeLen");
    QTest::mouseClick(length, Qt::LeftButton);
    length->selectAll();
    // This replaces the slope length of 200 that EnterSample typed with 0.
    QTest::keyClicks(length, "0");
    QTest::mouseClick(FindIn<QPushButton>(*m_window, "cmdCalculate"), Qt::LeftButton);
    EXPECT_THAT(Messages(), ElementsAre("Slope length must be a number greater than or equal to zero"));
    // After the refusal, focus goes back to the box that was refused.
    EXPECT_TRUE(length->hasFocus());
    length->selectAll();
    QTest::keyClicks(length, "200");
    // Alt+A is Calculate in this dialog; with 200 restored the sample erosion returns.
    QTest::keyClick(m_window.get(), Qt::Key_A, Qt::AltModifier);
    QTest::qWait(250);  // a mnemonic clicks its button after a moment
    EXPECT_EQ(TextIn(*m_window, "edtErosion"), "4.5463");
}

}  // namespace
