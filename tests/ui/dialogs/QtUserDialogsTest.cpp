/*
 * Checks, case by case, how a filter written as "name|patterns" pairs becomes Qt's name-filter
 * string and which default suffix it yields.
 */
#include "ui/dialogs/QtUserDialogs.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct FilterCase {
    std::string filter;
    QString expected;
};

// Prints only the filter, in quotes, so a failing case is named by its input.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << "\"" << c.filter << "\""; }

class FileFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FileFilterTest, BecomesQtsForm) { EXPECT_EQ(ToQtFileFilter(GetParam().filter), GetParam().expected); }

// Each pair becomes "name (patterns)" and pairs are joined by ";;", with ";" between patterns
// turned into a space. A name that already ends in its patterns is not given them twice, and an
// empty filter gives an empty string.
INSTANTIATE_TEST_SUITE_P(QtUserDialogs, FileFilterTest,
                         ::testing::Values(FilterCase{"Rich Text files (*.rtf)|*.rtf", "Rich Text files (*.rtf)"},
                                           FilterCase{"Plan files|*.tv2;*.tvf|All files|*.*",
                                                      "Plan files (*.tv2 *.tvf);;All files (*.*)"},
                                           FilterCase{"", ""}));

class DefaultSuffixTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(DefaultSuffixTest, IsTheFirstPatternsExtension) {
    EXPECT_EQ(DefaultSuffixOf(GetParam().filter), GetParam().expected);
}

// The suffix is the extension of the first pattern; "*.*" and an empty filter give none.
INSTANTIATE_TEST_SUITE_P(QtUserDialogs, DefaultSuffixTest,
                         ::testing::Values(FilterCase{"Tilvar plan files (*.tv2)|*.tv2", "tv2"},
                                           FilterCase{"Plan files|*.tv2;*.tvf|All files|*.*", "tv2"},
                                           FilterCase{"All files|*.*", ""}, FilterCase{"", ""}));

}  // namespace
