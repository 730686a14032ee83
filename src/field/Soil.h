#pragma once

#include "core/TextFiles.h"
#include "platform/db/Database.h"

#include <memory>
#include <string>

// One soil map unit of a field and the share of the field it covers.
class CSoil {
public:
    // The soil's SoilTbl row in the farm database, keyed by farm name, field
    // name (the field's compound name) and map unit symbol. Reading takes
    // the record set's current row (no record set fails); saving edits the
    // row or adds one; removing deletes the first such row (none is no
    // error).
    void LoadFromFile(const db::Recordset* soilRecord);
    void SaveToFile(const std::string& farmName, const std::string& fieldName) const;
    void RemoveFromFile(const std::string& farmName, const std::string& fieldName) const;
    const std::string& GetMuSym() const { return m_MuSym; }
    void SetData(const std::string& muSym, double percent);
    double GetSoilPercent() const { return m_Percent; }
    void GetSoilData(std::string& muSym, double& percent) const;
    std::unique_ptr<CSoil> Clone() const;
    // Lime (tons per acre) this map unit needs to bring the soil pH to the
    // target pH, by the older lime equations.
    double CalcNeededLime(double soilpH, double targetpH, const std::string& countyName) const;
    // Soil-survey values of the map unit in the county.
    double GetKFactor(const std::string& countyName) const;
    double GetTFactor(const std::string& countyName) const;
    double GetPctSlope(const std::string& countyName) const;
    void SaveToText(Globals::FileNumber fileNo) const;
    void LoadFromText(Globals::FileNumber fileNo);
    // One soil line of a version-1 export file: map unit symbol and percent.
    void ReadSoilImportRecord(Globals::FileNumber fileNo);

private:
    std::string m_MuSym;
    double m_Percent = 0;
};

namespace Values {
// Default percent slope of a slope class letter "A" to "G".
double SlopeClassToSlope(const std::string& slopeClass);
// Slope class "A" to "E" of a percent slope.
std::string SlopeToSlopeClass(double percentSlope);
}  // namespace Values
