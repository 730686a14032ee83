/*
 * Opens the real editor dialogs from the main window's commands and from buttons inside those
 * editors, and inspects each dialog while it is shown modally. SetUp starts the window and
 * installs the default launcher for five editors. A modal dialog blocks in its own event loop, so
 * WhenShown queues a zero-delay timer before the triggering call. The timer fires inside that
 * loop, finds the active modal widget, runs the test's act and rejects the dialog if act left it
 * open, which lets the trigger return. The met flag records that a dialog was actually reached.
 */
#include "MainWindowFixture.h"
#include "platform/richtext/RichDocument.h"
#include "sources/ManureApp.h"
#include "ui/editors/frmAppNoteEdit.h"
#include "ui/editors/frmFarmEdit.h"
#include "ui/editors/frmFarmEditFarmTab.h"
#include "ui/editors/frmFarmEditTracts.h"
#include "ui/editors/frmNarrativeEdit.h"
#include "ui/editors/frmNutrientEdit.h"
#include "ui/editors/frmTractEvent.h"
#include "ui/main/ReportTabs.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using EditorLaunchers::Editor;

namespace {

// The main window with the program's own launchers: each command opens its
// real window, which `act` meets once it is shown modally.
class EditorDialogsLaunchTest : public frmTilvarTest {
protected:
    void SetUp() override {
        frmTilvarTest::SetUp();
        // StartUp has to succeed before the launchers are installed and the window is shown.
        ASSERT_TRUE(Window().StartUp());
        for (Editor editor : {Editor::FarmAndFields, Editor::NutrientApps, Editor::GlobalNotebook, Editor::Preferences,
                              Editor::SpecialCrops}) {
            Window().SetEditorLauncher(editor, EditorLaunchers::DefaultLauncher(editor));
        }
        Window().show();
    }

    // Meets the next modal window; closes it afterwards whatever `act` did.
    static void WhenShown(std::function<void(QDialog&)> act, bool* met) {
        // The zero-delay timer runs only once control reaches the modal dialog's event loop. The
        // met pointer refers to the caller's local flag, which the caller checks only after the
        // trigger returns.
        QTimer::singleShot(0, [act = std::move(act), met] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A failed assertion leaves only the lambda, so met stays false and the caller's check
            // reports the command or button.
            ASSERT_NE(dialog, nullptr);
            *met = true;
            act(*dialog);
            // Rejecting the dialog ends its modal loop, so Trigger or click returns even when act
            // closed nothing.
            if (dialog->isVisible()) dialog->done(QDialog::Rejected);
        });
    }
    void WithWindow(const char* command, std::function<void(QDialog&)> act) {
        bool met = false;
        // The timer must be queued before Trigger because Trigger does not return until the dialog
        // closes.
        WhenShown(std::move(act), &met);
        Trigger(command);
        EXPECT_TRUE(met) << command;
    }
    // Clicks the button of the open editor and meets the dialog it opens.
    static void Opens(QPushButton* button, const std::function<void(QDialog&)>& act) {
        // Works the same way for a button inside an open editor. The nested timer is queued while
        // the outer act runs and fires in the inner dialog's loop.
        bool met = false;
        WhenShown(act, &met);
        button->click();
        EXPECT_TRUE(met) << button->objectName().toStdString();
    }
};

// Each of the three commands must open a dialog with the paired title, and none of them may show a
// message.
TEST_F(EditorDialogsLaunchTest, TheEditMenuOpensTheNotebookPreferencesAndSpecialCrops) {
    const std::pair<const char*, const char*> commands[] = {
        {"mnuEditGlobalNotebook", "Edit Global Notebook"},
        {"mnuEditPrefs", "Edit User Preferences"},
        {"mnuEditSpecialCrops", "User Defined Crops"},
    };
    for (const auto& [command, title] : commands) {
        WithWindow(command, [title](QDialog& dialog) { EXPECT_EQ(dialog.windowTitle().toStdString(), title); });
    }
    // Preferences opens a freshly loaded dialog each time.
    WithWindow("mnuEditPrefs", [](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QLineEdit*>("edtPlannerName")->text(), "Dana Whitcombe");
    });
    EXPECT_TRUE(m_dialogs.shown.empty());
}

// New opens the farm editor, and its narrative button opens a nested narrative editor whose text
// is accepted before the farm editor's OK. The Farm Narrative tab then shows the heading "New Farm
// Narrative" followed by that text. Its first block is a centered paragraph of one bold 10-point
// run.
TEST_F(EditorDialogsLaunchTest, TheFarmNarrativeWrittenInTheFarmEditorHeadsTheFarmNarrativeTab) {
    WithWindow("mnuFileNew", [](QDialog& dialog) {
        auto& editor = dynamic_cast<frmFarmEdit&>(dialog);
        Opens(editor.farmTab->cmdFarmNarrative, [](QDialog& narrative) {
            auto& window = dynamic_cast<frmNarrativeEdit&>(narrative);
            window.tocNarrativeEdit->setPlainText("The farm lies along the creek.");
            window.cmdOk->click();
        });
        editor.cmdOK->click();
    });
    auto* tabs = Find<QTabWidget>("SSTabMain");
    tabs->setCurrentIndex(ReportTabs::kFarmNarrative);
    EXPECT_EQ(ReportText(ReportTabs::kFarmNarrative), "New Farm Narrative\nThe farm lies along the creek.");
    const RichText::Document document = Window().ReportWindow(ReportTabs::kFarmNarrative).Snapshot();
    ASSERT_FALSE(document.blocks.empty());
    const auto& heading = std::get<RichText::Paragraph>(document.blocks[0]);
    EXPECT_EQ(heading.alignment, RichText::Alignment::Center);
    ASSERT_EQ(heading.runs.size(), 1u);
    EXPECT_TRUE(heading.runs[0].format.bold);
    EXPECT_EQ(heading.runs[0].format.pointSize, 10);
    EXPECT_TRUE(m_dialogs.shown.empty());
}

TEST_F(EditorDialogsLaunchTest, TheFarmEditorsButtonsOpenTheNarrativeAndTractEventDialogs) {
    WithWindow("mnuFileNew", [](QDialog& dialog) {
        auto& editor = dynamic_cast<frmFarmEdit&>(dialog);
        // The first tract row is selected so that the tract events dialog opens on that tract.
        editor.tabFarmEdit->setCurrentIndex(1);
        ASSERT_GT(editor.tractsTab->lstTractNames->count(), 0);
        editor.tractsTab->lstTractNames->setCurrentRow(0);
        const std::string tract = editor.tractsTab->lstTractNames->item(0)->text().toStdString();
        // The tract name is captured by reference, which holds because Opens returns only after
        // the events dialog has closed.
        Opens(editor.tractsTab->cmdTractEvents, [&tract](QDialog& events) {
            EXPECT_EQ(events.windowTitle(), "Edit Tract Events");
            EXPECT_EQ(events.findChild<QComboBox*>("cboTract")->currentText().toStdString(), tract);
        });
        Opens(editor.tractsTab->cmdTractNarrative,
              [](QDialog& narrative) { EXPECT_EQ(narrative.windowTitle(), "Narrative Editor"); });
    });
}

TEST_F(EditorDialogsLaunchTest, TheNutrientEditorsNotesOpenTheApplicationNotes) {
    // The new farm is accepted first so that a plan exists before the nutrient editor opens.
    WithWindow("mnuFileNew", [](QDialog& dialog) { dynamic_cast<frmFarmEdit&>(dialog).cmdOK->click(); });
    CManureApp app;
    WithWindow("mnuEditNutrientApps", [&app](QDialog& dialog) {
        // EditAppNotes is called directly with a local CManureApp and the open editor as parent.
        // The notes dialog's Copy and then OK leave exactly one note on that app.
        ASSERT_TRUE(frmNutrientEdit::EditAppNotes);
        bool met = false;
        WhenShown(
            [](QDialog& notes) {
                EXPECT_EQ(notes.windowTitle(), "Application Notes");
                notes.findChild<QPushButton*>("cmdCopy")->click();
                notes.findChild<QPushButton*>("cmdOk")->click();
            },
            &met);
        frmNutrientEdit::EditAppNotes(&app, &dialog);
        EXPECT_TRUE(met);
    });
    EXPECT_EQ(app.GetNotes().size(), 1u);
}

}  // namespace
