#pragma once
// A JSON object read by key and built by setting members. Reads never fail loudly: a missing key or
// a member of another kind gives the type's empty value, and the mismatch is a failed check.

#include "netlib/NetworkData.h"
#include "netlib/converters/JsonArray.h"
#include "netlib/converters/json/Converter.h"

#include <json/value.h>

#include <string>
#include <type_traits>
#include <vector>

namespace netlib::converters
{

class JsonObject
{
public:
    JsonObject();
    // A value that is not an object is a failed check; it is kept, and reads as having no members.
    explicit JsonObject(const Json::Value& _value);
    // Parses the bytes strictly (no comments; the top level must be an object or an array). A text
    // that breaks off keeps the members read so far; ParseSucceeded tells whether the whole text
    // parsed, so that a caller can refuse a truncated reply.
    explicit JsonObject(const NetworkData& data);

    bool ParseSucceeded() const { return m_Parsed; }

    bool HasValue(const std::string& _key) const;
    JsonValueType GetValueType(const std::string& _key) const;

    template <class T> T GetValue(const std::string& _key) const
    {
        return ConvertFromJsonValue<T>(CheckedMember(_key));
    }
    // Fills `out` (read position 0) and returns it.
    JsonArray& GetValue(const std::string& _key, JsonArray& out) const;

    void SetValue(const std::string& key, const Json::Value& value);
    void SetValue(const std::string& key, const JsonObject& value) { SetValue(key, value.m_Value); }
    void SetValue(const std::string& key, const JsonArray& value) { SetValue(key, value.GetJsonValue()); }
    // Stored as an array holding one string, the Base64 text of the bytes.
    void SetValue(const std::string& key, const NetworkData& value);
    void SetValue(const std::string& key, const std::string& value) { SetValue(key, Json::Value(value)); }
    void SetValue(const std::string& key, const char* value)
    {
        SetValue(key, Json::Value(value ? value : ""));
    }
    template <class T>
    requires std::is_arithmetic_v<T>
    void SetValue(const std::string& key, T value) { SetValue(key, json::ScalarValue(value)); }

    // Null, or no members.
    bool IsEmpty() const;
    // Member names in key order.
    std::vector<std::string> GetMemberNames() const;
    // Styled text: three-space indentation, right margin 74.
    std::string ToString() const;

    const Json::Value& GetJsonValue() const { return m_Value; }
    bool operator==(const JsonObject& other) const { return m_Value == other.m_Value; }

private:
    // The member, or null (after a failed check) when absent.
    const Json::Value& CheckedMember(const std::string& _key) const;
    void MakeWritable();

    Json::Value m_Value;
    bool m_Parsed = true;
};

// Compact JSON text followed by one line feed, no NUL.
NetworkData ToNetworkData(const JsonObject& object);

} // namespace netlib::converters
