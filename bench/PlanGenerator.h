#pragma once

// A large farm's plan built through the model's own operations, for the
// recalculation benchmarks: fields over ten plan years (Spring 2024 to Winter
// 2033) on two soils with two soil tests each, a corn/wheat/soybean rotation
// with some hay, manure from three storages with animal groups and tests,
// commercial fertilizer, lime and biosolids on some fields.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CPlan;

namespace bench {

// Sets the shared state a plan needs: the data folder of the build, the
// preferences, the user-defined crops and the two reference databases.
// Fails with a message when a database does not connect.
void SetUpReferenceData();
// Releases what SetUpReferenceData made, the current plan and its backup.
void TearDownReferenceData();

struct PlanCounts {
    std::int32_t fields = 0;
    std::int32_t crops = 0;
    std::int32_t applications = 0;
};

// Makes a new current plan of that many fields; every figure of it is as its
// operations left them while it was built.
PlanCounts BuildPlan(std::int32_t numFields);

// What a recalculation of the whole plan runs: every field's yields, needs
// and balances and its P2O5 removal mode, then the nutrients of every
// manure and biosolid application and every crop balance.
void RecalculateAll();

// Every storage's and biosolid's availability in every season of the plan;
// the sum of the figures.
double AvailabilityOverPlan();

// The farm summaries of the reports: livestock, acreage, counties, watershed
// codes, crop groups planted; a count that keeps the work from being dropped.
std::int64_t FarmSummaries();

// The plan's seasons in date order, from its start to its last date.
std::vector<std::pair<std::int32_t, std::string>> PlanDates(const CPlan& plan);

}  // namespace bench
