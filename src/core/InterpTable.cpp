/*
 * Reads a table file into two axes and a row-major value array, then answers look-ups by placing
 * each target on its axis with GetPosition and blending the four surrounding cells in Interpolate.
 * LoadTable builds everything in locals and assigns the members only at the end, so a failed read
 * leaves the earlier table in place. Each step rethrows with its own name and arguments, so a
 * failure carries the chain of calls that led to it.
 */
#include "InterpTable.h"

#include "LogFile.h"
#include "RunTimeError.h"
#include "SharedState.h"
#include "TextFiles.h"
#include "TextFormat.h"

namespace {

// Larger tables than this are not tables of ours.
constexpr std::int32_t kMaxAxisCount = 10000;

// The count must lie from 1 to 10000; zero, negative or larger counts are refused before any
// vector is sized from them.
std::int32_t ReadCount(Globals::FileNumber f, const std::string& path, const char* what) {
    const std::int32_t count = TextFormat::TextToLong(Globals::GetNextDataLine(f));
    if (count < 1 || count > kMaxAxisCount) {
        Globals::g_logFile.RaiseRunTimeError("CInterpTable.LoadTable", "The " + std::string(what) + " count " +
                                                                           std::to_string(count) + " in " + path +
                                                                           " is not a valid table size.");
    }
    return count;
}

}  // namespace

void CInterpTable::LoadTable(const std::string& path) {
    try {
        const Globals::CInputTextFile file(path);
        const Globals::FileNumber f = file.Number();
        std::vector<std::string> fields;

        const std::int32_t colCount = ReadCount(f, path, "column");
        // A flag line of 0 marks the axis as descending; any other number means ascending. The
        // column axis values then follow on one tab-separated line.
        const std::int32_t colDescending = TextFormat::TextToLong(Globals::GetNextDataLine(f)) == 0 ? 1 : 0;
        Globals::ExtractFieldsFromLine(Globals::GetNextDataLine(f), '\t', colCount, fields);
        std::vector<double> colAxis(static_cast<std::size_t>(colCount));
        for (std::int32_t c = 0; c < colCount; ++c) {
            colAxis[static_cast<std::size_t>(c)] = TextFormat::TextToDouble(fields[static_cast<std::size_t>(c)]);
        }

        const std::int32_t rowCount = ReadCount(f, path, "row");
        const std::int32_t rowDescending = TextFormat::TextToLong(Globals::GetNextDataLine(f)) == 0 ? 1 : 0;
        std::vector<double> rowAxis(static_cast<std::size_t>(rowCount));
        std::vector<double> values;
        values.reserve(static_cast<std::size_t>(rowCount) * static_cast<std::size_t>(colCount));
        for (std::int32_t r = 0; r < rowCount; ++r) {
            // Each row line holds its row axis value first, then one value per column: with 3
            // columns a row line needs 4 fields.
            Globals::ExtractFieldsFromLine(Globals::GetNextDataLine(f), '\t', colCount + 1, fields);
            rowAxis[static_cast<std::size_t>(r)] = TextFormat::TextToDouble(fields[0]);
            for (std::int32_t c = 1; c <= colCount; ++c) {
                values.push_back(TextFormat::TextToDouble(fields[static_cast<std::size_t>(c)]));
            }
        }

        // Members are set only here, after every line was read, so Lookup never sees a half-read
        // table.
        m_colAxis = std::move(colAxis);
        m_colCount = colCount;
        m_colDescending = colDescending;
        m_rowAxis = std::move(rowAxis);
        m_rowCount = rowCount;
        m_rowDescending = rowDescending;
        m_values = std::move(values);
    } catch (...) {
        Rethrow("CInterpTable.LoadTable", "", {"path", path});
    }
}

double CInterpTable::Lookup(double rowTargetValue, double colTargetValue) const {
    try {
        // A table that was never loaded, or whose load failed, is refused here.
        if (!IsLoaded()) RaiseRuntimeFailure(ErrorNumber::kSubscriptOutOfRange, "CInterpTable.Lookup");
        const AxisPosition rowPos = GetPosition(rowTargetValue, m_rowAxis, m_rowCount, m_rowDescending);
        const AxisPosition colPos = GetPosition(colTargetValue, m_colAxis, m_colCount, m_colDescending);
        return Interpolate(rowPos, colPos);
    } catch (...) {
        Rethrow("CInterpTable.Lookup", "", {"rowTargetValue", rowTargetValue, "colTargetValue", colTargetValue});
    }
}

CInterpTable::AxisPosition CInterpTable::GetPosition(double value, const std::vector<double>& axis, std::int32_t count,
                                                     std::int32_t descending) {
    try {
        if (count < 1 || static_cast<std::size_t>(count) > axis.size()) {
            RaiseRuntimeFailure(ErrorNumber::kSubscriptOutOfRange, "CInterpTable.GetPosition");
        }
        const auto at = [&](std::int32_t i) { return axis[static_cast<std::size_t>(i)]; };
        // lowEnd and highEnd index the smallest and largest axis values; a target at or beyond
        // either end clamps to that entry with fraction 0.
        const std::int32_t lowEnd = descending == 0 ? 0 : count - 1;
        const std::int32_t highEnd = descending == 0 ? count - 1 : 0;
        if (value <= at(lowEnd)) return {lowEnd, lowEnd, 0};
        if (value >= at(highEnd)) return {highEnd, highEnd, 0};
        // The scan stops at the first entry past the value in the axis's direction. Ascending {0,
        // 10, 20} with 15 stops at i = 2: lower 1, upper 2, fraction (15 - 10) / (20 - 10) = 0.5.
        // Descending {20, 10, 0} with 15 stops at i = 1: lower 0, upper 1, fraction (15 - 20) /
        // (10 - 20) = 0.5.
        std::int32_t i = 0;
        while (i < count && (descending == 0 ? !(at(i) > value) : !(at(i) < value))) ++i;
        if (i < 1 || i >= count) {
            // Only an axis out of its stated order gets here.
            RaiseRuntimeFailure(ErrorNumber::kSubscriptOutOfRange, "CInterpTable.GetPosition");
        }
        AxisPosition pos{i - 1, i, 0};
        pos.fraction = (value - at(pos.lower)) / (at(pos.upper) - at(pos.lower));
        return pos;
    } catch (...) {
        Rethrow("CInterpTable.GetPosition", "");
    }
}

double CInterpTable::Interpolate(const AxisPosition& rowPos, const AxisPosition& colPos) const {
    try {
        const auto value = [&](std::int32_t r, std::int32_t c) {
            // The index check also refuses positions not made by GetPosition, such as the default
            // -1 of AxisPosition.
            if (r < 0 || r >= m_rowCount || c < 0 || c >= m_colCount) {
                RaiseRuntimeFailure(ErrorNumber::kSubscriptOutOfRange, "CInterpTable.Interpolate");
            }
            return m_values[static_cast<std::size_t>(r) * static_cast<std::size_t>(m_colCount) +
                            static_cast<std::size_t>(c)];
        };
        // a and b are the lower row's cells at the lower and upper columns, c and d the upper
        // row's. With a=1, b=3, c=5, d=7 and both fractions 0.5: top 2, bottom 6, result 4.
        const double a = value(rowPos.lower, colPos.lower);
        const double b = value(rowPos.lower, colPos.upper);
        const double c = value(rowPos.upper, colPos.lower);
        const double d = value(rowPos.upper, colPos.upper);
        const double top = (b - a) * colPos.fraction + a;
        const double bottom = (d - c) * colPos.fraction + c;
        return (bottom - top) * rowPos.fraction + top;
    } catch (...) {
        Rethrow("CInterpTable.Interpolate", "");
    }
}
