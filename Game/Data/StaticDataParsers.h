#pragma once
// The converter from description XML to the image: one root entity parser per root collection, a
// collection parser per collection being filled and an element parser per element. Elements come
// as the engine's XML tree gives them (ob::core::CSettingsGroup: attributes in ascending byte order
// of their names, children in document order).
//
// Problems of the XML are logged at level 1 and the conversion goes on. A value the records cannot
// hold ends it: a numeric text that does not convert ("bad cast"), a string of 88 characters or
// more, a 17th extra hint attribute, a level above 9 or a medal above 2. These throw
// StaticDataError, which names the element, the attribute and the text.

#include "Game/Data/CParseStorage.h"
#include "Game/Data/DescriptionLayout.h"
#include "engine/ObString.h"

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

class CMasterParser;

class StaticDataError : public std::runtime_error
{
public:
    StaticDataError(std::string element, std::string attribute, std::string text, const std::string& reason);
    const std::string& Element() const { return m_Element; }
    const std::string& Attribute() const { return m_Attribute; }
    const std::string& Text() const { return m_Text; }

private:
    std::string m_Element, m_Attribute, m_Text;
};

// Converts one attribute text into a field's value (element and attribute name the error). Strings
// get their hash computed, so an empty text has length 0 and hash 1. Numbers are decimal and must
// be the whole text; an empty text is 0. Bool is true exactly for "true".
void ConvertXmlValue(std::string_view text, ob::ShortString& out, std::string_view element,
                     std::string_view attribute);
void ConvertXmlValue(std::string_view text, uint32_t& out, std::string_view element,
                     std::string_view attribute);
void ConvertXmlValue(std::string_view text, int32_t& out, std::string_view element,
                     std::string_view attribute);
void ConvertXmlValue(std::string_view text, float& out, std::string_view element, std::string_view attribute);
void ConvertXmlValue(std::string_view text, bool& out, std::string_view element, std::string_view attribute);

// Reads the named attribute of element into out. A missing attribute logs "Attribute '%s' not found
// in XML element '%s'" and stores the empty value.
template <typename T>
void ReadXmlAttributeImpl(const ob::core::CSettingsGroup& element, std::string_view name, T& out);

class ICollectionParser
{
public:
    virtual ~ICollectionParser() = default;
    // Each child element of element becomes one element of this collection.
    virtual void ParseChildren(const ob::core::CSettingsGroup& element) = 0;
    // element becomes one element of this collection.
    virtual void ParseElement(const ob::core::CSettingsGroup& element) = 0;
    // Root collections: the tag is the root tag; nested collections: never.
    virtual bool IsTag(std::string_view tag) const = 0;
};

// Fills one collection of the storage, whose header node it keeps.
class CCollectionParser : public ICollectionParser
{
public:
    CCollectionParser(CMasterParser& master, CParseStorage& storage, CParseStorage::NodeRef header,
                      DescrKind kind, const char* rootTag = nullptr);

    void ParseChildren(const ob::core::CSettingsGroup& element) override;
    void ParseElement(const ob::core::CSettingsGroup& element) override;
    bool IsTag(std::string_view tag) const override;

    CParseStorage::NodeRef Header() const { return m_Header; }
    DescrKind ElementKind() const { return m_Kind; }

private:
    void ParseNameItem(const ob::core::CSettingsGroup& element);

    CMasterParser& m_Master;
    CParseStorage& m_Storage;
    CParseStorage::NodeRef m_Header;
    DescrKind m_Kind;
    const char* m_RootTag;
};

class IStaticDataElementParser
{
public:
    virtual ~IStaticDataElementParser() = default;
    virtual void AddNestedCollectionParser(std::unique_ptr<CCollectionParser> parser) = 0;
    virtual CCollectionParser* NestedCollectionParser(uint32_t index) const = 0;
    // Where the next nested header goes: element offset + fixed size + 8 per nested parser so far.
    virtual uint32_t NextNestedHeaderOffset() const = 0;
    virtual void Parse(const ob::core::CSettingsGroup& element) = 0;
    virtual void SetElementNode(CParseStorage::NodeRef node) = 0;
};

// Parses one element of its kind into its fixed node: attributes through the kind's attribute
// handler, children through its tag handler, and anything else offered as a root entity.
class CStaticDataElementParser : public IStaticDataElementParser
{
public:
    CStaticDataElementParser(CMasterParser& master, DescrKind kind) : m_Master(master), m_Kind(kind) {}

    void AddNestedCollectionParser(std::unique_ptr<CCollectionParser> parser) override;
    CCollectionParser* NestedCollectionParser(uint32_t index) const override;
    uint32_t NextNestedHeaderOffset() const override;
    void Parse(const ob::core::CSettingsGroup& element) override;
    void SetElementNode(CParseStorage::NodeRef node) override { m_Element = node; }

    // Stores one attribute; false when the kind has no field of that name (or rejects it).
    bool ParseAttribute(std::string_view name, std::string_view value, std::string_view elementTag);
    // Takes a child the kind knows; false for any other.
    bool ParseChild(const ob::core::CSettingsGroup& child);

private:
    template <typename T> void Store(uint32_t offset, const T& value);
    void StoreField(const FieldDef& field, std::string_view value, std::string_view elementTag);

    CMasterParser& m_Master;
    DescrKind m_Kind;
    CParseStorage::NodeRef m_Element;
    std::vector<std::unique_ptr<CCollectionParser>> m_Nested;
};

class IRootEntityParser
{
public:
    virtual ~IRootEntityParser() = default;
    virtual bool CanParse(std::string_view tag) const = 0;
    virtual void Parse(const ob::core::CSettingsGroup& element) = 0;
    virtual uint32_t TotalSize() const = 0;
    virtual void Copy(std::span<uint8_t> out) const = 0;
    virtual void Clear() = 0;
};

// One root collection: its storage, whose node 0 is the collection's header.
class CRootEntityGroupParser : public IRootEntityParser
{
public:
    CRootEntityGroupParser(CMasterParser& master, uint32_t root);

    bool CanParse(std::string_view tag) const override;
    void Parse(const ob::core::CSettingsGroup& element) override;
    uint32_t TotalSize() const override { return m_Storage.TotalSize(); }
    void Copy(std::span<uint8_t> out) const override { m_Storage.CopyTo(out); }
    // Frees every node and starts again from an empty collection.
    void Clear() override;

    const CParseStorage& Storage() const { return m_Storage; }

private:
    CMasterParser& m_Master;
    uint32_t m_Root;
    CParseStorage m_Storage;
    std::unique_ptr<CCollectionParser> m_Collection;
};

// The fixed part of an element of kind, zero-filled, every string field an empty string of
// capacity 88 (length 0, hash 0).
std::vector<uint8_t> EmptyFixedPart(DescrKind kind);

} // namespace game
