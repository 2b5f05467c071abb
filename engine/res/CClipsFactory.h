#pragma once
// ob::res::CClipsFactory: assets of type "Clip", kept as compiled clip blocks whose first 32-bit
// value is the block's size in bytes.

#include "engine/res/CDataBlockFactory.h"

namespace ob::res {

struct ClipServices
{
    // The clip compiler (the clips XML parser): XML to a compiled block.
    BlockConverter compile;
    // A clip made from the id adds the ids of the assets it uses; 0 or an error code.
    std::function<uint32_t(std::vector<ob::ShortString>& names, const ob::ShortString& id)> dependencies;
};

class CClipsFactory : public CDataBlockFactory
{
public:
    static void SetClipServices(ClipServices services);
    // The process-wide factory, created on first use.
    static CClipsFactory* Instance();

    CClipsFactory();
    ~CClipsFactory() override;

    uint32_t CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& id) override;
    uint32_t OnNewResource(CXmlAssetDesc* desc, CAssetData* data) override;

protected:
    uint32_t Convert(const CXmlAssetDesc& desc, const ob::fs::FileBuffer& source, std::vector<uint8_t>& block) override;
    bool IsValidPrebuilt(const ob::fs::FileBuffer& block) const override;
};

} // namespace ob::res
