#pragma once
// The description of a strings asset ("Strings" or "Strings.2"). Stored record 500 bytes: the base
// record and a 4-byte reference to the language list, stored as 0.
//
// A declaration lists one element per language, each with its ISO 639 code and its strings XML
// file; the packager builds the "Strings.2" data from them:
//   <Strings id="profile1">
//     <language code="en" file="strings/en.xml"/>
//     <language code="de" file="strings/de.xml"/>
//   </Strings>

#include "engine/res/CXmlAssetDesc.h"

#include <memory>
#include <vector>

namespace ob::res
{

// The language files of a declaration.
class CStringsContainerHelper : public CXmlSelfLoadedData
{
public:
    struct Language
    {
        ob::ShortString m_Code;
        ob::ShortString m_File;
    };

    bool OnAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                     const ob::core::XmlText& value, bool utf8) override;

    std::vector<Language> m_Languages;
};

class CStringsAssetDesc : public CXmlAssetDesc
{
public:
    static constexpr uint32_t kRecordSize = 500;

    CStringsAssetDesc();
    CStringsAssetDesc(const ob::ShortString& type, const ob::ShortString& id, const ob::ShortString& profile);
    CStringsAssetDesc(const CStringsAssetDesc&) = delete;

    void GetRecordSize(uint32_t& size) const override { size = kRecordSize; }
    bool ReadAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                       const ob::core::XmlText& value, bool utf8) override;
    bool OnChildElement(ob::core::XmlElementRecord* stack, int level, XmlHandlerEntry& entry) override;
    void Clear() override;
    bool IsSameAs(const CXmlAssetDesc&) const override { return true; }

    // Null until a declaration names a language.
    std::unique_ptr<CStringsContainerHelper> m_Languages;
    // The profile the description was made for (names the prebuilt file).
    ob::ShortString m_ProfileName;
};

} // namespace ob::res
