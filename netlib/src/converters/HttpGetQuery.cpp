/*
 * Collects query parameters and writes them as text in the order in which their keys were first
 * used. Single values and lists sit in two maps, while m_KeyOrder holds each key once and gives
 * the order. ToString walks that order and looks each key up in the maps, lists first.
 */
#include "netlib/converters/HttpGetQuery.h"

#include "kesh/log/Log.h"

#include <algorithm>
#include <cstring>

namespace netlib::converters
{

namespace
{

// An empty value leaves the name alone, without '=': "a" with "1" and then "b" with "" give
// "a=1&b".
void AppendPair(std::string& out, const std::string& name, const std::string& value)
{
    if (!out.empty())
        out += '&';
    out += name;
    // Escaping works on the value's text up to its first NUL.
    const size_t length = std::min(value.size(), std::strlen(value.c_str()));
    if (length == 0)
        return;
    out += '=';
    const NetworkData escaped = UrlEscape(NetworkData(value.data(), static_cast<unsigned int>(length)));
    out.append(escaped.GetData(), escaped.GetSize());
}

} // namespace

void HttpGetQuery::Touch(const std::string& _key)
{
    if (std::find(m_KeyOrder.begin(), m_KeyOrder.end(), _key) == m_KeyOrder.end())
    {
        m_KeyOrder.push_back(_key);
        return;
    }
    KESH_CHECK_EQ(GetValueType(_key), VALUE_TYPE, "Key already exists and its type is not VALUE_TYPE")
        << kesh::log::Attribute("_key", _key);
}

std::string& HttpGetQuery::operator[](const std::string& _key)
{
    // Records the key even if the caller only reads the reference; its value is then empty and
    // ToString writes the bare name.
    Touch(_key);
    return m_Values[_key];
}

void HttpGetQuery::SetValue(const std::string& _key, const std::string& value)
{
    (*this)[_key] = value;
}

void HttpGetQuery::SetValues(const std::string& _key, const std::vector<std::string>& values)
{
    // A known key keeps its place, and the new list replaces the old one.
    if (std::find(m_KeyOrder.begin(), m_KeyOrder.end(), _key) == m_KeyOrder.end())
        m_KeyOrder.push_back(_key);
    m_ListValues[_key] = values;
}

std::string HttpGetQuery::GetValue(const std::string& _key) const
{
    const auto it = m_Values.find(_key);
    return it == m_Values.end() ? std::string() : it->second;
}

HttpGetQuery::ValueType HttpGetQuery::GetValueType(const std::string& _key) const
{
    // The list wins when a key is in both maps, as it does in ToString.
    if (m_ListValues.count(_key))
        return ARRAY_TYPE;
    if (m_Values.count(_key))
        return VALUE_TYPE;
    return NONE_TYPE;
}

std::string HttpGetQuery::ToString() const
{
    std::string out;
    for (const auto& key : m_KeyOrder)
    {
        if (const auto list = m_ListValues.find(key); list != m_ListValues.end())
        {
            // "id" with the values 1 and 2 becomes "id[]=1&id[]=2"; an empty list writes nothing.
            for (const auto& element : list->second)
                AppendPair(out, key + "[]", element);
        }
        else if (const auto value = m_Values.find(key); value != m_Values.end())
        {
            AppendPair(out, key, value->second);
        }
    }
    return out;
}

NetworkData HttpGetQuery::ToNetworkData() const
{
    return NetworkData(ToString());
}

} // namespace netlib::converters
