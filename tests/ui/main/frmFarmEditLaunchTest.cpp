#include "MainWindowFixture.h"
#include "plan/CurrentPlan.h"
#include "ui/editors/frmFarmEdit.h"
#include "ui/editors/frmFarmEditFarmTab.h"
#include "ui/editors/frmFarmEditFields.h"
#include "ui/editors/frmFarmEditTracts.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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
        editor.farmTab->edtFarmName->setText("Changed");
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
        editor.farmTab->edtFarmName->setText("Ridge Farm");
        editor.cmdOK->click();
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_EQ(Globals::g_curPlan->GetPlanData().plan.farmName, "Ridge Farm");
}

// What the editor of a File > New shows when the planner goes from the Farm
// tab straight to the Fields tab and presses New Field.
struct NewPlanStart {
    std::vector<std::string> fieldRows;
    std::vector<std::string> tractRows;
    std::vector<std::string> messages;
    bool operator==(const NewPlanStart&) const = default;
};

void PrintTo(const NewPlanStart& start, std::ostream* os) {
    *os << "fields";
    for (const auto& row : start.fieldRows) *os << " [" << row << "]";
    *os << " tracts";
    for (const auto& row : start.tractRows) *os << " [" << row << "]";
    *os << " messages";
    for (const auto& text : start.messages) *os << " [" << text << "]";
}

// A second File > New in one run starts as the first did: the same tabs,
// the same default tract and a new field whose number goes on counting.
TEST_F(FarmEditLaunchTest, ASecondNewStartsAsTheFirst) {
    Globals::g_newFieldCount = 0;
    auto start = [&](NewPlanStart& seen) {
        WithEditor("mnuFileNew", [&](frmFarmEdit& editor) {
            const std::size_t shownBefore = m_dialogs.shown.size();
            editor.tabFarmEdit->setCurrentIndex(2);
            editor.fieldsTab->cmdAddField->click();
            for (int i = 0; i < editor.fieldsTab->lstFieldNames->count(); ++i)
                seen.fieldRows.push_back(editor.fieldsTab->lstFieldNames->item(i)->text().toStdString());
            editor.tabFarmEdit->setCurrentIndex(1);
            for (int i = 0; i < editor.tractsTab->lstTractNames->count(); ++i)
                seen.tractRows.push_back(editor.tractsTab->lstTractNames->item(i)->text().toStdString());
            for (std::size_t i = shownBefore; i < m_dialogs.shown.size(); ++i)
                seen.messages.push_back(m_dialogs.shown[i].text);
            // The plan is kept as made.
            editor.tabFarmEdit->setCurrentIndex(0);
            editor.cmdOK->click();
        });
    };
    NewPlanStart first;
    start(first);
    m_dialogs.Answer(MsgAnswer::No);  // "Save First?"
    Trigger("mnuFileClose");
    ASSERT_EQ(Globals::g_curPlan, nullptr);
    NewPlanStart second;
    start(second);
    for (std::string& row : second.fieldRows) {
        // The counter goes on: NewField1 and NewField2 are NewField3 and 4.
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{"NewField3", "NewField1"}, {"NewField4", "NewField2"}}) {
            if (row.ends_with(from)) row = row.substr(0, row.size() - from.size()) + to;
        }
    }
    EXPECT_EQ(second, first);
}

}  // namespace
