#pragma once

#include <cstdint>

// One recalculation of the plan's figures. While it runs, nothing it reads
// can change, so values that each application would otherwise work out again
// (the manure residual coefficients, a storage's animal mix) are worked out
// once and kept for the rest of it. Scopes nest: the outermost one begins and
// ends the recalculation.
class CRecalcScope {
public:
    CRecalcScope() {
        if (s_depth++ == 0) s_current = ++s_started;
    }
    ~CRecalcScope() {
        if (--s_depth == 0) s_current = 0;
    }
    CRecalcScope(const CRecalcScope&) = delete;
    CRecalcScope& operator=(const CRecalcScope&) = delete;

    // The number of the recalculation that runs, never the same twice; 0
    // when none runs.
    static std::uint64_t Current() { return s_current; }

private:
    static inline int s_depth = 0;
    static inline std::uint64_t s_started = 0;
    static inline std::uint64_t s_current = 0;
};
