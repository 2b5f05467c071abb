#pragma once
// ob::core::CSettingsGroup: the tree into which the engine and the game read their XML data. One
// group per element, its attributes as key/value texts kept sorted by key (found by halving), its
// children in document order, and a second index of the children declared under a "named_object"
// wrapper. Names and keys are interned keys; values are shared reference-counted texts.
//
// Numbers convert with boost::lexical_cast, so the whole text must be the number. A text that is
// not one is logged ("Settings value '%s' of '%s' is not a number", channel "core", level 3) and
// read as an empty value: the Get forms answer 0, the Read forms leave their argument unchanged.
//
// Main thread only: nothing here takes a lock.

#include "engine/ObString.h"
#include "engine/WChar.h"
#include "engine/core/SettingsStrings.h"
#include "engine/core/XmlParse.h"
#include "engine/fs/CPath.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ob::core
{

class CSettingsGroup;
using SettingsGroupPtr = boost::shared_ptr<CSettingsGroup>;

// A key and a shared value; copies share the value node and hold a reference each.
class SettingsAttribute
{
public:
    SettingsAttribute(CInternString key, std::string_view value);
    SettingsAttribute(const SettingsAttribute& other);
    SettingsAttribute(SettingsAttribute&& other) noexcept;
    SettingsAttribute& operator=(const SettingsAttribute& other);
    SettingsAttribute& operator=(SettingsAttribute&& other) noexcept;
    ~SettingsAttribute();

    const CInternString& Key() const { return m_Key; }
    const std::string& Value() const;
    void SetValue(std::string_view value);

private:
    CInternString m_Key;
    CSettingsRefCountedConstString* m_Value = nullptr;
};

class CSettingsGroup
{
public:
    using NamedEntry = std::pair<CInternString, SettingsGroupPtr>;

    // An empty group with no name, children or attributes: answered by lookups of the game
    // configuration instead of null, and substituted by callers for a missing group. Read only.
    static CSettingsGroup s_Empty;
    // The text answered for an absent attribute.
    static const std::string s_EmptyValue;

    CSettingsGroup();
    explicit CSettingsGroup(const ShortString& name);
    static SettingsGroupPtr MakeEmpty();
    ~CSettingsGroup();
    CSettingsGroup(const CSettingsGroup&) = delete;
    CSettingsGroup& operator=(const CSettingsGroup&) = delete;

    // Frees the attributes (releasing their values), the named index and the children.
    void Destroy();
    // Destroy, and the name becomes the empty key.
    void Clear();

    const CInternString& GetName() const { return m_Name; }
    CSettingsGroup* GetParent() const { return m_Parent; }
    const std::vector<SettingsGroupPtr>& GetChildren() const { return m_Children; }
    const std::vector<NamedEntry>& GetNamedIndex() const { return m_NamedIndex; }
    const std::vector<SettingsAttribute>& GetAttributes() const { return m_Attributes; }

    // Makes group a child of this one (its parent becomes this group), listed in the named index
    // under a non-empty key. A null group is ignored.
    void AddGroup(const ShortString& key, const SettingsGroupPtr& group);
    // Detaches a child (and its first entry in the named index); anything else is ignored.
    void RemoveGroup(CSettingsGroup* group);
    // Children of that name; for the empty name, all children.
    int CountGroups(const ShortString& name) const;
    // The first child of that name in pre-order when recursive: a child's whole subtree is searched
    // before its next sibling.
    CSettingsGroup* FindGroup(const ShortString& name, bool recursive = false) const;
    // The same over the named index only: groups reached only through unnamed children are not visited.
    CSettingsGroup* FindNamedGroup(const ShortString& key, bool recursive = false) const;
    CSettingsGroup* FindGroupWithAttribute(const ShortString& name, const ShortString& key,
                                           std::string_view value, bool recursive = false) const;
    CSettingsGroup* GetFirstChild() const;
    // The parent's next child; null for the last one, without a parent, and for a group without a name.
    CSettingsGroup* NextSibling() const;

    // Adds a pair; an existing pair with the same key stays, so a key may appear twice.
    void AddAttribute(const ShortString& key, std::string_view value);
    void AddAttributeText(const char* key, const char* value);
    // Replaces the value of the first pair with that key, or adds the pair.
    void SetAttribute(const ShortString& key, std::string_view value);
    const SettingsAttribute* FindAttribute(const ShortString& key) const;
    const std::string& GetAttributeValue(const ShortString& key) const;

    // Deep copy into target: target takes this name, gets copies of the children after those it
    // already has (with their keys in its named index) and this group's attributes in place of its own.
    void Clone(CSettingsGroup& target) const;

    // Reads an XML file into this group (each top-level element becomes a child): LoadXml through
    // the file access points, LoadXmlFile from the path itself. False, after the line
    // "CSettings::LoadXml failed on file %s", when the file cannot be read or is malformed.
    bool LoadXml(const fs::CPath& path);
    bool LoadXmlFile(const fs::CPath& path);
    // Reads a document held in memory; false when it is malformed.
    bool ReadXml(const char* data, size_t size);

    // Typed reads of one attribute.
    int32_t GetAttributeInt(const ShortString& key) const;
    float GetFloat(const ShortString& key) const;
    // True exactly for "true".
    bool GetBool(const ShortString& key) const;
    std::string GetAttributeString(const ShortString& key) const;
    // Cut to 87 characters.
    ShortString GetFixedString(const ShortString& key) const;
    // The value from the ANSI code page; empty when absent.
    WString GetAttributeWString(const ShortString& key) const;
    // Two numbers read as "%i %i"; 0 for each that is missing.
    std::pair<int32_t, int32_t> GetIntVector(const ShortString& key) const;

    // The Read forms change their argument only when the attribute is present (and, for numbers,
    // converts), except ReadAttributeShortString, which assigns the empty text when it is absent.
    void ReadAttributeString(const ShortString& key, std::string& out) const;
    void ReadAttributeBool(const ShortString& key, bool& out) const;
    void ReadAttributeShortString(const ShortString& key, ShortString& out) const;
    void ReadAttributeWString(const ShortString& key, WString& out) const;
    void ReadUInt(const ShortString& key, uint32_t& out) const;
    // A signed 32-bit number; the empty text reads as 0.
    void ReadIntAttribute(const ShortString& key, int32_t& out) const;
    void ReadFloat(const ShortString& key, float& out) const;

    // The reader's callbacks (context: the loading state of ReadXml).
    static bool OnXmlElement(void* context, XmlElementRecord* stack, int depth);
    static bool OnXmlAttribute(void* context, XmlElementRecord* stack, int depth, const XmlText& name,
                               const XmlText& value, bool utf8);

private:
    void DetachChildren();

    CInternString m_Name;
    CSettingsGroup* m_Parent = nullptr;
    std::vector<SettingsGroupPtr> m_Children;
    std::vector<NamedEntry> m_NamedIndex;
    std::vector<SettingsAttribute> m_Attributes;
};

} // namespace ob::core
