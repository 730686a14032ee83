/*
 * Holds one soil test of a field as the laboratory reported it and moves it to and from text
 * records, version-1 import lines and the farm database. SoilTestData carries every value in and
 * out, and Clone, LoadFromText and the import reader all end in SetTestData. Older records are
 * migrated on load: level-only tests get the reference laboratory and the default P2O5 and K2O
 * values of their levels, and version-2 reference-laboratory values are rescaled. P is put on the
 * reference ppm scale only on request, through the laboratory conversions.
 */
#include "SoilTest.h"

#include "LabConversions.h"
#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "plan/Version1Import.h"
#include "refdata/FarmDbState.h"

#include <utility>

using Globals::g_logFile;

namespace {

// The value of a level in a table ordered as kSoilTestLevels.
double LevelValue(const char* source, const std::string& level, const std::array<double, 10>& values) {
    // The level's index in kSoilTestLevels picks the value, so "M" at index 4 gives 58 from the
    // P2O5 table and 151 from the K2O table.
    for (std::size_t i = 0; i < kSoilTestLevels.size(); ++i) {
        if (level == kSoilTestLevels[i]) return values[i];
    }
    // An unknown level raises an error instead of returning a value.
    g_logFile.RaiseRunTimeError(source, "Unrecognized soil test level: " + level);
}

}  // namespace

// Returns only the date, the levels and pH; the laboratory values are left out.
void CSoilTest::GetSummaryData(std::int32_t& year, std::string& season, std::string& pLevel, std::string& kLevel,
                               double& pH) const {
    year = m_Year;
    season = m_Season;
    pLevel = m_Plvl;
    kLevel = m_Klvl;
    pH = m_pH;
}

void CSoilTest::SetTestData(const SoilTestData& data) {
    m_Year = data.year;
    m_Season = data.season;
    m_pH = data.pH;
    m_Pval = data.pVal;
    m_Kval = data.kVal;
    m_LabName = data.labName;
    m_Plvl = data.pLevel;
    m_Klvl = data.kLevel;
    m_Estimated = data.estimated;
    m_BufferpH = data.bufferpH;
}

void CSoilTest::GetTestDate(std::int32_t& year, std::string& season) const {
    year = m_Year;
    season = m_Season;
}

SoilTestData CSoilTest::GetTestData() const {
    return {m_Year, m_Season, m_pH, m_Pval, m_Kval, m_LabName, m_Plvl, m_Klvl, m_Estimated, m_BufferpH};
}

void CSoilTest::RemoveFromFile(const std::string& farmName, const std::string& fieldName) const {
    constexpr const char* kProc = "CSoilTest.RemoveFromFile";
    try {
        // Deleting needs an open farm database. With none, the error raised here is wrapped by the
        // catch below with the key values.
        if (!Globals::g_farmDb || !Globals::g_farmDb->IsOpen()) {
            g_logFile.RaiseRunTimeError(kProc, "Cannot remove a soil test while no farm file is open.");
        }
        FarmDb::DeleteSoilTest(*Globals::g_farmDb, farmName, fieldName, m_Year, m_Season);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while removing a soil test from the farm file",
                {"farmName", farmName, "fieldName", fieldName, "m_Year", m_Year, "m_Season", m_Season});
    }
}

std::unique_ptr<CSoilTest> CSoilTest::Clone() const {
    try {
        auto copy = std::make_unique<CSoilTest>();
        // Goes through GetTestData and SetTestData, so every field is copied, the date included.
        copy->SetTestData(GetTestData());
        return copy;
    } catch (...) {
        Rethrow("CSoilTest.Clone", "There was a problem cloning a soil test object",
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

void CSoilTest::ReadSoilTestImportRecord(Globals::FileNumber fileNo) {
    // Declared outside the try so the catch can report the line that failed to parse.
    std::string dataLine;
    try {
        dataLine = Globals::GetNextDataLine(fileNo);
        // Holds six values in the order pH, P level code, K level code, year, season code and
        // estimated flag; levels and season are version-1 numeric codes converted to text.
        const std::vector<std::string> values = Globals::ExtractValsFromImportFileLine(dataLine, 6);
        const double pH = TextFormat::TextToDouble(values[0]);
        const std::string pLevel = Globals::ConvertVersion1SoilTestLevel(TextFormat::TextToLong(values[1]));
        const std::string kLevel = Globals::ConvertVersion1SoilTestLevel(TextFormat::TextToLong(values[2]));
        const std::int32_t year = TextFormat::TextToLong(values[3]);
        const std::string season = Globals::ConvertVersion1Season(TextFormat::TextToLong(values[4]));
        const bool estimated = TextFormat::TextToBool(values[5]);
        // Version-1 tests carry levels only: they count as reference-laboratory
        // tests with the representative values of their levels.
        SetTestData({year, season, pH, Values::DefaultP2O5ForTestValue(pLevel), Values::DefaultK2OForTestValue(kLevel),
                     std::string(kReferenceLab), pLevel, kLevel, estimated, 0});
    } catch (...) {
        Rethrow("CSoilTest.ReadSoilTestImportRecord",
                "There was a problem reading a soil test record from the import file", {"dataLine", dataLine});
    }
}

void CSoilTest::SaveToText(Globals::FileNumber fileNo) const {
    try {
        const std::string banner(29, '#');
        Globals::WriteLine(fileNo, banner);
        Globals::WriteLine(fileNo, "# Soil Test Record");
        Globals::WriteLine(fileNo, banner);
        // LoadFromText reads these values back in exactly this order, so a value added here must
        // be read there at the same position and gated on kRecordVersion.
        Globals::WriteValueLine(fileNo, "version: ", std::to_string(kRecordVersion));
        Globals::WriteValueLine(fileNo, "Year: ", std::to_string(m_Year));
        Globals::WriteValueLine(fileNo, "Season: ", m_Season);
        Globals::WriteValueLine(fileNo, "Estimated: ", TextFormat::BoolToText(m_Estimated));
        Globals::WriteValueLine(fileNo, "pH: ", TextFormat::NumberToText(m_pH));
        Globals::WriteValueLine(fileNo, "Pval: ", TextFormat::NumberToText(m_Pval));
        Globals::WriteValueLine(fileNo, "Kval: ", TextFormat::NumberToText(m_Kval));
        Globals::WriteValueLine(fileNo, "LabName: ", m_LabName);
        Globals::WriteValueLine(fileNo, "Plvl: ", m_Plvl);
        Globals::WriteValueLine(fileNo, "Klvl: ", m_Klvl);
        Globals::WriteValueLine(fileNo, "Buffer pH: ", TextFormat::NumberToText(m_BufferpH));
    } catch (...) {
        Rethrow("CSoilTest.SaveToText", "Failed saving a soil test to file",
                {"m_Year", m_Year, "m_Season", m_Season, "m_Plvl", m_Plvl, "m_Klvl", m_Klvl, "m_LabName", m_LabName});
    }
}

void CSoilTest::LoadFromText(Globals::FileNumber fileNo) {
    try {
        using Globals::NextTextFileVal;
        const std::int32_t version = TextFormat::TextToLong(NextTextFileVal(fileNo));
        const std::int32_t year = TextFormat::TextToLong(NextTextFileVal(fileNo));
        const std::string season = NextTextFileVal(fileNo);
        const bool estimated = TextFormat::TextToBool(NextTextFileVal(fileNo));
        const double pH = TextFormat::TextToDouble(NextTextFileVal(fileNo));
        double pVal = 0, kVal = 0, bufferpH = 0;
        std::string labName, pLevel, kLevel;
        // Versions 0 and 1 hold two skipped values before the levels. The test becomes a
        // reference-laboratory test with the default values of its levels, so a P level of "M"
        // gives 58.
        if (version <= 1) {
            NextTextFileVal(fileNo);
            NextTextFileVal(fileNo);
            pLevel = NextTextFileVal(fileNo);
            kLevel = NextTextFileVal(fileNo);
            labName = kReferenceLab;
            pVal = Values::DefaultP2O5ForTestValue(pLevel);
            kVal = Values::DefaultK2OForTestValue(kLevel);
        } else {
            pVal = TextFormat::TextToDouble(NextTextFileVal(fileNo));
            kVal = TextFormat::TextToDouble(NextTextFileVal(fileNo));
            labName = NextTextFileVal(fileNo);
            pLevel = NextTextFileVal(fileNo);
            kLevel = NextTextFileVal(fileNo);
            // Buffer pH exists from version 4 on; older records keep 0.
            if (version >= 4) bufferpH = TextFormat::TextToDouble(NextTextFileVal(fileNo));
            // Version 2 kept reference-laboratory values in lbs/acre of the
            // oxides.
            if (version == 2 && labName == kReferenceLab) {
                // Dividing rescales the stored values: for example, 229 P becomes 100 and 120 K
                // becomes 100.
                pVal /= 2.29;
                kVal /= 1.2;
            }
        }
        // Runs after either branch, so a name read from a newer record is renamed too; the older
        // branch always sets the reference name, which does not match.
        if (labName == kOldWeakBrayLab) labName = kWeakBrayLab;
        SetTestData({year, season, pH, pVal, kVal, labName, pLevel, kLevel, estimated, bufferpH});
    } catch (...) {
        Rethrow("CSoilTest.LoadFromText", "Failed loading soil test from file",
                {"m_Year", m_Year, "m_Season", m_Season, "m_Plvl", m_Plvl, "m_Klvl", m_Klvl, "m_LabName", m_LabName});
    }
}

// The stored P value is converted with the stored laboratory name and pH; only the weak-Bray path
// uses the pH.
double CSoilTest::GetJQPppm() const {
    try {
        return Values::ConvertSoilTestPvalToJQPppm(m_LabName, m_Pval, m_pH);
    } catch (...) {
        Rethrow("CSoilTest.GetJQPppm", "Failed getting JQ Phosphorus ppm from soil test",
                {"m_LabName", m_LabName, "m_Pval", m_Pval, "m_pH", m_pH});
    }
}

// An unknown laboratory name fails here rather than returning empty units.
void CSoilTest::GetUnits(std::string& pUnits, std::string& kUnits) const {
    try {
        Globals::GetSoilTestLabUnits(m_LabName, pUnits, kUnits);
    } catch (...) {
        Rethrow("CSoilTest.GetUnits", "failed getting soil test lab units", {"m_LabName", m_LabName});
    }
}

namespace Values {

double DefaultP2O5ForTestValue(const std::string& level) {
    // Ordered as kSoilTestLevels, lowest first, with 999 for "VH".
    static const std::array<double, 10> kValues = {4, 13, 23, 37, 58, 75, 104, 161, 224, 999};
    try {
        return LevelValue("Values.DefaultP2O5ForTestValue", level, kValues);
    } catch (...) {
        Rethrow("Values.DefaultP2O5ForTestValue", "Failed looking up the default P value of a soil test level",
                {"level", level});
    }
}

double DefaultK2OForTestValue(const std::string& level) {
    // Ordered as kSoilTestLevels; values rise with the level, up to 400 for "VH".
    static const std::array<double, 10> kValues = {9, 42, 79, 106, 151, 196, 232, 295, 356, 400};
    try {
        return LevelValue("Values.DefaultK2OForTestValue", level, kValues);
    } catch (...) {
        Rethrow("Values.DefaultK2OForTestValue", "Failed looking up the default K value of a soil test level",
                {"level", level});
    }
}

}  // namespace Values
