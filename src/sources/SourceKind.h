#pragma once

#include <cstdint>

// The kind of a nutrient source that applications name.
enum SourceKind : std::int32_t { kManureSource = 0, kBiosolidSource = 1 };
