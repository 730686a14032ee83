/*
 * Base fixture for report tests. The current plan spans 2005 Spring to 2007 Winter, and a stub
 * site-query object answers from the test's site map, keyed by field name. SetUp installs the stub
 * once the model fixture is ready, and TearDown removes it before the model fixture tears down.
 * Helpers add tracts, fields and soil tests to the current plan's farm and read plain text, tables
 * and cell text back from the window's snapshot.
 */
#pragma once

#include "support/ModelFixture.h"

#include "core/SharedState.h"
#include "field/Field.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "platform/richtext/RichTextWindow.h"
#include "reports/FieldSiteQueries.h"

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// A report of the current plan written into a window 10000 twips wide, with
// tracts and fields made in the test and the site queries answered from the
// test's own table.
class ReportPlanTest : public testsupport::ModelTest {
protected:
    // The site answers of each field, by field name; a field not listed has
    // the defaults.
    struct SiteAnswers {
        // Defaults for an unlisted field: slope class "B", leaching index 5, series "Series", and
        // empty lists and zeros elsewhere.
        std::string slopeClass = "B";
        double leachingIndex = 5;
        std::vector<std::string> practices;
        double riparianWidth = 0;
        double distToStream = 0;
        double avgPIndex = 0;
        FieldErosionFactors erosion;
        std::vector<std::string> warnings;
        std::vector<std::int32_t> risks;
        std::string predominantSeries = "Series";
    };

    class StubSiteQueries final : public IFieldSiteQueries {
    public:
        explicit StubSiteQueries(ReportPlanTest& test) : m_test(test) {}
        std::string CalcFieldSlopeInfo(const CField& f) override { return Of(f).slopeClass; }
        double CalcAvgLeachingIndex(const CField& f) override { return Of(f).leachingIndex; }
        // The second argument is ignored. An index above 4 gives "B" and anything else gives "C",
        // so the default 5 gives "B" and exactly 4 gives "C".
        std::string ConvertLIToHydroGroup(double li, const std::string&) override { return li > 4 ? "B" : "C"; }
        std::vector<std::string> BuildConservationPracticeList(const CField& f) override { return Of(f).practices; }
        double GetRiparianBuffWidth(const CField& f) override { return Of(f).riparianWidth; }
        double GetDistToStream(const CField& f) override { return Of(f).distToStream; }
        // pIndexCalls counts the calls, so a test can check how often a report asks for the P
        // index.
        double CalcAvgPIndex(CField& f) override {
            ++pIndexCalls;
            return Of(f).avgPIndex;
        }
        FieldErosionFactors GetErosionFactors(const CField& f) override { return Of(f).erosion; }
        std::vector<std::string> CheckWarnings(const CField& f) override { return Of(f).warnings; }
        std::vector<std::int32_t> BuildProdReportRisks(const CField& f) override { return Of(f).risks; }
        std::string GetPredominantSoilSeries(const CField& f) override { return Of(f).predominantSeries; }
        int pIndexCalls = 0;

    private:
        // The answers are returned by copy. Lookup is by field name alone, so two fields with the
        // same name in different tracts share one entry.
        SiteAnswers Of(const CField& f) const {
            const auto it = m_test.site.find(f.GetFieldName());
            return it == m_test.site.end() ? SiteAnswers{} : it->second;
        }
        // The stub is a member of the test it refers to, so the reference lives exactly as long as
        // the stub.
        ReportPlanTest& m_test;
    };

    void SetUp() override {
        ModelTest::SetUp();
        SetPlanSpan(2005, "Spring", 2007, "Winter");
        window.SetWidth(10000);
        // The pointer to the member stub is installed here and cleared in TearDown, so it never
        // outlives the test.
        Reports::InstallFieldSiteQueries(&stub);
    }
    void TearDown() override {
        Reports::InstallFieldSiteQueries(nullptr);
        ModelTest::TearDown();
    }

    // Farm and Plan dereference g_curPlan, so they work only after ModelTest::SetUp has made a
    // current plan.
    CFarm& Farm() { return Globals::g_curPlan->GetFarm(); }
    const CPlan& Plan() { return *Globals::g_curPlan; }

    void AddTract(const std::string& name, const std::string& fsa = "") {
        // An empty fsa becomes "FSA " plus the name. For example, "North" gives "FSA North".
        Farm().AddTract(name, fsa.empty() ? "FSA " + name : fsa, "Tidemoor", "0", "owner", 0);
    }

    CField& AddField(const std::string& tract, const std::string& name, double usableAcres = 10,
                     const std::string& fsa = "0") {
        auto field = std::make_unique<CField>();
        field->SetOwner(testsupport::CurrentFarm());
        field->InitNewFieldData("Home Farm", "2006 Plan", name, tract, "Tidemoor",
                                {"Dairy/Beef", 0, "rare (0-1x)", 0, 0, 0, 0});
        FieldData data = field->GetData();
        // Total acres are one more than usable, so the default 10 usable gives 11 acres.
        data.acres = usableAcres + 1;
        data.usableAcres = usableAcres;
        data.fieldNumber = fsa;
        field->SetData(data);
        Farm().AddField(std::move(field));
        // The unique_ptr has moved into the farm, so the field is fetched back from the plan by
        // tract and name. A duplicate name would return whichever field GetField finds.
        return *Globals::g_curPlan->GetField(tract, name);
    }

    static void AddTest(CField& field, std::int32_t year, const std::string& season, const std::string& lab, double pH,
                        double pVal, double kVal, const std::string& pLevel = "M", const std::string& kLevel = "H") {
        auto test = std::make_unique<CSoilTest>();
        SoilTestData data;
        data.year = year;
        data.season = season;
        data.labName = lab;
        data.pH = pH;
        data.pVal = pVal;
        data.kVal = kVal;
        data.pLevel = pLevel;
        data.kLevel = kLevel;
        test->SetTestData(data);
        field.AddSoilTest(std::move(test));
    }

    std::string Text() const { return RichText::PlainText(window.Snapshot()); }

    // Only table blocks are kept, in document order and copied, so the index of a result counts
    // tables, not blocks.
    std::vector<RichText::Table> Tables() const {
        std::vector<RichText::Table> out;
        for (const auto& block : window.Snapshot().blocks) {
            if (const auto* t = std::get_if<RichText::Table>(&block)) out.push_back(*t);
        }
        return out;
    }

    // The runs of each paragraph are concatenated, and the paragraphs are joined by "|". at()
    // throws on a row or column out of range.
    static std::string Cell(const RichText::Table& table, int row, int col) {
        std::string text;
        const auto& paragraphs =
            table.rows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col)).paragraphs;
        for (std::size_t p = 0; p < paragraphs.size(); ++p) {
            if (p > 0) text += "|";
            for (const auto& run : paragraphs[p].runs) text += run.text;
        }
        return text;
    }

    std::map<std::string, SiteAnswers> site;
    // stub refers back to this fixture to reach site when it answers.
    StubSiteQueries stub{*this};
    RichText::RichTextWindow window;
};
