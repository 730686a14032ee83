/*
 * Typed tests run the same note checks against manure, biosolid and commercial fertilizer
 * applications, each fixture holding one default-constructed application. Notes are added, edited
 * and removed by name, read back through GetNoteData, and replaced as a whole with SetNoteList or
 * a list from MakeNoteListCopy. Name matching is exact, a refused call leaves the list unchanged,
 * and stored names and texts lose their line breaks.
 */
#include "support/Failures.h"
#include "support/TestSupport.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "sources/BiosolidApp.h"
#include "sources/ComFertilizerApp.h"
#include "sources/ManureApp.h"

#include <gmock/gmock.h>

#include <functional>

using Globals::g_logFile;
using testing::ElementsAre;
using testsupport::RefusalOf;

namespace {

// The note operations are the same in the three application kinds.
template <class App>
class AppNotesTest : public testsupport::LoggedTest {
protected:
    // GetNoteData leaves both arrays untouched when there are no notes, so the arrays are returned
    // only when count is positive.
    std::vector<std::string> Names() const {
        std::vector<std::string> names, texts;
        std::int32_t count = 0;
        m_app.GetNoteData(names, texts, count);
        return count > 0 ? names : std::vector<std::string>{};
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> names, texts;
        std::int32_t count = 0;
        m_app.GetNoteData(names, texts, count);
        return count > 0 ? texts : std::vector<std::string>{};
    }
    // SetNoteList takes ownership of the pointers in the list it is given.
    static std::unique_ptr<CNote> Note(const std::string& name, const std::string& text) {
        auto note = std::make_unique<CNote>();
        note->SetNameAndText(name, text);
        return note;
    }

    App m_app;
};

using AppKinds = testing::Types<CManureApp, CBiosolidApp, CComFertilizerApp>;
TYPED_TEST_SUITE(AppNotesTest, AppKinds);

}  // namespace

// Matching is case-sensitive, so "timing" may stand beside "Timing" but a second "Timing" is
// refused. None of the three refusals changes either note.
TYPED_TEST(AppNotesTest, NamesAreUniqueExactlyAndRefusalsChangeNothing) {
    auto& app = this->m_app;
    app.AddNote("Timing", "before rain");
    app.AddNote("timing", "a second note");
    EXPECT_EQ(RefusalOf([&] { app.AddNote("Timing", "again"); }),
              "A note named Timing is already defined for this application.");
    EXPECT_EQ(RefusalOf([&] { app.RemoveNote("Rate"); }), "Rate is not defined for this application.");
    EXPECT_EQ(RefusalOf([&] { app.SetNoteText("Rate", "x"); }),
              "There is no note named Rate defined for this nutrient application.");
    EXPECT_THAT(this->Names(), ElementsAre("Timing", "timing"));
    EXPECT_THAT(this->Texts(), ElementsAre("before rain", "a second note"));
}

TYPED_TEST(AppNotesTest, NoteDataLeavesTheArraysAloneWithoutNotes) {
    std::vector<std::string> names{"kept"}, texts{"kept"};
    // count starts at -1 to show that it is reset to 0 even though the arrays are left alone.
    std::int32_t count = -1;
    this->m_app.GetNoteData(names, texts, count);
    EXPECT_EQ(count, 0);
    EXPECT_THAT(names, ElementsAre("kept"));
    EXPECT_THAT(texts, ElementsAre("kept"));
}

TYPED_TEST(AppNotesTest, RepeatedNamesActOnTheFirstNote) {
    auto& app = this->m_app;
    NoteList list;
    list.push_back(this->Note("Same", "one"));
    list.push_back(this->Note("Same", "two"));
    list.push_back(this->Note("Other", "three"));
    // SetNoteList accepts duplicate names that AddNote would refuse. SetNoteText and RemoveNote
    // then act only on the first match, so the second "Same" survives the removal.
    app.SetNoteList(std::move(list));
    app.SetNoteText("Same", "changed");
    EXPECT_THAT(this->Texts(), ElementsAre("changed", "two", "three"));
    app.RemoveNote("Same");
    EXPECT_THAT(this->Texts(), ElementsAre("two", "three"));
}

// The note editor's Cancel: a copy is kept and handed back.
TYPED_TEST(AppNotesTest, ACopiedListIsIndependentUntilItIsSetBack) {
    auto& app = this->m_app;
    app.AddNote("A", "a");
    app.AddNote("B", "b");
    // The copy owns its own notes, so editing it leaves the application's texts at "a" and "b".
    NoteList backup = app.MakeNoteListCopy();
    backup[0]->SetText("edited copy");
    EXPECT_THAT(this->Texts(), ElementsAre("a", "b"));

    app.RemoveNote("A");
    app.AddNote("C", "c");
    // Setting the copy back discards the later removal of A and the added C, and keeps the copy's
    // edited text.
    app.SetNoteList(std::move(backup));
    EXPECT_THAT(this->Names(), ElementsAre("A", "B"));
    EXPECT_THAT(this->Texts(), ElementsAre("edited copy", "b"));
}

TYPED_TEST(AppNotesTest, NotesStayOnOneLine) {
    // A bare line feed and a CR LF pair each become one space, so "first\r\nsecond" is stored as
    // "first second".
    this->m_app.AddNote("Two\nlines", "first\r\nsecond");
    EXPECT_THAT(this->Names(), ElementsAre("Two lines"));
    EXPECT_THAT(this->Texts(), ElementsAre("first second"));
    EXPECT_EQ(RefusalOf([&] { this->m_app.AddNoteObject(nullptr); }), "There is no note to add to the application.");
}
