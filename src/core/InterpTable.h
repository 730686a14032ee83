#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A two-way table of numbers over a row axis and a column axis, read from a
// text file. A look-up interpolates bilinearly between the four surrounding
// values and clamps at the ends of each axis.
class CInterpTable {
public:
    // Where a value lies on an axis: lower + fraction * (upper - lower).
    struct AxisPosition {
        std::int32_t lower = -1;
        std::int32_t upper = -1;
        double fraction = 0;
    };

    // Reads the table file; the table changes only when the whole file was
    // read.
    void LoadTable(const std::string& path);
    double Lookup(double rowTargetValue, double colTargetValue) const;

    static AxisPosition GetPosition(double value, const std::vector<double>& axis, std::int32_t count,
                                    std::int32_t descending);
    double Interpolate(const AxisPosition& rowPos, const AxisPosition& colPos) const;

    bool IsLoaded() const { return m_rowCount > 0 && m_colCount > 0; }

private:
    std::vector<double> m_colAxis;
    std::int32_t m_colCount = 0;
    std::int32_t m_colDescending = 0;
    std::vector<double> m_rowAxis;
    std::int32_t m_rowCount = 0;
    std::int32_t m_rowDescending = 0;
    std::vector<double> m_values;  // row-major, m_rowCount x m_colCount
};
