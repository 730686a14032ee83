/*
 * Reads a field and its soils and soil tests from a version-1 import file, where each record line
 * holds '|'-separated values. ReadFieldImportRecord reads the field's lines in a fixed order, the
 * last two giving the soil and soil-test counts. Import then reads that many soil records and
 * soil-test records and appends them to the field's lists. Failures are rethrown with the line
 * being read.
 */
#include "Field.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "plan/Version1Import.h"

#include <cmath>

using TextFormat::TextToBool;
using TextFormat::TextToDouble;
using TextFormat::TextToLong;

namespace {

// The values of a version-1 line that must hold numValues items; a shorter
// line fails.
std::vector<std::string> ImportLineValues(const std::string& dataLine, std::int32_t numValues, const char* source) {
    std::vector<std::string> items;
    // items serves only the count check; the values returned are extracted from the line again by
    // ExtractValsFromImportFileLine.
    if (!Globals::ExtractFieldsFromLine(dataLine, '|', numValues, items)) {
        // A line with too few values raises a subscript-out-of-range failure naming the caller.
        RaiseRuntimeFailure(ErrorNumber::kSubscriptOutOfRange, source);
    }
    return Globals::ExtractValsFromImportFileLine(dataLine, numValues);
}

// Two decimals, a half going to the even digit (10.125 gives 10.12).
double RoundToHundredths(double value) {
    // nearbyint follows the current rounding mode, to nearest with ties to even by default. For
    // example, 40.256 gives 4025.6, then 4026 and finally 40.26.
    const double rounded = std::nearbyint(value * 100) / 100;
    // A value too large to scale, or one that is not a number, fails as an overflow.
    if (!std::isfinite(rounded)) RaiseRuntimeFailure(ErrorNumber::kOverflow, "CField.ReadFieldImportRecord");
    return rounded;
}

}  // namespace

void CSoil::ReadSoilImportRecord(Globals::FileNumber fileNo) {
    // Declared outside the try so the failure report can show the line.
    std::string dataLine;
    try {
        dataLine = Globals::GetNextDataLine(fileNo);
        const std::vector<std::string> values = ImportLineValues(dataLine, 2, "CSoil.ReadSoilImportRecord");
        // The soil line holds m_MuSym, then m_Percent.
        m_MuSym = values[0];
        m_Percent = TextToDouble(values[1]);
    } catch (...) {
        Rethrow("CSoil.ReadSoilImportRecord", "There was a problem reading a soil record from an import file",
                {"dataLine", dataLine});
    }
}

void CField::Import(Globals::FileNumber fileNo) {
    try {
        std::int32_t numSoils = 0, numSoilTests = 0;
        ReadFieldImportRecord(fileNo, numSoils, numSoilTests);
        // Soils and soil tests are appended to the field's lists, which are not cleared first.
        for (std::int32_t i = 0; i < numSoils; ++i) {
            auto soil = std::make_unique<CSoil>();
            soil->ReadSoilImportRecord(fileNo);
            m_Soils.push_back(std::move(soil));
        }
        for (std::int32_t i = 0; i < numSoilTests; ++i) {
            auto soilTest = std::make_unique<CSoilTest>();
            soilTest->ReadSoilTestImportRecord(fileNo);
            m_SoilTests.push_back(std::move(soilTest));
        }
    } catch (...) {
        Rethrow("CField.Import", "There was a problem importing a field record from the import file",
                {"m_FieldName", m_FieldName, "m_TractName", m_TractName});
    }
}

void CField::ReadFieldImportRecord(Globals::FileNumber fileNo, std::int32_t& numSoils, std::int32_t& numSoilTests) {
    constexpr const char* kProc = "CField.ReadFieldImportRecord";
    // curDataLine holds the last line read, so a failure report shows the line that failed.
    std::string curDataLine;
    try {
        const auto nextLine = [&](std::int32_t numValues) {
            curDataLine = Globals::GetNextDataLine(fileNo);
            return ImportLineValues(curDataLine, numValues, kProc);
        };
        // The field lines come in this order: name, number and location; acres and usable acres;
        // five site flags; the user-changed hydro and slope flags; previous manure; previous crop;
        // then the two counts, one per line.
        std::vector<std::string> values = nextLine(3);
        m_FieldName = values[0];
        m_FieldNumber = values[1];
        m_Location = values[2];
        values = nextLine(2);
        // Both acreages are rounded to hundredths, so 12.347 becomes 12.35.
        m_Acres = RoundToHundredths(TextToDouble(values[0]));
        m_UsableAcres = RoundToHundredths(TextToDouble(values[1]));
        values = nextLine(5);
        m_site.adjacentToWaterways = TextToBool(values[0]);
        m_site.artificiallyDrained = TextToBool(values[1]);
        m_site.irrigated = TextToBool(values[2]);
        m_site.floodPlain = TextToBool(values[3]);
        m_site.sinkHoles = TextToBool(values[4]);
        values = nextLine(2);
        // Hydro comes before slope here, the reverse of the order in the field record.
        m_site.userChangedHydro = TextToBool(values[0]);
        m_site.userChangedSlope = TextToBool(values[1]);
        values = nextLine(7);
        // Manure type and frequency arrive as version-1 numbers and are converted. The five
        // amounts follow in the order rate, tkn, p2o5, k2o, nh4.
        m_prevManure.type = Globals::ConvertVersion1PastManureType(TextToLong(values[0]));
        m_prevManure.freq = Globals::ConvertVersion1PastManureFreq(TextToLong(values[1]));
        m_prevManure.rate = TextToDouble(values[2]);
        m_prevManure.tkn = TextToDouble(values[3]);
        m_prevManure.p2o5 = TextToDouble(values[4]);
        m_prevManure.k2o = TextToDouble(values[5]);
        m_prevManure.nh4 = TextToDouble(values[6]);
        values = nextLine(2);
        m_prevCrop.name = values[0];
        m_prevCrop.legumePct = TextToDouble(values[1]);
        // Each count stands alone on its line; Import reads that many soil and soil-test records
        // next.
        numSoils = TextToLong(nextLine(1)[0]);
        numSoilTests = TextToLong(nextLine(1)[0]);
    } catch (...) {
        Rethrow(kProc, "There was a problem reading a field record from the import file",
                {"curDataLine", curDataLine, "m_FieldName", m_FieldName});
    }
}
