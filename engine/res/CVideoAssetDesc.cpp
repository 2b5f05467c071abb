/*
 * Stores the colour video's name in m_File and the mask's in m_File2, and accepts other attributes
 * without using them.
 */
#include "engine/res/CVideoAssetDesc.h"

namespace ob::res
{

bool CVideoAssetDesc::ReadAttribute(ob::core::XmlElementRecord*, int, const ob::core::XmlText& name,
                                    const ob::core::XmlText& value, bool)
{
    if (XmlTextEquals(name, "file"))
        ParseShortString(value, m_File);
    else if (XmlTextEquals(name, "mask"))
        ParseShortString(value, m_File2);
    return true;
}

} // namespace ob::res
