// Benchmarks of the core services that the plan file and the farm's ordered
// lists lean on. Run: build/bench/core_bench
#include "core/NaturalOrder.h"
#include "core/TextFiles.h"
#include "core/TextFormat.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Tracts cycle through 17 values while field numbers count down. For n = 1000, i = 3 gives
// "T3:Field 997a".
std::vector<std::string> FieldNames(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("T" + std::to_string(i % 17) + ":Field " + std::to_string(n - i) + "a");
    return names;
}

void BM_CompareTractFieldName(benchmark::State& state) {
    const auto names = FieldNames(1000);
    std::size_t i = 0;
    for (auto _ : state) {
        // Pairing i with (7i + 3) % 1000 varies both operands from one iteration to the next.
        benchmark::DoNotOptimize(Globals::CompareTractFieldName(names[i % 1000], names[(i * 7 + 3) % 1000]));
        ++i;
    }
}
BENCHMARK(BM_CompareTractFieldName);

void BM_NumberToText(benchmark::State& state) {
    double v = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextFormat::NumberToText(v));
        v += 1.37;
    }
}
BENCHMARK(BM_NumberToText);

void BM_FormatPattern(benchmark::State& state) {
    double v = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextFormat::Format(v, "####0.##"));
        v += 1.37;
    }
}
BENCHMARK(BM_FormatPattern);

// Reading a plan-sized file of value lines (state.range(0) lines).
void BM_ReadValueLines(benchmark::State& state) {
    // The file is written once, outside the timed loop; each iteration then reopens it and reads
    // every line.
    const auto path = std::filesystem::temp_directory_path() / "tilvar-bench-values.txt";
    {
        Globals::COutputTextFile out(path.string());
        for (int i = 0; i < state.range(0); ++i) {
            Globals::WriteValueLine(out.Number(), "Label " + std::to_string(i) + ": ",
                                    "value " + TextFormat::NumberToText(i * 1.5));
        }
        out.Commit();
    }
    for (auto _ : state) {
        Globals::CInputTextFile in(path.string());
        for (int i = 0; i < state.range(0); ++i) benchmark::DoNotOptimize(Globals::NextTextFileVal(in.Number()));
    }
    // The items rate counts lines read across all iterations.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadValueLines)->Arg(100000);

}  // namespace
