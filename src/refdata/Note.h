#pragma once

#include "core/TextFiles.h"
#include "platform/db/Database.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A named, one-line note attached to an application or kept in the global
// notebook. It knows its three stored forms: the note record of the plan
// file, a notebook row (NoteQry) and a row of an application's note table
// in the older farm database.
class CNote {
public:
    // Reads name and text from the record set's current row; the record set
    // is not moved.
    void LoadFromNoteRecord(const db::Recordset& noteRecord);
    // Updates the notebook row of the same name, or adds one.
    void SaveToNoteBookFile(db::Database* noteBookDb) const;
    // Each adds one row for the application to the open farm database.
    void SaveToManureAppNotes(std::int32_t appId) const;
    void SaveToCommercialAppNotes(std::int32_t appId) const;
    void SaveToBiosolidAppNotes(std::int32_t appId) const;

    void GetNameAndText(std::string& noteName, std::string& noteText) const;
    // Line breaks become blanks: a note is one line.
    void SetNameAndText(std::string_view noteName, std::string_view noteText);
    void SetText(std::string_view noteText);
    const std::string& GetName() const { return m_NoteName; }
    const std::string& GetText() const { return m_NoteText; }
    std::unique_ptr<CNote> Clone() const;

    // The note record of the plan file.
    void SaveToText(Globals::FileNumber fileNo) const;
    void LoadFromText(Globals::FileNumber fileNo);

    static constexpr std::int32_t kRecordVersion = 1;

private:
    void SaveToAppNotes(const char* procName, const char* queryName, const char* idField, std::int32_t appId) const;

    std::string m_NoteName;
    std::string m_NoteText;
};
