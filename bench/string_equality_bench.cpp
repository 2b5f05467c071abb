// Equality of 40-character ids: ob::String (lengths, then cached hashes, then characters) against
// std::string's ==, on equal ids and on ids of the same length that differ only near the end (as
// ids sharing a prefix do: "192_cursor_normal", "193_cursor_hand"). Prints each ob/std ratio at the end.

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
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_Times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void PrintRatios() const
    {
        for (const char* kind : {"equal", "different"})
        {
            const auto ob = m_Times.find(std::string("ObEqual/") + kind);
            const auto std = m_Times.find(std::string("StdEqual/") + kind);
            if (ob != m_Times.end() && std != m_Times.end() && std->second > 0)
                std::printf("ratio ob::String / std::string (%s ids): %.2f\n", kind,
                            ob->second / std->second);
        }
    }

private:
    std::map<std::string, double> m_Times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
