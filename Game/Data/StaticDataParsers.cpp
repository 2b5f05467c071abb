/*
 * Turns the XML settings tree into flat binary records kept as nodes in a CParseStorage. A
 * CRootEntityGroupParser owns the storage and one top collection; CCollectionParser adds a node
 * for an element, and CStaticDataElementParser fills its fields and passes child tags on to nested
 * collections, which recurse the same way. Sizes travel back up: a finished element adds its bytes
 * to its collection's header, and that size places the next element. Entities defined inside other
 * elements go through the master parser to their own root. Values that do not convert or fit throw
 * StaticDataError, while unknown attributes and tags are mostly reported and skipped.
 */
#include "Game/Data/StaticDataParsers.h"

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DataMessages.h"
#include "Game/Data/HogDescription.h"
#include "engine/core/CSettingsGroup.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstring>

namespace game
{
namespace
{

using ob::core::CSettingsGroup;

// Returns an owned copy, so that c_str() can be given to the "%s" messages below.
std::string TagOf(const CSettingsGroup& element)
{
    return std::string(element.GetName().View());
}

[[noreturn]] void BadCast(std::string_view text, std::string_view element, std::string_view attribute)
{
    throw StaticDataError(std::string(element), std::string(attribute), std::string(text), "bad cast");
}

// from_chars takes no '+', which the decimal conversions accept; "+-1" stays invalid.
std::string_view WithoutPlus(std::string_view text)
{
    // "+5" becomes "5". A lone "+" and "++5" are left as they are, and from_chars then rejects
    // them.
    if (text.size() >= 2 && text[0] == '+' && text[1] != '-' && text[1] != '+')
        return text.substr(1);
    return text;
}

// Empty text counts as 0. Otherwise the whole text must be one number in the range of T: "12a", "
// 5" and, for an unsigned T, "-1" all throw. out is left unchanged on a throw.
template <typename T>
void ConvertInteger(std::string_view text, T& out, std::string_view element, std::string_view attribute)
{
    if (text.empty())
    {
        out = 0;
        return;
    }
    const std::string_view digits = WithoutPlus(text);
    T value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        BadCast(text, element, attribute);
    out = value;
}

// Copies with memcpy because the offset need not be aligned for a 32-bit value. There is no range
// check: the caller must keep at + 4 within the vector. WriteU32 has the same rule.
uint32_t ReadU32(const std::vector<uint8_t>& bytes, uint32_t at)
{
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

void WriteU32(std::vector<uint8_t>& bytes, uint32_t at, uint32_t v)
{
    std::memcpy(bytes.data() + at, &v, 4);
}

const FieldDef* FindField(DescrKind kind, std::string_view attribute)
{
    // A field without an attribute name cannot be set by name; skipping it keeps an empty
    // attribute from matching it.
    for (const FieldDef& field : kKindFields[static_cast<size_t>(kind)])
        if (!field.m_Attribute.empty() && field.m_Attribute == attribute)
            return &field;
    return nullptr;
}

// The attribute an in-place root entity hands to its parent: the tag after its first '_', in
// lower case, and "_id" ("NEW_HOG" gives "hog_id").
std::string InPlaceAttributeName(std::string_view tag)
{
    // Only the first underscore splits the tag, so "NEW_HOG_TASK_GROUP" gives "hog_task_group_id".
    // A tag without one is used whole.
    const size_t underscore = tag.find('_');
    std::string name(underscore == std::string_view::npos ? tag : tag.substr(underscore + 1));
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name + "_id";
}

} // namespace

// The base class is built before the members, so the message reads the three strings before they
// are moved away.
StaticDataError::StaticDataError(std::string element, std::string attribute, std::string text,
                                 const std::string& reason)
    : std::runtime_error(reason + " in element '" + element + "', attribute '" + attribute + "', text '" +
                         text + "'"),
      m_Element(std::move(element)), m_Attribute(std::move(attribute)), m_Text(std::move(text))
{
}

// ---- values

void ConvertXmlValue(std::string_view text, ob::ShortString& out, std::string_view element,
                     std::string_view attribute)
{
    // Checked before the copy, so an over-long name is an error instead of being stored cut short.
    if (text.size() > kMaxNameLength)
        throw StaticDataError(std::string(element), std::string(attribute), std::string(text),
                              "a string of " + std::to_string(text.size()) + " characters (at most " +
                                  std::to_string(kMaxNameLength) + " fit)");
    out.Clear();
    out.Assign(text);
    // The hash comes last, when the text it is computed from is in place.
    out.UpdateHash();
}

void ConvertXmlValue(std::string_view text, uint32_t& out, std::string_view element,
                     std::string_view attribute)
{
    ConvertInteger(text, out, element, attribute);
}

void ConvertXmlValue(std::string_view text, int32_t& out, std::string_view element,
                     std::string_view attribute)
{
    ConvertInteger(text, out, element, attribute);
}

// Follows the integer rules: empty is 0 and trailing characters throw. from_chars ignores the
// locale, so the decimal point is '.' on every machine; "1e3" is accepted.
void ConvertXmlValue(std::string_view text, float& out, std::string_view element, std::string_view attribute)
{
    if (text.empty())
    {
        out = 0.0f;
        return;
    }
    const std::string_view digits = WithoutPlus(text);
    float value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
    if (error != std::errc() || end != digits.data() + digits.size())
        BadCast(text, element, attribute);
    out = value;
}

// Exactly "true" is true. "True", "1" and the empty text all give false, and nothing is reported.
void ConvertXmlValue(std::string_view text, bool& out, std::string_view, std::string_view)
{
    out = text == "true";
}

// A missing attribute is not an error: it is reported and out gets the default value. A present
// one with a bad value throws from the conversion.
template <typename T> void ReadXmlAttributeImpl(const CSettingsGroup& element, std::string_view name, T& out)
{
    const ob::ShortString key(name);
    // The name is empty when ParseNameItem meets an element without attributes; that takes the
    // missing path without a lookup.
    const ob::core::SettingsAttribute* attribute = name.empty() ? nullptr : element.FindAttribute(key);
    if (!attribute)
    {
        const std::string attributeName(name), tag = TagOf(element);
        DataMessage("ReadXmlAttributeImpl()", "Attribute '%s' not found in XML element '%s'",
                    attributeName.c_str(), tag.c_str());
        out = T{}; // a string never set: length 0, hash 0
        return;
    }
    ConvertXmlValue(attribute->Value(), out, TagOf(element), name);
}

// The template body is in this source file, so other files can link to these five types alone. A
// further type needs a ConvertXmlValue overload and a line here.
template void ReadXmlAttributeImpl(const CSettingsGroup&, std::string_view, ob::ShortString&);
template void ReadXmlAttributeImpl(const CSettingsGroup&, std::string_view, uint32_t&);
template void ReadXmlAttributeImpl(const CSettingsGroup&, std::string_view, int32_t&);
template void ReadXmlAttributeImpl(const CSettingsGroup&, std::string_view, float&);
template void ReadXmlAttributeImpl(const CSettingsGroup&, std::string_view, bool&);

// Gives the bytes of a record whose attributes are all absent. Numbers are zero, but strings need
// the stored form of an empty string, which is written over the zeros.
std::vector<uint8_t> EmptyFixedPart(DescrKind kind)
{
    std::vector<uint8_t> bytes(Kind(kind).m_FixedSize, 0);
    const ob::ShortString empty;
    auto setEmpty = [&](uint32_t offset) { empty.WriteStored(bytes.data() + offset); };
    for (const FieldDef& field : kKindFields[static_cast<size_t>(kind)])
        if (field.m_Type == FieldType::String)
            setEmpty(field.m_Offset);
    // The extra keys and values are addressed by index, so they get their empty strings in a loop
    // of their own. The count of used pairs stays 0.
    if (kind == DescrKind::HintAdditionalInfo)
    {
        for (uint32_t i = 0; i < layout::hint::kMaxExtraAttributes; ++i)
        {
            setEmpty(layout::hint::ExtraKey(i).m_Offset);
            setEmpty(layout::hint::ExtraValue(i).m_Offset);
        }
    }
    return bytes;
}

// ---- collections

CCollectionParser::CCollectionParser(CMasterParser& master, CParseStorage& storage,
                                     CParseStorage::NodeRef header, DescrKind kind, const char* rootTag)
    : m_Master(master), m_Storage(storage), m_Header(header), m_Kind(kind), m_RootTag(rootTag)
{
}

// The null test must come first, since a string_view cannot be compared with a null pointer. A
// collection without a root tag matches nothing.
bool CCollectionParser::IsTag(std::string_view tag) const
{
    return m_RootTag != nullptr && tag == m_RootTag;
}

// The element is just a container here: its children become items, and its own attributes are not
// read.
void CCollectionParser::ParseChildren(const CSettingsGroup& element)
{
    for (const ob::core::SettingsGroupPtr& child : element.GetChildren())
        ParseElement(*child);
}

// In a header, bytes 0 to 3 count the elements and bytes 4 to 7 hold the size in bytes. The new
// element goes at the header's offset plus that size, and both numbers are raised after the
// element and everything nested in it have been parsed.
void CCollectionParser::ParseElement(const CSettingsGroup& element)
{
    if (m_Kind == DescrKind::NameListItem)
    {
        ParseNameItem(element);
        return;
    }
    const KindInfo& info = Kind(m_Kind);
    CStaticDataElementParser parser(m_Master, m_Kind);
    const uint32_t offset = m_Header->m_Offset + ReadU32(m_Header->m_Bytes, 4);
    // The element's node must be set before the loop below, because NextNestedHeaderOffset counts
    // from it.
    parser.SetElementNode(m_Storage.Insert(offset, EmptyFixedPart(m_Kind)));
    for (uint32_t j = 0; j < info.m_NestedCount; ++j)
    {
        // The offset depends on how many nested parsers were already added, so a header must be
        // inserted and its parser added before the next offset is asked for. The headers follow
        // the fixed part one after another.
        const CParseStorage::NodeRef header =
            m_Storage.Insert(parser.NextNestedHeaderOffset(), CParseStorage::EmptyHeader());
        parser.AddNestedCollectionParser(
            std::make_unique<CCollectionParser>(m_Master, m_Storage, header, info.m_Nested[j]));
    }
    // The header references are copied out now because the parsers holding them are gone after
    // Parse.
    std::array<CParseStorage::NodeRef, kMaxNestedCollections> headers{};
    for (uint32_t j = 0; j < info.m_NestedCount; ++j)
        headers[j] = parser.NestedCollectionParser(j)->Header();
    parser.Parse(element); // frees the nested parsers
    // Summed after Parse, when the nested sizes are final. A fixed part of 100 bytes with nested
    // sizes of 8 and 200 adds 308 to this collection.
    uint32_t total = info.m_FixedSize;
    for (uint32_t j = 0; j < info.m_NestedCount; ++j)
        total += ReadU32(headers[j]->m_Bytes, 4);
    WriteU32(m_Header->m_Bytes, 0, ReadU32(m_Header->m_Bytes, 0) + 1);
    WriteU32(m_Header->m_Bytes, 4, ReadU32(m_Header->m_Bytes, 4) + total);
}

// An item is one string, found in one of two ways. A tag containing "NEW_" defines an entity on
// the spot and the item is its "_id"; for other tags it is the value of the first attribute,
// whatever that is called.
void CCollectionParser::ParseNameItem(const CSettingsGroup& element)
{
    const uint32_t offset = m_Header->m_Offset + ReadU32(m_Header->m_Bytes, 4);
    const CParseStorage::NodeRef node = m_Storage.Insert(offset, EmptyFixedPart(DescrKind::NameListItem));
    ob::ShortString item;
    const std::string tag = TagOf(element);
    if (tag.find("NEW_") != std::string::npos)
    {
        // When no root parser takes the tag, the item stays empty.
        if (m_Master.ParseRootEntity(element))
            ReadXmlAttributeImpl(element, "_id", item);
        else
            DataMessage(
                "ParseDescriptionElement<DescrRefStr>::ParseDescriptionElement()",
                "XML element '%s' looks like it defines a root entity, but no root entity parser knows it",
                tag.c_str());
    }
    else
    {
        const auto& attributes = element.GetAttributes();
        ReadXmlAttributeImpl(element,
                             attributes.empty() ? std::string_view() : attributes.front().Key().View(), item);
    }
    // Runs on both paths, so an item that could not be read still takes up a place and is counted
    // as an empty string.
    item.WriteStored(node->m_Bytes.data());
    WriteU32(m_Header->m_Bytes, 0, ReadU32(m_Header->m_Bytes, 0) + 1);
    WriteU32(m_Header->m_Bytes, 4, ReadU32(m_Header->m_Bytes, 4) + kStringRecordSize);
}

// ---- elements

void CStaticDataElementParser::AddNestedCollectionParser(std::unique_ptr<CCollectionParser> parser)
{
    m_Nested.push_back(std::move(parser));
}

// Null for an index past the end, and for every index once Parse has cleared the list. ParseChild
// uses the result without a test, so a kind's nested count must cover the indexes it names there.
CCollectionParser* CStaticDataElementParser::NestedCollectionParser(uint32_t index) const
{
    return index < m_Nested.size() ? m_Nested[index].get() : nullptr;
}

uint32_t CStaticDataElementParser::NextNestedHeaderOffset() const
{
    return m_Element->m_Offset + Kind(m_Kind).m_FixedSize +
           kCollectionHeaderSize * static_cast<uint32_t>(m_Nested.size());
}

// A bool takes one byte, a string its stored form, and numbers their raw bytes in the machine's
// order. The offset and the value's size must fit in the fixed part.
template <typename T> void CStaticDataElementParser::Store(uint32_t offset, const T& value)
{
    if constexpr (std::is_same_v<T, ob::ShortString>)
        value.WriteStored(m_Element->m_Bytes.data() + offset);
    else if constexpr (std::is_same_v<T, bool>)
        m_Element->m_Bytes[offset] = value ? 1 : 0;
    else
        std::memcpy(m_Element->m_Bytes.data() + offset, &value, sizeof value);
}

// The value is converted before anything is written, so the record keeps its old bytes when the
// conversion throws. The field's attribute name goes into the error.
void CStaticDataElementParser::StoreField(const FieldDef& field, std::string_view value,
                                          std::string_view elementTag)
{
    switch (field.m_Type)
    {
    case FieldType::String:
    {
        ob::ShortString v;
        ConvertXmlValue(value, v, elementTag, field.m_Attribute);
        Store(field.m_Offset, v);
        break;
    }
    case FieldType::U32:
    {
        uint32_t v = 0;
        ConvertXmlValue(value, v, elementTag, field.m_Attribute);
        Store(field.m_Offset, v);
        break;
    }
    case FieldType::I32:
    {
        int32_t v = 0;
        ConvertXmlValue(value, v, elementTag, field.m_Attribute);
        Store(field.m_Offset, v);
        break;
    }
    case FieldType::Float:
    {
        float v = 0;
        ConvertXmlValue(value, v, elementTag, field.m_Attribute);
        Store(field.m_Offset, v);
        break;
    }
    case FieldType::Bool:
    {
        bool v = false;
        ConvertXmlValue(value, v, elementTag, field.m_Attribute);
        Store(field.m_Offset, v);
        break;
    }
    }
}

// True means the attribute was consumed; false makes Parse report it. Kinds whose attribute names
// carry an index or are free are handled in the switch, and a break there falls through to the
// field table at the end.
bool CStaticDataElementParser::ParseAttribute(std::string_view name, std::string_view value,
                                              std::string_view elementTag)
{
    auto slot = [&](const FieldDef& array, uint32_t index, const char* what)
    {
        // For medals, "medal_3" ends here with "medal 3 has no slot (at most 2)".
        if (index >= array.m_Count)
            throw StaticDataError(std::string(elementTag), std::string(name), std::string(value),
                                  std::string(what) + " " + std::to_string(index) + " has no slot (at most " +
                                      std::to_string(array.m_Count - 1) + ")");
        // A copy of the slot is given the real attribute name for error messages. The name is a
        // view that need last no longer than this call.
        FieldDef field = array.Slot(index);
        field.m_Attribute = name;
        StoreField(field, value, elementTag);
    };
    switch (m_Kind)
    {
    case DescrKind::HintAdditionalInfo:
    {
        if (name == layout::hint::kName.m_Attribute)
            break;
        // Every other attribute is an extra key/value pair, in the order the tree keeps them.
        const uint32_t count = ReadU32(m_Element->m_Bytes, layout::hint::kExtraCount.m_Offset);
        // The count is also the index of the next free pair, so it is tested before anything is
        // written.
        if (count >= layout::hint::kMaxExtraAttributes)
            throw StaticDataError(std::string(elementTag), std::string(name), std::string(value),
                                  "extra attribute " + std::to_string(count + 1) + " (at most " +
                                      std::to_string(layout::hint::kMaxExtraAttributes) + " fit)");
        ob::ShortString key;
        // The attribute's name is stored as a string too, so an over-long name throws just like an
        // over-long value.
        ConvertXmlValue(name, key, elementTag, name);
        Store(layout::hint::ExtraKey(count).m_Offset, key);
        StoreField(FieldDef{name, layout::hint::ExtraValue(count).m_Offset, FieldType::String}, value,
                   elementTag);
        // Raised after both strings are stored, so a pair whose conversion throws is not counted.
        Store(layout::hint::kExtraCount.m_Offset, count + 1);
        return true;
    }
    case DescrKind::HogNeededScoreForMedal:
        if (name == layout::medal_item::kName.m_Attribute)
            break;
        // The key is tested first because parsing gives 0 for a malformed one, and "medal_x" would
        // then overwrite medal 0.
        if (!IsMedalKey(name))
            return false;
        slot(layout::medal_item::kScores, ParseMedalKey(name), "medal");
        return true;
    case DescrKind::HogObjDifficultiesItem:
    {
        if (name == layout::difficulties_item::kName.m_Attribute)
            break;
        // The lookup that gives -1 is used so that an unknown name is refused instead of landing
        // in slot 0. "obj_hard" goes to slot 2.
        const int32_t difficulty = FindObjectDifficulty(name);
        if (difficulty < 0)
            return false;
        slot(layout::difficulties_item::kValues, static_cast<uint32_t>(difficulty), "object difficulty");
        return true;
    }
    case DescrKind::HogObjCountsItem:
        if (name == layout::counts_item::kName.m_Attribute)
            break;
        if (!IsLevelKey(name))
            return false;
        slot(layout::counts_item::kCounts, ParseLevelKey(name), "level");
        return true;
    case DescrKind::HogAvailableSearchMode:
        if (name == layout::search_mode::kMode.m_Attribute)
        {
            // An unknown mode name becomes 0, the text mode, without a message. The level below
            // likewise becomes 0 when the value is not a level key.
            Store(layout::search_mode::kMode.m_Offset, SearchModeFromName(value));
            return true;
        }
        if (name == layout::search_mode::kLevel.m_Attribute)
        {
            Store(layout::search_mode::kLevel.m_Offset, static_cast<int32_t>(ParseLevelKey(value)));
            return true;
        }
        return false;
    default:
        break;
    }
    const FieldDef* field = FindField(m_Kind, name);
    if (!field)
        return false;
    StoreField(*field, value, elementTag);
    return true;
}

// True means that the tag belongs to this kind. ParseElement is used where the child is itself an
// item, ParseChildren where it wraps a list. The comma expressions do the parsing and then return
// true.
bool CStaticDataElementParser::ParseChild(const CSettingsGroup& child)
{
    const std::string tag = TagOf(child);
    auto nested = [&](uint32_t j) { return NestedCollectionParser(j); };
    switch (m_Kind)
    {
    case DescrKind::ArtefactsCollectionsHolder:
        if (tag == "artefacts_collections_list")
            return nested(0)->ParseChildren(child), true;
        return false;
    case DescrKind::ArtefactsCollection:
        // Both tags feed the same nested collection, in the order they appear.
        if (tag == "artefact" || tag == "hint")
            return nested(0)->ParseElement(child), true;
        if (tag == "artefacts_list")
            return nested(1)->ParseChildren(child), true;
        if (tag == "rewards_list")
            return nested(2)->ParseChildren(child), true;
        return false;
    case DescrKind::HintAdditionalInfo:
        if (tag == "attribute")
            return nested(0)->ParseElement(child), true;
        if (tag == "price")
            return nested(1)->ParseElement(child), true;
        if (tag == "left_time")
            return nested(2)->ParseElement(child), true;
        return false;
    case DescrKind::HintUpgradeAttr:
        if (tag == "level")
            return nested(0)->ParseElement(child), true;
        return false;
    case DescrKind::Hog:
        if (tag == layout::hog::kNeededScoreForDifficultyTag)
        {
            // Every attribute is taken; a name that is not a level key counts as level 0.
            for (const ob::core::SettingsAttribute& attribute : child.GetAttributes())
            {
                const uint32_t level = ParseLevelKey(attribute.Key().View());
                // "lvl_12" throws here, since the slots run from 0 to 9.
                if (level >= layout::hog::kLevelCount)
                    throw StaticDataError(tag, std::string(attribute.Key().View()), attribute.Value(),
                                          "level " + std::to_string(level) + " has no slot (at most 9)");
                FieldDef field = layout::hog::kNeededScoreForDifficulty.Slot(level);
                field.m_Attribute = attribute.Key().View();
                StoreField(field, attribute.Value(), tag);
            }
            return true;
        }
        if (tag == layout::hog::kObjectsScoreTag)
        {
            for (const ob::core::SettingsAttribute& attribute : child.GetAttributes())
            {
                // No range test is needed, as the lookup gives 0 to 3. An unknown name shares slot
                // 0 with "obj_easy", and whichever comes later is kept.
                FieldDef field = layout::hog::kObjectsScore.Slot(
                    static_cast<uint32_t>(ObjectDifficultyFromName(attribute.Key().View())));
                field.m_Attribute = attribute.Key().View();
                StoreField(field, attribute.Value(), tag);
            }
            return true;
        }
        // The position of a tag in kNestedTags is the index of its nested collection, so the list
        // must keep the order HogDescription reads by: medal scores at 0, search modes at 4.
        for (uint32_t j = 0; j < layout::hog::kNestedTags.size(); ++j)
            if (tag == layout::hog::kNestedTags[j])
                return nested(j)->ParseChildren(child), true;
        return false;
    case DescrKind::HogTaskGroup:
        if (tag == layout::task_group::kPassingListTag)
            return nested(0)->ParseElement(child), true;
        return false;
    case DescrKind::HogPassingList:
        if (tag == layout::passing_list::kCategoriesTag)
            return nested(0)->ParseChildren(child), true;
        return false;
    case DescrKind::HogHiddenCategory:
        // A "NEW_" child is taken here as an entry of the nested list, so it does not reach the
        // in-place handling in Parse.
        if (tag == layout::category::kObjectTag || tag.find("NEW_") != std::string::npos)
            return nested(0)->ParseElement(child), true;
        return false;
    default:
        return false;
    }
}

// Attributes are stored first, then the children. SetElementNode and the nested parsers must be in
// place before the call, and the object cannot parse a second element because its nested parsers
// are released at the end.
void CStaticDataElementParser::Parse(const CSettingsGroup& element)
{
    const std::string tag = TagOf(element);
    for (const ob::core::SettingsAttribute& attribute : element.GetAttributes())
    {
        if (!ParseAttribute(attribute.Key().View(), attribute.Value(), tag))
        {
            const std::string name(attribute.Key().View());
            DataMessage("CStaticDataElementParser<Description>::ParseDescriptionElement()",
                        "Description tagged '%s' couldn't load attribute '%s'", tag.c_str(), name.c_str());
        }
    }
    for (const ob::core::SettingsGroupPtr& child : element.GetChildren())
    {
        // The element's own tags take precedence; a child is offered to the root parsers when
        // ParseChild refuses it.
        if (ParseChild(*child))
            continue;
        if (m_Master.ParseRootEntity(*child))
        {
            // The entity defined in place names itself to this element ("NEW_HOG" gives "hog_id").
            const ob::core::SettingsAttribute* id = child->FindAttribute(ob::ShortString("_id"));
            // A child without "_id" hands over an empty text, which a string field stores as
            // empty. The return value is not used, so a parent without a matching field gives no
            // message.
            ParseAttribute(InPlaceAttributeName(child->GetName().View()),
                           id ? std::string_view(id->Value()) : "", tag);
            continue;
        }
        const std::string childTag = TagOf(*child);
        DataMessage("static data load error", "'%s' couldn't load tag '%s'", tag.c_str(), childTag.c_str());
    }
    m_Nested.clear();
}

// ---- roots

CRootEntityGroupParser::CRootEntityGroupParser(CMasterParser& master, uint32_t root)
    : m_Master(master), m_Root(root)
{
    // Builds the first empty collection, so m_Collection is set from construction on.
    Clear();
}

bool CRootEntityGroupParser::CanParse(std::string_view tag) const
{
    return m_Collection->IsTag(tag);
}

// The tag is not tested here; the caller is expected to have asked CanParse.
void CRootEntityGroupParser::Parse(const CSettingsGroup& element)
{
    m_Collection->ParseElement(element);
}

void CRootEntityGroupParser::Clear()
{
    // The collection holds a reference to a node in the storage, so it is dropped before the
    // storage is cleared.
    m_Collection.reset();
    m_Storage.Clear();
    // The top header sits at offset 0, and the positions of all root elements are counted from it.
    const CParseStorage::NodeRef header = m_Storage.Insert(0, CParseStorage::EmptyHeader());
    // m_Root indexes both tables, so a root's kind and tag must stand at the same position in
    // them.
    m_Collection = std::make_unique<CCollectionParser>(m_Master, m_Storage, header, kRootKinds[m_Root],
                                                       kRootTags[m_Root]);
}

} // namespace game
