// Equality of 40-character ids: ob::String (lengths, then cached hashes, then characters) against
// std::string's ==, on equal ids and on ids of the same length that differ only near the end (as
// ids sharing a prefix do: "192_cursor_normal", "193_cursor_hand"). Prints each ob/std ratio at the end.

#include "bench/TimesReporter.h"
#include "engine/ObString.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace
{

const char kIdA[] = "packages/interface/windows/map_window_01";
const char kIdB[] = "packages/interface/windows/map_window_02";
static_assert(sizeof kIdA == 41 && sizeof kIdB == 41);

void ObEqual(benchmark::State& state, const char* left, const char* right)
{
    const ob::String<char, 88> a(left), b(right);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(&a);
        benchmark::DoNotOptimize(&b);
        benchmark::DoNotOptimize(a == b);
    }
}

void StdEqual(benchmark::State& state, const char* left, const char* right)
{
    const std::string a(left), b(right);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(&a);
        benchmark::DoNotOptimize(&b);
        benchmark::DoNotOptimize(a == b);
    }
}

BENCHMARK_CAPTURE(ObEqual, equal, kIdA, kIdA);
BENCHMARK_CAPTURE(StdEqual, equal, kIdA, kIdA);
BENCHMARK_CAPTURE(ObEqual, different, kIdA, kIdB);
BENCHMARK_CAPTURE(StdEqual, different, kIdA, kIdB);

// Shows the normal console output and keeps each run's time per iteration for the ratios.
void PrintRatios(const bench::TimesReporter& reporter)
{
    for (const char* kind : {"equal", "different"})
    {
        const double ratio = reporter.Ratio(std::string("ObEqual/") + kind, std::string("StdEqual/") + kind);
        if (ratio >= 0)
            std::printf("ratio ob::String / std::string (%s ids): %.2f\n", kind, ratio);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
