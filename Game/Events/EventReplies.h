#pragma once
// The readers of the event and time servers' replies, apart from the clients so that the fuzz
// targets and the tests reach them directly.

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string_view>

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

} // namespace game
