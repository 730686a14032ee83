/*
 * Tests CLogFile through the shared g_logFile. It covers how a failure re-raised up a chain of
 * procedures is logged as one block per level and shown once, how the pending user message is
 * kept, replaced and popped, and what HandleError writes for its name-value pairs. It also covers
 * opening and closing the log. The fixture collects shown dialogs in m_dialogs and reads the log
 * back through LogLines.
 */
#include "support/TestSupport.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"

#include <gmock/gmock.h>

#include <regex>
#include <stdexcept>
#include <string>

using Globals::g_logFile;
using testing::ElementsAre;

namespace {

class LogFileTest : public testsupport::LoggedTest {};

// A block separator is 66 dashes and the line before a popped message is 64, and the exact line
// comparisons below depend on both lengths.
const std::string kBlockLine(66, '-');
const std::string kPopLine(64, '-');

// Three procedures below a user-action handler, each re-raising.
void Innermost(double value) {
    // The first Rethrow makes its sentence, with the number in it, the pending message and logs
    // the value pair; the callers' sentences are logged but do not replace it, as the shown text
    // below proves.
    try {
        TextFormat::ToLong(value);  // fails with the runtime's "Overflow"
    } catch (...) {
        Rethrow("Test.Innermost", "There was a problem converting " + TextFormat::NumberToText(value),
                {"value", value});
    }
}
void Middle(double value) {
    try {
        Innermost(value);
    } catch (...) {
        // Middle's sentence is never shown, because the innermost one is already pending by the
        // time it rethrows.
        Rethrow("Test.Middle", "There was a problem in the middle");
    }
}
void Outer(double value) {
    try {
        Middle(value);
    } catch (...) {
        Rethrow("Test.Outer", "There was a problem outside");
    }
}
// The top of the chain, standing for a button handler: it logs its own block and then pops the
// pending message in a critical box.
void cmdGo_Click(double value) {
    try {
        Outer(value);
    } catch (...) {
        ReportAndPop("frmTest.cmdGo_Click", "There was a problem with the button", true);
    }
}

// Log lines from LogMsg and PopUserMessage begin with an hh:mm:ss time; this checks the time is
// there and removes it so the rest can be compared exactly.
std::string StripTime(const std::string& line) {
    static const std::regex time(R"(^\d\d:\d\d:\d\d: )");
    EXPECT_TRUE(std::regex_search(line, time)) << line;
    return std::regex_replace(line, time, "");
}

}  // namespace

// 1e12 overflows the long conversion. Each of the four levels writes a separator and its "error =
// Overflow" line, and only the innermost adds its value pair, giving nine lines. The two
// time-stamped pop lines make eleven. The shown text joins the innermost sentence and the runtime
// description, and nothing stays pending.
TEST_F(LogFileTest, FailureThreeCallsBelowHandlerLogsOneBlockPerLevelAndPopsInnermostSentence) {
    cmdGo_Click(1e12);

    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 9),
                ElementsAre(kBlockLine, "Test.Innermost error = Overflow", "value = 1000000000000", kBlockLine,
                            "Test.Middle error = Overflow", kBlockLine, "Test.Outer error = Overflow", kBlockLine,
                            "frmTest.cmdGo_Click error = Overflow"));
    EXPECT_EQ(StripTime(lines[9]), kPopLine);
    EXPECT_EQ(StripTime(lines[10]),
              "frmTest.cmdGo_Click: Pop Message = There was a problem converting 1000000000000: Overflow");

    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "There was a problem converting 1000000000000: Overflow");
    EXPECT_EQ(m_dialogs.shown[0].title, "Critical Error");
    EXPECT_EQ(m_dialogs.shown[0].icon, MsgIcon::Critical);
    EXPECT_FALSE(g_logFile.IsMessagePending());
}

// A raised description becomes the pending message by itself, without a sentence in front, and the
// Rethrow keeps it, so the pop shows it alone; a pop with false uses the title Error and an
// exclamation icon.
TEST_F(LogFileTest, RaisedDescriptionIsShownAloneBecauseItWasPendingFirst) {
    try {
        try {
            g_logFile.RaiseRunTimeError("Test.Find", "Tract T9 was not found.");
        } catch (...) {
            Rethrow("Test.Find", "There was a problem finding tract T9");
        }
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Number(), ErrorNumber::kProgramError);
        EXPECT_EQ(e.Source(), "Test.Find");
        EXPECT_EQ(e.Description(), "Tract T9 was not found.");
    }
    g_logFile.PopUserMessage("frmTest.cmdFind_Click", false);
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "Tract T9 was not found.");
    EXPECT_EQ(m_dialogs.shown[0].title, "Error");
    EXPECT_EQ(m_dialogs.shown[0].icon, MsgIcon::Exclamation);
}

// A pair is written only when both its name and its value are present, so the lone "season" is
// dropped; booleans print as True and division by zero as Infinity.
TEST_F(LogFileTest, HandleErrorWritesOneLinePerCompletePair) {
    g_logFile.HandleError("Test.NoPairs", "bad", "user", false);
    g_logFile.HandleError("Test.ThreeItems", "bad", "user", false, {"year", 2006, "season"});
    g_logFile.HandleError("Test.Kinds", "bad", "user", false,
                          {"flag", true, "rate", 2.5, "name", "Lagoon", "ratio", 1.0 / 0.0});
    EXPECT_THAT(LogLines(),
                ElementsAre(kBlockLine, "Test.NoPairs error = bad", kBlockLine, "Test.ThreeItems error = bad",
                            "year = 2006", kBlockLine, "Test.Kinds error = bad", "flag = True", "rate = 2.5",
                            "name = Lagoon", "ratio = Infinity"));
    // The first sentence stays pending; an empty one leaves ": " and the description.
    EXPECT_EQ(g_logFile.UserMessage(), "user: bad");
}

// With nothing pending, each pop shows and logs the same fallback text after its own dash line, so
// two pops give four log lines.
TEST_F(LogFileTest, PopWithNothingPendingShowsInternalErrorEachTime) {
    g_logFile.PopUserMessage("Test.A", false);
    g_logFile.PopUserMessage("Test.B", true);
    ASSERT_EQ(m_dialogs.shown.size(), 2u);
    EXPECT_EQ(m_dialogs.shown[0].text, "An internal error occurred.");
    EXPECT_EQ(m_dialogs.shown[1].text, "An internal error occurred.");
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(StripTime(lines[1]), "Test.A: Pop Message = An internal error occurred.");
    EXPECT_EQ(StripTime(lines[3]), "Test.B: Pop Message = An internal error occurred.");
}

// An empty message still counts as pending, so "later" is ignored and the pop shows empty text.
TEST_F(LogFileTest, EmptyMessageCountsAsPending) {
    g_logFile.SetUserMessage("");
    g_logFile.SetUserMessage("later");
    g_logFile.PopUserMessage("Test.A", false);
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "");
}

TEST_F(LogFileTest, EmptyUserSentenceLeavesColonAndDescription) {
    g_logFile.HandleError("Test.A", "Overflow", "", false);
    EXPECT_EQ(g_logFile.UserMessage(), ": Overflow");
}

// BeginUserAction clears the left-over message, so the raised description becomes pending and is
// the one shown.
TEST_F(LogFileTest, BeginUserActionDropsMessageLeftByEarlierAction) {
    g_logFile.SetUserMessage("Left over from an earlier look-up");
    g_logFile.BeginUserAction();
    try {
        g_logFile.RaiseRunTimeError("Test.Save", "The disk is full.");
    } catch (...) {
        ReportAndPop("frmTest.cmdSave_Click", "There was a problem saving", false);
    }
    ASSERT_EQ(m_dialogs.shown.size(), 1u);
    EXPECT_EQ(m_dialogs.shown[0].text, "The disk is full.");
}

// While a log is open, a second open is ignored: the name stays the first path, the second file is
// never made, and writes go to the first.
TEST_F(LogFileTest, SecondOpenKeepsWritingToFirstFile) {
    const auto second = m_dir.File("Other.log");
    g_logFile.OpenLogFile(second);
    g_logFile.LogMsg("hello");
    EXPECT_EQ(g_logFile.GetFileName(), m_logPath.string());
    EXPECT_FALSE(std::filesystem::exists(second));
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_EQ(StripTime(LogLines()[0]), "hello");
}

// After closing, the file name is empty and every write returns without raising or adding to the
// file.
TEST_F(LogFileTest, WritesAfterCloseAreSkippedSilently) {
    g_logFile.CloseLogFile();
    EXPECT_EQ(g_logFile.GetFileName(), "");
    EXPECT_NO_THROW(g_logFile.LogMsg("ignored"));
    EXPECT_NO_THROW(g_logFile.LogRunTimeError("Test.A", "ignored", {"a", 1}));
    EXPECT_NO_THROW(g_logFile.HandleError("Test.A", "ignored", "user", false, {"a", 1}));
    EXPECT_EQ(testsupport::ReadFileBytes(m_logPath), "");
    // The message still becomes pending while the log is closed.
    EXPECT_EQ(g_logFile.UserMessage(), "user: ignored");
}

// Reopening the same path truncates it, so the earlier run's text is gone.
TEST_F(LogFileTest, OpenEmptiesAnExistingLog) {
    g_logFile.LogMsg("first run");
    g_logFile.CloseLogFile();
    g_logFile.OpenLogFile(m_logPath.string());
    EXPECT_EQ(testsupport::ReadFileBytes(m_logPath), "");
}

// A fresh CLogFile in a folder that does not exist raises to the caller and stays closed.
TEST_F(LogFileTest, OpenInMissingFolderFailsToCaller) {
    CLogFile log;
    EXPECT_THROW(log.OpenLogFile(m_dir.File("no/such/folder/Tilvar.log")), RunTimeError);
    EXPECT_FALSE(log.IsOpen());
}

// The raise happens even with a message pending, but the earlier message is kept.
TEST_F(LogFileTest, RaiseRunTimeErrorRaisesAlsoWhenMessagePending) {
    g_logFile.SetUserMessage("first");
    EXPECT_THROW(g_logFile.RaiseRunTimeError("Test.A", "second"), RunTimeError);
    EXPECT_EQ(g_logFile.UserMessage(), "first");
}

// A failure raised without a description still names a reason, so a
// refusal built from it never ends in an empty text.
TEST(CurrentErrorDescription, AFailureWithoutADescriptionNamesItsKind) {
    // Runs the lambda and returns what CurrentErrorDescription gives inside the catch; "not
    // raised" marks a lambda that did not throw.
    const auto describe = [](auto raise) {
        try {
            raise();
        } catch (...) {
            return CurrentErrorDescription();
        }
        return std::string("not raised");
    };
    EXPECT_EQ(describe([] { throw RunTimeError(ErrorNumber::kTypeMismatch, "Src", ""); }), "Type mismatch");
    EXPECT_EQ(describe([] { throw RunTimeError(ErrorNumber::kProgramError, "Src", ""); }),
              "Application-defined or object-defined error");
    EXPECT_EQ(describe([] { throw RunTimeError(ErrorNumber::kDatabaseEngineError, "Src", ""); }),
              "The database engine reported an error.");
    EXPECT_EQ(describe([] { throw std::runtime_error(""); }), "Unknown error");
    EXPECT_EQ(describe([] { throw RunTimeError(ErrorNumber::kProgramError, "Src", "Bad file"); }), "Bad file");
}
