#pragma once
// ob::res::CParticlesFactory: assets of type "ParticlesSystem", kept as 384-byte particle
// description blocks: the description's name (an engine string) at offset 0 and its texture name
// at offset 288.

#include "engine/res/CDataBlockFactory.h"

namespace ob::res
{

struct ParticleServices
{
    // The particle description reader: XML to a 384-byte block.
    BlockConverter read;
    // The texture a particle system made from the id uses (empty for none); false when the system
    // cannot load the id.
    std::function<bool(const ob::ShortString& id, ob::ShortString& texture)> texture;
};

class CParticlesFactory : public CDataBlockFactory
{
public:
    static constexpr uint32_t kBlockSize = 384;
    static constexpr size_t kNameOffset = 0;
    static constexpr size_t kTextureOffset = 288;

    static void SetParticleServices(ParticleServices services);
    // The factory the application made, or null.
    static CParticlesFactory* Instance();

    CParticlesFactory();
    ~CParticlesFactory() override;

    uint32_t CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& id) override;
    uint32_t OnNewResource(CXmlAssetDesc* desc, CAssetData* data) override;
    uint32_t OnNewAsset(CPackageAsset& asset, CAssetData* data) override;

protected:
    uint32_t Convert(const CXmlAssetDesc& desc, const ob::fs::FileBuffer& source,
                     std::vector<uint8_t>& block) override;
    bool IsValidPrebuilt(const ob::fs::FileBuffer& block) const override;

private:
    // The asset being handed over, for the log line of a refused record.
    ob::ShortString m_CheckedId;
};

} // namespace ob::res
