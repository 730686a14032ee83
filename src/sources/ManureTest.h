#pragma once

#include "core/TextFiles.h"
#include "platform/db/Database.h"

#include <cstdint>
#include <memory>
#include <string>

// Every value of a manure test in the order of its record: date, TKN, NH4,
// P2O5, K2O, Ca, Mg and percent moisture.
struct ManureTestData {
    std::int32_t year = 0;
    std::string season;
    double tkn = 0;
    double nh4 = 0;
    double p2o5 = 0;
    double k2o = 0;
    double ca = 0;
    double mg = 0;
    double pctMoisture = 0;
};

// One laboratory analysis of the manure in a storage, dated by a plan year
// and season. Nutrients are pounds per ton of dry manure or per kgal of
// liquid manure. Ca, Mg and moisture are only carried: read from and
// written back to the plan file, copied by Clone, used by no calculation.
class CManureTest {
public:
    void GetDate(std::int32_t& year, std::string& season) const;
    void GetDataSummary(std::int32_t& year, std::string& season, double& tkn, double& nh4, double& p2o5,
                        double& k2o) const;
    // Ca, Mg and moisture keep their values.
    void SetData(std::int32_t year, const std::string& season, double tkn, double nh4, double p2o5, double k2o);
    void SetProperties(const ManureTestData& data);
    ManureTestData GetData() const {
        return {m_Year, m_Season, m_TKN, m_NH4, m_P2O5, m_K2O, m_Ca, m_Mg, m_PctMoisture};
    }
    std::unique_ptr<CManureTest> Clone() const;
    // The test's ManureTestTbl row in the farm database, keyed by farm,
    // storage, year and season; every value, Ca, Mg and moisture included.
    // Reading takes the record set's current row without moving it; saving
    // edits the row or adds one.
    void LoadFromFile(const db::Recordset& testRecord);
    void SaveToFile(const std::string& farmName, const std::string& storageName) const;
    // The "Manure test record" of the plan file.
    void SaveToText(Globals::FileNumber fileNo) const;
    // A value that is not a number fails; fields read before it keep what
    // was read.
    void LoadFromText(Globals::FileNumber fileNo);

    static constexpr std::int32_t kRecordVersion = 1;

private:
    std::int32_t m_Year = 0;
    std::string m_Season;
    double m_TKN = 0;
    double m_NH4 = 0;
    double m_P2O5 = 0;
    double m_K2O = 0;
    double m_Ca = 0;
    double m_Mg = 0;
    double m_PctMoisture = 0;
};
