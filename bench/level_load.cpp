// Loading a level bindump against reading its file: CLevelLoader::LoadLevel of a 20-scene,
// 10,000-object bindump on disk (the read and the validation pass that makes reading in place safe)
// against one plain read(2) of the same file. Warm (the file is read once before anything is timed),
// one run each. The validation walks every record once, so it should cost little beside the read:
// the target ratio is at most 1.3. Prints the ratio at the end.

#include "bench/TimesReporter.h"
#include "os/file.h"
#include "os/folders.h"
#include "os/known_folders.h"
#include "qe/CLevelLoader.h"
#include "qe/LevelData.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{

constexpr int kScenes = 20;
constexpr int kObjectsPerScene = 500;

namespace lw = qe::level_write;
using namespace qe::level_layout;

std::vector<uint8_t> MakeBlock()
{
    std::vector<uint8_t> out;
    lw::U32(out, kMagic);
    lw::U32(out, 0);
    lw::String(out, "bench");
    lw::PackageList(out, "");
    const size_t levelCounts = out.size();
    lw::U32(out, kScenes);
    lw::U32(out, 0);
    const size_t scenesStart = out.size();
    for (int s = 0; s < kScenes; ++s)
    {
        const size_t scene = out.size();
        lw::String(out, "scene_" + std::to_string(s));
        lw::PackageList(out, "");
        lw::Guid(out, static_cast<uint64_t>(s + 1));
        lw::U32(out, s == 0 ? 1 : 0);
        for (int i = 0; i < 6; ++i)
            lw::I32(out, 0);
        lw::U32(out, kObjectsPerScene);
        lw::U32(out, 0);
        for (int o = 0; o < kObjectsPerScene; ++o)
        {
            lw::String(out, "object_" + std::to_string(o));
            lw::String(out, "");
            lw::U32(out, 0);
            lw::Guid(out, static_cast<uint64_t>(s * kObjectsPerScene + o + 100));
            lw::U32(out, 8);
            lw::U32(out, 3);
            lw::U32(out, 1);
            lw::String(out, "hint");
            lw::String(out, "value");
            lw::Label(out, "label");
            lw::String(out, "image_" + std::to_string(o));
            lw::Color(out, {255, 255, 255, 255});
            lw::Vec(out, {10, 20});
            lw::Vec(out, {30, 40});
            lw::F32(out, 0);
            lw::U32(out, 0);
            lw::U32(out, 0);
        }
        lw::PatchU32(out.data() + scene + kSceneSize, static_cast<uint32_t>(out.size() - scene));
    }
    lw::PatchU32(out.data() + levelCounts + 4, static_cast<uint32_t>(out.size() - scenesStart));
    lw::PatchU32(out.data() + kContainerScriptOffset, static_cast<uint32_t>(out.size()));
    lw::U32(out, 0x02435351);
    return out;
}

const std::string& Folder()
{
    static const std::string folder = []
    {
        const std::string dir =
            os::JoinPaths(os::TempFolder(), "level_load_bench_" + std::to_string(getpid()));
        os::CreateFolders(dir);
        const std::vector<uint8_t> block = MakeBlock();
        if (!os::WriteWholeFile(os::JoinPaths(dir, "level_bench.xml"), block.data(), block.size()))
            std::fprintf(stderr, "cannot write the level\n"), std::exit(1);
        std::atexit([] { os::DeleteTree(Folder()); });
        return dir;
    }();
    return folder;
}

void LoadLevel(benchmark::State& state)
{
    qe::CLevelLoader loader(ob::fs::CPath::FromUtf8(Folder()));
    for (auto _ : state)
    {
        if (!loader.LoadLevel(ob::ShortString("bench")))
            state.SkipWithError("the level does not load");
        benchmark::DoNotOptimize(loader.Data());
    }
}

void PlainRead(benchmark::State& state)
{
    std::vector<uint8_t> buffer;
    const std::string path = os::JoinPaths(Folder(), "level_bench.xml");
    for (auto _ : state)
    {
        os::File file;
        file.Open(path, os::OpenMode::Read);
        buffer.resize(static_cast<size_t>(file.Size()));
        const int64_t got = file.Read(buffer.data(), buffer.size());
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(buffer.data());
    }
}

BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LoadLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    {
        // Warm: the file is in the page cache and the file access points exist before anything is
        // timed.
        std::string warm;
        os::ReadWholeFile(os::JoinPaths(Folder(), "level_bench.xml"), warm);
        qe::CLevelLoader loader(ob::fs::CPath::FromUtf8(Folder()));
        if (!loader.LoadLevel(ob::ShortString("bench")))
            std::fprintf(stderr, "the level does not load\n"), std::exit(1);
    }
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ratio = reporter.Ratio("LoadLevel/iterations:1", "PlainRead/iterations:1");
    if (ratio >= 0)
        std::printf("ratio LoadLevel / read(2): %.3f (target <= 1.3)\n", ratio);
    benchmark::Shutdown();
    return 0;
}
