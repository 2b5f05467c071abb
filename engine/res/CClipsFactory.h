#pragma once
// ob::res::CClipsFactory: assets of type "Clip", kept as compiled clip blocks whose first 32-bit
// value is the block's size in bytes.

#include "engine/res/CDataBlockFactory.h"

#include <string>

namespace ob::res
{

struct ClipServices
{
    // The clip compiler (the clips XML parser): XML to a compiled block.
    BlockConverter compile;
    // Checks a "_b_" block (taken as read) before it is kept; false refuses it (0x80000006) and error
    // says why. Without it only the block's size word is checked.
    std::function<bool(const uint8_t* data, uint32_t size, std::string& error)> validate;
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
    uint32_t OnNewAsset(CPackageAsset& asset, CAssetData* data) override;
    uint32_t PrepareDataForPackaginge(CXmlAssetDesc* desc, CAssetData* data, bool wideChars) override;

protected:
    uint32_t Convert(const CXmlAssetDesc& desc, const ob::fs::FileBuffer& source,
                     std::vector<uint8_t>& block) override;
    bool IsValidPrebuilt(const ob::fs::FileBuffer& block) const override;

private:
    // The asset being handed over, for the log line of a refused block.
    ob::ShortString m_CheckedId;
};

} // namespace ob::res
