#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CPlan;

// The automatic allocation of a plan's manure to its fields. For every plan
// season but Winter a linear programme spreads as many tons of the farm's
// manure as it can without giving any field more nitrogen than its crop
// still needs or taking more from a storage than it holds; the solution
// becomes manure applications, and the plan is recalculated before the next
// season. Works on the plan it is given and keeps nothing between calls.
namespace LPModel {

// One kgal of liquid manure counts as this many tons.
inline constexpr double kTonsPerKgal = 4.17;
// Rounded rates below this are not applied.
inline constexpr double kMinRate = 0.1;
// The method the allocation plans every application with.
inline constexpr const char* kAppMethod = "Incorporated after 7 days or no incorporation";

// A storage, its figures per ton and in tons.
struct LPManureRecord {
    std::string name;
    double nitrogenPerUnit = 0;  // lb N per ton
    double residualPerUnit = 0;  // lb of year-1 residual N per ton
    double availAmount = 0;      // tons
};

// A field by its tract and its own name, never split back out of text.
struct LPFieldKey {
    std::string tractName;
    std::string fieldName;
    // "tract:field", for messages.
    std::string Name() const { return tractName + ":" + fieldName; }
    bool operator==(const LPFieldKey&) const = default;
};

struct LPFieldRecord {
    LPFieldKey field;
    double acres = 0;     // usable acres
    double nBalance = 0;  // lb N per acre the crop still needs after commercial fertilizer
    bool willGetResidual = false;
};

// The farm's storages in their order and its fields in theirs (each field
// followed by its child fields).
struct LPDistilledData {
    std::vector<LPManureRecord> manures;
    std::vector<LPFieldRecord> fields;
};

struct LPVarId {
    LPFieldKey field;
    std::string manureName;
};

// Constraint types: 0 "L" (<=), 1 "E" (=), 2 "G" (>=).
enum LPConstraintType : std::int32_t { kLessOrEqual = 0, kEqual = 1, kGreaterOrEqual = 2 };

struct LPConstraint {
    std::int32_t type = kLessOrEqual;
    std::vector<double> coefficients;  // one per variable
    double rightHandSide = 0;
};

struct LPObjective {
    std::int32_t sense = 1;  // 1 maximise
    std::vector<double> coefficients;
};

// Variable f * M + m is the rate (tons per acre) of storage m on field f.
struct LPModelRecord {
    std::vector<LPVarId> varIds;
    LPObjective objective;
    std::vector<LPConstraint> constraints;
};

// Row = constraint, column = variable, stored row by row.
struct LPBaseMatrix {
    std::int32_t numRows = 0;
    std::int32_t numCols = 0;
    std::vector<double> matrix;
    double At(std::int32_t row, std::int32_t col) const {
        return matrix[static_cast<std::size_t>(row) * static_cast<std::size_t>(numCols) +
                      static_cast<std::size_t>(col)];
    }
};

// The model as the solver reads it: the matrix by compressed columns.
struct LindoModelData {
    std::vector<double> objective;
    std::int32_t numVars = 0;
    std::int32_t senseCode = 0;
    std::int32_t numConstraints = 0;
    std::vector<double> values;
    std::int32_t numNonZeros = 0;
    std::vector<std::int32_t> rowIndices;
    std::vector<std::int32_t> colStarts;  // numVars + 1
    std::vector<double> rightHandSides;
    std::string constraintTypes;  // one letter a row
};

struct LPPrimalSolution {
    bool success = false;
    std::vector<double> x;
};

struct LPSolution {
    std::vector<double> rates;  // tons per acre, one per variable
    std::vector<LPVarId> varIds;
};

// The whole run over the plan's seasons; answers the number of seasons
// solved. A failure ends the run; the seasons done keep their applications.
std::int32_t AutoGenerateManureApps(CPlan& plan);

LPModelRecord BuildLPModel(const CPlan& plan, std::int32_t year, const std::string& season);
LPModelRecord BuildLPModel(const LPDistilledData& data);
LPDistilledData DistillTilvarData(const CPlan& plan, std::int32_t year, const std::string& season);
void BuildManureData(const CPlan& plan, std::int32_t year, const std::string& season,
                     std::vector<LPManureRecord>& manures);
void BuildFieldData(const CPlan& plan, std::int32_t year, const std::string& season,
                    std::vector<LPFieldRecord>& fields);
// A storage's figures per ton and in tons from those in its own units.
LPManureRecord ManureRecordInTons(const std::string& name, const std::string& units, double nitrogenPerUnit,
                                  double residualPerUnit, double availAmount);
void BuildVarIds(const LPDistilledData& data, std::vector<LPVarId>& varIds);
LPObjective BuildLPObjective(const LPDistilledData& data, const std::vector<LPVarId>& varIds);
void BuildLPConstraints(const LPDistilledData& data, const std::vector<LPVarId>& varIds,
                        std::vector<LPConstraint>& constraints);
void BuildManureConstraints(const LPDistilledData& data, const std::vector<LPVarId>& varIds,
                            std::vector<LPConstraint>& constraints);
void BuildFieldConstraints(const LPDistilledData& data, const std::vector<LPVarId>& varIds,
                           std::vector<LPConstraint>& constraints);

LPSolution SolveLPModel(const LPModelRecord& model);
LindoModelData BuildLindoModel(const LPModelRecord& model);
void BuildLindoConstraints(const LPModelRecord& model, LindoModelData& data);
LPBaseMatrix BuildBaseMatrix(const LPModelRecord& model);
void BreakupBaseMatrix(const LPBaseMatrix& matrix, LindoModelData& data);
void BuildRightHandVector(const LPModelRecord& model, LindoModelData& data);
void BuildConstraintString(const LPModelRecord& model, LindoModelData& data);
void BuildLindoObjective(const LPModelRecord& model, LindoModelData& data);
LPPrimalSolution SolveLindoModel(const LindoModelData& data);
LPSolution BuildLPSolution(const LPModelRecord& model, const LPPrimalSolution& primal);

// Adds an application for every variable whose rate, in the storage's units
// and rounded to hundredths, is kMinRate or more.
void ApplyLPSolution(CPlan& plan, std::int32_t year, const std::string& season, const LPSolution& solution);
// A rate in tons per acre in the storage's units, rounded to hundredths
// (halves to even).
double StorageRate(double tonsPerAcre, const std::string& units);

// Look-ups by exact name; the first record with the name wins.
std::int32_t FindFieldRecInTilvarData(const LPFieldKey& field, const LPDistilledData& data);
std::int32_t FindManureRecInTilvarData(const std::string& name, const LPDistilledData& data);
double GetFieldAcres(const LPFieldKey& field, const LPDistilledData& data);
double GetFieldNBalance(const LPFieldKey& field, const LPDistilledData& data);
double GetAvailAmt(const std::string& manureName, const LPDistilledData& data);
double GetManureNitrogen(const std::string& manureName, const LPDistilledData& data);
double GetManureResidualNitrogen(const std::string& manureName, const LPDistilledData& data);

// -1 for 1 (maximise), 1 for any other sense.
std::int32_t ObjSenseToLindoCode(std::int32_t sense);
// "L", "E" or "G"; another type fails.
std::string ConstraintTypeToLetterCode(std::int32_t type);

}  // namespace LPModel
