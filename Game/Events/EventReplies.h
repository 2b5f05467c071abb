#pragma once
// The readers of the event and time servers' replies, apart from the clients so that the fuzz
// targets and the tests reach them directly.

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game
{

// Bodies of this length or more are not a time.
inline constexpr size_t kMaxTimeReplyBytes = 256;

// The "time" reply: optional white space and sign, then decimal digits (text after them is
// ignored). Nothing for a body of kMaxTimeReplyBytes or more, without digits, or with a value of 0
// or less or beyond 32 bits.
std::optional<int32_t> ParseServerTime(std::string_view body);

// An event server's reply: {"Response": {"status": <integer>, ...}}. `response` is the "Response"
// object and `status` its status; for a body that is not JSON, or a "Response" that is not an
// object or has no integer "status", the response is null and the status -1.
struct EventReply
{
    int32_t status = -1;
    Json::Value response;
    bool HasResponse() const { return response.isObject(); }
};
EventReply ParseEventReply(std::string_view body);

// One record of a "get-leaderboard" reply's "users". Members of another type read as absent (texts
// empty, numbers 0). The name is URL-decoded and read as UTF-8, invalid sequences becoming U+FFFD;
// the other texts are as sent.
struct EventLeaderboardUser
{
    std::string m_Guid;
    std::string m_Id;
    std::string m_Gcid;
    std::string m_Fbid;
    std::string m_Pgid;
    std::u16string m_Name;
    std::string m_Avatar;
    int32_t m_Score = 0;
    int32_t m_Position = 0;

    // "guid", or "id" when "guid" is empty.
    const std::string& GuidOrId() const { return m_Guid.empty() ? m_Id : m_Guid; }
};

// The elements of `users` in order, up to the first that is not an object; nothing when `users`
// is not an array. Records with an empty name are kept: the callers differ in what they do with them.
std::vector<EventLeaderboardUser> ReadLeaderboardUsers(const Json::Value& users);

} // namespace game
