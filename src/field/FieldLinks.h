#pragma once

// What the sources of a field's chapters share: how a chapter reaches the
// field's other chapters (through the field it links back to) and the
// reference values.

#include "core/LogFile.h"
#include "core/SharedState.h"
#include "field/Field.h"
#include "refdata/ValuesDb.h"

inline const FieldRotation& FieldChapter::Rotation() const { return Field().Rotation(); }
inline FieldRotation& FieldChapter::Rotation() { return Field().Rotation(); }
inline const FieldApplications& FieldChapter::Applications() const { return Field().Applications(); }
inline FieldApplications& FieldChapter::Applications() { return Field().Applications(); }
inline const FieldIndices& FieldChapter::Indices() const { return Field().Indices(); }
inline FieldIndices& FieldChapter::Indices() { return Field().Indices(); }

namespace FieldChapters {

// The values database; fails from `source` when it is not open.
inline CValuesDb& ValuesDb(const char* source) {
    if (!Globals::g_valuesDb) Globals::g_logFile.RaiseRunTimeError(source, "The values database is not open.");
    return *Globals::g_valuesDb;
}

}  // namespace FieldChapters
