#pragma once
// Conversion of one jsoncpp value to a C++ type. A value of a kind the type does not accept, or a
// number outside the type's range, gives the type's empty value (0, "", empty object/array/buffer)
// and a failed check; nothing throws.

#include <json/value.h>

#include <cstdint>
#include <string>

namespace netlib
{
class NetworkData;
}

namespace netlib::converters
{

class JsonObject;
class JsonArray;

// The kind of a member or element: 0 when absent, else jsoncpp's kind plus one.
enum JsonValueType
{
    JSON_MISSING = 0,
    JSON_NULL = 1,
    JSON_INT = 2,
    JSON_UINT = 3,
    JSON_REAL = 4,
    JSON_STRING = 5,
    JSON_BOOLEAN = 6,
    JSON_ARRAY = 7,
    JSON_OBJECT = 8,
};

namespace json
{

JsonValueType TypeOf(const Json::Value& value);

} // namespace json

// Numbers: int, uint and real kinds are accepted (a real is truncated toward zero); booleans and null
// are not numbers. Text: string kind. NetworkData: an array whose first element is Base64 text.
template <class T> T ConvertFromJsonValue(const Json::Value& _value);

template <> int ConvertFromJsonValue<int>(const Json::Value& _value);
template <> unsigned int ConvertFromJsonValue<unsigned int>(const Json::Value& _value);
template <> long ConvertFromJsonValue<long>(const Json::Value& _value);
template <> long long ConvertFromJsonValue<long long>(const Json::Value& _value);
template <> unsigned long ConvertFromJsonValue<unsigned long>(const Json::Value& _value);
template <> unsigned long long ConvertFromJsonValue<unsigned long long>(const Json::Value& _value);
template <> double ConvertFromJsonValue<double>(const Json::Value& _value);
template <> bool ConvertFromJsonValue<bool>(const Json::Value& _value);
template <> std::string ConvertFromJsonValue<std::string>(const Json::Value& _value);
template <> JsonArray ConvertFromJsonValue<JsonArray>(const Json::Value& _value);
template <> JsonObject ConvertFromJsonValue<JsonObject>(const Json::Value& _value);
template <> NetworkData ConvertFromJsonValue<NetworkData>(const Json::Value& _value);

} // namespace netlib::converters
