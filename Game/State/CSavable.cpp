#include "Game/State/CSavable.h"

#include "engine/diag/CLog.h"

#include <json/writer.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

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

namespace
{

// The text as well-formed UTF-8 (each byte of an ill-formed sequence becomes U+FFFD, as the styled
// writer would save it), cut to at most max bytes at a character boundary. Such a text saves and
// loads back byte for byte; a raw cut could leave half a character, and invalid bytes grow to three
// on every save, so a narrow text would change on each load and save.
std::string WellFormedUtf8(std::string_view text, size_t max)
{
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    size_t i = 0;
    while (i < text.size())
    {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t n = c < 0x80                 ? 1
                         : c >= 0xC2 && c <= 0xDF ? 2
                         : c >= 0xE0 && c <= 0xEF ? 3
                         : c >= 0xF0 && c <= 0xF4 ? 4
                                                  : 0;
        bool ok = n != 0 && i + n <= text.size();
        if (ok && n > 1)
        {
            uint32_t cp = c & (0x7Fu >> n);
            for (size_t k = 1; ok && k < n; ++k)
            {
                const auto d = static_cast<unsigned char>(text[i + k]);
                ok = (d & 0xC0) == 0x80;
                cp = (cp << 6) | (d & 0x3Fu);
            }
            const uint32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
            ok = ok && cp >= least && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        }
        const std::string_view piece = ok ? text.substr(i, n) : kReplacement;
        if (out.size() + piece.size() > max)
            break;
        out += piece;
        i += ok ? n : 1;
    }
    return out;
}

} // namespace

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
    const std::string text = WellFormedUtf8(std::string_view(begin, static_cast<size_t>(end - begin)),
                                            ob::ShortString::kCapacity - 1);
    out.Assign(std::string_view(text));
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
