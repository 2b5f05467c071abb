/*
 * Wraps a JSON value as an array that is appended to at the end and read from the front through an
 * index. HasMore and BeginRead guard that index, and the append operators all end in the one for
 * Json::Value.
 */
#include "netlib/converters/JsonArray.h"

#include "kesh/log/Log.h"
#include "netlib/converters/JsonObject.h"

namespace netlib::converters
{

JsonArray::JsonArray() : m_Value(Json::arrayValue) {}

// The value is kept even if the check fails; it then reads as an array of size 0.
JsonArray::JsonArray(const Json::Value& _value) : m_Value(_value)
{
    KESH_CHECK_EQ(_value.type(), Json::arrayValue, "Copy-constructing JsonArray with non Array type")
        << kesh::log::Attribute("_value.type()", _value.type());
}

bool JsonArray::HasMore() const
{
    return m_Value.isArray() && m_CurrentOutIndex < m_Value.size();
}

JsonValueType JsonArray::GetNextValueType() const
{
    if (!HasMore())
        return JSON_MISSING;
    return json::TypeOf(m_Value[m_CurrentOutIndex]);
}

unsigned int JsonArray::GetSize() const
{
    return m_Value.isArray() ? m_Value.size() : 0;
}

bool JsonArray::BeginRead()
{
    const bool hasMore = HasMore();
    if (!hasMore)
    {
        KESH_CHECK(hasMore == true, "JsonArray does not have any more elements");
        return false;
    }
    return true;
}

JsonArray& JsonArray::operator<<(const Json::Value& value)
{
    // Null passes, because JsonCpp turns it into an array on the first append.
    if (!m_Value.isArray() && !m_Value.isNull())
    {
        // Appending needs an array; what was held could not be read as one anyway.
        KESH_CHECK(m_Value.isArray(), "Appending to JsonArray with non Array type")
            << kesh::log::Attribute("m_Value.type()", m_Value.type());
        m_Value = Json::Value(Json::arrayValue);
    }
    m_Value.append(value);
    return *this;
}

JsonArray& JsonArray::operator<<(const JsonObject& value)
{
    return *this << value.GetJsonValue();
}

// Appended as one nested element, not joined: [1] with [2,3] gives [1,[2,3]].
JsonArray& JsonArray::operator<<(const JsonArray& value)
{
    return *this << value.m_Value;
}

} // namespace netlib::converters
