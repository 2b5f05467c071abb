#pragma once
// ob::res::CVideosFactory: assets of type "Video". Each id holds the video object made from its
// data (or none, when it could not be made) and the data block, which the video reads from.
//
// The video objects belong to the graphics layer above: it registers how to make, rewind and
// destroy them (SetVideoServices). Until then no video is made and an id holds none.
//
// At most 1000 videos and 1 GiB of their data stay made; a look-up that misses trims the least
// recently used ones. A trimmed id keeps its description and is made again from its package on its
// next look-up.

#include "engine/res/CResourceFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CVideoAssetDesc.h"
#include "engine/res/RecencyCache.h"

#include <functional>
#include <map>
#include <memory>

namespace ob::graphics
{
class CVideo;
}

namespace ob::res
{

struct VideoServices
{
    // CreateVideo: file name, colour data and size, alpha data and size (null and 0 for none), ok
    // flag out. May return an object with ok false; the factory then destroys it.
    std::function<ob::graphics::CVideo*(const ob::ShortString& file, const uint8_t* colour,
                                        uint32_t colourSize, const uint8_t* alpha, uint32_t alphaSize,
                                        bool& ok)>
        create;
    std::function<void(ob::graphics::CVideo*)> rewind;  // seek to 0
    std::function<void(ob::graphics::CVideo*)> destroy; // delete
};

class CVideosFactory : public CResourceFactory
{
public:
    struct Entry
    {
        ob::graphics::CVideo* m_Video = nullptr;
        CAssetData* m_Data = nullptr;
        std::unique_ptr<CVideoAssetDesc> m_Source; // to make the video again after a trim
        bool m_Trimmed = false;
    };

    static void SetVideoServices(VideoServices services);
    // The factory the application made, or null.
    static CVideosFactory* Instance();

    CVideosFactory();
    ~CVideosFactory() override;

    uint32_t CollectDependencies(std::vector<ob::ShortString>&, const ob::ShortString&) override { return 0; }
    uint32_t OnNewResource(CXmlAssetDesc* desc, CAssetData* data) override;
    // From a package: by the record's names, without building its description.
    uint32_t OnNewAsset(CPackageAsset& asset, CAssetData* data) override;
    bool IsLoaded(const ob::ShortString& id) override { return m_Videos.count(id) != 0; }
    CXmlAssetDesc* CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                   const ob::ShortString& type) override;
    CXmlAssetDesc* CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                     const ob::ShortString& profile, const ob::ShortString& type) override;
    uint32_t ReleaseResource(const ob::ShortString& id) override;
    uint32_t ReleaseAllResources() override;

    // The video rewound to its start, or null.
    ob::graphics::CVideo* GetVideo(const ob::ShortString& id);

    const RecencyCache<Entry>& Recency() const { return m_Recency; }
    const Entry* FindEntry(const ob::ShortString& id) const;

private:
    void Make(Entry& entry, CAssetData* data);
    void Unmake(Entry& entry);
    void Trim();

    std::map<ob::ShortString, Entry, ShortStringLess> m_Videos;
    RecencyCache<Entry> m_Recency;
};

} // namespace ob::res
