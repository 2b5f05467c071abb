/*
 * Keeps video entries by id and makes their videos through callbacks set from outside. Loading
 * stores a small source description in the entry and passes the data to Make. GetVideo returns the
 * made video, and on a miss it first trims the least recently used ones, then loads or remakes the
 * one asked for. The recency list holds pointers to entries inside the map, so an entry must leave
 * that list before it is erased.
 */
#include "engine/res/CVideosFactory.h"

#include "engine/res/AssetConstants.h"
#include "engine/res/DescriptionStore.h"
#include "engine/res/FactoryFrame.h"

namespace ob::res
{

namespace
{

VideoServices& Services()
{
    // A function-local static is built on first use, so the services can be set before any factory
    // exists.
    static VideoServices services;
    return services;
}

CVideosFactory* g_VideosFactory = nullptr;

} // namespace

void CVideosFactory::SetVideoServices(VideoServices services)
{
    // The callbacks are replaced as a set. Videos made earlier are destroyed through whichever
    // destroy callback is set at that time.
    Services() = std::move(services);
}

CVideosFactory* CVideosFactory::Instance()
{
    return g_VideosFactory;
}

CVideosFactory::CVideosFactory() : CResourceFactory(kTypeVideo)
{
    // The newest factory becomes the instance, and the destructor clears the pointer only if it
    // still names the factory being destroyed.
    g_VideosFactory = this;
}

CVideosFactory::~CVideosFactory()
{
    ReleaseAllResources();
    if (g_VideosFactory == this)
        g_VideosFactory = nullptr;
}

// Takes ownership of data and keeps it in the entry until Unmake. m_Source must be set beforehand,
// as its file name is passed to the create callback. Without a callback or any buffer the entry
// remains with a null video.
void CVideosFactory::Make(Entry& entry, CAssetData* data)
{
    entry.m_Data = data;
    entry.m_Video = nullptr;
    entry.m_Trimmed = false;
    const VideoServices& services = Services();
    if (!services.create || data == nullptr || data->m_Count == 0)
        return;
    const ob::fs::FileBuffer& colour = data->m_Buffers[0];
    const ob::fs::FileBuffer* alpha = data->m_Count > 1 ? &data->m_Buffers[1] : nullptr;
    bool ok = true;
    ob::graphics::CVideo* video =
        services.create(entry.m_Source->m_File, colour.m_Data, colour.m_Size, alpha ? alpha->m_Data : nullptr,
                        alpha ? alpha->m_Size : 0, ok);
    // The callback can report failure and still return an object, which is then given back through
    // destroy.
    if (!ok && video != nullptr)
    {
        if (services.destroy)
            services.destroy(video);
        video = nullptr;
    }
    entry.m_Video = video;
    // Only a made video counts towards the limit, by the size of both blocks: 3,000,000 colour
    // bytes and 1,000,000 alpha bytes count as 4,000,000.
    if (video != nullptr)
        m_Recency.PushFront(&entry, uint64_t(colour.m_Size) + (alpha ? alpha->m_Size : 0));
}

// Drops the video and its data but leaves the entry and its m_Source. The pointers are set to null
// because a trimmed entry passes through here again when it is released.
void CVideosFactory::Unmake(Entry& entry)
{
    m_Recency.Remove(&entry);
    if (entry.m_Data)
        entry.m_Data->Destroy(true);
    entry.m_Data = nullptr;
    if (entry.m_Video != nullptr && Services().destroy)
        Services().destroy(entry.m_Video);
    entry.m_Video = nullptr;
}

uint32_t CVideosFactory::OnNewResource(CXmlAssetDesc* desc, CAssetData* data)
{
    return RunNewResourceFrame(
        *this, desc, data, kTypeVideo, "CCVideosFactory::OnNewResource called with invalid asset: ",
        [&]() -> uint32_t
        {
            Entry& entry = m_Videos[desc->m_Id];
            // The entry gets its own copy of the names and package, which GetVideo needs to fetch
            // the data again after a trim.
            entry.m_Source = std::make_unique<CVideoAssetDesc>(desc->m_Type, desc->m_Id, ob::ShortString());
            entry.m_Source->ReleaseProfile();
            entry.m_Source->m_File = desc->m_File;
            entry.m_Source->m_File2 = desc->m_File2;
            entry.m_Source->m_Package = desc->m_Package;
            Make(entry, data);
            return kResOk;
        });
}

uint32_t CVideosFactory::OnNewAsset(CPackageAsset& asset, CAssetData* data)
{
    // The video's source description holds only the record's names: the package's is not built.
    return RunNewAssetFrame(
        *this, asset, data, kTypeVideo, "CCVideosFactory::OnNewResource called with invalid asset: ",
        [&](const ob::ShortString& id, const pkg::RecordNames& names) -> uint32_t
        {
            Entry& entry = m_Videos[id];
            ob::ShortString type;
            type.AssignImageChars(names.type.data(), names.type.size());
            entry.m_Source = std::make_unique<CVideoAssetDesc>(type, id, ob::ShortString());
            entry.m_Source->ReleaseProfile();
            entry.m_Source->m_File.AssignImageChars(names.file.data(), names.file.size());
            entry.m_Source->m_File2.AssignImageChars(names.file2.data(), names.file2.size());
            entry.m_Source->m_Package.AssignImageChars(names.package.data(), names.package.size());
            Make(entry, data);
            return kResOk;
        });
}

namespace
{

// The one body of both places a description is made in.
template <class Maker>
CXmlAssetDesc* MakeDesc(Maker& maker, [[maybe_unused]] const ob::ShortString& id,
                        [[maybe_unused]] const ob::ShortString& profile,
                        [[maybe_unused]] const ob::ShortString& type)
{
    return maker.template Make<CVideoAssetDesc>(kTypeVideo, id, profile);
}

} // namespace

CXmlAssetDesc* CVideosFactory::CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                               const ob::ShortString& type)
{
    HeapDescriptions heap;
    return MakeDesc(heap, id, profile, type);
}

CXmlAssetDesc* CVideosFactory::CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                                 const ob::ShortString& profile, const ob::ShortString& type)
{
    return MakeDesc(store, id, profile, type);
}

uint32_t CVideosFactory::ReleaseResource(const ob::ShortString& id)
{
    auto it = m_Videos.find(id);
    if (it == m_Videos.end())
        return kResNotFound;
    // This comes before the erase, which would leave the recency list pointing at a destroyed
    // entry.
    Unmake(it->second);
    m_Videos.erase(it);
    return kResOk;
}

uint32_t CVideosFactory::ReleaseAllResources()
{
    for (auto& [id, entry] : m_Videos)
        Unmake(entry);
    m_Videos.clear();
    m_Recency.Clear();
    return kResOk;
}

// Runs before a load, not after it, so the video loaded next may exceed the limit until a later
// miss. A pointer from GetVideo is good only until its entry is trimmed or released.
void CVideosFactory::Trim()
{
    while (m_Recency.OverLimit())
    {
        Entry* oldest = m_Recency.Back();
        // Unmake also takes the entry off the recency list, which is what lets this loop end.
        Unmake(*oldest);
        oldest->m_Trimmed = true;
    }
}

const CVideosFactory::Entry* CVideosFactory::FindEntry(const ob::ShortString& id) const
{
    auto it = m_Videos.find(id);
    return it == m_Videos.end() ? nullptr : &it->second;
}

ob::graphics::CVideo* CVideosFactory::GetVideo(const ob::ShortString& id)
{
    auto it = m_Videos.find(id);
    // An entry whose video could not be made is not a miss: it is found, is not marked as trimmed,
    // and gives null below without another attempt.
    if (it == m_Videos.end() || it->second.m_Trimmed)
    {
        // Trimming erases nothing from the map, so the iterator stays valid.
        Trim();
        CResourceManager* manager = CResourceManager::Instance();
        if (it == m_Videos.end())
        {
            if (manager == nullptr || manager->LoadAsset(id) != kResOk)
                return nullptr;
            // The look-up is repeated because a successful load adds an entry here only if the id
            // belongs to a video.
            it = m_Videos.find(id);
            if (it == m_Videos.end())
                return nullptr;
        }
        // A fresh load has cleared this flag in Make, so the data is fetched again only for an
        // entry that was trimmed.
        if (it->second.m_Trimmed)
        {
            CAssetData* data = nullptr;
            if (manager == nullptr || manager->GetAssetData(it->second.m_Source.get(), &data) != kResOk ||
                !data)
                return nullptr;
            Make(it->second, data);
        }
    }
    Entry& entry = it->second;
    if (entry.m_Video == nullptr)
        return nullptr;
    m_Recency.Touch(&entry);
    // The rewind callback runs on every successful look-up, whether or not the video was just
    // made.
    if (Services().rewind)
        Services().rewind(entry.m_Video);
    return entry.m_Video;
}

} // namespace ob::res
