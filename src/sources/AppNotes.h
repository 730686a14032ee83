#pragma once

#include "core/LogFile.h"
#include "core/TextFiles.h"
#include "refdata/Note.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The notes of one manure, biosolid or commercial application, in the order
// they were added or read.
using NoteList = std::vector<std::unique_ptr<CNote>>;

// The note operations that the three application kinds share. Each takes
// the owning application's class name ("CManureApp"), under which failures
// are logged, and the application's id pair for the log.
namespace AppNotes {

struct Owner {
    const char* className;
    const char* idPairName;
    std::int32_t appId;
};

// count = number of notes; the arrays are made anew only when there are notes.
void GetNoteData(const NoteList& notes, const Owner& owner, std::vector<std::string>& noteNames,
                 std::vector<std::string>& noteTexts, std::int32_t& count);
// Refuses a name the list already holds (exact match).
void AddNote(NoteList& notes, const Owner& owner, const std::string& noteName, const std::string& noteText);
// Appends the note without a check; a missing note is refused.
void AddNoteObject(NoteList& notes, const Owner& owner, std::unique_ptr<CNote> note);
// The first note of that name; none is refused.
void SetNoteText(NoteList& notes, const Owner& owner, const std::string& noteName, const std::string& newText);
void RemoveNote(NoteList& notes, const Owner& owner, const std::string& noteName);
NoteList MakeNoteListCopy(const NoteList& notes, const Owner& owner);
// Copies of every note, for Clone.
NoteList CloneNotes(const NoteList& notes);

// The note records that follow an application record.
void WriteNotes(const NoteList& notes, Globals::FileNumber fileNo);
// Reads numNotes note records into a new list; 0 or less gives an empty one.
NoteList ReadNotes(Globals::FileNumber fileNo, std::int32_t numNotes, const Owner& owner, const char* userText);

}  // namespace AppNotes

// The notes of an application and the note operations the three kinds
// answer alike. App names itself and its id to the log through its
// NoteOwner().
template <class App>
class CAppNoteList {
public:
    void GetNoteData(std::vector<std::string>& noteNames, std::vector<std::string>& noteTexts,
                     std::int32_t& count) const {
        AppNotes::GetNoteData(m_Notes, Owner(), noteNames, noteTexts, count);
    }
    void AddNote(const std::string& noteName, const std::string& noteText) {
        AppNotes::AddNote(m_Notes, Owner(), noteName, noteText);
    }
    void AddNoteObject(std::unique_ptr<CNote> note) { AppNotes::AddNoteObject(m_Notes, Owner(), std::move(note)); }
    void SetNoteText(const std::string& noteName, const std::string& newText) {
        AppNotes::SetNoteText(m_Notes, Owner(), noteName, newText);
    }
    void RemoveNote(const std::string& noteName) { AppNotes::RemoveNote(m_Notes, Owner(), noteName); }
    NoteList MakeNoteListCopy() const { return AppNotes::MakeNoteListCopy(m_Notes, Owner()); }
    // The list becomes the application's own.
    void SetNoteList(NoteList notes) { m_Notes = std::move(notes); }
    const NoteList& GetNotes() const { return m_Notes; }

protected:
    CAppNoteList() = default;
    ~CAppNoteList() = default;

    NoteList m_Notes;

private:
    AppNotes::Owner Owner() const { return static_cast<const App&>(*this).NoteOwner(); }
};
