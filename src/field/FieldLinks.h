#pragma once

// What the sources of a field's chapters share: how a chapter reaches the
// field's other chapters (through the field it links back to), the log and
// the reference values they read.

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
