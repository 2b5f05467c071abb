#pragma once
// A JSON array read front to back and built by appending.

#include "netlib/converters/json/Converter.h"

#include <json/value.h>

#include <cstdint>
#include <string>
#include <type_traits>

namespace netlib::converters
{

class JsonObject;

class JsonArray
{
public:
    JsonArray();
    // A value that is not an array is a failed check; it is kept, and reads as having no elements.
    explicit JsonArray(const Json::Value& _value);

    // True while the read position is before the end.
    bool HasMore() const;
    // The kind of the element at the read position, JSON_MISSING at the end; does not move.
    JsonValueType GetNextValueType() const;
    unsigned int GetSize() const;

    // Reads the element at the read position into `target` and moves on; past the end it is a failed
    // check and neither the target nor the position changes.
    template <class T> JsonArray& operator>>(T& target)
    {
        if (BeginRead())
        {
            target = ConvertFromJsonValue<T>(m_Value[m_CurrentOutIndex]);
            ++m_CurrentOutIndex;
        }
        return *this;
    }

    JsonArray& operator<<(const Json::Value& value);
    JsonArray& operator<<(const JsonObject& value);
    JsonArray& operator<<(const JsonArray& value);
    JsonArray& operator<<(const std::string& value) { return *this << Json::Value(value); }
    JsonArray& operator<<(const char* value) { return *this << Json::Value(value ? value : ""); }
    template <class T>
    requires std::is_arithmetic_v<T> JsonArray& operator<<(T value);

    const Json::Value& GetJsonValue() const { return m_Value; }
    bool operator==(const JsonArray& other) const { return m_Value == other.m_Value; }

private:
    bool BeginRead();

    Json::Value m_Value;
    uint32_t m_CurrentOutIndex = 0;
};

namespace json
{

// A scalar as the JSON value of the matching kind.
template <class T>
requires std::is_arithmetic_v<T> Json::Value ScalarValue(T value)
{
    if constexpr (std::is_same_v<T, bool>)
        return Json::Value(value);
    else if constexpr (std::is_floating_point_v<T>)
        return Json::Value(static_cast<double>(value));
    else if constexpr (std::is_signed_v<T>)
        return Json::Value(static_cast<Json::Int64>(value));
    else
        return Json::Value(static_cast<Json::UInt64>(value));
}

} // namespace json

template <class T>
requires std::is_arithmetic_v<T> JsonArray& JsonArray::operator<<(T value)
{
    return *this << json::ScalarValue(value);
}

} // namespace netlib::converters
