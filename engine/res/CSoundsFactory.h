#pragma once
// ob::res::CSoundsFactory: assets of type "Sound". Each id holds one sound type (its play settings
// and its data block), which the audio manager plays from.
//
// The sound system above registers how to make its sound types and, while the audio manager
// exists, what to do before one goes away (SetSoundServices). Without it plain CSoundType objects
// are made.
//
// At most 1000 sound types and 1 GiB of their data stay made; a look-up that misses trims the
// least recently used ones. A trimmed id keeps its description and is made again from its package
// on its next look-up.

#include "engine/res/CResourceFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CSoundAssetDesc.h"
#include "engine/res/CSoundType.h"
#include "engine/res/RecencyCache.h"

#include <functional>
#include <map>
#include <memory>

namespace ob::res
{

struct SoundServices
{
    std::function<ob::sound::CSoundType*(const ob::ShortString& id)> create; // an empty sound type
    // The audio manager's OnSoundTypeReleased; set only while the audio manager exists.
    std::function<void(ob::sound::CSoundType*)> released;
};

class CSoundsFactory : public CResourceFactory
{
public:
    struct Entry
    {
        ob::sound::CSoundType* m_Sound = nullptr;
        std::unique_ptr<CSoundAssetDesc> m_Source; // to make the sound type again after a trim
        bool m_Trimmed = false;
    };

    static void SetSoundServices(SoundServices services);
    // The factory the application made, or null.
    static CSoundsFactory* Instance();

    CSoundsFactory();
    ~CSoundsFactory() override;

    uint32_t CollectDependencies(std::vector<ob::ShortString>&, const ob::ShortString&) override { return 0; }
    uint32_t OnNewResource(CXmlAssetDesc* desc, CAssetData* data) override;
    // From a package: the record read into the factory's own description, the package's unbuilt.
    uint32_t OnNewAsset(CPackageAsset& asset, CAssetData* data) override;
    bool IsLoaded(const ob::ShortString& id) override { return m_Sounds.count(id) != 0; }
    CXmlAssetDesc* CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                   const ob::ShortString& type) override;
    CXmlAssetDesc* CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                     const ob::ShortString& profile, const ob::ShortString& type) override;
    uint32_t ReleaseResource(const ob::ShortString& id) override;
    uint32_t ReleaseAllResources() override;

    // Null for an empty id or an id no loaded package holds.
    ob::sound::CSoundType* FindSound(const ob::ShortString& id);

    // In id order (the audio manager's statistics).
    const std::map<ob::ShortString, Entry, ShortStringLess>& Sounds() const { return m_Sounds; }
    const RecencyCache<Entry>& Recency() const { return m_Recency; }

private:
    void Make(Entry& entry, CAssetData* data);
    void Unmake(Entry& entry);
    void Trim();

    std::map<ob::ShortString, Entry, ShortStringLess> m_Sounds;
    RecencyCache<Entry> m_Recency;
};

} // namespace ob::res
