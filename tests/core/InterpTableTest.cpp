/*
 * Exercises CInterpTable, which loads a two-axis table from a text file and interpolates a value
 * for a row key and a column key. Each test writes the table text to a temporary file through the
 * fixture and loads it. The tests then check lookups, the position search on ascending and
 * descending axes, reloading, refusal of malformed files and failure before any load.
 */
#include "support/TestSupport.h"

#include "core/InterpTable.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"

#include <gtest/gtest.h>

using testsupport::WriteFileBytes;

class InterpTableTest : public testsupport::LoggedTest {
protected:
    // Always writes to the same file name, so a later Write overwrites the earlier table; returns
    // the path for LoadTable.
    std::string Write(const std::string& text) {
        const auto path = m_dir.File("table.txt");
        WriteFileBytes(path, text);
        return path;
    }
    // Rows 6.8 and 6.4 (descending), columns 6.0 and 7.0 (ascending).
    const std::string kSmall =
        "# lime needs\r\n2\r\n1\r\n6.0\t7.0\r\n\r\n# rows\r\n2\r\n0\r\n6.8\t1\t3\r\n6.4\t2\t6\r\n";
};

// (6.6, 6.5) lies halfway between rows 6.8 and 6.4 and halfway between columns 6.0 and 7.0, so the
// corners 1, 3, 2 and 6 average to 3. Keys past an axis clamp to its end: (9, 9) takes row 6.8 and
// column 7.0, giving 3, and (6.0, 5.0) takes row 6.4 and column 6.0, giving 2.
TEST_F(InterpTableTest, LookupInterpolatesAndClamps) {
    CInterpTable table;
    table.LoadTable(Write(kSmall));
    EXPECT_NEAR(table.Lookup(6.6, 6.5), 3, 1e-9);
    EXPECT_DOUBLE_EQ(table.Lookup(9, 9), 3);
    EXPECT_DOUBLE_EQ(table.Lookup(6.0, 5.0), 2);
    EXPECT_DOUBLE_EQ(table.Lookup(6.8, 6.0), 1);
    EXPECT_DOUBLE_EQ(table.Lookup(6.4, 7.0), 6);
}

// Each case gives the bracketing indices and the fraction between them. On the ascending axis,
// 6.25 gives 0, 1 and 0.5, and a value equal to an inner point such as 6.5 gives that index and
// the next with fraction 0. Values at or past either end give the same index twice, and a
// one-point axis yields index 0.
TEST_F(InterpTableTest, PositionsOnAscendingAndDescendingAxes) {
    const std::vector<double> up{6.0, 6.5, 7.0};
    const std::vector<double> down{6.8, 6.4, 6.0};
    const struct {
        const std::vector<double>* axis;
        int descending;
        double value;
        int lower, upper;
        double fraction;
    } cases[] = {
        {&up, 0, 6.25, 0, 1, 0.5}, {&up, 0, 6.5, 1, 2, 0},   {&up, 0, 5.0, 0, 0, 0},     {&up, 0, 6.0, 0, 0, 0},
        {&up, 0, 7.0, 2, 2, 0},    {&up, 0, 8.0, 2, 2, 0},   {&down, 1, 6.6, 0, 1, 0.5}, {&down, 1, 7.0, 0, 0, 0},
        {&down, 1, 5.5, 2, 2, 0},  {&down, 1, 6.4, 1, 2, 0},
    };
    for (const auto& c : cases) {
        const auto pos = CInterpTable::GetPosition(c.value, *c.axis, 3, c.descending);
        EXPECT_EQ(pos.lower, c.lower) << c.value;
        EXPECT_EQ(pos.upper, c.upper) << c.value;
        EXPECT_NEAR(pos.fraction, c.fraction, 1e-12) << c.value;
    }
    const std::vector<double> one{5.0};
    const auto pos = CInterpTable::GetPosition(7.0, one, 1, 0);
    EXPECT_EQ(pos.lower, 0);
    EXPECT_EQ(pos.upper, 0);
}

// The second file has one row and one column, so the lookup returns its single value 4, showing
// that nothing of the first table remains.
TEST_F(InterpTableTest, SecondLoadReplacesTheFirst) {
    CInterpTable table;
    table.LoadTable(Write(kSmall));
    table.LoadTable(Write("1\r\n1\r\n6.5\r\n1\r\n1\r\n6.0\t4\r\n"));
    EXPECT_DOUBLE_EQ(table.Lookup(6.6, 6.5), 4);
}

// Each bad file must raise RunTimeError and leave the kSmall table intact, which the centre lookup
// still giving 3 shows; the pending user message is reset after each so the next failure starts
// clean.
TEST_F(InterpTableTest, MalformedFilesFailWithoutChangingTheTable) {
    const char* bad[] = {
        "2\r\n1\r\n6.0\t7.0\r\n2\r\n0\r\n6.8\t1\t3\r\n6.4\t2\r\n",     // a row one value short
        "2\r\n1\r\n6.0\t7.0\r\n3\r\n0\r\n6.8\t1\t3\r\n6.4\t2\t6\r\n",  // more rows than the file holds
        "2\r\n1\r\n6.0\r\n2\r\n0\r\n6.8\t1\t3\r\n6.4\t2\t6\r\n",       // a short axis
        "2000000000\r\n1\r\n6.0\t7.0\r\n",                             // an absurd size
        "0\r\n1\r\n\r\n1\r\n1\r\n6.0\r\n",                             // no columns
        "two\r\n1\r\n6.0\t7.0\r\n",                                    // a count that is no number
        "2\r\n1\r\n6.0\tx\r\n2\r\n0\r\n6.8\t1\t3\r\n6.4\t2\t6\r\n",    // a value that is no number
        "",                                                            // empty
    };
    CInterpTable table;
    table.LoadTable(Write(kSmall));
    for (const char* text : bad) {
        EXPECT_THROW(table.LoadTable(Write(text)), RunTimeError) << text;
        EXPECT_NEAR(table.Lookup(6.6, 6.5), 3, 1e-9) << text;
        Globals::g_logFile.ResetUserMessage();
    }
}

// A lookup on a never-loaded table raises, and so does loading an absent file, which also logs the
// path it tried as "path = " followed by the file.
TEST_F(InterpTableTest, LookupBeforeLoadFails) {
    CInterpTable table;
    EXPECT_THROW(table.Lookup(6.5, 6.5), RunTimeError);
    EXPECT_THROW(table.LoadTable(m_dir.File("missing.txt")), RunTimeError);
    const auto lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "path = " + m_dir.File("missing.txt")), lines.end());
}
