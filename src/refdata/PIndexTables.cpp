/*
 * Holds the phosphorus-index reference data and the look-ups over it. Five tables of
 * per-curve-number zone values (row-crop, pasture, hay and fallow percolation, plus runoff) live
 * in file-scope variables filled by the Load functions, which must run before the look-ups that
 * search them. The curve-number tables, regional equations, delivery bands and factors are
 * constants compiled in. The curve numbers LookupRunoffCurveNo returns are the kind of key the
 * percolation and runoff searches match on, and each search returns one climatic zone's column of
 * the matching record. Each exported function that can fail reports through RaiseRunTimeError and
 * wraps errors with its own name and inputs via Rethrow.
 */
#include "PIndexTables.h"

#include "TableFile.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

using Globals::g_logFile;

namespace PIndex {

namespace {

// The tables read at start-up.
PercolationTable m_rowCropPercolation;
// Each count is the record count given by the file's count line. The searches look only at the
// first min(count, size) records of the matching table.
std::int32_t m_numRowCropPercRecs = 0;
PercolationTable m_pasturePercolation;
std::int32_t m_numPasturePercRecs = 0;
PercolationTable m_hayPercolation;
std::int32_t m_numHayPercRecs = 0;
PercolationTable m_fallowPercolation;
std::int32_t m_numFallowPercRecs = 0;
PercolationTable m_runoffTable;
std::int32_t m_numRunoffRecs = 0;

// Reads a percolation or runoff table file into new records; no handler of
// its own, so the caller's sentence reaches the user.
void ReadRecordTable(const std::string& filePath, const char* source, PercolationTable& table, std::int32_t& count,
                     std::int32_t& recNo) {
    // The file's count line decides how many records are read. recNo is the caller's variable, so
    // after a failed record the caller's handler can report the index where reading stopped.
    CTableFile file(filePath, source);
    const std::int32_t numRecs = file.ReadCount();
    PercolationTable records;
    for (recNo = 0; recNo < numRecs; ++recNo) {
        // There are seven fields per record: the curve number, then the six zone values in
        // PercolationRecord's column order.
        const std::vector<std::string> v = file.ReadValues(7, recNo, numRecs);
        PercolationRecord record;
        record.curveNo = file.ToWholeNumber(v[0]);
        record.tidewater = file.ToNumber(v[1]);
        record.easternPiedmont = file.ToNumber(v[2]);
        record.westernPiedmont = file.ToNumber(v[3]);
        record.northern = file.ToNumber(v[4]);
        record.centralMountain = file.ToNumber(v[5]);
        record.southwesternMountain = file.ToNumber(v[6]);
        records.push_back(record);
    }
    // The table is assigned only after every record has been parsed, so a failed read leaves the
    // caller's table and count as they were.
    table = std::move(records);
    count = numRecs;
}

// The column of a climatic zone; nullptr for an unknown zone.
const double* ZoneValue(const PercolationRecord& record, const std::string& zone) {
    // Zone names are matched exactly and case-sensitively. The returned pointer refers into the
    // record and is valid only while that table element exists.
    if (zone == "Tidewater") return &record.tidewater;
    if (zone == "Eastern Piedmont") return &record.easternPiedmont;
    if (zone == "Western Piedmont") return &record.westernPiedmont;
    if (zone == "Northern") return &record.northern;
    if (zone == "Central Mountain") return &record.centralMountain;
    if (zone == "Southwestern Mountain") return &record.southwesternMountain;
    return nullptr;
}

// Column of a hydrologic group "A" to "D"; -1 for any other text.
int GroupColumn(const std::string& hydroGroup) {
    // Returns the column index into a CurveRow; lower-case or padded texts give -1.
    if (hydroGroup == "A") return 0;
    if (hydroGroup == "B") return 1;
    if (hydroGroup == "C") return 2;
    if (hydroGroup == "D") return 3;
    return -1;
}

using CurveRow = std::array<std::int32_t, 4>;

// The curve number of a practice row; the practice is tested before the
// group, and a practice outside first ... first + 2 fails with its keyword.
std::int32_t ReadCurveNo(const char* source, const std::array<CurveRow, 3>& rows, ConservationPractice firstPractice,
                         ConservationPractice conPractice, const std::string& hydroGroup,
                         const std::string& practiceMessage, const std::string& groupMessage) {
    // The row is the practice's offset from the table's first practice. For pasture, the first
    // practice is 3, so practice 4 gives row 1. For the crop tables the first is 0, so a pasture
    // practice such as 3 gives row 3 and fails.
    const std::int32_t row = static_cast<std::int32_t>(conPractice) - static_cast<std::int32_t>(firstPractice);
    if (row < 0 || row > 2)
        g_logFile.RaiseRunTimeError(source, practiceMessage + ConservationPracticeToStr(conPractice));
    // The group is checked only after the practice, so when both are wrong the message names the
    // practice.
    const int col = GroupColumn(hydroGroup);
    if (col < 0) g_logFile.RaiseRunTimeError(source, groupMessage + hydroGroup);
    // Example: pasture, practice 4, group "C" gives row 1, column 2, and so 79 from
    // kPastureCurveNos.
    return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

// Rows are practices 0 to 2 (none, one, two or more); columns are hydrologic groups A to D.
constexpr std::array<CurveRow, 3> kRowCropCurveNos = {{{67, 78, 85, 89}, {65, 75, 82, 86}, {62, 71, 78, 81}}};
constexpr std::array<CurveRow, 3> kSmallGrainCurveNos = {{{63, 75, 83, 87}, {61, 73, 81, 84}, {59, 70, 78, 81}}};
constexpr std::array<CurveRow, 3> kRotationCurveNos = {{{65, 77, 84, 88}, {63, 74, 82, 85}, {61, 72, 79, 83}}};
// Rows are practices 3 to 5 in that order; within each group the curve number falls as ground
// cover rises.
constexpr std::array<CurveRow, 3> kPastureCurveNos = {{{68, 79, 86, 89}, {49, 69, 79, 84}, {39, 61, 74, 80}}};
// Hay and fallow take no practice, so each has a single row indexed by group.
constexpr CurveRow kHayCurveNos = {30, 58, 71, 78};
constexpr CurveRow kFallowCurveNos = {77, 86, 91, 94};

// Coefficients a x + b of one regional equation by region.
struct RegionalLine {
    const char* region;
    double slope;
    double intercept;
};

// Regions are matched by exact name, one by one. Returning nullptr lets each caller fail with its
// own message.
const RegionalLine* FindRegion(const std::array<RegionalLine, 3>& lines, const std::string& region) {
    for (const auto& line : lines) {
        if (region == line.region) return &line;
    }
    return nullptr;
}

constexpr const char* kRidgeAndValley = "Ridge and Valley";
constexpr const char* kPiedmont = "Piedmont and Upper Coastal Plain";
constexpr const char* kEasternShore = "Eastern Shore and Lower Coastal Plain";

// For each region the intercept is the same as in kSTPFOther; only the slope depends on land use.
constexpr std::array<RegionalLine, 3> kSTPFPastureOrNoTill = {
    {{kRidgeAndValley, 2.655, 465}, {kPiedmont, 2.641, 344}, {kEasternShore, 2.727, 156}}};
constexpr std::array<RegionalLine, 3> kSTPFOther = {
    {{kRidgeAndValley, 2.289, 465}, {kPiedmont, 2.277, 344}, {kEasternShore, 2.351, 156}}};
// A single set of lines serves all land uses, unlike the sediment and runoff factors.
constexpr std::array<RegionalLine, 3> kSDRPF = {
    {{kRidgeAndValley, 0.0096, -0.0077}, {kPiedmont, 0.0109, -0.1579}, {kEasternShore, 0.0059, 0.2045}}};
constexpr std::array<RegionalLine, 3> kRDRPFPastureOrNoTill = {
    {{kRidgeAndValley, 0.0064, 0.124}, {kPiedmont, 0.0068, -0.013}, {kEasternShore, 0.0059, 0.0491}}};
constexpr std::array<RegionalLine, 3> kRDRPFOther = {
    {{kRidgeAndValley, 0.0055, 0.124}, {kPiedmont, 0.0059, -0.013}, {kEasternShore, 0.0051, 0.0491}}};
// Screening thresholds (ppm) from which no P may be applied.
constexpr std::array<RegionalLine, 3> kScreenThresholds = {
    {{kRidgeAndValley, 0, 525}, {kPiedmont, 0, 375}, {kEasternShore, 0, 458}}};

// kLandUseOther, and any value other than the two tested here, selects the "Other" equations.
bool IsPastureOrNoTill(LandUseCategory landUse) {
    return landUse == kLandUsePastureHayland || landUse == kLandUseContinuousNoTill;
}

}  // namespace

// ---- Tables read at start-up ----------------------------------------------

void LoadPercolationTable(const std::string& filePath, PercolationTable& table, std::int32_t& count) {
    // Declared outside the try so that the handler can report the record index where reading
    // failed.
    std::int32_t recNo = 0;
    try {
        ReadRecordTable(filePath, "PIndex.LoadPercolationTable", table, count, recNo);
    } catch (...) {
        Rethrow("PIndex.LoadPercolationTable", "Failed Loading Percolation table file",
                {"filePath", filePath, "recNo", recNo, "numPercRecs", count});
    }
}

void LoadPercolationTables() {
    try {
        // The tables are read into locals and moved into the globals only after all four files
        // succeed, so one bad file leaves every table as it was.
        PercolationTable rowCrop, pasture, hay, fallow;
        std::int32_t numRowCrop = 0, numPasture = 0, numHay = 0, numFallow = 0;
        // Files are read in this order, and the first failure skips the rest.
        LoadPercolationTable(Globals::DataFilePath("RowCropPercolation.txt"), rowCrop, numRowCrop);
        LoadPercolationTable(Globals::DataFilePath("PasturePercolation.txt"), pasture, numPasture);
        LoadPercolationTable(Globals::DataFilePath("HayPercolation.txt"), hay, numHay);
        LoadPercolationTable(Globals::DataFilePath("FallowPercolation.txt"), fallow, numFallow);
        m_rowCropPercolation = std::move(rowCrop);
        m_numRowCropPercRecs = numRowCrop;
        m_pasturePercolation = std::move(pasture);
        m_numPasturePercRecs = numPasture;
        m_hayPercolation = std::move(hay);
        m_numHayPercRecs = numHay;
        m_fallowPercolation = std::move(fallow);
        m_numFallowPercRecs = numFallow;
    } catch (...) {
        Rethrow("PIndex.LoadPercolationTables", "Failed loading percolation table data");
    }
}

void LoadRunoffTable() {
    // Both locals live outside the try so that the handler can show the record reached.
    std::int32_t recNo = 0;
    std::int32_t numRecs = 0;
    try {
        PercolationTable runoff;
        ReadRecordTable(Globals::DataFilePath("Runoff.txt"), "PIndex.LoadRunoffTable", runoff, numRecs, recNo);
        // As with the percolation tables, the global is replaced only after a complete read.
        m_runoffTable = std::move(runoff);
        m_numRunoffRecs = numRecs;
    } catch (...) {
        Rethrow("PIndex.LoadRunoffTable", "Failed loading runoff table",
                {"m_numRunoffRecs", m_numRunoffRecs, "recNo", recNo});
    }
}

// ---- Percolation and runoff -----------------------------------------------

std::int32_t LocatePercolationRecord(const PercolationTable& table, std::int32_t count, std::int32_t curveNo) {
    constexpr const char* kProc = "PIndex.LocatePercolationRecord";
    try {
        // Searches at most count records and never past the vector's end; a negative count
        // searches none. For example, count 10 with 8 loaded records searches 8.
        const auto n = std::min<std::size_t>(table.size(), static_cast<std::size_t>(std::max(count, 0)));
        for (std::size_t i = 0; i < n; ++i) {
            // If a curve number repeats, the first match wins.
            if (table[i].curveNo == curveNo) return static_cast<std::int32_t>(i);
        }
        g_logFile.RaiseRunTimeError(kProc, "No percolation record found for curve no: " + std::to_string(curveNo));
    } catch (...) {
        Rethrow(kProc, "Failed locating percolation record", {"curveNo", curveNo});
    }
}

double ReadPercolation(const PercolationTable& table, std::int32_t count, std::int32_t curveNo,
                       const std::string& zone) {
    constexpr const char* kProc = "PIndex.ReadPercolation";
    // Starts at -1, so a failure inside the locate step shows in the handler as -1.
    std::int32_t matchingIndex = -1;
    try {
        matchingIndex = LocatePercolationRecord(table, count, curveNo);
        // The index comes from the bounded search in LocatePercolationRecord.
        const double* value = ZoneValue(table[static_cast<std::size_t>(matchingIndex)], zone);
        if (!value) g_logFile.RaiseRunTimeError(kProc, "Unrecognized climatic zone: " + zone);
        return *value;
    } catch (...) {
        Rethrow(kProc, "Failed looking up percolation",
                {"curveNo", curveNo, "zone", zone, "matchingIndex", matchingIndex});
    }
}

double LookupPercolation(const std::string& zone, std::int32_t curveNo, PIndexCropCategory cropCat) {
    constexpr const char* kProc = "PIndex.LookupPercolation";
    try {
        // Row crops, small grains and their rotation share the row-crop percolation table; the
        // other three categories each have their own.
        switch (cropCat) {
            case kPICatRowCrops:
            case kPICatSmallGrains:
            case kPICatRowCropSmallGrainRotation:
                return ReadPercolation(m_rowCropPercolation, m_numRowCropPercRecs, curveNo, zone);
            case kPICatPasture:
                return ReadPercolation(m_pasturePercolation, m_numPasturePercRecs, curveNo, zone);
            case kPICatHay:
                return ReadPercolation(m_hayPercolation, m_numHayPercRecs, curveNo, zone);
            case kPICatFallow:
                return ReadPercolation(m_fallowPercolation, m_numFallowPercRecs, curveNo, zone);
        }
        // Reached only for a value outside the six enumerators.
        g_logFile.RaiseRunTimeError(kProc, "Invalid P-Index crop category");
    } catch (...) {
        Rethrow(kProc, "Failed looking up Percolation",
                {"cropCat", static_cast<std::int32_t>(cropCat), "zone", zone, "curveNo", curveNo});
    }
}

std::int32_t LocateRunoffRecord(std::int32_t curveNo) {
    constexpr const char* kProc = "PIndex.LocateRunoffRecord";
    std::int32_t recNo = 0;
    try {
        // Searches the first min(size, count) records of the runoff table. recNo outlives the loop
        // so the handler can report where the search stopped.
        const auto n = std::min<std::size_t>(m_runoffTable.size(), static_cast<std::size_t>(m_numRunoffRecs));
        for (; static_cast<std::size_t>(recNo) < n; ++recNo) {
            if (m_runoffTable[static_cast<std::size_t>(recNo)].curveNo == curveNo) return recNo;
        }
        g_logFile.RaiseRunTimeError(kProc, "No runoff record found for curve number " + std::to_string(curveNo));
    } catch (...) {
        Rethrow(kProc, "Failed locating runoff record",
                {"curveNo", curveNo, "m_numRunoffRecs", m_numRunoffRecs, "recNo", recNo});
    }
}

double LookupRunoff(std::int32_t curveNo, const std::string& zone) {
    constexpr const char* kProc = "PIndex.LookupRunoff";
    try {
        const std::int32_t index = LocateRunoffRecord(curveNo);
        // Uses the same zone columns and names as the percolation tables.
        const double* value = ZoneValue(m_runoffTable[static_cast<std::size_t>(index)], zone);
        if (!value) g_logFile.RaiseRunTimeError(kProc, "Unrecognized climatic zone: " + zone);
        return *value;
    } catch (...) {
        Rethrow(kProc, "Failed looking up runoff", {"zone", zone, "curveNo", curveNo});
    }
}

// ---- Runoff curve numbers -------------------------------------------------

std::int32_t ReadRowCropCurveNo(ConservationPractice conPractice, const std::string& hydroGroup) {
    constexpr const char* kProc = "PIndex.ReadRowCropCurveNo";
    try {
        // Row crops accept only practices 0 to 2; the group must be "A" to "D".
        return ReadCurveNo(kProc, kRowCropCurveNos, kNoPractices, conPractice, hydroGroup,
                           "Invalid conservation practice for row crops: ", "Invalid hydro group: ");
    } catch (...) {
        Rethrow(kProc, "Failed reading row crop runoff curve number",
                {"conPractice", static_cast<std::int32_t>(conPractice), "hydroGroup", hydroGroup});
    }
}

std::int32_t ReadSmallGrainCurveNo(ConservationPractice conPractice, const std::string& hydroGroup) {
    constexpr const char* kProc = "PIndex.ReadSmallGrainCurveNo";
    try {
        return ReadCurveNo(kProc, kSmallGrainCurveNos, kNoPractices, conPractice, hydroGroup,
                           "Invalid conservation practice for small grains: ", "Invalid hydrologic group: ");
    } catch (...) {
        Rethrow(kProc, "Failed reading small grain runoff curve number",
                {"conPractice", static_cast<std::int32_t>(conPractice), "hydroGroup", hydroGroup});
    }
}

std::int32_t ReadSmGrRowCrRotCurveNo(ConservationPractice conPractice, const std::string& hydroGroup) {
    constexpr const char* kProc = "PIndex.ReadSmGrRowCrRotCurveNo";
    try {
        return ReadCurveNo(kProc, kRotationCurveNos, kNoPractices, conPractice, hydroGroup,
                           "Invalid conservation practice for crops: ", "Invalid hydrogroup: ");
    } catch (...) {
        Rethrow(kProc, "Failed looking up runoff curve number",
                {"conPractice", static_cast<std::int32_t>(conPractice), "hydroGroup", hydroGroup});
    }
}

std::int32_t ReadPastureCurveNo(ConservationPractice conPractice, const std::string& hydroGroup) {
    constexpr const char* kProc = "PIndex.ReadPastureCurveNo";
    try {
        // Pasture rows start at practice 3, so crop-land practices 0 to 2 fail here.
        return ReadCurveNo(kProc, kPastureCurveNos, kLT50pctGroundCoverOrHeavilyGrazed, conPractice, hydroGroup,
                           "Invalid conservation practice for pasture: ", "Invalid hydrologic group: ");
    } catch (...) {
        Rethrow(kProc, "Failed reading pasture runoff curve number",
                {"conPractice", static_cast<std::int32_t>(conPractice), "hydroGroup", hydroGroup});
    }
}

std::int32_t ReadHayCurveNo(const std::string& hydroGroup) {
    constexpr const char* kProc = "PIndex.ReadHayCurveNo";
    try {
        // A soil series without a group counts as group A.
        const int col = hydroGroup == "None" ? 0 : GroupColumn(hydroGroup);
        // Any group other than "A" to "D" or "None" fails; "None" gives 30.
        if (col < 0) g_logFile.RaiseRunTimeError(kProc, "Invalid hydro group: " + hydroGroup);
        return kHayCurveNos[static_cast<std::size_t>(col)];
    } catch (...) {
        Rethrow(kProc, "Failed reading hay runoff curve number", {"hydroGroup", hydroGroup});
    }
}

std::int32_t ReadFallowCurveNo(const std::string& hydroGroup) {
    constexpr const char* kProc = "PIndex.ReadFallowCurveNo";
    try {
        // Unlike the hay table, this one does not accept "None".
        const int col = GroupColumn(hydroGroup);
        if (col < 0) g_logFile.RaiseRunTimeError(kProc, "Invalid hydrologic group: " + hydroGroup);
        // For example, group "B" gives 86.
        return kFallowCurveNos[static_cast<std::size_t>(col)];
    } catch (...) {
        Rethrow(kProc, "Failed reading fallow runoff curve number", {"hydroGroup", hydroGroup});
    }
}

std::int32_t LookupRunoffCurveNo(PIndexCropCategory cropCat, ConservationPractice conPractice,
                                 const std::string& hydroGroup) {
    constexpr const char* kProc = "PIndex.LookupRunoffCurveNo";
    try {
        // Hay and fallow ignore the practice. The other four categories pass it to tables with
        // different valid ranges: 0 to 2 for the three crop categories, 3 to 5 for pasture.
        switch (cropCat) {
            case kPICatRowCrops:
                return ReadRowCropCurveNo(conPractice, hydroGroup);
            case kPICatSmallGrains:
                return ReadSmallGrainCurveNo(conPractice, hydroGroup);
            case kPICatRowCropSmallGrainRotation:
                return ReadSmGrRowCrRotCurveNo(conPractice, hydroGroup);
            case kPICatPasture:
                return ReadPastureCurveNo(conPractice, hydroGroup);
            case kPICatHay:
                return ReadHayCurveNo(hydroGroup);
            case kPICatFallow:
                return ReadFallowCurveNo(hydroGroup);
        }
        // Reached only for a value outside the six enumerators.
        g_logFile.RaiseRunTimeError(kProc,
                                    "Unrecognized P-Index crop category: " + std::to_string(static_cast<int>(cropCat)));
    } catch (...) {
        Rethrow(kProc, "Failed looking pu runoff curve number",
                {"cropCat", static_cast<std::int32_t>(cropCat), "conPractice", static_cast<std::int32_t>(conPractice),
                 "hydroGroup", hydroGroup});
    }
}

// ---- Regional equations ---------------------------------------------------

double GetSTPF(const std::string& region, LandUseCategory landUse, double Pppm) {
    constexpr const char* kProc = "PIndex.GetSTPF";
    try {
        // Example: Piedmont, pasture or no-till, 100 ppm gives 2.641 × 100 + 344 = 608.1. With any
        // other land use it gives 2.277 × 100 + 344 = 571.7.
        const RegionalLine* line = FindRegion(IsPastureOrNoTill(landUse) ? kSTPFPastureOrNoTill : kSTPFOther, region);
        if (!line) g_logFile.RaiseRunTimeError(kProc, "Invalid region: " + region);
        return line->slope * Pppm + line->intercept;
    } catch (...) {
        Rethrow(kProc, "Failed calculating the sediment P-factor",
                {"region", region, "landUse", static_cast<std::int32_t>(landUse), "Pppm", Pppm});
    }
}

double CalcSDRPF(const std::string& region, double Pppm) {
    constexpr const char* kProc = "PIndex.CalcSDRPF";
    try {
        const RegionalLine* line = FindRegion(kSDRPF, region);
        if (!line) g_logFile.RaiseRunTimeError(kProc, "Unregognized region: " + region);
        // Example: Eastern Shore at 100 ppm gives 0.0059 × 100 + 0.2045 = 0.7945.
        return line->slope * Pppm + line->intercept;
    } catch (...) {
        Rethrow(kProc, "Failed calculating subsurface DRP factor", {"region", region});
    }
}

double CalcRDRPF(double testPppm, const std::string& region, LandUseCategory landUse) {
    constexpr const char* kProc = "PIndex.CalcRDRPF";
    try {
        const RegionalLine* line = FindRegion(IsPastureOrNoTill(landUse) ? kRDRPFPastureOrNoTill : kRDRPFOther, region);
        if (!line) g_logFile.RaiseRunTimeError(kProc, "Unrecognized region: " + region);
        // Example: Ridge and Valley, other land use, 200 ppm gives 0.0055 × 200 + 0.124 = 1.224.
        return line->slope * testPppm + line->intercept;
    } catch (...) {
        Rethrow(kProc, "Failed calculating runoff DRP factor",
                {"testPppm", testPppm, "region", region, "landUse", static_cast<std::int32_t>(landUse)});
    }
}

// ---- Delivery factors, source coefficients, application methods --------

double LookupStreamDistanceFactor(double distance) {
    // Bands are tested from the largest down: 250 gives 0.8, 500 or more gives 0.4, and anything
    // under 101 gives 1.0, including 100.5 and negative values.
    if (distance >= 500) return 0.4;
    if (distance >= 301) return 0.6;
    if (distance >= 201) return 0.8;
    if (distance >= 101) return 0.9;
    return 1.0;
}

double LookupBufferWidthFactor(double width) {
    // Same banding as the stream distance: 40 gives 0.9, 80 gives 0.6, and anything under 36 gives
    // 1.0.
    if (width >= 100) return 0.4;
    if (width >= 76) return 0.6;
    if (width >= 51) return 0.8;
    if (width >= 36) return 0.9;
    return 1.0;
}

double LookupPhosphorusSourceCoef(PIndexFertilizerType fertType) {
    constexpr const char* kProc = "PIndex.LookupPhosphorusSourceCoef";
    try {
        // All eight fertilizer types are covered, so only a value outside 0 to 7 reaches the error
        // below.
        switch (fertType) {
            case kFertDairyOrBeef:
            case kFertPoultryNoAlum:
            case kFertBPRBiosolid:
            case kFertOther:
                return 0.2;
            case kFertLowAlumPoultry:
                return 0.15;
            case kFertHighAlumPoultry:
            case kFertNonBPRBiosolid:
                return 0.1;
            case kFertInorganic:
                return 0.25;
        }
        g_logFile.RaiseRunTimeError(kProc,
                                    "Unrecognized fertilizer type: " + std::to_string(static_cast<int>(fertType)));
    } catch (...) {
        Rethrow(kProc, "Failed looking up phosphorus source coef", {"fertType", static_cast<std::int32_t>(fertType)});
    }
}

double LookupMethodOfApplicationFactor(const std::string& appMethod) {
    constexpr const char* kProc = "PIndex.LookupMethodOfApplicationFactor";
    // Built on the first call. A method name must match exactly, including case and spacing.
    static const std::array<std::pair<const char*, double>, 8> kFactors = {{
        {"Injection", 0.05},
        {"Broadcast w/ incorporation immediate", 0.05},
        {"Incorporated within 24 hours", 0.1},
        {"Incorporated after 2 days", 0.1},
        {"Incorporated after 4 days", 0.1},
        {"Incorporated within 1-7 days", 0.1},
        {"Incorporated after 7 days or no incorporation", 0.2},
        {"Irrigation w/o incorporation", 0.2},
    }};
    try {
        for (const auto& [method, factor] : kFactors) {
            if (appMethod == method) return factor;
        }
        g_logFile.RaiseRunTimeError(kProc, appMethod + " is unrecognized application method");
    } catch (...) {
        Rethrow(kProc, "Failed looking up method of application factor", {"appMethod", appMethod});
    }
}

// ---- Screening ------------------------------------------------------------

PIScreenCategory LookupPIScreen(const std::string& region, double jqPppm) {
    constexpr const char* kProc = "PIndex.LookupPIScreen";
    try {
        // The region is checked before the ppm bands, so an unknown region fails even below 55
        // ppm.
        const RegionalLine* threshold = FindRegion(kScreenThresholds, region);
        if (!threshold) g_logFile.RaiseRunTimeError(kProc, "Unrecognized physiographic region = " + region);
        if (jqPppm < 55) return kScreenNBased;
        // The threshold is held in the intercept field; the slope is unused here. Example for
        // Piedmont: 54 gives 0, 300 gives 1, and 375 or more gives 2.
        if (jqPppm < threshold->intercept) return kScreenCalcPIndex;
        return kScreenNoPApps;
    } catch (...) {
        Rethrow(kProc, "Failed looking up P-Index screening criteria (table 2)", {"region", region, "jqPppm", jqPppm});
    }
}

}  // namespace PIndex
