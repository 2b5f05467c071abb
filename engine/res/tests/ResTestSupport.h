/*
 * Provides a fake resource factory and a package builder so that tests can follow an asset from
 * its packed bytes to a factory and back out. MakePackage turns short text specs into package
 * bytes, and RecordingFactory then keeps the data it receives and logs arrivals and single
 * releases. The factory owns the data it is given until a release call destroys it, whereas a
 * descriptor stays with its owner unless it is marked as owned.
 */
#pragma once
// Shared pieces of the resource tests: a factory that records what it is handed, and packages
// built with the package writer.

#include "engine/res/CAssetData.h"
#include "engine/res/CResourceFactory.h"
#include "engine/res/CXmlAssetDesc.h"
#include "engine/res/ResultCodes.h"
#include "tools/packager/PackageBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace res_test
{

// Keeps each asset's data and logs "new:<id>" and "release:<id>".
class RecordingFactory : public ob::res::CResourceFactory
{
public:
    explicit RecordingFactory(const char* type = "File") : CResourceFactory(ob::ShortString(type)) {}
    // Destroys whatever a test left loaded, so a test need not release its assets by hand.
    ~RecordingFactory() override { ReleaseAllResources(); }

    uint32_t OnNewResource(ob::res::CXmlAssetDesc* desc, ob::res::CAssetData* data) override
    {
        // The id is copied out because it is still needed after the descriptor may have been
        // deleted below.
        const std::string id(desc->m_Id.View());
        uint32_t result = 0;
        if (held.count(id))
            result = ob::res::kResDuplicate;
        else
        {
            events.push_back("new:" + id);
            held[id] = data;
            descs[id] = desc;
            packageOfLast = std::string(desc->m_Package.View());
            fileOfLast = std::string(desc->m_File.View());
        }
        // The flag is read before DeleteIfOwned, since the descriptor may be gone afterwards.
        // Dropping the entry from descs then avoids keeping a dangling pointer.
        const bool owned = desc->m_Owned != 0;
        ob::res::CXmlAssetDesc::DeleteIfOwned(desc);
        if (owned)
            descs.erase(id);
        // A duplicate is not stored, so its data is destroyed here and the first asset's data
        // stays in held.
        if (result != 0 && data)
            data->Destroy(true);
        return result;
    }
    uint32_t CollectDependencies(std::vector<ob::ShortString>&, const ob::ShortString&) override { return 0; }
    bool IsLoaded(const ob::ShortString& id) override { return held.count(std::string(id.View())) != 0; }
    ob::res::CXmlAssetDesc* CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                            const ob::ShortString& type) override
    {
        return new ob::res::CCommonAssetDesc(type, id, profile);
    }
    uint32_t ReleaseResource(const ob::ShortString& id) override
    {
        auto it = held.find(std::string(id.View()));
        if (it == held.end())
            return ob::res::kResNotFound;
        // The log entry and the descs lookup both use the key inside the held entry, so that entry
        // is erased last.
        events.push_back("release:" + it->first);
        it->second->Destroy(true);
        descs.erase(it->first);
        held.erase(it);
        return 0;
    }
    uint32_t ReleaseAllResources() override
    {
        // This path adds no "release:" events; it shows up only in releaseAllCalls.
        for (auto& [id, data] : held)
            data->Destroy(true);
        held.clear();
        descs.clear();
        ++releaseAllCalls;
        return 0;
    }
    void Update() override { ++updates; }

    size_t Count(const std::string& prefix) const
    {
        size_t n = 0;
        // rfind with position 0 matches only at the start, and each match adds 1. Count("new:")
        // counts all arrivals, and Count("new:a") would also count "new:ab".
        for (const auto& e : events)
            n += e.rfind(prefix, 0) == 0;
        return n;
    }

    std::vector<std::string> events;
    std::map<std::string, ob::res::CAssetData*> held;
    // Holds only descriptors that were not marked as owned; their owner must keep them alive while
    // a test reads them.
    std::map<std::string, ob::res::CXmlAssetDesc*> descs;
    std::string packageOfLast, fileOfLast;
    int releaseAllCalls = 0;
    int updates = 0;
};

inline std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

struct AssetSpec
{
    std::string id;
    std::string type = "File";
    std::vector<std::vector<std::string>> blocksPerProfile; // per profile: 0 to 2 blocks
};

// A package of assets whose description per profile carries the profile name as m_File.
inline std::vector<uint8_t> MakePackage(const std::string& name, const std::vector<std::string>& profiles,
                                        const std::vector<AssetSpec>& assets,
                                        const std::vector<std::pair<std::string, std::string>>& aliases = {})
{
    ob::tools::PackageBuilder builder(name, profiles);
    for (const auto& [alias, target] : aliases)
        builder.AddAlias(alias, target);
    std::string error;
    for (const auto& asset : assets)
    {
        std::vector<ob::res::CCommonAssetDesc> descs;
        descs.reserve(profiles.size());
        std::vector<std::vector<ob::tools::Block>> blocks;
        for (size_t p = 0; p < profiles.size(); ++p)
        {
            descs.emplace_back(ob::ShortString(asset.type.c_str()), ob::ShortString(asset.id.c_str()),
                               ob::ShortString(profiles[p].c_str()));
            descs.back().ReleaseProfile();
            descs.back().m_File.Assign(profiles[p].c_str());
            std::vector<ob::tools::Block> b;
            // A spec may list fewer entries than there are profiles, and the last one is then
            // repeated: with three profiles and two entries, profile 2 uses entry 1. An empty list
            // gives no blocks, and the emptiness test also keeps size() - 1 from wrapping.
            const auto& src = asset.blocksPerProfile.empty()
                                  ? std::vector<std::string>{}
                                  : asset.blocksPerProfile[std::min(p, asset.blocksPerProfile.size() - 1)];
            for (const auto& s : src)
                b.push_back(Bytes(s));
            blocks.push_back(b);
        }
        // These pointers lead into descs, so descs must not grow or go away before AddAsset
        // returns.
        std::vector<const ob::res::CXmlAssetDesc*> raw;
        for (const auto& d : descs)
            raw.push_back(&d);
        // ASSERT macros return void and cannot be used in a function with a result, so a failure
        // is recorded and the build goes on.
        EXPECT_TRUE(builder.AddAsset(raw, blocks, error)) << error;
    }
    std::vector<uint8_t> out;
    EXPECT_TRUE(builder.Build(out, error)) << error;
    return out;
}

inline std::string BlockText(const ob::fs::FileBuffer& b)
{
    return std::string(reinterpret_cast<const char*>(b.m_Data), b.m_Size);
}

} // namespace res_test
