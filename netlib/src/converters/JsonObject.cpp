/*
 * Wraps a JSON value as an object that can be parsed from bytes, read and changed by key, and
 * written back as text. Readers treat a value of another type as having no members, while setters
 * first replace it with an empty object. Reads that expect a key go through CheckedMember, which
 * reports a missing one and supplies null.
 */
#include "netlib/converters/JsonObject.h"

#include "BoundedJson/BoundedJson.h"
#include "kesh/log/Log.h"

#include <json/writer.h>

namespace netlib::converters
{

JsonObject::JsonObject() : m_Value(Json::objectValue) {}

JsonObject::JsonObject(const Json::Value& _value) : m_Value(_value)
{
    KESH_CHECK_EQ(_value.type(), Json::objectValue, "Copy-constructing JsonObject with non Object type")
        << kesh::log::Attribute("_value.type()", _value.type());
}

JsonObject::JsonObject(const NetworkData& data)
{
    bool parsingResult = false;
    std::string errors;
    if (!data.IsEmpty())
    {
        const char* begin = data.GetData();
        // What the reader produced before it stopped stays, as with a reply that breaks off.
        parsingResult = bounded_json::ReadJson(begin, begin + data.GetSize(), m_Value, &errors,
                                               {.grammar = bounded_json::Grammar::Strict, .keepPartial = true});
    }
    else
    {
        errors = "empty input";
    }
    // Empty input, or a reader that produced nothing, leaves null here. An empty object takes its
    // place so that later reads and sets work, and m_Parsed keeps the reader's result.
    if (m_Value.isNull())
        m_Value = Json::Value(Json::objectValue);
    m_Parsed = parsingResult;
    KESH_LOG_AS(kesh::log::kError, parsingResult ? kesh::log::kSuccess : kesh::log::kError)
        << "JsonObject parsed from NetworkData:" << kesh::log::Attribute("parsingResult", parsingResult)
        << kesh::log::Attribute("errors", errors);
}

bool JsonObject::HasValue(const std::string& _key) const
{
    return m_Value.isObject() && m_Value.isMember(_key);
}

JsonValueType JsonObject::GetValueType(const std::string& _key) const
{
    if (!m_Value.isObject())
        return JSON_MISSING;
    // Looks the key up by its full length, so a NUL inside it counts, and adds no member when it
    // is missing.
    const Json::Value* member = m_Value.find(_key.data(), _key.data() + _key.size());
    return member ? json::TypeOf(*member) : JSON_MISSING;
}

const Json::Value& JsonObject::CheckedMember(const std::string& _key) const
{
    const Json::Value* member =
        m_Value.isObject() ? m_Value.find(_key.data(), _key.data() + _key.size()) : nullptr;
    if (member == nullptr)
    {
        // The condition is false whenever this line is reached, so the check reports the key. The
        // null returned next lives as long as the program, which keeps the reference valid.
        KESH_CHECK(HasValue(_key), "JsonObject does not have key: " + _key);
        return Json::Value::nullSingleton();
    }
    return *member;
}

JsonArray& JsonObject::GetValue(const std::string& _key, JsonArray& out) const
{
    out = ConvertFromJsonValue<JsonArray>(CheckedMember(_key));
    return out;
}

void JsonObject::MakeWritable()
{
    if (!m_Value.isObject())
    {
        // Setting a member needs an object; what was held could not be read as one anyway.
        KESH_CHECK(m_Value.isObject(), "Setting a member of JsonObject with non Object type")
            << kesh::log::Attribute("m_Value.type()", m_Value.type());
        m_Value = Json::Value(Json::objectValue);
    }
}

void JsonObject::SetValue(const std::string& key, const Json::Value& value)
{
    // Must come before the access by key, which JsonCpp permits only on an object or null.
    MakeWritable();
    m_Value[key] = value;
}

// Bytes are stored as an array holding one Base64 string: "abc" becomes ["YWJj"].
void JsonObject::SetValue(const std::string& key, const NetworkData& value)
{
    Json::Value array(Json::arrayValue);
    array.append(Json::Value(netlib::ToString(Base64Encode(value))));
    SetValue(key, array);
}

bool JsonObject::IsEmpty() const
{
    // A value that is not an object counts as empty, even an array with elements.
    return !m_Value.isObject() || m_Value.empty();
}

std::vector<std::string> JsonObject::GetMemberNames() const
{
    if (!m_Value.isObject())
        return {};
    return m_Value.getMemberNames();
}

std::string JsonObject::ToString() const
{
    return Json::StyledWriter().write(m_Value);
}

// Compact text on one line, ended by the line feed that FastWriter adds; ToString gives the
// indented form.
NetworkData ToNetworkData(const JsonObject& object)
{
    const std::string text = Json::FastWriter().write(object.GetJsonValue());
    return NetworkData(text);
}

} // namespace netlib::converters
