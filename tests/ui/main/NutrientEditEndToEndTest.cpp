#include "MainWindowFixture.h"

#include "field/Field.h"
#include "plan/CurrentPlan.h"
#include "refdata/Values.h"
#include "reports/JobSheet.h"
#include "ui/editors/frmFarmEdit.h"
#include "ui/editors/frmFarmEditFields.h"
#include "ui/editors/frmManureEdit.h"
#include "ui/editors/frmNutrientEdit.h"
#include "ui/editors/frmPlantCropDlg.h"
#include "ui/main/ReportTabs.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <gmock/gmock.h>

using EditorLaunchers::Editor;
using testing::HasSubstr;

namespace {

// Enters in the farm editor: field F1 of 20 acres in Quarrystone (in the
// default tract) on soil 21B with a soil test, and corn planted in the
// plan's first Spring; then OK.
void EnterFarm(frmFarmEdit& editor, std::int32_t cornYear, testsupport::ScriptedDialogs& dialogs) {
    auto find = [&](const char* name) { return editor.findChild<QWidget*>(name); };
    auto click = [&](const char* name) { static_cast<QPushButton*>(find(name))->click(); };
    auto combo = [&](const char* name, const QString& text) {
        static_cast<QComboBox*>(find(name))->setCurrentText(text);
    };
    auto type = [&](const char* name, const QString& text) { static_cast<QLineEdit*>(find(name))->setText(text); };
    const QString year = QString::number(cornYear);
    combo("cboFarmLocation", "Quarrystone");
    editor.tabFarmEdit->setCurrentIndex(1);
    editor.tabFarmEdit->setCurrentIndex(2);
    type("edtFieldName", "F1");
    type("edtAcres", "20");
    type("edtUsableAcres", "20");
    click("cmdChangeField");
    editor.fieldsTab->tabFieldTabs->setCurrentIndex(1);
    combo("cboMuSyms", "21B");
    type("edtSoilPct", "100");
    click("cmdAddSoil");
    editor.fieldsTab->tabFieldTabs->setCurrentIndex(2);
    combo("cboSoilTestYear", year);
    combo("cboSoilTestSeason", "Spring");
    combo("cboSoilTestLab", "Waters");
    type("edtSoilTestpH", "6.4");
    type("edtSoilTestBufferpH", "6.8");
    type("edtSoilTestPval", "45");
    type("edtSoilTestKval", "120");
    editor.edtSoilTestPval_LostFocus();
    editor.edtSoilTestKval_LostFocus();
    combo("cboP_JQ", "M");
    combo("cboK_JQ", "M");
    click("cmdAddSoilTest");
    editor.fieldsTab->tabFieldTabs->setCurrentIndex(3);
    editor.SetPlantCropDialogDriver([&](frmPlantCropDlg& dialog) {
        dialog.cboPlantYear->setCurrentText(year);
        dialog.cboPlantSeason->setCurrentText("Spring");
        dialog.cboCropName->setCurrentText("Corn (grain)");
        dialog.cmdOk_Click();
    });
    click("cmdAddCrop");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.back().text;
    editor.cmdOK->click();
}

// Enters in the manure-storage editor: the farm's first storage becomes a
// dry dairy storage "Dairy" of 1000 tons that sells 500 tons a year, with a
// manure analysis in Spring of the test year; then OK.
void EnterStorage(frmManureEdit& editor, std::int32_t testYear) {
    auto find = [&](const char* name) { return editor.findChild<QWidget*>(name); };
    auto click = [&](const char* name) { static_cast<QPushButton*>(find(name))->click(); };
    auto combo = [&](const char* name, const QString& text) {
        static_cast<QComboBox*>(find(name))->setCurrentText(text);
    };
    auto type = [&](const char* name, const QString& text) { static_cast<QLineEdit*>(find(name))->setText(text); };
    type("edtManureName", "Dairy");
    combo("cboManureType", "Dry");
    combo("cboStorageType", "Pit");
    type("edtCapacity", "1000");
    type("edtAmtToSell", "500");
    combo("cboPurchManType", "Dairy");
    click("cmdUpdateManure");
    editor.tabManures->setCurrentIndex(2);
    combo("cboTestYear", QString::number(testYear));
    combo("cboTestSeason", "Spring");
    type("edtTestTKN", "10");
    type("edtTestNH4", "4");
    type("edtTestP2O5", "6");
    type("edtTestK2O", "8");
    click("cmdAddTest");
    click("cmdOk");
}

class NutrientEditEndToEndTest : public frmTilvarTest {};

// Start, New with the farm entered in the farm editor, a storage with its
// analysis entered in the manure-storage editor, a manure application planned in the
// nutrient-application editor and kept with OK: the balance sheet shows the
// field's row with the applied nutrients and the balances, and shows the
// same after Save and Open.
TEST_F(NutrientEditEndToEndTest, AManureApplicationReachesTheBalanceSheetAndTheSavedPlan) {
    ASSERT_TRUE(Window().StartUp());
    Window().show();
    Window().SetEditorLauncher(Editor::FarmAndFields, EditorLaunchers::DefaultLauncher(Editor::FarmAndFields));
    std::int32_t cornYear = 0;
    bool farmEntered = false;
    QTimer::singleShot(0, [&] {
        auto* editor = dynamic_cast<frmFarmEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        cornYear = Globals::g_curPlan->GetFirstValidYearWithSeason("Spring");
        EnterFarm(*editor, cornYear, m_dialogs);
        farmEntered = !editor->isVisible();
    });
    Trigger("mnuFileNew");
    ASSERT_TRUE(farmEntered);
    ASSERT_NE(Globals::g_curPlan->GetField("Default Tract", "F1"), nullptr);

    // The storage and its analysis come from the manure-storage editor.
    Window().SetEditorLauncher(Editor::AnimalManures, EditorLaunchers::DefaultLauncher(Editor::AnimalManures));
    bool storageEntered = false;
    QTimer::singleShot(0, [&] {
        auto* editor = dynamic_cast<frmManureEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        EnterStorage(*editor, cornYear);
        storageEntered = !editor->isVisible();
    });
    Trigger("mnuEditAnimalManures");
    ASSERT_TRUE(storageEntered);
    EXPECT_TRUE(m_dialogs.shown.empty()) << m_dialogs.shown.back().text;
    const CManureStorage* storage = Globals::g_curPlan->GetAnimalManure("Dairy");
    ASSERT_NE(storage, nullptr);
    double testN = 0, testNH4 = 0, testP = 0, testK = 0;
    storage->GetTestData(cornYear, "Spring", testN, testNH4, testP, testK);
    EXPECT_DOUBLE_EQ(testN, 10);
    EXPECT_DOUBLE_EQ(storage->GetAnnualSoldAmt(), 500);

    // The editor is modal: it is driven once it shows.
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* editor = dynamic_cast<frmNutrientEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        driven = true;
        EXPECT_EQ(editor->findChild<QComboBox*>("cboField")->currentText(), "F1");
        QTreeWidget* crops = editor->findChild<QTreeWidget*>("lstCrops");
        const QString label = QString("Sp-%1").arg(cornYear);
        for (int row = 0; row < crops->topLevelItemCount(); ++row) {
            if (crops->topLevelItem(row)->text(0) == label) crops->setCurrentItem(crops->topLevelItem(row));
        }
        editor->findChild<QComboBox*>("cboManure")->setCurrentText("Dairy");
        editor->findChild<QLineEdit*>("edtManureAmt")->setText("5");
        // The storage sells all it has: the planner allocates anyway.
        m_dialogs.Answer(MsgAnswer::Yes);
        editor->findChild<QPushButton*>("cmdAddManureApp")->click();
        editor->findChild<QPushButton*>("cmdOk")->click();
    });
    Trigger("mnuEditNutrientApps");
    ASSERT_TRUE(driven);
    EXPECT_TRUE(m_dialogs.shown.empty());

    const CField& field = *Globals::g_curPlan->GetField("Default Tract", "F1");
    double n = 0, p2o5 = 0, k2o = 0;
    field.Applications().CalcManureAppliedNPK(cornYear, "Spring", n, p2o5, k2o);
    EXPECT_GT(n, 0);
    double nBal = 0, pBal = 0, kBal = 0, nAfter = 0, pAfter = 0, kAfter = 0;
    field.GetCropBalanceAtDate(cornYear, "Spring", nBal, pBal, kBal, nAfter, pAfter, kAfter);

    Find<QTabWidget>("SSTabMain")->setCurrentIndex(ReportTabs::kBalanceSheet);
    const std::string sheet = ReportText(ReportTabs::kBalanceSheet);
    EXPECT_THAT(sheet, HasSubstr("0/F1(N)\n20/20\n" + std::to_string(cornYear) + "\n" +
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
