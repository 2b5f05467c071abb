#pragma once
// The description of a "Shader" asset: the base description ("vertex_src" and "fragment_src" name
// its two data files) and the entry and profile of each program. The asset's data block 0 holds
// the vertex program's text, block 1 the fragment program's.
//
// Stored record (880 bytes): the 496-byte base, then four 96-byte string images.

#include "engine/res/CXmlAssetDesc.h"

#include <cstddef>
#include <cstdint>

namespace ob::res
{

struct ShaderRecord
{
    static constexpr size_t kVertexEntry = 496;
    static constexpr size_t kVertexVersion = 592;
    static constexpr size_t kFragmentEntry = 688;
    static constexpr size_t kFragmentVersion = 784;
    static constexpr size_t kSize = 880;
};

class CShaderAssetDesc : public CXmlAssetDesc
{
public:
    using CXmlAssetDesc::CXmlAssetDesc;

    void GetRecordSize(uint32_t& size) const override { size = ShaderRecord::kSize; }
    bool ReadAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                       const ob::core::XmlText& value, bool utf8) override;
    void Clear() override;
    bool IsSameAs(const CXmlAssetDesc& other) const override;
    bool ReadRecord(const uint8_t* record, size_t available) override;
    void WriteRecord(std::vector<uint8_t>& out) const override;

    ob::ShortString m_VertexEntry;
    ob::ShortString m_VertexVersion;
    ob::ShortString m_FragmentEntry;
    ob::ShortString m_FragmentVersion;
};

} // namespace ob::res
