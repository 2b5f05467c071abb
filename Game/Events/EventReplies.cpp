#include "Game/Events/EventReplies.h"

#include "netlib/NetworkData.h"
#include "netlib/converters/JsonObject.h"

#include <cctype>
#include <limits>

namespace game
{

std::optional<int32_t> ParseServerTime(std::string_view body)
{
    if (body.size() >= kMaxTimeReplyBytes)
        return std::nullopt;
    size_t i = 0;
    while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i])))
        ++i;
    bool negative = false;
    if (i < body.size() && (body[i] == '+' || body[i] == '-'))
        negative = body[i++] == '-';
    const size_t first = i;
    int64_t value = 0;
    for (; i < body.size() && body[i] >= '0' && body[i] <= '9'; ++i)
    {
        value = value * 10 + (body[i] - '0');
        if (value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
    }
    if (i == first || negative || value <= 0)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

EventReply ParseEventReply(std::string_view body)
{
    EventReply reply;
    const netlib::converters::JsonObject document(
        netlib::NetworkData(body.data(), static_cast<unsigned int>(body.size())));
    if (!document.ParseSucceeded())
        return reply;
    const Json::Value& root = document.GetJsonValue();
    if (!root.isObject())
        return reply;
    const Json::Value* response = root.find("Response", "Response" + 8);
    if (response == nullptr || !response->isObject())
        return reply;
    const Json::Value* status = response->find("status", "status" + 6);
    // A JSON integer only: 0.0, "0" and false are none.
    if (status == nullptr || (status->type() != Json::intValue && status->type() != Json::uintValue) ||
        !status->isInt())
        return reply;
    reply.status = status->asInt();
    reply.response = *response;
    return reply;
}

} // namespace game
