// Every figure of a plan built by PlanGenerator and recalculated, one per
// line at full precision, so that two builds can be compared with diff.
// Run: build/bench/plan_figures 50 > figures.txt
#include "PlanGenerator.h"

#include "plan/CurrentPlan.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// %.17g prints enough digits for a double to round-trip, so diff catches any change in the last
// bit.
void Print(const std::string& what, std::initializer_list<double> values) {
    std::printf("%s", what.c_str());
    for (const double value : values) std::printf(" %.17g", value);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    // atoi returns 0 for text that is not a number, which builds a plan with no fields.
    const std::int32_t fields = argc > 1 ? std::atoi(argv[1]) : 50;
    bench::SetUpReferenceData();
    bench::BuildPlan(fields);
    bench::RecalculateAll();
    const CPlan& plan = *Globals::g_curPlan;
    const auto dates = bench::PlanDates(plan);
    std::vector<CField*> all;
    plan.GetFarm().GetAllFields(all);
    for (const CField* field : all) {
        const std::string name = field->GetFieldAndTractName();
        std::printf("%s mode %s\n", name.c_str(), field->GetP2O5RemovalMode().c_str());
        for (const auto& [y, s] : dates) {
            const std::string at = name + " " + s + " " + std::to_string(y);
            // A season without a crop returns null and prints no balance line.
            if (const CCrop* crop = field->GetCropAtDate(y, s)) {
                // Zero-initialised, so a getter that leaves a slot untouched prints 0.
                double b[6] = {};
                crop->GetBalanceData(b[0], b[1], b[2], b[3], b[4], b[5]);
                double n = 0, p = 0, k = 0;
                crop->GetNeeds(n, p, k);
                Print(at + " " + crop->GetCropName(),
                      {b[0], b[1], b[2], b[3], b[4], b[5], n, p, k, crop->GetLegumeValue(),
                       crop->GetP2O5RemovalCredit(), crop->GetP2O5RemovalSum(), crop->GetLimeRec()});
            }
            // A season without a season plan prints no application lines.
            const CSeasonPlan* seasonPlan = field->GetSeasonPlan(y, s);
            if (seasonPlan == nullptr) continue;
            for (const auto& app : seasonPlan->ManureApps()) {
                double n = 0, r1 = 0, r2 = 0, r3 = 0, r4 = 0, p = 0, k = 0;
                app->GetNValues(n, r1, r2, r3, r4);
                app->GetAppliedNPK(n, p, k);
                Print(at + " manure " + app->GetManureName(), {n, p, k, r1, r2, r3, r4});
            }
            for (const auto& app : seasonPlan->BiosolidApps()) {
                double n = 0, r1 = 0, r2 = 0, r3 = 0, p = 0, k = 0;
                app->GetNValues(n, r1, r2, r3);
                app->GetAppliedNPK(n, p, k);
                Print(at + " biosolid", {n, p, k, r1, r2, r3, app->GetAppliedLime()});
            }
        }
    }
    // These literals must equal PlanGenerator's storage names, which are private to that file.
    for (const char* storage : {"Dairy Slurry", "Beef Pack", "Mixed Litter"}) {
        for (const auto& [y, s] : dates) {
            // Uses the per-date query for every season of the plan, independent of whether the
            // build uses the one-pass operations.
            Print(std::string("available ") + storage + " " + s + " " + std::to_string(y),
                  {plan.CalcAvailManureAtDate(storage, y, s)});
        }
    }
    for (const auto& [y, s] : dates) {
        Print("available City Cake " + s + " " + std::to_string(y), {plan.CalcAvailBiosolidAtDate("City Cake", y, s)});
    }
    // FarmSummaries folds its summaries into one integer, printed here.
    std::printf("summaries %lld\n", static_cast<long long>(bench::FarmSummaries()));
    bench::TearDownReferenceData();
    return 0;
}
