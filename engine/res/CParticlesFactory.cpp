#include "engine/res/CParticlesFactory.h"

#include "engine/diag/CLog.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CPackageAsset.h"
#include "engine/res/PackageFormat.h"
#include "engine/res/ResultCodes.h"

namespace ob::res
{

namespace
{

ParticleServices& Services()
{
    static ParticleServices services;
    return services;
}

CParticlesFactory* g_ParticlesFactory = nullptr;

// The engine string stored at `at` of a block of `size` bytes, or false when it is malformed.
bool ReadBlockName(const uint8_t* block, size_t size, size_t at, ob::ShortString& out)
{
    if (block == nullptr || size < at + pkg::StringImage::kSize)
        return false;
    std::string_view chars;
    uint16_t hash = 0;
    if (!pkg::ReadStringImage(block + at, pkg::StringImage::kSize, chars, hash))
        return false;
    out.Assign(chars);
    return true;
}

} // namespace

void CParticlesFactory::SetParticleServices(ParticleServices services)
{
    Services() = std::move(services);
}

CParticlesFactory* CParticlesFactory::Instance()
{
    return g_ParticlesFactory;
}

CParticlesFactory::CParticlesFactory() : CDataBlockFactory(kTypeParticlesSystem)
{
    g_ParticlesFactory = this;
}

CParticlesFactory::~CParticlesFactory()
{
    if (g_ParticlesFactory == this)
        g_ParticlesFactory = nullptr;
}

uint32_t CParticlesFactory::OnNewAsset(CPackageAsset& asset, CAssetData* data)
{
    // Prebuilt blocks stay in the package's memory and are never released by the factory.
    m_CheckedId.AssignImageChars(asset.Id().data(), asset.Id().size());
    return HandOverAsset(asset, data, "CCParticlesFactory::OnNewResource called with invalid asset: ",
                         ob::fs::kFileBufferLent);
}

uint32_t CParticlesFactory::OnNewResource(CXmlAssetDesc* desc, CAssetData* data)
{
    m_CheckedId = desc != nullptr ? desc->m_Id : ob::ShortString();
    // Prebuilt blocks stay in the package's memory and are never released by the factory.
    return HandOver(desc, data,
                    "CCParticlesFactory::OnNewResource called with invalid asset: ", ob::fs::kFileBufferLent);
}

// Prebuilt records come from downloadable packages and are used in place, read-only: exactly one
// record, with both names well-formed engine strings of capacity 88.
bool CParticlesFactory::IsValidPrebuilt(const ob::fs::FileBuffer& block) const
{
    const char* problem = nullptr;
    ob::ShortString name;
    if (block.m_Data == nullptr || block.m_Size != kBlockSize)
        problem = "its size is not 384 bytes";
    else if (!name.ReadStored(block.m_Data + kNameOffset, sizeof(ob::ShortString)))
        problem = "its id is not a valid name";
    else if (!name.ReadStored(block.m_Data + kTextureOffset, sizeof(ob::ShortString)))
        problem = "its texture name is not valid";
    if (problem == nullptr)
        return true;
    ob::diag::CLog::Instance().Write("res", 3, "Particles '%s' is not a valid particle description: %s",
                                     m_CheckedId.c_str(), problem);
    return false;
}

uint32_t CParticlesFactory::Convert(const CXmlAssetDesc& desc, const ob::fs::FileBuffer& source,
                                    std::vector<uint8_t>& block)
{
    const BlockConverter& read = Services().read;
    if (!read)
    {
        ob::diag::CLog::Instance().Write("res", 3, "Particles '%s' can not be read: no particle reader",
                                         desc.m_Id.c_str());
        return kResBadData;
    }
    block.clear();
    if (!read(source.m_Data, source.m_Size, block) || block.size() < kBlockSize)
        return kResBadData;
    block.resize(kBlockSize);
    // The block is named after the asset; both names get their hashes for fast comparison.
    ob::ShortString texture;
    if (!ReadBlockName(block.data(), block.size(), kTextureOffset, texture))
        return kResBadData;
    pkg::WriteStringImage(block.data() + kNameOffset, desc.m_Id.View());
    pkg::WriteStringImage(block.data() + kTextureOffset, texture.View());
    return kResOk;
}

uint32_t CParticlesFactory::CollectDependencies(std::vector<ob::ShortString>& names,
                                                const ob::ShortString& id)
{
    if (id.Empty())
        return kResWrongState;
    ob::ShortString texture;
    bool loaded = false;
    if (Services().texture)
        loaded = Services().texture(id, texture);
    else if (const ob::fs::FileBuffer* block = FindBlock(id))
        loaded = ReadBlockName(block->m_Data, block->m_Size, kTextureOffset, texture);
    if (loaded && !texture.Empty())
        names.push_back(texture);
    return kResOk;
}

} // namespace ob::res
