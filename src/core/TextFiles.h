#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Globals: text files addressed by file number, and the text-record
// conventions every file reader shares. Files are written in UTF-8 with CR LF;
// readers accept CR LF, LF and lone CR, and read a file that is not UTF-8 as
// Windows-1252. An output file is written beside its target and replaces it
// only when closed, so a failed write leaves the previous file as it was.
// Readers and writers open their files through CInputTextFile and
// COutputTextFile below, which close them on every path.
//
// The file written beside a target is hidden and named after it
// (".plan.tv2.partial-" and six letters or digits). A program that ends while
// writing leaves it behind; the next output file of the same target removes
// such leftovers. A write that finds the disk full fails with
// DiskFullText(target).
namespace Globals {

using FileNumber = std::int16_t;

FileNumber OpenFileForInput(const std::string& filePathAndName);
FileNumber OpenTextFileForOutput(const std::string& strPathAndFileName);
// Writes one line. A text holding a line break is refused: it would read
// back as two lines.
void WriteLine(FileNumber fileNo, std::string_view text);
// A value line: the label and the value, line breaks in the value turned
// into blanks so that one value stays one line, and leading and trailing
// blanks removed as readers remove them.
void WriteValueLine(FileNumber fileNo, std::string_view label, std::string_view value);
// A multi-line value: the label line, then the text between the block
// markers, each of its lines ending in CR LF. A line of the text that reads
// as a block marker would end the block early on reading and is refused.
void WriteTextBlock(FileNumber fileNo, std::string_view label, std::string_view text);

// Closes the file; an output file then replaces its target.
void CloseTextFile(FileNumber fileNo);
// Closes the file without replacing the target of an output file.
void AbandonTextFile(FileNumber fileNo);

// Removes the files that writes of this target left behind when the program
// ended before closing them. A file that a write still running (in this or
// another program) holds is kept, and so is anything not named as a file of
// this target. Never fails; answers how many files were removed.
std::int32_t RemoveStaleTempFiles(const std::string& target);

// Tests only: called with the descriptor of each output file as soon as it
// is made, before a byte is written to it (a test puts /dev/full in its place
// to fill the disk). An empty function removes the hook.
void SetOutputFileHookForTests(std::function<void(int fileDescriptor)> hook);

// A file open for reading while the object lives: it is closed when the
// object goes, also when the reading failed. Readers open files through it.
class CInputTextFile {
public:
    explicit CInputTextFile(const std::string& path);
    ~CInputTextFile();
    CInputTextFile(const CInputTextFile&) = delete;
    CInputTextFile& operator=(const CInputTextFile&) = delete;
    FileNumber Number() const { return m_fileNo; }

private:
    FileNumber m_fileNo;
};

// A file written beside its target: Commit replaces the target with it. An
// output file not committed is abandoned when the object goes, so a failed
// write leaves the previous file as it was. Writers open files through it.
class COutputTextFile {
public:
    explicit COutputTextFile(const std::string& path);
    ~COutputTextFile();
    COutputTextFile(const COutputTextFile&) = delete;
    COutputTextFile& operator=(const COutputTextFile&) = delete;
    FileNumber Number() const { return m_fileNo; }
    // Closes the file and puts it in place of the target; a failure leaves
    // the target as it was. The file can be written no more afterwards.
    void Commit();

private:
    FileNumber m_fileNo;
};
// The next raw line of an input file.
std::string ReadLine(FileNumber fileNo);
bool IsEndOfFile(FileNumber fileNo);

// The next line that is not blank and does not begin with "#"; "" at the end.
std::string GetNextDataLine(FileNumber fileNo);
// The value of the next data line (the trimmed text after its first ":").
std::string NextTextFileVal(FileNumber fileNo);
std::string ExtractFieldValueFromLine(std::string_view dataLine, char delimeter);
// The text between the next "<<< BLOCK START >>>" and "<<< BLOCK STOP >>>".
std::string NextTextFileBlockVal(FileNumber fileNo);
// The same; stopFound tells whether the block ended at its stop marker
// rather than at the end of the file.
std::string NextTextFileBlockVal(FileNumber fileNo, bool& stopFound);
// Splits at a delimiter, runs of delimiters counting as one; True when
// exactly expectedCount fields were found. fields gets expectedCount + 1
// slots, the last one empty.
bool ExtractFieldsFromLine(std::string_view line, char delimiter, std::int32_t expectedCount,
                           std::vector<std::string>& fields);
bool FileExists(const std::string& path);
void DeleteFile(const std::string& fileName);

// Leading and trailing blanks removed.
std::string TrimBlanks(std::string_view text);

inline constexpr const char* kBlockStart = "<<< BLOCK START >>>";
inline constexpr const char* kBlockStop = "<<< BLOCK STOP >>>";

}  // namespace Globals
