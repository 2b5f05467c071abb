/*
 * Parses a strings declaration. Attributes of the asset's own element go to ReadAttribute, while
 * each "language" child appends an empty entry and names the one shared helper as its handler. The
 * helper's OnAttribute then fills whichever entry was appended last, so the list keeps declaration
 * order.
 */
#include "engine/res/CStringsAssetDesc.h"

#include <cstring>

namespace ob::res
{

using ob::core::XmlElementRecord;
using ob::core::XmlText;

bool CStringsContainerHelper::OnAttribute(XmlElementRecord*, int, const XmlText& name, const XmlText& value,
                                          bool)
{
    // Without an entry there is no back() to write to, so the attribute is skipped and parsing
    // goes on.
    if (m_Languages.empty())
        return true;
    if (XmlTextEquals(name, "code"))
        ParseShortString(value, m_Languages.back().m_Code);
    else if (XmlTextEquals(name, "file"))
        ParseShortString(value, m_Languages.back().m_File);
    return true;
}

CStringsAssetDesc::CStringsAssetDesc() = default;

CStringsAssetDesc::CStringsAssetDesc(const ob::ShortString& type, const ob::ShortString& id,
                                     const ob::ShortString& profile)
    : CXmlAssetDesc(type, id, profile), m_ProfileName(profile)
{
}

bool CStringsAssetDesc::ReadAttribute(XmlElementRecord*, int, const XmlText& name, const XmlText& value, bool)
{
    if (XmlTextEquals(name, "file"))
        ParseShortString(value, m_File);
    return true;
}

bool CStringsAssetDesc::OnChildElement(XmlElementRecord* stack, int level, XmlHandlerEntry& entry)
{
    const XmlElementRecord& element = stack[level];
    // The length is tested first, so memcmp stays within the name and a longer name with the same
    // start does not match.
    if (element.m_NameLength == 8 && std::memcmp(element.m_Name, "language", 8) == 0)
    {
        if (!m_Languages)
            m_Languages = std::make_unique<CStringsContainerHelper>();
        m_Languages->m_Languages.emplace_back();
        entry.handler = m_Languages.get();
        entry.name.Assign("language");
    }
    return true;
}

void CStringsAssetDesc::Clear()
{
    CXmlAssetDesc::Clear();
    m_Languages.reset();
}

} // namespace ob::res
