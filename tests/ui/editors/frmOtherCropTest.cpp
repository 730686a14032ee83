/*
 * Tests the user-defined crop dialog over the shared crop list loaded from its file. Each test
 * opens a fresh dialog with Open and drives its boxes and buttons through the EditorDialogTest
 * helpers. It then checks the list rows, the edit boxes, the recorded message boxes, and what
 * FileCrops reads back from disk. Add and Remove change the shared list, OK writes it to the file,
 * and Cancel or the title-bar close, confirmed by a queued answer, restore the list.
 */
#include "EditorDialogTest.h"

#include "core/SharedState.h"
#include "refdata/UserCropsFile.h"
#include "ui/editors/frmOtherCrop.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The dialog over the sample user crops ("Peppers, bell" in bushels at 0.25,
// "Pumpkins" in tons at 1.5).
class OtherCropTest : public EditorDialogTest<frmOtherCrop> {
protected:
    void SetUp() override {
        EditorDialogTest::SetUp();
        // Reloads the shared crop list from its file, so the dialog starts from the two sample
        // crops the file holds.
        Globals::g_userCrops->LoadFromFile();
    }
    frmOtherCrop& Open() {
        // The dialog edits the shared list by reference, so tests can see its effect through
        // Globals::g_userCrops as well as through the widgets.
        m_window = std::make_unique<frmOtherCrop>(*Globals::g_userCrops);
        m_window->Form_Load();
        return *m_window;
    }
    static std::vector<std::string> FileCrops() {
        CUserCropsFile file;
        file.LoadFromFile();
        std::vector<std::string> names;
        std::int32_t count = 0;
        // The number of valid names comes back in count, apart from the vector, so the vector is
        // cut to count before it is compared.
        file.GetUserDefinedCrops(names, count);
        names.resize(static_cast<std::size_t>(count));
        return names;
    }
    // Fills all three inputs in the order name, units, multiplier; every add case passes all
    // three, so no value is carried over from an earlier case.
    void Enter(const std::string& name, const std::string& units, const std::string& mult) const {
        Type("edtCropName", name);
        Type("edtUnits", units);
        Type("edtPRemMult", mult);
    }
};

TEST_F(OtherCropTest, ShowsTheFirstCrop) {
    frmOtherCrop& window = Open();
    EXPECT_EQ(window.windowTitle().toStdString(), "User Defined Crops");
    EXPECT_THAT(Rows("lstCropNames"), ElementsAre("Peppers, bell", "Pumpkins"));
    EXPECT_EQ(TextOf("edtCropName"), "Peppers, bell");
    EXPECT_EQ(TextOf("edtUnits"), "bushels");
    EXPECT_EQ(TextOf("edtPRemMult"), "0.25");
    // Selecting the second row loads that crop into the boxes: Pumpkins, with its multiplier of
    // 1.5.
    Select("lstCropNames", 1);
    EXPECT_EQ(TextOf("edtPRemMult"), "1.5");
}

TEST_F(OtherCropTest, InputsAreCheckedAndADuplicateIsRefused) {
    Open();
    struct Case {
        const char *name, *units, *mult, *message;
    };
    // One refusal per input rule: a name that is blank once trimmed, empty units, a negative or
    // non-numeric multiplier, and a name already in the list.
    const Case cases[] = {
        {" ", "tons", "1", "A crop name must be entered."},
        {"Squash", "", "1", "Yield units must be entered."},
        {"Squash", "tons", "-1", "P2O5 removal multiplier must be a number >= 0"},
        {"Squash", "tons", "much", "P2O5 removal multiplier must be a number >= 0"},
        {"Pumpkins", "tons", "2", "Pumpkins is already defined - it cannot be added again."},
    };
    for (const Case& c : cases) {
        // Cleared each round so that the size check sees only the message from this click.
        m_dialogs.shown.clear();
        Enter(c.name, c.units, c.mult);
        Click("cmdAdd");
        ASSERT_EQ(m_dialogs.shown.size(), 1u) << c.message;
        // Matched on the ending only, so the check holds whatever text comes before the message.
        EXPECT_THAT(m_dialogs.shown[0].text, testing::EndsWith(c.message));
    }
    // None of the refused adds reached the list.
    EXPECT_THAT(Rows("lstCropNames"), ElementsAre("Peppers, bell", "Pumpkins"));
}

TEST_F(OtherCropTest, AddThenOkWritesTheFileAndAddThenCancelDropsTheCrop) {
    Open();
    Enter("Squash", "tons", "0");
    Click("cmdAdd");
    EXPECT_THAT(Rows("lstCropNames"), ElementsAre("Peppers, bell", "Pumpkins", "Squash"));
    // After an add, the boxes go back to the first crop rather than to the one just added.
    EXPECT_EQ(TextOf("edtCropName"), "Peppers, bell");
    // Queues Yes for the cancel confirmation, so Cancel drops the added Squash from the shared
    // list and the file stays as it was.
    m_dialogs.Answer(MsgAnswer::Yes);
    Click("cmdCancel");
    EXPECT_EQ(m_dialogs.asked.at(0).text, kCancelQuestion);
    EXPECT_FALSE(Globals::g_userCrops->IsUserDefined("Squash"));
    EXPECT_THAT(FileCrops(), ElementsAre("Peppers, bell", "Pumpkins"));

    // A new dialog replaces the first; the shared list no longer holds Squash, so it can be added
    // again.
    Open();
    Enter("Squash", "tons", "2.50");
    Click("cmdAdd");
    Click("cmdOk");
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_THAT(FileCrops(), ElementsAre("Peppers, bell", "Pumpkins", "Squash"));
    // The entry is tab-separated and the typed 2.50 is stored as 2.5, so the file holds the number
    // rather than the typed text.
    EXPECT_THAT(testsupport::ReadFileBytes(Globals::DataFilePath("UserCrops2.txt")),
                testing::HasSubstr("Squash\ttons\t2.5"));
}

TEST_F(OtherCropTest, RemoveShowsTheFirstRemainingCropAndAnEmptyListAsksForOne) {
    Open();
    Select("lstCropNames", 0);
    Click("cmdRemove");
    EXPECT_THAT(Rows("lstCropNames"), ElementsAre("Pumpkins"));
    EXPECT_EQ(TextOf("edtCropName"), "Pumpkins");
    // Removing the last crop leaves the list empty; one more Remove shows a message and asks
    // nothing.
    Click("cmdRemove");
    EXPECT_THAT(Rows("lstCropNames"), IsEmpty());
    Click("cmdRemove");
    EXPECT_THAT(Messages(), ElementsAre("A crop must be selected before you can remove it."));
    EXPECT_THAT(m_dialogs.asked, IsEmpty());
}

TEST_F(OtherCropTest, TheTitleBarCloseRunsCancel) {
    Open();
    ShowActive();
    Select("lstCropNames", 0);
    Click("cmdRemove");
    m_dialogs.Answer(MsgAnswer::Yes);
    // The title-bar close runs the cancel path, confirmed by the queued Yes, so the removed crop
    // is back in the shared list.
    m_window->close();
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_TRUE(Globals::g_userCrops->IsUserDefined("Peppers, bell"));
}

TEST_F(OtherCropTest, RealClicksAndKeysAddACrop) {
    Open();
    ShowActive();
    ClickRow("lstCropNames", 1);
    EXPECT_EQ(TextOf("edtCropName"), "Pumpkins");
    auto* name = Find<QLineEdit>("edtCropName");
    QTest::mouseClick(name, Qt::LeftButton);
    name->selectAll();
    QTest::keyClicks(name, "Gourds");
    // Alt+A presses Add through its mnemonic; the units are still tons from the selected Pumpkins
    // row, because only the name was retyped.
    PressMnemonic(Qt::Key_A);
    EXPECT_THAT(Rows("lstCropNames"), ElementsAre("Peppers, bell", "Pumpkins", "Gourds"));
    EXPECT_EQ(Globals::g_userCrops->GetUnits("Gourds"), "tons");
    ClickButton("cmdOk");
    EXPECT_THAT(FileCrops(), ElementsAre("Peppers, bell", "Pumpkins", "Gourds"));
}

}  // namespace
