/*
 * Fills each non-winter season of a plan with manure applications chosen by a linear program. For
 * a season, the plan is distilled into manure records (N per ton, first-year residual per ton,
 * tons available) and field records (acres, N balance after commercial fertilizer, residual flag).
 * The model has one variable per field and manure pair, read as tons per acre; it maximizes the
 * tons spread and limits each manure's tons and each field's N. The model is converted to
 * column-wise sparse form for the lp platform's solver, and the rates found are rounded in the
 * storage's units and added to the fields. Balances are recalculated after each season, so later
 * seasons see the earlier applications.
 */
#include "LPModel.h"

#include "ManureStorage.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "field/Field.h"
#include "plan/Farm.h"
#include "plan/Plan.h"
#include "platform/lp/LinearProgram.h"

#include <cmath>
#include <memory>

using Globals::g_logFile;

namespace LPModel {

namespace {

constexpr const char* kWinter = "Winter";
constexpr const char* kKgals = "kgals";

// Casts between the int32 counts and indices of the records and the sizes of the standard
// containers.
std::size_t Index(std::int32_t i) { return static_cast<std::size_t>(i); }
std::int32_t Count(std::size_t n) { return static_cast<std::int32_t>(n); }

}  // namespace

// The run -----------------------------------------------------------------

std::int32_t AutoGenerateManureApps(CPlan& plan) {
    // year and season live outside the try so that a failure reports the season the loop had
    // reached.
    std::int32_t year = 0;
    std::string season;
    try {
        std::int32_t lastYear = 0;
        std::string lastSeason;
        plan.GetStartDate(year, season);
        plan.GetLastDate(lastYear, lastSeason);
        std::int32_t solved = 0;
        while (Globals::CompareDates(year, season, Globals::kDateLessOrEqual, lastYear, lastSeason)) {
            if (season != kWinter) {
                const LPModelRecord model = BuildLPModel(plan, year, season);
                // Without a storage or a field there is nothing to allocate.
                if (!model.varIds.empty()) {
                    const LPSolution solution = SolveLPModel(model);
                    ApplyLPSolution(plan, year, season, solution);
                    // Balances are recalculated before the next season's model is built, so that
                    // model sees the manure just applied.
                    plan.CalcAllNutrientsAndBalances();
                    ++solved;
                }
            }
            // Steps one season at a time, winter included, until the date passes the plan's last
            // date.
            Globals::AddSeasonsToDate(year, season, 1, year, season);
        }
        // Counts only the seasons that were actually solved; winter and empty seasons are not
        // counted.
        return solved;
    } catch (...) {
        Rethrow("LPModel.AutoGenerateManureApps", "Failed auto-generating manure applications",
                {"year", year, "season", season});
    }
}

// Building the model -------------------------------------------------------

LPModelRecord BuildLPModel(const CPlan& plan, std::int32_t year, const std::string& season) {
    try {
        return BuildLPModel(DistillTilvarData(plan, year, season));
    } catch (...) {
        Rethrow("LPModel.BuildLPModel", "Failed Building LP model", {"year", year, "season", season});
    }
}

// Variable ids come first because the objective and every constraint row hold one coefficient per
// id, in id order.
LPModelRecord BuildLPModel(const LPDistilledData& data) {
    try {
        LPModelRecord model;
        BuildVarIds(data, model.varIds);
        model.objective = BuildLPObjective(data, model.varIds);
        BuildLPConstraints(data, model.varIds, model.constraints);
        return model;
    } catch (...) {
        Rethrow("LPModel.BuildLPModel", "Failed Building LP model");
    }
}

LPDistilledData DistillTilvarData(const CPlan& plan, std::int32_t year, const std::string& season) {
    try {
        LPDistilledData data;
        BuildManureData(plan, year, season, data.manures);
        BuildFieldData(plan, year, season, data.fields);
        return data;
    } catch (...) {
        Rethrow("LPModel.DistillTilvarData", "Failed distilling Tilvar farm and plan data for the LP model",
                {"year", year, "season", season});
    }
}

// Converts a storage measured in kgals to a per-ton basis. With k = kTonsPerKgal, 20 N per kgal
// and 10 kgals available become 20/k per ton and 10k tons. Records in any other units pass through
// unchanged.
LPManureRecord ManureRecordInTons(const std::string& name, const std::string& units, double nitrogenPerUnit,
                                  double residualPerUnit, double availAmount) {
    LPManureRecord record{name, nitrogenPerUnit, residualPerUnit, availAmount};
    if (units == kKgals) {
        record.nitrogenPerUnit /= kTonsPerKgal;
        record.residualPerUnit /= kTonsPerKgal;
        record.availAmount *= kTonsPerKgal;
    }
    return record;
}

void BuildManureData(const CPlan& plan, std::int32_t year, const std::string& season,
                     std::vector<LPManureRecord>& manures) {
    try {
        manures.clear();
        // One record per storage of the farm, each expressed in tons whatever its own units.
        for (const CManureStorage* storage : plan.GetFarm().GetAllManures()) {
            // Only the first residual enters the model; the other three are filled by the call and
            // then dropped.
            double n = 0, residual1 = 0, residual2 = 0, residual3 = 0, residual4 = 0;
            storage->CalcUnitNitrogen(year, season, kAppMethod, n, residual1, residual2, residual3, residual4);
            const double available = plan.CalcAvailManureAtDate(storage->GetName(), year, season);
            manures.push_back(ManureRecordInTons(storage->GetName(), storage->GetUnits(), n, residual1, available));
        }
    } catch (...) {
        Rethrow("LPModel.BuildManureData", "Failed building manure data for the LP model",
                {"year", year, "season", season});
    }
}

void BuildFieldData(const CPlan& plan, std::int32_t year, const std::string& season,
                    std::vector<LPFieldRecord>& fields) {
    try {
        fields.clear();
        std::vector<CField*> all;
        plan.GetFarm().GetAllFields(all);
        for (const CField* field : all) {
            double nBal = 0, pBal = 0, kBal = 0, nBalAfterCom = 0, pBalAfterCom = 0, kBalAfterCom = 0;
            // Only the N balance after commercial fertilizer is kept; the other five balances are
            // discarded.
            field->GetCropBalanceAtDate(year, season, nBal, pBal, kBal, nBalAfterCom, pBalAfterCom, kBalAfterCom);
            // Fields are keyed by tract and field name together, so two fields of the same name in
            // different tracts stay apart.
            fields.push_back({{field->GetTractName(), field->GetFieldName()},
                              field->GetUsableAcres(),
                              nBalAfterCom,
                              field->CropWillGetResidual(year, season)});
        }
    } catch (...) {
        Rethrow("LPModel.BuildFieldData", "Failed building field data for the LP Model",
                {"year", year, "season", season});
    }
}

void BuildVarIds(const LPDistilledData& data, std::vector<LPVarId>& varIds) {
    try {
        varIds.clear();
        // Variables run field by field, with every manure inside each field. With 2 fields and 3
        // manures there are 6 ids, and id 4 is field 1 with manure 1, counting from 0. No fields
        // or no manures leave the list empty.
        varIds.reserve(data.fields.size() * data.manures.size());
        for (const LPFieldRecord& field : data.fields) {
            for (const LPManureRecord& manure : data.manures) varIds.push_back({field.field, manure.name});
        }
    } catch (...) {
        Rethrow("LPModel.BuildVarIds", "Failed building decision variable ids for the LP model");
    }
}

LPObjective BuildLPObjective(const LPDistilledData& data, const std::vector<LPVarId>& varIds) {
    try {
        LPObjective objective;
        // Sense 1 becomes a maximization in ObjSenseToLindoCode. With each variable's field acres
        // as its coefficient, the objective is the total tons applied over all fields.
        objective.sense = 1;
        for (const LPVarId& id : varIds) objective.coefficients.push_back(GetFieldAcres(id.field, data));
        return objective;
    } catch (...) {
        Rethrow("LPModel.BuildLPObjective", "Failed building the LP objective function");
    }
}

void BuildLPConstraints(const LPDistilledData& data, const std::vector<LPVarId>& varIds,
                        std::vector<LPConstraint>& constraints) {
    try {
        constraints.clear();
        // Manure rows come first and field rows after, one row each; the right-hand sides and the
        // type string keep this same order.
        constraints.reserve(data.manures.size() + data.fields.size());
        BuildManureConstraints(data, varIds, constraints);
        BuildFieldConstraints(data, varIds, constraints);
    } catch (...) {
        Rethrow("LPModel.BuildLPConstraints", "Failed building constraints for LP model");
    }
}

void BuildManureConstraints(const LPDistilledData& data, const std::vector<LPVarId>& varIds,
                            std::vector<LPConstraint>& constraints) {
    try {
        for (const LPManureRecord& manure : data.manures) {
            LPConstraint row;
            row.type = kLessOrEqual;
            for (const LPVarId& id : varIds) {
                // The row sums acres times rate over the pairs of this manure only, giving the
                // tons drawn from its storage.
                row.coefficients.push_back(id.manureName == manure.name ? GetFieldAcres(id.field, data) : 0.0);
            }
            // A storage short of manure gives none; it never makes the season
            // impossible to solve.
            const double available = GetAvailAmt(manure.name, data);
            row.rightHandSide = available > 0 ? available : 0.0;
            constraints.push_back(std::move(row));
        }
    } catch (...) {
        Rethrow("LPModel.BuildManureConstraints", "Failed building manure constraints for LP model");
    }
}

void BuildFieldConstraints(const LPDistilledData& data, const std::vector<LPVarId>& varIds,
                           std::vector<LPConstraint>& constraints) {
    try {
        for (const LPFieldRecord& field : data.fields) {
            LPConstraint row;
            row.type = kLessOrEqual;
            for (const LPVarId& id : varIds) {
                double coefficient = 0;
                // Only this field's variables get a coefficient: the manure's N per ton, plus its
                // first-year residual per ton when the field's crop will get the residual.
                if (id.field == field.field) {
                    coefficient = GetManureNitrogen(id.manureName, data);
                    if (field.willGetResidual) coefficient += GetManureResidualNitrogen(id.manureName, data);
                }
                row.coefficients.push_back(coefficient);
            }
            const double balance = GetFieldNBalance(field.field, data);
            // A negative balance is clamped to 0 (e.g. -15 gives 0, while 40 stays 40), so the
            // right-hand side is never negative.
            row.rightHandSide = balance >= 0 ? balance : 0.0;
            constraints.push_back(std::move(row));
        }
    } catch (...) {
        Rethrow("LPModel.BuildFieldConstraints", "Failed building field constraints for the LP model");
    }
}

// Solving ------------------------------------------------------------------

LPSolution SolveLPModel(const LPModelRecord& model) {
    try {
        const LindoModelData data = BuildLindoModel(model);
        const LPPrimalSolution primal = SolveLindoModel(data);
        // The primal values come back in variable order and are paired with the ids by
        // BuildLPSolution.
        return BuildLPSolution(model, primal);
    } catch (...) {
        Rethrow("LPModel.SolveLPModel", "Failed Solving LP model", {"numVars", Count(model.varIds.size())});
    }
}

LindoModelData BuildLindoModel(const LPModelRecord& model) {
    try {
        LindoModelData data;
        BuildLindoConstraints(model, data);
        BuildLindoObjective(model, data);
        return data;
    } catch (...) {
        Rethrow("LPModel.BuildLindoModel", "Failed building the lindo model");
    }
}

void BuildLindoConstraints(const LPModelRecord& model, LindoModelData& data) {
    try {
        // The dense matrix is only an intermediate: it is built, converted to column form and then
        // dropped.
        BreakupBaseMatrix(BuildBaseMatrix(model), data);
        BuildRightHandVector(model, data);
        BuildConstraintString(model, data);
    } catch (...) {
        Rethrow("LPModel.BuildLindoConstraints", "Failed building LINDO consraint set");
    }
}

LPBaseMatrix BuildBaseMatrix(const LPModelRecord& model) {
    constexpr const char* kProc = "LPModel.BuildBaseMatrix";
    try {
        LPBaseMatrix matrix;
        matrix.numRows = Count(model.constraints.size());
        matrix.numCols = Count(model.varIds.size());
        matrix.matrix.reserve(model.constraints.size() * model.varIds.size());
        for (const LPConstraint& row : model.constraints) {
            // Every row must hold one coefficient per variable, or the flat layout would shift
            // later rows onto the wrong columns.
            if (row.coefficients.size() != model.varIds.size()) {
                g_logFile.RaiseRunTimeError(kProc, "A constraint does not have one coefficient per variable.");
            }
            // Rows are appended one after another, so the flat vector holds numRows x numCols
            // values.
            matrix.matrix.insert(matrix.matrix.end(), row.coefficients.begin(), row.coefficients.end());
        }
        return matrix;
    } catch (...) {
        Rethrow(kProc, "Failed building the LP model base matrix");
    }
}

void BreakupBaseMatrix(const LPBaseMatrix& matrix, LindoModelData& data) {
    try {
        data.values.clear();
        data.rowIndices.clear();
        data.colStarts.clear();
        // Builds the column-wise sparse form: for each column, its start in values, then each
        // non-zero entry with its row. For [[a,0],[b,c]] this gives values a,b,c, rowIndices 0,1,1
        // and colStarts 0,2,3.
        for (std::int32_t col = 0; col < matrix.numCols; ++col) {
            data.colStarts.push_back(Count(data.values.size()));
            for (std::int32_t row = 0; row < matrix.numRows; ++row) {
                const double value = matrix.At(row, col);
                // Zero coefficients are left out; a column of all zeros gets a start equal to the
                // next column's start.
                if (value == 0.0) continue;
                data.values.push_back(value);
                data.rowIndices.push_back(row);
            }
        }
        // The closing entry makes numCols + 1 starts, so each column's length is the next start
        // minus its own.
        data.colStarts.push_back(Count(data.values.size()));
        data.numNonZeros = Count(data.values.size());
        data.numVars = matrix.numCols;
        data.numConstraints = matrix.numRows;
    } catch (...) {
        Rethrow("LPModel.BreakupBaseMatrix", "Failed breaking up the constraint coef base matrix into vectors");
    }
}

void BuildRightHandVector(const LPModelRecord& model, LindoModelData& data) {
    try {
        data.rightHandSides.clear();
        // One right-hand side per constraint, in the same order as the matrix rows.
        for (const LPConstraint& row : model.constraints) data.rightHandSides.push_back(row.rightHandSide);
    } catch (...) {
        Rethrow("LPModel.BuildRightHandVector", "Failed building right hand values vector");
    }
}

void BuildConstraintString(const LPModelRecord& model, LindoModelData& data) {
    try {
        data.constraintTypes.clear();
        // Each constraint adds one letter. Every row built here is less-or-equal, so 3 manures and
        // 2 fields give "LLLLL".
        for (const LPConstraint& row : model.constraints) data.constraintTypes += ConstraintTypeToLetterCode(row.type);
    } catch (...) {
        Rethrow("LPModel.BuildConstraintString", "Failed building the LINDO constraint type string");
    }
}

void BuildLindoObjective(const LPModelRecord& model, LindoModelData& data) {
    try {
        data.objective = model.objective.coefficients;
        // numVars is set again from the ids; it equals the column count that BreakupBaseMatrix
        // already set.
        data.numVars = Count(model.varIds.size());
        data.senseCode = ObjSenseToLindoCode(model.objective.sense);
    } catch (...) {
        Rethrow("LPModel.BuildLindoObjective", "Failed building the LINDO objectives");
    }
}

LPPrimalSolution SolveLindoModel(const LindoModelData& data) {
    constexpr const char* kProc = "LPModel.SolveLindoModel";
    // errorCode and the environment sit outside the try so the handler can still ask the
    // environment for the text of the last code.
    std::int32_t errorCode = lp::kOk;
    std::unique_ptr<lp::Environment> environment;
    try {
        environment = lp::Environment::Create(errorCode);
        // Any positive code counts as a failure, and so does a missing object.
        if (errorCode > 0 || !environment) g_logFile.RaiseRunTimeError(kProc, "Failed creating the LINDO environment");
        // The solver's problem is freed when the model goes, whatever happens.
        std::unique_ptr<lp::Model> model = environment->CreateModel(errorCode);
        if (errorCode > 0 || !model) g_logFile.RaiseRunTimeError(kProc, "Failed creating the LINDO model");

        lp::LPData lpData;
        lpData.numConstraints = data.numConstraints;
        lpData.numVars = data.numVars;
        lpData.objSense = data.senseCode;
        lpData.objConstant = 0;
        lpData.objective = data.objective;
        lpData.rightHandSides = data.rightHandSides;
        lpData.constraintTypes = data.constraintTypes;
        lpData.numNonZeros = data.numNonZeros;
        lpData.colStarts = data.colStarts;
        lpData.values = data.values;
        lpData.rowIndices = data.rowIndices;
        errorCode = model->LoadLPData(lpData);
        if (errorCode > 0) g_logFile.RaiseRunTimeError(kProc, "Failed loading LINDO model's data");

        // Only an optimal solution is taken: an infeasible, unbounded or
        // undecided problem fails here.
        errorCode = model->Optimize();
        if (errorCode > 0) g_logFile.RaiseRunTimeError(kProc, "Failed optimizing the model");

        LPPrimalSolution solution;
        errorCode = model->GetPrimalSolution(solution.x);
        // A solution of the wrong length would misalign rates and variables, so it fails here as
        // well.
        if (errorCode > 0 || Count(solution.x.size()) != data.numVars) {
            g_logFile.RaiseRunTimeError(kProc, "Failed retrieving the solution");
        }
        solution.success = true;
        return solution;
    } catch (...) {
        std::string solverMsg;
        // The solver's message is added only when a positive code is set and the environment
        // exists; otherwise it stays empty.
        if (errorCode > 0 && environment) solverMsg = environment->ErrorMessage(errorCode);
        g_logFile.HandleError(kProc, CurrentErrorDescription() + ": Lindo msg = " + solverMsg, "Error solving LP model",
                              true, {"lindoMsg", solverMsg});
        throw;  // not reached: HandleError raises again
    }
}

LPSolution BuildLPSolution(const LPModelRecord& model, const LPPrimalSolution& primal) {
    constexpr const char* kProc = "LPModel.BuildLPSolution";
    try {
        if (primal.x.size() != model.varIds.size()) {
            g_logFile.RaiseRunTimeError(kProc, "The solution does not have one value per variable.");
        }
        // Rates and ids are returned side by side; ApplyLPSolution pairs them by position.
        return {primal.x, model.varIds};
    } catch (...) {
        Rethrow(kProc, "Failed building LP solution");
    }
}

// Applying the solution ------------------------------------------------------

double StorageRate(double tonsPerAcre, const std::string& units) {
    // Converts a tons-per-acre rate back to the storage's own units, then rounds to hundredths.
    // For example, 3.456 becomes 345.6, then 346, then 3.46; 0.125 becomes 12.5, then 12, then
    // 0.12.
    const double rate = units == kKgals ? tonsPerAcre / kTonsPerKgal : tonsPerAcre;
    // nearbyint rounds halves to even in the default rounding mode.
    return std::nearbyint(rate * 100) / 100;
}

void ApplyLPSolution(CPlan& plan, std::int32_t year, const std::string& season, const LPSolution& solution) {
    constexpr const char* kProc = "LPModel.ApplyLPSolution";
    try {
        if (solution.rates.size() != solution.varIds.size()) {
            g_logFile.RaiseRunTimeError(kProc, "The solution does not have one rate per variable.");
        }
        for (std::size_t k = 0; k < solution.varIds.size(); ++k) {
            const LPVarId& id = solution.varIds[k];
            // Field and storage are looked up again by name in the plan; a name missing from the
            // plan fails the whole season.
            CField* field = plan.GetField(id.field.tractName, id.field.fieldName);
            if (field == nullptr) g_logFile.RaiseRunTimeError(kProc, "No field " + id.field.Name() + " in the plan.");
            const CManureStorage* storage = plan.GetAnimalManure(id.manureName);
            if (storage == nullptr)
                g_logFile.RaiseRunTimeError(kProc, "No manure named " + id.manureName + " is defined.");
            const double rate = StorageRate(solution.rates[k], storage->GetUnits());
            // Rates below kMinRate, zero included, add no application.
            if (rate >= kMinRate) field->AddManureApp(year, season, id.manureName, kAppMethod, rate);
        }
    } catch (...) {
        Rethrow(kProc, "Failed applying LP solution to Tilvar plan and farm", {"year", year, "season", season});
    }
}

// Look-ups -------------------------------------------------------------------

std::int32_t FindFieldRecInTilvarData(const LPFieldKey& field, const LPDistilledData& data) {
    try {
        // A linear search that returns the first matching index, or -1 when nothing matches; the
        // getters below turn -1 into a failure.
        for (std::size_t i = 0; i < data.fields.size(); ++i) {
            if (data.fields[i].field == field) return Count(i);
        }
        return -1;
    } catch (...) {
        Rethrow("LPModel.FindFieldRecInTilvarData", "Error looking for field record in distilled Tilvar data",
                {"field", field.Name()});
    }
}

std::int32_t FindManureRecInTilvarData(const std::string& name, const LPDistilledData& data) {
    try {
        for (std::size_t i = 0; i < data.manures.size(); ++i) {
            if (data.manures[i].name == name) return Count(i);
        }
        return -1;
    } catch (...) {
        Rethrow("LPModel.FindManureRecInTilvarData",
                "Error looking for manure record " + name + " in distilled Tilvar data", {"name", name});
    }
}

double GetFieldAcres(const LPFieldKey& field, const LPDistilledData& data) {
    constexpr const char* kProc = "LPModel.GetFieldAcres";
    try {
        // Each getter finds its record by key and fails when the record is missing, rather than
        // returning a default value.
        const std::int32_t i = FindFieldRecInTilvarData(field, data);
        if (i < 0) {
            g_logFile.RaiseRunTimeError(kProc,
                                        "No record found for field " + field.Name() + " in distilled Tilvar data");
        }
        return data.fields[Index(i)].acres;
    } catch (...) {
        Rethrow(kProc, "Failed getting field acres for field " + field.Name() + " from Tilvar model data",
                {"field", field.Name()});
    }
}

double GetFieldNBalance(const LPFieldKey& field, const LPDistilledData& data) {
    constexpr const char* kProc = "LPModel.GetFieldNBalance";
    try {
        const std::int32_t i = FindFieldRecInTilvarData(field, data);
        if (i < 0)
            g_logFile.RaiseRunTimeError(kProc, "No record for field " + field.Name() + " in distilled Tilvar data");
        return data.fields[Index(i)].nBalance;
    } catch (...) {
        Rethrow(kProc, "Failed while getting field N balance for " + field.Name(), {"field", field.Name()});
    }
}

double GetAvailAmt(const std::string& manureName, const LPDistilledData& data) {
    constexpr const char* kProc = "LPModel.GetAvailAmt";
    try {
        const std::int32_t i = FindManureRecInTilvarData(manureName, data);
        if (i < 0) {
            g_logFile.RaiseRunTimeError(kProc,
                                        "No manure record for " + manureName + " found in distilled Tilvar data");
        }
        return data.manures[Index(i)].availAmount;
    } catch (...) {
        Rethrow(kProc, "Failed getting available amount of manure " + manureName + " for LP model",
                {"manureName", manureName});
    }
}

double GetManureNitrogen(const std::string& manureName, const LPDistilledData& data) {
    constexpr const char* kProc = "LPModel.GetManureNitrogen";
    try {
        const std::int32_t i = FindManureRecInTilvarData(manureName, data);
        if (i < 0) g_logFile.RaiseRunTimeError(kProc, "Could not find N value data for manure " + manureName);
        return data.manures[Index(i)].nitrogenPerUnit;
    } catch (...) {
        Rethrow(kProc, "Failed to get manure nitrogen for " + manureName, {"manureName", manureName});
    }
}

double GetManureResidualNitrogen(const std::string& manureName, const LPDistilledData& data) {
    constexpr const char* kProc = "LPModel.GetManureResidualNitrogen";
    try {
        const std::int32_t i = FindManureRecInTilvarData(manureName, data);
        if (i < 0) {
            g_logFile.RaiseRunTimeError(
                kProc, "Found no matching record for manure " + manureName + " in distilled Tilvar data for LP model");
        }
        return data.manures[Index(i)].residualPerUnit;
    } catch (...) {
        Rethrow(kProc, "Failed to get residual nitrogen value for " + manureName + " in Tilvar data",
                {"manureName", manureName});
    }
}

// Sense 1 maps to maximize; any other value, 0 or -1 alike, maps to minimize.
std::int32_t ObjSenseToLindoCode(std::int32_t sense) { return sense == 1 ? lp::kMaximize : lp::kMinimize; }

std::string ConstraintTypeToLetterCode(std::int32_t type) {
    constexpr const char* kProc = "LPModel.ConstraintTypeToLetterCode";
    try {
        // An unknown type fails; the raised error is caught below and passed to Rethrow with the
        // type.
        switch (type) {
            case kLessOrEqual:
                return "L";
            case kEqual:
                return "E";
            case kGreaterOrEqual:
                return "G";
            default:
                g_logFile.RaiseRunTimeError(kProc, "Unrecognized constraint type: " + std::to_string(type));
        }
    } catch (...) {
        Rethrow(kProc, "Failed converting constraint type to letter code", {"type", type});
    }
}

}  // namespace LPModel
