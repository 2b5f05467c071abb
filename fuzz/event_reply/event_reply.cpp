// The event server's and the time server's replies: an event reply with a response has an object
// "Response" whose integer "status" is the status given, one without has status -1; a server time
// is positive, within 32 bits, read only from short bodies whose digits (after white space and a
// sign) spell it.

#include "Game/Events/EventReplies.h"
#include "fuzz/FuzzCheck.h"

#include <cctype>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> bytes(data, data + size);
    const std::string_view body(bytes.data(), bytes.size());

    const game::EventReply reply = game::ParseEventReply(body);
    if (reply.HasResponse())
    {
        FUZZ_CHECK(reply.response.isObject());
        FUZZ_CHECK(reply.response["status"].isInt());
        FUZZ_CHECK(reply.response["status"].asInt() == reply.status);
    }
    else
        FUZZ_CHECK(reply.status == -1);

    if (const auto time = game::ParseServerTime(body))
    {
        FUZZ_CHECK(*time > 0);
        FUZZ_CHECK(body.size() < game::kMaxTimeReplyBytes);
        size_t i = 0;
        while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i])))
            ++i;
        if (i < body.size() && body[i] == '+')
            ++i;
        std::string digits;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9')
            digits += body[i++];
        FUZZ_CHECK(!digits.empty());
        FUZZ_CHECK(std::stoll(digits) == *time);
    }
    return 0;
}
