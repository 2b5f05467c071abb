#pragma once
// ob::res::CStringsFactory: the numbered texts shown to the player. "Strings" assets hold one
// language; "Strings.2" assets hold one block per language, and the block of the user's interface
// language (else the first) is loaded. A number defined by several loaded assets resolves to the
// most recently loaded one. Text ids ("$" and a number) inside other texts are expanded by
// Localize.

#include "engine/WChar.h"
#include "engine/res/CResourceFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/StringsContainer.h"

#include <list>
#include <map>
#include <string>
#include <string_view>

namespace ob::res
{

// The user's interface language as an ISO 639 code, into a buffer of 16 bytes (at most 15
// characters and a terminator); false when it is not known.
bool GetUiLanguageCode(char* buffer);

// The text of an id such as "$796" localized by the process-wide factory, in UTF-8 (for the
// platform's message boxes); the id itself without a factory.
std::string LocalizedUtf8(const char* id);

class CStringsFactory : public CResourceFactory
{
public:
    // Creates the process-wide factory when it does not exist.
    static void Create();
    static CStringsFactory* Instance();

    // Logs look-ups when the configuration's "debug" is greater than 2.
    CStringsFactory();
    explicit CStringsFactory(bool logLookups);
    ~CStringsFactory() override;

    uint32_t CollectDependencies(std::vector<ob::ShortString>&, const ob::ShortString&) override { return 0; }
    uint32_t OnNewResource(CXmlAssetDesc* desc, CAssetData* data) override;
    // From a package: by the record's names, without building its description.
    uint32_t OnNewAsset(CPackageAsset& asset, CAssetData* data) override;
    bool IsLoaded(const ob::ShortString& id) override;
    // A "Strings.2" description whatever the type asked for.
    CXmlAssetDesc* CreateAssetDesc(const ob::ShortString& id, const ob::ShortString& profile,
                                   const ob::ShortString& type) override;
    CXmlAssetDesc* CreateAssetDescIn(DescriptionStore& store, const ob::ShortString& id,
                                     const ob::ShortString& profile, const ob::ShortString& type) override;
    uint32_t ReleaseResource(const ob::ShortString& id) override;
    uint32_t ReleaseAllResources() override;
    // Builds the "Strings.2" data from the declaration's language files (16-bit text units when
    // wideChars, else 32-bit) and renames the file "_b_<id>_<profile>.xml".
    uint32_t PrepareDataForPackaginge(CXmlAssetDesc* desc, CAssetData* data, bool wideChars) override;

    // Never null: a missing number gives "! string %i is not found !" in a buffer that the next
    // miss overwrites.
    const WChar* GetString(int32_t number);
    const WChar* FindString(int32_t number) const;
    WString Localize(WStringView text);
    WString LocalizeAnsi(std::string_view text);
    WString LocalizeCString(const char* text);

    const ob::ShortString& Language() const { return m_Language; }

    std::list<StringsContainer> m_Containers;
    std::map<ob::ShortString, ob::fs::FileBuffer, ShortStringLess> m_Bindumps;
    ob::ShortString m_Language;
    bool m_LogLookups = false;

private:
    uint32_t LoadSingle(const ob::ShortString& id, const ob::ShortString& file, CAssetData* data);
    uint32_t LoadMulti(const ob::ShortString& id, const ob::ShortString& file, CAssetData* data);
};

} // namespace ob::res
