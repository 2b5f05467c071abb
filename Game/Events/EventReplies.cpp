/*
 * Turns the text of server replies into typed values, with a fixed empty result for bodies of
 * another shape. ParseServerTime scans its digits by hand; ParseEventReply takes JSON down to the
 * "Response" object, and ReadLeaderboardUsers turns a "users" array into records. The functions
 * keep no state between calls.
 */
#include "Game/Events/EventReplies.h"

#include "Game/State/TextHelpers.h"
#include "netlib/NetworkData.h"
#include "netlib/converters/JsonObject.h"
#include "os/text.h"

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
    // Steps past the sign and remembers a minus; "-5" is scanned to its end and refused below.
    if (i < body.size() && (body[i] == '+' || body[i] == '-'))
        negative = body[i++] == '-';
    const size_t first = i;
    int64_t value = 0;
    for (; i < body.size() && body[i] >= '0' && body[i] <= '9'; ++i)
    {
        value = value * 10 + (body[i] - '0');
        // Tested after each digit, so the value never exceeds 2147483647 before the next
        // multiplication and the 64-bit arithmetic cannot overflow. "2147483648" is refused at its
        // tenth digit.
        if (value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
    }
    // "  +17abc" passes with 17; "+" alone fails because no digit moved `i`.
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
    // Both fields are set together, after the last test, so a status other than -1 comes with its
    // object. The copy lets the reply outlive `document`.
    reply.status = status->asInt();
    reply.response = *response;
    return reply;
}

namespace
{

std::string MemberText(const Json::Value& object, const char* key)
{
    const Json::Value& value = object[key];
    return value.isString() ? value.asString() : std::string();
}

int32_t MemberInt(const Json::Value& object, const char* key)
{
    // A missing key reads as a JSON null and gives 0. isInt also accepts a whole-valued real: 12.0
    // gives 12, 12.5 gives 0.
    const Json::Value& value = object[key];
    return value.isInt() && !value.isBool() ? value.asInt() : 0;
}

} // namespace

std::vector<EventLeaderboardUser> ReadLeaderboardUsers(const Json::Value& users)
{
    std::vector<EventLeaderboardUser> records;
    if (!users.isArray())
        return records;
    for (Json::ArrayIndex i = 0; i < users.size() && users[i].isObject(); ++i)
    {
        const Json::Value& user = users[i];
        EventLeaderboardUser& record = records.emplace_back();
        record.m_Guid = MemberText(user, "guid");
        record.m_Id = MemberText(user, "id");
        record.m_Gcid = MemberText(user, "gcid");
        record.m_Fbid = MemberText(user, "fbid");
        record.m_Pgid = MemberText(user, "pgid");
        // URL-decoding comes first because the escapes carry UTF-8 bytes: "%C3%A9" is two bytes
        // that form one character only after decoding.
        record.m_Name = os::Utf8ToUtf16(UrlDecode(MemberText(user, "name")));
        record.m_Avatar = MemberText(user, "avatar");
        record.m_Score = MemberInt(user, "score");
        record.m_Position = MemberInt(user, "position");
    }
    return records;
}

} // namespace game
