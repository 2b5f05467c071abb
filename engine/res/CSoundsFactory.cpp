/*
 * Turns sound assets into CSoundType objects, hands them out by id and drops the least recently
 * used ones when over the limit. OnNewResource and OnNewAsset store an entry with its own
 * description and end in Make, which builds the sound and puts the entry at the front of the
 * recency list. When FindSound misses, Trim unmakes entries from the back but keeps their
 * descriptions, from which FindSound can later fetch the data and rebuild. The recency list refers
 * to entries by address, so an entry must leave it before it is erased from the map.
 */
#include "engine/res/CSoundsFactory.h"

#include "engine/res/AssetConstants.h"
#include "engine/res/DescriptionStore.h"
#include "engine/res/FactoryFrame.h"

namespace ob::res
{

namespace
{

SoundServices& Services()
{
    static SoundServices services;
    return services;
}

CSoundsFactory* g_SoundsFactory = nullptr;

} // namespace

void CSoundsFactory::SetSoundServices(SoundServices services)
{
    Services() = std::move(services);
}

CSoundsFactory* CSoundsFactory::Instance()
{
    return g_SoundsFactory;
}

CSoundsFactory::CSoundsFactory() : CResourceFactory(kTypeSound)
{
    g_SoundsFactory = this;
}

CSoundsFactory::~CSoundsFactory()
{
    // The entries hold raw sound pointers that only Unmake deletes, so they have to be released
    // before the map is destroyed.
    ReleaseAllResources();
    if (g_SoundsFactory == this)
        g_SoundsFactory = nullptr;
}

// Builds the sound from the entry's stored description. The create service is optional and may
// return null; a plain CSoundType is used then. The sound takes over the data block and frees it
// when deleted.
void CSoundsFactory::Make(Entry& entry, CAssetData* data)
{
    const SoundServices& services = Services();
    ob::sound::CSoundType* sound = services.create ? services.create(entry.m_Source->m_Id) : nullptr;
    if (sound == nullptr)
        sound = new ob::sound::CSoundType();
    const CSoundAssetDesc& desc = *entry.m_Source;
    sound->m_Group = desc.m_SoundType;
    sound->m_Volume = desc.m_Volume;
    sound->m_RepeatCount = desc.m_RepeatCount;
    sound->m_MaxConcurrent = desc.m_MaxConcurrentPlays;
    sound->m_ConcurrentDelay = desc.m_ConcurrentPlayDelay;
    sound->m_Data = data;
    entry.m_Sound = sound;
    entry.m_Trimmed = false;
    // Only the first buffer's size is given to the recency list, and 0 when there is no data or no
    // buffer.
    m_Recency.PushFront(&entry, data && data->m_Count > 0 ? data->m_Buffers[0].m_Size : 0);
}

void CSoundsFactory::Unmake(Entry& entry)
{
    if (entry.m_Sound != nullptr)
    {
        // Told before the delete, so the pointer is still valid inside the callback.
        if (Services().released)
            Services().released(entry.m_Sound);
        delete entry.m_Sound; // with its data block and buffers
        entry.m_Sound = nullptr;
    }
    // Also reached for an entry that was trimmed earlier, so Remove must accept one that is no
    // longer in the list.
    m_Recency.Remove(&entry);
}

uint32_t CSoundsFactory::OnNewResource(CXmlAssetDesc* desc, CAssetData* data)
{
    return RunNewResourceFrame(*this, desc, data, kTypeSound,
                               "CCSoundsFactory::OnNewResource called with invalid asset: ",
                               [&]() -> uint32_t
                               {
                                   Entry& entry = m_Sounds[desc->m_Id];
                                   const auto* sound = dynamic_cast<const CSoundAssetDesc*>(desc);
                                   // The entry needs its own copy because a rebuild after trimming
                                   // reads it long after this call. A description of another class
                                   // gives default playing values, and the common fields are
                                   // copied below.
                                   entry.m_Source = sound ? std::make_unique<CSoundAssetDesc>(*sound)
                                                          : std::make_unique<CSoundAssetDesc>();
                                   CSoundAssetDesc& source = *entry.m_Source;
                                   source.ReleaseProfile();
                                   source.m_Id = desc->m_Id;
                                   source.m_Type = desc->m_Type;
                                   source.m_File = desc->m_File;
                                   source.m_File2 = desc->m_File2;
                                   source.m_Package = desc->m_Package;
                                   Make(entry, data);
                                   return kResOk;
                               });
}

uint32_t CSoundsFactory::OnNewAsset(CPackageAsset& asset, CAssetData* data)
{
    // The factory keeps a description of its own: the record is read into it, and the package's is
    // not built to be copied.
    auto source = std::make_unique<CSoundAssetDesc>();
    if (!asset.ReadInto(*source))
    {
        if (data)
            data->Destroy(false);
        return kResBadData;
    }
    uint32_t result;
    // Checked before the map is touched: operator[] would return the existing entry, and Make
    // would overwrite its sound pointer without deleting the old sound.
    if (IsLoaded(source->m_Id))
        result = kResDuplicate;
    else if (source->m_Type.Equals(kTypeSound))
    {
        Entry& entry = m_Sounds[source->m_Id];
        entry.m_Source = std::move(source);
        Make(entry, data);
        result = kResOk;
    }
    else
    {
        ob::diag::CLog::Instance().Write(
            "res", 3, "%s%s",
            "CCSoundsFactory::OnNewResource called with invalid asset: ", source->m_Id.c_str());
        result = kResNotFound;
    }
    // Both refusals above end here; on success the data already belongs to the sound.
    if (result != kResOk && data)
        data->Destroy(true);
    return result;
}

namespace
{

// The one body of both places a description is made in.
template <class Maker>
CXmlAssetDesc* MakeDesc(Maker& maker, [[maybe_unused]] const ob::ShortString& id,
                        [[maybe_unused]] const ob::ShortString& profile,
                        [[maybe_unused]] const ob::ShortString& type)
{
    // The requested type is not used: the description is made with kTypeSound whatever the caller
    // asked for.
    return maker.template Make<CSoundAssetDesc>(kTypeSound, id, profile);
}

} // namespace

CXmlAssetDesc* CSoundsFactory::CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                               const ob::ShortString& type)
{
    HeapDescriptions heap;
    return MakeDesc(heap, id, profile, type);
}

CXmlAssetDesc* CSoundsFactory::CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                                 const ob::ShortString& profile, const ob::ShortString& type)
{
    return MakeDesc(store, id, profile, type);
}

uint32_t CSoundsFactory::ReleaseResource(const ob::ShortString& id)
{
    auto it = m_Sounds.find(id);
    if (it == m_Sounds.end())
        return kResNotFound;
    // Has to precede the erase, which destroys the entry the recency list still points at.
    Unmake(it->second);
    m_Sounds.erase(it);
    return kResOk;
}

uint32_t CSoundsFactory::ReleaseAllResources()
{
    for (auto& [id, entry] : m_Sounds)
        Unmake(entry);
    m_Sounds.clear();
    m_Recency.Clear();
    return kResOk;
}

// Unmake takes the entry off the list, so each round brings the loop closer to its end. The map
// entry and its description stay, and m_Trimmed tells FindSound to rebuild. OverLimit must be
// false for an empty list, as Back is used unchecked.
void CSoundsFactory::Trim()
{
    while (m_Recency.OverLimit())
    {
        Entry* oldest = m_Recency.Back();
        Unmake(*oldest);
        oldest->m_Trimmed = true;
    }
}

// Answers null for an empty or unknown id. The returned pointer lasts only until the sound is
// unmade, and a later lookup that misses may do that through Trim, so callers should not keep it
// across lookups.
ob::sound::CSoundType* CSoundsFactory::FindSound(const ob::ShortString& id)
{
    if (id.Empty())
        return nullptr;
    auto it = m_Sounds.find(id);
    if (it == m_Sounds.end() || it->second.m_Trimmed)
    {
        // Makes room before another sound is built, and only on a miss, so finding a live sound
        // deletes nothing. Trim erases no map entries, so the iterator stays valid.
        Trim();
        CResourceManager* manager = CResourceManager::Instance();
        if (it == m_Sounds.end())
        {
            // CResourceManager::LoadAsset answers kResWrongState, so an id that no package has
            // delivered ends here.
            if (manager == nullptr || manager->LoadAsset(id) != kResOk)
                return nullptr;
            it = m_Sounds.find(id);
            if (it == m_Sounds.end())
                return nullptr;
        }
        if (it->second.m_Trimmed)
        {
            CAssetData* data = nullptr;
            // On failure the entry stays trimmed, so the next lookup tries again, for instance
            // once its package is loaded.
            if (manager == nullptr || manager->GetAssetData(it->second.m_Source.get(), &data) != kResOk ||
                !data)
                return nullptr;
            Make(it->second, data);
        }
    }
    // Moves the entry away from the back, where Trim takes its candidates.
    m_Recency.Touch(&it->second);
    return it->second.m_Sound;
}

} // namespace ob::res
