// Equality of 40-character ids: ob::String (lengths, then cached hashes, then characters) against
// std::string's ==, on equal ids and on ids of the same length that differ only near the end (as
// ids sharing a prefix do: "192_cursor_normal", "193_cursor_hand"). Prints each ob/std median ratio of runs
// in turn.

#include "bench/Interleaved.h"
#include "engine/ObString.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>

namespace
{

const char kIdA[] = "packages/interface/windows/map_window_01";
const char kIdB[] = "packages/interface/windows/map_window_02";
static_assert(sizeof kIdA == 41 && sizeof kIdB == 41);

constexpr int kComparisons = 1000000;

// A unit is a million comparisons; the digest is how many were equal.
template <typename S> uint64_t CountEqual(const S& a, const S& b)
{
    uint64_t equal = 0;
    for (int i = 0; i < kComparisons; ++i)
    {
        benchmark::DoNotOptimize(&a);
        benchmark::DoNotOptimize(&b);
        equal += a == b;
    }
    return equal;
}

} // namespace

int main(int argc, char** argv)
{
    bench::Comparisons runs(argc, argv);
    for (auto [kind, right] : {std::pair{"equal", kIdA}, std::pair{"different", kIdB}})
    {
        const ob::String<char, 88> a(kIdA), b(right);
        const std::string x(kIdA), y(right);
        runs.Compare(std::string("equality of 40-character ids, ") + kind,
                     {"ob::String ==", [&] { return CountEqual(a, b); }},
                     {"std::string ==", [&] { return CountEqual(x, y); }});
    }
    return runs.ExitCode();
}
