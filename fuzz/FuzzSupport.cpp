/*
 * Gives every fuzz target one temporary run folder, made on first use and removed at exit, and
 * builds inside it the files a target reads: raw input bytes, a private copy of the data folder,
 * and SQLite databases made either from input that already is a database or from input run as SQL
 * on a copy of a template. Dialogs are answered without being shown, and the log is written to
 * /dev/null. A broken expectation ends the process through Finding, which prints FINDING to stderr
 * and aborts, so libFuzzer keeps the input that caused it.
 */
#include "FuzzSupport.h"

#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/UserDialogs.h"
#include "refdata/ErosionTables.h"
#include "refdata/ManuresDb.h"
#include "refdata/PIndexTables.h"
#include "refdata/PrefsFile.h"
#include "refdata/UserCropsFile.h"
#include "refdata/ValuesDb.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace fuzz {
namespace {

// Answers every dialog at once without showing it: a three-way question gets Cancel, any other
// question gets No, and a file request gets the empty path.
class SilentDialogs : public IUserDialogs {
public:
    void ShowMessage(const std::string&, const std::string&, MsgIcon) override {}
    MsgAnswer AskQuestion(const std::string&, const std::string&, MsgButtons buttons, MsgIcon) override {
        return buttons == MsgButtons::YesNoCancel ? MsgAnswer::Cancel : MsgAnswer::No;
    }
    std::string ChooseFile(const FileDialogRequest&) override { return {}; }
};

// Owns the run folder: mkdtemp replaces the trailing XXXXXX in place and creates the directory,
// and the destructor removes the folder and everything in it, ignoring errors.
struct RunFolder {
    fs::path path;
    RunFolder() {
        std::string pattern = (fs::temp_directory_path() / "tilvar-fuzz-XXXXXX").string();
        // Without a folder no target can write its files, so a failure here aborts at once.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
    }
    ~RunFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// A function-local static, so the folder is made by whichever helper asks first and destroyed when
// the program exits.
RunFolder& Folder() {
    static RunFolder folder;
    return folder;
}

// Serves as the SQLite progress handler; a nonzero return interrupts the statement that is
// running.
int StopLongWork(void*) { return 1; }

}  // namespace

std::string RunFile(const std::string& name) { return (Folder().path / name).string(); }

std::string WriteFile(const std::string& name, std::string_view bytes) {
    const std::string path = RunFile(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed write stops the run, because the target would otherwise read a stale or partial
    // file.
    if (!out) Finding("could not write " + path);
    return path;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

void SilenceLogAndDialogs() {
    // Static so that the pointer handed to UserDialogs stays valid for the whole run.
    static SilentDialogs dialogs;
    UserDialogs::Install(&dialogs);
    Globals::g_logFile.CloseLogFile();
    // The log is closed and reopened on /dev/null, so code that writes to it still runs while the
    // output is discarded.
    Globals::g_logFile.OpenLogFile("/dev/null");
    Globals::g_logFile.ResetUserMessage();
}

void UseDataCopy() {
    const fs::path data = Folder().path / "data";
    // The copy is made only when it is absent, so later calls reuse the first copy along with any
    // files a target has since written into it.
    if (!fs::exists(data)) fs::copy(TILVAR_DATA_DIR, data, fs::copy_options::recursive);
    Globals::g_tilvarDataPath = data.string();
}

void LoadReferenceData() {
    // Must come first, because the files below are found through the data path it sets.
    UseDataCopy();
    Globals::g_prefs = std::make_unique<CPrefsFile>();
    Globals::g_prefs->LoadFromFile();
    Globals::g_userCrops = std::make_unique<CUserCropsFile>();
    Globals::g_valuesDb = std::make_unique<CValuesDb>();
    if (!Globals::g_valuesDb->Connect(Globals::DataFilePath("Values.mdb"))) Finding("no values database");
    Globals::g_valuesDb->LoadHupCodes();
    Globals::g_valuesDb->LoadLimeTables();
    Globals::g_manuresDb = std::make_unique<CManuresDb>();
    if (!Globals::g_manuresDb->Connect(Globals::DataFilePath("Manures.mdb"))) Finding("no manures database");
    PIndex::LoadPercolationTables();
    PIndex::LoadRunoffTable();
    PIndex::LoadAllTCTables();
    PIndex::LoadTMFactorTable();
}

void RequireCount(std::int32_t count, std::size_t size) {
    // A count of 3 with 2 entries filled, or any negative count, is a finding; 0 with an empty
    // list passes.
    if (count < 0 || static_cast<std::size_t>(count) > size) Finding("a count beyond its list");
}

void Finding(const std::string& what) {
    std::cerr << "FINDING: " << what << std::endl;
    std::abort();
}

void RequireReason(const RunTimeError& error) {
    // The message check relies on BeginAction having cleared the user message beforehand, so the
    // message must come from the action that failed.
    if (error.Description().empty()) Finding("a refusal without a reason (from " + error.Source() + ")");
    if (Globals::g_logFile.UserMessage().empty()) Finding("a refusal without a message for the user");
}

void BeginAction() { Globals::g_logFile.ResetUserMessage(); }

std::string DatabaseFromInput(const std::string& templatePath, std::string_view input, const std::string& name) {
    // The 16-byte header that begins every SQLite file, including its closing NUL; input that
    // starts with it is written unchanged.
    static constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};
    if (input.substr(0, kSqliteHeader.size()) == kSqliteHeader) return WriteFile(name, input);

    std::string sql(input);
    std::string upper = sql;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Statements that reach other files or the engine's settings are no
    // part of a file's content.
    const bool outward = upper.find("VACUUM") != std::string::npos || upper.find("ATTACH") != std::string::npos ||
                         upper.find("PRAGMA") != std::string::npos || sql.find('\0') != std::string::npos;

    const std::string path = RunFile(name);
    fs::copy_file(templatePath, path, fs::copy_options::overwrite_existing);
    // Such input gets the template copy unchanged. Input with an embedded NUL is treated the same
    // way, because the statements are walked through c_str, which would stop at the NUL.
    if (outward) return path;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        Finding("could not open the template copy " + path);
    }
    // A file made for one input need not survive a power cut.
    sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY;", nullptr, nullptr, nullptr);
    // Each value and each SQL text is capped at 65536 bytes, so one input cannot grow the file
    // without bound.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 16);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 1 << 16);
    // StopLongWork is called every 200000 virtual machine instructions, which interrupts any
    // statement that runs that long.
    sqlite3_progress_handler(db, 200000, StopLongWork, nullptr);
    // Each statement on its own, so that one that fails does not stop the rest.
    const char* next = sql.c_str();
    for (int count = 0; *next != '\0' && count < 200; ++count) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        // When a prepare fails, or succeeds without consuming any text, the walk resumes after the
        // next semicolon, and without one the rest is dropped; checking tail == next keeps the
        // loop from standing still.
        if (sqlite3_prepare_v2(db, next, -1, &stmt, &tail) != SQLITE_OK || tail == nullptr || tail == next) {
            sqlite3_finalize(stmt);
            const char* semi = std::strchr(next, ';');
            if (semi == nullptr) break;
            next = semi + 1;
            continue;
        }
        // Success with a null statement means the text held only whitespace or a comment; tail has
        // still moved past it.
        if (stmt != nullptr) {
            // Rows are stepped and thrown away, at most 1000 per statement; an error or the end of
            // the rows stops the loop early.
            for (int steps = 0; steps < 1000 && sqlite3_step(stmt) == SQLITE_ROW; ++steps) {
            }
            sqlite3_finalize(stmt);
        }
        next = tail;
    }
    sqlite3_close(db);
    return path;
}

std::string DumpRows(const std::string& path) {
    sqlite3* db = nullptr;
    // The file is opened read-only so that the dump cannot change the file it describes.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "(not a database)";
    }
    std::ostringstream out;
    std::vector<std::string> tables;
    sqlite3_stmt* stmt = nullptr;
    // Tables are sorted by name and rows by rowid, so two dumps of equal contents compare equal as
    // strings.
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    for (const std::string& table : tables) {
        out << "[" << table << "]\n";
        std::string quoted = "\"";
        // Doubling each double quote makes any table name a valid quoted identifier: a"b becomes
        // "a""b".
        for (char c : table) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        quoted += "\"";
        stmt = nullptr;
        // A table that cannot be read this way keeps its heading but shows no rows.
        if (sqlite3_prepare_v2(db, ("SELECT * FROM " + quoted + " ORDER BY rowid").c_str(), -1, &stmt, nullptr) !=
            SQLITE_OK) {
            sqlite3_finalize(stmt);
            continue;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                // Each value is written as its type code, a colon and its raw bytes; a NULL gives
                // a null pointer and zero bytes, so the empty string is used instead.
                const auto* text = sqlite3_column_blob(stmt, i);
                out << sqlite3_column_type(stmt, i) << ":"
                    << std::string(static_cast<const char*>(text ? text : ""),
                                   static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)))
                    << "|";
            }
            out << "\n";
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out.str();
}

}  // namespace fuzz
