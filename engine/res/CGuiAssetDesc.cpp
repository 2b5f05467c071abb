#include "engine/res/CGuiAssetDesc.h"

namespace ob::res
{

bool CGuiAssetDesc::ReadAttribute(ob::core::XmlElementRecord*, int, const ob::core::XmlText& name,
                                  const ob::core::XmlText& value, bool)
{
    if (XmlTextEquals(name, "file"))
        ParseShortString(value, m_File);
    else if (XmlTextEquals(name, "templates_file"))
        ParseShortString(value, m_File2);
    return true;
}

} // namespace ob::res
