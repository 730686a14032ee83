#include "platform/lp/LinearProgram.h"

#include <glpk.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class LinearProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::int32_t code = -1;
        m_env = lp::Environment::Create(code);
        ASSERT_EQ(code, lp::kOk);
        ASSERT_NE(m_env, nullptr);
        m_model = m_env->CreateModel(code);
        ASSERT_EQ(code, lp::kOk);
        ASSERT_NE(m_model, nullptr);
    }

    std::unique_ptr<lp::Environment> m_env;
    std::unique_ptr<lp::Model> m_model;
};

// max 3x + 2y + 0z - w: x + y <= 4, x + 3y <= 6, x <= 3, w has no row.
// Columns: x (rows 0, 1, 2), y (rows 0, 1), w (none).
lp::LPData Maximise() {
    lp::LPData data;
    data.numConstraints = 3;
    data.numVars = 3;
    data.objSense = lp::kMaximize;
    data.objective = {3, 2, -1};
    data.rightHandSides = {4, 6, 3};
    data.constraintTypes = "LLL";
    data.numNonZeros = 5;
    data.colStarts = {0, 3, 5, 5};
    data.values = {1, 1, 1, 1, 3};
    data.rowIndices = {0, 1, 2, 0, 1};
    return data;
}

TEST_F(LinearProgramTest, SolvesAMaximumFromCompressedColumns) {
    ASSERT_EQ(m_model->LoadLPData(Maximise()), lp::kOk);
    ASSERT_EQ(m_model->Optimize(), lp::kOk);
    EXPECT_EQ(m_model->Status(), lp::SolutionStatus::Optimal);
    std::vector<double> x;
    ASSERT_EQ(m_model->GetPrimalSolution(x), lp::kOk);
    EXPECT_THAT(x, ElementsAre(DoubleNear(3, 1e-9), DoubleNear(1, 1e-9), DoubleNear(0, 1e-9)));
}

// min x + y: x + 2y >= 4, x - y = 1, rows listed out of order within a
// column and columns given by their lengths; y is bounded to [0, 5].
TEST_F(LinearProgramTest, SolvesAMinimumWithEqualityGreaterRowsLengthsAndBounds) {
    lp::LPData data;
    data.numConstraints = 2;
    data.numVars = 2;
    data.objSense = lp::kMinimize;
    data.objConstant = 10;
    data.objective = {1, 1};
    data.rightHandSides = {4, 1};
    data.constraintTypes = "GE";
    data.numNonZeros = 4;
    data.colStarts = {0, 2, 4};
    data.colLengths = {2, 2};
    data.values = {1, 1, -1, 2};
    data.rowIndices = {1, 0, 1, 0};
    data.lowerBounds = {0, 0};
    data.upperBounds = {lp::kInfinity, 5};
    ASSERT_EQ(m_model->LoadLPData(data), lp::kOk);
    ASSERT_EQ(m_model->Optimize(), lp::kOk);
    std::vector<double> x;
    ASSERT_EQ(m_model->GetPrimalSolution(x), lp::kOk);
    EXPECT_THAT(x, ElementsAre(DoubleNear(2, 1e-9), DoubleNear(1, 1e-9)));
}

// A problem without a feasible or a bounded solution is no optimum, and
// gives no solution.
TEST_F(LinearProgramTest, InfeasibleAndUnboundedAreNotOptimal) {
    lp::LPData infeasible = Maximise();
    infeasible.rightHandSides = {-1, 6, 3};
    ASSERT_EQ(m_model->LoadLPData(infeasible), lp::kOk);
    EXPECT_EQ(m_model->Optimize(), lp::kNotOptimal);
    EXPECT_EQ(m_model->Status(), lp::SolutionStatus::NoFeasible);
    EXPECT_THAT(m_env->ErrorMessage(lp::kNotOptimal), HasSubstr("no feasible solution"));
    std::vector<double> x;
    EXPECT_EQ(m_model->GetPrimalSolution(x), lp::kNoSolution);

    lp::LPData unbounded = Maximise();
    unbounded.objective = {3, 2, 1};
    ASSERT_EQ(m_model->LoadLPData(unbounded), lp::kOk);
    EXPECT_EQ(m_model->Optimize(), lp::kNotOptimal);
    EXPECT_EQ(m_model->Status(), lp::SolutionStatus::Unbounded);
    EXPECT_THAT(m_env->ErrorMessage(lp::kNotOptimal), HasSubstr("unbounded"));
    EXPECT_EQ(m_model->GetPrimalSolution(x), lp::kNoSolution);

    // The model takes new data after a failure.
    ASSERT_EQ(m_model->LoadLPData(Maximise()), lp::kOk);
    EXPECT_EQ(m_model->Optimize(), lp::kOk);
}

TEST_F(LinearProgramTest, NothingLoadedIsNothingToOptimize) {
    EXPECT_EQ(m_model->Optimize(), lp::kNoData);
    std::vector<double> x;
    EXPECT_EQ(m_model->GetPrimalSolution(x), lp::kNoSolution);
}

// Data the solver would stop the program for are refused before it sees
// them; the model stays usable.
TEST_F(LinearProgramTest, InconsistentDataAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::pair<std::string, std::function<void(lp::LPData&)>>> cases = {
        {"objective", [](lp::LPData& d) { d.objective.pop_back(); }},
        {"right-hand sides", [](lp::LPData& d) { d.rightHandSides.push_back(1); }},
        {"constraint types", [](lp::LPData& d) { d.constraintTypes = "LL"; }},
        {"unknown constraint type X", [](lp::LPData& d) { d.constraintTypes = "LXL"; }},
        {"column starts", [](lp::LPData& d) { d.colStarts.pop_back(); }},
        {"column 1 out of range",
         [](lp::LPData& d) {
             d.colStarts = {0, 3, 6, 5};
         }},
        {"row index 3 out of range", [](lp::LPData& d) { d.rowIndices[4] = 3; }},
        {"row 0 twice in column 1", [](lp::LPData& d) { d.rowIndices[4] = 0; }},
        {"non-zero values", [](lp::LPData& d) { d.numNonZeros = 4; }},
        {"not a finite number", [nan](lp::LPData& d) { d.values[2] = nan; }},
        {"not a finite number", [](lp::LPData& d) { d.rightHandSides[0] = INFINITY; }},
        {"bad bounds of column 0",
         [](lp::LPData& d) {
             d.lowerBounds = {5, 0, 0}, d.upperBounds = {1, 1, 1};
         }},
        {"negative count", [](lp::LPData& d) { d.numVars = -1; }},
        {"unknown objective sense", [](lp::LPData& d) { d.objSense = 0; }},
    };
    for (const auto& [detail, spoil] : cases) {
        lp::LPData data = Maximise();
        spoil(data);
        EXPECT_EQ(m_model->LoadLPData(data), lp::kInvalidData) << detail;
        EXPECT_THAT(m_env->ErrorMessage(lp::kInvalidData), HasSubstr(detail));
    }
    ASSERT_EQ(m_model->LoadLPData(Maximise()), lp::kOk);
    EXPECT_EQ(m_model->Optimize(), lp::kOk);
}

// Values too large or too small for the solver to scale load, but the model
// is not optimized: the failure names the first such value, and the model
// takes other data afterwards. The solver would stop the program for them.
TEST_F(LinearProgramTest, ValuesTheSolverCannotScaleFailTheOptimization) {
    const std::vector<std::pair<std::string, std::function<void(lp::LPData&)>>> cases = {
        {"the value 1e+300 in row 0 of column 0 is too large for the solver",
         [](lp::LPData& d) { d.values[0] = 1e300; }},
        {"the value -1e-300 in row 1 of column 0 is too small for the solver",
         [](lp::LPData& d) { d.values[1] = -1e-300; }},
        {"the value -1.79e+308 in row 1 of column 1 is too large for the solver",
         [](lp::LPData& d) { d.values[4] = -1.79e308; }},
        {"the value 1e+30 in row 0 of column 1 is too large for the solver",
         [](lp::LPData& d) { d.values[3] = lp::kInfinity; }},
        {"the value 9.9e-31 in row 2 of column 0 is too small for the solver",
         [](lp::LPData& d) { d.values[2] = 0.99 * lp::kTiny; }},
        {"the objective value -1e+300 of column 1 is too large for the solver",
         [](lp::LPData& d) { d.objective[1] = -1e300; }},
        {"the right-hand side 1e+30 of row 2 is too large for the solver",
         [](lp::LPData& d) { d.rightHandSides[2] = lp::kInfinity; }},
        {"the objective constant 1e+300 is too large for the solver", [](lp::LPData& d) { d.objConstant = 1e300; }},
    };
    for (const auto& [detail, spoil] : cases) {
        lp::LPData data = Maximise();
        spoil(data);
        ASSERT_EQ(m_model->LoadLPData(data), lp::kOk) << detail;
        EXPECT_EQ(m_model->Optimize(), lp::kSolverFailed) << detail;
        EXPECT_EQ(m_env->ErrorMessage(lp::kSolverFailed), "the solver failed (" + detail + ")");
        EXPECT_EQ(m_model->Status(), lp::SolutionStatus::Undefined);
        std::vector<double> x;
        EXPECT_EQ(m_model->GetPrimalSolution(x), lp::kNoSolution) << detail;
    }
    ASSERT_EQ(m_model->LoadLPData(Maximise()), lp::kOk);
    EXPECT_EQ(m_model->Optimize(), lp::kOk);

    // Just inside the limits, and tiny right-hand sides and objective values,
    // the model is solved.
    lp::LPData edges = Maximise();
    edges.values = {lp::kTiny, -lp::kTiny, 0.99 * lp::kInfinity, 1, 3};
    edges.objective = {0.99 * lp::kInfinity, 1e-300, -1};
    edges.rightHandSides = {0.99 * lp::kInfinity, 1e-300, 3};
    ASSERT_EQ(m_model->LoadLPData(edges), lp::kOk);
    EXPECT_EQ(m_model->Optimize(), lp::kOk);
}

// The solver's memory blocks in use.
int SolverBlocks() {
    int count = 0;
    glp_mem_usage(&count, nullptr, nullptr, nullptr);
    return count;
}

// A model hands its problem back to the solver when it goes, solved or not.
TEST_F(LinearProgramTest, AModelFreesItsProblemWhenItGoes) {
    m_model.reset();
    const int before = SolverBlocks();
    for (bool solve : {true, false}) {
        std::int32_t code = -1;
        auto model = m_env->CreateModel(code);
        ASSERT_EQ(model->LoadLPData(Maximise()), lp::kOk);
        if (solve) {
            ASSERT_EQ(model->Optimize(), lp::kOk);
        }
        EXPECT_GT(SolverBlocks(), before);
        model.reset();
        EXPECT_EQ(SolverBlocks(), before) << solve;
    }
}

}  // namespace
