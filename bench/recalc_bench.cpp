// Recalculation benchmarks over plans of 50, 500 and 2000 fields built by
// PlanGenerator. Run: build/bench/recalc_bench [--benchmark_filter=...]
// Every case of one size runs on the same plan, built once before them.
#include "PlanGenerator.h"

#include "plan/CurrentPlan.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

// One plan size per registered group of cases.
const std::int32_t kSizes[] = {50, 500, 2000};

// -1 means no plan has been built yet.
std::int32_t g_builtFields = -1;
bench::PlanCounts g_counts;

// Rebuilds only when the size differs or the current plan is gone. Cases are registered in size
// order, so every case of one size reuses the plan built before it, even when a filter skips
// BM_BuildPlan.
void EnsurePlan(std::int32_t fields) {
    if (g_builtFields == fields && Globals::g_curPlan) return;
    g_counts = bench::BuildPlan(fields);
    g_builtFields = fields;
}

void SetCounters(benchmark::State& state) {
    state.counters["fields"] = g_counts.fields;
    state.counters["apps"] = g_counts.applications;
}

// Each build replaces the current plan and leaves it in place for the following cases of that
// size.
void BM_BuildPlan(benchmark::State& state, std::int32_t fields) {
    for (auto _ : state) {
        g_counts = bench::BuildPlan(fields);
        g_builtFields = fields;
    }
    SetCounters(state);
}

void BM_FullRecalculation(benchmark::State& state, std::int32_t fields) {
    EnsurePlan(fields);
    for (auto _ : state) bench::RecalculateAll();
    SetCounters(state);
}

void BM_CalcAllNutrientsAndBalances(benchmark::State& state, std::int32_t fields) {
    EnsurePlan(fields);
    for (auto _ : state) Globals::g_curPlan->CalcAllNutrientsAndBalances();
    SetCounters(state);
}

void BM_FarmSummaries(benchmark::State& state, std::int32_t fields) {
    EnsurePlan(fields);
    for (auto _ : state) benchmark::DoNotOptimize(bench::FarmSummaries());
    SetCounters(state);
}

void BM_AvailabilityOverPlan(benchmark::State& state, std::int32_t fields) {
    EnsurePlan(fields);
    for (auto _ : state) benchmark::DoNotOptimize(bench::AvailabilityOverPlan());
    SetCounters(state);
}

// Each iteration's backup replaces the one before. The last is dropped so that its memory does not
// carry into later cases.
void BM_EditBackup(benchmark::State& state, std::int32_t fields) {
    EnsurePlan(fields);
    for (auto _ : state) Globals::MakeBackupPlan();
    Globals::g_backupPlan.reset();
    SetCounters(state);
}

}  // namespace

// Reference data must exist before any case builds a plan, and it is released only after the
// library shuts down.
int main(int argc, char** argv) {
    bench::SetUpReferenceData();
    for (const std::int32_t fields : kSizes) {
        const std::string size = "/" + std::to_string(fields);
        // Names take the form "BM_BuildPlan/50". One iteration is enough because each build
        // replaces the plan.
        benchmark::RegisterBenchmark(("BM_BuildPlan" + size).c_str(), BM_BuildPlan, fields)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("BM_FullRecalculation" + size).c_str(), BM_FullRecalculation, fields)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_CalcAllNutrientsAndBalances" + size).c_str(), BM_CalcAllNutrientsAndBalances,
                                     fields)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_FarmSummaries" + size).c_str(), BM_FarmSummaries, fields)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_AvailabilityOverPlan" + size).c_str(), BM_AvailabilityOverPlan, fields)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_EditBackup" + size).c_str(), BM_EditBackup, fields)
            ->Unit(benchmark::kMillisecond);
    }
    // Initialize runs after registration and consumes the library's flags; any leftover argument
    // ends the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::TearDownReferenceData();
    return 0;
}
