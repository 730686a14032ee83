/*
 * Keeps a field's buffers, owned through unique pointers and held in date order. AddBuffer inserts
 * by date, RemoveBuffer and GetBuffer use 1-based positions, and ReplaceBuffers and CopyBuffers
 * swap in a whole list.
 */
#include "Field.h"

#include "core/LogFile.h"
#include "core/SharedState.h"

using Globals::g_logFile;

namespace {

// Raises a run-time error at the first null entry, naming the caller as the source.
void RefuseEmptyEntries(const CField::BufferList& buffers, const char* source) {
    for (const auto& buffer : buffers) {
        if (!buffer) g_logFile.RaiseRunTimeError(source, "The buffer list has an empty entry.");
    }
}

}  // namespace

void CField::AddBuffer(std::unique_ptr<CBuffer> buffer) {
    // Declared outside the try so that the catch can report the new buffer's date.
    std::string newBufDate;
    try {
        if (!buffer) g_logFile.RaiseRunTimeError("CField.AddBuffer", "There is no buffer to add.");
        const TextFormat::CalendarDate date = buffer->GetDate();
        newBufDate = TextFormat::DateToText(date);
        auto position = m_Buffers.begin();
        while (position != m_Buffers.end() && !((*position)->GetDate() > date)) ++position;
        m_Buffers.insert(position, std::move(buffer));
    } catch (...) {
        Rethrow("CField.AddBuffer", "There was a problem adding a buffer to the field",
                {"newBufDate", newBufDate, "numBuffers", m_Buffers.size()});
    }
}

void CField::RemoveBuffer(std::int32_t position) {
    try {
        // Positions are 1-based: 0, negatives, and anything past the count raise an error.
        if (position < 1 || position > static_cast<std::int32_t>(m_Buffers.size())) {
            g_logFile.RaiseRunTimeError("CField.RemoveBuffer",
                                        "There is no buffer in the field at index " + std::to_string(position));
        }
        m_Buffers.erase(m_Buffers.begin() + (position - 1));
    } catch (...) {
        Rethrow("CField.RemoveBuffer", "There was a problem removing a buffer from the field",
                {"m_FieldName", m_FieldName, "m_TractName", m_TractName});
    }
}

CBuffer* CField::GetBuffer(std::int32_t position) const {
    try {
        if (position < 1 || position > static_cast<std::int32_t>(m_Buffers.size())) {
            g_logFile.RaiseRunTimeError("CField.GetBuffer", "Buffer index out of range");
        }
        // The pointer stays owned by the list and dangles once that buffer is removed or the list
        // is replaced.
        return m_Buffers[static_cast<std::size_t>(position - 1)].get();
    } catch (...) {
        Rethrow("CField.GetBuffer", "Failed getting buffer from field", {"index", position});
    }
}

void CField::ReplaceBuffers(BufferList buffers) {
    try {
        // Checked before the move, so a list with an empty entry leaves the current buffers
        // unchanged.
        RefuseEmptyEntries(buffers, "CField.ReplaceBuffers");
        m_Buffers = std::move(buffers);
    } catch (...) {
        Rethrow("CField.ReplaceBuffers", "There was a problem replacing the field's buffers",
                {"m_FieldName", m_FieldName});
    }
}

void CField::CopyBuffers(const BufferList& buffers) {
    try {
        BufferList copies;
        // Clones are collected first and assigned only after all succeed, so a failing clone
        // leaves the current buffers in place.
        for (const auto& buffer : buffers) copies.push_back(buffer->Clone());
        m_Buffers = std::move(copies);
    } catch (...) {
        Rethrow("CField.CopyBuffers", "There was a problem cloning field buffers");
    }
}
