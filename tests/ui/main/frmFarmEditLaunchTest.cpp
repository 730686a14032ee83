#include "MainWindowFixture.h"
#include "plan/CurrentPlan.h"
#include "ui/main/frmFarmEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using EditorLaunchers::Editor;

namespace {

// The main window with the program's own farm-editor launcher.
class FarmEditLaunchTest : public frmTilvarTest {
protected:
    void SetUp() override {
        frmTilvarTest::SetUp();
        ASSERT_TRUE(Window().StartUp());
        Window().SetEditorLauncher(Editor::FarmAndFields, EditorLaunchers::DefaultLauncher(Editor::FarmAndFields));
        Window().show();
    }

    // Runs the command; `act` meets the farm editor once it is shown
    // modally, and the editor is closed afterwards whatever `act` did.
    void WithEditor(const char* command, const std::function<void(frmFarmEdit&)>& act) {
        bool met = false;
        QTimer::singleShot(0, [&] {
            auto* editor = dynamic_cast<frmFarmEdit*>(QApplication::activeModalWidget());
            if (!editor) editor = Window().findChild<frmFarmEdit*>("frmFarmEdit");
            ASSERT_NE(editor, nullptr);
            met = true;
            act(*editor);
            if (editor->isVisible()) editor->done(QDialog::Rejected);
        });
        Trigger(command);
        EXPECT_TRUE(met);
    }
};

TEST_F(FarmEditLaunchTest, FileNewOpensTheFarmEditorAndCancelKeepsTheEmptyPlan) {
    CPlan* shownPlan = nullptr;
    WithEditor("mnuFileNew", [&](frmFarmEdit& editor) {
        EXPECT_EQ(editor.windowTitle(), "Farm Edit Window");
        ASSERT_EQ(editor.tabFarmEdit->count(), 3);
        EXPECT_EQ(editor.tabFarmEdit->tabText(0), "Farm");
        EXPECT_EQ(editor.tabFarmEdit->tabText(1), "Tracts");
        EXPECT_EQ(editor.tabFarmEdit->tabText(2), "Fields");
        editor.edtFarmName->setText("Changed");
        editor.tabFarmEdit->setCurrentIndex(1);
        shownPlan = Globals::g_curPlan.get();
        m_dialogs.Answer(MsgAnswer::Yes);
        editor.cmdCancel->click();
        EXPECT_FALSE(editor.isVisible());
    });
    ASSERT_EQ(m_dialogs.asked.size(), 1u);
    EXPECT_EQ(m_dialogs.asked[0].title, "Are you sure?");
    EXPECT_EQ(m_dialogs.asked[0].text,
              "This will undo any changes you have made on this screen.Are you sure you want to cancel?");
    ASSERT_NE(Globals::g_curPlan, nullptr);
    EXPECT_NE(Globals::g_curPlan.get(), shownPlan);
    EXPECT_EQ(Globals::g_curPlan->GetPlanData().plan.farmName, "New Farm");
    EXPECT_EQ(Globals::g_backupPlan, nullptr);
}

TEST_F(FarmEditLaunchTest, EditFarmAndFieldsCommitsWithOk) {
    WithEditor("mnuFileNew", [](frmFarmEdit&) {});
    WithEditor("mnuEditFarm", [&](frmFarmEdit& editor) {
        editor.edtFarmName->setText("Ridge Farm");
        editor.cmdOK->click();
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_EQ(Globals::g_curPlan->GetPlanData().plan.farmName, "Ridge Farm");
}

}  // namespace
