/*
 * Tests the numbered text-file layer. Opening a path gives a FileNumber that read and write calls
 * take until CloseTextFile, AbandonTextFile or a commit frees it. Reading splits at any line-end
 * form, skips blank and comment lines, returns what follows the first colon, and accepts UTF-8 or
 * Windows-1252 bytes. Writing produces UTF-8 lines ending in CR LF in a temporary file beside the
 * target, which replaces the target only when committed. COutputTextFile and CInputTextFile bind a
 * number to a scope so that an exception abandons or closes the file. The fixture's folder also
 * holds the log, and the folder counts below include it.
 */
#include "support/FullDisk.h"
#include "support/TestSupport.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace Globals;
using testing::ElementsAre;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

class TextFilesTest : public testsupport::LoggedTest {
protected:
    // Every call writes input.txt in the fixture folder, so each test supplies the file contents
    // directly.
    FileNumber OpenWith(const std::string& bytes) {
        const auto path = m_dir.File("input.txt");
        WriteFileBytes(path, bytes);
        return OpenFileForInput(path);
    }
};

TEST_F(TextFilesTest, ValueLinesYieldTrimmedTextAfterFirstColon) {
    // Only the first colon splits the line, so later colons stay in the value, and surrounding
    // spaces are trimmed. An empty label or an empty value is allowed.
    EXPECT_EQ(ExtractFieldValueFromLine("Label: a:b ", ':'), "a:b");
    EXPECT_EQ(ExtractFieldValueFromLine(": a:b ", ':'), "a:b");
    EXPECT_EQ(ExtractFieldValueFromLine("Label:", ':'), "");
    EXPECT_EQ(ExtractFieldValueFromLine("ExpriationDate: 5/1/2010", ':'), "5/1/2010");
}

TEST_F(TextFilesTest, LineWithoutColonFails) {
    try {
        ExtractFieldValueFromLine("no delimiter here", ':');
        FAIL();
    } catch (const RunTimeError& e) {
        // The source is given as Globals.ExtractFieldValueFromLine, and the user message is the
        // description alone.
        EXPECT_EQ(e.Description(), "Found no field delimeter in data line: no delimiter here");
        EXPECT_EQ(e.Source(), "Globals.ExtractFieldValueFromLine");
    }
    EXPECT_EQ(g_logFile.UserMessage(), "Found no field delimeter in data line: no delimiter here");
}

TEST_F(TextFilesTest, DataLinesSkipBlanksAndComments) {
    // Lines starting with # and lines of spaces only are skipped, but a line that has spaces
    // before its # is kept whole.
    const auto f = OpenWith("#####\r\n# Plan\r\n\r\n   \r\n   #x: kept\r\nName: Home Farm\r\n");
    EXPECT_EQ(GetNextDataLine(f), "   #x: kept");
    EXPECT_EQ(NextTextFileVal(f), "Home Farm");
    // At the end of the file an empty string comes back instead of an error.
    EXPECT_EQ(GetNextDataLine(f), "");
    CloseTextFile(f);
}

TEST_F(TextFilesTest, ReadingPastTheEndReportsMissingDelimiter) {
    const auto f = OpenWith("version: 3\r\n");
    EXPECT_EQ(NextTextFileVal(f), "3");
    // Past the last line the read sees an empty line and fails as a line without a delimiter.
    try {
        NextTextFileVal(f);
        FAIL();
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Source(), "Globals.NextTextFileVal");
    }
    EXPECT_EQ(g_logFile.UserMessage(), "Found no field delimeter in data line: ");
    CloseTextFile(f);
}

TEST_F(TextFilesTest, EveryLineEndFormReads) {
    // CR LF, LF and lone CR endings all read, and a last line with no ending still counts.
    for (const char* bytes : {"a: 1\r\nb: 2\r\n", "a: 1\nb: 2\n", "a: 1\rb: 2\r", "a: 1\r\nb: 2"}) {
        const auto f = OpenWith(bytes);
        EXPECT_EQ(NextTextFileVal(f), "1");
        EXPECT_EQ(NextTextFileVal(f), "2");
        EXPECT_TRUE(IsEndOfFile(f));
        CloseTextFile(f);
    }
}

TEST_F(TextFilesTest, LargeFilesReadEveryLineInOrder) {
    // A byte-order mark, every line end form and lines of every length.
    const char* ends[] = {"\r\n", "\n", "\r"};
    std::string bytes = "\xEF\xBB\xBF";
    const int count = 30000;
    // i % 97 gives lengths from 0 to 96 and i % 3 rotates the three endings. Because 97 and 3
    // share no factor, each length meets each ending.
    for (int i = 0; i < count; ++i)
        bytes += std::string("v") + std::to_string(i) + ": " + std::string(i % 97, 'x') + ends[i % 3];
    const auto f = OpenWith(bytes);
    // ASSERT stops at the first wrong line, so one shifted line does not flood the output with
    // thousands of failures.
    for (int i = 0; i < count; ++i) ASSERT_EQ(NextTextFileVal(f), std::string(i % 97, 'x')) << i;
    EXPECT_TRUE(IsEndOfFile(f));
    CloseTextFile(f);
}

TEST_F(TextFilesTest, FilesOfSixteenMegabytesAndMoreReadTheSame) {
    // Such files are read into memory of their own (mapped), smaller ones
    // into ordinary memory; UTF-8 is used in place, older bytes converted.
    const std::string longValue(17u << 20, 'x');
    // The same file is read with the owner once as UTF-8 bytes and once with a single non-UTF-8
    // byte. Both must give the same UTF-8 result.
    for (const auto& [owner, expected] : {std::pair<std::string, std::string>{"Jos\xC3\xA9", "Jos\xC3\xA9"},
                                          std::pair<std::string, std::string>{"Jos\xE9", "Jos\xC3\xA9"}}) {
        const auto f = OpenWith("Long: " + longValue + "\r\nOwner: " + owner + "\nLast: 3\r");
        EXPECT_EQ(NextTextFileVal(f), longValue);
        EXPECT_EQ(NextTextFileVal(f), expected);
        EXPECT_EQ(NextTextFileVal(f), "3");
        EXPECT_TRUE(IsEndOfFile(f));
        CloseTextFile(f);
    }
}

TEST_F(TextFilesTest, OlderFilesReadAsWindows1252) {
    // Bytes that are not valid UTF-8 make the whole file read as Windows-1252, and each such byte
    // comes back in its UTF-8 form.
    const auto f = OpenWith("Owner: Jos\xE9 M\xFCller\r\n");
    EXPECT_EQ(NextTextFileVal(f), "Jos\xC3\xA9 M\xC3\xBCller");
    CloseTextFile(f);
}

TEST_F(TextFilesTest, BlocksKeepTheirLines) {
    // A block opens at a start marker line, even one with spaces around it, and text before it is
    // skipped. The block lines lose outer spaces but keep # lines, blank lines and repeats, and
    // they are joined with CR LF with nothing after the last.
    const auto f = OpenWith(
        "Narrative: 1\r\nskipped text\r\n <<< BLOCK START >>> \r\n  first\r\n# kept\r\n\r\nsame\r\nsame  \r\n"
        "<<< BLOCK STOP >>>\r\n<<< BLOCK START >>>\r\n<<< BLOCK STOP >>>\r\n");
    EXPECT_EQ(NextTextFileVal(f), "1");
    EXPECT_EQ(NextTextFileBlockVal(f), "first\r\n# kept\r\n\r\nsame\r\nsame");
    // Markers with nothing between them give an empty string.
    EXPECT_EQ(NextTextFileBlockVal(f), "");
    CloseTextFile(f);
}

TEST_F(TextFilesTest, BlockWithoutStartFailsAfterConsumingTheFile) {
    const auto f = OpenWith("text\r\nmore text\r\n");
    try {
        NextTextFileBlockVal(f);
        FAIL();
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Description(), "Failed to find the start of a multi-line block");
    }
    // The search for a start marker reads to the end before failing.
    EXPECT_TRUE(IsEndOfFile(f));
    CloseTextFile(f);
}

TEST_F(TextFilesTest, FieldLinesTreatRunsOfDelimitersAsOne) {
    std::vector<std::string> fields;
    // Runs of delimiters count as one and a leading delimiter is ignored. The vector has one more
    // element than the count, left empty here, and fields beyond the count are not stored.
    EXPECT_TRUE(ExtractFieldsFromLine("a\t\tb\tc", '\t', 3, fields));
    EXPECT_THAT(fields, ElementsAre("a", "b", "c", ""));
    EXPECT_TRUE(ExtractFieldsFromLine("\ta\tb\tc\td", '\t', 3, fields));
    EXPECT_THAT(fields, ElementsAre("a", "b", "c", ""));
    // Too few fields returns false and writes one log line with the expected and found counts
    // instead of throwing.
    EXPECT_FALSE(ExtractFieldsFromLine("a\t\tb\tc", '\t', 4, fields));
    EXPECT_THAT(fields, ElementsAre("a", "b", "c", "", ""));
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0],
                testing::EndsWith(": Globals.ExtractFieldsFromLine: expected 4 but extracted only 3 data fields"));
}

TEST_F(TextFilesTest, WrittenFilesAreUtf8WithCrLf) {
    const auto path = m_dir.File("out.txt");
    const auto f = OpenTextFileForOutput(path);
    // UTF-8 text is written unchanged, and an empty line becomes CR LF alone.
    WriteLine(f, "version: 3");
    WriteLine(f, "Owner: Jos\xC3\xA9");
    WriteLine(f, "");
    CloseTextFile(f);
    EXPECT_EQ(ReadFileBytes(path), "version: 3\r\nOwner: Jos\xC3\xA9\r\n\r\n");
    std::size_t files = 0;
    // Only the log and the output remain, so the temporary file has taken the target's place.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) ++files;
    EXPECT_EQ(files, 2u) << "the log and the file, no temporary file";
}

TEST_F(TextFilesTest, ValueLinesBecomeOneLineAndRawLineBreaksAreRefused) {
    const auto path = m_dir.File("out.txt");
    const auto f = OpenTextFileForOutput(path);
    // Each line break inside the value becomes one space, and breaks and spaces at its ends are
    // trimmed.
    WriteValueLine(f, "LandOwner: ", "Ann\r\nBo\nCy\rDee");
    WriteValueLine(f, "Action: ", "\r\nPlow \n");
    // WriteLine throws on each line-break form, and the refused text never reaches the file, as
    // the final bytes show.
    for (const char* text : {"two\r\nlines", "two\nlines", "two\rlines"}) {
        EXPECT_THROW(WriteLine(f, text), RunTimeError) << text;
    }
    CloseTextFile(f);
    EXPECT_EQ(ReadFileBytes(path), "LandOwner: Ann Bo Cy Dee\r\nAction: Plow\r\n");
}

TEST_F(TextFilesTest, AbandonedWriteLeavesThePreviousFile) {
    const auto path = m_dir.File("plan.tv2");
    WriteFileBytes(path, "old plan\r\n");
    const auto f = OpenTextFileForOutput(path);
    WriteLine(f, "half of a new plan");
    // While the writer is open the target keeps its old bytes, because lines go to a temporary
    // file.
    EXPECT_EQ(ReadFileBytes(path), "old plan\r\n");
    AbandonTextFile(f);
    EXPECT_EQ(ReadFileBytes(path), "old plan\r\n");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) ++files;
    EXPECT_EQ(files, 2u) << "the temporary file is gone";
}

TEST_F(TextFilesTest, OpeningMissingFilesFails) {
    const auto missing = m_dir.File("missing.txt");
    try {
        OpenFileForInput(missing);
        FAIL();
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Description(), "File not found");
    }
    // The user message names the path, and output into a missing folder fails as well.
    EXPECT_EQ(g_logFile.UserMessage(), "Failed opening file " + missing + ": File not found");
    EXPECT_THROW(OpenTextFileForOutput(m_dir.File("no/folder/out.txt")), RunTimeError);
}

TEST_F(TextFilesTest, FileExistsAndDelete) {
    const auto path = m_dir.File("a.txt");
    EXPECT_FALSE(FileExists(path));
    // Deleting a missing file does not throw, and a folder does not count as an existing file.
    EXPECT_NO_THROW(DeleteFile(path));
    WriteFileBytes(path, "x");
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(FileExists(m_dir.Path().string()));
    DeleteFile(path);
    EXPECT_FALSE(FileExists(path));
}

TEST_F(TextFilesTest, SeveralFilesOpenAtOnce) {
    WriteFileBytes(m_dir.File("a.txt"), "a: 1\r\n");
    WriteFileBytes(m_dir.File("b.txt"), "b: 2\r\n");
    const auto a = OpenFileForInput(m_dir.File("a.txt"));
    const auto b = OpenFileForInput(m_dir.File("b.txt"));
    // Each open file has its own number and its own position, so interleaved reads return each
    // file's values in order.
    EXPECT_NE(a, b);
    EXPECT_EQ(NextTextFileVal(b), "2");
    EXPECT_EQ(NextTextFileVal(a), "1");
    CloseTextFile(a);
    CloseTextFile(b);
    // Once a file is closed, its number no longer reads.
    EXPECT_THROW(ReadLine(a), RunTimeError);
}

TEST_F(TextFilesTest, AnOutputFileReplacesItsTargetOnlyWhenCommitted) {
    const auto path = m_dir.File("plan.tv2");
    WriteFileBytes(path, "old plan\r\n");
    const auto filesInFolder = [&] {
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) ++files;
        return files;
    };

    // A writer that fails half-way leaves the previous file and no temporary one.
    FileNumber abandoned = 0;
    try {
        COutputTextFile file(path);
        abandoned = file.Number();
        WriteLine(file.Number(), "half of a new plan");
        // The refused line throws out of the scope while the file is uncommitted, and the checks
        // after the catch show it was abandoned.
        WriteLine(file.Number(), "two\nlines");
        FAIL() << "the line break is refused";
    } catch (const RunTimeError&) {
    }
    EXPECT_EQ(ReadFileBytes(path), "old plan\r\n");
    EXPECT_EQ(filesInFolder(), 2u) << "the log and the plan";
    EXPECT_THROW(WriteLine(abandoned, "x"), RunTimeError) << "the file number is free again";

    {
        COutputTextFile file(path);
        WriteLine(file.Number(), "new plan");
        // Commit replaces the target and frees the number, so a further write and a second Commit
        // both throw.
        file.Commit();
        EXPECT_THROW(WriteLine(file.Number(), "more"), RunTimeError);
        EXPECT_THROW(file.Commit(), RunTimeError);
    }
    EXPECT_EQ(ReadFileBytes(path), "new plan\r\n");
    EXPECT_EQ(filesInFolder(), 2u);
}

TEST_F(TextFilesTest, AFailedCommitLeavesTheTarget) {
    // A folder takes the target's name before the commit: the rename fails.
    const auto folder = m_dir.Path() / "sub";
    std::filesystem::create_directory(folder);
    const auto path = (folder / "out.txt").string();
    COutputTextFile file(path);
    WriteLine(file.Number(), "text");
    // A folder created at the target's path after writing has started makes the commit's rename
    // fail.
    std::filesystem::create_directory(folder / "out.txt");
    EXPECT_THROW(file.Commit(), RunTimeError);
    // The folder stays in place and the temporary file is removed, which leaves only that folder.
    EXPECT_TRUE(std::filesystem::is_directory(path));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 1u) << "no temporary file is left";
}

TEST_F(TextFilesTest, AnInputFileClosesWhenItsReaderFails) {
    WriteFileBytes(m_dir.File("a.txt"), "a: 1\r\n");
    FileNumber number = 0;
    try {
        CInputTextFile file(m_dir.File("a.txt"));
        number = file.Number();
        EXPECT_EQ(NextTextFileVal(file.Number()), "1");
        // The second read fails past the last value, and leaving the scope through the exception
        // closes the file.
        NextTextFileVal(file.Number());
        FAIL() << "reading past the last value fails";
    } catch (const RunTimeError&) {
    }
    EXPECT_THROW(ReadLine(number), RunTimeError) << "the file is closed";
    // A missing path makes the constructor itself throw.
    EXPECT_THROW(CInputTextFile(m_dir.File("missing.txt")), RunTimeError);
}

namespace {

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // Sorting lets listings compare as vectors whatever order the directory returns.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// A full disk names the file that could not be written, whether the write
// fails at a line (a long file) or when the file is closed (a short one), and
// leaves the previous file and no temporary one.
TEST_F(TextFilesTest, AFullDiskSaysSoAndLeavesThePreviousFile) {
    const auto path = m_dir.File("plan.tv2");
    WriteFileBytes(path, "old plan\r\n");
    const std::vector<std::string> before = FolderNames(m_dir.Path());
    // Both sizes run the same checks, and the message is reset so each pass sees only its own.
    for (const std::size_t lines : {std::size_t{1}, std::size_t{10000}}) {
        SCOPED_TRACE(lines);
        g_logFile.ResetUserMessage();
        {
            // The FullDisk object lives only around the write attempt, not around the checks that
            // follow.
            const testsupport::FullDisk full;
            try {
                COutputTextFile file(path);
                for (std::size_t i = 0; i < lines; ++i) WriteLine(file.Number(), "a line of the new plan");
                file.Commit();
                FAIL() << "the disk is full";
            } catch (const RunTimeError&) {
            }
        }
        EXPECT_EQ(g_logFile.UserMessage(), "The disk is full; " + path + " could not be written.");
        EXPECT_EQ(ReadFileBytes(path), "old plan\r\n");
        // The listing taken before the first pass must come back unchanged.
        EXPECT_EQ(FolderNames(m_dir.Path()), before);
    }
}

// What a write killed half-way leaves beside its target goes at the next
// write of that target; files of other targets, files of writes still
// running and anything else named otherwise stay.
TEST_F(TextFilesTest, LeftoversOfUnfinishedWritesGoAtTheNextWriteOfTheirTarget) {
    const auto path = m_dir.File("plan.tv2");
    WriteFileBytes(path, "old plan\r\n");
    // A write killed after writing a line.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        COutputTextFile file(path);
        WriteLine(file.Number(), "half of a new plan");
        // Flushes all stdio output so that the written line is expected in the leftover file.
        std::fflush(nullptr);
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must have died from the signal rather than exiting on its own.
    ASSERT_TRUE(WIFSIGNALED(status));
    std::vector<std::string> leftovers;
    for (const std::string& name : FolderNames(m_dir.Path())) {
        // Leftovers are named as a dot, the target's file name, ".partial-" and a suffix. Exactly
        // one is expected from the child.
        if (name.starts_with(".plan.tv2.partial-")) leftovers.push_back(name);
    }
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_EQ(ReadFileBytes(m_dir.File(leftovers[0])), "half of a new plan\r\n");

    // A suffix of six letters and digits matches the pattern, so this file must go as well.
    WriteFileBytes(m_dir.File(".plan.tv2.partial-Ab12Cd"), "another leftover");
    // Each kept name breaks one part of the pattern: another target, no "partial-", a suffix of
    // five or seven characters, a character that is neither letter nor digit, or no leading dot.
    const std::vector<std::string> kept = {".other.tv2.partial-Ab12Cd", ".plan.tv2.Ab12Cd",
                                           ".plan.tv2.partial-Ab12C",   ".plan.tv2.partial-Ab12Cde",
                                           ".plan.tv2.partial-Ab_2Cd",  "plan.tv2.partial-Ab12Cd"};
    for (const std::string& name : kept) WriteFileBytes(m_dir.File(name), "kept");
    // A folder and a symbolic link with matching names are not erased from the expected listing,
    // so they must stay.
    std::filesystem::create_directory(m_dir.Path() / ".plan.tv2.partial-Folder");
    std::filesystem::create_symlink(path, m_dir.Path() / ".plan.tv2.partial-Link12");

    // The expected listing is everything now present except the two leftovers that the next write
    // must remove.
    std::vector<std::string> expected = FolderNames(m_dir.Path());
    std::erase(expected, leftovers[0]);
    std::erase(expected, std::string(".plan.tv2.partial-Ab12Cd"));
    // A write that is running: the next write keeps its file.
    COutputTextFile running(path);
    WriteLine(running.Number(), "running");
    {
        // Opening another writer removes the leftovers but keeps the running writer's temporary
        // file, so two temporary files sit beside the expected names.
        COutputTextFile next(path);
        std::vector<std::string> now = FolderNames(m_dir.Path());
        EXPECT_EQ(now.size(), expected.size() + 2) << "the files of the running write and of the next one";
        for (const std::string& name : expected) EXPECT_THAT(now, testing::Contains(name));
        WriteLine(next.Number(), "next");
        next.Commit();
    }
    // The running writer commits last, so its line ends up in the target.
    running.Commit();
    EXPECT_EQ(ReadFileBytes(path), "running\r\n");
    // After both commits no temporary file remains.
    EXPECT_EQ(FolderNames(m_dir.Path()), expected);
    for (const std::string& name : kept) EXPECT_EQ(ReadFileBytes(m_dir.File(name)), "kept");
}

// At start-up the program removes what unfinished writes of its own files
// left, without writing them.
TEST_F(TextFilesTest, LeftoversOfATargetCanBeRemovedWithoutWritingIt) {
    const auto path = m_dir.File("UserPrefs.txt");
    for (const char* name : {".UserPrefs.txt.partial-aaaaaa", ".UserPrefs.txt.partial-Z9Z9Z9"}) {
        WriteFileBytes(m_dir.File(name), "left");
    }
    WriteFileBytes(m_dir.File(".UserCrops2.txt.partial-aaaaaa"), "left");
    // The return value counts the removed leftovers of this target only. Another target's leftover
    // stays, and the target itself is not created.
    EXPECT_EQ(RemoveStaleTempFiles(path), 2);
    EXPECT_THAT(FolderNames(m_dir.Path()), ElementsAre(".UserCrops2.txt.partial-aaaaaa", "Tilvar.log"));
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(RemoveStaleTempFiles(path), 0);
    // A second call finds nothing, and a path in a missing folder gives 0 instead of failing.
    EXPECT_EQ(RemoveStaleTempFiles(m_dir.File("missing folder/UserPrefs.txt")), 0);
}
