/*
 * Free functions that keep, look up, change, copy and write the notes of one application. Each
 * finds a note by a linear scan for an exact name, where the first match wins. Each wraps its work
 * in a try, so any failure is rethrown under the owner's class name joined to the operation, with
 * the note name or the application's id pair as context. In the plan file, notes go out and come
 * back as a run of note records whose count the application writes and reads in its own record.
 */
#include "AppNotes.h"

#include "core/Lists.h"
#include "core/SharedState.h"

using Globals::g_logFile;

namespace AppNotes {

namespace {

// Procedure name for the log: the class name CManureApp and the operation AddNote give
// CManureApp.AddNote.
std::string Qualified(const Owner& owner, const char* operation) {
    return std::string(owner.className) + "." + operation;
}

// Null when no note has that name. The pointer stays owned by the list and is valid until that
// note is removed.
CNote* GetNote(const NoteList& notes, const Owner& owner, const std::string& noteName) {
    try {
        for (const auto& note : notes) {
            if (note->GetName() == noteName) return note.get();
        }
        return nullptr;
    } catch (...) {
        Rethrow(Qualified(owner, "GetNote"), "There was a problem getting note " + noteName, {"noteName", noteName});
    }
}

bool IsNoteNameUsed(const NoteList& notes, const Owner& owner, const std::string& noteName) {
    try {
        return GetNote(notes, owner, noteName) != nullptr;
    } catch (...) {
        Rethrow(Qualified(owner, "IsNoteNameUsed"), "There was a problem getting the note " + noteName,
                {"noteName", noteName});
    }
}

}  // namespace

void GetNoteData(const NoteList& notes, const Owner& owner, std::vector<std::string>& noteNames,
                 std::vector<std::string>& noteTexts, std::int32_t& count) {
    try {
        const auto numNotes = static_cast<std::int32_t>(notes.size());
        // With no notes, only count changes to 0 and the caller's arrays keep what they held. The
        // names and texts are built in locals and moved in at the end, so a failure part way
        // leaves both arrays untouched.
        if (numNotes > 0) {
            std::vector<std::string> names(notes.size());
            std::vector<std::string> texts(notes.size());
            for (std::size_t i = 0; i < notes.size(); ++i) notes[i]->GetNameAndText(names[i], texts[i]);
            noteNames = std::move(names);
            noteTexts = std::move(texts);
        }
        count = numNotes;
    } catch (...) {
        Rethrow(Qualified(owner, "GetNoteData"), "There was a problem looking up note data for this application",
                {owner.idPairName, owner.appId});
    }
}

void AddNote(NoteList& notes, const Owner& owner, const std::string& noteName, const std::string& noteText) {
    const std::string proc = Qualified(owner, "AddNote");
    try {
        // Names are kept on one line, so the one-line form is what must be new.
        if (IsNoteNameUsed(notes, owner, Globals::ReplaceLineBreaksWithSpaces(noteName))) {
            g_logFile.RaiseRunTimeError(proc, "A note named " + noteName + " is already defined for this application.");
        }
        auto note = std::make_unique<CNote>();
        note->SetNameAndText(noteName, noteText);
        notes.push_back(std::move(note));
    } catch (...) {
        Rethrow(proc, "There was a problem adding the note to the application",
                {"noteName", noteName, "noteText", noteText});
    }
}

void AddNoteObject(NoteList& notes, const Owner& owner, std::unique_ptr<CNote> note) {
    const std::string proc = Qualified(owner, "AddNoteObject");
    try {
        // A null note raises here and is caught below, so it is logged like any other failure of
        // the call.
        if (!note) g_logFile.RaiseRunTimeError(proc, "There is no note to add to the application.");
        notes.push_back(std::move(note));
    } catch (...) {
        Rethrow(proc, "There was a problem adding the note to the application");
    }
}

void SetNoteText(NoteList& notes, const Owner& owner, const std::string& noteName, const std::string& newText) {
    const std::string proc = Qualified(owner, "SetNoteText");
    try {
        CNote* note = GetNote(notes, owner, noteName);
        if (note == nullptr) {
            g_logFile.RaiseRunTimeError(
                proc, "There is no note named " + noteName + " defined for this nutrient application.");
        }
        note->SetText(newText);
    } catch (...) {
        Rethrow(proc, "There was a problem setting the text of note " + noteName,
                {"noteName", noteName, "newText", newText});
    }
}

void RemoveNote(NoteList& notes, const Owner& owner, const std::string& noteName) {
    const std::string proc = Qualified(owner, "RemoveNote");
    try {
        // Only the first note of that name is erased, and the return right after erase keeps the
        // loop from using the spent iterator. A second note of the same name added through
        // AddNoteObject stays. No match raises.
        for (auto it = notes.begin(); it != notes.end(); ++it) {
            if ((*it)->GetName() == noteName) {
                notes.erase(it);
                return;
            }
        }
        g_logFile.RaiseRunTimeError(proc, noteName + " is not defined for this application.");
    } catch (...) {
        Rethrow(proc, "There was a problem removing note " + noteName, {"noteName", noteName});
    }
}

NoteList MakeNoteListCopy(const NoteList& notes, const Owner& owner) {
    try {
        return CloneNotes(notes);
    } catch (...) {
        Rethrow(Qualified(owner, "MakeNoteListCopy"),
                "There was a problem creating a copy of the application's note list");
    }
}

// Has no try of its own, so a failing Clone reaches the caller unlogged. An empty list gives an
// empty copy.
NoteList CloneNotes(const NoteList& notes) {
    NoteList copy;
    copy.reserve(notes.size());
    for (const auto& note : notes) copy.push_back(note->Clone());
    return copy;
}

// Writes no count; the caller writes numNotes first so that ReadNotes knows how many records
// follow.
void WriteNotes(const NoteList& notes, Globals::FileNumber fileNo) {
    for (const auto& note : notes) note->SaveToText(fileNo);
}

NoteList ReadNotes(Globals::FileNumber fileNo, std::int32_t numNotes, const Owner& owner, const char* userText) {
    try {
        NoteList notes;
        // On a failure the partly filled local list is destroyed, so the caller gets no list and
        // its own stays as it was.
        for (std::int32_t i = 0; i < numNotes; ++i) {
            auto note = std::make_unique<CNote>();
            note->LoadFromText(fileNo);
            notes.push_back(std::move(note));
        }
        return notes;
    } catch (...) {
        Rethrow(Qualified(owner, "ReadNotes"), userText);
    }
}

}  // namespace AppNotes
