#include "outside/sales/SaleNotice.h"

#include "BoundedJson/BoundedJson.h"
#include "netlib/NetworkData.h"
#include "profilelib/RequestSignature.h"

#include <json/value.h>
#include <json/writer.h>

#include <cstdint>
#include <optional>

namespace outside
{

namespace
{

// Well-formed UTF-8: no stray continuation byte, no overlong form, no surrogate, nothing above
// U+10FFFF. The writer escapes what it cannot read as such, so only this reads back the same.
bool IsUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        uint32_t point = 0;
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        if (c >= 0xc2 && c <= 0xdf)
            length = 2, point = c & 0x1f;
        else if (c >= 0xe0 && c <= 0xef)
            length = 3, point = c & 0x0f;
        else if (c >= 0xf0 && c <= 0xf4)
            length = 4, point = c & 0x07;
        else
            return false;
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            point = point << 6 | (next & 0x3f);
        }
        if ((length == 3 && point < 0x800) || (length == 4 && (point < 0x10000 || point > 0x10ffff)) ||
            (point >= 0xd800 && point <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

bool ReadText(const Json::Value& root, const char* key, std::string& out, std::string& problem)
{
    const std::optional<std::string> text = bounded_json::Text(root, key);
    if (!text || text->empty() || text->size() > kMaxSaleNoticeText)
    {
        problem = std::string("\"") + key + "\" must be a text of 1 to " +
                  std::to_string(kMaxSaleNoticeText) + " bytes";
        return false;
    }
    for (const unsigned char c : *text)
        if (c < 0x20 || c == 0x7f)
        {
            problem = std::string("\"") + key + "\" holds a control byte";
            return false;
        }
    if (!IsUtf8(*text))
    {
        problem = std::string("\"") + key + "\" is not UTF-8";
        return false;
    }
    out = *text;
    return true;
}

} // namespace

std::string WriteSaleNotice(const SaleNotice& notice)
{
    Json::Value root(Json::objectValue);
    root["order"] = notice.order;
    root["product"] = notice.product;
    root["amount"] = static_cast<Json::Int64>(notice.amount);
    root["user"] = notice.user;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, root);
}

bool ReadSaleNotice(std::string_view body, SaleNotice& out, std::string& problem)
{
    if (body.size() > kMaxSaleNoticeBytes)
    {
        problem = "the notice is over " + std::to_string(kMaxSaleNoticeBytes) + " bytes";
        return false;
    }
    Json::Value root;
    bounded_json::ReadOptions options;
    options.grammar = bounded_json::Grammar::Strict;
    if (!bounded_json::ReadJson(body, root, nullptr, options) || !root.isObject())
    {
        problem = "the notice is not a JSON object";
        return false;
    }
    SaleNotice notice;
    if (!ReadText(root, "order", notice.order, problem) ||
        !ReadText(root, "product", notice.product, problem) || !ReadText(root, "user", notice.user, problem))
        return false;
    const std::optional<int64_t> amount = bounded_json::Int64(root, "amount");
    if (!amount || *amount < 0 || *amount > kMaxSaleAmount)
    {
        problem = "\"amount\" must be a whole number from 0 to " + std::to_string(kMaxSaleAmount);
        return false;
    }
    notice.amount = *amount;
    out = std::move(notice);
    return true;
}

std::string SignSaleNotice(std::string_view body, const std::string& secret)
{
    return profilelib::BodySignature(netlib::NetworkData(std::string(body)), secret);
}

bool SaleNoticeSigned(std::string_view body, const std::string& secret, std::string_view signature)
{
    const std::string expected = SignSaleNotice(body, secret);
    if (signature.size() != expected.size())
        return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(expected[i] ^ signature[i]);
    return difference == 0;
}

} // namespace outside
