/*
 * Tests the in-memory report log, where AddLine stores a line plus any box or underline rows it
 * asks for and DumpRTF replays the log onto a report window. A parameterized suite checks each
 * decoration combination against both the stored lines and the window calls. Plain tests cover the
 * capacity set by Init, reads outside the log and blank lines. The error tests read the shared log
 * file's user message after a failing Init or DumpRTF.
 */
#include "core/MemLog.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what DumpRTF asks of a report window, one entry per call.
class RecordingTarget final : public IRichTextTarget {
public:
    // Each override appends a fixed string naming the call, so a test compares the whole sequence
    // of window calls as one vector.
    void SetBold(bool on) override { calls.push_back(on ? "bold on" : "bold off"); }
    void SetItalic(bool on) override { calls.push_back(on ? "italic on" : "italic off"); }
    void SetUnderline(bool on) override { calls.push_back(on ? "underline on" : "underline off"); }
    void LeftAlign() override { calls.push_back("left"); }
    void CenterAlign() override { calls.push_back("center"); }
    void WriteText(std::string_view text) override {
        // Throwing here lets a test check how a window failure reaches the caller of DumpRTF and
        // what user message it leaves.
        if (failOnWrite) throw RunTimeError(ErrorNumber::kProgramError, "Window", "the window is gone");
        calls.push_back("text " + std::string(text));
    }
    // WriteText entries carry the written text after a "text " prefix.
    std::vector<std::string> calls;
    bool failOnWrite = false;
};

// Every dumped line is expected to end with bold, italic and underline all turned off, whatever
// styles it turned on.
const std::vector<std::string> kStylesOff = {"bold off", "italic off", "underline off"};

std::vector<std::string> Lines(const CMemLog& log) {
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < log.GetNumLines(); ++i) lines.push_back(log.GetLine(i));
    return lines;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One parameter row: the text, its two decoration flags, the stored lines expected after AddLine
// and the window calls expected from DumpRTF.
struct AddLineCase {
    const char* name;
    std::string text;
    bool underline;
    bool boxed;
    std::vector<std::string> lines;
    std::vector<std::string> dump;
};

void PrintTo(const AddLineCase& c, std::ostream* os) { *os << c.name; }

class AddLineTest : public ::testing::TestWithParam<AddLineCase> {};

TEST_P(AddLineTest, StoresDecorationAndDumpsOnlyTheStyledText) {
    const AddLineCase& c = GetParam();
    CMemLog log;
    log.Init(1000);
    log.AddLine(c.text, c.underline, c.boxed);
    EXPECT_EQ(Lines(log), c.lines);

    RecordingTarget window;
    // The box and underline rows stay in the log but are not sent to the window. Only the text
    // line is sent, with bold for boxed or italic for underlined, and underline on in both cases.
    log.DumpRTF(window);
    EXPECT_EQ(window.calls, c.dump);
}

// A box row has one more star than the text has characters, and an underline row has as many
// dashes as the text. For example, "Step 1" has six characters and gets seven stars, while "Größe"
// has five and gets six. When both are asked, the dash row sits inside the box.
INSTANTIATE_TEST_SUITE_P(
    CMemLog, AddLineTest,
    ::testing::Values(AddLineCase{"Boxed",
                                  "Step 1",
                                  false,
                                  true,
                                  {"*******", "Step 1", "*******"},
                                  Concat({"bold on", "underline on", "text Step 1\r\n"}, kStylesOff)},
                      AddLineCase{"Underlined",
                                  "Inputs",
                                  true,
                                  false,
                                  {"Inputs", "------"},
                                  Concat({"italic on", "underline on", "text Inputs\r\n"}, kStylesOff)},
                      AddLineCase{"BoxedAndUnderlined",
                                  "Result",
                                  true,
                                  true,
                                  {"*******", "Result", "------", "*******"},
                                  Concat({"bold on", "underline on", "text Result\r\n"}, kStylesOff)},
                      AddLineCase{"Plain",
                                  "Soil loss = 3.2",
                                  false,
                                  false,
                                  {"Soil loss = 3.2"},
                                  Concat({"text Soil loss = 3.2\r\n"}, kStylesOff)},
                      // Decoration counts characters, not bytes.
                      AddLineCase{"NonAscii",
                                  "Größe",
                                  false,
                                  true,
                                  {"******", "Größe", "******"},
                                  Concat({"bold on", "underline on", "text Größe\r\n"}, kStylesOff)}),
    [](const auto& info) { return std::string(info.param.name); });

// Init(2) keeps one line more than the number given. Of four plain adds, the first three remain
// and later ones are dropped rather than pushing earlier ones out.
TEST(CMemLog, InitTwoKeepsThreeLines) {
    CMemLog log;
    log.Init(2);
    for (const char* text : {"a", "b", "c", "d"}) log.AddLine(text, false, false);
    EXPECT_EQ(log.GetNumLines(), 3);
    EXPECT_EQ(Lines(log), (std::vector<std::string>{"a", "b", "c"}));

    // A boxed heading that does not fit loses its last lines only.
    log.Init(1);
    // Init(1) leaves room for two lines, so of the three rows a boxed heading produces only the
    // top star row and the text are kept.
    log.AddLine("Step 2", false, true);
    EXPECT_EQ(Lines(log), (std::vector<std::string>{"*******", "Step 2"}));
}

TEST(CMemLog, LinesBeforeInitAreDroppedAndInitEmptiesTheLog) {
    CMemLog log;
    log.AddLine("too early", false, false);
    EXPECT_EQ(log.GetNumLines(), 0);
    log.Init(10);
    log.AddLine("x", false, false);
    log.BlankLine();
    EXPECT_EQ(log.GetNumLines(), 2);
    log.Init(10);
    EXPECT_EQ(log.GetNumLines(), 0);
    EXPECT_EQ(log.GetLine(0), "");
}

// Indices are zero-based, and both one past the last line and a negative index give an empty
// string.
TEST(CMemLog, GetLineOutsideTheLogIsEmpty) {
    CMemLog log;
    log.Init(5);
    log.AddLine("one", false, false);
    log.AddLine("two", false, false);
    EXPECT_EQ(log.GetLine(1), "two");
    EXPECT_EQ(log.GetLine(2), "");
    EXPECT_EQ(log.GetLine(-1), "");
}

// A blank line gets no style calls before it, only the CR LF ending and the closing style resets.
TEST(CMemLog, BlankLineIsWrittenAsAnEmptyPlainLine) {
    CMemLog log;
    log.Init(5);
    log.BlankLine();
    RecordingTarget window;
    log.DumpRTF(window);
    EXPECT_EQ(window.calls, Concat({"text \r\n"}, kStylesOff));
}

class CMemLogErrors : public testsupport::LoggedTest {};

TEST_F(CMemLogErrors, NegativeCapacityFailsWithItsSentence) {
    CMemLog log;
    EXPECT_THROW(log.Init(-1), RunTimeError);
    // The user message joins a sentence naming the failed action to the error description with ":
    // ".
    EXPECT_EQ(Globals::g_logFile.UserMessage(), "Failed initializing memory log: Subscript out of range");
}

TEST_F(CMemLogErrors, AFailingWindowSurfacesThroughDumpRTF) {
    CMemLog log;
    log.Init(5);
    log.AddLine("Step 1", false, true);
    RecordingTarget window;
    window.failOnWrite = true;
    try {
        // The window's error is expected back with its source replaced by CMemLog.DumpRTF and its
        // description unchanged.
        log.DumpRTF(window);
        FAIL() << "DumpRTF did not fail";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Source(), "CMemLog.DumpRTF");
        EXPECT_EQ(e.Description(), "the window is gone");
    }
    EXPECT_EQ(Globals::g_logFile.UserMessage(), "Failed displaying a memory log in RTF format: the window is gone");
}

}  // namespace
