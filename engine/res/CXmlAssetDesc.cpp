/*
 * Fills asset descriptions from XML or from stored records, and writes such records. In XML,
 * attributes are taken while the wanted profile in m_Profile is still being looked for or the
 * reader is inside its element; the matching id drops the profile, and the end of that element
 * stops the parse. With neither a profile nor kFlagInside set, the first attribute ends the
 * reading, so the profile must be set before LoadFromXml. Derived classes hook in through
 * ReadAttribute, OnChildElement, OnEnd and Clear.
 */
#include "engine/res/CXmlAssetDesc.h"

#include "engine/diag/CLog.h"
#include "engine/res/PackageFormat.h"

#include <cstring>
#include <string>

namespace ob::res
{

using ob::core::XmlElementRecord;
using ob::core::XmlText;

void ParseShortString(const XmlText& value, ob::ShortString& out)
{
    size_t length = value.m_Length;
    if (length >= ob::ShortString::kCapacity)
    {
        // The value is a byte range with a length, so %s needs a terminated copy.
        const std::string whole(value.m_Data, value.m_Length);
        ob::diag::CLog::Instance().Write("xml", 3, "String length '%s' is too long, must be %d chars",
                                         whole.c_str(), static_cast<int>(ob::ShortString::kCapacity));
        length = ob::ShortString::kCapacity - 1;
    }
    out.Assign(std::string_view(value.m_Data, length));
}

CXmlAssetDesc::CXmlAssetDesc() = default;

// Kept per thread, so a store making a description on one thread does not affect constructors
// running on another.
thread_local const ob::ShortString* CXmlAssetDesc::t_ShareableProfile = nullptr;

CXmlAssetDesc::CXmlAssetDesc(const ob::ShortString& type, const ob::ShortString& id,
                             const ob::ShortString& profile)
    : m_Id(id), m_Type(type)
{
    // Compared by address, not by text: only the very string a store lends is shared, and an equal
    // one elsewhere is copied.
    if (&profile == t_ShareableProfile)
    {
        m_Profile = const_cast<ob::ShortString*>(&profile);
        m_ProfileShared = true;
    }
    else
        m_Profile = new ob::ShortString(profile);
}

// The copy is an owned object with a profile string of its own, even when the source borrowed its
// profile from a store. A source with m_Owned 0 passes no profile on, and the package's hold is
// not copied.
CXmlAssetDesc::CXmlAssetDesc(const CXmlAssetDesc& other)
    : CXmlSelfLoadedData(other), m_Id(other.m_Id), m_Type(other.m_Type), m_File(other.m_File),
      m_File2(other.m_File2),
      m_Profile(other.m_Owned && other.m_Profile ? new ob::ShortString(*other.m_Profile) : nullptr),
      m_Package(other.m_Package), m_Flags(other.m_Flags), m_Owned(1)
{
}

CXmlAssetDesc::~CXmlAssetDesc()
{
    if (m_Owned == 0 && !m_HeldByPackage)
        ob::diag::CLog::Instance().Write("res", 3, "Error using CXmlAssetDesc");
    ReleaseProfile();
}

void CXmlAssetDesc::SetProfile(const ob::ShortString& profile)
{
    ReleaseProfile();
    m_Profile = new ob::ShortString(profile);
}

void CXmlAssetDesc::ReleaseProfile()
{
    if (!m_ProfileShared)
        delete m_Profile;
    m_Profile = nullptr;
    m_ProfileShared = false;
}

// A type without a dot comes back whole; one that starts with a dot gives an empty name.
ob::ShortString CXmlAssetDesc::GetBaseType() const
{
    const std::string_view type = m_Type.View();
    const size_t dot = type.find('.');
    return ob::ShortString(dot == std::string_view::npos ? type : type.substr(0, dot));
}

// True means desc has been deleted and must not be used again. One with m_Owned 0 is left to its
// shared references.
bool CXmlAssetDesc::DeleteIfOwned(CXmlAssetDesc* desc)
{
    if (desc == nullptr || desc->m_Owned == 0)
        return false;
    delete desc;
    return true;
}

bool CXmlAssetDesc::OnElement(XmlElementRecord* stack, int level, XmlHandlerEntry& entry)
{
    // Outside the wanted element entry.handler stays null, so the children of other profiles'
    // elements are skipped.
    if (m_Flags & kFlagInside)
        return OnChildElement(stack, level, entry);
    return true;
}

bool CXmlAssetDesc::OnAttribute(XmlElementRecord* stack, int level, const XmlText& name, const XmlText& value,
                                bool utf8)
{
    if (XmlTextEquals(name, "id"))
    {
        if (m_Profile == nullptr)
            return false; // a further profile element after the wanted one: done
        if (value.m_Length == m_Profile->Length() &&
            std::memcmp(value.m_Data, m_Profile->c_str(), value.m_Length) == 0)
        {
            // If "hd" is wanted and an element with id "sd" and file "a" came first, "a" is
            // already in m_File, so Clear empties it. Once the profile is released, kFlagInside is
            // what lets the attributes after the id through.
            m_Flags |= kFlagFound | kFlagInside;
            Clear();
            ReleaseProfile();
        }
        return true;
    }
    if (m_Profile != nullptr || (m_Flags & kFlagInside))
        return ReadAttribute(stack, level, name, value, utf8);
    return false;
}

bool CXmlAssetDesc::OnElementEnd()
{
    // Runs for the wanted element alone; its result is not used.
    if (m_Flags & kFlagInside)
        OnEnd();
    m_Flags &= ~uint32_t(kFlagInside);
    // Once the wanted element was read the parse ends here.
    return (m_Flags & kFlagFound) == 0;
}

bool CXmlAssetDesc::OnChildEnd(const XmlHandlerEntry&)
{
    return true;
}

bool CXmlAssetDesc::ReadAttribute(XmlElementRecord*, int, const XmlText&, const XmlText&, bool)
{
    return true;
}

bool CXmlAssetDesc::OnChildElement(XmlElementRecord*, int, XmlHandlerEntry&)
{
    return true;
}

bool CXmlAssetDesc::OnEnd()
{
    return true;
}

void CXmlAssetDesc::Clear()
{
    m_File.Assign("");
    m_File2.Assign("");
}

namespace
{

bool ReadName(const uint8_t* record, size_t at, ob::ShortString& out)
{
    std::string_view chars;
    uint16_t hash = 0;
    if (!pkg::ReadStringImage(record + at, pkg::StringImage::kSize, chars, hash))
        return false;
    out.AssignImageChars(chars.data(), chars.size());
    return true;
}

void WriteName(uint8_t* record, size_t at, const ob::ShortString& name)
{
    pkg::WriteStringImage(record + at, name.View());
}

} // namespace

// The size check uses the derived class's full size, before a field is touched. A malformed name
// stops the reading with the earlier names already replaced, so after false the object's contents
// are not to be relied on.
bool CXmlAssetDesc::ReadRecord(const uint8_t* record, size_t available)
{
    using R = pkg::DescriptionRecord;
    uint32_t size = 0;
    GetRecordSize(size);
    if (record == nullptr || available < R::kSize || available < size)
        return false;
    if (!ReadName(record, R::kId, m_Id) || !ReadName(record, R::kType, m_Type) ||
        !ReadName(record, R::kFile, m_File) || !ReadName(record, R::kFile2, m_File2) ||
        !ReadName(record, R::kPackage, m_Package))
        return false;
    // A record carries no profile; this also lets go of one borrowed from a store.
    ReleaseProfile();
    m_Flags = pkg::LoadU32(record + R::kFlags);
    return true;
}

void CXmlAssetDesc::WriteRecord(std::vector<uint8_t>& out) const
{
    using R = pkg::DescriptionRecord;
    uint32_t size = 0;
    GetRecordSize(size);
    // Never smaller than the base record, so the writes below stay in bounds. The zero fill gives
    // fields not written here a defined value.
    out.assign(size < R::kSize ? R::kSize : size, 0);
    uint8_t* record = out.data();
    WriteName(record, R::kId, m_Id);
    WriteName(record, R::kType, m_Type);
    WriteName(record, R::kFile, m_File);
    WriteName(record, R::kFile2, m_File2);
    WriteName(record, R::kPackage, m_Package);
    pkg::StoreU32(record + R::kFlags, m_Flags);
    // The dispatch word, the profile pointer and the owned flag are stored as 0.
}

// "file" and "file1" both set m_File, so the later one wins. Other names are ignored without
// stopping the parse.
bool CCommonAssetDesc::ReadAttribute(XmlElementRecord*, int, const XmlText& name, const XmlText& value, bool)
{
    if (XmlTextEquals(name, "file") || XmlTextEquals(name, "file1"))
        ParseShortString(value, m_File);
    else if (XmlTextEquals(name, "file2"))
        ParseShortString(value, m_File2);
    return true;
}

} // namespace ob::res
