/*
 * Provides the factory for clip data blocks: it checks prebuilt blocks, compiles source data into
 * blocks and reports dependencies. The work itself is done by callbacks in one shared
 * ClipServices, which SetClipServices installs; a missing validator or dependency callback is
 * tolerated, a missing compiler is an error. The entry points note the asset's id in m_CheckedId
 * before they hand over to the base class, so that the validity check can name the clip in its log
 * lines.
 */
#include "engine/res/CClipsFactory.h"

#include "engine/diag/CLog.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CPackageAsset.h"
#include "engine/res/PackageFormat.h"
#include "engine/res/ResultCodes.h"

namespace ob::res
{

namespace
{

ClipServices& Services()
{
    static ClipServices services;
    return services;
}

CClipsFactory* g_ClipsFactory = nullptr;

// A compiled block states its own size first; it must hold that word and lie within the buffer.
bool SizeWordFits(const uint8_t* data, size_t size)
{
    if (data == nullptr || size < 4)
        return false;
    const uint32_t stated = pkg::LoadU32(data);
    // In a buffer of 20 bytes a stated 16 fits, and so does 20; 3 and 24 do not.
    return stated >= 4 && stated <= size;
}

} // namespace

void CClipsFactory::SetClipServices(ClipServices services)
{
    Services() = std::move(services);
}

CClipsFactory* CClipsFactory::Instance()
{
    // The constructor registers the new object in g_ClipsFactory, so the result of new needs no
    // assignment.
    if (g_ClipsFactory == nullptr)
        new CClipsFactory();
    return g_ClipsFactory;
}

CClipsFactory::CClipsFactory() : CDataBlockFactory(kTypeClip)
{
    g_ClipsFactory = this;
}

CClipsFactory::~CClipsFactory()
{
    // A factory constructed later takes over the pointer, and the end of an earlier one must not
    // clear it.
    if (g_ClipsFactory == this)
        g_ClipsFactory = nullptr;
}

uint32_t CClipsFactory::OnNewAsset(CPackageAsset& asset, CAssetData* data)
{
    // A prebuilt block keeps its buffer's own release kind.
    m_CheckedId.AssignImageChars(asset.Id().data(), asset.Id().size());
    return HandOverAsset(asset, data,
                         "CClipsFactory::OnNewResource called with invalid asset: ", 0xFFFFFFFFu);
}

uint32_t CClipsFactory::OnNewResource(CXmlAssetDesc* desc, CAssetData* data)
{
    // A prebuilt block keeps its buffer's own release kind.
    m_CheckedId = desc != nullptr ? desc->m_Id : ob::ShortString();
    return HandOver(desc, data, "CClipsFactory::OnNewResource called with invalid asset: ", 0xFFFFFFFFu);
}

uint32_t CClipsFactory::PrepareDataForPackaginge(CXmlAssetDesc* desc, CAssetData* data, bool wideChars)
{
    m_CheckedId = desc != nullptr ? desc->m_Id : ob::ShortString();
    return CDataBlockFactory::PrepareDataForPackaginge(desc, data, wideChars);
}

bool CClipsFactory::IsValidPrebuilt(const ob::fs::FileBuffer& block) const
{
    if (!SizeWordFits(block.m_Data, block.m_Size))
    {
        ob::diag::CLog::Instance().Write("res", 3, "Clip '%s' is not clip data: its size word does not fit",
                                         m_CheckedId.c_str());
        return false;
    }
    std::string error;
    // Without a validator the size word alone decides.
    if (Services().validate && !Services().validate(block.m_Data, block.m_Size, error))
    {
        ob::diag::CLog::Instance().Write("res", 3, "Clip '%s' is not valid clip data: %s",
                                         m_CheckedId.c_str(), error.c_str());
        return false;
    }
    return true;
}

uint32_t CClipsFactory::Convert(const CXmlAssetDesc& desc, const ob::fs::FileBuffer& source,
                                std::vector<uint8_t>& block)
{
    const BlockConverter& compile = Services().compile;
    if (!compile)
    {
        ob::diag::CLog::Instance().Write("res", 3, "Clip '%s' can not be read: no clip compiler",
                                         desc.m_Id.c_str());
        return kResBadData;
    }
    block.clear();
    if (!compile(source.m_Data, source.m_Size, block) || !SizeWordFits(block.data(), block.size()))
        return kResBadData;
    // SizeWordFits has passed, so this can only shorten the block or leave it: 20 bytes that state
    // 16 lose the last 4.
    block.resize(pkg::LoadU32(block.data()));
    return kResOk;
}

uint32_t CClipsFactory::CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& id)
{
    if (id.Empty())
        return kResWrongState;
    // Without this callback the names stay as they are and the result is still kResOk.
    if (Services().dependencies)
        return Services().dependencies(names, id);
    return kResOk;
}

} // namespace ob::res
