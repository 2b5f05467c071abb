// Looking up resources by name in the description image: CCollectionHandle::GetNamedElement on an
// image of 400 resources (through the collection's name index, built on the first look-up), against
// a std::unordered_map<std::string, offset> of the same names. Every name is looked up once per
// iteration, and as many names that are not there (same length, so each miss compares hashes).
// Both run in turn (bench/Interleaved.h); the target is a time ratio of 30 or less.

#include "Game/Data/CMasterParser.h"
#include "bench/Interleaved.h"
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

// Each side looks up every name once per unit and answers how many it found and where, so both
// sides must agree on every offset.
uint64_t ImageLookup(bool hits, bool withMessage)
{
    const Data& d = GetData();
    const game::CCollectionHandle& root = *d.master->GetRootHandle();
    const game::CCollectionHandle resources = root.RootCollection(game::kRootResources);
    uint64_t digest = 0;
    for (const ob::ShortString& key : hits ? d.hits : d.misses)
    {
        // The scan without the miss message is what the look-up itself costs.
        const auto element =
            withMessage ? root.GetNamedElement(game::kRootResources, key) : resources.FindElement(key);
        digest = digest * 31 + (element ? element.Offset() + 1 : 0);
    }
    return digest;
}

uint64_t MapLookup(bool hits)
{
    const Data& d = GetData();
    uint64_t digest = 0;
    for (const std::string& key : hits ? d.hitTexts : d.missTexts)
    {
        const auto it = d.map.find(key);
        digest = digest * 31 + (it != d.map.end() ? it->second + 1 : 0);
    }
    return digest;
}

} // namespace

int main(int argc, char** argv)
{
    // A miss logs "Couldn't find element"; a log without a file keeps the disk out of the figures.
    ob::diag::CLog quiet(ob::fs::CPath::FromUtf8(""));
    ob::diag::CLog::ReplaceInstance(&quiet);
    bench::Comparisons comparisons(argc, argv);
    bench::Goal goal;
    goal.wall = 30;
    goal.showCpu = false;
    for (const bool hits : {true, false})
    {
        const std::string kind = hits ? "hits" : "misses";
        comparisons.Compare("description image vs unordered_map, " + kind,
                            {"GetNamedElement", [hits] { return ImageLookup(hits, true); }},
                            {"std::unordered_map", [hits] { return MapLookup(hits); }}, goal);
    }
    comparisons.Compare("description image scan without the miss message vs unordered_map, misses",
                        {"FindElement", [] { return ImageLookup(false, false); }},
                        {"std::unordered_map", [] { return MapLookup(false); }},
                        bench::Goal{.showCpu = false});
    ob::diag::CLog::ReplaceInstance(nullptr);
    return comparisons.ExitCode();
}
