/*
 * Gives tests static entry points into a field's index and rotation calculations, each reached
 * through Indices() or Rotation(). It also provides two helpers for reading reports: IsDecoration
 * spots the star or dash rules around log headings, and TextTarget collects report text with its
 * formatting dropped.
 */
#pragma once

#include "core/RichTextTarget.h"
#include "field/Field.h"

#include <string>
#include <string_view>
#include <vector>

// The private calculations of a field, for the tests.
struct CFieldTestAccess {
    static double CalcSRF(CField& field, std::int32_t year) { return field.Indices().CalcSRF(year); }
    static std::string PIndexToMode(double pIndex) { return FieldIndices::PIndexToMode(pIndex); }
    static std::int32_t TillageType(const CField& field, std::int32_t year) {
        return field.Indices().DetermineErosionTillageType(year);
    }
    // Reads the field's first soil, so the field needs at least one soil before this is called.
    static double SoilRunoff(CField& field, std::int32_t year) {
        return field.Indices().CalcSoilRunoff(*field.Soils()[0], year);
    }
    static std::vector<std::string> BGWarnings(const CField& field) {
        std::vector<std::string> warnings;
        field.Rotation().CheckBGWarnigs(warnings);
        return warnings;
    }
    // Both checks share one soil-management-group profile and append to the same list, small-grain
    // warnings first.
    static std::vector<std::string> SmallGrainAndCornWarnings(const CField& field) {
        std::vector<std::string> warnings;
        const auto profile = field.Rotation().GetSoilMgtGroupProfile();
        field.Rotation().CheckSmallGrainWarnings(profile, warnings);
        field.Rotation().CheckCornWanings(profile, warnings);
        return warnings;
    }
    // Runs four checks in a fixed order into one list, so expected warnings follow that order.
    static std::vector<std::string> SlopeAndLeachingWarnings(const CField& field) {
        std::vector<std::string> warnings;
        field.Rotation().CheckCornSlopeWarnings(warnings);
        field.Rotation().CheckCornLeachingWarnings(warnings);
        field.Rotation().CheckSmallGrainLIWarnings(warnings);
        field.Rotation().CheckNoRowCropsWarning(warnings);
        return warnings;
    }
};

// The box and underline that a calculation log draws around its headings.
inline bool IsDecoration(const std::string& line) {
    // An empty line is not decoration. "*****" and "-----" are decoration, but a mixed "*-*" is
    // not.
    return !line.empty() &&
           (line.find_first_not_of('*') == std::string::npos || line.find_first_not_of('-') == std::string::npos);
}

// A report window that keeps what is written into it as plain text.
class TextTarget final : public IRichTextTarget {
public:
    void SetBold(bool) override {}
    void SetItalic(bool) override {}
    void SetUnderline(bool) override {}
    void LeftAlign() override {}
    void CenterAlign() override {}
    // Text from all calls accumulates with nothing in between, and the formatting calls leave no
    // trace.
    void WriteText(std::string_view text) override { written += text; }

    std::string written;
};
