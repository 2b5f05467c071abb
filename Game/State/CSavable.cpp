#include "Game/State/CSavable.h"

#include "engine/diag/CLog.h"

#include <json/writer.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

namespace gamestate::detail
{
namespace
{

void ReportOutOfRange(const Json::Value& value, const ob::ShortString& key)
{
    Json::FastWriter writer;
    writer.omitEndingLineFeed();
    const std::string text = writer.write(value);
    ob::diag::CLog::Instance().Write("load_state", 2, "Value of '%s' out of range: %s", key.c_str(),
                                     text.c_str());
}

// A stored integer or truncated real in [low, high], else the fallback 0 with a log line.
template <typename I>
I LoadIntegral(const Json::Value& value, const ob::ShortString& key, double low, double high)
{
    switch (value.type())
    {
    case Json::intValue:
    {
        const Json::Int64 n = value.asInt64();
        if (n >= static_cast<Json::Int64>(std::numeric_limits<I>::min()) &&
            n <= static_cast<Json::Int64>(std::numeric_limits<I>::max()))
            return static_cast<I>(n);
        break;
    }
    case Json::uintValue:
    {
        const Json::UInt64 n = value.asUInt64();
        if (n <= static_cast<Json::UInt64>(std::numeric_limits<I>::max()))
            return static_cast<I>(n);
        break;
    }
    case Json::realValue:
    {
        const double d = std::trunc(value.asDouble());
        // high is an exclusive bound: 2^63 itself does not fit an int64.
        if (d >= low && d < high)
            return static_cast<I>(d);
        break;
    }
    case Json::booleanValue:
        return value.asBool() ? 1 : 0;
    default:
        return 0;
    }
    ReportOutOfRange(value, key);
    return 0;
}

} // namespace

int LoadInt(const Json::Value& value, const ob::ShortString& key)
{
    return LoadIntegral<int>(value, key, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX) + 1.0);
}

int64_t LoadInt64(const Json::Value& value, const ob::ShortString& key)
{
    return LoadIntegral<int64_t>(value, key, -9223372036854775808.0, 9223372036854775808.0);
}

float LoadFloat(const Json::Value& value, const ob::ShortString& key)
{
    switch (value.type())
    {
    case Json::intValue:
        return static_cast<float>(value.asInt64());
    case Json::uintValue:
        return static_cast<float>(value.asUInt64());
    case Json::realValue:
    {
        const double d = value.asDouble();
        if (std::isfinite(d) && std::fabs(d) <= FLT_MAX)
            return static_cast<float>(d);
        ReportOutOfRange(value, key);
        return 0.0f;
    }
    case Json::booleanValue:
        return value.asBool() ? 1.0f : 0.0f;
    default:
        return 0.0f;
    }
}

void LoadShortString(const Json::Value& value, ob::ShortString& out)
{
    if (!value.isString())
    {
        out.Assign(std::string_view());
        return;
    }
    const char* begin = nullptr;
    const char* end = nullptr;
    if (!value.getString(&begin, &end) || !begin)
    {
        out.Assign(std::string_view());
        return;
    }
    out.Assign(std::string_view(begin, static_cast<size_t>(end - begin)));
}

void LoadWideString(const Json::Value& value, ob::WideShortString& out)
{
    ob::WString wide = value.isString() ? ob::Utf8ToWide(value.asString()) : ob::WString();
    constexpr size_t kMax = ob::WideShortString::kCapacity - 1;
    if (wide.size() > kMax)
    {
        wide.resize(kMax);
        // Never keep half of a surrogate pair: it would save as U+FFFD.
        if (wide.back() >= 0xD800 && wide.back() <= 0xDBFF)
            wide.pop_back();
    }
    out.Assign(ob::WStringView(wide));
}

} // namespace gamestate::detail
