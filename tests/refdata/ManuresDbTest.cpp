/*
 * Tests CManuresDb, the gateway to the manures reference database, against a small SQLite file
 * that SetUp builds from kManuresSchema and kManuresRows. Missing data is reported in one of two
 * ways. Boolean look-ups return false, leave their outputs unchanged and leave a sentence in
 * g_logFile's user message. Other look-ups throw RunTimeError with a source and a description, and
 * that description also becomes the user message. Later tests show that answers are kept until the
 * next Connect, that failures are never kept, and that residual coefficients are read only once
 * inside a CRecalcScope. Exec edits the file directly so that a kept answer can be told apart from
 * a fresh read.
 */
#include "support/SqlFixture.h"
#include "support/TestSupport.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "refdata/ManuresDb.h"
#include "refdata/RecalcScope.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

using Globals::g_logFile;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Each table is created with only the columns these tests read.
const char* kManuresSchema = R"sql(
CREATE TABLE AnimalTbl (Animal TEXT, AvgSize REAL, AnimalType TEXT);
CREATE TABLE ManureSourceTbl (Animal TEXT, ManureType TEXT, ProdFactor REAL, Cycles INTEGER, DefaultNum INTEGER,
                              ManureTest TEXT, FactorUnits TEXT);
CREATE TABLE ManureTypeTbl (ManureType TEXT, Units TEXT);
CREATE TABLE ManureTestTbl (ManureTest TEXT, TKN REAL, NH4 REAL, P2O5 REAL, K2O REAL, Units TEXT);
CREATE TABLE StorageTypeTbl (StorageType TEXT, EvaporationFactor REAL);
CREATE TABLE ManureStorageTbl (ManureType TEXT, StorageType TEXT);
CREATE TABLE FeedLotTypeTbl (FeedLotType TEXT, RunoffFactor REAL);
CREATE TABLE AmmoniumCoefTbl (AppMethod TEXT, ManureType TEXT, AvailabilityCoef REAL);
CREATE TABLE OrganicNCoefTbl (AnimalType TEXT, WinterApp INTEGER, OrganicNCoef REAL);
CREATE TABLE ManureResidualTbl (Year INTEGER, ResidualFactor REAL);
CREATE TABLE HistResidualTbl (Frequency TEXT, Year INTEGER, ResidualFactor REAL);
CREATE TABLE AppMethodTbl (AppMethod TEXT, MethodAbbrev TEXT);
CREATE TABLE BiosolidTypeTbl (BiosolidType TEXT);
CREATE TABLE BiosolidAmmoniumCoefTbl (AppMethod TEXT, LowpHCoef REAL, HighpHCoef REAL);
CREATE TABLE BiosolidMineralizationTbl (BiosolidType TEXT, Year INTEGER, MineralizationFactor REAL);
)sql";

// The rows hold a name with both quote kinds, a Broiler source whose manure test has no row, a
// fractional Cycles value, winter rows for Dairy stored as -1 and for Beef as 1, and only a winter
// row for Poultry.
const char* kManuresRows = R"sql(
INSERT INTO AnimalTbl VALUES ('Dairy cow', 1400, 'Dairy'), ('O''Brien''s "steer"', 1000, 'Beef'),
                             ('Broiler', 4, 'Poultry');
INSERT INTO ManureSourceTbl VALUES ('Dairy cow', 'Liquid Slurry', 12.5, 1, 100, 'Dairy slurry', 'gal/day/1000 lb'),
                                   ('Dairy cow', 'Dry', 0.08, 1, 100, 'Dairy solid', 'tons/day/1000 lb'),
                                   ('Broiler', 'Dry', 1.2, 5.5, 20000, 'No such test', 'tons/1000 birds/flock');
INSERT INTO ManureTypeTbl VALUES ('Dry', 'tons'), ('Liquid Slurry', 'kgals'), ('Liquid Lagoon', 'kgals');
INSERT INTO ManureTestTbl VALUES ('Dairy slurry', 27, 12, 12, 23, 'lb/kgal'), ('Dairy solid', 10, 4, 5, 10, 'lb/ton');
INSERT INTO StorageTypeTbl VALUES ('Earthen pit', 0.8), ('Covered tank', 0);
INSERT INTO ManureStorageTbl VALUES ('Liquid Slurry', 'Earthen pit'), ('Liquid Slurry', 'Covered tank');
INSERT INTO FeedLotTypeTbl VALUES ('Paved', 0.5);
INSERT INTO AmmoniumCoefTbl VALUES ('Injection', 'Dry', 0.8), ('Injection', 'Liquid Slurry', 0.9),
                                   ('Incorporated after 7 days or no incorporation', 'Dry', 0.3);
INSERT INTO OrganicNCoefTbl VALUES ('Dairy', 0, 0.35), ('Dairy', -1, 0.3), ('Beef', 0, 0.3), ('Beef', 1, 0.4),
                                   ('Poultry', -1, 0.5);
INSERT INTO ManureResidualTbl VALUES (1, 0.12), (2, 0.05), (3, 0.02);
INSERT INTO HistResidualTbl VALUES ('frequent (2-3x)', 1, 20);
INSERT INTO AppMethodTbl VALUES ('Injection', 'inj'), ('Broadcast', 'br');
INSERT INTO BiosolidTypeTbl VALUES ('Aerobic digestion'), ('Lime stabilized');
INSERT INTO BiosolidAmmoniumCoefTbl VALUES ('Injection', 0.95, 0.75);
INSERT INTO BiosolidMineralizationTbl VALUES ('Aerobic digestion', 0, 0.3), ('Aerobic digestion', 1, 0.1);
)sql";

class ManuresDbTest : public testsupport::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        // Each test gets a fresh file and a connected gateway; the ASSERT ends the test at once if
        // Connect fails.
        m_path = m_dir.File("Manures.mdb");
        testsupport::CreateSqliteDb(m_path, std::string(kManuresSchema) + kManuresRows);
        ASSERT_TRUE(m_db.Connect(m_path));
    }
    // Runs SQL on the fixture file behind the gateway's back.
    void Exec(const std::string& sql) { testsupport::ExecSql(m_path, sql); }

    std::string m_path;
    CManuresDb m_db;
};

}  // namespace

TEST_F(ManuresDbTest, ConnectToMissingFileReturnsFalseAndLeavesSentence) {
    CManuresDb other;
    const auto missing = m_dir.File("nowhere.mdb");
    // A failed Connect returns false rather than throwing, leaves an unexpected-error sentence
    // naming the file, and writes exactly one log line.
    EXPECT_FALSE(other.Connect(missing));
    EXPECT_THAT(
        g_logFile.UserMessage(),
        HasSubstr("There was an unexpected error while connecting to the Manures database file " + missing + ": "));
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr(": CManuresDb.Connect: runtime excepion = "));
    // Disconnect may be called twice on a gateway that never connected.
    other.Disconnect();
    other.Disconnect();
}

TEST_F(ManuresDbTest, NamesWithQuotesAreFoundOrNotFoundNeverUnexpected) {
    std::string type = "unchanged";
    // A name with apostrophes and double quotes must match its row exactly.
    EXPECT_TRUE(m_db.GetAnimalType("O'Brien's \"steer\"", type));
    EXPECT_EQ(type, "Beef");
    // The failed look-up leaves type at "Beef" from the previous call.
    EXPECT_FALSE(m_db.GetAnimalType("Smith's goat", type));
    EXPECT_EQ(type, "Beef");
    EXPECT_EQ(g_logFile.UserMessage(), "There is no data for Smith's goat in the manures database.");
}

TEST_F(ManuresDbTest, FlagLookupWhileDisconnectedFailsWithItsUnexpectedSentence) {
    m_db.Disconnect();
    double coef = 7;
    // When disconnected, this boolean look-up returns false, keeps coef at 7 and reports an
    // unexpected error, while AbbrevAppMethod throws instead.
    EXPECT_FALSE(m_db.GetAmmoniumAvailabilityCoef("Injection", "Dry", coef));
    EXPECT_EQ(coef, 7);
    EXPECT_THAT(g_logFile.UserMessage(),
                HasSubstr("There was an unexpected error while reading the ammonium  availability coefficient from "
                          "the manures database for Injection/Dry :"));
    EXPECT_THAT(LogLines().back(), HasSubstr("CManuresDb.GetAmmoniumAvailabiltyCoef: runtime exception = "));
    EXPECT_THROW(m_db.AbbrevAppMethod("Injection"), RunTimeError);
}

TEST_F(ManuresDbTest, AmmoniumCoefficientByMethodAndType) {
    double coef = 0;
    EXPECT_TRUE(m_db.GetAmmoniumAvailabilityCoef("Injection", "Liquid Slurry", coef));
    EXPECT_EQ(coef, 0.9);
    // There is no Injection row for Liquid Lagoon, only for Dry and Liquid Slurry.
    EXPECT_FALSE(m_db.GetAmmoniumAvailabilityCoef("Injection", "Liquid Lagoon", coef));
    EXPECT_EQ(g_logFile.UserMessage(),
              "There is no ammonium availability coeficient in the manures database for Injection/Liquid Lagoon.");
}

TEST_F(ManuresDbTest, OrganicNitrogenWinterRowOnlyForExactWinter) {
    const struct {
        const char* season;
        double coef;
    } cases[] = {{"Winter", 0.3}, {"Spring", 0.35}, {"Fall", 0.35}, {"winter", 0.35}, {"", 0.35}};
    for (const auto& c : cases) {
        double coef = 0;
        EXPECT_TRUE(m_db.GetOrganicNCoef("Dairy", c.season, coef)) << c.season;
        EXPECT_EQ(coef, c.coef) << c.season;
    }
    double beefWinter = 0;
    EXPECT_TRUE(m_db.GetOrganicNCoef("Beef", "Winter", beefWinter));  // True stored as 1
    EXPECT_EQ(beefWinter, 0.4);
}

TEST_F(ManuresDbTest, WinterDelta) {
    double delta = 0;
    // The delta is the non-winter coefficient minus the winter one: Dairy gives 0.35 - 0.3 = 0.05
    // and Beef gives 0.3 - 0.4 = -0.1.
    EXPECT_TRUE(m_db.GetWinterDeltaCoef("Dairy", delta));
    EXPECT_NEAR(delta, 0.05, 1e-12);
    EXPECT_TRUE(m_db.GetWinterDeltaCoef("Beef", delta));
    EXPECT_NEAR(delta, -0.1, 1e-12);

    delta = 99;
    // Poultry has only a winter row, so the non-winter look-up, asked as Spring, fails and delta
    // keeps 99.
    EXPECT_FALSE(m_db.GetWinterDeltaCoef("Poultry", delta));
    EXPECT_EQ(delta, 99);
    EXPECT_EQ(g_logFile.UserMessage(),
              "There is no organic nitrogen availablity coefficient in the manures database for Poultry/Spring.");
    const auto lines = LogLines();
    EXPECT_THAT(lines.back(), HasSubstr("CManuresDb.GetWinterDeltaCoef: error getting non-winter coef for Poultry"));
}

TEST_F(ManuresDbTest, ResidualCoefficientsNeedExactlyYearsOneToThree) {
    // The three coefficients come from the rows for years 1, 2 and 3 in that order.
    std::array<double, 3> coefs{-1, -1, -1};
    EXPECT_TRUE(m_db.GetManureResidualCoefs(coefs));
    EXPECT_THAT(coefs, ElementsAre(0.12, 0.05, 0.02));

    // With four rows the count check fails before any coefficient is written, so all three stay
    // -1.
    Exec("INSERT INTO ManureResidualTbl VALUES (4, 0.01);");
    coefs = {-1, -1, -1};
    EXPECT_FALSE(m_db.GetManureResidualCoefs(coefs));
    EXPECT_THAT(coefs, ElementsAre(-1, -1, -1));
    EXPECT_EQ(g_logFile.UserMessage(),
              "The manures database does not contain nitrogen residual coefficients for the three years following an "
              "application.");

    g_logFile.ResetUserMessage();
    // The rows are now years 1, 3 and 4, which passes the count check; year 1 fills 0.12, then
    // year 2 is missing, so the last two stay -1.
    Exec("DELETE FROM ManureResidualTbl WHERE Year = 2;");
    EXPECT_FALSE(m_db.GetManureResidualCoefs(coefs));
    EXPECT_THAT(coefs, ElementsAre(0.12, -1, -1));
    EXPECT_EQ(g_logFile.UserMessage(), "There is no residual nitrogen coeficient in the manures database for year 2");
}

TEST_F(ManuresDbTest, BiosolidAmmoniumCoefficientSwitchesAbovePh10) {
    double coef = 0;
    // pH 10 still takes the low-pH coefficient 0.95; only a pH above 10 takes the high-pH 0.75.
    EXPECT_TRUE(m_db.GetBiosolidAmmoniumCoef("Injection", 10, coef));
    EXPECT_EQ(coef, 0.95);
    EXPECT_TRUE(m_db.GetBiosolidAmmoniumCoef("Injection", 10.01, coef));
    EXPECT_EQ(coef, 0.75);
    // Irrigation has no row, and the sentence gives the pH as 7.5.
    EXPECT_FALSE(m_db.GetBiosolidAmmoniumCoef("Irrigation", 7.5, coef));
    EXPECT_EQ(g_logFile.UserMessage(),
              "There is no biosolid ammonium coefficient in the manures database for ph = 7.5 and Irrigation "
              "application method.");
}

TEST_F(ManuresDbTest, BiosolidMineralizationByTypeAndYear) {
    double coef = 0;
    // Year 1 reads 0.1; there is no row for year 2.
    EXPECT_TRUE(m_db.GetBiosolidMineralizationCoef("Aerobic digestion", 1, coef));
    EXPECT_EQ(coef, 0.1);
    EXPECT_FALSE(m_db.GetBiosolidMineralizationCoef("Aerobic digestion", 2, coef));
    EXPECT_EQ(g_logFile.UserMessage(),
              "There is no mineralization coefficient in the manures database for Aerobic digestion year 2");
}

TEST_F(ManuresDbTest, MissingSourceGivesNeutralDefaults) {
    double tkn = 1, nh4 = 1, p2o5 = 1, k2o = 1;
    std::string units = "x";
    // Dairy cow with Liquid Slurry names the "Dairy slurry" test, whose TKN is 27 lb/kgal.
    m_db.GetManureTestData("Dairy cow", "Liquid Slurry", tkn, nh4, p2o5, k2o, units);
    EXPECT_EQ(tkn, 27);
    EXPECT_EQ(units, "lb/kgal");
    // When the named test is missing, every number is set to 0 and units to empty, rather than
    // being left unchanged.
    m_db.GetManureTestData("Broiler", "Dry", tkn, nh4, p2o5, k2o, units);  // its test is missing
    EXPECT_EQ(tkn + nh4 + p2o5 + k2o, 0);
    EXPECT_EQ(units, "");

    double avgSize = 1, prodFactor = 1, cycles = 1;
    // The average size 4 comes from AnimalTbl and the factor and cycles from the Broiler Dry
    // source.
    m_db.GetManureProductionDefaults("Broiler", "Dry", avgSize, prodFactor, cycles);
    EXPECT_EQ(avgSize, 4);
    EXPECT_EQ(cycles, 5.5);  // read as a number here
    // Broiler has no Liquid Slurry source, so all three outputs become 0 and the default count is
    // 0.
    m_db.GetManureProductionDefaults("Broiler", "Liquid Slurry", avgSize, prodFactor, cycles);
    EXPECT_EQ(avgSize + prodFactor + cycles, 0);
    EXPECT_EQ(m_db.GetDefaultNumAnimals("Dairy cow", "Dry"), 100);
    EXPECT_EQ(m_db.GetDefaultNumAnimals("Broiler", "Liquid Slurry"), 0);
    // None of these missing-data cases leaves a sentence for the user.
    EXPECT_FALSE(g_logFile.IsMessagePending());
}

TEST_F(ManuresDbTest, RaiseStyleNotFoundSentencesReachTheUser) {
    const struct {
        std::function<void()> call;
        const char* source;
        const char* description;
    } cases[] = {
        {[&] { m_db.GetUnitsForManureType("Compost"); }, "CManuresDb.GetUnitsForManureType",
         "There is no data in the manures database for manure type Compost"},
        {[&] { m_db.AbbrevAppMethod("Spray"); }, "CManuresDb.AbbrevAppMethod",
         "Spray is not a defined application method."},
        {[&] { m_db.UnAbbrevAppMethod("zz"); }, "CManuresDb.UnAbbrevAppMethod",
         "zz is not recognized as a method abbreviation."},
        {[&] { m_db.GetHistoricalManureResidCoef("frequent (2-3x)", 2); }, "CManuresDb.GetHistoricalManureResidCoef",
         "There is no residual factor in the manures database for year 2-frequent (2-3x)"},
    };
    for (const auto& c : cases) {
        // The message is cleared so that each case's sentence is checked on its own.
        g_logFile.ResetUserMessage();
        try {
            c.call();
            // Reaching this line means the call did not throw.
            ADD_FAILURE() << c.source;
        } catch (const RunTimeError& e) {
            EXPECT_EQ(e.Source(), c.source);
            EXPECT_EQ(e.Description(), c.description);
        }
        EXPECT_EQ(g_logFile.UserMessage(), c.description);
    }
    // The same look-ups succeed for keys that have rows.
    EXPECT_EQ(m_db.GetUnitsForManureType("Dry"), "tons");
    EXPECT_EQ(m_db.AbbrevAppMethod("Injection"), "inj");
    EXPECT_EQ(m_db.UnAbbrevAppMethod("br"), "Broadcast");
    // 20 is the factor stored for year 1 of this frequency.
    EXPECT_EQ(m_db.GetHistoricalManureResidCoef("frequent (2-3x)", 1), 20);
}

TEST_F(ManuresDbTest, CataloguesInStoredOrder) {
    std::vector<std::string> list{"old"};
    std::int32_t count = -1;
    // The list is replaced, not appended to: "old" is gone and count equals the number of entries.
    m_db.GetAnimals(list, count);
    EXPECT_THAT(list, ElementsAre("Dairy cow", "O'Brien's \"steer\"", "Broiler"));
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(m_db.GetManureSources(list, count));
    // Each source reads as the animal followed by its manure type in parentheses.
    EXPECT_THAT(list, ElementsAre("Dairy cow(Liquid Slurry)", "Dairy cow(Dry)", "Broiler(Dry)"));
    EXPECT_TRUE(m_db.GetManureApplicationMethods(list, count));
    // The expected methods are the AppMethod values of AmmoniumCoefTbl in stored order, with the
    // repeated Injection given once; Broadcast, which appears only in AppMethodTbl, is absent.
    EXPECT_THAT(list, ElementsAre("Injection", "Incorporated after 7 days or no incorporation"));
    EXPECT_TRUE(m_db.GetStorageTypesForManureType("Liquid Slurry", list, count));
    EXPECT_EQ(count, 2);
    // An unknown animal returns false and leaves count at 2 from the call before.
    EXPECT_FALSE(m_db.GetManureTypesForAnimal("Goat", list, count));
    EXPECT_EQ(count, 2);
}

TEST_F(ManuresDbTest, EmptyCataloguesGiveCountZeroButNoDigestionTypesFail) {
    Exec("DELETE FROM AnimalTbl; DELETE FROM ManureTypeTbl; DELETE FROM StorageTypeTbl; DELETE FROM BiosolidTypeTbl;");
    std::vector<std::string> list{"kept"};
    std::int32_t count = -1;
    // An empty table gives count 0 but does not clear the list, so "kept" remains.
    m_db.GetAnimals(list, count);
    EXPECT_EQ(count, 0);
    m_db.GetManureTypes(list, count);
    EXPECT_EQ(count, 0);
    m_db.GetStorageTypes(list, count);
    EXPECT_EQ(count, 0);
    EXPECT_THAT(list, ElementsAre("kept"));
    EXPECT_FALSE(g_logFile.IsMessagePending());
    // Unlike the other empty tables, having no biosolid types is a failure that leaves a sentence.
    EXPECT_FALSE(m_db.GetBiosolidDigestionTypes(list, count));
    EXPECT_EQ(g_logFile.UserMessage(), "There are no biosolid digestion types defined in the  manures database.");
}

TEST_F(ManuresDbTest, ProductionInfoStopsAtTheFirstMissingPart) {
    std::int32_t defaultNum = 0, cycles = 0;
    double prodFactor = 0, avgSize = 0;
    std::string factorUnits, units;
    EXPECT_TRUE(m_db.GetManureProductionInfo("Dairy cow", "Liquid Slurry", defaultNum, prodFactor, factorUnits, cycles,
                                             avgSize, units));
    EXPECT_EQ(defaultNum, 100);
    EXPECT_EQ(prodFactor, 12.5);
    EXPECT_EQ(factorUnits, "gal/day/1000 lb");
    EXPECT_EQ(avgSize, 1400);
    EXPECT_EQ(units, "kgals");
    // The animal is checked first, so Goat fails with the animal sentence.
    EXPECT_FALSE(
        m_db.GetManureProductionInfo("Goat", "Dry", defaultNum, prodFactor, factorUnits, cycles, avgSize, units));
    EXPECT_EQ(g_logFile.UserMessage(), "There is no data in the manures database for the Goat animal type.");
    g_logFile.ResetUserMessage();
    // Broiler exists, but it has no Liquid Slurry source; avgSize still holds 1400 from the Dairy
    // call, so the failure comes before Broiler's size of 4 is written.
    EXPECT_FALSE(m_db.GetManureProductionInfo("Broiler", "Liquid Slurry", defaultNum, prodFactor, factorUnits, cycles,
                                              avgSize, units));
    EXPECT_EQ(g_logFile.UserMessage(),
              "There was no productivity data in the manures database for Broiler/Liquid Slurry.");
    EXPECT_EQ(avgSize, 1400);
}

TEST_F(ManuresDbTest, AnswersAreKeptUntilTheGatewayConnectsAgain) {
    // Each look-up in its text form.
    const struct {
        const char* name;
        std::function<std::string(CManuresDb&)> lookUp;
    } cases[] = {
        {"animal type",
         [](CManuresDb& db) {
             std::string type;
             return db.GetAnimalType("Dairy cow", type) ? type : "failed";
         }},
        {"organic N",
         [](CManuresDb& db) {
             double coef = 0;
             return db.GetOrganicNCoef("Dairy", "Winter", coef) ? std::to_string(coef) : "failed";
         }},
        {"ammonium",
         [](CManuresDb& db) {
             double coef = 0;
             return db.GetAmmoniumAvailabilityCoef("Injection", "Dry", coef) ? std::to_string(coef) : "failed";
         }},
        {"manure test",
         [](CManuresDb& db) {
             double tkn = 0, nh4 = 0, p2o5 = 0, k2o = 0;
             std::string units;
             db.GetManureTestData("Dairy cow", "Dry", tkn, nh4, p2o5, k2o, units);
             return std::to_string(tkn) + " " + std::to_string(k2o) + " " + units;
         }},
        {"units", [](CManuresDb& db) { return db.GetUnitsForManureType("Dry"); }},
        {"history",
         [](CManuresDb& db) { return std::to_string(db.GetHistoricalManureResidCoef("frequent (2-3x)", 1)); }},
        {"biosolid ammonium",
         [](CManuresDb& db) {
             double coef = 0;
             return db.GetBiosolidAmmoniumCoef("Injection", 12, coef) ? std::to_string(coef) : "failed";
         }},
        {"mineralization",
         [](CManuresDb& db) {
             double coef = 0;
             return db.GetBiosolidMineralizationCoef("Aerobic digestion", 1, coef) ? std::to_string(coef) : "failed";
         }},
    };
    std::vector<std::string> first;
    // These first answers are taken before the file changes.
    for (const auto& c : cases) first.push_back(c.lookUp(m_db));
    // Every table these look-ups read is changed, so each fresh answer must differ from its first
    // one.
    Exec(
        "UPDATE AnimalTbl SET AnimalType = 'Other'; UPDATE OrganicNCoefTbl SET OrganicNCoef = 0.9;"
        "UPDATE AmmoniumCoefTbl SET AvailabilityCoef = 0.1; UPDATE ManureTestTbl SET TKN = 1, K2O = 2, Units = 'u';"
        "UPDATE ManureTypeTbl SET Units = 'loads'; UPDATE HistResidualTbl SET ResidualFactor = 1;"
        "UPDATE BiosolidAmmoniumCoefTbl SET HighpHCoef = 0.1; UPDATE BiosolidMineralizationTbl SET "
        "MineralizationFactor = 0.9;");
    // A second gateway connected after the edits reads the new values.
    CManuresDb fresh;
    ASSERT_TRUE(fresh.Connect(m_path));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // m_db still gives its first answers, so they were kept rather than read again.
        EXPECT_EQ(cases[i].lookUp(m_db), first[i]) << cases[i].name;
        EXPECT_NE(cases[i].lookUp(fresh), first[i]) << cases[i].name;
    }
    // A second Connect forgets every answer; the file now gives the new ones.
    ASSERT_TRUE(m_db.Connect(m_path));
    // After reconnecting, m_db and the fresh gateway agree on every look-up.
    for (const auto& c : cases) EXPECT_EQ(c.lookUp(m_db), c.lookUp(fresh)) << c.name;
    // A disconnected gateway answers nothing from memory.
    m_db.Disconnect();
    std::string type = "kept";
    // A disconnected boolean look-up fails and keeps type, while the throwing look-up throws.
    EXPECT_FALSE(m_db.GetAnimalType("Dairy cow", type));
    EXPECT_EQ(type, "kept");
    EXPECT_THROW(m_db.GetUnitsForManureType("Dry"), RunTimeError);
    EXPECT_THAT(g_logFile.UserMessage(),
                HasSubstr("There was an unexpected error while looking up the animal type for Dairy cow"));
}

TEST_F(ManuresDbTest, AFailedLookUpLogsAndLeavesItsSentenceOnEveryCall) {
    std::string type = "kept";
    for (int call = 1; call <= 2; ++call) {
        g_logFile.ResetUserMessage();
        // Each failing call returns false, leaves type unchanged and leaves the same sentence
        // again.
        EXPECT_FALSE(m_db.GetAnimalType("Goat", type)) << call;
        EXPECT_EQ(type, "kept");
        EXPECT_EQ(g_logFile.UserMessage(), "There is no data for Goat in the manures database.") << call;
        g_logFile.ResetUserMessage();
        EXPECT_THROW(m_db.GetUnitsForManureType("Compost"), RunTimeError) << call;
        EXPECT_EQ(g_logFile.UserMessage(), "There is no data in the manures database for manure type Compost") << call;
    }
    const auto lines = LogLines();
    // Counts the log lines that contain the given text.
    const auto count = [&](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    // Two log lines for each failure show that the second call did the look-up again.
    EXPECT_EQ(count("CManuresDb.GetAnimalType: found no records for Goat"), 2);
    EXPECT_EQ(count("CManuresDb.GetUnitsForManureType error = "), 2);
    // A failure is not remembered: the row added later is found.
    Exec("INSERT INTO AnimalTbl VALUES ('Goat', 150, 'Other');");
    EXPECT_TRUE(m_db.GetAnimalType("Goat", type));
    EXPECT_EQ(type, "Other");
}

TEST_F(ManuresDbTest, ResidualCoefficientsAreReadOnceInARecalculation) {
    std::array<double, 3> coefs{};
    {
        // The scope object marks the recalculation; the coefficients read inside it are kept until
        // it is destroyed.
        const CRecalcScope recalc;
        EXPECT_TRUE(m_db.GetManureResidualCoefs(coefs));
        // The doubled values are not seen inside the scope, because the first read is kept.
        Exec("UPDATE ManureResidualTbl SET ResidualFactor = ResidualFactor * 2;");
        // Resetting to -1 shows that the second call fills all three from the kept values.
        coefs = {-1, -1, -1};
        EXPECT_TRUE(m_db.GetManureResidualCoefs(coefs));
        EXPECT_THAT(coefs, ElementsAre(0.12, 0.05, 0.02));
        // A second Connect forgets them even then.
        ASSERT_TRUE(m_db.Connect(m_path));
        EXPECT_TRUE(m_db.GetManureResidualCoefs(coefs));
        EXPECT_THAT(coefs, ElementsAre(0.24, 0.1, 0.04));
    }
    // Outside it, and in the next one, the table is read again.
    Exec("UPDATE ManureResidualTbl SET ResidualFactor = ResidualFactor / 2;");
    // Outside a scope, the file is read again and gives the halved values.
    EXPECT_TRUE(m_db.GetManureResidualCoefs(coefs));
    EXPECT_THAT(coefs, ElementsAre(0.12, 0.05, 0.02));
    {
        const CRecalcScope recalc;
        // Year 3 is deleted before this scope's first read, so the read finds only two rows and
        // fails.
        Exec("DELETE FROM ManureResidualTbl WHERE Year = 3;");
        for (int call = 1; call <= 2; ++call) {
            g_logFile.ResetUserMessage();
            // The failure is not kept as an answer, so every call in the scope fails and leaves
            // the sentence again.
            EXPECT_FALSE(m_db.GetManureResidualCoefs(coefs)) << call;
            EXPECT_EQ(g_logFile.UserMessage(),
                      "The manures database does not contain nitrogen residual coefficients for the three years "
                      "following an application.")
                << call;
        }
    }
}
