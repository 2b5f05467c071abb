// Loading a package against reading its file, both reading every asset byte:
// - CPackage::Open plus a non-incremental Load, whose factory digests every block it is handed,
//   against read(2) of the whole file followed by a digest of the same asset ranges (their offsets
//   found once, before anything is timed). Three packages: 2,000 assets of 100 KB (200 MB), and
//   10,000 and 60,000 assets of 1 KB. Target: at most 1.2. The factory needs no description and
//   asks for none. The 1 KB cases are run twice more: with each asset taken by its record's names
//   (checked as a description's reader checks them) through the files factory's frame, as the
//   engine's files factory takes its assets (target at most 1.2), and with every description built
//   in the package's store, as the factories that read a description's own fields ask for them (no
//   target). A last 1 KB row loads through the engine's videos factory, which takes its assets by
//   their records' names as the GUI, strings and alpha masks factories do (no target). The
//   60,000 case runs once more with its file written in 4 KiB pieces, which leaves its page cache
//   in 4 KiB pages where one large write leaves large ones (no target): a mapping then sets up and
//   tears down a page table entry per page, which a read does not, and a machine whose memory is
//   fragmented gives the same small pages to any file it writes.
// - One CPackage::GetAssetData look-up in a loaded package of 60,000 assets against the same in
//   one of 1,000 (1,000 look-ups of ids spread over each). A look-up must not grow with the
//   package: target at most 2.
// Both sides run warm (the files are in the page cache after the first unit).

#include "bench/BenchFiles.h"
#include "bench/Interleaved.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CPackage.h"
#include "engine/res/CPackageAsset.h"
#include "engine/res/CResourceFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CVideosFactory.h"
#include "engine/res/DescriptionStore.h"
#include "engine/res/FactoryFrame.h"
#include "engine/res/PackageFormat.h"
#include "os/file.h"
#include "os/folders.h"
#include "tools/packager/PackageBuilder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// How the package file is written.
enum class Pieces
{
    Whole, // one write: the page cache holds it in large pages where memory allows
    Small, // 4 KiB writes: it holds it in 4 KiB pages
};

// What the factory takes of each asset besides its data.
enum class Takes
{
    DataOnly,
    Names,       // the record's names, through the frame the engine's files factory uses
    Description, // the description object, as the factories that read descriptions ask for it
};

// Digests every block it is handed, in hand-over order. It needs no description, so it takes only
// the data unless told otherwise (what the asset's names or its description add, on their own).
class DigestingFactory : public ob::res::CResourceFactory
{
public:
    DigestingFactory() : CResourceFactory(ob::ShortString("File")) {}
    uint32_t CollectDependencies(std::vector<ob::ShortString>&, const ob::ShortString&) override { return 0; }
    uint32_t OnNewAsset(ob::res::CPackageAsset& asset, ob::res::CAssetData* data) override
    {
        switch (takes)
        {
        case Takes::Description:
            return CResourceFactory::OnNewAsset(asset, data);
        case Takes::Names:
            return ob::res::RunNewAssetFrame(
                *this, asset, data, Types()[0], "invalid asset: ",
                [&](const ob::ShortString&, const ob::res::pkg::RecordNames& names)
                {
                    lastFile.AssignImageChars(names.file.data(), names.file.size());
                    return OnNewResource(nullptr, data);
                });
        case Takes::DataOnly:
            break;
        }
        return OnNewResource(nullptr, data);
    }
    uint32_t OnNewResource(ob::res::CXmlAssetDesc*, ob::res::CAssetData* data) override
    {
        ++count;
        for (uint32_t b = 0; b < data->m_Count; ++b)
            digest = bench::WordDigest(data->m_Buffers[b].m_Data, data->m_Buffers[b].m_Size, digest);
        data->Destroy(false);
        return 0;
    }
    bool IsLoaded(const ob::ShortString&) override { return false; }
    ob::res::CXmlAssetDesc* CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                            const ob::ShortString& type) override
    {
        return new ob::res::CCommonAssetDesc(type, id, profile);
    }
    ob::res::CXmlAssetDesc* CreateAssetDescIn(ob::res::DescriptionStore& store, const ob::ShortString& id,
                                              const ob::ShortString& profile,
                                              const ob::ShortString& type) override
    {
        return store.Make<ob::res::CCommonAssetDesc>(type, id, profile);
    }
    uint32_t ReleaseResource(const ob::ShortString&) override { return 0; }
    uint32_t ReleaseAllResources() override { return 0; }

    size_t count = 0;
    uint64_t digest = 0;
    Takes takes = Takes::DataOnly;
    ob::ShortString lastFile;
};

std::string AssetId(size_t i)
{
    return "asset_" + std::to_string(i);
}

void BuildPackage(const std::string& file, size_t assets, size_t bytes, const char* type = "File")
{
    ob::tools::PackageBuilder builder("bench", {"low"});
    std::string error;
    std::vector<uint8_t> data(bytes);
    for (size_t i = 0; i < assets; ++i)
    {
        const std::string id = AssetId(i);
        ob::res::CCommonAssetDesc desc(ob::ShortString(type), ob::ShortString(id.c_str()),
                                       ob::ShortString("low"));
        desc.ReleaseProfile();
        desc.m_File.Assign((id + ".bin").c_str());
        for (size_t b = 0; b < data.size(); b += 61)
            data[b] = static_cast<uint8_t>(i + b); // every asset differs
        if (!builder.AddAsset(desc, {data}, error))
            throw std::runtime_error(error);
    }
    if (!builder.WriteFile(file, error))
        throw std::runtime_error(error);
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    os::File file;
    std::vector<uint8_t> buffer;
    if (!file.Open(path, os::OpenMode::Read))
        return buffer;
    buffer.resize(static_cast<size_t>(file.Size()));
    if (file.Read(buffer.data(), buffer.size()) != static_cast<int64_t>(buffer.size()))
        buffer.clear();
    return buffer;
}

// The same bytes, written anew (fresh page cache) in 4 KiB writes.
void RewriteInSmallPieces(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadFile(path);
    os::RemoveFile(path);
    os::File file;
    if (bytes.empty() || !file.Open(path, os::OpenMode::Write))
        throw std::runtime_error("cannot write " + path + " again");
    constexpr size_t kPiece = 4096;
    for (size_t at = 0; at < bytes.size(); at += kPiece)
        if (!file.Write(bytes.data() + at, std::min(kPiece, bytes.size() - at)))
            throw std::runtime_error("cannot write " + path + " again");
}

struct Range
{
    size_t offset, size;
};

// Where each asset's blocks lie in the file, in asset order; found with the package reader.
std::vector<Range> AssetRanges(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadFile(path);
    ob::res::pkg::PackageView view;
    std::vector<Range> ranges;
    if (view.Parse(bytes.data(), bytes.size()) != ob::res::pkg::ParseStatus::Ok)
        return ranges;
    const size_t profile = view.SelectProfile("low");
    for (size_t i = 0; i < view.AssetCount(); ++i)
    {
        ob::res::pkg::BlockRef blocks[2];
        const size_t n = view.Blocks(profile, i, blocks);
        for (size_t b = 0; b < n; ++b)
            ranges.push_back({static_cast<size_t>(blocks[b].offset), static_cast<size_t>(blocks[b].size)});
    }
    return ranges;
}

void CompareLoad(bench::Comparisons& runs, const bench::TempFolder& folder, size_t assets, size_t bytes,
                 const std::string& label, Takes takes = Takes::DataOnly, Pieces pieces = Pieces::Whole)
{
    const char* prefix = takes == Takes::Description ? "package load with descriptions, "
                         : takes == Takes::Names     ? "package load with record names, "
                                                     : "package load, ";
    const std::string title = prefix + label + (pieces == Pieces::Small ? ", its file in 4 KiB pages" : "");
    if (!runs.Wanted(title))
        return;
    const std::string path = folder / ("load_" + std::to_string(assets) + ".pkg");
    BuildPackage(path, assets, bytes);
    if (pieces == Pieces::Small)
        RewriteInSmallPieces(path);
    const std::vector<Range> ranges = AssetRanges(path);
    if (ranges.size() != assets)
    {
        runs.Fail("the package's asset ranges cannot be read");
        return;
    }

    ob::res::CResourceManager manager;
    DigestingFactory factory;
    factory.takes = takes;
    const ob::fs::CPath packagePath = ob::fs::CPath::FromUtf8(path);
    std::optional<ob::res::CPackage> package;
    bench::Side ours{"CPackage Open + Load, every block digested",
                     [&]() -> uint64_t
                     {
                         factory.digest = 0;
                         factory.count = 0;
                         package.emplace(ob::ShortString("profile1"));
                         if (package->Open(packagePath) != 0 || package->Load(false) != 0 ||
                             factory.count != assets)
                             return 0;
                         return factory.digest;
                     },
                     {},
                     [&] { package.reset(); }};
    bench::Side baseline{"read(2) of the file, every asset range digested",
                         [&]() -> uint64_t
                         {
                             const std::vector<uint8_t> buffer = ReadFile(path);
                             uint64_t digest = 0;
                             for (const Range& r : ranges)
                             {
                                 if (r.offset + r.size > buffer.size())
                                     return 0;
                                 digest = bench::WordDigest(buffer.data() + r.offset, r.size, digest);
                             }
                             return digest;
                         }};
    if (takes == Takes::Description || pieces == Pieces::Small)
        runs.Compare(title, ours, baseline, {});
    else
        runs.Compare(title, ours, baseline, {.wall = 1.2, .cpu = 1.2});
    os::RemoveFile(path);
}

// The engine's videos factory (no video services, so each id keeps its source names and data
// block): how a factory whose class adds nothing a load reads takes its assets. Both sides digest
// every asset's bytes, ours as the factory holds them after the load. No target: the factory's own
// entries (a map node and a source description per asset) are part of it.
void CompareVideosLoad(bench::Comparisons& runs, const bench::TempFolder& folder, size_t assets,
                       const std::string& label)
{
    const std::string title = "package load through the videos factory, " + label;
    if (!runs.Wanted(title))
        return;
    const std::string path = folder / ("videos_" + std::to_string(assets) + ".pkg");
    BuildPackage(path, assets, 1000, "Video");
    const std::vector<Range> ranges = AssetRanges(path);
    if (ranges.size() != assets)
    {
        runs.Fail("the package's asset ranges cannot be read");
        return;
    }
    std::vector<ob::ShortString> ids;
    for (size_t i = 0; i < assets; ++i)
        ids.emplace_back(AssetId(i).c_str());

    ob::res::CResourceManager manager;
    ob::res::CVideosFactory videos;
    const ob::fs::CPath packagePath = ob::fs::CPath::FromUtf8(path);
    std::optional<ob::res::CPackage> package;
    bench::Side ours{"CPackage Open + Load into the videos factory, every held block digested",
                     [&]() -> uint64_t
                     {
                         package.emplace(ob::ShortString("profile1"));
                         if (package->Open(packagePath) != 0 || package->Load(false) != 0)
                             return 0;
                         uint64_t digest = 0;
                         for (const ob::ShortString& id : ids)
                         {
                             const ob::res::CVideosFactory::Entry* entry = videos.FindEntry(id);
                             if (entry == nullptr || entry->m_Data == nullptr)
                                 return 0;
                             for (uint32_t b = 0; b < entry->m_Data->m_Count; ++b)
                                 digest = bench::WordDigest(entry->m_Data->m_Buffers[b].m_Data,
                                                            entry->m_Data->m_Buffers[b].m_Size, digest);
                         }
                         return digest;
                     },
                     {},
                     [&] { package.reset(); }};
    bench::Side baseline{"read(2) of the file, every asset range digested",
                         [&]() -> uint64_t
                         {
                             const std::vector<uint8_t> buffer = ReadFile(path);
                             uint64_t digest = 0;
                             for (const Range& r : ranges)
                             {
                                 if (r.offset + r.size > buffer.size())
                                     return 0;
                                 digest = bench::WordDigest(buffer.data() + r.offset, r.size, digest);
                             }
                             return digest;
                         }};
    runs.Compare(title, ours, baseline, {});
    os::RemoveFile(path);
}

// 1,000 look-ups spread evenly over a loaded package; the digest is what they found.
struct LookupPackage
{
    ob::res::CPackage package{ob::ShortString("profile1")};
    std::vector<ob::ShortString> ids;

    LookupPackage(const std::string& path, size_t assets)
    {
        BuildPackage(path, assets, 16);
        if (package.Open(ob::fs::CPath::FromUtf8(path)) != 0 || package.Load(false) != 0)
            return;
        for (size_t k = 0; k < 1000; ++k)
            ids.emplace_back(AssetId(k * assets / 1000 + (assets / 1000) / 2).c_str());
    }
    uint64_t LookUpAll()
    {
        uint64_t found = 0;
        for (const ob::ShortString& id : ids)
        {
            ob::res::CAssetData* data = nullptr;
            if (package.GetAssetData(id, &data, nullptr) == 0 && data != nullptr)
            {
                found += data->m_Count == 1 && data->m_Buffers[0].m_Size == 16;
                data->Destroy(false);
            }
        }
        return found;
    }
};

void CompareLookUp(bench::Comparisons& runs, const bench::TempFolder& folder)
{
    const std::string title = "GetAssetData look-up, 60,000 assets against 1,000";
    if (!runs.Wanted(title))
        return;
    ob::res::CResourceManager manager;
    DigestingFactory factory;
    LookupPackage large(folder / "lookup_60000.pkg", 60000);
    LookupPackage small(folder / "lookup_1000.pkg", 1000);
    bench::Side ours{"1,000 look-ups in 60,000 assets", [&] { return large.LookUpAll(); }};
    bench::Side baseline{"1,000 look-ups in 1,000 assets", [&] { return small.LookUpAll(); }};
    runs.Compare(title, ours, baseline, {.wall = 2.0, .cpu = 2.0});
    if (large.LookUpAll() != 1000)
        runs.Fail("a look-up did not find its asset");
}

} // namespace

int main(int argc, char** argv)
{
    bench::Comparisons runs(argc, argv);
    bench::TempFolder folder("package_load_bench");
    try
    {
        CompareLoad(runs, folder, 2000, 100 * 1000, "2,000 assets of 100 KB");
        CompareLoad(runs, folder, 10000, 1000, "10,000 assets of 1 KB");
        CompareLoad(runs, folder, 60000, 1000, "60,000 assets of 1 KB");
        CompareLoad(runs, folder, 60000, 1000, "60,000 assets of 1 KB", Takes::DataOnly, Pieces::Small);
        CompareLoad(runs, folder, 10000, 1000, "10,000 assets of 1 KB", Takes::Names);
        CompareLoad(runs, folder, 60000, 1000, "60,000 assets of 1 KB", Takes::Names);
        CompareLoad(runs, folder, 10000, 1000, "10,000 assets of 1 KB", Takes::Description);
        CompareLoad(runs, folder, 60000, 1000, "60,000 assets of 1 KB", Takes::Description);
        CompareVideosLoad(runs, folder, 10000, "10,000 assets of 1 KB");
        CompareLookUp(runs, folder);
    }
    catch (const std::exception& e)
    {
        runs.Fail(std::string("cannot build the fixtures: ") + e.what());
    }
    return runs.ExitCode();
}
