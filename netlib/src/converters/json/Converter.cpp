/*
 * Turns parsed jsoncpp values into C++ types, with one ConvertFromJsonValue specialisation per
 * target. A converter first compares the stored type tag with the kind it needs; on a mismatch it
 * reports through KESH_CHECK and returns a zero, false or empty result. The integer targets share
 * ToInteger, which adds a range check, and binary data is read as Base64 text taken out of an
 * array.
 */
#include "netlib/converters/json/Converter.h"

#include "kesh/log/Log.h"
#include "netlib/NetworkData.h"
#include "netlib/converters/JsonArray.h"
#include "netlib/converters/JsonObject.h"

#include <cmath>
#include <limits>

namespace netlib::converters
{

namespace json
{

JsonValueType TypeOf(const Json::Value& value)
{
    // jsoncpp numbers its kinds from nullValue = 0 to objectValue = 7, so the results run from 1
    // to 8. JsonValueType has to keep jsoncpp's order for this cast to hold.
    return static_cast<JsonValueType>(static_cast<int>(value.type()) + 1);
}

} // namespace json

namespace
{

bool IsNumber(const Json::Value& v)
{
    const auto t = v.type();
    return t == Json::intValue || t == Json::uintValue || t == Json::realValue;
}

void NotNumeric(const Json::Value& _value)
{
    KESH_CHECK(_value.isNumeric(), "Requested value is not Numeric type")
        << kesh::log::Attribute("_value.type()", _value.type());
}

void OutOfRange(const Json::Value& _value, const char* type)
{
    KESH_CHECK(false, "Requested value is out of range")
        << kesh::log::Attribute("type", type) << kesh::log::Attribute("_value", _value.toStyledString());
}

// jsoncpp's asInt/asUInt64 throw for numbers out of range: every number is range-checked here
// first, and one that does not fit reads as 0.
template <class T> T ToInteger(const Json::Value& _value, const char* typeName)
{
    using Limits = std::numeric_limits<T>;
    if (!IsNumber(_value))
    {
        NotNumeric(_value);
        return 0;
    }
    // Stored integers are compared as integers and not through double, which is exact only up to
    // 2^53.
    switch (_value.type())
    {
    case Json::intValue:
    {
        const Json::LargestInt v = _value.asLargestInt();
        if constexpr (Limits::is_signed)
        {
            if (v >= static_cast<Json::LargestInt>(Limits::min()) &&
                v <= static_cast<Json::LargestInt>(Limits::max()))
                return static_cast<T>(v);
        }
        else
        {
            // The sign is tested before the cast: -1 would become 18446744073709551615 and pass as
            // an unsigned 64-bit value.
            if (v >= 0 && static_cast<Json::LargestUInt>(v) <= Limits::max())
                return static_cast<T>(v);
        }
        break;
    }
    case Json::uintValue:
    {
        const Json::LargestUInt v = _value.asLargestUInt();
        // A stored 3000000000 exceeds int's 2147483647 and goes on to OutOfRange, while unsigned
        // int accepts it.
        if (v <= static_cast<Json::LargestUInt>(Limits::max()))
            return static_cast<T>(v);
        break;
    }
    default:
    {
        // Only realValue gets here, as IsNumber let no other kind through. The fraction is cut
        // toward zero first, so 2147483647.9 still fits an int and -0.5 reads as 0 for an unsigned
        // type.
        const double d = std::trunc(_value.asDouble());
        // Bounds as doubles: min() is exact (a power of two), max()+1 is the exclusive upper bound.
        const double low = static_cast<double>(Limits::min());
        // For int, digits is 31 and the bound 2147483648. A 64-bit max() has no exact double and
        // would round up to this bound, hence the strict comparison below; casting a double
        // outside T's range is undefined.
        const double high = std::ldexp(1.0, Limits::digits);
        if (std::isfinite(d) && d >= low && d < high)
            return static_cast<T>(d);
        break;
    }
    }
    OutOfRange(_value, typeName);
    return 0;
}

} // namespace

template <> int ConvertFromJsonValue<int>(const Json::Value& _value)
{
    return ToInteger<int>(_value, "int");
}

template <> unsigned int ConvertFromJsonValue<unsigned int>(const Json::Value& _value)
{
    return ToInteger<unsigned int>(_value, "uint");
}

template <> long ConvertFromJsonValue<long>(const Json::Value& _value)
{
    return ToInteger<long>(_value, "int64");
}

template <> long long ConvertFromJsonValue<long long>(const Json::Value& _value)
{
    return ToInteger<long long>(_value, "int64");
}

template <> unsigned long ConvertFromJsonValue<unsigned long>(const Json::Value& _value)
{
    return ToInteger<unsigned long>(_value, "uint64");
}

template <> unsigned long long ConvertFromJsonValue<unsigned long long>(const Json::Value& _value)
{
    return ToInteger<unsigned long long>(_value, "uint64");
}

template <> double ConvertFromJsonValue<double>(const Json::Value& _value)
{
    if (!IsNumber(_value))
    {
        NotNumeric(_value);
        return 0.0;
    }
    return _value.asDouble();
}

template <> bool ConvertFromJsonValue<bool>(const Json::Value& _value)
{
    // asBool also converts numbers, so the tag is tested first: the number 1 reads as false here
    // and is reported.
    if (_value.type() != Json::booleanValue)
    {
        KESH_CHECK(_value.isBool(), "Requested value is not Boolean type")
            << kesh::log::Attribute("_value.type()", _value.type());
        return false;
    }
    return _value.asBool();
}

template <> std::string ConvertFromJsonValue<std::string>(const Json::Value& _value)
{
    // asString would turn a number into text; with the tag test, 5 reads as an empty string
    // instead.
    if (_value.type() != Json::stringValue)
    {
        KESH_CHECK(_value.isString(), "Requested value is not String type")
            << kesh::log::Attribute("_value.type()", _value.type());
        return {};
    }
    return _value.asString();
}

template <> JsonArray ConvertFromJsonValue<JsonArray>(const Json::Value& _value)
{
    if (_value.type() != Json::arrayValue)
    {
        KESH_CHECK(_value.isArray(), "Requested value is not Array type")
            << kesh::log::Attribute("_value.type()", _value.type());
        return JsonArray();
    }
    return JsonArray(_value);
}

template <> JsonObject ConvertFromJsonValue<JsonObject>(const Json::Value& _value)
{
    if (_value.type() != Json::objectValue)
    {
        KESH_CHECK(_value.isObject(), "Requested value is not Object type")
            << kesh::log::Attribute("_value.type()", _value.type());
        return JsonObject();
    }
    return JsonObject(_value);
}

template <> NetworkData ConvertFromJsonValue<NetworkData>(const Json::Value& _value)
{
    if (_value.type() != Json::arrayValue)
    {
        KESH_CHECK(_value.isArray(), "Requested value is not Array type")
            << kesh::log::Attribute("_value.type()", _value.type());
        return {};
    }
    // When the extraction leaves the text empty, the result is empty data and nothing is decoded.
    JsonArray array(_value);
    std::string text;
    array >> text;
    if (text.empty())
        return {};
    // The text outlives the decode, so it is wrapped rather than copied.
    return Base64Decode(NetworkDataNoCopy(text.data(), static_cast<unsigned int>(text.size())));
}

} // namespace netlib::converters
