/*
 * Builds a tree of groups from XML and answers lookups and typed reads on it. LoadXml and
 * LoadXmlFile fetch the bytes and pass them to ReadXml, whose parser calls OnXmlElement for an
 * element and then OnXmlAttribute for its attributes; the two share a LoadState and leave the
 * current group's pointer in the parser's stack record. A parent holds its children by shared
 * pointer, while the child's link back is a plain pointer that has to be cleared when the parent
 * goes. Attribute lookup relies on the sorted order that AddAttribute maintains.
 */
#include "engine/core/CSettingsGroup.h"

#include "engine/TextConv.h"
#include "engine/core/CGameConfig.h"
#include "engine/diag/CLog.h"
#include "engine/fs/CFileAccessPoints.h"
#include "engine/fs/CFileManager.h"

#include <boost/lexical_cast.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace ob::core
{

CSettingsGroup CSettingsGroup::s_Empty;
const std::string CSettingsGroup::s_EmptyValue;

namespace
{

// Takes a length because the parser's names need not end in a zero. Two names that differ only
// after the cut become the same key.
ShortString ToKey(const char* data, size_t length)
{
    return ShortString(std::string_view(data, length)); // cut to 87 characters
}

// Must order keys by the same Compare as the search in FindAttribute, or the halving would miss
// keys that are present.
bool KeyLess(const SettingsAttribute& a, const SettingsAttribute& b)
{
    return a.Key().Compare(b.Key().View()) < 0;
}

// Converts a present value; an empty text is 0. False, after one log line, for a text that is not
// a number of that type.
template <typename T> bool ToNumber(const std::string& text, const ShortString& key, T& out)
{
    // Handled apart because lexical_cast throws on an empty text.
    if (text.empty())
    {
        out = 0;
        return true;
    }
    try
    {
        // "12" converts, while "12abc" and "0x10" throw. The throw comes before the assignment, so
        // out keeps its old value on failure.
        out = boost::lexical_cast<T>(text);
        return true;
    }
    catch (const boost::bad_lexical_cast&)
    {
        diag::CLog::Instance().Write("core", 3, "Settings value '%s' of '%s' is not a number", text.c_str(),
                                     key.c_str());
        return false;
    }
}

bool IsNamedObject(const XmlElementRecord& rec)
{
    // The length test keeps longer names that merely begin this way from matching, and keeps the
    // comparison inside the name. Case does not matter.
    return rec.m_NameLength == 12 && strncasecmp(rec.m_Name, "named_object", 12) == 0;
}

// What the settings reader keeps while it reads one file.
struct LoadState
{
    CSettingsGroup* m_Target;
    // A slot is reused by the next wrapper at the same depth, so OnXmlElement empties it when a
    // wrapper opens.
    ShortString m_Keys[kXmlStackDepth]; // the "name" of the named_object at each depth
};

} // namespace

// ---- attributes

SettingsAttribute::SettingsAttribute(CInternString key, std::string_view value)
    : m_Key(key), m_Value(CSettingsRefCountedConstString::Acquire(value))
{
}

SettingsAttribute::SettingsAttribute(const SettingsAttribute& other)
    : m_Key(other.m_Key), m_Value(other.m_Value)
{
    // The copy needs a reference of its own, since each of the two destructors releases one.
    CSettingsRefCountedConstString::AddRef(m_Value);
}

SettingsAttribute::SettingsAttribute(SettingsAttribute&& other) noexcept
    : m_Key(other.m_Key), m_Value(other.m_Value)
{
    // The reference moves along with the pointer, so the source must not release it too. Being
    // noexcept, this lets the attribute vector move its elements when it grows instead of copying
    // them.
    other.m_Value = nullptr;
}

SettingsAttribute& SettingsAttribute::operator=(const SettingsAttribute& other)
{
    if (this != &other)
    {
        // Taken before the old value is released: both attributes may share one node, and
        // releasing first could free it.
        CSettingsRefCountedConstString::AddRef(other.m_Value);
        CSettingsRefCountedConstString* old = m_Value;
        m_Key = other.m_Key;
        m_Value = other.m_Value;
        if (old != nullptr)
            CSettingsRefCountedConstString::Release(old);
    }
    return *this;
}

SettingsAttribute& SettingsAttribute::operator=(SettingsAttribute&& other) noexcept
{
    // Without this test a self-move would set m_Value to null and release the text it should keep.
    if (this != &other)
    {
        CSettingsRefCountedConstString* old = m_Value;
        m_Key = other.m_Key;
        m_Value = other.m_Value;
        other.m_Value = nullptr;
        if (old != nullptr)
            CSettingsRefCountedConstString::Release(old);
    }
    return *this;
}

SettingsAttribute::~SettingsAttribute()
{
    if (m_Value != nullptr)
        CSettingsRefCountedConstString::Release(m_Value);
}

const std::string& SettingsAttribute::Value() const
{
    // The pointer is null after the attribute has been moved from; it then reads as an empty text.
    return m_Value != nullptr ? m_Value->Text() : CSettingsGroup::s_EmptyValue;
}

void SettingsAttribute::SetValue(std::string_view value)
{
    // Acquired before the old text is released, because value may be a view into that very text.
    CSettingsRefCountedConstString* fresh = CSettingsRefCountedConstString::Acquire(value);
    CSettingsRefCountedConstString* old = m_Value;
    m_Value = fresh;
    if (old != nullptr)
        CSettingsRefCountedConstString::Release(old);
}

// ---- groups

CSettingsGroup::CSettingsGroup() = default;

CSettingsGroup::CSettingsGroup(const ShortString& name) : m_Name(name) {}

SettingsGroupPtr CSettingsGroup::MakeEmpty()
{
    return boost::make_shared<CSettingsGroup>();
}

CSettingsGroup::~CSettingsGroup()
{
    Destroy();
}

// The parent test matters because AddGroup does not remove a group from an earlier parent: a child
// since added elsewhere already points at its newer parent, and that link must stay.
void CSettingsGroup::DetachChildren()
{
    // Children that someone else still holds must not point back at a group that is going away.
    for (const SettingsGroupPtr& child : m_Children)
        if (child->m_Parent == this)
            child->m_Parent = nullptr;
}

void CSettingsGroup::Destroy()
{
    m_Attributes.clear();
    m_NamedIndex.clear();
    // Has to run while m_Children is still filled. The named index holds shared pointers as well,
    // so a child is freed only once both lists have let go of it and nobody else holds it. The
    // group's own name is kept.
    DetachChildren();
    m_Children.clear();
}

void CSettingsGroup::Clear()
{
    Destroy();
    m_Name = CInternString();
}

void CSettingsGroup::AddGroup(const ShortString& key, const SettingsGroupPtr& group)
{
    if (!group)
        return;
    // A plain pointer, since a shared one would form a cycle with m_Children and neither group
    // would ever be freed.
    group->m_Parent = this;
    m_Children.push_back(group);
    // The group is in m_Children either way; the key only adds a second way to find it. Keys may
    // repeat, and FindNamedGroup then meets the earliest entry first.
    if (!key.Empty())
        m_NamedIndex.emplace_back(CInternString(key), group);
}

void CSettingsGroup::RemoveGroup(CSettingsGroup* group)
{
    const auto child = std::find_if(m_Children.begin(), m_Children.end(),
                                    [&](const SettingsGroupPtr& c) { return c.get() == group; });
    if (group == nullptr || child == m_Children.end())
        return;
    const auto named = std::find_if(m_NamedIndex.begin(), m_NamedIndex.end(),
                                    [&](const NamedEntry& e) { return e.second.get() == group; });
    if (named != m_NamedIndex.end())
        m_NamedIndex.erase(named);
    // Cleared before the erase, which may drop the last reference and leave group dangling.
    group->m_Parent = nullptr;
    m_Children.erase(child); // may free the group
}

int CSettingsGroup::CountGroups(const ShortString& name) const
{
    if (name.Empty())
        return static_cast<int>(m_Children.size());
    return static_cast<int>(std::count_if(m_Children.begin(), m_Children.end(),
                                          [&](const SettingsGroupPtr& c) { return c->m_Name.Equals(name); }));
}

// Tests the children, not this group's own name. With children a (holding b) and then b, a
// recursive search for "b" returns the one inside a. The result is borrowed from the tree and must
// not be deleted.
CSettingsGroup* CSettingsGroup::FindGroup(const ShortString& name, bool recursive) const
{
    for (const SettingsGroupPtr& child : m_Children)
    {
        if (child->m_Name.Equals(name))
            return child.get();
        if (recursive && !child->m_Children.empty())
            if (CSettingsGroup* found = child->FindGroup(name, true))
                return found;
    }
    return nullptr;
}

CSettingsGroup* CSettingsGroup::FindNamedGroup(const ShortString& key, bool recursive) const
{
    for (const NamedEntry& entry : m_NamedIndex)
    {
        if (entry.first.Equals(key))
            return entry.second.get();
        // Descends through named entries only, each with its own named index.
        if (recursive && !entry.second->m_Children.empty())
            if (CSettingsGroup* found = entry.second->FindNamedGroup(key, true))
                return found;
    }
    return nullptr;
}

CSettingsGroup* CSettingsGroup::FindGroupWithAttribute(const ShortString& name, const ShortString& key,
                                                       std::string_view value, bool recursive) const
{
    for (const SettingsGroupPtr& child : m_Children)
    {
        if (child->m_Name.Equals(name))
        {
            const SettingsAttribute* attr = child->FindAttribute(key);
            // The value must match exactly, case included. A child with the right name but another
            // value is not returned, though a recursive search still looks through its subtree.
            if (attr != nullptr && attr->Value() == value)
                return child.get();
        }
        if (recursive && !child->m_Children.empty())
            if (CSettingsGroup* found = child->FindGroupWithAttribute(name, key, value, true))
                return found;
    }
    return nullptr;
}

CSettingsGroup* CSettingsGroup::GetFirstChild() const
{
    return m_Children.empty() ? nullptr : m_Children.front().get();
}

CSettingsGroup* CSettingsGroup::NextSibling() const
{
    if (m_Parent == nullptr || m_Name.Empty())
        return nullptr;
    const auto& siblings = m_Parent->m_Children;
    // Finds its own place by scanning the parent's list, so walking a long list by NextSibling
    // takes quadratic time; looping over GetChildren does not.
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const SettingsGroupPtr& c) { return c.get() == this; });
    if (it == siblings.end() || it + 1 == siblings.end())
        return nullptr;
    return (it + 1)->get();
}

void CSettingsGroup::AddAttribute(const ShortString& key, std::string_view value)
{
    SettingsAttribute attr(CInternString(key), value);
    // Inserting at the upper bound keeps the vector sorted, as appending and sorting again would.
    const auto at = std::upper_bound(m_Attributes.begin(), m_Attributes.end(), attr, KeyLess);
    // The upper bound lies after any equal keys, so duplicates stay in the order they were added.
    // Inserting may move the elements, which invalidates pointers obtained from FindAttribute.
    m_Attributes.insert(at, std::move(attr));
}

void CSettingsGroup::AddAttributeText(const char* key, const char* value)
{
    // A null key becomes the empty key and a null value the empty text; strlen is not called on
    // null.
    AddAttribute(ToKey(key != nullptr ? key : "", key != nullptr ? std::strlen(key) : 0),
                 value != nullptr ? std::string_view(value) : std::string_view());
}

void CSettingsGroup::SetAttribute(const ShortString& key, std::string_view value)
{
    for (SettingsAttribute& attr : m_Attributes)
    {
        if (attr.Key().Equals(key))
        {
            attr.SetValue(value);
            return;
        }
    }
    AddAttribute(key, value);
}

// Halving over the sorted keys. For a, c, e and the key d: mid 1 (c) is smaller, so lo becomes 2;
// mid 2 (e) is larger, so hi becomes 1 and the loop ends; the last test then compares e and
// answers null. A single attribute skips the loop and is decided by that last test alone, and with
// none nothing is read.
const SettingsAttribute* CSettingsGroup::FindAttribute(const ShortString& key) const
{
    const size_t count = m_Attributes.size();
    size_t lo = 0;
    if (count >= 2)
    {
        size_t hi = count - 1;
        while (lo <= hi)
        {
            const size_t mid = (lo + hi) / 2;
            const SettingsAttribute& attr = m_Attributes[mid];
            if (attr.Key().Equals(key))
                return &attr;
            // When mid is 0 the key would lie before the first pair; the loop stops there because
            // hi is unsigned and 0 - 1 would wrap to a huge index.
            if (attr.Key().Compare(key.View()) < 0)
                lo = mid + 1;
            else if (mid == 0)
                break;
            else
                hi = mid - 1;
        }
    }
    // The last test reads the pair at lo only when there is one.
    if (lo < count && m_Attributes[lo].Key().Equals(key))
        return &m_Attributes[lo];
    return nullptr;
}

// The reference points into the attribute's shared text or at s_EmptyValue, so copy it before
// changing the attribute.
const std::string& CSettingsGroup::GetAttributeValue(const ShortString& key) const
{
    const SettingsAttribute* attr = FindAttribute(key);
    return attr != nullptr ? attr->Value() : s_EmptyValue;
}

void CSettingsGroup::Clone(CSettingsGroup& target) const
{
    if (&target == this)
        return;
    target.m_Name = m_Name;
    for (const SettingsGroupPtr& child : m_Children)
    {
        // Each child is copied whole, its own subtree first, and then attached. Its key is looked
        // up by pointer in this group's index; a child without an entry gets the empty key and so
        // stays unnamed in the copy as well.
        SettingsGroupPtr copy = MakeEmpty();
        child->Clone(*copy);
        const auto named = std::find_if(m_NamedIndex.begin(), m_NamedIndex.end(),
                                        [&](const NamedEntry& e) { return e.second == child; });
        target.AddGroup(named != m_NamedIndex.end() ? ShortString(named->first.View()) : ShortString(), copy);
    }
    // Copies the pairs but shares the value nodes. A later SetValue on either side replaces only
    // that side's pointer, so the trees do not affect each other.
    target.m_Attributes = m_Attributes;
}

// ---- typed reads

int32_t CSettingsGroup::GetAttributeInt(const ShortString& key) const
{
    int32_t v = 0;
    const SettingsAttribute* attr = FindAttribute(key);
    if (attr == nullptr || !ToNumber(attr->Value(), key, v))
        return 0;
    return v;
}

float CSettingsGroup::GetFloat(const ShortString& key) const
{
    float v = 0;
    const SettingsAttribute* attr = FindAttribute(key);
    if (attr == nullptr || !ToNumber(attr->Value(), key, v))
        return 0;
    return v;
}

bool CSettingsGroup::GetBool(const ShortString& key) const
{
    const SettingsAttribute* attr = FindAttribute(key);
    // Compared exactly: "True" and "1" are false, as is an absent attribute.
    return attr != nullptr && attr->Value() == "true";
}

std::string CSettingsGroup::GetAttributeString(const ShortString& key) const
{
    return GetAttributeValue(key);
}

ShortString CSettingsGroup::GetFixedString(const ShortString& key) const
{
    return ShortString(std::string_view(GetAttributeValue(key)));
}

WString CSettingsGroup::GetAttributeWString(const ShortString& key) const
{
    return AnsiToWide(GetAttributeValue(key));
}

// "0x10 010" gives 16 and 8. "5,6" gives 5 and 0, because the second read stops at the comma.
std::pair<int32_t, int32_t> CSettingsGroup::GetIntVector(const ShortString& key) const
{
    // As sscanf("%i %i"): leading blanks skipped, base from the prefix (0x, 0), stop at the first
    // number that does not read.
    std::pair<int32_t, int32_t> out{0, 0};
    // Stays valid through both reads because GetAttributeValue returns a reference to a stored
    // text, not a temporary.
    const char* p = GetAttributeValue(key).c_str();
    char* end = nullptr;
    const long long first = std::strtoll(p, &end, 0);
    if (end == p)
        return out;
    // Keeps the low 32 bits, so 4294967297 becomes 1.
    out.first = static_cast<int32_t>(first);
    p = end;
    const long long second = std::strtoll(p, &end, 0);
    if (end != p)
        out.second = static_cast<int32_t>(second);
    return out;
}

void CSettingsGroup::ReadAttributeString(const ShortString& key, std::string& out) const
{
    if (const SettingsAttribute* attr = FindAttribute(key))
        out = attr->Value();
}

void CSettingsGroup::ReadAttributeBool(const ShortString& key, bool& out) const
{
    // A present attribute always assigns: any text other than "true" turns out to false, and only
    // an absent one leaves it alone.
    if (const SettingsAttribute* attr = FindAttribute(key))
        out = attr->Value() == "true";
}

void CSettingsGroup::ReadAttributeShortString(const ShortString& key, ShortString& out) const
{
    out = ShortString(std::string_view(GetAttributeValue(key)));
}

void CSettingsGroup::ReadAttributeWString(const ShortString& key, WString& out) const
{
    if (const SettingsAttribute* attr = FindAttribute(key))
        out = AnsiToWide(attr->Value());
}

void CSettingsGroup::ReadUInt(const ShortString& key, uint32_t& out) const
{
    uint32_t v = 0;
    const SettingsAttribute* attr = FindAttribute(key);
    // Converted into a local first. An empty text counts as the number 0 and does overwrite out,
    // while a text such as "abc" is logged and leaves it unchanged.
    if (attr != nullptr && ToNumber(attr->Value(), key, v))
        out = v;
}

void CSettingsGroup::ReadIntAttribute(const ShortString& key, int32_t& out) const
{
    int32_t v = 0;
    const SettingsAttribute* attr = FindAttribute(key);
    if (attr != nullptr && ToNumber(attr->Value(), key, v))
        out = v;
}

void CSettingsGroup::ReadFloat(const ShortString& key, float& out) const
{
    float v = 0;
    const SettingsAttribute* attr = FindAttribute(key);
    if (attr != nullptr && ToNumber(attr->Value(), key, v))
        out = v;
}

// ---- reading XML

bool CSettingsGroup::OnXmlElement(void* context, XmlElementRecord* stack, int depth)
{
    // m_User[0] holds the group made for the element at that depth, or null for a named_object,
    // which gets no group of its own. Children and attributes tell the two cases apart by that
    // null.
    auto& state = *static_cast<LoadState*>(context);
    XmlElementRecord& rec = stack[depth];
    if (IsNamedObject(rec))
    {
        rec.m_User[0] = nullptr;
        // Emptied so that a wrapper without a "name" does not pass on the key of an earlier
        // wrapper at this depth.
        state.m_Keys[depth] = ShortString();
        return true;
    }
    SettingsGroupPtr group = boost::make_shared<CSettingsGroup>(ToKey(rec.m_Name, rec.m_NameLength));
    // A plain pointer is enough: every path below adds the group to the tree before returning, and
    // the tree keeps it alive.
    rec.m_User[0] = group.get();
    if (depth == 0)
    {
        state.m_Target->AddGroup(ShortString(), group);
        return true;
    }
    if (auto* parent = static_cast<CSettingsGroup*>(stack[depth - 1].m_User[0]))
    {
        parent->AddGroup(ShortString(), group);
        return true;
    }
    // Inside a named_object: listed under the wrapper's name by the nearest group above it (the
    // loading group when the wrapper is at the top level or inside another wrapper up to there).
    CSettingsGroup* holder = state.m_Target;
    // For an element b inside a named_object "k" inside a, the depths are 2, 1 and 0. The
    // wrapper's pointer at depth 1 is null, so the search starts at depth 0, finds a, and b
    // becomes a child of a under the key "k". With nested wrappers only the innermost name is
    // used.
    for (int d = depth - 2; d >= 0; --d)
    {
        if (auto* above = static_cast<CSettingsGroup*>(stack[d].m_User[0]))
        {
            holder = above;
            break;
        }
    }
    holder->AddGroup(state.m_Keys[depth - 1], group);
    return true;
}

bool CSettingsGroup::OnXmlAttribute(void* context, XmlElementRecord* stack, int depth, const XmlText& name,
                                    const XmlText& value, bool)
{
    auto& state = *static_cast<LoadState*>(context);
    const std::string_view text(value.m_Data, value.m_Length);
    // A group takes each attribute as it comes; a wrapper keeps only its "name", in any case, and
    // drops the others.
    if (auto* group = static_cast<CSettingsGroup*>(stack[depth].m_User[0]))
        group->AddAttribute(ToKey(name.m_Data, name.m_Length), text);
    else if (name.m_Length == 4 && strncasecmp(name.m_Data, "name", 4) == 0)
        state.m_Keys[depth] = ShortString(text);
    return true;
}

bool CSettingsGroup::ReadXml(const char* data, size_t size)
{
    // Holds one key for every possible depth, so it is placed on the heap rather than the stack.
    auto state = std::make_unique<LoadState>();
    state->m_Target = this;
    // The callbacks add straight to this group and nothing is taken back on failure, so a
    // malformed document can leave the elements read before the error. Earlier content is not
    // cleared either; new elements follow it.
    return XmlParse(data, size, state.get(), &OnXmlElement, &OnXmlAttribute, nullptr, nullptr, nullptr);
}

bool CSettingsGroup::LoadXml(const fs::CPath& path)
{
    const std::string where = path.ToUtf8();
    diag::CLog::Instance().Write("core", 0, "CSettings::LoadXml loading %s", where.c_str());
    CGameConfig::RegisterWithAccessPoints(); // the first use of the access points loads the configuration
    fs::CFileAccessPoints& points = fs::CFileAccessPoints::Instance();
    fs::FileBuffer buffer;
    bool ok = points.LoadFile(path, buffer, -1);
    if (ok)
    {
        ok = ReadXml(reinterpret_cast<const char*>(buffer.m_Data), buffer.m_Size);
        // The tree keeps interned keys and its own value texts, not pointers into the buffer, so
        // the buffer can go as soon as parsing ends, whether it succeeded or not.
        points.ReleaseBuffer(&buffer);
    }
    if (!ok)
        diag::CLog::Instance().Write("core", 3, "CSettings::LoadXml failed on file %s", where.c_str());
    return ok;
}

// Reads through the file manager alone, which CGameConfig::Load needs: going through the access
// points would ask for CGameConfig::Instance while that object is still being constructed.
bool CSettingsGroup::LoadXmlFile(const fs::CPath& path)
{
    const std::string where = path.ToUtf8();
    diag::CLog::Instance().Write("core", 0, "CSettings::LoadXml loading %s", where.c_str());
    fs::CFileManager& files = fs::CFileManager::Instance();
    fs::FileBuffer buffer;
    bool ok = files.Map(path, buffer);
    if (ok)
    {
        ok = ReadXml(reinterpret_cast<const char*>(buffer.m_Data), buffer.m_Size);
        files.Unmap(buffer);
    }
    if (!ok)
        diag::CLog::Instance().Write("core", 3, "CSettings::LoadXml failed on file %s", where.c_str());
    return ok;
}

} // namespace ob::core
