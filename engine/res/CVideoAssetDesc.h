#pragma once
// The description of a "Video" asset: the colour video ("file") and an optional alpha video
// ("mask"), loaded as data blocks 0 and 1. Stored record 496 bytes.

#include "engine/res/CXmlAssetDesc.h"

namespace ob::res
{

class CVideoAssetDesc : public CXmlAssetDesc
{
public:
    using CXmlAssetDesc::CXmlAssetDesc;

    void GetRecordSize(uint32_t& size) const override { size = 496; }
    bool ReadAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                       const ob::core::XmlText& value, bool utf8) override;
    bool IsSameAs(const CXmlAssetDesc&) const override { return true; }
};

} // namespace ob::res
