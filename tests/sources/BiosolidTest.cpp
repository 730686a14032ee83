/*
 * Tests of biosolid sources and historical biosolid applications. A fixture builds one
 * aerobic-digestion biosolid with fixed nutrient contents and a chosen solids percent, CCE and BPR
 * flag. The tests cover wet and dry conversions and their failures, nutrient and lime results,
 * copies, and the reading and writing of records of both versions. The historical tests check the
 * residual N credit by year and the failure of that credit, which is also written to the log.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/RecordFiles.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "sources/Biosolid.h"
#include "sources/HistBioApp.h"

#include <gmock/gmock.h>

#include <functional>

using Globals::g_logFile;
using testing::ElementsAre;
using testing::HasSubstr;
using testsupport::LoadRecord;
using testsupport::MessageOf;
using testsupport::WriteCrlfLines;

namespace {

class BiosolidTest : public testsupport::ModelTest {
protected:
    // An "Aerobic Digestion" biosolid at pH 7 with TKN 40000, NH4 10000, NO3
    // 1000, P2O5 20000 and K2O 5000 ppm.
    static std::unique_ptr<CBiosolid> Biosolid(bool solid, double percentSolid, double percentCCE = 0,
                                               bool bpr = false) {
        // The two values after percentCCE are limited, set true, and an annual available amount of
        // 250, as GetData shows.
        auto biosolid = std::make_unique<CBiosolid>();
        biosolid->SetData({"Cake", "Aerobic Digestion", solid, 40000, 10000, 1000, 20000, 5000, percentSolid, 7,
                           percentCCE, true, 250, bpr});
        return biosolid;
    }
    template <class T>
    std::string Save(const T& object, const std::string& name) {
        return testsupport::SaveRecord(object, m_dir.File(name));
    }
};

}  // namespace

TEST_F(BiosolidTest, WetAndDryAmountsConvertBothWays) {
    // Liquid amounts are kgals, and 1 kgal at 20 % solids is 0.834 dry tons. Solid tons scale by
    // the solids fraction, 2 x 0.25 = 0.5, so 100 % solids leaves tons unchanged. Each case is
    // checked in both directions.
    const struct {
        bool solid;
        double percentSolid;
        double wet;
        double dry;
        const char* units;
    } cases[] = {
        {false, 20, 1, 0.834, "kgals"},
        {true, 25, 2, 0.5, "tons"},
        {true, 100, 3, 3, "tons"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percentSolid);
        auto biosolid = Biosolid(c.solid, c.percentSolid);
        EXPECT_EQ(biosolid->GetUnits(), c.units);
        EXPECT_NEAR(biosolid->ConvertWetAmountToDryTons(c.wet), c.dry, 1e-12);
        EXPECT_NEAR(biosolid->ConvertDryTonsToWetAmount(c.dry), c.wet, 1e-12);
    }
}

TEST_F(BiosolidTest, NoSolidsCannotBeConvertedFromDryTons) {
    for (const bool solid : {true, false}) {
        auto biosolid = Biosolid(solid, 0);
        // Wet to dry with no solids gives 0, but dry to wet divides by the solids fraction and
        // fails.
        EXPECT_EQ(biosolid->ConvertWetAmountToDryTons(5), 0);
        EXPECT_EQ(MessageOf([&] { biosolid->ConvertDryTonsToWetAmount(1); }),
                  "There was a problem converting dry to wet biosolid amounts: Division by zero");
    }
    auto huge = Biosolid(true, 1e-320);
    // A tiny solids percent with a huge dry amount makes the division overflow, and the message
    // names the overflow.
    EXPECT_EQ(MessageOf([&] { huge->ConvertDryTonsToWetAmount(1e300); }),
              "There was a problem converting dry to wet biosolid amounts: Overflow");
    auto wide = Biosolid(false, 100);
    // An overflow in the wet-to-dry direction is reported with its own message.
    EXPECT_EQ(MessageOf([&] { wide->ConvertWetAmountToDryTons(1e308); }),
              "Failed converting a wet amount to dry tons: Overflow");
}

TEST_F(BiosolidTest, DataKeepsItsTwoOrdersAndTheFlags) {
    auto biosolid = Biosolid(true, 25, 40, true);
    const BiosolidData d = biosolid->GetData();
    EXPECT_EQ(d.no3, 1000);
    EXPECT_EQ(d.nh4mN, 10000);
    EXPECT_THAT((std::vector<double>{d.tkn, d.p2o5, d.k2o, d.percentSolid, d.pH, d.percentCCE, d.annualAvailAmount}),
                ElementsAre(40000, 20000, 5000, 25, 7, 40, 250));
    EXPECT_TRUE(d.solid && d.limited && d.bpr);
    EXPECT_TRUE(biosolid->IsLimited());
    EXPECT_EQ(biosolid->GetAnnualAvailAmount(), 250);
    // The BPR flag picks the P index fertilizer type.
    EXPECT_EQ(biosolid->GetPIFertilizerType(), PIndex::kFertBPRBiosolid);
    EXPECT_EQ(Biosolid(true, 25)->GetPIFertilizerType(), PIndex::kFertNonBPRBiosolid);
}

TEST_F(BiosolidTest, NutrientsAndLimeOfAnAmount) {
    auto biosolid = Biosolid(true, 25, 40);
    double n = 0, p2o5 = 0, k2o = 0;
    // 4 tons at 25 % solids is one dry ton, giving the same 39, 40 and 10 as the application
    // tests.
    biosolid->CalcAppliedNPK("Winter", "Injection", 4, n, p2o5, k2o);
    EXPECT_NEAR(n, 39, 1e-9);
    EXPECT_NEAR(p2o5, 40, 1e-9);
    EXPECT_NEAR(k2o, 10, 1e-9);
    // 2 tons are 0.5 dry tons, and 40 % CCE gives 0.2. Zero CCE gives no lime.
    EXPECT_NEAR(biosolid->CalcEquivalentLime(2), 0.2, 1e-12);
    EXPECT_EQ(Biosolid(true, 25, 0)->CalcEquivalentLime(2), 0);

    n = -1;
    // The unknown method fails on the ammonium coefficient lookup before any output is written, so
    // n keeps its -1.
    EXPECT_THAT(MessageOf([&] { biosolid->CalcAppliedNPK("Spring", "Sprayed", 4, n, p2o5, k2o); }),
                HasSubstr("There is no biosolid ammonium coefficient in the manures database"));
    EXPECT_EQ(n, -1);
}

TEST_F(BiosolidTest, CopiesAreEqualAndIndependent) {
    auto biosolid = Biosolid(false, 20, 10, true);
    std::vector<std::unique_ptr<CBiosolid>> copies;
    copies.push_back(biosolid->Clone());
    // Clone and MakeCopy are each checked: the copy saves to the same bytes as the original, and
    // changing the copy leaves the original's name.
    copies.push_back(biosolid->MakeCopy());
    for (auto& copy : copies) {
        const std::string original = Save(*biosolid, "original.txt");
        const std::string copied = Save(*copy, "copy.txt");
        EXPECT_EQ(testsupport::ReadFileBytes(copied), testsupport::ReadFileBytes(original));
        copy->SetData({"Other", "Composted", true, 1, 1, 1, 1, 1, 1, 1, 1, false, 1, false});
        EXPECT_EQ(biosolid->GetName(), "Cake");
    }
}

TEST_F(BiosolidTest, RecordRoundTripsAndOlderRecordsHaveNoBpr) {
    // A liquid biosolid with a fractional solids percent, so the record shows "solid: False" and
    // 20.5.
    auto biosolid = Biosolid(false, 20.5, 10, true);
    const std::string path = Save(*biosolid, "bio.txt");
    EXPECT_THAT(testsupport::ReadCrlfLines(path),
                ElementsAre(std::string(28, '#'), "# Biosolid Record", std::string(28, '#'), "Version: 2",
                            "BiosolidName: Cake", "BiosolidType: Aerobic Digestion", "solid: False", "TKN: 40000",
                            "NH4mN: 10000", "NO3: 1000", "P2O5: 20000", "K2O: 5000", "percentSolid: 20.5", "pH: 7",
                            "percentCCE: 10", "limited: True", "AnnualAvailAmount: 250", "BPR: True"));
    CBiosolid read;
    LoadRecord(read, path);
    // Booleans here are written True and False, unlike the -1 and 0 of lime records.
    EXPECT_EQ(testsupport::ReadFileBytes(Save(read, "again.txt")), testsupport::ReadFileBytes(path));

    // Version 1: no BPR line; blanks around values are dropped.
    WriteCrlfLines(path, {"Version: 1", "BiosolidName:   Mill Cake  ", "BiosolidType: Composted ", "solid: True",
                          "TKN: 1", "NH4mN: 2", "NO3: 3", "P2O5: 4", "K2O: 5", "percentSolid: 6", "pH: 7",
                          "percentCCE: 8", "limited: False", "AnnualAvailAmount: 9", "NextRecord: here"});
    CBiosolid old;
    // Reading through the open file shows that LoadFromText stops after AnnualAvailAmount for
    // version 1, leaving the next record's value unread.
    testsupport::ReadTextFile(path, [&](Globals::FileNumber f) {
        old.LoadFromText(f);
        EXPECT_EQ(Globals::NextTextFileVal(f), "here");
    });
    // The name and type are trimmed, and with no BPR line the biosolid is non-BPR.
    EXPECT_EQ(old.GetName(), "Mill Cake");
    EXPECT_EQ(old.GetUnits(), "tons");
    EXPECT_EQ(old.GetPIFertilizerType(), PIndex::kFertNonBPRBiosolid);

    WriteCrlfLines(path, {"Version: 2", "BiosolidName: X", "BiosolidType: Composted", "solid: sometimes"});
    // A boolean that is neither True nor False fails the load.
    EXPECT_EQ(MessageOf([&] { LoadRecord(old, path); }), "Failed loading a biosolid from file: Type mismatch");
}

// ---- Historical biosolid applications -------------------------------------------

TEST_F(BiosolidTest, HistoricalCreditsOnlyInTheThreeYearsAfter) {
    CHistBioApp app;
    // With 2 dry tons, (5000 - 1000) x 0.002 x 2 = 16 of organic N is credited at 1.6, 0.8 and
    // 0.48 in years 1 to 3.
    app.SetData(2004, "Fall", 2, 5000, 1000, 300, "Aerobic Digestion");
    // (TKN - NH4) x m(year) x 0.002 x dry tons, m = 0.1, 0.05, 0.03.
    const struct {
        std::int32_t year;
        double credit;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1.6}, {2, 0.8}, {3, 0.48}, {4, 0}, {10, 0}};
    for (const auto& c : cases) {
        double credit = -1;
        app.CalcResidNitrogenCredit(c.year, credit);
        EXPECT_NEAR(credit, c.credit, 1e-12) << "year " << c.year;
    }

    CHistBioApp nothing;
    nothing.SetData(2004, "Fall", 0, 5000, 1000, 300, "Aerobic Digestion");
    double credit = -1;
    nothing.CalcResidNitrogenCredit(2, credit);
    // No dry tons gives no credit.
    EXPECT_EQ(credit, 0);
}

TEST_F(BiosolidTest, HistoricalCreditNeedsTheDigestionType) {
    CHistBioApp app;
    app.SetData(2004, "Fall", 0, 5000, 1000, 300, "Sun Dried");
    double credit = -1;
    // Year 4 returns 0 without reading a coefficient, so "Sun Dried" succeeds there.
    app.CalcResidNitrogenCredit(4, credit);
    EXPECT_EQ(credit, 0) << "no coefficient is read outside years 1 to 3";
    credit = -1;
    EXPECT_EQ(MessageOf([&] { app.CalcResidNitrogenCredit(1, credit); }),
              "There is no mineralization coefficient in the manures database for Sun Dried year 1");
    // The failure leaves credit at -1 and logs the error together with the years since
    // application.
    EXPECT_EQ(credit, -1);
    const auto log = LogLines();
    EXPECT_THAT(log, testing::Contains("CHistBioApp.CalcResidNitrogenCredit error = Failed N residuals for "
                                       "historical biosolid application"));
    EXPECT_THAT(log, testing::Contains("yearsSinceApp = 1"));
}

TEST_F(BiosolidTest, HistoricalRecordRoundTrips) {
    CHistBioApp app;
    app.SetData(2005, "Spring", 1.25, 5000, 1000, 300, "Lime Stabilized");
    const std::string path = Save(app, "hist.txt");
    EXPECT_THAT(testsupport::ReadCrlfLines(path),
                ElementsAre(std::string(34, '#'), "# Historical Biosolid App Record", std::string(34, '#'),
                            "version: 1", "year: 2005", "season: Spring", "dryTonsPerAcre: 1.25",
                            "digestionType: Lime Stabilized", "TKN: 5000", "NH4mN: 1000", "NO3: 300"));
    CHistBioApp read;
    LoadRecord(read, path);
    auto copy = read.Clone();
    std::int32_t year = 0;
    std::string season, type;
    double dry = 0, tkn = 0, nh4 = 0, no3 = 0;
    copy->GetData(year, season, dry, tkn, nh4, no3, type);
    EXPECT_EQ(year, 2005);
    EXPECT_EQ(season, "Spring");
    EXPECT_THAT((std::vector<double>{dry, tkn, nh4, no3}), ElementsAre(1.25, 5000, 1000, 300));
    EXPECT_EQ(type, "Lime Stabilized");

    // The unknown version 9 is still read, and the season's surrounding blanks are dropped.
    WriteCrlfLines(path, {"version: 9", "year: 2003", "season:  Winter ", "dryTonsPerAcre: 2",
                          "digestionType: Composted", "TKN: 1", "NH4mN: 2", "NO3: 3"});
    LoadRecord(read, path);
    read.GetDate(year, season);
    EXPECT_EQ(year, 2003);
    EXPECT_EQ(season, "Winter");

    // A year with trailing characters is a type mismatch.
    WriteCrlfLines(path, {"version: 1", "year: 2003.5x"});
    EXPECT_EQ(MessageOf([&] { LoadRecord(read, path); }),
              "Failed loading a historical biosolid application from file: Type mismatch");
}
