#pragma once

#include "core/TextFiles.h"
#include "platform/db/Database.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Laboratory names a soil test carries, in the order the farm editor lists
// them; compared exactly.
inline constexpr std::array<std::string_view, 8> kSoilTestLabs = {
    "Jarquell", "A&L MIII", "Brookside", "Spectrum", "Waters", "Agri Analysis", "Logan Labs", "A&L (Weak Bray)"};
// The reference laboratory, on whose ppm scale every calculation works.
inline constexpr std::string_view kReferenceLab = "Jarquell";
inline constexpr std::string_view kWeakBrayLab = "A&L (Weak Bray)";
// The laboratory name older plan files wrote for the weak-Bray laboratory.
inline constexpr std::string_view kOldWeakBrayLab = "A&L";
// Soil-test levels, lowest first.
inline constexpr std::array<std::string_view, 10> kSoilTestLevels = {"L-", "L",  "L+", "M-", "M",
                                                                     "M+", "H-", "H",  "H+", "VH"};

// One soil test as the farm editor enters it: its date, the laboratory's
// report (pH, P and K in the laboratory's units, buffer pH), the P and K
// levels and whether the values are estimates.
struct SoilTestData {
    std::int32_t year = 0;
    std::string season;
    double pH = 0;
    double pVal = 0;
    double kVal = 0;
    std::string labName;
    std::string pLevel;
    std::string kLevel;
    bool estimated = false;
    double bufferpH = 0;
};

// One soil test of a field, kept as the laboratory reported it: the
// laboratory's name, pH, buffer pH, P and K in that laboratory's units and
// the P and K soil-test levels. The levels are stored as entered.
class CSoilTest {
public:
    void GetSummaryData(std::int32_t& year, std::string& season, std::string& pLevel, std::string& kLevel,
                        double& pH) const;
    void SetTestData(const SoilTestData& data);
    void GetTestDate(std::int32_t& year, std::string& season) const;
    // Every value, the date included.
    SoilTestData GetTestData() const;
    // The test's SoilTestTbl row in the farm database, keyed by farm name,
    // field name (the field's compound name), year and season. Reading takes
    // the record set's current row (no record set fails); saving edits the
    // row of the date or adds one.
    void LoadFromFile(const db::Recordset* soilTestRecord);
    void SaveToFile(const std::string& farmName, const std::string& fieldName) const;
    // Deletes the first SoilTestTbl row of the farm, field and date from the
    // open farm database; none is no error.
    void RemoveFromFile(const std::string& farmName, const std::string& fieldName) const;
    double GetSoilpH() const { return m_pH; }
    double GetBufferpH() const { return m_BufferpH; }
    std::unique_ptr<CSoilTest> Clone() const;
    // One soil-test line of a version-1 export file.
    void ReadSoilTestImportRecord(Globals::FileNumber fileNo);
    void SaveToText(Globals::FileNumber fileNo) const;
    // Reads the record of any version; older versions are converted.
    void LoadFromText(Globals::FileNumber fileNo);
    // P in ppm of the reference laboratory.
    double GetJQPppm() const;
    void GetUnits(std::string& pUnits, std::string& kUnits) const;
    const std::string& GetLabName() const { return m_LabName; }

    // The version of the record that SaveToText writes.
    static constexpr std::int32_t kRecordVersion = 4;

private:
    std::int32_t m_Year = 0;
    std::string m_Season;
    bool m_Estimated = false;
    double m_pH = 0;
    double m_Pval = 0;
    double m_Kval = 0;
    std::string m_LabName;
    std::string m_Plvl;
    std::string m_Klvl;
    double m_BufferpH = 0;
};

namespace Values {

// Representative values of a soil-test level in the reference laboratory's
// lbs/acre, for tests that carry only levels. Another text fails.
double DefaultP2O5ForTestValue(const std::string& level);
double DefaultK2OForTestValue(const std::string& level);

}  // namespace Values
