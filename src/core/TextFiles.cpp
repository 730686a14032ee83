/*
 * Keeps every open text file in one table keyed by a number from 1 to 255, shared by all functions
 * here through Table(). Opening for input reads the whole file into memory at once, keeps valid
 * UTF-8 in place or converts it, and later calls hand out lines by moving an offset through that
 * text. Opening for output first removes leftovers of earlier writes, then writes through stdio
 * into a locked hidden file beside the target; CloseTextFile flushes, syncs and renames it over
 * the target, while AbandonTextFile deletes it. The record readers and writers at the end build on
 * these calls, and the two wrapper classes pair each open with its close.
 */
#include "TextFiles.h"

#include "Lists.h"
#include "LogFile.h"
#include "RunTimeError.h"
#include "SharedState.h"
#include "TextEncoding.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Globals {

namespace {

// The memory a file is read into. A large one is mapped on huge pages, made
// present in one go: page by page, faulting in a file of 100 MB costs more
// than reading it. Below 16 MB the mapping costs more than it saves (and
// finding free huge pages can take longer than reading the file).
class ByteBuffer {
public:
    ByteBuffer() = default;
    // At 16 MiB and above an anonymous private mapping is tried first. The huge-page and populate
    // advice only shape how the pages are backed, so their outcome decides nothing here. When the
    // mapping cannot be had, the buffer falls back to new[], so a large file still reads, only
    // without huge pages. The bytes are not initialised either way; readers look only at the part
    // read into.
    explicit ByteBuffer(std::size_t capacity) : m_capacity(capacity) {
        if (capacity >= kMapFrom) {
            void* p = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p != MAP_FAILED) {
                ::madvise(p, capacity, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
                ::madvise(p, capacity, MADV_POPULATE_WRITE);
#endif
                m_data = static_cast<char*>(p);
                m_mapped = true;
                return;
            }
        }
        m_data = new char[capacity];
    }
    // Swapping with default members leaves the source empty (null data, not mapped), so its
    // destructor frees nothing.
    ByteBuffer(ByteBuffer&& other) noexcept { Swap(other); }
    // The old contents move into gone and are released when it ends. This also holds when other is
    // this object: it ends up with its own buffer again.
    ByteBuffer& operator=(ByteBuffer&& other) noexcept {
        ByteBuffer gone(std::move(other));
        Swap(gone);
        return *this;
    }
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    // m_mapped picks the release that matches how the memory was had. munmap needs the mapping's
    // length, which is why m_capacity is kept. A moved-from or default buffer has null data, for
    // which delete[] does nothing.
    ~ByteBuffer() {
        if (m_mapped) {
            ::munmap(m_data, m_capacity);
        } else {
            delete[] m_data;
        }
    }
    char* Data() const { return m_data; }

private:
    // 16 << 20 is 16,777,216 bytes (16 MiB).
    static constexpr std::size_t kMapFrom = std::size_t{16} << 20;
    void Swap(ByteBuffer& other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_mapped, other.m_mapped);
    }
    char* m_data = nullptr;
    std::size_t m_capacity = 0;
    bool m_mapped = false;
};

// One table entry. forOutput decides which half is in use: the input fields for a file being read,
// or out, target and temp for one being written.
struct OpenFile {
    bool forOutput = false;
    // Input: the file's bytes as read, or their UTF-8 when they were not
    // UTF-8; the text runs from next (where the next line starts) to size.
    ByteBuffer bytes;
    std::string converted;
    // size counts the bytes read into the buffer, not its capacity. next is an offset into Text(),
    // and next >= Text().size() means the file is at its end.
    std::size_t size = 0;
    std::size_t next = 0;
    // After a conversion the buffer is released and size set to 0, so an empty converted text
    // still gives an empty view rather than stale bytes.
    std::string_view Text() const {
        return converted.empty() ? std::string_view(bytes.Data(), size) : std::string_view(converted);
    }
    // Output
    std::FILE* out = nullptr;
    // target is the path the file replaces on closing; temp is the hidden file actually written.
    std::string target;
    std::string temp;
};

// A function-local static, so the table exists on first use. Each open adds an entry,
// CloseTextFile and AbandonTextFile erase it, and a number is free again once its entry is gone.
// std::map keeps references to entries valid while others are added.
std::map<FileNumber, OpenFile>& Table() {
    static std::map<FileNumber, OpenFile> table;
    return table;
}

// 0 is never handed out, so COutputTextFile can use it for an object that holds no file.
constexpr FileNumber kMaxFileNumber = 255;

// The lowest number not in the table, found by trying 1, 2, ... in turn; with all 255 taken it
// raises kTooManyFiles. Closed numbers are reused, so a stale number may name a later file.
FileNumber FreeFileNumber(const char* source) {
    auto& table = Table();
    for (FileNumber n = 1; n <= kMaxFileNumber; ++n) {
        if (table.find(n) == table.end()) return n;
    }
    RaiseRuntimeFailure(ErrorNumber::kTooManyFiles, source);
}

// A number never opened or already closed raises kBadFileNumber; callers check input or output
// themselves.
OpenFile& Lookup(FileNumber fileNo, const char* source) {
    auto& table = Table();
    const auto it = table.find(fileNo);
    if (it == table.end()) RaiseRuntimeFailure(ErrorNumber::kBadFileNumber, source);
    return it->second;
}

// Declared ahead because the helpers below map errno values before its definition.
std::uint32_t ErrnoToNumber(int err, bool reading);

// A write of the target's file failed with err: the disk is full, or the
// failure of the given number.
[[noreturn]] void RaiseWriteFailure(int err, const std::string& target, const char* source, std::uint32_t number) {
    // ENOSPC and EDQUOT (full disk or full quota) raise the DiskFullText message; every other
    // errno raises the number the caller chose.
    if (err == ENOSPC || err == EDQUOT) g_logFile.RaiseRunTimeError(source, DiskFullText(target));
    RaiseRuntimeFailure(number, source);
}

// The file written beside a target is hidden and named after it: this prefix,
// then the six letters or digits mkstemp puts in place of its X's.
constexpr std::size_t kTempSuffixLength = 6;

// For dir/plan.tv2 this gives ".plan.tv2.partial-"; the leading dot hides the file in listings.
std::string TempPrefix(const std::filesystem::path& target) { return "." + target.filename().string() + ".partial-"; }

// A bare file name has an empty parent; "." makes mkostemp and the directory scan use the current
// folder. Keeping the hidden file in the target's folder lets rename replace the target without
// crossing file systems.
std::filesystem::path FolderOf(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path();
    return folder.empty() ? "." : folder;
}

// Needs the exact length and an ASCII letter-or-digit tail. With the prefix above,
// ".plan.tv2.partial-a1B2c3" matches, while ".plan.tv2.partial-a1B2c3.bak" or a file of another
// target does not, so RemoveStaleTempFiles touches nothing else.
bool IsTempName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + kTempSuffixLength || !name.starts_with(prefix)) return false;
    for (char c : name.substr(prefix.size())) {
        if (!(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z')) return false;
    }
    return true;
}

// Empty until SetOutputFileHookForTests stores a function; OpenTextFileForOutput tests it before
// calling.
std::function<void(int)>& OutputFileHook() {
    static std::function<void(int)> hook;
    return hook;
}

// Makes the hidden file beside the target, open for writing and locked for as
// long as it is open: a file whose lock can be had is one that no write holds
// any more (RemoveIfStale). On a file system without locks no file is ever
// taken for a leftover.
int MakeTempFile(const std::filesystem::path& target, std::string& path, const char* source) {
    // A retry happens only when the new file was lost to another clean-up. After ten such losses
    // the open fails with kPathFileAccessError.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Rebuilt on each attempt because mkostemp writes the chosen letters over the X's in the
        // string.
        path = (FolderOf(target) / (TempPrefix(target) + "XXXXXX")).string();
        // mkostemp creates the file exclusively, so it never reuses an existing name. O_CLOEXEC
        // keeps the descriptor out of programs started later.
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0) {
            const int err = errno;
            // reading is false, so a missing folder maps to kPathNotFound; a full disk reads as
            // disk full.
            RaiseWriteFailure(err, target.string(), source, ErrnoToNumber(err, false));
        }
        // EWOULDBLOCK means a clean-up holds the lock between opening the file and unlinking it.
        // Any other failure means locks are not supported here, and the file is used unlocked.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK) return fd;
        } else {
            struct stat info {};
            // The lock was had, but a clean-up may have locked, unlinked and closed the file
            // first. With no links left, the descriptor names no file in the folder and nothing
            // written to it could reach the target. A failed fstat is treated the same way.
            if (::fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
        }
        // A clean-up of another save took the new file for a leftover before
        // it was locked, and removes it.
        ::close(fd);
    }
    RaiseRuntimeFailure(ErrorNumber::kPathFileAccessError, source);
}

// Removes a regular file of ours that no write holds; true when it did.
bool RemoveIfStale(const std::filesystem::path& path) {
    // O_NOFOLLOW refuses a symbolic link under the name, O_NONBLOCK keeps a FIFO from blocking the
    // open, and O_NOCTTY keeps a terminal from becoming the controlling one. A name that cannot be
    // opened is left alone.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = false;
    struct stat opened {};
    // Only a regular file owned by the effective user whose lock can be taken. A write holds its
    // lock from MakeTempFile until its stream is closed.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Still the file that was locked, not one made under its name since.
        struct stat named {};
        // lstat of the name must give the same device and inode as the open descriptor. Otherwise
        // the name was replaced after the open, and the new file is kept.
        if (::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            removed = ::unlink(path.c_str()) == 0;
        }
    }
    ::close(fd);
    return removed;
}

// Reads the whole file into the input file's buffer: one read into a buffer
// of the file's size (more reads only when the file is not a regular file or
// grows meanwhile).
void ReadFileBytes(const std::string& path, OpenFile& file, const char* source) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // reading is true, so a missing file raises kFileNotFound.
    if (fd < 0) RaiseRuntimeFailure(ErrnoToNumber(errno, true), source);
    // Closed also when the buffer cannot be had.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    std::size_t capacity = 0;
    bool failed = ::fstat(fd, &info) != 0;
    // A regular file gets one byte more than its size. After reading all of it the buffer is not
    // full, so the next read returns 0 into the spare byte and the loop ends without growing. For
    // a 10-byte file: capacity 11, read 10, read 0, done. Other files start at capacity 0 and grow
    // on the first pass.
    if (!failed && S_ISREG(info.st_mode)) capacity = static_cast<std::size_t>(info.st_size) + 1;
    while (!failed) {
        if (file.size == capacity) {
            // Adds 64 KiB while the buffer is under 64 KiB, then half of it: 0, 65536, 98304,
            // 147456, ...
            const std::size_t larger = capacity + (capacity < 65536 ? 65536 : capacity / 2);
            ByteBuffer grown(larger);
            // Only the bytes read so far are copied; the assignment frees the old buffer.
            if (file.size > 0) std::memcpy(grown.Data(), file.bytes.Data(), file.size);
            file.bytes = std::move(grown);
            capacity = larger;
        } else if (!file.bytes.Data()) {
            file.bytes = ByteBuffer(capacity);
        }
        const ssize_t got = ::read(fd, file.bytes.Data() + file.size, capacity - file.size);
        if (got < 0) {
            // A read cut off by a signal is tried again. Any other error, like a failed fstat,
            // ends in kPathFileAccessError; the partial buffer goes with the caller's OpenFile.
            if (errno == EINTR) continue;
            failed = true;
        } else if (got == 0) {
            break;
        } else {
            file.size += static_cast<std::size_t>(got);
        }
    }
    if (failed) RaiseRuntimeFailure(ErrorNumber::kPathFileAccessError, source);
}

// The next line of an input file, without its line end; the file must not
// be at its end.
std::string_view NextLine(OpenFile& file) {
    const std::string_view text = file.Text();
    const std::size_t start = file.next;
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    // CR LF counts as one line end, a lone CR or LF as one. With "a\r\nb" the first call returns
    // "a" and sets next to 3. The second returns "b" and sets next to 5, past the size of 4, so
    // the file is at its end. A text ending "b\n" likewise leaves next equal to the size, adding
    // no empty line.
    file.next = end + 1;
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++file.next;
    // The view points into the file's text and lasts while the entry is in the table.
    return text.substr(start, end - start);
}

// Output files raise kBadFileNumber. Reading at the end raises kInputPastEndOfFile, which keeps
// NextLine's precondition.
OpenFile& InputFile(FileNumber fileNo, const char* source) {
    OpenFile& file = Lookup(fileNo, source);
    if (file.forOutput) RaiseRuntimeFailure(ErrorNumber::kBadFileNumber, source);
    if (file.next >= file.Text().size()) RaiseRuntimeFailure(ErrorNumber::kInputPastEndOfFile, source);
    return file;
}

// An output file counts as ended, so reading loops given an output number stop at once.
bool AtEnd(const OpenFile& file) { return file.forOutput || file.next >= file.Text().size(); }

// Same rule as TrimBlanks (spaces only, tabs kept) but without copying, for comparing lines
// against the block markers.
std::string_view TrimmedView(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// ENOENT splits by direction: a missing file when reading, a missing folder when creating.
std::uint32_t ErrnoToNumber(int err, bool reading) {
    switch (err) {
        case ENOENT:
            return reading ? ErrorNumber::kFileNotFound : ErrorNumber::kPathNotFound;
        case ENOTDIR:
            return ErrorNumber::kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return ErrorNumber::kPermissionDenied;
        default:
            return ErrorNumber::kPathFileAccessError;
    }
}

}  // namespace

// Only the space character is trimmed; a text of blanks becomes empty.
std::string TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

// The number is taken only by adding the entry, which happens after reading and decoding succeed,
// so a failed open leaves nothing in the table. fileNo stays 0 in the error context when no number
// was free.
FileNumber OpenFileForInput(const std::string& filePathAndName) {
    FileNumber fileNo = 0;
    try {
        fileNo = FreeFileNumber("Globals.OpenFileForInput");
        std::error_code ec;
        // A failed check counts as no directory; the open below then reports the real error, such
        // as kFileNotFound.
        if (std::filesystem::is_directory(filePathAndName, ec)) {
            RaiseRuntimeFailure(ErrorNumber::kPathFileAccessError, "Globals.OpenFileForInput");
        }
        OpenFile file;
        ReadFileBytes(filePathAndName, file, "Globals.OpenFileForInput");
        // Valid UTF-8 is read where it lies; older files are converted.
        const std::string_view bytes(file.bytes.Data(), file.size);
        // Utf8TextStart gives 3 for a file starting with a byte-order mark and 0 for other UTF-8,
        // so lines are read straight from the buffer. For npos the converted text takes over and
        // the buffer is released.
        file.next = TextEncoding::Utf8TextStart(bytes);
        if (file.next == std::string_view::npos) {
            file.converted = TextEncoding::DecodeFileBytes(bytes);
            file.next = 0;
            file.bytes = ByteBuffer();
            file.size = 0;
        }
        Table().emplace(fileNo, std::move(file));
        return fileNo;
    } catch (...) {
        Rethrow("Globals.OpenFileForInput", "Failed opening file " + filePathAndName,
                {"filePathAndName", filePathAndName, "fileNo", fileNo});
    }
}

FileNumber OpenTextFileForOutput(const std::string& strPathAndFileName) {
    try {
        const FileNumber fileNo = FreeFileNumber("Globals.OpenTextFileForOutput");
        std::error_code ec;
        if (std::filesystem::is_directory(strPathAndFileName, ec)) {
            RaiseRuntimeFailure(ErrorNumber::kPathFileAccessError, "Globals.OpenTextFileForOutput");
        }
        // Leftovers of this target are removed before the new hidden file exists, and the new file
        // is locked anyway, so the scan cannot take it.
        RemoveStaleTempFiles(strPathAndFileName);
        std::string temp;
        const int fd = MakeTempFile(strPathAndFileName, temp, "Globals.OpenTextFileForOutput");
        // The temporary file becomes the target: give it a new file's mode.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        // The hook sees the descriptor before stdio buffers anything, so whatever it puts in its
        // place receives every byte.
        if (OutputFileHook()) OutputFileHook()(fd);
        std::FILE* out = ::fdopen(fd, "wb");
        // Until the entry is in the table nothing else owns the descriptor or the hidden file, so
        // both are cleaned up here.
        if (!out) {
            ::close(fd);
            std::filesystem::remove(temp, ec);
            RaiseRuntimeFailure(ErrorNumber::kPathFileAccessError, "Globals.OpenTextFileForOutput");
        }
        OpenFile file;
        file.forOutput = true;
        file.out = out;
        file.target = strPathAndFileName;
        file.temp = temp;
        // From here CloseTextFile or AbandonTextFile owns the stream and the hidden file.
        Table().emplace(fileNo, std::move(file));
        return fileNo;
    } catch (...) {
        Rethrow("Globals.OpenTextFileForOutput", "failed opening file for output",
                {"strPathAndFileName", strPathAndFileName});
    }
}

void WriteLine(FileNumber fileNo, std::string_view text) {
    try {
        OpenFile& file = Lookup(fileNo, "Globals.WriteLine");
        if (!file.forOutput) RaiseRuntimeFailure(ErrorNumber::kBadFileNumber, "Globals.WriteLine");
        // Checked before writing anything, so a refused line leaves the file unchanged.
        if (text.find_first_of("\r\n") != std::string_view::npos) {
            g_logFile.RaiseRunTimeError("Globals.WriteLine",
                                        "The file cannot be written: a line of it would hold a line break.");
        }
        // Each line ends in CR LF. fwrite buffers, so a full disk may show only at CloseTextFile.
        // The errno of a failed write decides whether the failure reads as disk full.
        if (std::fwrite(text.data(), 1, text.size(), file.out) != text.size() ||
            std::fwrite("\r\n", 1, 2, file.out) != 2) {
            RaiseWriteFailure(errno, file.target, "Globals.WriteLine", ErrorNumber::kPathFileAccessError);
        }
    } catch (...) {
        Rethrow("Globals.WriteLine", "failed writing line to file", {"text", text});
    }
}

void CloseTextFile(FileNumber fileNo) {
    auto& table = Table();
    const auto it = table.find(fileNo);
    // An unknown number returns quietly, so closing twice does nothing.
    if (it == table.end()) return;
    // The entry leaves the table before any step that can raise, so the number is free even when
    // the close fails. An input file's buffer is freed when file goes.
    OpenFile file = std::move(it->second);
    table.erase(it);
    if (!file.forOutput) return;
    // The first failure's errno tells a full disk.
    int err = 0;
    // Flush, then fsync so the data are on disk before the rename makes them the target, then
    // ferror for a write error stdio recorded earlier. err keeps the errno of the first failing
    // step.
    bool written = std::fflush(file.out) == 0;
    if (!written) {
        err = errno;
    } else if (::fsync(::fileno(file.out)) != 0) {
        err = errno;
        written = false;
    } else {
        written = !std::ferror(file.out);
    }
    // fclose runs in every case, closing the descriptor and dropping the lock. Its errno counts
    // only when nothing failed before it.
    const bool closed = std::fclose(file.out) == 0;
    if (written && !closed) err = errno;
    std::error_code ec;
    // On any failure the hidden file goes and the target stays as it was.
    if (!written || !closed) {
        std::filesystem::remove(file.temp, ec);
        RaiseWriteFailure(err, file.target, "Globals.CloseTextFile", ErrorNumber::kPathFileAccessError);
    }
    // rename replaces the target in one step, so the old file or the new one is in place, never a
    // partial one. ec's value is the system error number, so a full disk is still told apart.
    std::filesystem::rename(file.temp, file.target, ec);
    if (ec) {
        err = ec.value();
        std::filesystem::remove(file.temp, ec);
        RaiseWriteFailure(err, file.target, "Globals.CloseTextFile", ErrorNumber::kPermissionDenied);
    }
}

// Unlike CloseTextFile, nothing is checked: the stream is closed and the hidden file removed
// whatever they report, and the target is not touched. An unknown number returns quietly.
void AbandonTextFile(FileNumber fileNo) {
    auto& table = Table();
    const auto it = table.find(fileNo);
    if (it == table.end()) return;
    if (it->second.forOutput) {
        std::fclose(it->second.out);
        std::error_code ec;
        std::filesystem::remove(it->second.temp, ec);
    }
    table.erase(it);
}

// Everything runs inside a catch-all, so a failure only shortens the count. A message is logged
// only when something was removed.
std::int32_t RemoveStaleTempFiles(const std::string& target) {
    std::int32_t removed = 0;
    try {
        const std::filesystem::path path(target);
        const std::string prefix = TempPrefix(path);
        std::error_code ec;
        // An unreadable folder or a failed step sets ec and ends the scan; the files removed so
        // far still count.
        for (std::filesystem::directory_iterator it(FolderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
            if (IsTempName(it->path().filename().string(), prefix) && RemoveIfStale(it->path())) ++removed;
        }
        if (removed > 0) {
            g_logFile.LogMsg("Globals.RemoveStaleTempFiles: removed " + std::to_string(removed) +
                             " file(s) left by unfinished writes of " + target);
        }
    } catch (...) {
    }
    return removed;
}

// An empty function makes the hook test false, which turns the hook off.
void SetOutputFileHookForTests(std::function<void(int fileDescriptor)> hook) { OutputFileHook() = std::move(hook); }

// OpenFileForInput raises on failure, so an object always holds an open number.
CInputTextFile::CInputTextFile(const std::string& path) : m_fileNo(OpenFileForInput(path)) {}

CInputTextFile::~CInputTextFile() {
    try {
        // CloseTextFile of an input file does not reach the write steps, but the catch-all keeps
        // any exception out of the destructor.
        CloseTextFile(m_fileNo);
    } catch (...) {
    }
}

COutputTextFile::COutputTextFile(const std::string& path) : m_fileNo(OpenTextFileForOutput(path)) {}

COutputTextFile::~COutputTextFile() {
    // m_fileNo is 0 after Commit; otherwise the file is dropped without touching the target.
    if (m_fileNo != 0) AbandonTextFile(m_fileNo);
}

void COutputTextFile::Commit() {
    if (m_fileNo == 0) RaiseRuntimeFailure(ErrorNumber::kBadFileNumber, "COutputTextFile.Commit");
    // Closing ends the file whether or not it then replaces the target.
    const FileNumber fileNo = m_fileNo;
    m_fileNo = 0;
    CloseTextFile(fileNo);
}

// Copied, since NextLine's view lives only as long as the file's entry.
std::string ReadLine(FileNumber fileNo) { return std::string(NextLine(InputFile(fileNo, "Globals.ReadLine"))); }

// An unknown number raises kBadFileNumber; an output file answers true.
bool IsEndOfFile(FileNumber fileNo) { return AtEnd(Lookup(fileNo, "Globals.IsEndOfFile")); }

// Only lines wholly of spaces are skipped as blank, and only a '#' in the first column marks a
// comment, so "  # x" is data. A data line is never empty, so "" can only mean the end. An output
// file number also gives "".
std::string GetNextDataLine(FileNumber fileNo) {
    std::string_view curLine;
    try {
        OpenFile& file = Lookup(fileNo, "Globals.IsEndOfFile");
        while (!AtEnd(file)) {
            curLine = NextLine(file);
            if (curLine.find_first_not_of(' ') == std::string_view::npos) continue;
            // curLine is not empty here: an empty line was skipped as blank above.
            if (curLine.front() == '#') continue;
            return std::string(curLine);
        }
        return "";
    } catch (...) {
        Rethrow("Globals.GetNextDataLine", "There was a problem reading the next data line from the preferences file",
                {"curLine", curLine});
    }
}

std::string NextTextFileVal(FileNumber fileNo) {
    std::string dataLine;
    try {
        // At the end the empty line has no ':', and the delimiter check raises.
        dataLine = GetNextDataLine(fileNo);
        return ExtractFieldValueFromLine(dataLine, ':');
    } catch (...) {
        Rethrow("Globals.NextTextFileVal", "Failed getting the next field value string from file",
                {"dataLine", dataLine});
    }
}

// Splits at the first delimiter only: "a: b:c " with ':' gives "b:c". A line without it raises.
std::string ExtractFieldValueFromLine(std::string_view dataLine, char delimeter) {
    try {
        const auto pos = dataLine.find(delimeter);
        if (pos == std::string_view::npos) {
            g_logFile.RaiseRunTimeError("Globals.ExtractFieldValueFromLine",
                                        "Found no field delimeter in data line: " + std::string(dataLine));
        }
        return TrimBlanks(dataLine.substr(pos + 1));
    } catch (...) {
        Rethrow("Globals.ExtractFieldValueFromLine", "Failed to extract value field from: " + std::string(dataLine),
                {"dataLine", dataLine, "delimeter", std::string(1, delimeter)});
    }
}

std::string NextTextFileBlockVal(FileNumber fileNo) {
    bool stopFound = false;
    // The stop information is dropped; callers that need it use the other overload.
    return NextTextFileBlockVal(fileNo, stopFound);
}

std::string NextTextFileBlockVal(FileNumber fileNo, bool& stopFound) {
    std::string_view curLine;
    std::string blockVal;
    stopFound = false;
    try {
        OpenFile& file = Lookup(fileNo, "Globals.IsEndOfFile");
        // Lines before the start marker are consumed and lost. If no start marker comes before the
        // end, the call raises.
        bool started = false;
        while (!AtEnd(file)) {
            curLine = NextLine(file);
            // Markers match after trimming spaces, as WriteTextBlock checks them.
            if (TrimmedView(curLine) == kBlockStart) {
                started = true;
                break;
            }
        }
        if (!started) {
            g_logFile.RaiseRunTimeError("Globals.NextTextFileBlockVal",
                                        "Failed to find the start of a multi-line block");
        }
        bool first = true;
        while (!AtEnd(file)) {
            curLine = NextLine(file);
            if (TrimmedView(curLine) == kBlockStop) {
                stopFound = true;
                break;
            }
            // Lines are joined with CR LF, whatever ends they had in the file.
            if (!first) blockVal += "\r\n";
            blockVal += curLine;
            first = false;
        }
        // Trimming the whole text removes only the first line's leading and the last line's
        // trailing spaces.
        return TrimBlanks(blockVal);
    } catch (...) {
        Rethrow("Globals.NextTextFileBlockVal", "Failed reading multi-line block from file",
                {"curLine", curLine, "blockVal", blockVal});
    }
}

bool ExtractFieldsFromLine(std::string_view line, char delimiter, std::int32_t expectedCount,
                           std::vector<std::string>& fields) {
    try {
        // expectedCount + 1 slots, a negative count taken as 0. All are reset to empty, so slots
        // not reached stay "".
        fields.assign(static_cast<std::size_t>(expectedCount < 0 ? 0 : expectedCount) + 1, std::string());
        std::int32_t found = 0;
        std::size_t i = 0;
        // Delimiters are skipped one by one, so leading ones and runs count as nothing. The scan
        // stops once expectedCount fields are found, and the rest of the line is ignored. With ','
        // and 2, "a,,b,c" gives "a" and "b" and true. With 4 it finds 3, logs and returns false,
        // and the found fields are still stored.
        while (i < line.size() && found < expectedCount) {
            if (line[i] == delimiter) {
                ++i;
                continue;
            }
            const auto end = line.find(delimiter, i);
            const auto stop = end == std::string_view::npos ? line.size() : end;
            fields[static_cast<std::size_t>(found++)] = std::string(line.substr(i, stop - i));
            i = stop;
        }
        if (found == expectedCount) return true;
        g_logFile.LogMsg("Globals.ExtractFieldsFromLine: expected " + std::to_string(expectedCount) +
                         " but extracted only " + std::to_string(found) + " data fields");
        return false;
    } catch (...) {
        // Exceptions, such as a failed allocation, are logged and turned into false rather than
        // passed on.
        g_logFile.LogMsg("Globals.ExtractFieldsFromLine: runtime exception = " + CurrentErrorDescription());
        return false;
    }
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    // Only regular files count (a link is followed); an error reads as false.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

void DeleteFile(const std::string& fileName) {
    try {
        // A missing path, or one that is not a regular file, is left alone without error.
        if (!FileExists(fileName)) return;
        std::error_code ec;
        std::filesystem::remove(fileName, ec);
        // reading is false, so ENOENT maps to kPathNotFound.
        if (ec) RaiseRuntimeFailure(ErrnoToNumber(ec.value(), false), "Globals.DeleteFile");
    } catch (...) {
        Rethrow("Globals.DeleteFile", "failed deleting file: " + fileName, {"fileName", fileName});
    }
}

void WriteValueLine(FileNumber fileNo, std::string_view label, std::string_view value) {
    // Readers trim a value, so it is written trimmed: a second save of what
    // was read is the same file.
    WriteLine(fileNo, std::string(label) + TrimBlanks(ReplaceLineBreaksWithSpaces(value)));
}

void WriteTextBlock(FileNumber fileNo, std::string_view label, std::string_view text) {
    // Every line break (CR LF, lone CR, lone LF) ends a line; a break at the
    // end leaves an empty last line, so the text reads back as it was.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    // Every line is checked before the first write, so a refused text adds nothing to the file. A
    // line reading as the start marker is allowed: the reader looks for that marker only before
    // the block begins.
    for (const std::string& line : lines) {
        if (TrimBlanks(line) == kBlockStop) {
            g_logFile.RaiseRunTimeError(
                "Globals.WriteTextBlock",
                std::string("The text cannot be saved: one of its lines reads ") + kBlockStop + ".");
        }
    }
    WriteLine(fileNo, label);
    WriteLine(fileNo, kBlockStart);
    for (const std::string& line : lines) WriteLine(fileNo, line);
    WriteLine(fileNo, kBlockStop);
}

}  // namespace Globals
