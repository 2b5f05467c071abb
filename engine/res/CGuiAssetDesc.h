#pragma once
// The description of a "Gui" asset: the GUI file ("file") and its templates file
// ("templates_file"). Stored record 496 bytes; the GUI factory receives it.

#include "engine/res/CXmlAssetDesc.h"

namespace ob::res
{

class CGuiAssetDesc : public CXmlAssetDesc
{
public:
    using CXmlAssetDesc::CXmlAssetDesc;

    void GetRecordSize(uint32_t& size) const override { size = 496; }
    bool ReadAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                       const ob::core::XmlText& value, bool utf8) override;
    bool IsSameAs(const CXmlAssetDesc&) const override { return true; }
};

} // namespace ob::res
