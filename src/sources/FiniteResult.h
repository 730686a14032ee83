#pragma once

#include "core/RunTimeError.h"

#include <cmath>
#include <string>

// Results of the source calculations are always finite numbers: a value
// that overflowed or is undefined fails with "Overflow" from `source`.
inline double FiniteResult(double value, const char* source) {
    if (!std::isfinite(value)) RaiseRuntimeFailure(ErrorNumber::kOverflow, source);
    return value;
}
