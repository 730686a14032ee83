#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Our layer over the linear-programming solver (GLPK): a solver environment,
// a model made in it, the model's data loaded in compressed-column form, the
// optimisation and the primal solution. Every call answers an error code,
// 0 for success and a positive code for failure; ErrorMessage gives its text.
// Nothing here raises for a solver failure.
namespace lp {

// Error codes.
inline constexpr std::int32_t kOk = 0;
// The data handed to LoadLPData are inconsistent (sizes, indices, letters,
// values that are not finite).
inline constexpr std::int32_t kInvalidData = 1;
// A call that needs loaded data came before LoadLPData succeeded.
inline constexpr std::int32_t kNoData = 2;
// The solver stopped without an answer (singular basis, iteration limit,
// values it cannot scale, ...).
inline constexpr std::int32_t kSolverFailed = 3;
// The solver ended, but its solution is not optimal: the problem has no
// feasible solution, is unbounded, or the status is undefined.
inline constexpr std::int32_t kNotOptimal = 4;
// GetPrimalSolution before an optimal solution was found.
inline constexpr std::int32_t kNoSolution = 5;

// Objective senses.
inline constexpr std::int32_t kMinimize = 1;
inline constexpr std::int32_t kMaximize = -1;

// A value this large or larger stands for no upper bound.
inline constexpr double kInfinity = 1e30;
// The solver scales the matrix before solving, and its scale factors overflow
// on values of extreme size. A model whose objective, right-hand sides or
// matrix hold a value of kInfinity or more in size, or whose matrix holds a
// non-zero value below kTiny in size, loads but is not optimized: Optimize
// answers kSolverFailed and names the value.
inline constexpr double kTiny = 1e-30;

// How the solver ended, once Optimize has run.
enum class SolutionStatus { None, Optimal, Feasible, Infeasible, NoFeasible, Unbounded, Undefined };

// The data of one model. Rows and columns are counted from 0. The matrix is
// stored by columns: column k's non-zero values are values[colStarts[k]] up
// to values[colStarts[k + 1]] (or colStarts[k] + colLengths[k] when lengths
// are given), with their rows in rowIndices. Constraint types are one letter
// a row: "L" (<=), "E" (=), "G" (>=). Without lower bounds every column
// starts at 0; without upper bounds none has an upper limit.
struct LPData {
    std::int32_t numConstraints = 0;
    std::int32_t numVars = 0;
    std::int32_t objSense = kMinimize;
    double objConstant = 0;
    std::vector<double> objective;       // numVars
    std::vector<double> rightHandSides;  // numConstraints
    std::string constraintTypes;         // numConstraints letters
    std::int32_t numNonZeros = 0;
    std::vector<std::int32_t> colStarts;   // numVars + 1
    std::vector<std::int32_t> colLengths;  // empty, or numVars
    std::vector<double> values;            // numNonZeros
    std::vector<std::int32_t> rowIndices;  // numNonZeros
    std::vector<double> lowerBounds;       // empty, or numVars
    std::vector<double> upperBounds;       // empty, or numVars
};

class Model;

// The solver environment; models are made in it.
class Environment {
public:
    // Sets errorCode to 0 and answers the environment, or a code and none.
    static std::unique_ptr<Environment> Create(std::int32_t& errorCode);
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    // Sets errorCode to 0 and answers an empty model, or a code and none.
    std::unique_ptr<Model> CreateModel(std::int32_t& errorCode);

    // The text of an error code, with what the last failing call of the
    // environment's models added to it.
    std::string ErrorMessage(std::int32_t errorCode) const;

private:
    Environment() = default;
    friend class Model;
    std::string m_lastDetail;
};

// One linear programme. The solver's problem lives as long as the model.
class Model {
public:
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Replaces the model's data; checks them all before the solver sees any.
    std::int32_t LoadLPData(const LPData& data);
    // Runs the simplex method; kNotOptimal unless the solution is optimal,
    // kSolverFailed for values the solver cannot scale.
    std::int32_t Optimize();
    SolutionStatus Status() const { return m_status; }
    // The value of every column of the optimal solution.
    std::int32_t GetPrimalSolution(std::vector<double>& x) const;

private:
    friend class Environment;
    explicit Model(Environment& environment);
    std::int32_t Fail(std::int32_t code, std::string detail) const;
    void FreeProblem();

    Environment& m_environment;
    void* m_problem = nullptr;  // glp_prob
    bool m_loaded = false;
    // Why the loaded data cannot be solved; empty when they can.
    std::string m_unscalable;
    SolutionStatus m_status = SolutionStatus::None;
};

}  // namespace lp
