/*
 * Moves one note between its stored forms: a row of the plan file's note record set, a NoteBook
 * row matched by name, a new row in an application's note table of the farm database, and a
 * plain-text record. Every setter passes name and text through ReplaceLineBreaksWithSpaces, so a
 * note is kept as one line whatever form it came from. The loading, saving and cloning methods
 * wrap failures with Rethrow, adding their procedure name, a message and note fields as context.
 */
#include "Note.h"

#include "FarmDbState.h"
#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"

using Globals::g_logFile;

namespace {

// Twenty-eight hash signs, written above and below the heading of the text record.
const std::string kBanner(28, '#');

}  // namespace

void CNote::LoadFromNoteRecord(const db::Recordset& noteRecord) {
    try {
        // An exhausted record set has no row to read; the raised error passes through the catch
        // below like any other exception.
        if (noteRecord.IsEOF()) {
            g_logFile.RaiseRunTimeError("CNote.LoadFromNoteRecord", "There is no current note record to read.");
        }
        // A field without a value reads as an empty text.
        const std::string name = noteRecord.Field("noteName").TextOr("");
        const std::string text = noteRecord.Field("noteText").TextOr("");
        SetNameAndText(name, text);
    } catch (...) {
        Rethrow("CNote.LoadFromNoteRecord", "There was a problem loading notes from the farm file");
    }
}

void CNote::SaveToNoteBookFile(db::Database* noteBookDb) const {
    try {
        if (noteBookDb == nullptr || !noteBookDb->IsOpen()) {
            g_logFile.RaiseRunTimeError("CNote.SaveToNoteBookFile", "Cannot save note while no notebook file is open.");
        }
        db::Recordset rs = noteBookDb->OpenQuery("NoteQry");
        // Searches by name, so an existing row of that name is edited in place and otherwise a row
        // is added; e.g. saving note Soil twice leaves one Soil row.
        rs.FindFirst({{"noteName", m_NoteName}});
        if (rs.NoMatch()) {
            rs.AddNew();
        } else {
            rs.Edit();
        }
        // Fields are set only after AddNew or Edit has put the record set into add or edit mode;
        // Update then writes the row.
        rs.SetField("noteName", m_NoteName);
        rs.SetField("noteText", m_NoteText);
        rs.Update();
    } catch (...) {
        Rethrow("CNote.SaveToNoteBookFile",
                "There was an unexpected error while saving the note titled " + m_NoteName + " to the notebook file",
                {"noteName", m_NoteName, "noteText", m_NoteText});
    }
}

// Shared by the three application savers, which supply the query, the id field and the procedure
// name for errors. It has no catch of its own, so its errors reach the caller's Rethrow. It adds a
// row every time and never looks for an existing one.
void CNote::SaveToAppNotes(const char* procName, const char* queryName, const char* idField, std::int32_t appId) const {
    if (!Globals::g_farmDb || !Globals::g_farmDb->IsOpen()) {
        g_logFile.RaiseRunTimeError(procName, "Cannot save note while no farm file is open.");
    }
    // The query is opened with prmAppId bound to the application id, and the new row's id field is
    // set to the same value.
    db::Recordset rs = Globals::g_farmDb->OpenQuery(queryName, {{"prmAppId", appId}});
    rs.AddNew();
    rs.SetField(idField, appId);
    rs.SetField("noteName", m_NoteName);
    rs.SetField("noteText", m_NoteText);
    rs.Update();
}

void CNote::SaveToManureAppNotes(std::int32_t appId) const {
    try {
        SaveToAppNotes("CNote.SaveToManureAppNotes", "ManureNoteQry", "manureAppId", appId);
    } catch (...) {
        Rethrow("CNote.SaveToManureAppNotes", "There was a problem saving manure application notes to the farm file",
                {"appId", appId, "noteName", m_NoteName});
    }
}

void CNote::SaveToCommercialAppNotes(std::int32_t appId) const {
    try {
        SaveToAppNotes("CNote.SaveToCommercialAppNotes", "ComNoteQry", "comAppId", appId);
    } catch (...) {
        Rethrow("CNote.SaveToCommercialAppNotes",
                "There was a problem saving the commerical application note " + m_NoteName + ": " + m_NoteText,
                {"appId", appId});
    }
}

void CNote::SaveToBiosolidAppNotes(std::int32_t appId) const {
    try {
        SaveToAppNotes("CNote.SaveToBiosolidAppNotes", "BiosolidNoteQry", "biosolidAppId", appId);
    } catch (...) {
        Rethrow("CNote.SaveToBiosolidAppNotes",
                "There was a problem saving the biosolid application note " + m_NoteName + ": " + m_NoteText,
                {"appId", appId});
    }
}

void CNote::GetNameAndText(std::string& noteName, std::string& noteText) const {
    noteName = m_NoteName;
    noteText = m_NoteText;
}

void CNote::SetNameAndText(std::string_view noteName, std::string_view noteText) {
    m_NoteName = Globals::ReplaceLineBreaksWithSpaces(noteName);
    m_NoteText = Globals::ReplaceLineBreaksWithSpaces(noteText);
}

void CNote::SetText(std::string_view noteText) { m_NoteText = Globals::ReplaceLineBreaksWithSpaces(noteText); }

std::unique_ptr<CNote> CNote::Clone() const {
    try {
        auto copy = std::make_unique<CNote>();
        // The copy goes through SetNameAndText, which leaves the already flattened values
        // unchanged.
        copy->SetNameAndText(m_NoteName, m_NoteText);
        return copy;
    } catch (...) {
        Rethrow("CNote.Clone", "There was a problem cloning a note object", {"noteName", m_NoteName});
    }
}

void CNote::SaveToText(Globals::FileNumber fileNo) const {
    try {
        // Writes a three-line heading, then version, name and text as value lines; LoadFromText
        // reads those three values back in this order, so both must change together.
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteLine(fileNo, "# Note Record");
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteValueLine(fileNo, "version: ", std::to_string(kRecordVersion));
        Globals::WriteValueLine(fileNo, "Note Name: ", m_NoteName);
        Globals::WriteValueLine(fileNo, "Note Text: ", m_NoteText);
    } catch (...) {
        Rethrow("CNote.SaveToText", "There was a problem saving note " + m_NoteName + " to file",
                {"noteName", m_NoteName});
    }
}

void CNote::LoadFromText(Globals::FileNumber fileNo) {
    try {
        // The version is read and checked as a number; version 1 is the only one.
        TextFormat::TextToDouble(Globals::NextTextFileVal(fileNo));
        // Name and text follow the version in the order SaveToText writes them.
        const std::string name = Globals::NextTextFileVal(fileNo);
        const std::string text = Globals::NextTextFileVal(fileNo);
        SetNameAndText(name, text);
    } catch (...) {
        Rethrow("CNote.LoadFromText", "Failed loading a note from file");
    }
}
