/*
 * Tests the user preferences dialog over the shared preferences loaded from the sample file. Each
 * test opens a dialog with Open and edits it through the EditorDialogTest helpers. It then checks
 * the recorded messages, the dialog result, the bytes of the preferences file, and Saved, which
 * reads that file back through a fresh CPrefsFile. OK checks every number, then writes both the
 * file and the shared preferences. A refused OK, Cancel and the title-bar close leave both
 * unchanged.
 */
#include "EditorDialogTest.h"

#include "core/SharedState.h"
#include "refdata/PrefsFile.h"
#include "ui/editors/frmPrefsEdit.h"

#include <QCheckBox>
#include <QRadioButton>

#include <gmock/gmock.h>

#include <filesystem>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The dialog over the sample preferences (Dana Whitcombe, Brennock, 3 years,
// pH 6.2, M and M, maximum biosolid 5).
class PrefsEditTest : public EditorDialogTest<frmPrefsEdit> {
protected:
    frmPrefsEdit& Open() {
        m_window = std::make_unique<frmPrefsEdit>(*Globals::g_prefs);
        m_window->Form_Load();
        return *m_window;
    }
    static std::string PrefsFile() { return Globals::DataFilePath(CPrefsFile::kFileName); }
    static std::string FileBytes() { return testsupport::ReadFileBytes(PrefsFile()); }
    // The preferences as the file now holds them.
    static PrefsData Saved() {
        CPrefsFile file;
        file.LoadFromFile();
        // A fresh reader, so the values come from disk and not from the shared object.
        return file.GetAllPrefs();
    }
    static std::vector<std::string> Items(QComboBox* combo) {
        std::vector<std::string> items;
        for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
        return items;
    }
    // QAbstractButton covers both the radio buttons and the check boxes.
    bool Checked(const char* name) const { return Find<QAbstractButton>(name)->isChecked(); }
};

TEST_F(PrefsEditTest, ShowsThePreferences) {
    frmPrefsEdit& window = Open();
    EXPECT_EQ(window.windowTitle().toStdString(), "Edit User Preferences");
    EXPECT_EQ(TextOf("edtPlannerName"), "Dana Whitcombe");
    EXPECT_THAT(TextOf("edtPlannerAddress"), testing::StartsWith("Brennock County Soil and Water District"));
    EXPECT_EQ(TextOf("cboDefaultCounty"), "Brennock");
    EXPECT_THAT(Items(Find<QComboBox>("cboPastManure")), ElementsAre("Dairy/Beef", "Poultry", "Swine"));
    EXPECT_EQ(TextOf("cboPastManure"), "Dairy/Beef");
    EXPECT_EQ(TextOf("edtNumPlanYears"), "3");
    EXPECT_EQ(TextOf("edtMaxBiosolid"), "5");
    EXPECT_EQ(TextOf("edtSoilpH"), "6.2");
    EXPECT_EQ(TextOf("cboPlevel"), "M");
    // cboKlevel holds ten items.
    EXPECT_EQ(Find<QComboBox>("cboKlevel")->count(), 10);
    EXPECT_TRUE(Checked("optCornNoTill"));
    EXPECT_TRUE(Checked("optSmallGrainTilled"));
    EXPECT_TRUE(Checked("optAlfalfaTilled"));
    EXPECT_TRUE(Checked("optGrassNoTill"));
    EXPECT_TRUE(Checked("optOtherTilled"));
    EXPECT_TRUE(Checked("chkShowSoils"));
    EXPECT_FALSE(Checked("chkShowNarratives"));
    EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(PrefsEditTest, ABlankNameIsRefusedAndTheFileIsUnchanged) {
    // A byte snapshot of the file, taken to show that the refused OK wrote nothing.
    const std::string before = FileBytes();
    Open();
    ShowActive();
    Type("edtPlannerName", "   ");
    Click("cmdOk");
    EXPECT_THAT(Messages(), ElementsAre("The planner name cannot be blank."));
    EXPECT_EQ(m_dialogs.shown[0].title, "Error");
    EXPECT_TRUE(m_window->isVisible());
    // After the refusal, focus goes back to the name box and the dialog stays open.
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("edtPlannerName"));
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(Globals::g_prefs->GetAllPrefs().plannerName, "Dana Whitcombe");
}

TEST_F(PrefsEditTest, NumbersAreCheckedAndPlanYearsRoundHalvesToEven) {
    struct Case {
        const char* box;
        const char* text;
        const char* message;  // empty: accepted
    };
    // Cases run in order and each accepted case saves: the biosolid value 0 is kept, and plan
    // years 2.5 is stored as 2.
    const Case cases[] = {
        {"edtSoilpH", "0", "Default soil pH must be a number greater than zero."},
        {"edtSoilpH", "x", "Default soil pH must be a number greater than zero."},
        {"edtMaxBiosolid", "-1", "The maximum biosolid must be a number greater than or equal zero."},
        {"edtMaxBiosolid", "0", ""},
        {"edtNumPlanYears", "0", "Plan years must be a number greater than zero."},
        {"edtNumPlanYears", "2.5", ""},
    };
    for (const Case& c : cases) {
        // Each case opens a new dialog from the shared preferences, which the accepted cases have
        // already updated.
        m_dialogs.shown.clear();
        Open();
        Type(c.box, c.text);
        Click("cmdOk");
        // An empty message marks a case that should be accepted.
        if (*c.message == '\0') {
            EXPECT_THAT(Messages(), IsEmpty()) << c.box << " " << c.text;
            EXPECT_EQ(m_window->result(), QDialog::Accepted);
        } else {
            EXPECT_THAT(Messages(), ElementsAre(c.message)) << c.box << " " << c.text;
        }
    }
    EXPECT_EQ(Saved().maxBiosolid, 0.0);
    // 2.5 is halfway between 2 and 3 and goes to the even 2.
    EXPECT_EQ(Saved().planLength, 2);
    Open();
    Type("edtNumPlanYears", "3.5");
    Click("cmdOk");
    // 3.5 goes to the even 4, so halves do not simply round down.
    EXPECT_EQ(Saved().planLength, 4);
}

TEST_F(PrefsEditTest, OkWritesTheFileEvenWhenNothingChanged) {
    // With the file deleted, OK must write it even though nothing was edited, using the
    // preferences already loaded.
    std::filesystem::remove(PrefsFile());
    Open();
    Click("cmdOk");
    EXPECT_TRUE(std::filesystem::exists(PrefsFile()));
    EXPECT_EQ(Saved().plannerName, "Dana Whitcombe");
    EXPECT_EQ(Saved().cornTillage, "No Till");
}

TEST_F(PrefsEditTest, CancelAndTheTitleBarCloseWriteNothing) {
    const std::string before = FileBytes();
    Open();
    ShowActive();
    Type("edtPlannerName", "Someone Else");
    // Queues No for the close confirmation, so the dialog stays open; the next answer, Yes, lets
    // Cancel close it.
    m_dialogs.Answer(MsgAnswer::No);
    m_window->close();
    EXPECT_TRUE(m_window->isVisible());
    m_dialogs.Answer(MsgAnswer::Yes);
    Click("cmdCancel");
    // The second question is the cancel confirmation; the first came from the title-bar close.
    EXPECT_EQ(m_dialogs.asked.at(1).text, kCancelQuestion);
    EXPECT_EQ(m_window->result(), QDialog::Rejected);
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(Globals::g_prefs->GetAllPrefs().plannerName, "Dana Whitcombe");
}

TEST_F(PrefsEditTest, RealClicksAndKeysChangeThePreferences) {
    Open();
    ShowActive();
    QTest::mouseClick(Find<QRadioButton>("optCornTilled"), Qt::LeftButton);
    QTest::mouseClick(Find<QCheckBox>("chkShowNarratives"), Qt::LeftButton);
    auto* name = Find<QLineEdit>("edtPlannerName");
    QTest::mouseClick(name, Qt::LeftButton);
    name->selectAll();
    QTest::keyClicks(name, "Robin Ashgrove");
    // Return presses the default button, so the edits are accepted and saved.
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    const PrefsData saved = Saved();
    EXPECT_EQ(saved.plannerName, "Robin Ashgrove");
    EXPECT_EQ(saved.cornTillage, "Tilled");
    EXPECT_TRUE(saved.showNarratives);
    EXPECT_EQ(Globals::g_prefs->GetAllPrefs().plannerName, "Robin Ashgrove");
}

}  // namespace
