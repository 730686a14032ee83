#include "MainWindowFixture.h"

#include "field/Field.h"
#include "field/SoilTest.h"
#include "refdata/Values.h"
#include "reports/JobSheet.h"
#include "ui/editors/frmNutrientEdit.h"
#include "ui/main/ReportTabs.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gmock/gmock.h>

using EditorLaunchers::Editor;
using testing::HasSubstr;

namespace {

// The farm the farm and storage editors would enter: tract North with field
// F1 (20 acres) on soil 12A with a soil test, corn from the plan's first
// Spring to its Fall, and a dry dairy storage with a manure analysis.
void EnterFarm(std::int32_t& cornYear) {
    CPlan& plan = *Globals::g_curPlan;
    cornYear = plan.GetFirstValidYearWithSeason("Spring");
    plan.AddTract("North", "12", "Tidemoor", "", "", 0);
    auto field = std::make_unique<CField>();
    field->SetData({.fieldName = "F1",
                    .fieldNumber = "7",
                    .farmName = "New Farm",
                    .planName = "New Plan",
                    .tractName = "North",
                    .location = "Tidemoor",
                    .acres = 20,
                    .usableAcres = 20,
                    .prevManure = {.type = "None"}});
    field->InitSeasonPlans();
    field->AddSoil("12A", 100);
    auto test = std::make_unique<CSoilTest>();
    test->SetTestData({cornYear, "Spring", 6.2, 40, 100, "Jarquell", "M", "M", false, 0});
    field->AddSoilTest(std::move(test));
    field->AddCrop({{cornYear, "Spring", cornYear, "Fall", "Corn (grain)", "Tilled", 0, 0, 0, 0, 0, false}, 0});
    plan.AddField(std::move(field));
    auto storage = std::make_unique<CManureStorage>();
    storage->SetData("Dairy", "Pit", "Dry", 1000, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 500, 0, "Dairy", 0);
    storage->AddManureTest(cornYear, "Spring", 10, 4, 6, 8);
    plan.AddAnimalManure(std::move(storage));
    plan.GetField("North", "F1")->CalcCropYieldsNeedsAndBalances();
    Globals::MarkAllReportsOutOfDate();
}

class NutrientEditEndToEndTest : public frmTilvarTest {};

// Start, New with the farm entered, a manure application planned in the
// nutrient-application editor and kept with OK: the balance sheet shows the
// field's row with the applied nutrients and the balances, and shows the
// same after Save and Open.
TEST_F(NutrientEditEndToEndTest, AManureApplicationReachesTheBalanceSheetAndTheSavedPlan) {
    ASSERT_TRUE(Window().StartUp());
    Window().show();
    std::int32_t cornYear = 0;
    Window().SetEditorLauncher(Editor::FarmAndFields, [&](QWidget*) { EnterFarm(cornYear); });
    Trigger("mnuFileNew");
    ASSERT_NE(Globals::g_curPlan, nullptr);
    ASSERT_NE(Globals::g_curPlan->GetField("North", "F1"), nullptr);

    // The editor is modal: it is driven once it shows.
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* editor = dynamic_cast<frmNutrientEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        driven = true;
        EXPECT_EQ(editor->findChild<QComboBox*>("cboField")->currentText(), "F1");
        QListWidget* crops = editor->findChild<QListWidget*>("lstCrops");
        const QString label = QString("Sp-%1").arg(cornYear);
        for (int row = 0; row < crops->count(); ++row) {
            if (crops->item(row)->text().startsWith(label)) crops->setCurrentRow(row);
        }
        editor->findChild<QComboBox*>("cboManure")->setCurrentText("Dairy");
        editor->findChild<QLineEdit*>("edtManureAmt")->setText("5");
        editor->findChild<QPushButton*>("cmdAddManureApp")->click();
        editor->findChild<QPushButton*>("cmdOk")->click();
    });
    Trigger("mnuEditNutrientApps");
    ASSERT_TRUE(driven);
    EXPECT_TRUE(m_dialogs.shown.empty());

    const CField& field = *Globals::g_curPlan->GetField("North", "F1");
    double n = 0, p2o5 = 0, k2o = 0;
    field.CalcManureAppliedNPK(cornYear, "Spring", n, p2o5, k2o);
    EXPECT_GT(n, 0);
    double nBal = 0, pBal = 0, kBal = 0, nAfter = 0, pAfter = 0, kAfter = 0;
    field.GetCropBalanceAtDate(cornYear, "Spring", nBal, pBal, kBal, nAfter, pAfter, kAfter);

    Find<QTabWidget>("SSTabMain")->setCurrentIndex(ReportTabs::kBalanceSheet);
    const std::string sheet = ReportText(ReportTabs::kBalanceSheet);
    EXPECT_THAT(sheet, HasSubstr("7/F1(N)\n20/20\n" + std::to_string(cornYear) + "\n" +
                                 Globals::GetShortCropName("Corn (grain)") + "\n"));
    // Rate and source, incorporation time, applied N-P-K, balance N-P-K.
    EXPECT_THAT(sheet, HasSubstr("5.t Dairy(Sp)\n>7\n" + CJobSheet::FormatNPKTriple(n, p2o5, k2o) + "\n" +
                                 CJobSheet::FormatNPKTriple(nBal, pBal, kBal) + "\n"));

    const std::string path = m_dir.File("farm.tv2");
    m_dialogs.AnswerFile(path);
    Trigger("mnuFileSave");
    m_dialogs.AnswerFile(path);
    m_dialogs.Answer(MsgAnswer::No);  // "Save First?": nothing changed since
    Trigger("mnuFileOpen");
    Find<QTabWidget>("SSTabMain")->setCurrentIndex(ReportTabs::kCoverSheet);
    Find<QTabWidget>("SSTabMain")->setCurrentIndex(ReportTabs::kBalanceSheet);
    EXPECT_EQ(ReportText(ReportTabs::kBalanceSheet), sheet);
    EXPECT_TRUE(m_dialogs.shown.empty());
    EXPECT_EQ(m_dialogs.Unanswered(), 0u);
}

}  // namespace
