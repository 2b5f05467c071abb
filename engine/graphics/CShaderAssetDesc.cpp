/*
 * Turns shader attributes from XML into six string fields and moves the description to and from a
 * fixed binary record. ReadAttribute fills the fields one attribute at a time, while ReadRecord
 * and WriteRecord handle the base part first and then the four strings at the offsets in
 * ShaderRecord. Those offsets and the 96-byte string image are the stored layout, so the reader
 * and the writer must change together.
 */
#include "engine/graphics/CShaderAssetDesc.h"

namespace ob::res
{

static_assert(sizeof(ob::ShortString) == 96, "the stored string image");
// The last string must end exactly at the record's end: 784 + 96 = 880.
static_assert(ShaderRecord::kFragmentVersion + 96 == ShaderRecord::kSize);

bool CShaderAssetDesc::ReadAttribute(ob::core::XmlElementRecord*, int, const ob::core::XmlText& name,
                                     const ob::core::XmlText& value, bool)
{
    if (XmlTextEquals(name, "vertex_src"))
        ParseShortString(value, m_File);
    else if (XmlTextEquals(name, "fragment_src"))
        ParseShortString(value, m_File2);
    else if (XmlTextEquals(name, "vertex_entry"))
        ParseShortString(value, m_VertexEntry);
    else if (XmlTextEquals(name, "vertex_version"))
        ParseShortString(value, m_VertexVersion);
    else if (XmlTextEquals(name, "fragment_entry"))
        ParseShortString(value, m_FragmentEntry);
    else if (XmlTextEquals(name, "fragment_version"))
        ParseShortString(value, m_FragmentVersion);
    else
        return true;
    // An unknown name also gives true, so an extra attribute is ignored and does not count as a
    // failure.
    return true;
}

void CShaderAssetDesc::Clear()
{
    CXmlAssetDesc::Clear();
    m_VertexEntry.Assign("");
    m_VertexVersion.Assign("");
    m_FragmentEntry.Assign("");
    m_FragmentVersion.Assign("");
}

bool CShaderAssetDesc::IsSameAs(const CXmlAssetDesc& other) const
{
    const auto* o = dynamic_cast<const CShaderAssetDesc*>(&other);
    return o != nullptr && m_Type == o->m_Type && m_VertexEntry == o->m_VertexEntry &&
           m_VertexVersion == o->m_VertexVersion && m_FragmentEntry == o->m_FragmentEntry &&
           m_FragmentVersion == o->m_FragmentVersion;
}

bool CShaderAssetDesc::ReadRecord(const uint8_t* record, size_t available)
{
    // The size is checked before any of the four strings is touched. A string that fails later
    // leaves those before it already replaced.
    if (!CXmlAssetDesc::ReadRecord(record, available) || available < ShaderRecord::kSize)
        return false;
    return m_VertexEntry.ReadStored(record + ShaderRecord::kVertexEntry, 96) &&
           m_VertexVersion.ReadStored(record + ShaderRecord::kVertexVersion, 96) &&
           m_FragmentEntry.ReadStored(record + ShaderRecord::kFragmentEntry, 96) &&
           m_FragmentVersion.ReadStored(record + ShaderRecord::kFragmentVersion, 96);
}

void CShaderAssetDesc::WriteRecord(std::vector<uint8_t>& out) const
{
    CXmlAssetDesc::WriteRecord(out);
    // Resizing comes before data() is taken, because growing the vector can move its storage.
    out.resize(ShaderRecord::kSize);
    m_VertexEntry.WriteStored(out.data() + ShaderRecord::kVertexEntry);
    m_VertexVersion.WriteStored(out.data() + ShaderRecord::kVertexVersion);
    m_FragmentEntry.WriteStored(out.data() + ShaderRecord::kFragmentEntry);
    m_FragmentVersion.WriteStored(out.data() + ShaderRecord::kFragmentVersion);
}

} // namespace ob::res
