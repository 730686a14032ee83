/*
 * Tests of manure, biosolid, commercial fertilizer and lime applications against a farm reached
 * through the global current plan. The fixture adds manure storages and biosolids to that farm.
 * Applications are attached to the current season's plan with SetOwner and look their source up
 * there by name. The tests trace nutrient, residual, clue, unit and runoff results to their
 * numbers, check that a failed calculation keeps the earlier values, and write and read records,
 * comparing rewritten files byte for byte.
 */
#include "GroupsProducing.h"

#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/RecordFiles.h"

#include "core/MemLog.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "sources/BiosolidApp.h"
#include "sources/ComFertilizerApp.h"
#include "sources/LimeApp.h"
#include "sources/ManureApp.h"

#include <gmock/gmock.h>

#include <array>
#include <functional>

using Globals::g_logFile;
using testing::DoubleEq;
using testing::ElementsAre;
using testing::HasSubstr;
using testsupport::LoadRecord;
using testsupport::MessageOf;
using testsupport::WriteCrlfLines;

namespace {

// The method name passed wherever a case has no reason to vary the method.
constexpr const char* k24Hours = "Incorporated within 24 hours";

class ApplicationsTest : public testsupport::ModelTest {
protected:
    // Sources are added to the farm of the global current plan, and the applications look them up
    // there by name.
    CFarm& Farm() { return Globals::g_curPlan->GetFarm(); }

    // The unique_ptr is moved into the farm, so the farm's own object is fetched back by name and
    // returned. Every field except the name and manure type is fixed.
    CManureStorage& AddStorage(const std::string& name, const std::string& manureType = "Dry") {
        auto storage = std::make_unique<CManureStorage>();
        storage->SetData(
            {name, "Pit", manureType, 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Poultry", 0});
        Farm().AddAnimalManure(std::move(storage));
        return *Farm().GetManureStorage(name);
    }
    // A dry dairy storage (PSC 0.2) with one test: TKN 10, NH4 4, P2O5 6, K2O 8.
    CManureStorage& AddDairyStorage(const std::string& name) {
        CManureStorage& storage = AddStorage(name);
        testsupport::AddGroupProducing(storage, "Cows", "Dairy Cow", 300);
        storage.AddManureTest(2006, "Spring", 10, 4, 6, 8);
        return storage;
    }
    // A solid "Aerobic Digestion" biosolid at 25 % solids, pH 7, 40 % CCE:
    // 4 tons are 1 dry ton.
    void AddBiosolid(const std::string& name, bool bpr = false, bool solid = true) {
        // The bpr and solid arguments vary only their two flags. A liquid biosolid is measured in
        // kgals, as the "Ré" clue test shows.
        Farm().AddBiosolid(
            {name, "Aerobic Digestion", solid, 40000, 10000, 1000, 20000, 5000, 25, 7, 40, false, 0, bpr});
    }

    template <class T>
    std::string Save(const T& object, const std::string& name) {
        // Writes the record into the fixture's directory and returns its path, so tests can
        // inspect the lines or compare files.
        return testsupport::SaveRecord(object, m_dir.File(name));
    }
};

template <class App>
std::vector<std::string> NoteNames(const App& app) {
    // Returns names only when count is positive, because GetNoteData leaves the arrays untouched
    // when there are no notes.
    std::vector<std::string> names, texts;
    std::int32_t count = 0;
    app.GetNoteData(names, texts, count);
    return count > 0 ? names : std::vector<std::string>{};
}

std::array<double, 7> ManureValues(const CManureApp& app) {
    // Slots 0 to 2 hold applied N, P2O5 and K2O, and slots 3 to 6 hold the year 1 to 4 residuals.
    // The N that GetNValues reports goes to a scratch variable and is not compared.
    std::array<double, 7> v{};
    app.GetAppliedNPK(v[0], v[1], v[2]);
    double n = 0;
    app.GetNValues(n, v[3], v[4], v[5], v[6]);
    return v;
}

}  // namespace

// ---- Manure applications ------------------------------------------------------

TEST_F(ApplicationsTest, NewManureApplicationHasNoIdNoNotesAndNoResiduals) {
    CManureApp app;
    app.SetOwner(testsupport::CurrentSeasonPlan());
    // -1 marks an application that has no id yet.
    EXPECT_EQ(app.GetAppId(), -1);
    EXPECT_EQ(app.GetAppAmount(), 0);
    EXPECT_TRUE(NoteNames(app).empty());
    EXPECT_THAT(ManureValues(app), ElementsAre(0, 0, 0, 0, 0, 0, 0));
}

// Each of the seven values is the fraction-weighted sum of the dairy (0.75)
// and swine (0.25) results; a winter application takes the winter organic
// coefficients and moves its residuals one year on.
TEST_F(ApplicationsTest, ManureNutrientsFollowTheMixTheTestAndTheSeason) {
    CManureStorage& storage = AddDairyStorage("Dairy Barn");
    testsupport::AddGroupProducing(storage, "Sows", "Sow and Litter", 100);
    struct Case {
        const char* season;
        std::array<double, 7> values;
    };
    const Case cases[] = {
        // N = 4 x 0.75 x 10 + 6 x coef x 10; organic N of 60 credited 0.12, 0.05, 0.02.
        {"Spring", {51.75, 60, 80, 7.2, 3, 1.2, 0}},
        {"Winter", {48.75, 60, 80, 3, 7.2, 3, 1.2}},
    };
    // Each season gets a fresh application, so nothing carries over from the previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.season);
        CManureApp app;
        app.SetOwner(testsupport::CurrentSeasonPlan());
        app.SetData("Dairy Barn", k24Hours, 10);
        app.CalcNPK(2006, c.season);
        const auto v = ManureValues(app);
        for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(v[i], c.values[i], 1e-9) << "value " << i;
    }
}

TEST_F(ApplicationsTest, ManureCalculationFailureKeepsThePreviousNutrients) {
    // SetProperties takes the id, method, amount, source name, applied N, P2O5 and K2O, then four
    // residuals, in the order ManureValues reads them back.
    CManureApp app;
    app.SetOwner(testsupport::CurrentSeasonPlan());
    app.SetProperties({3, k24Hours, 10, "Gone", 40, 50, 60, 1, 2, 3, 4});
    // The storage lookup fails before anything is written, so all seven stored values survive.
    EXPECT_EQ(MessageOf([&] { app.CalcNPK(2006, "Spring"); }), "Gone is not defined in the farm.");
    EXPECT_THAT(ManureValues(app), ElementsAre(40, 50, 60, 1, 2, 3, 4));

    // An application of no plan computes nothing either.
    app.SetOwner(nullptr);
    // With no owner there is no plan through which to reach the farm, so CalcNPK throws
    // RunTimeError and again keeps the values.
    EXPECT_THROW(app.CalcNPK(2006, "Spring"), RunTimeError);
    EXPECT_THAT(ManureValues(app), ElementsAre(40, 50, 60, 1, 2, 3, 4));
}

TEST_F(ApplicationsTest, ResidualForYearGivesOnlyTheStoredYears) {
    CManureApp manure;
    manure.SetOwner(testsupport::CurrentSeasonPlan());
    // Residuals 1 to 4 are set so that each year's expected result equals its year number.
    manure.SetProperties({1, k24Hours, 10, "Pit", 40, 50, 60, 1, 2, 3, 4});
    CBiosolidApp biosolid;
    biosolid.SetOwner(testsupport::CurrentSeasonPlan());
    // For a biosolid the last value is lime, not a fourth residual, so year 4 gives 0 for it.
    biosolid.SetProperties({1, k24Hours, 10, "Cake", 40, 50, 60, 1, 2, 3, 0.5});
    const struct {
        std::int32_t year;
        double manure;
        double biosolid;
    } cases[] = {{-1, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 0}, {5, 0, 0}};
    for (const auto& c : cases) {
        double residual = -1;
        manure.GetResidualForYear(c.year, residual);
        EXPECT_EQ(residual, c.manure) << "manure year " << c.year;
        residual = -1;
        biosolid.GetResidualForYear(c.year, residual);
        EXPECT_EQ(residual, c.biosolid) << "biosolid year " << c.year;
    }
}

TEST_F(ApplicationsTest, CluesShowAmountUnitLetterAndNameStart) {
    // "Pi" is shorter than the three characters a clue takes from a name, and "Lagoon" and "Ré"
    // are liquid sources.
    AddStorage("Dairy Barn");
    AddStorage("Lagoon", "Liquid Lagoon");
    AddStorage("Pi");
    AddBiosolid("Mill Creek");
    AddBiosolid("Ré", false, false);
    // A clue is the amount, a unit letter (t for tons, k for kgals) and the start of the name.
    // 12.5 stays 12.5 and 2.46 rounds to 2.5, while the whole amounts 3 and 0 end in a bare point.
    const struct {
        const char* source;
        double amount;
        const char* clue;
    } manures[] = {
        {"Dairy Barn", 12.5, "12.5tDai"}, {"Lagoon", 3, "3.kLag"}, {"Pi", 2.46, "2.5tPi"}, {"Dairy Barn", 0, "0.tDai"}};
    for (const auto& c : manures) {
        CManureApp app;
        app.SetOwner(testsupport::CurrentSeasonPlan());
        app.SetData(c.source, k24Hours, c.amount);
        EXPECT_EQ(app.BuildClue(), c.clue);
    }
    // Biosolid clues take the same form: the liquid "Ré" gives k, and 1.25 rounds to 1.3.
    const struct {
        const char* source;
        double amount;
        const char* clue;
    } biosolids[] = {{"Mill Creek", 4, "4.tMil"}, {"Ré", 1.25, "1.3kRé"}};
    for (const auto& c : biosolids) {
        CBiosolidApp app;
        app.SetOwner(testsupport::CurrentSeasonPlan());
        app.SetAppData(c.source, k24Hours, c.amount);
        EXPECT_EQ(app.BuildClue(), c.clue);
    }

    CManureApp missing;
    missing.SetOwner(testsupport::CurrentSeasonPlan());
    missing.SetData("Gone", k24Hours, 1);
    // An unknown source makes BuildClue fail with the farm lookup message.
    EXPECT_EQ(MessageOf([&] { missing.BuildClue(); }), "Gone is not defined in the farm.");
}

TEST_F(ApplicationsTest, UnitsAndAppDataComeFromTheNamedSource) {
    AddStorage("Lagoon", "Liquid Lagoon");
    AddBiosolid("Cake");
    CManureApp manure;
    manure.SetOwner(testsupport::CurrentSeasonPlan());
    manure.SetData("Lagoon", "Injection", 3);
    // SetId supplies the id that GetAppData returns. The biosolid below never gets one, so it
    // reports -1.
    manure.SetId(7);
    std::string name, method, units;
    double amount = 0;
    std::int32_t id = 0;
    manure.GetAppData(name, method, amount, units, id);
    EXPECT_EQ(name, "Lagoon");
    EXPECT_EQ(method, "Injection");
    EXPECT_EQ(amount, 3);
    // Units come from the source: a Liquid Lagoon storage gives kgals and a solid biosolid gives
    // tons.
    EXPECT_EQ(units, "kgals");
    EXPECT_EQ(id, 7);
    EXPECT_EQ(manure.GetUnits(), "kgals");

    CBiosolidApp biosolid;
    biosolid.SetOwner(testsupport::CurrentSeasonPlan());
    biosolid.SetAppData("Cake", "Injection", 4);
    biosolid.GetAppData(name, method, amount, units, id);
    EXPECT_EQ(units, "tons");
    EXPECT_EQ(id, -1);
    EXPECT_EQ(biosolid.GetUnits(), "tons");

    CManureApp gone;
    gone.SetOwner(testsupport::CurrentSeasonPlan());
    gone.SetData("Gone", "Injection", 1);
    // A missing manure storage and a missing biosolid are reported in different words. Biosolid
    // GetAppData uses yet another message.
    EXPECT_EQ(MessageOf([&] { gone.GetUnits(); }), "There is no manure storage called Gone");
    CBiosolidApp goneBio;
    goneBio.SetOwner(testsupport::CurrentSeasonPlan());
    goneBio.SetAppData("Gone", "Injection", 1);
    EXPECT_EQ(MessageOf([&] { goneBio.GetUnits(); }), "There is no biosolid called Gone");
    EXPECT_EQ(MessageOf([&] { goneBio.GetAppData(name, method, amount, units, id); }),
              "Gone is not defined for this farm.");
}

TEST_F(ApplicationsTest, ManureRunoffTermWritesNineLogLines) {
    AddDairyStorage("Dairy Barn");
    CManureApp app;
    app.SetOwner(testsupport::CurrentSeasonPlan());
    app.SetProperties({1, k24Hours, 10, "Dairy Barn", 0, 50, 0, 0, 0, 0, 0});
    CMemLog log;
    log.Init(100);
    // 0.437 x 50 P2O5 x PSC 0.2 x MAF 0.1 = 0.437, as the last log line spells out.
    EXPECT_NEAR(app.CalcAFDRPF(log), 0.437, 1e-12);
    // The nine lines are a blank line, a heading, then the source, method, P2O5, factors and
    // result.
    ASSERT_EQ(log.GetNumLines(), 9);
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < log.GetNumLines(); ++i) lines.push_back(log.GetLine(i));
    EXPECT_THAT(lines, ElementsAre("", "MANURE APPLICATION", "Manure: Dairy Barn", "Method: " + std::string(k24Hours),
                                   "Applied P2O5: 50", "Method of Application Factor from Table 11(MAF) = 0.1",
                                   "fertilizer type = Dairy of Beef", "P Source Coef from Table 10 (PSC) = 0.2",
                                   "AFDRPF = 0.437 * applied P2O5 * PSC  * MAF = 0.437"));

    CManureApp none;
    none.SetOwner(testsupport::CurrentSeasonPlan());
    none.SetProperties({1, k24Hours, 10, "Dairy Barn", 0, 0, 0, 0, 0, 0, 0});
    // With no applied P2O5 the term is 0.
    EXPECT_EQ(none.CalcAFDRPF(log), 0);

    CManureApp badMethod;
    badMethod.SetOwner(testsupport::CurrentSeasonPlan());
    badMethod.SetProperties({1, "Sprayed", 10, "Dairy Barn", 0, 50, 0, 0, 0, 0, 0});
    // An unknown method fails when the method factor is looked up.
    EXPECT_THAT(MessageOf([&] { badMethod.CalcAFDRPF(log); }), HasSubstr("Sprayed is unrecognized application method"));
}

TEST_F(ApplicationsTest, ManureRecordRoundTripsWithItsNotes) {
    CManureApp app;
    app.SetOwner(testsupport::CurrentSeasonPlan());
    app.SetProperties({7, k24Hours, 12.5, "Dairy Barn", 51.75, 60, 80, 7.2, 3, 1.2, 0.5});
    app.AddNote("Timing", "Spread before rain");
    app.AddNote("Rate", "Check the spreader");
    const std::string first = Save(app, "first.txt");
    const auto lines = testsupport::ReadCrlfLines(first);
    // 16 lines cover the banner, the fields and numNotes. Each note adds six: three header lines,
    // then version, name and text.
    ASSERT_EQ(lines.size(), 16u + 2 * 6);
    EXPECT_EQ(lines[0], std::string(34, '#'));
    EXPECT_EQ(lines[1], "# Manure application record");
    EXPECT_EQ(lines[3], "version: 1");
    EXPECT_EQ(lines[4], "appId: 7");
    EXPECT_EQ(lines[6], "amount: 12.5");
    EXPECT_EQ(lines[7], "storageName: Dairy Barn");
    EXPECT_EQ(lines[8], "appliedN: 51.75");
    EXPECT_EQ(lines[13], "Y3ResidalN: 1.2");
    EXPECT_EQ(lines[14], "Y4ResidualN: 0.5");
    EXPECT_EQ(lines[15], "numNotes: 2");
    EXPECT_EQ(lines[17], "# Note Record");

    CManureApp read;
    read.SetOwner(testsupport::CurrentSeasonPlan());
    // The note added before loading is gone afterwards, because loading replaces the note list
    // rather than appending to it.
    read.AddNote("Old", "replaced on reading");
    LoadRecord(read, first);
    EXPECT_EQ(read.GetAppId(), 7);
    EXPECT_EQ(read.GetManureName(), "Dairy Barn");
    EXPECT_EQ(read.GetAppMethod(), k24Hours);
    EXPECT_THAT(ManureValues(read), ElementsAre(51.75, 60, 80, 7.2, 3, 1.2, 0.5));
    EXPECT_THAT(NoteNames(read), ElementsAre("Timing", "Rate"));
    // Saving what was read gives the same bytes, so every field, note and line ending survives the
    // round trip.
    EXPECT_EQ(testsupport::ReadFileBytes(Save(read, "second.txt")), testsupport::ReadFileBytes(first));
}

TEST_F(ApplicationsTest, DamagedApplicationRecordsFailWithTheirSentences) {
    const std::string path = m_dir.File("damaged.txt");
    // A non-numeric amount fails the read with the record's name and the conversion error.
    WriteCrlfLines(path, {"version: 1", "appId: 1", "appMethod: Injection", "amount: lots"});
    CManureApp manure;
    manure.SetOwner(testsupport::CurrentSeasonPlan());
    EXPECT_EQ(MessageOf([&] { LoadRecord(manure, path); }),
              "Failed reading a manure application record: Type mismatch");

    // The lines after "numNotes: 2" run out before two notes are read, and the failing data line
    // is empty.
    WriteCrlfLines(path, {"version: 1", "appId: 1", "appMethod: Banded", "amtN: 1", "amtP: 2", "amtK: 3", "numNotes: 2",
                          "version: 1", "Note Name: a", "Note Text: b"});
    CComFertilizerApp commercial;
    commercial.AddNote("Kept", "until a whole record is read");
    EXPECT_EQ(MessageOf([&] { LoadRecord(commercial, path); }), "Found no field delimeter in data line: ");
    // The earlier note remains, so a failed load leaves the note list unchanged.
    EXPECT_THAT(NoteNames(commercial), ElementsAre("Kept"));

    // The lime flag must be numeric, so "maybe" is a type mismatch.
    WriteCrlfLines(path, {"version: 1", "appId: 1", "amount: 2", "fromBiosolid: maybe"});
    CLimeApp lime;
    EXPECT_EQ(MessageOf([&] { LoadRecord(lime, path); }), "Failed reading a lime application record: Type mismatch");
}

// ---- Biosolid applications ----------------------------------------------------

TEST_F(ApplicationsTest, BiosolidNutrientsResidualsAndLime) {
    AddBiosolid("Cake");
    CBiosolidApp app;
    app.SetOwner(testsupport::CurrentSeasonPlan());
    // 4 tons at 25 % solids is 1 dry ton, the basis of the nutrient comment below.
    app.SetAppData("Cake", "Injection", 4);
    app.CalcNPK();
    double n = 0, p2o5 = 0, k2o = 0, r1 = 0, r2 = 0, r3 = 0;
    app.GetAppliedNPK(n, p2o5, k2o);
    app.GetNValues(n, r1, r2, r3);
    // 1 dry ton: NH4 10000 x 0.95, NO3 1000 and organic 30000 x 0.3, each x 0.002.
    EXPECT_NEAR(n, 39, 1e-9);
    // P2O5 and K2O are their ppm x 0.002 per dry ton: 20000 gives 40 and 5000 gives 10.
    EXPECT_NEAR(p2o5, 40, 1e-9);
    EXPECT_NEAR(k2o, 10, 1e-9);
    // The residuals take the organic N, 30000 x 0.002 = 60, at 0.1, 0.05 and 0.03, giving 6, 3 and
    // 1.8.
    EXPECT_NEAR(r1, 6, 1e-9);
    EXPECT_NEAR(r2, 3, 1e-9);
    EXPECT_NEAR(r3, 1.8, 1e-9);
    // Lime is the dry tons times the 40 % CCE: 1 x 0.4.
    EXPECT_NEAR(app.GetAppliedLime(), 0.4, 1e-12);

    Farm().UpdateBiosolid(
        {"Cake", "Aerobic Digestion", true, 40000, 10000, 1000, 20000, 5000, 25, 7, 0, false, 0, false});
    app.CalcNPK();
    EXPECT_EQ(app.GetAppliedLime(), 0);
}

TEST_F(ApplicationsTest, BiosolidCalculationFailuresKeepTheStoredValues) {
    CBiosolidApp app;
    app.SetOwner(testsupport::CurrentSeasonPlan());
    // The stored values 1 to 7 are N, P2O5, K2O, three residuals and lime. Each failure below must
    // leave all of them in place.
    app.SetProperties({2, "Injection", 4, "Gone", 1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(MessageOf([&] { app.CalcNPK(); }), "There is no biosolid named Gone");
    // This biosolid is found, but "Sun Dried" has no mineralization coefficient, so the failure
    // comes from the coefficient lookup.
    Farm().AddBiosolid({"Odd", "Sun Dried", true, 40000, 10000, 1000, 20000, 5000, 25, 7, 40, false, 0, false});
    CBiosolidApp odd;
    odd.SetOwner(testsupport::CurrentSeasonPlan());
    odd.SetProperties({2, "Injection", 4, "Odd", 1, 2, 3, 4, 5, 6, 7});
    EXPECT_THAT(MessageOf([&] { odd.CalcNPK(); }), HasSubstr("There is no mineralization coefficient"));
    for (const CBiosolidApp* a : {&app, &odd}) {
        double n = 0, p = 0, k = 0, r1 = 0, r2 = 0, r3 = 0;
        a->GetAppliedNPK(n, p, k);
        a->GetNValues(n, r1, r2, r3);
        EXPECT_THAT((std::vector<double>{n, p, k, r1, r2, r3, a->GetAppliedLime()}), ElementsAre(1, 2, 3, 4, 5, 6, 7));
    }
}

TEST_F(ApplicationsTest, BiosolidRunoffTermUsesTheBprCoefficient) {
    AddBiosolid("BPR Cake", true);
    AddBiosolid("Plain Cake", false);
    // The BPR flag picks the P source coefficient, 0.2 with it and 0.1 without. For the BPR cake
    // the term is 40 x 0.437 x 0.2 x 0.05 = 0.1748.
    const struct {
        const char* name;
        double coef;
    } cases[] = {{"BPR Cake", 0.2}, {"Plain Cake", 0.1}};
    for (const auto& c : cases) {
        CBiosolidApp app;
        app.SetOwner(testsupport::CurrentSeasonPlan());
        app.SetProperties({1, "Injection", 4, c.name, 0, 40, 0, 0, 0, 0, 0});
        EXPECT_DOUBLE_EQ(app.GetPSourceCoef(), c.coef) << c.name;
        EXPECT_NEAR(app.CalcAFDRPF(), 40 * 0.437 * c.coef * 0.05, 1e-12) << c.name;
    }
    CBiosolidApp gone;
    gone.SetOwner(testsupport::CurrentSeasonPlan());
    gone.SetAppData("Gone", "Injection", 1);
    EXPECT_EQ(MessageOf([&] { gone.CalcAFDRPF(); }), "Gone is not defined for this farm.");
}

TEST_F(ApplicationsTest, BiosolidRecordsOfBothVersions) {
    CBiosolidApp app;
    app.SetOwner(testsupport::CurrentSeasonPlan());
    app.SetProperties({4, "Injection", 4, "Cake", 39, 40, 10, 6, 3, 1.8, 0.4});
    app.AddNote("Haul", "Two loads");
    const std::string path = Save(app, "bio.txt");
    const auto lines = testsupport::ReadCrlfLines(path);
    // 16 lines plus six for the one note. Biosolid records are written as version 2, which carries
    // a year-3 residual.
    ASSERT_EQ(lines.size(), 16u + 6);
    EXPECT_EQ(lines[0], std::string(32, '#'));
    EXPECT_EQ(lines[1], "# Biosolid Application Record");
    EXPECT_EQ(lines[3], "version: 2");
    EXPECT_EQ(lines[8], "AppliedN: 39");
    EXPECT_EQ(lines[13], "Y3ResN: 1.8");
    EXPECT_EQ(lines[14], "appliedLime: 0.4");
    EXPECT_EQ(lines[15], "numNotes: 1");
    CBiosolidApp read;
    read.SetOwner(testsupport::CurrentSeasonPlan());
    LoadRecord(read, path);
    EXPECT_EQ(testsupport::ReadFileBytes(Save(read, "bio2.txt")), testsupport::ReadFileBytes(path));

    // Version 1 has no year-3 line; an older method name takes its current name.
    WriteCrlfLines(path, {"version: 1", "appId: 5", "appMethod: Irrigation w/o incorporation", "amount: 3",
                          "biosolidName: Cake", "AppliedN: 9", "AppliedP: 8", "AppliedK: 7", "Y1ResN: 6", "Y2ResN: 5",
                          "appliedLime: 0.25", "numNotes: 1", std::string(28, '#'), "# Note Record",
                          std::string(28, '#'), "version: 1", "Note Name: Haul", "Note Text: One load"});
    CBiosolidApp old;
    old.SetOwner(testsupport::CurrentSeasonPlan());
    LoadRecord(old, path);
    double n = 0, r1 = 0, r2 = 0, r3 = -1;
    old.GetNValues(n, r1, r2, r3);
    EXPECT_EQ(n, 9);
    EXPECT_EQ(r1, 6);
    EXPECT_EQ(r2, 5);
    // A version 1 record has no year-3 line, so that residual reads as 0 rather than keeping -1.
    EXPECT_EQ(r3, 0);
    EXPECT_EQ(old.GetAppliedLime(), 0.25);
    EXPECT_EQ(old.GetAppMethod(), "Incorporated after 7 days or no incorporation");
    EXPECT_THAT(NoteNames(old), ElementsAre("Haul"));
    const auto rewritten = testsupport::ReadCrlfLines(Save(old, "old.txt"));
    // The old method name is converted on reading, so saving writes only the current name.
    EXPECT_EQ(rewritten[5], "appMethod: Incorporated after 7 days or no incorporation");
}

TEST_F(ApplicationsTest, OlderBiosolidMethodNames) {
    const struct {
        const char* read;
        const char* held;
    } cases[] = {
        {"Broadcast w/ incorporation immediate", "Incorporated within 24 hours"},
        {"Incorporated after 2 days", "Incorporated within 1-7 days"},
        {"Incorporated after 4 days", "Incorporated within 1-7 days"},
        {"Irrigation w/o incorporation", "Incorporated after 7 days or no incorporation"},
        {"irrigation w/o incorporation", "irrigation w/o incorporation"},
        {"Injection", "Injection"},
    };
    // Only the exact older spellings are mapped. The lowercase irrigation variant and current
    // names pass through unchanged.
    for (const auto& c : cases) EXPECT_EQ(CBiosolidApp::ConvertOldAppMethod(c.read), c.held) << c.read;
}

TEST_F(ApplicationsTest, ClonesShareNothingAndKeepTheId) {
    CManureApp manure;
    manure.SetOwner(testsupport::CurrentSeasonPlan());
    manure.SetProperties({7, k24Hours, 10, "Pit", 1, 2, 3, 4, 5, 6, 7});
    manure.AddNote("A", "a");
    // The clone keeps the id, values and notes, but its note edits and additions do not reach the
    // original.
    auto manureCopy = manure.Clone();
    manureCopy->SetNoteText("A", "changed");
    manureCopy->AddNote("B", "b");
    EXPECT_EQ(manureCopy->GetAppId(), 7);
    EXPECT_THAT(ManureValues(*manureCopy), ElementsAre(1, 2, 3, 4, 5, 6, 7));
    EXPECT_THAT(NoteNames(manure), ElementsAre("A"));
    EXPECT_EQ(manure.GetNotes()[0]->GetText(), "a");

    CBiosolidApp biosolid;
    biosolid.SetOwner(testsupport::CurrentSeasonPlan());
    biosolid.SetProperties({8, k24Hours, 4, "Cake", 1, 2, 3, 4, 5, 6, 0.5});
    biosolid.AddNote("A", "a");
    auto biosolidCopy = biosolid.Clone();
    biosolidCopy->RemoveNote("A");
    EXPECT_EQ(biosolidCopy->GetAppId(), 8);
    EXPECT_EQ(biosolidCopy->GetAppliedLime(), 0.5);
    EXPECT_THAT(NoteNames(biosolid), ElementsAre("A"));

    CComFertilizerApp commercial;
    // Commercial SetProperties takes the id, method, N, P and K as separate arguments.
    commercial.SetProperties(9, "Banded", 30, 20, 10);
    commercial.AddNote("A", "a");
    auto commercialCopy = commercial.Clone();
    // SetData changes the method and amounts but not the id, which the copy keeps at 9.
    commercialCopy->SetData("Topdress", 1, 1, 1);
    commercialCopy->RemoveNote("A");
    std::string method;
    double n = 0, p = 0, k = 0;
    std::int32_t id = 0;
    commercial.GetData(method, n, p, k, id);
    EXPECT_EQ(method, "Banded");
    EXPECT_EQ(n, 30);
    EXPECT_EQ(id, 9);
    EXPECT_THAT(NoteNames(commercial), ElementsAre("A"));
    EXPECT_EQ(commercialCopy->GetAppId(), 9);
}

// ---- Commercial fertilizer and lime -------------------------------------------

TEST_F(ApplicationsTest, CommercialMethodAbbreviations) {
    const struct {
        const char* method;
        const char* abbrev;
    } cases[] = {{"Broadcast", "br"}, {"Banded", "ba"}, {"Topdress", "td"}, {"Sidedress", "sd"}};
    for (const auto& c : cases) {
        // The mapping is case-sensitive in both directions, so "broadcast" and "BR" are refused.
        EXPECT_EQ(Globals::AbbreviateComMethod(c.method), c.abbrev);
        EXPECT_EQ(Globals::UnAbbreviateComMethod(c.abbrev), c.method);
    }
    EXPECT_EQ(MessageOf([] { Globals::AbbreviateComMethod("broadcast"); }),
              "broadcast is not a valid commercial application method");
    EXPECT_EQ(MessageOf([] { Globals::UnAbbreviateComMethod("broadcast"); }),
              "broadcast is not a valid commercial application method abbreviation.");
    EXPECT_EQ(MessageOf([] { Globals::UnAbbreviateComMethod("BR"); }),
              "BR is not a valid commercial application method abbreviation.");
}

TEST_F(ApplicationsTest, CommercialRunoffTermIgnoresTheMethod) {
    for (const char* method : {"Banded", "Broadcast", "Sidedress", "Topdress", ""}) {
        CComFertilizerApp app;
        // Only P2O5 is set, to 100. The term is 100 x 0.437 x 0.05 = 2.185 for every method, the
        // empty one included.
        app.SetData(method, 0, 100, 0);
        EXPECT_NEAR(app.CalcAFDRPF(), 2.185, 1e-12) << method;
    }
    CComFertilizerApp none;
    double n = -1, p = -1, k = -1;
    // A new commercial application reports zero N, P and K and id -1.
    none.GetAppliedNPK(n, p, k);
    EXPECT_THAT((std::vector<double>{n, p, k}), ElementsAre(0, 0, 0));
    EXPECT_EQ(none.GetAppId(), -1);
}

TEST_F(ApplicationsTest, CommercialRecordRoundTrips) {
    CComFertilizerApp app;
    app.SetProperties(3, "Sidedress", 45.6, 0, 120);
    app.AddNote("N", "split");
    const std::string path = Save(app, "com.txt");
    const auto lines = testsupport::ReadCrlfLines(path);
    // 10 record lines plus six for the one note.
    ASSERT_EQ(lines.size(), 10u + 6);
    EXPECT_EQ(lines[0], std::string(34, '#'));
    EXPECT_EQ(lines[1], "# Commercial application record");
    EXPECT_EQ(lines[5], "appMethod: Sidedress");
    EXPECT_EQ(lines[6], "amtN: 45.6");
    EXPECT_EQ(lines[9], "numNotes: 1");
    CComFertilizerApp read;
    LoadRecord(read, path);
    std::string method;
    double n = 0, p = 0, k = 0;
    std::int32_t id = 0;
    read.GetData(method, n, p, k, id);
    EXPECT_EQ(method, "Sidedress");
    EXPECT_THAT((std::vector<double>{n, p, k}), ElementsAre(45.6, 0, 120));
    EXPECT_EQ(id, 3);
    EXPECT_THAT(NoteNames(read), ElementsAre("N"));
}

TEST_F(ApplicationsTest, LimeApplications) {
    CLimeApp fresh;
    std::int32_t id = 0;
    double amount = -1;
    bool fromBiosolid = true;
    // A fresh lime application, read here through Clone, has id -1, amount 0 and the biosolid flag
    // off.
    fresh.Clone()->GetData(id, amount, fromBiosolid);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(amount, 0);
    EXPECT_FALSE(fromBiosolid);

    CLimeApp lime;
    lime.SetData(1.5, true);
    lime.SetId(4);
    const std::string path = Save(lime, "lime.txt");
    // true is written as -1 and read back as true.
    EXPECT_THAT(testsupport::ReadCrlfLines(path),
                ElementsAre(std::string(32, '#'), "# Lime application record", std::string(32, '#'), "version: 1",
                            "appId: 4", "amount: 1.5", "fromBiosolid: -1"));
    CLimeApp read;
    LoadRecord(read, path);
    read.GetData(id, amount, fromBiosolid);
    EXPECT_EQ(id, 4);
    EXPECT_EQ(amount, 1.5);
    EXPECT_TRUE(fromBiosolid);

    // 0 reads as false, and the negative amount is accepted as it stands.
    WriteCrlfLines(path, {"version: 1", "appId: 2", "amount: -0.5", "fromBiosolid: 0"});
    LoadRecord(read, path);
    read.GetData(id, amount, fromBiosolid);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(amount, -0.5);
    EXPECT_FALSE(fromBiosolid);
}
