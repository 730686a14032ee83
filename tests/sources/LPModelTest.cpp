#include "GroupsProducing.h"

#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/SamplePlans.h"

#include "core/LogFile.h"
#include "core/SharedState.h"
#include "field/Field.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "sources/LPModel.h"
#include "sources/ManureApp.h"
#include "sources/ManureStorage.h"
#include "sources/SeasonPlan.h"

#include <glpk.h>
#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace LPModel;
using Globals::g_logFile;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;
using testsupport::MessageOf;

namespace {

constexpr const char* kSurface = "Incorporated after 7 days or no incorporation";

// One application of a field's season plan: storage, method and rate.
struct App {
    std::string storage;
    std::string method;
    double rate = 0;
};

std::vector<App> AppsOf(const CField& field, std::int32_t year, const std::string& season) {
    std::vector<App> apps;
    const CSeasonPlan* seasonPlan = field.GetSeasonPlan(year, season);
    if (seasonPlan == nullptr) return apps;
    std::vector<CManureApp*> manureApps;
    seasonPlan->GetAllManureApps(manureApps);
    for (const CManureApp* app : manureApps) {
        apps.push_back({app->GetManureName(), app->GetAppMethod(), app->GetAppAmount()});
    }
    return apps;
}

double NBalance(const CField& field, std::int32_t year, const std::string& season) {
    double n = 0, p = 0, k = 0, nAfterCom = 0, pAfterCom = 0, kAfterCom = 0;
    field.GetCropBalanceAtDate(year, season, n, p, k, nAfterCom, pAfterCom, kAfterCom);
    return nAfterCom;
}

// A plan of its own, never the current one: the allocation works on the plan
// it is handed.
class LPModelTest : public testsupport::ModelTest {
protected:
    void MakePlan(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                  const std::string& lastSeason) {
        m_plan = std::make_unique<CPlan>();
        m_plan->SetUserEnteredPlanData(testsupport::SamplePlanData(firstYear, firstSeason, lastYear, lastSeason));
        m_plan->AddTract("T1", "", "", "", "", 0);
    }
    CPlan& Plan() { return *m_plan; }

    CField& AddField(const std::string& name, double usableAcres) {
        auto field = std::make_unique<CField>();
        field->SetData({.fieldName = name,
                        .fieldNumber = "1",
                        .farmName = "Home Farm",
                        .planName = "2006 Plan",
                        .tractName = "T1",
                        .location = "Tidemoor",
                        .acres = usableAcres,
                        .usableAcres = usableAcres,
                        .prevManure = {.type = "None"}});
        field->SetOwner(&Plan().GetFarm());
        field->Applications().InitSeasonPlans();
        CField& added = *field;
        Plan().AddField(std::move(field));
        return added;
    }

    static void AddCrop(CField& field, std::int32_t plantYear, const std::string& plantSeason, std::int32_t harvestYear,
                        const std::string& harvestSeason, double nReq) {
        field.AddCrop(
            {{plantYear, plantSeason, harvestYear, harvestSeason, "Corn (grain)", "Tilled", 160, nReq, 0, 0, 0, false},
             0});
    }

    // A dairy storage full at the plan's first Spring, holding `capacity`
    // tons (or kgals), with one test.
    CManureStorage& AddStorage(const std::string& name, double capacity, const std::string& manureType = "Dry",
                               double startingPct = 100) {
        auto storage = std::make_unique<CManureStorage>();
        storage->SetData({name, "Scrape & Haul", manureType, capacity, 0, 1, startingPct, "Spring", true, 0, 0, 0, 0, 0,
                          0, 0, 0, "Dairy", 0});
        Plan().GetFarm().AddAnimalManure(std::move(storage));
        CManureStorage& added = *Plan().GetAnimalManure(name);
        testsupport::AddGroupProducing(added, "Cows", "Dairy Cow", 0);
        added.AddManureTest(2009, "Fall", 10, 4, 6, 8);
        return added;
    }

    // Scales the storage's test so that one unit gives `n` lb of N.
    static void SetUnitNitrogen(CManureStorage& storage, std::int32_t year, const std::string& season, double n) {
        double n0 = 0, r1 = 0, r2 = 0, r3 = 0, r4 = 0;
        storage.CalcUnitNitrogen(year, season, kSurface, n0, r1, r2, r3, r4);
        ASSERT_GT(n0, 0);
        const double scale = n / n0;
        storage.SetManureTestData(2009, "Fall", 2009, "Fall", 10 * scale, 4 * scale, 6, 8);
        storage.CalcUnitNitrogen(year, season, kSurface, n0, r1, r2, r3, r4);
        ASSERT_NEAR(n0, n, 1e-9);
    }

    std::unique_ptr<CPlan> m_plan;
};

// Two storages, two fields: variables field-major, storage rows before field
// rows, a negative availability and a negative N balance both become 0, and
// the matrix goes to the solver by compressed columns.
TEST_F(LPModelTest, TheModelOfASeasonAndItsCompressedColumns) {
    LPDistilledData data;
    data.manures = {{"Pack", 5, 1, 1000}, {"Slurry", 2, 0.5, -30}};
    data.fields = {{{"T1", "A"}, 10, 100, false}, {{"T1", "B"}, 20, -20, true}};
    const LPModelRecord model = BuildLPModel(data);

    ASSERT_EQ(model.varIds.size(), 4u);
    EXPECT_EQ(model.varIds[1].field.Name(), "T1:A");
    EXPECT_EQ(model.varIds[1].manureName, "Slurry");
    EXPECT_EQ(model.varIds[2].field.fieldName, "B");
    EXPECT_EQ(model.varIds[2].manureName, "Pack");
    EXPECT_EQ(model.objective.sense, 1);
    EXPECT_THAT(model.objective.coefficients, ElementsAre(10, 10, 20, 20));
    ASSERT_EQ(model.constraints.size(), 4u);
    const std::vector<std::vector<double>> rows = {{10, 0, 20, 0}, {0, 10, 0, 20}, {5, 2, 0, 0}, {0, 0, 6, 2.5}};
    const std::vector<double> rhs = {1000, 0, 100, 0};
    for (std::size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(model.constraints[r].type, kLessOrEqual);
        EXPECT_EQ(model.constraints[r].coefficients, rows[r]) << r;
        EXPECT_EQ(model.constraints[r].rightHandSide, rhs[r]) << r;
    }

    const LindoModelData lindo = BuildLindoModel(model);
    EXPECT_EQ(lindo.numVars, 4);
    EXPECT_EQ(lindo.numConstraints, 4);
    EXPECT_EQ(lindo.senseCode, -1);
    EXPECT_EQ(lindo.constraintTypes, "LLLL");
    EXPECT_THAT(lindo.colStarts, ElementsAre(0, 2, 4, 6, 8));
    EXPECT_THAT(lindo.values, ElementsAre(10, 5, 10, 2, 20, 6, 20, 2.5));
    EXPECT_THAT(lindo.rowIndices, ElementsAre(0, 2, 1, 2, 0, 3, 1, 3));
    EXPECT_EQ(lindo.numNonZeros, 8);
    EXPECT_THAT(lindo.rightHandSides, ElementsAre(1000, 0, 100, 0));

    // Only the pack goes on A; B, whose balance is negative, gets nothing.
    const LPSolution solution = SolveLPModel(model);
    EXPECT_THAT(solution.rates,
                ElementsAre(DoubleNear(20, 1e-9), DoubleNear(0, 1e-9), DoubleNear(0, 1e-9), DoubleNear(0, 1e-9)));
    EXPECT_EQ(solution.varIds.size(), 4u);
}

// A tract or field name holding ":" stays apart from its neighbour's.
TEST_F(LPModelTest, FieldsAreKeptByTractAndFieldNotByTheirJoinedName) {
    LPDistilledData data;
    data.manures = {{"Pack", 5, 0, 1000}};
    data.fields = {{{"T:1", "A"}, 10, 100, false}, {{"T", "1:A"}, 20, 50, false}};
    EXPECT_EQ(FindFieldRecInTilvarData({"T", "1:A"}, data), 1);
    EXPECT_EQ(GetFieldAcres({"T", "1:A"}, data), 20);
    const LPSolution solution = SolveLPModel(BuildLPModel(data));
    EXPECT_THAT(solution.rates, ElementsAre(DoubleNear(20, 1e-9), DoubleNear(10, 1e-9)));
}

TEST_F(LPModelTest, LookUpsNameWhatIsMissing) {
    LPDistilledData data;
    data.manures = {{"Pack", 5, 1, 1000}, {"Pack", 7, 2, 50}};
    data.fields = {{{"T1", "A"}, 10, 100, false}};
    EXPECT_EQ(GetManureNitrogen("Pack", data), 5);  // the first record wins
    EXPECT_EQ(FindManureRecInTilvarData("pack", data), -1);
    EXPECT_EQ(FindFieldRecInTilvarData({"T1", "B"}, data), -1);
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] {
             GetFieldAcres({"T1", "B"}, data);
         },
         "No record found for field T1:B in distilled Tilvar data"},
        {[&] {
             GetFieldNBalance({"T1", "B"}, data);
         },
         "No record for field T1:B in distilled Tilvar data"},
        {[&] { GetAvailAmt("Lagoon", data); }, "No manure record for Lagoon found in distilled Tilvar data"},
        {[&] { GetManureNitrogen("Lagoon", data); }, "Could not find N value data for manure Lagoon"},
        {[&] { GetManureResidualNitrogen("Lagoon", data); },
         "Found no matching record for manure Lagoon in distilled Tilvar data for LP model"},
        {[&] { ConstraintTypeToLetterCode(3); }, "Unrecognized constraint type: 3"},
    };
    for (const auto& [call, message] : cases) EXPECT_EQ(MessageOf(call), message);
    EXPECT_EQ(ConstraintTypeToLetterCode(kEqual), "E");
    EXPECT_EQ(ConstraintTypeToLetterCode(kGreaterOrEqual), "G");
    EXPECT_EQ(ObjSenseToLindoCode(1), -1);
    EXPECT_EQ(ObjSenseToLindoCode(0), 1);
    EXPECT_EQ(ObjSenseToLindoCode(-1), 1);
}

// Each solve leaves no solver problem behind, whether it succeeds or fails.
TEST_F(LPModelTest, EachSolveFreesItsProblem) {
    LPDistilledData data;
    data.manures = {{"Pack", 5, 0, 1000}};
    data.fields = {{{"T1", "A"}, 10, 100, false}};
    LPModelRecord infeasible;
    infeasible.varIds = {{{"T1", "A"}, "Pack"}};
    infeasible.objective = {1, {1}};
    infeasible.constraints = {{kGreaterOrEqual, {1}, 5}, {kLessOrEqual, {1}, 1}};
    SolveLPModel(BuildLPModel(data));
    const auto blocks = [] {
        int count = 0;
        glp_mem_usage(&count, nullptr, nullptr, nullptr);
        return count;
    };
    const int before = blocks();
    SolveLPModel(BuildLPModel(data));
    EXPECT_EQ(blocks(), before);
    EXPECT_EQ(MessageOf([&] { SolveLPModel(infeasible); }), "Failed optimizing the model");
    EXPECT_EQ(blocks(), before);
}

// Only an optimal solution is taken: a programme without a feasible or a
// bounded solution fails with the solver's words in the log.
TEST_F(LPModelTest, ANonOptimalSolveFails) {
    LPModelRecord infeasible;
    infeasible.varIds = {{{"T1", "A"}, "Pack"}};
    infeasible.objective = {1, {1}};
    infeasible.constraints = {{kGreaterOrEqual, {1}, 5}, {kLessOrEqual, {1}, 1}};
    LPModelRecord unbounded = infeasible;
    unbounded.constraints = {{kGreaterOrEqual, {1}, 5}};
    for (const LPModelRecord* model : {&infeasible, &unbounded}) {
        EXPECT_EQ(MessageOf([&] { SolveLPModel(*model); }), "Failed optimizing the model");
    }
    std::string log;
    for (const std::string& line : LogLines()) log += line + "\n";
    EXPECT_THAT(log, HasSubstr("Failed optimizing the model: Lindo msg = the solution is not optimal (no "
                               "feasible solution)"));
    EXPECT_THAT(log, HasSubstr("Lindo msg = the solution is not optimal (unbounded)"));
    EXPECT_THAT(log, HasSubstr("LPModel.SolveLindoModel"));
}

// Figures a plan file may hold but the solver cannot scale (fields of 1e300
// or 1e-300 acres, a storage's test of -1.79e308 lb N per ton) fail the run
// with the reason in the log; they used to stop the program. The season adds
// nothing.
TEST_F(LPModelTest, FiguresTheSolverCannotScaleFailTheRun) {
    const struct {
        double acres;  // of each field
        double tkn;    // lb N per ton of the first storage's test
        const char* reason;
    } cases[] = {{1e300, 10, "(the objective value 1e+300 of column 0 is too large for the solver)"},
                 {1e-300, 10, "(the value 1e-300 in row 0 of column 0 is too small for the solver)"},
                 {10, -1.79e308, "in row 2 of column 0 is too large for the solver)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.acres << " acres, " << c.tkn << " lb N per ton");
        MakePlan(2010, "Spring", 2010, "Spring");
        std::vector<CField*> fields;
        for (const char* name : {"A", "B"}) {
            CField& field = AddField(name, c.acres);
            AddCrop(field, 2010, "Spring", 2010, "Summer", 100);
            fields.push_back(&field);
        }
        AddStorage("Pack", 1000).SetManureTestData(2009, "Fall", 2009, "Fall", c.tkn, 0, 6, 8);
        AddStorage("Stack", 1000);
        Plan().CalcAllNutrientsAndBalances();
        const LPDistilledData data = DistillTilvarData(Plan(), 2010, "Spring");
        ASSERT_EQ(data.fields.size(), 2u);
        ASSERT_EQ(data.fields[0].acres, c.acres);
        ASSERT_TRUE(std::isfinite(data.manures[0].nitrogenPerUnit));

        // The log of this case alone.
        g_logFile.CloseLogFile();
        g_logFile.OpenLogFile(m_logPath.string());
        EXPECT_EQ(MessageOf([&] { AutoGenerateManureApps(Plan()); }), "Failed optimizing the model");
        std::string log;
        for (const std::string& line : LogLines()) log += line + "\n";
        EXPECT_THAT(log, HasSubstr("Failed optimizing the model: Lindo msg = the solver failed "));
        EXPECT_THAT(log, HasSubstr(c.reason));
        for (const CField* field : fields) EXPECT_TRUE(AppsOf(*field, 2010, "Spring").empty());
    }
}

TEST_F(LPModelTest, LiquidFiguresBecomeTonsAndRatesRoundToHundredths) {
    const LPManureRecord liquid = ManureRecordInTons("Lagoon", "kgals", 20.85, 4.17, 100);
    EXPECT_NEAR(liquid.nitrogenPerUnit, 5, 1e-12);
    EXPECT_NEAR(liquid.residualPerUnit, 1, 1e-12);
    EXPECT_NEAR(liquid.availAmount, 417, 1e-9);
    const LPManureRecord dry = ManureRecordInTons("Pack", "tons", 20.85, 4.17, 100);
    EXPECT_EQ(dry.nitrogenPerUnit, 20.85);
    EXPECT_EQ(dry.availAmount, 100);

    const struct {
        double tons;
        const char* units;
        double rate;
    } cases[] = {{41.7, "kgals", 10},   {0.0999, "tons", 0.1}, {0.094, "tons", 0.09},
                 {0.125, "tons", 0.12}, {0.135, "tons", 0.14}, {20, "tons", 20}};
    for (const auto& c : cases) EXPECT_EQ(StorageRate(c.tons, c.units), c.rate) << c.tons;
}

// The solution becomes applications in each storage's units, rounded;
// a rate that rounds below 0.1 is not applied.
TEST_F(LPModelTest, ApplyingASolutionAddsTheRatesOfAtLeastATenth) {
    MakePlan(2010, "Spring", 2010, "Fall");
    CField& a = AddField("A", 10);
    CField& b = AddField("B", 20);
    AddStorage("Pack", 1000);
    AddStorage("Lagoon", 1000, "Liquid Slurry");
    LPSolution solution;
    solution.varIds = {{{"T1", "A"}, "Pack"}, {{"T1", "A"}, "Lagoon"}, {{"T1", "B"}, "Pack"}, {{"T1", "B"}, "Lagoon"}};
    solution.rates = {0.0999, 41.7, 0.094, 0.1};
    ApplyLPSolution(Plan(), 2010, "Summer", solution);
    const auto appsA = AppsOf(a, 2010, "Summer");
    ASSERT_EQ(appsA.size(), 2u);
    EXPECT_EQ(appsA[0].storage, "Pack");
    EXPECT_EQ(appsA[0].method, kSurface);
    EXPECT_EQ(appsA[0].rate, 0.1);
    EXPECT_EQ(appsA[1].storage, "Lagoon");
    EXPECT_EQ(appsA[1].rate, 10);
    // 0.094 t rounds to 0.09; 0.1 t of liquid is 0.02 kgal.
    EXPECT_TRUE(AppsOf(b, 2010, "Summer").empty());

    solution.varIds[0].field.fieldName = "C";
    EXPECT_EQ(MessageOf([&] { ApplyLPSolution(Plan(), 2010, "Summer", solution); }), "No field T1:C in the plan.");
}

// One storage of 1000 t at 5 lb N per ton; field A of 10 acres needs 100 lb
// N, field B of 20 acres 50: A gets 20 t/ac and B 10 t/ac.
TEST_F(LPModelTest, AOneSeasonPlanGetsTheNitrogenItsFieldsNeed) {
    MakePlan(2010, "Spring", 2010, "Spring");
    CField& a = AddField("A", 10);
    CField& b = AddField("B", 20);
    AddCrop(a, 2010, "Spring", 2010, "Summer", 100);
    AddCrop(b, 2010, "Spring", 2010, "Summer", 50);
    CManureStorage& pack = AddStorage("Pack", 1000);
    SetUnitNitrogen(pack, 2010, "Spring", 5);
    Plan().CalcAllNutrientsAndBalances();
    ASSERT_NEAR(NBalance(a, 2010, "Spring"), 100, 1e-9);
    ASSERT_NEAR(NBalance(b, 2010, "Spring"), 50, 1e-9);
    ASSERT_NEAR(Plan().CalcAvailManureAtDate("Pack", 2010, "Spring"), 1000, 1e-9);

    EXPECT_EQ(AutoGenerateManureApps(Plan()), 1);
    const auto appsA = AppsOf(a, 2010, "Spring");
    const auto appsB = AppsOf(b, 2010, "Spring");
    ASSERT_EQ(appsA.size(), 1u);
    ASSERT_EQ(appsB.size(), 1u);
    EXPECT_EQ(appsA[0].storage, "Pack");
    EXPECT_EQ(appsA[0].rate, 20);
    EXPECT_EQ(appsA[0].method, kSurface);
    EXPECT_EQ(appsB[0].rate, 10);
    EXPECT_EQ(appsB[0].method, kSurface);
    // The plan was recalculated: the crops' need is met.
    EXPECT_NEAR(NBalance(a, 2010, "Spring"), 0, 1e-6);
    EXPECT_NEAR(NBalance(b, 2010, "Spring"), 0, 1e-6);
    // The current plan is another plan and stays as it was.
    EXPECT_NE(Globals::g_curPlan.get(), &Plan());
    EXPECT_TRUE(Globals::g_curPlan->GetFarm().GetAllManures().empty());
}

// A field whose crop has more than it needs gets no manure.
TEST_F(LPModelTest, ANegativeNBalanceGetsNoManure) {
    MakePlan(2010, "Spring", 2010, "Spring");
    CField& a = AddField("A", 10);
    AddCrop(a, 2010, "Spring", 2010, "Summer", 100);
    a.AddCommercialApp(2010, "Spring", "Broadcast", 120, 0, 0);
    AddStorage("Pack", 1000);
    Plan().CalcAllNutrientsAndBalances();
    ASSERT_NEAR(NBalance(a, 2010, "Spring"), -20, 1e-9);
    EXPECT_EQ(AutoGenerateManureApps(Plan()), 1);
    EXPECT_TRUE(AppsOf(a, 2010, "Spring").empty());
}

// Spring 2010 to Winter 2011: six seasons are solved, each seeing what the
// one before left; the Winters get nothing though the crop still needs N.
TEST_F(LPModelTest, EverySeasonButWinterIsSolved) {
    MakePlan(2010, "Spring", 2011, "Winter");
    CField& a = AddField("A", 10);
    AddCrop(a, 2010, "Spring", 2011, "Spring", 1000);
    AddCrop(a, 2011, "Spring", 2012, "Spring", 1000);
    CManureStorage& pack = AddStorage("Pack", 20, "Dry", 0);
    testsupport::SetGroupProducing(pack, "Cows", 80);
    Plan().CalcAllNutrientsAndBalances();

    EXPECT_EQ(AutoGenerateManureApps(Plan()), 6);
    for (std::int32_t year : {2010, 2011}) {
        for (const char* season : {"Spring", "Summer", "Fall"}) {
            EXPECT_EQ(AppsOf(a, year, season).size(), 1u) << season << year;
        }
        EXPECT_TRUE(AppsOf(a, year, "Winter").empty()) << year;
        EXPECT_GT(NBalance(a, year, "Winter"), 0) << year;
    }
}

// A farm without storages or fields has nothing to solve.
TEST_F(LPModelTest, SeasonsWithoutVariablesAreSkipped) {
    MakePlan(2010, "Spring", 2010, "Fall");
    CField& a = AddField("A", 10);
    AddCrop(a, 2010, "Spring", 2010, "Winter", 100);
    Plan().CalcAllNutrientsAndBalances();
    EXPECT_EQ(AutoGenerateManureApps(Plan()), 0);
    EXPECT_TRUE(DistillTilvarData(Plan(), 2010, "Spring").manures.empty());

    MakePlan(2010, "Spring", 2010, "Fall");
    AddStorage("Pack", 1000);
    EXPECT_EQ(AutoGenerateManureApps(Plan()), 0);
}

}  // namespace
