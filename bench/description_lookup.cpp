// Looking up resources by name in the description image: CCollectionHandle::GetNamedElement on an
// image of 400 resources (a linear scan comparing lengths and stored hashes before bytes), against
// a std::unordered_map<std::string, offset> of the same names. Every name is looked up once per
// iteration, and as many names that are not there (same length, so each miss compares hashes).
// Prints the image/map ratio of hits and of misses; the target is a ratio of 30 or less.

#include "Game/Data/CMasterParser.h"
#include "bench/TimesReporter.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

constexpr int kResources = 400;

struct Data
{
    std::unique_ptr<game::CMasterParser> master;
    std::unordered_map<std::string, uint32_t> map;
    std::vector<ob::ShortString> hits, misses;
    std::vector<std::string> hitTexts, missTexts;
};

std::string Name(const char* prefix, int i)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s_%03d", prefix, i);
    return text;
}

const Data& GetData()
{
    static const Data data = []
    {
        Data d;
        std::string xml = "<?xml version=\"1.0\"?><resources>";
        for (int i = 0; i < kResources; ++i)
            xml += "<NEW_RESOURCE _id=\"" + Name("resource", i) + "\" image_id=\"img\" min_storage=\"" +
                   std::to_string(i) + "\" price=\"1.5\"/>";
        xml += "</resources>";
        auto doc = ob::core::CSettingsGroup::MakeEmpty();
        doc->ReadXml(xml.data(), xml.size());
        auto converter = game::BuildStaticDataParsers();
        for (const auto& entity : doc->GetChildren().front()->GetChildren())
            converter->ParseTag(*entity);
        d.master = game::BuildStaticDataParsers();
        d.master->SetImage(game::DescriptionImage::FromBytes(converter->BuildImageBytes()));
        for (int i = 0; i < kResources; ++i)
        {
            d.hitTexts.push_back(Name("resource", i));
            d.missTexts.push_back(Name("resourcx", i));
            d.hits.emplace_back(d.hitTexts.back().c_str());
            d.misses.emplace_back(d.missTexts.back().c_str());
            d.hits.back().UpdateHash();
            d.misses.back().UpdateHash();
            d.map.emplace(d.hitTexts.back(), d.master->GetResource(d.hits.back()).Offset());
        }
        return d;
    }();
    return data;
}

void ImageLookup(benchmark::State& state, bool hits)
{
    const Data& d = GetData();
    const game::CCollectionHandle& root = *d.master->GetRootHandle();
    const std::vector<ob::ShortString>& keys = hits ? d.hits : d.misses;
    for (auto _ : state)
        for (const ob::ShortString& key : keys)
            benchmark::DoNotOptimize(root.GetNamedElement(game::kRootResources, key));
}

// The same scan without the miss message: what the lookup itself costs.
void ImageFind(benchmark::State& state, bool hits)
{
    const Data& d = GetData();
    const game::CCollectionHandle resources = d.master->GetRootHandle()->RootCollection(game::kRootResources);
    const std::vector<ob::ShortString>& keys = hits ? d.hits : d.misses;
    for (auto _ : state)
        for (const ob::ShortString& key : keys)
            benchmark::DoNotOptimize(resources.FindElement(key));
}

void MapLookup(benchmark::State& state, bool hits)
{
    const Data& d = GetData();
    const std::vector<std::string>& keys = hits ? d.hitTexts : d.missTexts;
    for (auto _ : state)
        for (const std::string& key : keys)
            benchmark::DoNotOptimize(d.map.find(key));
}

BENCHMARK_CAPTURE(ImageLookup, hits, true);
BENCHMARK_CAPTURE(MapLookup, hits, true);
BENCHMARK_CAPTURE(ImageLookup, misses, false);
BENCHMARK_CAPTURE(ImageFind, misses, false);
BENCHMARK_CAPTURE(MapLookup, misses, false);

} // namespace

int main(int argc, char** argv)
{
    // A miss logs "Couldn't find element"; a log without a file keeps the disk out of the figures.
    ob::diag::CLog quiet(ob::fs::CPath::FromUtf8(""));
    ob::diag::CLog::ReplaceInstance(&quiet);
    benchmark::Initialize(&argc, argv);
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* kind : {"hits", "misses"})
    {
        const double ratio =
            reporter.Ratio(std::string("ImageLookup/") + kind, std::string("MapLookup/") + kind);
        if (ratio >= 0)
            std::printf("ratio image / unordered_map (%s): %.2f (target <= 30)\n", kind, ratio);
    }
    const double scan = reporter.Ratio("ImageFind/misses", "MapLookup/misses");
    if (scan >= 0)
        std::printf("ratio image scan without the miss message / unordered_map (misses): %.2f\n", scan);
    benchmark::Shutdown();
    ob::diag::CLog::ReplaceInstance(nullptr);
    return 0;
}
