#pragma once

#include "Note.h"
#include "NoteBookQueries.h"
#include "platform/db/Database.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The planner's global notebook: named notes kept across plans in
// "NoteBook.mdb" of the data folder. Changes live in memory until
// SaveToNoteBookFile; removals and renames become row deletions at that save.
class CNoteBook {
public:
    CNoteBook() = default;
    CNoteBook(const CNoteBook&) = delete;
    CNoteBook& operator=(const CNoteBook&) = delete;

    // The rows of NoteQry.
    db::Recordset LookupNotes();
    // Replaces the notes by the database's rows and forgets pending removals.
    void LoadFromNoteBookFile();
    // Opens "NoteBook.mdb" in the data folder unless a notebook is open.
    void ConnectToNoteBookFile();
    void Disconnect();
    bool IsConnected() const { return m_noteBookDb != nullptr; }
    // Deletes the rows of removed and renamed notes, then writes every note;
    // all of it or, on a failure, none of it.
    void SaveToNoteBookFile();
    // Names and texts in note order (lists of count items).
    void GetNoteData(std::vector<std::string>& noteNames, std::vector<std::string>& noteTexts,
                     std::int32_t& count) const;
    void AddNote(const std::string& noteName, const std::string& noteText);
    void UpdateNote(const std::string& curName, const std::string& newName, const std::string& newText);
    void RemoveNote(const std::string& noteName);

private:
    bool IsNoteNameUsed(const std::string& noteName) const;
    CNote* GetNote(const std::string& noteName) const;
    void DeletedNotesFromFile();

    std::unique_ptr<db::Database> m_noteBookDb;
    std::vector<std::unique_ptr<CNote>> m_notes;
    std::vector<std::string> m_removedNames;
};

namespace Globals {

// The run's global notebook.
extern std::unique_ptr<CNoteBook> g_noteBook;

// Creates g_noteBook afresh, connects it and reads its notes.
void InitGlobalNoteBook();

}  // namespace Globals
