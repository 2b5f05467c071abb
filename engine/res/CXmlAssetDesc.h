#pragma once
// Asset descriptions: a fixed-layout record naming an asset, its type, its data files and the
// package it came from. Type-specific descriptions extend the record with their own fields.
//
// A description is filled either from XML (one element per resource profile, named by the base
// type; only the element whose "id" is the wanted profile is read) or from its stored record in a
// package. Records are never aliased: the package builds an object through the type's factory and
// has the class's record reader fill it (ReadRecord), so a factory may change the object freely.

#include "engine/ObString.h"
#include "engine/res/CXmlSelfLoadedData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace ob::res
{

class CPackage;

// Everything that uses assets can name them.
class IAssetDependencies
{
public:
    virtual ~IAssetDependencies() = default;
    virtual uint32_t CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& id) = 0;
};

// Copies an attribute value into an engine string; 88 characters or more are logged on "xml" and
// cut to 87. The hash is left to be computed on demand.
void ParseShortString(const ob::core::XmlText& value, ob::ShortString& out);

// A package keeps the descriptions of its assets through shared references; a resource made from
// one takes a reference of its own (SharedHold), so the description outlives an unload under it.
class CXmlAssetDesc : public CXmlSelfLoadedData
{
public:
    enum : uint32_t
    {
        kFlagFound = 1,  // the wanted profile element was met
        kFlagInside = 2, // the reader is inside it
    };

    CXmlAssetDesc();
    CXmlAssetDesc(const ob::ShortString& type, const ob::ShortString& id, const ob::ShortString& profile);
    CXmlAssetDesc(const CXmlAssetDesc& other);
    CXmlAssetDesc& operator=(const CXmlAssetDesc&) = delete;
    ~CXmlAssetDesc() override;

    bool OnElement(ob::core::XmlElementRecord* stack, int level, XmlHandlerEntry& entry) override;
    bool OnAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                     const ob::core::XmlText& value, bool utf8) override;
    bool OnElementEnd() override;
    bool OnChildEnd(const XmlHandlerEntry& child) override;

    virtual void GetRecordSize(uint32_t& size) const = 0;
    virtual bool ReadAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                               const ob::core::XmlText& value, bool utf8);
    virtual bool OnChildElement(ob::core::XmlElementRecord* stack, int level, XmlHandlerEntry& entry);
    virtual bool OnEnd();
    virtual void Clear();
    virtual bool IsSameAs(const CXmlAssetDesc& other) const = 0;

    // The stored record. ReadRecord fills the object from a record of `available` bytes (false when
    // fewer than GetRecordSize bytes are there or a stored string is malformed); WriteRecord resizes
    // `out` to GetRecordSize and writes it. Derived classes call the base, then do their fields.
    virtual bool ReadRecord(const uint8_t* record, size_t available);
    virtual void WriteRecord(std::vector<uint8_t>& out) const;

    void SetProfile(const ob::ShortString& profile);
    void ReleaseProfile();
    // m_Type up to its first '.': "AnimatedImage.3" gives "AnimatedImage".
    ob::ShortString GetBaseType() const;
    static bool DeleteIfOwned(CXmlAssetDesc* desc);
    // A reference that keeps this description alive while a package shares it; null for a
    // description that is not shared (its owner deletes it).
    std::shared_ptr<const CXmlAssetDesc> SharedHold() const
    {
        std::shared_ptr<const void> owner = m_Hold.lock();
        return owner ? std::shared_ptr<const CXmlAssetDesc>(std::move(owner), this) : nullptr;
    }

    ob::ShortString m_Id;
    ob::ShortString m_Type;
    ob::ShortString m_File;
    ob::ShortString m_File2;
    ob::ShortString* m_Profile = nullptr;
    ob::ShortString m_Package;
    uint32_t m_Flags = 0;
    uint32_t m_Owned = 1;

private:
    friend class CPackage;
    friend class DescriptionStore;
    // The profile a description store is making descriptions with (its own copy, set only while
    // it makes one): a description constructed with it points at it instead of copying it, since
    // a stored record fills the description and drops the profile at once.
    static thread_local const ob::ShortString* t_ShareableProfile;
    // m_Profile is the store's, not this object's.
    bool m_ProfileShared = false;
    // Set while a package shares this object for one of its assets (m_Owned 0); its last shared
    // reference destroys it, which is then no misuse.
    bool m_HeldByPackage = false;
    // What owns this object while a package shares it: the object's own control block, or the
    // package's description store it was made in.
    std::weak_ptr<const void> m_Hold;
};

// Assets that need nothing beyond their data files ("File", "ParticlesSystem", "Clip").
class CCommonAssetDesc : public CXmlAssetDesc
{
public:
    using CXmlAssetDesc::CXmlAssetDesc;

    void GetRecordSize(uint32_t& size) const override { size = 496; }
    bool ReadAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                       const ob::core::XmlText& value, bool utf8) override;
    bool IsSameAs(const CXmlAssetDesc&) const override { return true; }
};

} // namespace ob::res
