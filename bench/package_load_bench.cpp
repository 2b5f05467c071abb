// Opening and loading a package against reading its file: CPackage::Open plus a non-incremental
// Load of a 2,000-asset, 200 MB package built by the package writer, handing every asset to a
// counting factory, against one plain read(2) of the same file into memory. Both run warm (the file
// is in the page cache after the first pass). A package is mapped, not copied, and hands its blocks
// over as borrowed pointers, so the load should cost a fraction of the read: the target ratio is
// at most 0.25. Prints the ratio at the end.

#include "bench/TimesReporter.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CPackage.h"
#include "engine/res/CResourceFactory.h"
#include "engine/res/CResourceManager.h"
#include "os/file.h"
#include "os/folders.h"
#include "os/known_folders.h"
#include "tools/packager/PackageBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

namespace
{

constexpr size_t kAssets = 2000;
constexpr size_t kAssetBytes = 100 * 1000; // 200 MB in all

class CountingFactory : public ob::res::CResourceFactory
{
public:
    CountingFactory() : CResourceFactory(ob::ShortString("File")) {}
    uint32_t CollectDependencies(std::vector<ob::ShortString>&, const ob::ShortString&) override { return 0; }
    uint32_t OnNewResource(ob::res::CXmlAssetDesc*, ob::res::CAssetData* data) override
    {
        ++count;
        data->Destroy(false);
        return 0;
    }
    bool IsLoaded(const ob::ShortString&) override { return false; }
    ob::res::CXmlAssetDesc* CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                            const ob::ShortString& type) override
    {
        return new ob::res::CCommonAssetDesc(type, id, profile);
    }
    uint32_t ReleaseResource(const ob::ShortString&) override { return 0; }
    uint32_t ReleaseAllResources() override { return 0; }
    size_t count = 0;
};

const std::string& PackagePath()
{
    static const std::string path = []
    {
        const std::string file =
            os::JoinPaths(os::TempFolder(), "package_load_bench_" + std::to_string(getpid()) + ".pkg");
        ob::tools::PackageBuilder builder("bench", {"low"});
        std::string error;
        std::vector<uint8_t> data(kAssetBytes);
        for (size_t i = 0; i < kAssets; ++i)
        {
            const std::string id = "asset_" + std::to_string(i);
            ob::res::CCommonAssetDesc desc(ob::ShortString("File"), ob::ShortString(id.c_str()),
                                           ob::ShortString("low"));
            desc.ReleaseProfile();
            desc.m_File.Assign((id + ".bin").c_str());
            for (size_t b = 0; b < data.size(); b += 64)
                data[b] = static_cast<uint8_t>(i + b); // every block differs
            data[0] = static_cast<uint8_t>(i);
            data[1] = static_cast<uint8_t>(i >> 8);
            if (!builder.AddAsset(desc, {data}, error))
                std::fprintf(stderr, "%s\n", error.c_str()), std::exit(1);
        }
        if (!builder.WriteFile(file, error))
            std::fprintf(stderr, "%s\n", error.c_str()), std::exit(1);
        std::atexit([] { os::RemoveFile(PackagePath()); });
        return file;
    }();
    return path;
}

void OpenAndLoad(benchmark::State& state)
{
    ob::res::CResourceManager manager;
    CountingFactory factory;
    const ob::fs::CPath path = ob::fs::CPath::FromUtf8(PackagePath());
    for (auto _ : state)
    {
        ob::res::CPackage package(ob::ShortString("profile1"));
        if (package.Open(path) != 0 || package.Load(false) != 0)
            state.SkipWithError("the package does not load");
        state.PauseTiming();
        package.Unload(true, false);
        state.ResumeTiming();
    }
    if (factory.count != kAssets * state.iterations())
        state.SkipWithError("not every asset was handed over");
}

void PlainRead(benchmark::State& state)
{
    std::vector<uint8_t> buffer;
    for (auto _ : state)
    {
        os::File file;
        file.Open(PackagePath(), os::OpenMode::Read);
        buffer.resize(static_cast<size_t>(file.Size()));
        const int64_t got = file.Read(buffer.data(), buffer.size());
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(buffer.data());
    }
}

BENCHMARK(PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndLoad)->Unit(benchmark::kMillisecond);

void PrintRatio(const bench::TimesReporter& reporter)
{
    const double ratio = reporter.Ratio("OpenAndLoad", "PlainRead");
    if (ratio >= 0)
        std::printf("ratio Open+Load / read(2): %.3f (target <= 0.25)\n", ratio);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    PackagePath(); // built once, before anything is timed
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio(reporter);
    benchmark::Shutdown();
    return 0;
}
