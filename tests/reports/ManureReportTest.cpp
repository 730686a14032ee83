/*
 * Tests CManureReport. The report gets its storage and biosolid records either from a plan through
 * BuildManureReportData or ready-made through SetReportData, and DisplayReport then writes them
 * into a window. The record builders fill only names, units and group settings, so each test sets
 * just the fields it checks. Write uses a fresh report on every call. Expectations cover the
 * number formats of each section, the order of the production detail tables, the formulas, and the
 * page breaks between records in print mode.
 */
#include "ReportPlanTest.h"
#include "support/Failures.h"

#include "reports/ManureReport.h"
#include "sources/ManureStorage.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;

namespace {

class ManureReportTest : public ReportPlanTest {
protected:
    static ManureReportRec Storage(const std::string& name) {
        // Only the name, the Dry type and the tons unit are filled; every other value stays at its
        // default.
        ManureReportRec rec;
        rec.manureName = name;
        rec.manureType = "Dry";
        rec.units = "tons";
        return rec;
    }
    static BiosolidReportRec Biosolid(const std::string& name) {
        BiosolidReportRec rec;
        rec.biosolidName = name;
        return rec;
    }
    static ManureProdDetailRec Group(const std::string& name, std::int32_t calcType, double pct,
                                     std::int32_t confined) {
        ManureProdDetailRec rec;
        rec.groupName = name;
        rec.animal = "Dairy";
        // calcType chooses the detail table: 1 goes to the solid table, 0 to the liquid table, 2
        // to the poultry table. Any other value stops the writing.
        rec.calcType = calcType;
        rec.pctConfined = pct;
        rec.numConfined = confined;
        return rec;
    }

    void Write(std::vector<ManureReportRec> storages, std::vector<BiosolidReportRec> biosolids, bool printMode) {
        CManureReport report;
        report.SetReportData(std::move(storages), std::move(biosolids));
        report.DisplayReport(window, printMode);
    }

    int PageBreaks() const {
        int count = 0;
        // Only paragraphs carry page breaks; table blocks are skipped by get_if.
        for (const auto& block : window.Snapshot().blocks) {
            if (const auto* p = std::get_if<RichText::Paragraph>(&block)) count += p->pageBreakBefore ? 1 : 0;
        }
        return count;
    }
};

}  // namespace

TEST_F(ManureReportTest, FarmWithoutSourcesGivesTheTitleAlone) {
    Reports::ShowManureProductionReport(Plan(), window, true);
    // With no storages or biosolids, the report is just the title and a blank line.
    EXPECT_EQ(Text(), "Manure Production Summary\n\n");
    const auto snapshot = window.Snapshot();
    const auto& title = std::get<RichText::Paragraph>(snapshot.blocks.at(0));
    EXPECT_EQ(title.alignment, RichText::Alignment::Center);
    EXPECT_TRUE(title.runs.at(0).format.bold);
    EXPECT_TRUE(title.runs.at(0).format.underline);
}

TEST_F(ManureReportTest, StorageRecordSections) {
    ManureReportRec rec = Storage("Dairy Pit");
    rec.animals = {"Dairy", "Beef"};
    rec.animalCounts = {120, 8};
    rec.numAnimals = 2;
    rec.capacity = 500;
    rec.tkn = 10.5;
    rec.nh4 = 4;
    rec.p2o5 = 6.125;
    rec.k2o = 0;
    rec.immediateN = 0.456;
    rec.immediateP2O5 = 3;
    rec.residualN1 = 1.5;
    // The first element prints as Mar-May, the second line after Dec-Feb.
    rec.seasonProduction = {1234.5, 0.4, 0.4, 0.4};
    rec.amtSold = 10;
    Write({rec}, {}, false);
    const std::string text = Text();
    // Storage numbers drop the leading zero: 6.125 shows as 6.13, 0 as ".0" and 0.456 as ".46".
    EXPECT_THAT(text, HasSubstr("\nManure Name: Dairy Pit\n\nAnimal Summary\nDairy: 120\nBeef: 8\n\n"
                                "Manure Storage Capacity: 500. tons\n\n"
                                "Manure Analysis: \n\tTKN: 10.5\n\tP2O5: 6.13\n\tNH4: 4.0\n\tK2O: .0\n\n"
                                "Plant Available Nutrients:\n\tImmediate Incorporation: \n\t\t.46 lbs N\n"
                                "\t\t3.00 lbs P2O5\n\t\t.00 lbs K2O\n\tSurface Applied: \n\t\t.00 lbs N\n"));
    EXPECT_THAT(text, HasSubstr("\tResidual N: \n\t\tyr 1: 1.50 lbs\n\t\tyr 2: .00 lbs\n"));
    // 1234.5 and three times 0.4: each season rounded, the total once.
    EXPECT_THAT(text, HasSubstr("\nManure Production\n\tDec-Feb\t0\n\tMar-May\t1235\n\tJun-Aug\t0\n\tSep-Nov\t0\n\n"
                                "Total Produced:\t1236\nManure Sold/yr:\t10\nManure purch./yr:\t0\n"));
    // No production details, so there are no calculation tables; with npe at 0, there is no NPE
    // section.
    EXPECT_THAT(text, Not(HasSubstr("Calculation Details")));
    EXPECT_THAT(text, Not(HasSubstr("Net Precipitation Excess")));
}

TEST_F(ManureReportTest, BiosolidRecords) {
    BiosolidReportRec unlimited = Biosolid("City Cake");
    unlimited.solid = true;
    unlimited.biosolidType = "Lime Stabilized";
    unlimited.pctSolid = 22;
    unlimited.pH = 12.04;
    unlimited.tkn = 45000;
    unlimited.immediateN = 0.456;
    unlimited.residualN1 = 2;
    BiosolidReportRec limited = Biosolid("Liquid B");
    limited.limited = true;
    limited.annualAvailAmount = 2000;
    Write({}, {unlimited, limited}, false);
    const std::string text = Text();
    // Biosolid numbers keep the leading zero ("0.46"), and pH 12.04 shows one decimal. A record
    // that is not limited reads "unlimited".
    EXPECT_THAT(text, HasSubstr("\nBiosolid Name: City Cake\nAvailability: unlimited\nBiosolid Type: Lime Stabilized\n"
                                "% solid: 22.0\npH: 12.0\n%CCE: 0.0\nBiosolid Analysis (ppm):\n\tTKN: 45000\n"
                                "\tNH4-N: 0\n\tNO3: 0\n\tP2O5: 0\n\tK2O: 0\n\nPlant Available Nutrients:\n"
                                "\tImmediate Incorporation:\n\t\t0.46 lbs N\n\t\t0.0 lbs P2O5\n\t\t0.0 lbs K2O\n"
                                "\tSurface Applied:\n"));
    EXPECT_THAT(text, HasSubstr("\tResidual N:\n\t\tyr1: 2.0 lbs N\n"));
    // A limited record shows its annual amount in kgals instead.
    EXPECT_THAT(text, HasSubstr("Biosolid Name: Liquid B\nAvailability: 2000 kgals\n"));
}

TEST_F(ManureReportTest, PageBreaksOnlyBetweenRecordsInPrintMode) {
    struct Case {
        int storages, biosolids;
        bool printMode;
        int breaks;
    };
    for (const Case& c :
         {Case{2, 2, true, 3}, Case{2, 2, false, 0}, Case{1, 0, true, 0}, Case{0, 2, true, 1}, Case{1, 1, true, 1}}) {
        std::vector<ManureReportRec> storages(static_cast<std::size_t>(c.storages), Storage("S"));
        std::vector<BiosolidReportRec> biosolids(static_cast<std::size_t>(c.biosolids), Biosolid("B"));
        Write(storages, biosolids, c.printMode);
        EXPECT_EQ(PageBreaks(), c.breaks) << c.storages << " " << c.biosolids << " " << c.printMode;
    }
}

TEST_F(ManureReportTest, ProductionDetailsSolidFirstThenLiquidThenPoultry) {
    ManureReportRec rec = Storage("Mixed");
    // The groups are given as liquid, poultry, solid and solid. The checks below find them written
    // solid first, then liquid, then poultry.
    rec.prodDetails = {Group("Wet", 0, 100, 0), Group("Birds", 2, 100, 0), Group("Dry", 1, 100, 120),
                       Group("None", 1, 100, 0)};
    rec.prodDetails[0].wasteWater = 6;
    rec.prodDetails[2].avgWeight = 1400;
    rec.prodDetails[2].prodFactor = 80.5;
    rec.prodDetails[2].annualProduction = 1542.8;
    rec.numProdDetails = 4;
    // The record is written twice, so its three detail tables appear twice.
    Write({rec, rec}, {}, false);
    const std::string text = Text();
    const auto solid = text.find("Solid Manure Production Calculation Details");
    const auto liquid = text.find("Liquid Manure Production Details");
    const auto poultry = text.find("Poultry Manure Production Calculation Details");
    ASSERT_NE(solid, std::string::npos);
    EXPECT_LT(solid, liquid);
    EXPECT_LT(liquid, poultry);
    EXPECT_THAT(text, HasSubstr("Production [tons/yr] = (# confined)[animals] * (avg. wt) [animal-lbs/animal] * "
                                "(prod factor)[lbs-manure/day/K-animal-lbs] * (0.001)[K-animal-lbs/animal-lb] * "
                                "(365)[days/yr] * (1/2000)[tons/lbs-manure]\n"));
    const auto tables = Tables();
    ASSERT_EQ(tables.size(), 6u);  // numbered on through the report
    EXPECT_EQ(tables[0].rows.size(), 3u);
    EXPECT_EQ(Cell(tables[0], 0, 2), "%(#) confined");
    EXPECT_EQ(Cell(tables[0], 1, 0), "Dry");
    // Percent and count confined print together. A solid group with 0 confined shows "100()",
    // while the liquid and poultry tables show "(0)".
    EXPECT_EQ(Cell(tables[0], 1, 2), "100(120)");
    EXPECT_EQ(Cell(tables[0], 1, 3), "1400.");
    EXPECT_EQ(Cell(tables[0], 1, 4), "80.5");
    // 1542.8 tons rounds to a whole 1543.
    EXPECT_EQ(Cell(tables[0], 1, 5), "1543");
    EXPECT_EQ(Cell(tables[0], 2, 2), "100()");
    EXPECT_EQ(Cell(tables[1], 0, 1), "animal type");
    EXPECT_EQ(Cell(tables[1], 1, 2), "100(0)");
    EXPECT_EQ(Cell(tables[1], 1, 5), "6.0");
    EXPECT_EQ(Cell(tables[2], 0, 1), "animal");
    EXPECT_EQ(Cell(tables[2], 1, 0), "Birds");  // poultry with liquid manure
    EXPECT_EQ(Cell(tables[2], 1, 2), "100(0)");
    EXPECT_EQ(tables[0].columnWidths[5], 1805);  // 0.19 of 9500
}

TEST_F(ManureReportTest, NpeAndRunoffFormulas) {
    ManureReportRec rec = Storage("Lagoon");
    rec.precip = 41.5;
    rec.evap = 30;
    rec.npeFactor = 0.3;
    rec.topSurfaceArea = 12000;
    rec.npe = 25.806;
    rec.feedlotArea = 5000;
    rec.runoffFactor = 0.5;
    rec.feedlotRunoff = 64.6;
    Write({rec}, {}, false);
    // npe 25.806 prints as 25.81 and evap 30 as "30.". In the runoff line, 5000 prints as "5000."
    // and 0.5 as "0.50".
    EXPECT_THAT(Text(), HasSubstr("\n\nNet Precipitation Excess\nNPE [kgal/yr] = {precip (41.5[in/yr]) - evap "
                                  "(30.[in/yr])} * pit/lagoon factor (0.3) * surface area (12000.[sq-ft]) * "
                                  "(1/12)[ft/in] * (7.48)[gal/cu-ft] * (0.001)[kgal/gal] = 25.81[kgal/yr]\n"));
    EXPECT_THAT(Text(), HasSubstr("\n\nFeedlot Runoff Calculation\nRunoff [kgal/yr] = feedlot area (5000.[sq-ft]) * "
                                  "runoff-factor (0.50) * precip (41.5[in/yr]) * (1/12)[ft/in] * (7.48)[gal/cu-ft] * "
                                  "(0.001)[kgal/gal] = 64.6[kgal/yr]"));
    // With npe at 0 and runoff at -1, neither section is written.
    rec.npe = 0;
    rec.feedlotRunoff = -1;
    Write({rec}, {}, false);
    EXPECT_THAT(Text(), Not(HasSubstr("Net Precipitation Excess")));
    EXPECT_THAT(Text(), Not(HasSubstr("Feedlot Runoff")));
}

TEST_F(ManureReportTest, UnknownCalculationTypeStopsTheStorageRecord) {
    ManureReportRec rec = Storage("Odd");
    // Type 7 is none of 0, 1 or 2, so DisplayReport fails with this message.
    rec.prodDetails = {Group("G", 7, 100, 1)};
    rec.numProdDetails = 1;
    CManureReport report;
    report.SetReportData({rec}, {});
    EXPECT_EQ(testsupport::MessageOf([&] { report.DisplayReport(window, false); }),
              "Invalid production calculation type");
}

TEST_F(ManureReportTest, FarmWithStoragesAndABiosolidBuildsFromThePlan) {
    auto storage = std::make_unique<CManureStorage>();
    storage->SetData({"Dairy Pit", "Pit", "Dry", 500, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Dairy", 0});
    storage->AddAnimalGroup({"Milkers", "Dairy Cow", 100, 100, 25, 25, 25, 25, 0, 0, 1400, 80});
    // 20 cows at 50 percent confined, which gives the 10 confined checked below.
    storage->AddAnimalGroup({"Dry cows", "Dairy Cow", 20, 50, 25, 25, 25, 25, 0, 0, 1400, 80});
    Farm().AddAnimalManure(std::move(storage));
    BiosolidData biosolid;
    biosolid.name = "City Cake";
    biosolid.biosolidType = "Lime Stabilized";
    biosolid.solid = true;
    biosolid.tkn = 45000;
    biosolid.nh4mN = 5000;
    biosolid.p2o5 = 30000;
    biosolid.k2o = 2000;
    biosolid.percentSolid = 22;
    biosolid.pH = 12;
    Farm().AddBiosolid(biosolid);

    CManureReport report;
    report.BuildManureReportData(Plan());
    ASSERT_EQ(report.ManureRecs().size(), 2u);  // with the spare record
    const ManureReportRec& rec = report.ManureRecs()[0];
    // Both groups are "Dairy Cow", so the animal summary has one line counting all 120.
    EXPECT_EQ(rec.numAnimals, 1);
    EXPECT_EQ(rec.animalCounts.at(0), 120);  // both groups, confined or not
    EXPECT_GT(rec.tkn, 0);                   // the default analysis without a test
    EXPECT_EQ(rec.numProdDetails, 2);
    EXPECT_EQ(rec.prodDetails[1].numConfined, 10);
    const BiosolidReportRec& bio = report.BiosolidRecs()[0];
    EXPECT_EQ(bio.biosolidName, "City Cake");
    EXPECT_GT(bio.immediateN, 0);
    report.DisplayReport(window, true);
    EXPECT_THAT(Text(), HasSubstr("Manure Name: Dairy Pit\n\nAnimal Summary\nDairy Cow: 120\n"));
    EXPECT_THAT(Text(), HasSubstr("Biosolid Name: City Cake\nAvailability: unlimited\n"));
    // One storage and one biosolid in print mode: one break, before the biosolid.
    EXPECT_EQ(PageBreaks(), 1);
}

// The report shows the production of the animals the storage holds now, not
// the production a group last kept (here that of 100 cows).
TEST_F(ManureReportTest, ProductionIsThatOfTheAnimalsTheStorageHoldsNow) {
    auto storage = std::make_unique<CManureStorage>();
    storage->SetData({"Dairy Pit", "Pit", "Dry", 500, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Dairy", 0});
    storage->AddAnimalGroup({"Milkers", "Dairy Cow", 100, 100, 25, 25, 25, 25, 0, 0, 1400, 80});
    // 108 confined: 108 x 1400 x 80 x 365 x 0.001 / 2000 = 2207.52 tons.
    storage->SetSummaryAnimalGroupData("Milkers", {"Milkers", "Dairy Cow", 120, 90, 25, 25, 25, 25});
    Farm().AddAnimalManure(std::move(storage));

    CManureReport report;
    report.BuildManureReportData(Plan());
    const ManureReportRec& rec = report.ManureRecs().at(0);
    EXPECT_NEAR(rec.prodDetails.at(0).annualProduction, 2207.52, 1e-9);
    EXPECT_EQ(rec.prodDetails.at(0).numConfined, 108);
    // Each of the four seasons has a share of 25, so each gets a quarter of 2207.52 tons, 551.88.
    for (double amount : rec.seasonProduction) EXPECT_NEAR(amount, 551.88, 1e-9);
    // 100 × 1400 × 80 × 365 × 0.001 / 2000 = 2044. The group's stored value is still 2044 after
    // the report is built.
    EXPECT_NEAR(Farm().GetAnimalManure("Dairy Pit")->GetAnimalGroupData("Milkers").annualProduction, 2044, 1e-9);
}
