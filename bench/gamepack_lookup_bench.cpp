// Game pack look-ups against a plain ordered map: CGamePack::FindEntry over a mapped pack of
// 20,000 entries (names normalised once per look-up, binary search over the sorted entry table)
// against std::map<std::u16string, ...>::find with keys that are already lower case. The pack pays
// for lowering its key and for its plain vector search, so the target ratio is at most 1.5. Prints
// the ratio at the end.

#include "bench/TimesReporter.h"
#include "engine/fs/CGamePack.h"
#include "os/file.h"
#include "os/folders.h"
#include "os/known_folders.h"
#include "tools/gamepack/GamePackWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

namespace
{

constexpr size_t kEntries = 20000;

std::string Name(size_t i)
{
    return "content/level_" + std::to_string(i % 97) + "/Image_" + std::to_string(i) + ".png";
}

const std::string& PackPath()
{
    static const std::string path = []
    {
        const std::string file =
            os::JoinPaths(os::TempFolder(), "gamepack_bench_" + std::to_string(getpid()) + ".pack");
        std::vector<ob::tools::GamePackFile> files;
        for (size_t i = 0; i < kEntries; ++i)
            files.push_back({Name(i), {static_cast<uint8_t>(i)}});
        std::vector<uint8_t> bytes;
        std::string error;
        if (!ob::tools::BuildGamePack(files, bytes, error) ||
            !os::WriteWholeFile(file, bytes.data(), bytes.size()))
            std::fprintf(stderr, "cannot build the pack: %s\n", error.c_str()), std::exit(1);
        std::atexit([] { os::RemoveFile(PackPath()); });
        return file;
    }();
    return path;
}

std::vector<std::u16string> Keys(bool lower)
{
    std::vector<std::u16string> keys;
    for (size_t i = 0; i < kEntries; i += 7)
    {
        std::string name = Name(i);
        if (lower)
            for (char& c : name)
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        keys.push_back(ob::Utf8ToWide(name));
    }
    return keys;
}

void PackFindEntry(benchmark::State& state)
{
    ob::fs::CGamePack pack;
    if (!pack.Open(ob::fs::CPath::FromUtf8(PackPath())) || !pack.EnsureMapped())
    {
        state.SkipWithError("the pack does not open");
        return;
    }
    const auto keys = Keys(false);
    size_t found = 0;
    for (auto _ : state)
        for (const auto& key : keys)
            found += pack.FindEntry(key) != nullptr;
    if (found != keys.size() * state.iterations())
        state.SkipWithError("an entry was not found");
}

void OrderedMapFind(benchmark::State& state)
{
    std::map<std::u16string, uint32_t> map;
    for (size_t i = 0; i < kEntries; ++i)
    {
        std::string name = Name(i);
        for (char& c : name)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        map[ob::Utf8ToWide(name)] = static_cast<uint32_t>(i);
    }
    const auto keys = Keys(true);
    size_t found = 0;
    for (auto _ : state)
        for (const auto& key : keys)
            found += map.find(key) != map.end();
    benchmark::DoNotOptimize(found);
}

BENCHMARK(OrderedMapFind)->Unit(benchmark::kMicrosecond);
BENCHMARK(PackFindEntry)->Unit(benchmark::kMicrosecond);

void PrintRatio(const bench::TimesReporter& reporter)
{
    const double ratio = reporter.Ratio("PackFindEntry", "OrderedMapFind");
    if (ratio >= 0)
        std::printf("ratio FindEntry / std::map::find: %.3f (target <= 1.5)\n", ratio);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    PackPath(); // built once, before anything is timed
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio(reporter);
    benchmark::Shutdown();
    return 0;
}
