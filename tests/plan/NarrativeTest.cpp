/*
 * Checks the narrative store and its text section: ids map to RTF texts in the global list
 * g_narratives, the section is written to a file and read back, and bad input fails with a user
 * message. SaveSection writes whatever g_narratives holds at that moment. LoadSection fills a
 * fresh list and leaves g_narratives alone, so a test can compare what went out with what came
 * back. Failures show up as a RunTimeError and as the log's user message, which is reset just
 * before the call under test.
 */
#include "support/RecordFiles.h"

#include "PlanStateTest.h"

#include "core/RunTimeError.h"
#include "core/TextFiles.h"
#include "plan/Narrative.h"
#include "plan/PlanFile.h"

#include <gmock/gmock.h>

using Globals::g_logFile;
using Globals::g_narratives;

namespace {

class NarrativeTest : public PlanStateTest {
protected:
    // Writes g_narratives to a file and returns its path.
    std::string SaveSection() {
        // The same file name is the one TextWithABlockStopLineIsRefused checks is absent after a
        // refused save.
        const std::string path = m_dir.File("narratives.txt");
        testsupport::WriteTextFile(path, [](Globals::FileNumber fileNo) { Globals::SaveNarrativesToText(fileNo); });
        return path;
    }
    // Static and reads into a local list, so g_narratives keeps what was saved for comparison.
    static NarrativeList LoadSection(const std::string& path) {
        NarrativeList narratives;
        testsupport::ReadTextFile(
            path, [&](Globals::FileNumber fileNo) { Globals::LoadNarrativesFromText(fileNo, narratives); });
        return narratives;
    }
};

}  // namespace

TEST_F(NarrativeTest, TextsAreFoundByTheFirstNarrativeWithTheId) {
    // An id with no narrative, here -1 on an empty list, gives an empty text rather than failing.
    EXPECT_EQ(Globals::GetNarrativeText(-1), "");
    Globals::SetNarrativeText(3, "{\\rtf1 three}");
    EXPECT_EQ(g_narratives.size(), 1u);
    // Setting an id that already exists rewrites that narrative in place, so the list stays at one
    // entry.
    Globals::SetNarrativeText(3, "{\\rtf1 three again}");
    EXPECT_EQ(g_narratives.size(), 1u);
    EXPECT_EQ(Globals::GetNarrativeText(3), "{\\rtf1 three again}");
    EXPECT_EQ(Globals::GetNarrativeText(4), "");
    EXPECT_EQ(Globals::GetNarrativeText(-1), "");

    // Two narratives with one id: reads and writes reach only the first.
    auto second = std::make_unique<CNarrative>();
    second->SetData(3, "second");
    // Pushed directly because SetNarrativeText, as shown above, never adds a second narrative for
    // an existing id.
    g_narratives.push_back(std::move(second));
    Globals::SetNarrativeText(3, "changed");
    EXPECT_EQ(g_narratives[0]->GetNarrativeText(), "changed");
    EXPECT_EQ(g_narratives[1]->GetNarrativeText(), "second");
    EXPECT_EQ(Globals::GetNarrativeText(3), "changed");
}

TEST_F(NarrativeTest, SectionRecordsAndTheirTextsReadBack) {
    struct Case {
        std::string text;
        std::string readBack;
    };
    const Case cases[] = {
        {"{\\rtf1 one line}", "{\\rtf1 one line}"},
        // Inner blank lines and lines beginning with "#" belong to the text.
        {"{\\rtf1\r\n\r\n# not a comment\\par\r\n}", "{\\rtf1\r\n\r\n# not a comment\\par\r\n}"},
        // Blanks around the text go; line feeds alone come back as CR LF.
        {"   {\\rtf1 a\\par\n b}   ", "{\\rtf1 a\\par\r\n b}"},
        {"{\\rtf1 ends with a line break}\r\n", "{\\rtf1 ends with a line break}\r\n"},
        {"", ""},
    };
    // Ids run 0 to 4 in case order, so after loading, entry i must carry id i and case i's
    // read-back text.
    std::int32_t id = 0;
    for (const Case& c : cases) Globals::SetNarrativeText(id++, c.text);
    const std::string path = SaveSection();

    const auto lines = testsupport::ReadCrlfLines(path);
    // At least 11 lines are required before slicing the first 11, so a short file fails here
    // instead of reading past the end.
    ASSERT_GE(lines.size(), 11u);
    EXPECT_THAT(
        std::vector<std::string>(lines.begin(), lines.begin() + 11),
        testing::ElementsAre(std::string(29, '#'), "# Narrative Section", std::string(29, '#'), "NumNarratives: 5",
                             std::string(26, '#'), "# Narrative Record", std::string(26, '#'), "version: 1",
                             "NarrativeId: 0", "RTF: ", "<<< BLOCK START >>>"));

    const NarrativeList narratives = LoadSection(path);
    ASSERT_EQ(narratives.size(), std::size(cases));
    for (std::size_t i = 0; i < narratives.size(); ++i) {
        EXPECT_EQ(narratives[i]->GetId(), static_cast<std::int32_t>(i));
        EXPECT_EQ(narratives[i]->GetNarrativeText(), cases[i].readBack) << i;
    }
}

TEST_F(NarrativeTest, NoNarrativesWriteACountOfZero) {
    const std::string path = SaveSection();
    // With an empty list the count line is the last line of the file, and loading it gives an
    // empty list.
    EXPECT_EQ(testsupport::ReadCrlfLines(path).back(), "NumNarratives: 0");
    EXPECT_TRUE(LoadSection(path).empty());
}

TEST_F(NarrativeTest, TextWithABlockStopLineIsRefused) {
    Globals::SetNarrativeText(0, "{\\rtf1\r\n <<< BLOCK STOP >>> \r\n}");
    g_logFile.ResetUserMessage();
    EXPECT_THROW(SaveSection(), RunTimeError);
    EXPECT_EQ(g_logFile.UserMessage(), "The text cannot be saved: one of its lines reads <<< BLOCK STOP >>>.");
    // A refused save leaves no file behind.
    EXPECT_FALSE(Globals::FileExists(m_dir.File("narratives.txt")));
}

TEST_F(NarrativeTest, ASectionCutShortLeavesTheListAsItWas) {
    Globals::SetNarrativeText(0, "{\\rtf1 first}");
    Globals::SetNarrativeText(1, "{\\rtf1 second\r\nline}");
    std::string bytes = testsupport::ReadFileBytes(SaveSection());
    const std::string path = m_dir.File("cut.txt");

    const std::pair<std::string, std::string> cuts[] = {
        // Inside the last text: the block has no stop marker.
        {"line", "The file ends inside the text of narrative 1."},
        // Before the second record's values.
        {"# Narrative Record\r\n##########################\r\nversion: 1\r\nNarrativeId: 1",
         "Found no field delimeter in data line: "},
    };
    for (const auto& [marker, message] : cuts) {
        // Keeps the bytes up to two characters past the last occurrence of the marker; for "line"
        // the file then ends partway through narrative 1's last text line.
        testsupport::WriteFileBytes(path, bytes.substr(0, bytes.rfind(marker) + 2));
        NarrativeList narratives;
        // The list starts with one entry, so the size check shows a failed load neither clears it
        // nor appends the records it read before failing.
        narratives.push_back(std::make_unique<CNarrative>());
        g_logFile.ResetUserMessage();
        const Globals::CInputTextFile file(path);
        EXPECT_THROW(Globals::LoadNarrativesFromText(file.Number(), narratives), RunTimeError) << marker;
        EXPECT_EQ(narratives.size(), 1u);
        EXPECT_EQ(g_logFile.UserMessage(), message);
    }
}
