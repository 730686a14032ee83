/*
 * Tests the print-reports dialog against the global print options, which hold a selected flag and
 * an orientation for each report. The dialog reads the options when it is constructed. OK writes
 * every tick and orientation back and clears the cancelled flag; Cancel or reject sets that flag
 * and leaves the options alone. SetUp saves and reinitialises the globals and TearDown restores
 * them, so one test's options do not reach another.
 */
#include "support/TestSupport.h"

#include "core/SharedState.h"
#include "ui/editors/frmPrintReports.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class frmPrintReportsTest : public testsupport::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        // Saved before InitPrintOptions so that TearDown can put back the options as they were.
        m_saved = Globals::g_printOptions;
        Globals::InitPrintOptions();
        // Starts cleared so the tests can see Cancel set it.
        Globals::g_printCancelled = false;
    }
    void TearDown() override {
        Globals::g_printOptions = m_saved;
        LoggedTest::TearDown();
    }

    template <typename T>
    static T* Child(const QWidget& form, const char* name) {
        auto* child = form.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Compares only the two fields the dialog edits, entry by entry over all kNumReports reports.
    static bool Same(const std::array<Globals::ReportPrintOption, Globals::kNumReports>& a,
                     const std::array<Globals::ReportPrintOption, Globals::kNumReports>& b) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].selected != b[i].selected || a[i].orientation != b[i].orientation) return false;
        }
        return true;
    }

    std::array<Globals::ReportPrintOption, Globals::kNumReports> m_saved;
};

}  // namespace

TEST_F(frmPrintReportsTest, ShowsTheOptionsAndOkWithoutChangesKeepsThem) {
    // Index 1 is read by the job sheet controls and index 4 by the soil test controls, as the
    // checks below show.
    Globals::g_printOptions[1] = {true, Globals::kLandscape};
    Globals::g_printOptions[4] = {false, Globals::kPortrait};
    const auto before = Globals::g_printOptions;
    frmPrintReports form;
    EXPECT_EQ(form.windowTitle(), "Print Tilvar Reports");
    EXPECT_TRUE(Child<QCheckBox>(form, "chkJobSheet")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(form, "optJobSheetLandscape")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(form, "chkSoilTest")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(form, "optSoilTestPortrait")->isChecked());
    // Set beforehand so the check shows that OK clears it.
    Globals::g_printCancelled = true;
    Child<QPushButton>(form, "cmdOk")->click();
    EXPECT_TRUE(Same(Globals::g_printOptions, before));
    EXPECT_FALSE(Globals::g_printCancelled);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(frmPrintReportsTest, OkAppliesTicksAndOrientations) {
    frmPrintReports form;
    Child<QCheckBox>(form, "chkSpreadSummary")->setChecked(true);
    Child<QRadioButton>(form, "optSpreadSmryPortrait")->setChecked(true);
    // A partly checked box still counts as selected, as the check on index 7 shows.
    Child<QCheckBox>(form, "chkFarmSummary")->setCheckState(Qt::PartiallyChecked);
    Child<QRadioButton>(form, "optCoverSheetLandscape")->setChecked(true);
    Child<QPushButton>(form, "cmdOk")->click();
    // Index 9 feeds the spreading summary controls, 7 the farm summary and 0 the cover sheet.
    EXPECT_TRUE(Globals::g_printOptions[9].selected);
    EXPECT_EQ(Globals::g_printOptions[9].orientation, Globals::kPortrait);
    EXPECT_TRUE(Globals::g_printOptions[7].selected);  // greyed counts as ticked
    EXPECT_EQ(Globals::g_printOptions[0].orientation, Globals::kLandscape);
}

TEST_F(frmPrintReportsTest, CancelAndEscLeaveEveryRecordUnchanged) {
    const auto before = Globals::g_printOptions;
    {
        frmPrintReports form;
        Child<QCheckBox>(form, "chkCoverSheet")->setChecked(true);
        Child<QRadioButton>(form, "optManureProdLandscape")->setChecked(true);
        Child<QPushButton>(form, "cmdCancel")->click();
        EXPECT_TRUE(Globals::g_printCancelled);
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    Globals::g_printCancelled = false;
    frmPrintReports form;
    Child<QCheckBox>(form, "chkNarrative")->setChecked(true);
    form.reject();  // Esc and the close box
    EXPECT_TRUE(Globals::g_printCancelled);
    EXPECT_TRUE(Same(Globals::g_printOptions, before));
}

TEST_F(frmPrintReportsTest, AStoredOrientationOtherThanOneOrTwoFailsTheLoad) {
    // Orientation 3 is neither portrait nor landscape, so constructing the dialog shows one error
    // that names the value.
    Globals::g_printOptions[2].orientation = 3;
    frmPrintReports form;
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "Invalid printer orientation value: 3");
}
