/*
 * Wraps the GLPK solver behind calls that answer error codes. An Environment turns off the
 * solver's terminal output and makes Models, and each Model owns one GLPK problem from its
 * constructor to its destructor. LoadLPData checks the compressed-column data with CheckData
 * before touching the problem. It then rebuilds rows, columns, bounds and the matrix, and uses
 * CheckScale to record any value the solver's scaling cannot take. Optimize needs loaded data and
 * no such value. It runs the presolved simplex and maps the outcome to a SolutionStatus, and
 * GetPrimalSolution reads columns only after an Optimal status. Each failure leaves a detail text
 * in the Environment, which all its models share and ErrorMessage appends.
 */
#include "LinearProgram.h"

#include <glpk.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace lp {

namespace {

// Recovers the GLPK problem from the untyped pointer the Model keeps.
glp_prob* Problem(void* problem) { return static_cast<glp_prob*>(problem); }

// An empty vector counts as all finite.
bool AllFinite(const std::vector<double>& values) {
    for (double value : values) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

// These texts become the failure detail for kNotOptimal and kNoSolution, e.g. ErrorMessage then
// reads "the solution is not optimal (unbounded)".
const char* StatusText(SolutionStatus status) {
    switch (status) {
        case SolutionStatus::None:
            return "not solved";
        case SolutionStatus::Optimal:
            return "optimal";
        case SolutionStatus::Feasible:
            return "feasible, not optimal";
        case SolutionStatus::Infeasible:
            return "infeasible";
        case SolutionStatus::NoFeasible:
            return "no feasible solution";
        case SolutionStatus::Unbounded:
            return "unbounded";
        case SolutionStatus::Undefined:
            return "undefined";
    }
    return "unknown";
}

// Maps glp_get_status after a simplex run that returned 0; any other status, such as GLP_UNDEF,
// becomes Undefined.
SolutionStatus StatusOf(int glpStatus) {
    switch (glpStatus) {
        case GLP_OPT:
            return SolutionStatus::Optimal;
        case GLP_FEAS:
            return SolutionStatus::Feasible;
        case GLP_INFEAS:
            return SolutionStatus::Infeasible;
        case GLP_NOFEAS:
            return SolutionStatus::NoFeasible;
        case GLP_UNBND:
            return SolutionStatus::Unbounded;
        default:
            return SolutionStatus::Undefined;
    }
}

// Where column k's values end: at the next column's start, or after its
// length when lengths are given.
std::int32_t ColumnEnd(const LPData& d, std::size_t k) {
    // Example: colStarts {0, 2, 5} without lengths ends column 0 at 2; with colLengths {1, 3} it
    // ends at 0 + 1 = 1, so values[1] belongs to no column.
    return d.colLengths.empty() ? d.colStarts[k + 1] : d.colStarts[k] + d.colLengths[k];
}

// Checks everything GLPK would otherwise stop the program for; an empty
// text when the data are sound.
std::string CheckData(const LPData& d) {
    // Negative counts are rejected first, so the casts to size_t below cannot wrap to huge sizes.
    if (d.numConstraints < 0 || d.numVars < 0 || d.numNonZeros < 0) return "negative count";
    const auto rows = static_cast<std::size_t>(d.numConstraints);
    const auto cols = static_cast<std::size_t>(d.numVars);
    const auto nonZeros = static_cast<std::size_t>(d.numNonZeros);
    // The sense must be exactly kMinimize (1) or kMaximize (-1); any other number is rejected, not
    // read by its sign.
    if (d.objSense != kMinimize && d.objSense != kMaximize) return "unknown objective sense";
    if (d.objective.size() != cols) return "objective does not have one value per column";
    if (d.rightHandSides.size() != rows) return "right-hand sides do not have one value per row";
    if (d.constraintTypes.size() != rows) return "constraint types do not have one letter per row";
    for (char type : d.constraintTypes) {
        if (type != 'L' && type != 'E' && type != 'G') return std::string("unknown constraint type ") + type;
    }
    // colStarts needs numVars + 1 entries even when lengths are given, though the last one is read
    // only without lengths.
    if (d.colStarts.size() != cols + 1) return "column starts do not have one entry per column and one more";
    if (!d.colLengths.empty() && d.colLengths.size() != cols) return "column lengths do not have one per column";
    if (d.values.size() != nonZeros || d.rowIndices.size() != nonZeros) {
        return "values and row indices do not match the number of non-zero values";
    }
    if (!d.lowerBounds.empty() && d.lowerBounds.size() != cols) return "lower bounds do not have one per column";
    if (!d.upperBounds.empty() && d.upperBounds.size() != cols) return "upper bounds do not have one per column";
    if (!std::isfinite(d.objConstant) || !AllFinite(d.objective) || !AllFinite(d.rightHandSides) ||
        !AllFinite(d.values)) {
        return "a value is not a finite number";
    }
    // Each column's range lies within the values and names each row once.
    std::vector<std::size_t> seenInColumn(rows, cols);
    for (std::size_t k = 0; k < cols; ++k) {
        const std::int32_t start = d.colStarts[k];
        const std::int32_t end = ColumnEnd(d, k);
        // Since values and rowIndices hold exactly numNonZeros entries, end <= numNonZeros keeps
        // every p below in range.
        if (start < 0 || end < start || end > d.numNonZeros) return "column " + std::to_string(k) + " out of range";
        for (auto p = static_cast<std::size_t>(start); p < static_cast<std::size_t>(end); ++p) {
            const std::int32_t row = d.rowIndices[p];
            if (row < 0 || row >= d.numConstraints) return "row index " + std::to_string(row) + " out of range";
            if (seenInColumn[static_cast<std::size_t>(row)] == k) {
                return "row " + std::to_string(row) + " twice in column " + std::to_string(k);
            }
            seenInColumn[static_cast<std::size_t>(row)] = k;
        }
    }
    // Bounds are not in the finiteness test above, so infinite bounds pass here and mean no bound
    // later. Only NaN or lower > upper fails, e.g. lower 3 with upper 2.
    for (std::size_t k = 0; k < cols; ++k) {
        const double lower = d.lowerBounds.empty() ? 0.0 : d.lowerBounds[k];
        const double upper = d.upperBounds.empty() ? kInfinity : d.upperBounds[k];
        if (std::isnan(lower) || std::isnan(upper) || lower > upper) return "bad bounds of column " + std::to_string(k);
    }
    return {};
}

// %g keeps six significant digits and switches to exponent form for extreme sizes, e.g. 1e-31
// prints "1e-31"; 32 characters hold any double so printed.
std::string ValueText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The first value of a size the solver's scaling cannot take (see kTiny), or
// an empty text; the data have passed CheckData.
std::string CheckScale(const LPData& d) {
    // The objective constant, objective and right-hand sides are checked only against kInfinity,
    // so tiny values there pass. Matrix entries must be zero or lie in [kTiny, kInfinity). Only
    // the first offending value is named, taken in that order and by column.
    const auto tooLarge = [](double value) { return std::fabs(value) >= kInfinity; };
    if (tooLarge(d.objConstant))
        return "the objective constant " + ValueText(d.objConstant) + " is too large for the solver";
    for (std::size_t k = 0; k < d.objective.size(); ++k) {
        if (tooLarge(d.objective[k])) {
            return "the objective value " + ValueText(d.objective[k]) + " of column " + std::to_string(k) +
                   " is too large for the solver";
        }
    }
    for (std::size_t r = 0; r < d.rightHandSides.size(); ++r) {
        if (tooLarge(d.rightHandSides[r])) {
            return "the right-hand side " + ValueText(d.rightHandSides[r]) + " of row " + std::to_string(r) +
                   " is too large for the solver";
        }
    }
    for (std::size_t k = 0; k < static_cast<std::size_t>(d.numVars); ++k) {
        for (auto p = static_cast<std::size_t>(d.colStarts[k]); p < static_cast<std::size_t>(ColumnEnd(d, k)); ++p) {
            const double value = d.values[p];
            const double size = std::fabs(value);
            // Example: 1e-31 fails as too small, 2e30 as too large, and 0.0 is skipped because
            // zeros are not scaled.
            if (value == 0.0 || (size >= kTiny && size < kInfinity)) continue;
            return "the value " + ValueText(value) + " in row " + std::to_string(d.rowIndices[p]) + " of column " +
                   std::to_string(k) + (size < kTiny ? " is too small" : " is too large") + " for the solver";
        }
    }
    return {};
}

}  // namespace

// Environment -------------------------------------------------------------

std::unique_ptr<Environment> Environment::Create(std::int32_t& errorCode) {
    // The solver writes nothing to the terminal.
    glp_term_out(GLP_OFF);
    // Creation cannot fail here, so the code is always kOk.
    errorCode = kOk;
    return std::unique_ptr<Environment>(new Environment());
}

Environment::~Environment() = default;

// The model keeps a reference to this environment, which therefore must outlive it.
std::unique_ptr<Model> Environment::CreateModel(std::int32_t& errorCode) {
    errorCode = kOk;
    return std::unique_ptr<Model>(new Model(*this));
}

// The detail is whatever the most recent failing call of any model stored, and successes never
// clear it. kOk and unknown codes return without it; otherwise e.g. "the solver failed (simplex
// code 5)".
std::string Environment::ErrorMessage(std::int32_t errorCode) const {
    std::string text;
    switch (errorCode) {
        case kOk:
            return "no error";
        case kInvalidData:
            text = "invalid model data";
            break;
        case kNoData:
            text = "the model has no data";
            break;
        case kSolverFailed:
            text = "the solver failed";
            break;
        case kNotOptimal:
            text = "the solution is not optimal";
            break;
        case kNoSolution:
            text = "there is no optimal solution";
            break;
        default:
            return "unknown error " + std::to_string(errorCode);
    }
    if (!m_lastDetail.empty()) text += " (" + m_lastDetail + ")";
    return text;
}

// Model -------------------------------------------------------------------

Model::Model(Environment& environment) : m_environment(environment), m_problem(glp_create_prob()) {}

Model::~Model() { FreeProblem(); }

// Setting the pointer to null makes a second call do nothing.
void Model::FreeProblem() {
    if (m_problem != nullptr) glp_delete_prob(Problem(m_problem));
    m_problem = nullptr;
}

// Fail is const yet writes the environment's detail, because the Model's constness does not reach
// through its reference; this lets GetPrimalSolution report a failure.
std::int32_t Model::Fail(std::int32_t code, std::string detail) const {
    m_environment.m_lastDetail = std::move(detail);
    return code;
}

// Data that fail the check return before the erase below, so the previously loaded problem,
// m_loaded and m_status stay as they were.
std::int32_t Model::LoadLPData(const LPData& data) {
    const std::string fault = CheckData(data);
    if (!fault.empty()) return Fail(kInvalidData, fault);

    glp_prob* problem = Problem(m_problem);
    // Until the matrix is loaded at the end, m_loaded stays false, and the status resets so an
    // earlier solution cannot be read for new data.
    glp_erase_prob(problem);
    m_loaded = false;
    m_status = SolutionStatus::None;
    glp_set_obj_dir(problem, data.objSense == kMaximize ? GLP_MAX : GLP_MIN);
    // Column 0 of the objective is GLPK's constant term.
    glp_set_obj_coef(problem, 0, data.objConstant);
    // GLPK rejects adding zero rows or columns, hence the guards for an empty model.
    if (data.numConstraints > 0) glp_add_rows(problem, data.numConstraints);
    if (data.numVars > 0) glp_add_cols(problem, data.numVars);

    for (std::int32_t row = 0; row < data.numConstraints; ++row) {
        const auto r = static_cast<std::size_t>(row);
        const double rhs = data.rightHandSides[r];
        // CheckData allowed only L, E and G, so the default branch is 'E', an equality fixed at
        // the right-hand side.
        switch (data.constraintTypes[r]) {
            case 'L':
                glp_set_row_bnds(problem, row + 1, GLP_UP, 0.0, rhs);
                break;
            case 'G':
                glp_set_row_bnds(problem, row + 1, GLP_LO, rhs, 0.0);
                break;
            default:
                glp_set_row_bnds(problem, row + 1, GLP_FX, rhs, rhs);
                break;
        }
    }

    // GLPK takes the matrix as triplets counted from 1: the compressed
    // columns are spelled out one value at a time.
    std::vector<int> ia(1, 0);
    std::vector<int> ja(1, 0);
    std::vector<double> ar(1, 0.0);
    for (std::int32_t col = 0; col < data.numVars; ++col) {
        const auto k = static_cast<std::size_t>(col);
        glp_set_obj_coef(problem, col + 1, data.objective[k]);
        const double lower = data.lowerBounds.empty() ? 0.0 : data.lowerBounds[k];
        const double upper = data.upperBounds.empty() ? kInfinity : data.upperBounds[k];
        // Bounds at or beyond plus or minus kInfinity mean no bound. Example: the defaults 0 and
        // kInfinity give GLP_LO with 0, i.e. the column is at least 0.
        const bool noLower = lower <= -kInfinity;
        const bool noUpper = upper >= kInfinity;
        if (noLower && noUpper) {
            glp_set_col_bnds(problem, col + 1, GLP_FR, 0.0, 0.0);
        } else if (noUpper) {
            glp_set_col_bnds(problem, col + 1, GLP_LO, lower, 0.0);
        } else if (noLower) {
            glp_set_col_bnds(problem, col + 1, GLP_UP, 0.0, upper);
        } else if (lower == upper) {
            glp_set_col_bnds(problem, col + 1, GLP_FX, lower, upper);
        } else {
            glp_set_col_bnds(problem, col + 1, GLP_DB, lower, upper);
        }
        for (std::int32_t p = data.colStarts[k], end = ColumnEnd(data, k); p < end; ++p) {
            const auto i = static_cast<std::size_t>(p);
            ia.push_back(data.rowIndices[i] + 1);
            ja.push_back(col + 1);
            ar.push_back(data.values[i]);
        }
    }
    // The count leaves out the placeholder; with no non-zero values it is 0 and the matrix is
    // emptied. Duplicate entries, which GLPK refuses, were already rejected by CheckData.
    glp_load_matrix(problem, static_cast<int>(ia.size() - 1), ia.data(), ja.data(), ar.data());
    // The scale check runs after loading, so unscalable data still count as loaded and Optimize,
    // not LoadLPData, reports them.
    m_unscalable = CheckScale(data);
    m_loaded = true;
    return kOk;
}

std::int32_t Model::Optimize() {
    if (!m_loaded) return Fail(kNoData, "nothing loaded");
    // Scaling these values would stop the program inside the solver.
    if (!m_unscalable.empty()) {
        // Unscalable data get status Undefined, so GetPrimalSolution refuses them too.
        m_status = SolutionStatus::Undefined;
        return Fail(kSolverFailed, m_unscalable);
    }
    glp_prob* problem = Problem(m_problem);
    glp_smcp parm;
    glp_init_smcp(&parm);
    parm.msg_lev = GLP_MSG_OFF;
    // The presolver tells an infeasible or unbounded problem without a basis.
    parm.presolve = GLP_ON;
    const int result = glp_simplex(problem, &parm);
    // With the presolver on, glp_simplex answers GLP_ENOPFS when it finds no primal feasible
    // solution and GLP_ENODFS when it finds no dual feasible one. Both become statuses rather than
    // solver failures; any other non-zero code is a failure.
    if (result == GLP_ENOPFS) {
        m_status = SolutionStatus::NoFeasible;
    } else if (result == GLP_ENODFS) {
        m_status = SolutionStatus::Unbounded;
    } else if (result != 0) {
        m_status = SolutionStatus::Undefined;
        return Fail(kSolverFailed, "simplex code " + std::to_string(result));
    } else {
        m_status = StatusOf(glp_get_status(problem));
    }
    // Every status but Optimal gives kNotOptimal with its text, while m_status keeps the status
    // for Status().
    if (m_status != SolutionStatus::Optimal) return Fail(kNotOptimal, StatusText(m_status));
    return kOk;
}

std::int32_t Model::GetPrimalSolution(std::vector<double>& x) const {
    // LoadLPData resets the status to None, so after reloading, Optimize must run again before a
    // solution can be read.
    if (m_status != SolutionStatus::Optimal) return Fail(kNoSolution, StatusText(m_status));
    glp_prob* problem = Problem(m_problem);
    const int cols = glp_get_num_cols(problem);
    // The vector is resized to the column count, and GLPK's column j, counted from 1, goes to x[j
    // - 1].
    x.assign(static_cast<std::size_t>(cols), 0.0);
    for (int col = 1; col <= cols; ++col) x[static_cast<std::size_t>(col - 1)] = glp_get_col_prim(problem, col);
    return kOk;
}

}  // namespace lp
