#pragma once

#include "refdata/PIndexCodes.h"

#include <cstdint>
#include <string>
#include <vector>

// PIndex: the tables and equations of the phosphorus index. The four
// percolation tables and the runoff table are read from the data folder at
// start-up and only read afterwards; everything else is a fixed look-up or
// formula. A key missing from its table fails with a message naming it.
//
// Soil-test P is always in ppm on the "Jarquell" scale.
namespace PIndex {

// One record of a percolation or runoff table: the values of a runoff curve
// number in the six climatic zones.
struct PercolationRecord {
    std::int32_t curveNo = 0;
    double tidewater = 0;
    double easternPiedmont = 0;
    double westernPiedmont = 0;
    double northern = 0;
    double centralMountain = 0;
    double southwesternMountain = 0;
};

using PercolationTable = std::vector<PercolationRecord>;

// Reads "RowCropPercolation.txt", "PasturePercolation.txt",
// "HayPercolation.txt" and "FallowPercolation.txt" of the data folder; the
// tables change only when all four were read.
void LoadPercolationTables();
// Reads one table file: a count line, then that many records of seven
// TAB-separated values (curve number, six zone values). Blank lines and
// lines beginning with "#" are skipped; later lines and values are ignored.
void LoadPercolationTable(const std::string& filePath, PercolationTable& table, std::int32_t& count);
// Reads "Runoff.txt" of the data folder in the same form.
void LoadRunoffTable();

double LookupPercolation(const std::string& zone, std::int32_t curveNo, PIndexCropCategory cropCat);
// The zone's value of the first record with the curve number.
double ReadPercolation(const PercolationTable& table, std::int32_t count, std::int32_t curveNo,
                       const std::string& zone);
std::int32_t LocatePercolationRecord(const PercolationTable& table, std::int32_t count, std::int32_t curveNo);

// Runoff curve numbers by crop category, conservation practice and
// hydrologic group ("A" to "D"; the hay table also takes "None").
std::int32_t LookupRunoffCurveNo(PIndexCropCategory cropCat, ConservationPractice conPractice,
                                 const std::string& hydroGroup);
std::int32_t ReadRowCropCurveNo(ConservationPractice conPractice, const std::string& hydroGroup);
std::int32_t ReadSmallGrainCurveNo(ConservationPractice conPractice, const std::string& hydroGroup);
std::int32_t ReadSmGrRowCrRotCurveNo(ConservationPractice conPractice, const std::string& hydroGroup);
std::int32_t ReadPastureCurveNo(ConservationPractice conPractice, const std::string& hydroGroup);
std::int32_t ReadHayCurveNo(const std::string& hydroGroup);
std::int32_t ReadFallowCurveNo(const std::string& hydroGroup);

double LookupRunoff(std::int32_t curveNo, const std::string& zone);
std::int32_t LocateRunoffRecord(std::int32_t curveNo);

// Regional equations of the sediment, subsurface and runoff phosphorus
// factors ("Ridge and Valley", "Piedmont and Upper Coastal Plain",
// "Eastern Shore and Lower Coastal Plain").
double GetSTPF(const std::string& region, LandUseCategory landUse, double Pppm);
double CalcSDRPF(const std::string& region, double Pppm);
// testPppm: the soil test's P converted to the "Jarquell" scale.
double CalcRDRPF(double testPppm, const std::string& region, LandUseCategory landUse);

// Delivery factors by distance to the stream and riparian buffer width
// (feet). Never fail.
double LookupStreamDistanceFactor(double distance);
double LookupBufferWidthFactor(double width);

double LookupPhosphorusSourceCoef(PIndexFertilizerType fertType);
double LookupMethodOfApplicationFactor(const std::string& appMethod);

// 0 below 55 ppm, 1 below the region's threshold, 2 from it on.
PIScreenCategory LookupPIScreen(const std::string& region, double jqPppm);

}  // namespace PIndex
