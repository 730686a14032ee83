/*
 * Keeps the global notebook: InitGlobalNoteBook builds a CNoteBook, opens NoteBook.mdb and loads
 * its rows into memory as CNote objects. AddNote, UpdateNote and RemoveNote change only the
 * in-memory list. They record in m_removedNames each stored name whose row must disappear.
 * SaveToNoteBookFile then, inside one transaction, deletes those rows and writes every note by
 * name. Names are flattened to one line before each comparison, matching how notes store them.
 */
#include "NoteBook.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "platform/db/Transaction.h"

#include <filesystem>

using Globals::g_logFile;

namespace Globals {

// Null until InitGlobalNoteBook succeeds, and null again after it fails.
std::unique_ptr<CNoteBook> g_noteBook;

}  // namespace Globals

namespace {

// Note names are compared as they are stored: one line.
std::string OneLine(const std::string& text) { return Globals::ReplaceLineBreaksWithSpaces(text); }

}  // namespace

// Requires a connection; the returned record set lists rows in the row-id order that the NoteQry
// registry entry defines.
db::Recordset CNoteBook::LookupNotes() {
    try {
        if (!m_noteBookDb) {
            g_logFile.RaiseRunTimeError("CNoteBook.LookupNotes", "The notebook file is not open.");
        }
        return m_noteBookDb->OpenQuery("NoteQry");
    } catch (...) {
        Rethrow("CNoteBook.LookupNotes", "Failed while looking up notes in the global notebook file");
    }
}

void CNoteBook::LoadFromNoteBookFile() {
    try {
        std::vector<std::unique_ptr<CNote>> notes;
        db::Recordset rs = LookupNotes();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            auto note = std::make_unique<CNote>();
            note->LoadFromNoteRecord(rs);
            notes.push_back(std::move(note));
        }
        // The notebook changes only once every row has been read.
        m_notes = std::move(notes);
        // Pending removals named rows of the replaced list; after a reload, memory and file agree,
        // so none are left to delete.
        m_removedNames.clear();
    } catch (...) {
        Rethrow("CNoteBook.LoadFromNoteBookFile", "There was a problem reading the global notebook file");
    }
}

void CNoteBook::ConnectToNoteBookFile() {
    // The path is built before the try so the catch can report it.
    const std::string path = Globals::DataFilePath("NoteBook.mdb");
    try {
        // A second call keeps the open connection rather than reopening the file.
        if (m_noteBookDb) return;
        // Opened read-write with NoteBookQueries, the registry where NoteQry is defined.
        m_noteBookDb = db::Database::Open(path, db::OpenMode::ReadWrite, &NoteBookQueries());
    } catch (...) {
        Rethrow("CNoteBook.ConnectToNoteBookFile", "There was a problem connecting to the global notebook file",
                {"path", path});
    }
}

void CNoteBook::Disconnect() {
    try {
        if (!m_noteBookDb) return;
        // The pointer is moved out first, so the notebook counts as disconnected even if Close
        // throws, and a later connect opens the file afresh.
        auto noteBookDb = std::move(m_noteBookDb);
        noteBookDb->Close();
    } catch (...) {
        Rethrow("CNoteBook.Disconnect", "There was a problem closing the notebook file");
    }
}

void CNoteBook::SaveToNoteBookFile() {
    try {
        if (!m_noteBookDb) {
            g_logFile.RaiseRunTimeError("CNoteBook.SaveToNoteBookFile",
                                        "Cannot save the notes if the notebook file is not open.");
        }
        // A failure undoes what was written; the pending removals stay for
        // the next save.
        db::Transaction transaction(*m_noteBookDb);
        // Deletions come before writes. Removing note Soil and then adding a new Soil leaves Soil
        // both in m_removedNames and in m_notes. Deleting first drops the old row and the save
        // adds the new one, whereas writing first would edit the old row and then delete it.
        DeletedNotesFromFile();
        for (const auto& note : m_notes) note->SaveToNoteBookFile(m_noteBookDb.get());
        transaction.Commit();
        m_removedNames.clear();
    } catch (...) {
        Rethrow("CNoteBook.SaveToNoteBookFile", "There was a problem saving the notebook to file");
    }
}

void CNoteBook::DeletedNotesFromFile() {
    // Declared outside the try so the catch can name the note whose removal failed.
    std::string noteName;
    try {
        db::Recordset rs = m_noteBookDb->OpenQuery("NoteQry");
        for (const auto& name : m_removedNames) {
            noteName = name;
            rs.FindFirst({{"noteName", name}});
            // Only the first row of a name is deleted; a name listed twice finds no row the second
            // time and is skipped.
            if (!rs.NoMatch()) rs.Delete();
        }
    } catch (...) {
        Rethrow("CNoteBook.DeletedNotesFromFile", "There was a problem removing deleted notes from the notebook file",
                {"noteName", noteName});
    }
}

void CNoteBook::GetNoteData(std::vector<std::string>& noteNames, std::vector<std::string>& noteTexts,
                            std::int32_t& count) const {
    try {
        // The count is set even for an empty notebook, where it is 0.
        count = static_cast<std::int32_t>(m_notes.size());
        if (m_notes.empty()) return;  // the caller's lists stay as they were
        // Built in local lists so the caller's lists change only once every note has been copied.
        std::vector<std::string> names;
        std::vector<std::string> texts;
        for (const auto& note : m_notes) {
            names.push_back(note->GetName());
            texts.push_back(note->GetText());
        }
        noteNames = std::move(names);
        noteTexts = std::move(texts);
    } catch (...) {
        Rethrow("CNoteBook.GetNoteData", "There was a problem reading note data from the notebook");
    }
}

bool CNoteBook::IsNoteNameUsed(const std::string& noteName) const {
    try {
        return GetNote(noteName) != nullptr;
    } catch (...) {
        Rethrow("CNoteBook.IsNoteNameUsed",
                "There was a problem checking if " + noteName + " is already used in the notebook",
                {"noteName", noteName});
    }
}

// A linear search by exact, case-sensitive name that returns the first match. The pointer stays
// owned by m_notes and is valid until that note is erased or the list is reloaded.
CNote* CNoteBook::GetNote(const std::string& noteName) const {
    try {
        for (const auto& note : m_notes) {
            if (note->GetName() == noteName) return note.get();
        }
        return nullptr;
    } catch (...) {
        Rethrow("CNoteBook.GetNote", "There was a problem getting " + noteName + " from the notebook",
                {"noteName", noteName});
    }
}

void CNoteBook::AddNote(const std::string& noteName, const std::string& noteText) {
    try {
        // The name is flattened before the duplicate check so it is tested in its stored form; new
        // notes go to the end, after the loaded ones.
        const std::string name = OneLine(noteName);
        if (IsNoteNameUsed(name)) {
            g_logFile.RaiseRunTimeError("CNoteBook.AddNote",
                                        "The name " + name + " is already used by another note in the notebook.");
        }
        auto note = std::make_unique<CNote>();
        note->SetNameAndText(name, noteText);
        m_notes.push_back(std::move(note));
    } catch (...) {
        Rethrow("CNoteBook.AddNote", "There was a problem adding the note to the notebook",
                {"noteName", noteName, "noteText", noteText});
    }
}

void CNoteBook::UpdateNote(const std::string& curName, const std::string& newName, const std::string& newText) {
    try {
        const std::string oldName = OneLine(curName);
        const std::string name = OneLine(newName);
        CNote* note = GetNote(oldName);
        if (note == nullptr) {
            g_logFile.RaiseRunTimeError("CNoteBook.UpdateNote",
                                        "No note named " + oldName + " was found in the global notebook.");
        }
        // Keeping the name skips the duplicate check, which would otherwise find the note itself.
        // E.g. updating A to A only replaces the text, while A to B fails if B exists and
        // otherwise queues A for deletion.
        const bool renamed = name != oldName;
        if (renamed && IsNoteNameUsed(name)) {
            g_logFile.RaiseRunTimeError("CNoteBook.UpdateNote",
                                        "The name " + name + " is already used by another note in the notebook.");
        }
        // Queued only after both checks pass, so a failed rename leaves the pending removals
        // unchanged.
        if (renamed) m_removedNames.push_back(oldName);
        note->SetNameAndText(name, newText);
    } catch (...) {
        Rethrow("CNoteBook.UpdateNote", "There was a problem updating note " + curName,
                {"curName", curName, "newName", newName, "newText", newText});
    }
}

void CNoteBook::RemoveNote(const std::string& noteName) {
    try {
        const std::string name = OneLine(noteName);
        for (auto it = m_notes.begin(); it != m_notes.end(); ++it) {
            if ((*it)->GetName() == name) {
                m_removedNames.push_back(name);
                m_notes.erase(it);
                // Returns at once, since erase invalidates the iterator.
                return;
            }
        }
        g_logFile.RaiseRunTimeError(
            "CNoteBook.RemoveNote",
            "Cannot remove " + name + " from the notebook because no note by that name is defined.");
    } catch (...) {
        Rethrow("CNoteBook.RemoveNote", "There was a problem while removing " + noteName + " from the notebook",
                {"noteName", noteName});
    }
}

namespace Globals {

void InitGlobalNoteBook() {
    try {
        // Dropped first, so a failed start leaves no notebook rather than the old one; the new one
        // is published only after it connects and loads.
        g_noteBook.reset();
        auto noteBook = std::make_unique<CNoteBook>();
        noteBook->ConnectToNoteBookFile();
        noteBook->LoadFromNoteBookFile();
        g_noteBook = std::move(noteBook);
    } catch (...) {
        Rethrow("Globals.InitGlobalNoteBook", "There was a problem opening and reading the global notebook file");
    }
}

}  // namespace Globals
