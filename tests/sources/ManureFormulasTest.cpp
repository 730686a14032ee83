/*
 * Tests of the manure and biosolid nutrient formulas, run against a small SQLite manures database
 * that each test builds fresh, with coefficients chosen so every expected figure can be traced by
 * hand. The fixture connects the global manures database in SetUp and drops it in TearDown, and
 * some tests reset it early to show that a closed database gives failures rather than crashes.
 * ManureResult seeds every output with a sentinel and copies the calculation's outputs back even
 * when the calculation throws. That lets a test see which results a failing step left alone.
 * LogTexts strips the time prefix so that log lines can be compared as plain text.
 */
#include "support/SqlFixture.h"
#include "support/TestSupport.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "refdata/ManuresDb.h"
#include "sources/ManureFormulas.h"

#include <gmock/gmock.h>

#include <array>
#include <functional>

using Globals::g_logFile;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace {

// Coefficients chosen so that every result can be worked out by hand.
// Beef has no winter organic-N row and Other no non-winter one, so a
// winter delta cannot be read for either.
const char* kFormulaDb = R"sql(
CREATE TABLE AmmoniumCoefTbl (AppMethod TEXT, ManureType TEXT, AvailabilityCoef REAL);
CREATE TABLE OrganicNCoefTbl (AnimalType TEXT, WinterApp INTEGER, OrganicNCoef REAL);
CREATE TABLE ManureResidualTbl (Year INTEGER, ResidualFactor REAL);
CREATE TABLE BiosolidAmmoniumCoefTbl (AppMethod TEXT, LowpHCoef REAL, HighpHCoef REAL);
CREATE TABLE BiosolidMineralizationTbl (BiosolidType TEXT, Year INTEGER, MineralizationFactor REAL);
INSERT INTO AmmoniumCoefTbl VALUES ('Broadcast', 'Dry', 0.5), ('Injection', 'Liquid Slurry', 0.8);
INSERT INTO OrganicNCoefTbl VALUES ('Dairy', 0, 0.3), ('Dairy', -1, 0.2), ('Swine', 0, 0.4), ('Swine', -1, 0.25),
                                   ('Beef', 0, 0.35), ('Other', -1, 0.1);
INSERT INTO ManureResidualTbl VALUES (1, 0.12), (2, 0.05), (3, 0.02);
INSERT INTO BiosolidAmmoniumCoefTbl VALUES ('Injection', 0.5, 0.25);
INSERT INTO BiosolidMineralizationTbl VALUES ('Aerobic Digestion', 0, 0.3), ('Aerobic Digestion', 1, 0.1),
                                             ('Aerobic Digestion', 2, 0.05), ('Aerobic Digestion', 3, 0.02),
                                             ('Composted', 0, 0.3);
)sql";

// Sentinel for an output no calculation wrote; comparing against it shows that a failing step left
// a value as it was.
constexpr double kUntouched = -999;

// The seven results of a manure calculation.
struct ManureResult {
    double n = kUntouched, p2o5 = kUntouched, k2o = kUntouched;
    // All four residual slots start at the sentinel, so a test can tell a residual set to 0 from
    // one never written.
    std::array<double, 4> residuals{kUntouched, kUntouched, kUntouched, kUntouched};

    // Runs a calculation on the result's values and takes back what it left.
    template <typename Calc>
    auto Into(Calc calc) {
        // The calculation fills a struct built from the result's current values, so any field it
        // does not write keeps the sentinel.
        ManureNutrients out{n, p2o5, k2o, residuals[0], residuals[1], residuals[2], residuals[3]};
        // Copying back in a destructor means the values also come back when the calculation
        // throws, which the mix tests rely on to check partial sums. out is declared before
        // takeBack, so it is still alive when this destructor runs.
        struct TakeBack {
            ManureResult& r;
            ManureNutrients& out;
            ~TakeBack() {
                r.n = out.n;
                r.p2o5 = out.p2o5;
                r.k2o = out.k2o;
                r.residuals = {out.residual1, out.residual2, out.residual3, out.residual4};
            }
        } takeBack{*this, out};
        // The calculation's return value is taken first; the copy-back into the result happens as
        // takeBack goes out of scope.
        return calc(out);
    }
};

// 10 tons of a manure with TKN 10, NH4 4, P2O5 6 and K2O 8.
ManureSpreading TenTons(const std::string& method, const std::string& season) {
    // The manure type is Dry, so Broadcast matches the ('Broadcast', 'Dry', 0.5) row. Injection
    // has only a Liquid Slurry row and fails for this manure.
    return {"Dry", method, season, 10, {10, 4, 6, 8}};
}

// A biosolid with TKN 5000, NH4 1000, NO3 100, P2O5 2000 and K2O 1500 ppm.
BiosolidData Biosolid(const std::string& type) {
    // Its organic N is TKN minus NH4, 4000 ppm, which is the figure the mineralization rows are
    // applied to.
    return {"Cake", type, true, 5000, 1000, 100, 2000, 1500, 25, 7, 40, false, 0, false};
}

// The seven results of a biosolid calculation, each untouched until set.
struct BiosolidResult {
    BiosolidNutrients out{kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched, kUntouched};
};

class ManureFormulasTest : public testsupport::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        // Each test gets its own database file in the test directory; ASSERT stops the test if the
        // connection fails, so later lookups never run against no database.
        const auto path = m_dir.File("Manures.mdb");
        testsupport::CreateSqliteDb(path, kFormulaDb);
        Globals::g_manuresDb = std::make_unique<CManuresDb>();
        ASSERT_TRUE(Globals::g_manuresDb->Connect(path));
    }
    void TearDown() override {
        // The database is released before the base teardown, and resetting an already reset
        // pointer does nothing.
        Globals::g_manuresDb.reset();
        LoggedTest::TearDown();
    }

    // The log lines without their time of day.
    std::vector<std::string> LogTexts() const {
        std::vector<std::string> texts;
        for (const auto& line : LogLines()) {
            // A timed line starts "hh:mm:ss: ". Colons at positions 2 and 5 and ": " at 8 mark a
            // 10-character prefix, so "12:34:56: text" becomes "text". Lines that lack this prefix
            // are kept whole.
            const bool timed = line.size() >= 10 && line[2] == ':' && line[5] == ':' && line.substr(8, 2) == ": ";
            texts.push_back(timed ? line.substr(10) : line);
        }
        return texts;
    }

    // 10 tons of a manure with TKN 10, NH4 4, P2O5 6 and K2O 8.
    static bool Manure(const std::string& animalType, const std::string& season, ManureResult& r,
                       const std::string& method = "Broadcast") {
        return r.Into([&](ManureNutrients& out) {
            return Values::CalcNutrientsFromManure(animalType, TenTons(method, season), out);
        });
    }
    static void Mix(const std::vector<std::string>& types, const std::vector<double>& fractions, ManureResult& r,
                    const std::string& method = "Broadcast") {
        r.Into([&](ManureNutrients& out) {
            // The count passed is always the list size here; the overflow-of-lists test calls the
            // mix directly to pass a larger count.
            Values::CalcNutrientsFromManureMix(types, fractions, static_cast<std::int32_t>(types.size()),
                                               TenTons(method, "Spring"), out);
        });
    }
};

// DOUBLE_EQ allows a few units of rounding, so figures like 7.2 computed as 60 x 0.12 still match.
void ExpectResult(const ManureResult& r, double n, double p2o5, double k2o, std::array<double, 4> residuals) {
    EXPECT_DOUBLE_EQ(r.n, n);
    EXPECT_DOUBLE_EQ(r.p2o5, p2o5);
    EXPECT_DOUBLE_EQ(r.k2o, k2o);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(r.residuals[i], residuals[i]) << "residual " << i + 1;
}

}  // namespace

TEST_F(ManureFormulasTest, TenTonsGiveAvailableNitrogenPhosphateAndPotash) {
    ManureResult r;
    ASSERT_TRUE(Manure("Dairy", "Spring", r));
    // N = 0.5 x 4 x 10 + 6 x 0.3 x 10; organic N R = 60 credited 0.12, 0.05, 0.02.
    ExpectResult(r, 38, 60, 80, {7.2, 3, 1.2, 0});
    // A successful calculation leaves no user message waiting.
    EXPECT_FALSE(g_logFile.IsMessagePending());
}

// Only the exact text "Winter" is a winter application: it takes the winter
// organic coefficient and credits its residuals one year later, the first
// year receiving R x (Spring - Winter coefficient).
TEST_F(ManureFormulasTest, SeasonDecidesOrganicCoefficientAndResidualYears) {
    struct Case {
        const char* season;
        double n;
        std::array<double, 4> residuals;
    };
    // Lowercase "winter" counts as a non-winter season. For "Winter", Dairy's 0.2 gives 20 + 6 x
    // 0.2 x 10 = 32, and the first residual is 60 x (0.3 - 0.2) = 6. The three table residuals
    // then move one slot later.
    const Case cases[] = {
        {"Spring", 38, {7.2, 3, 1.2, 0}}, {"Summer", 38, {7.2, 3, 1.2, 0}}, {"Fall", 38, {7.2, 3, 1.2, 0}},
        {"winter", 38, {7.2, 3, 1.2, 0}}, {"Winter", 32, {6, 7.2, 3, 1.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.season);
        ManureResult r;
        ASSERT_TRUE(Manure("Dairy", c.season, r));
        ExpectResult(r, c.n, 60, 80, c.residuals);
    }
}

TEST_F(ManureFormulasTest, NonWinterApplicationReadsNoWinterDelta) {
    // Beef has no winter coefficient, so a delta could not be read.
    ManureResult r;
    ASSERT_TRUE(Manure("Beef", "Fall", r));
    // Beef's non-winter coefficient gives 20 + 6 x 0.35 x 10 = 41; the residuals come from the
    // shared year table, so they match Dairy's.
    ExpectResult(r, 20 + 6 * 0.35 * 10, 60, 80, {7.2, 3, 1.2, 0});
    // No log line names the winter-delta lookup, which shows it was never attempted for a Fall
    // application.
    EXPECT_THAT(LogTexts(), Not(Contains(HasSubstr("GetWinterDeltaCoef"))));
    EXPECT_FALSE(g_logFile.IsMessagePending());
}

TEST_F(ManureFormulasTest, MissingWinterDeltaFailsTheResidualStepOnly) {
    // Other has a winter coefficient (applied N works) but no Spring one.
    ManureResult r;
    // Other's winter coefficient 0.1 gives 26 lb of N. The residual step then needs the missing
    // non-winter row and fails, so the residuals keep their sentinels while the N, P and K already
    // written stand.
    EXPECT_FALSE(Manure("Other", "Winter", r));
    EXPECT_DOUBLE_EQ(r.n, 20 + 6 * 0.1 * 10);
    EXPECT_DOUBLE_EQ(r.p2o5, 60);
    EXPECT_DOUBLE_EQ(r.k2o, 80);
    EXPECT_THAT(r.residuals, testing::Each(kUntouched));
    const auto log = LogTexts();
    EXPECT_THAT(log, Contains("CManuresDb.GetWinterDeltaCoef: error getting non-winter coef for Other"));
    EXPECT_THAT(log, Contains("Values.CalcNitrogenResiduals: failed to get the winter delta residual coefficent from "
                              "the manures db for Other"));
    // The outermost procedure logs last, after the lookup and residual steps that failed inside
    // it.
    EXPECT_EQ(log.back(), "Values.CalcNutrientsFromManure: error calculating nitrogen residuals");
}

TEST_F(ManureFormulasTest, MissingAmmoniumCoefficientReturnsFalseAndLogsMethodAndType) {
    double appliedN = kUntouched;
    EXPECT_FALSE(Values::CalcAppliedNitrogen("Injection", "Dairy", "Dry", 10, 4, 10, "Spring", appliedN));
    EXPECT_EQ(appliedN, kUntouched);
    EXPECT_EQ(LogTexts().back(), "Values.CalcAppliedNitrogen: error getting ammonium coefficient for Injection, Dry");
    // The gateway's sentence is the one the user will see.
    EXPECT_THAT(g_logFile.UserMessage(),
                HasSubstr("There is no ammonium availability coeficient in the manures database for Injection"));

    ManureResult r;
    // The first step fails, so the whole calculation writes nothing and every output keeps its
    // sentinel.
    EXPECT_FALSE(Manure("Dairy", "Spring", r, "Injection"));
    ExpectResult(r, kUntouched, kUntouched, kUntouched, {kUntouched, kUntouched, kUntouched, kUntouched});
    EXPECT_EQ(LogTexts().back(), "Values.CalcNutrientsFromManure: error calculating applied nitrogen");
}

TEST_F(ManureFormulasTest, MissingOrganicCoefficientIsLoggedWithAnimalTypeAndSeason) {
    double appliedN = kUntouched;
    EXPECT_FALSE(Values::CalcAppliedNitrogen("Broadcast", "Poultry", "Dry", 10, 4, 10, "Summer", appliedN));
    EXPECT_EQ(appliedN, kUntouched);
    EXPECT_EQ(LogTexts().back(),
              "Values.CalcAppliedNitrogen: error getting organic N availability coef for Poultry, Summer");
}

TEST_F(ManureFormulasTest, MixWeightsEachAnimalTypeByItsFraction) {
    ManureResult dairy, swine;
    ASSERT_TRUE(Manure("Dairy", "Spring", dairy));
    ASSERT_TRUE(Manure("Swine", "Spring", swine));

    ManureResult half;
    // Fractions need not sum to 1: halves average the two types, while weights of 1 and 1 give
    // their sums, so K2O becomes 80 + 80 = 160.
    Mix({"Dairy", "Swine"}, {0.5, 0.5}, half);
    ManureResult both;
    Mix({"Dairy", "Swine"}, {1, 1}, both);
    EXPECT_DOUBLE_EQ(half.n, (dairy.n + swine.n) / 2);
    EXPECT_DOUBLE_EQ(both.n, dairy.n + swine.n);
    EXPECT_DOUBLE_EQ(half.p2o5, 60);
    EXPECT_DOUBLE_EQ(both.k2o, 160);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(half.residuals[i], (dairy.residuals[i] + swine.residuals[i]) / 2);
        EXPECT_DOUBLE_EQ(both.residuals[i], dairy.residuals[i] + swine.residuals[i]);
    }
}

TEST_F(ManureFormulasTest, EmptyMixGivesZerosWithoutReadingCoefficients) {
    // With no database, any coefficient read would fail; all zeros back from an empty mix prove
    // that none was attempted.
    Globals::g_manuresDb.reset();  // any read would fail
    ManureResult r;
    Mix({}, {}, r);
    ExpectResult(r, 0, 0, 0, {0, 0, 0, 0});
}

TEST_F(ManureFormulasTest, FailedTypeInMixRaisesAndKeepsSumsOfTypesBeforeIt) {
    ManureResult r;
    try {
        // Dairy at 0.5 is added first (38 / 2 = 19, 60 / 2 = 30, 80 / 2 = 40, with the residuals
        // halved). Poultry then fails for lack of an organic row and raises, so Swine is never
        // reached.
        Mix({"Dairy", "Poultry", "Swine"}, {0.5, 0.25, 0.25}, r);
        FAIL() << "no error raised";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Source(), "Values.CalcNutrientsFromManureMix");
        EXPECT_EQ(e.Description(), "There was an error calculating nutrients from manure.");
    }
    ExpectResult(r, 19, 30, 40, {3.6, 1.5, 0.6, 0});
    const auto log = LogTexts();
    EXPECT_THAT(log, Contains("Values.CalcNutrientsFromManureMix error = There was an error calculating nutrients "
                              "from manure."));
    // The innermost sentence stays the one for the user.
    EXPECT_THAT(g_logFile.UserMessage(), HasSubstr("There is no organic nitrogen availablity coefficient"));
}

TEST_F(ManureFormulasTest, MissingAmmoniumCoefficientInsideMixRaises) {
    ManureResult r;
    try {
        // Dairy fails at its first step, yet the outputs come back as zeros rather than sentinels:
        // the mix sets its outputs to zero before adding any type.
        Mix({"Dairy"}, {1}, r, "Injection");
        FAIL() << "no error raised";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Description(), "There was an error calculating nutrients from manure.");
    }
    EXPECT_THAT(LogTexts(),
                Contains("Values.CalcAppliedNitrogen: error getting ammonium coefficient for Injection, Dry"));
    ExpectResult(r, 0, 0, 0, {0, 0, 0, 0});
}

TEST_F(ManureFormulasTest, MixCountBeyondItsListsFailsInsteadOfReadingPastThem) {
    ManureResult r;
    // A count of 2 with one-entry lists raises once it passes the lists, after the single Dairy
    // entry has already added its 38.
    EXPECT_THROW(r.Into([](ManureNutrients& out) {
        Values::CalcNutrientsFromManureMix({"Dairy"}, {1}, 2, TenTons("Broadcast", "Spring"), out);
    }),
                 RunTimeError);
    EXPECT_DOUBLE_EQ(r.n, 38);  // the first type was added
}

TEST_F(ManureFormulasTest, DryTonsFromWetAmounts) {
    struct Case {
        double amount, pctSolid;
        bool isSolid;
        double dryTons;
    };
    // A liquid amount of 1 at 100 % gives 4.17 and at 20 % gives 4.17 x 0.2 = 0.834. A solid
    // amount of 2 at 25 % gives 0.5, and 0 % solids gives 0 dry tons.
    const Case cases[] = {{1, 100, false, 4.17}, {2, 25, true, 0.5}, {1, 20, false, 0.834}, {3, 0, true, 0}};
    for (const Case& c : cases) {
        double dryTons = kUntouched;
        ASSERT_TRUE(Values::CalcDryTonsPerAcre(c.amount, c.pctSolid, c.isSolid, dryTons));
        EXPECT_DOUBLE_EQ(dryTons, c.dryTons) << c.amount << " at " << c.pctSolid << " %";
    }
}

TEST_F(ManureFormulasTest, BiosolidFirstYearNitrogenAndThePhBoundary) {
    // (0.5 x 1000 x 0.002 + 4000 x 0.3 x 0.002 + 100 x 0.002) x 2 dry tons; above pH 10 b = 0.25.
    struct Case {
        double pH, appliedN;
    };
    // pH 10 still takes the low-pH coefficient of 0.5. At 10.01 the 0.25 coefficient lowers the
    // ammonium part from 2 x 1000 x 0.5 x 0.002 = 2 to 1, giving 6.2.
    for (const Case& c : {Case{7, 7.2}, Case{10, 7.2}, Case{10.01, 6.2}}) {
        double appliedN = kUntouched;
        ASSERT_TRUE(
            Values::CalcBiosolidAppliedNitrogen("Injection", 2, c.pH, "Aerobic Digestion", 5000, 1000, 100, appliedN));
        EXPECT_DOUBLE_EQ(appliedN, c.appliedN) << "pH " << c.pH;
    }
}

TEST_F(ManureFormulasTest, BiosolidApplicationGivesEveryNutrientAndLime) {
    BiosolidResult r;
    const BiosolidNutrients& out = r.out;
    // 8 tons at 25 % solids = 2 dry tons.
    ASSERT_TRUE(Values::CalcNutrientsFromBiosolids(Biosolid("Aerobic Digestion"), "Injection", 8, r.out));
    EXPECT_DOUBLE_EQ(out.n, 7.2);
    EXPECT_DOUBLE_EQ(out.p2o5, 8);
    EXPECT_DOUBLE_EQ(out.k2o, 6);
    EXPECT_DOUBLE_EQ(out.residual1, 1.6);  // 4000 x 0.1 x 0.002 x 2
    EXPECT_DOUBLE_EQ(out.residual2, 0.8);
    EXPECT_DOUBLE_EQ(out.residual3, 0.32);
    EXPECT_DOUBLE_EQ(out.lime, 0.8);
}

TEST_F(ManureFormulasTest, FailedBiosolidNitrogenStepLeavesEveryResultUnchanged) {
    BiosolidResult r;
    const BiosolidNutrients& out = r.out;
    // Broadcast has no biosolid ammonium row, so the very first step fails and no output is
    // written.
    EXPECT_FALSE(Values::CalcNutrientsFromBiosolids(Biosolid("Aerobic Digestion"), "Broadcast", 8, r.out));
    for (double v : {out.n, out.p2o5, out.k2o, out.residual1, out.residual2, out.residual3, out.lime}) {
        EXPECT_EQ(v, kUntouched);
    }
    const auto log = LogTexts();
    ASSERT_GE(log.size(), 3u);
    // The three log lines run from the innermost step outward: the coefficient read, then ammonium
    // N, then applied N.
    EXPECT_EQ(log[log.size() - 3],
              "Values.CalcBiosolidAmmoniumNitrogen: error getting the ammonium availability coef "
              "from the manures database.");
    EXPECT_EQ(log[log.size() - 2], "Values.CalcBiosolidAppliedNitrogen: error calculating ammonium nitrogen");
    EXPECT_EQ(log.back(), "Values.CalcNutrientsFromBiosolids: error calculating applied nitrogen");
}

TEST_F(ManureFormulasTest, MissingMineralizationYearFailsTheResidualStep) {
    BiosolidResult r;
    const BiosolidNutrients& out = r.out;
    // Composted has only a year 0 mineralization row, so year 1 fails; applied N, P2O5 and K2O
    // were written before the residual step.
    EXPECT_FALSE(Values::CalcNutrientsFromBiosolids(Biosolid("Composted"), "Injection", 8, r.out));
    EXPECT_DOUBLE_EQ(out.n, 7.2);  // the steps before it stand
    EXPECT_DOUBLE_EQ(out.p2o5, 8);
    for (double v : {out.residual1, out.residual2, out.residual3, out.lime}) EXPECT_EQ(v, kUntouched);
    const auto log = LogTexts();
    EXPECT_THAT(log, Contains("Values.CalcBiosolidOrganicNitrogen: error getting mineralization coef from the manures "
                              "database for Composted, year 1"));
    EXPECT_THAT(log, Contains("Values.CalcBiosolidResidualNitrogen: error calculating year 1 residual"));
    EXPECT_EQ(log.back(), "Values.CalcNutrientsFromBiosolids: error calculating residual nitrogen");
}

// A result too large for a double is a failure of the procedure, logged
// under its name with its inputs; no infinite value comes out.
TEST_F(ManureFormulasTest, OverflowIsTrappedAndLoggedNeverReturned) {
    struct Case {
        const char* name;
        std::function<bool(double&)> run;
        const char* logLine;
    };
    // Each case feeds inputs whose product exceeds the double range. The expected log lines keep
    // each procedure's logged name and wording exactly as it is written.
    const Case cases[] = {
        {"applied N",
         [](double& out) {
             return Values::CalcAppliedNitrogen("Broadcast", "Dairy", "Dry", 1e300, 4, 1e300, "Spring", out);
         },
         "Values.CalcAppliedNitrogen: runtime exception = Overflow"},
        {"residuals",
         [](double& out) {
             // out is passed as residual1 and read back from it, so the shared sentinel check
             // covers the residuals call too.
             NitrogenResiduals residuals{out, 0, 0, 0};
             const bool ok = Values::CalcNitrogenResiduals(1e300, 4, 1e300, "Spring", "Dairy", residuals);
             out = residuals.residual1;
             return ok;
         },
         "Values.CalcNitrogenResiduals: runtime exception = Overflow"},
        {"dry tons", [](double& out) { return Values::CalcDryTonsPerAcre(1e308, 100, false, out); },
         "Values.CalcDryTonsPerAcre: runtime exception = Overflow, amount = 1E+308, pctSolid = 100, isSolid = False"},
        {"organic N",
         [](double& out) { return Values::CalcBiosolidOrganicNitrogen("Aerobic Digestion", 1e308, -1e308, 5, 0, out); },
         "Values.CalcBiosolidOrgainicNitrogen: runtime exception = Overflow, TKN = 1E+308, NH4 = -1E+308, NO3 = 5, "
         "bioType = Aerobic Digestion"},
        {"biosolid applied N",
         [](double& out) {
             return Values::CalcBiosolidAppliedNitrogen("Injection", 1e308, 7, "Aerobic Digestion", 5000, 1000, 100,
                                                        out);
         },
         "Values.CalcBiosolidAppliedNitroge: runtime exception = Overflow, ammonium N = 1, organic N = 2.4"},
        {"lime", [](double& out) { return Values::CalcLimeAmount(1e308, 1e10, out); },
         "Values.CalcLimeAmount: runtime exception = Overflow, pctCCE = 1E+308, dta = 10000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double out = kUntouched;
        EXPECT_FALSE(c.run(out));
        // Overflow leaves the output untouched rather than setting it to an infinite value.
        EXPECT_EQ(out, kUntouched);
        EXPECT_EQ(LogTexts().back(), c.logLine);
    }
}

TEST_F(ManureFormulasTest, ClosedManuresDatabaseIsAFailureNotACrash) {
    Globals::g_manuresDb.reset();
    double appliedN = kUntouched;
    // A closed database is reported as a logged runtime exception from within CalcAppliedNitrogen,
    // which then returns false.
    EXPECT_FALSE(Values::CalcAppliedNitrogen("Broadcast", "Dairy", "Dry", 10, 4, 10, "Spring", appliedN));
    EXPECT_EQ(LogTexts().back(), "Values.CalcAppliedNitrogen: runtime exception = The manures database is not open.");
}
