// The visit replies' readers ("get-random-user", "location-click"): any JSON reads without throwing;
// a random user comes only from an object "data"; every reward is a member of "rewards" whose value
// is a JSON integer, and reading again gives the same.

#include "BoundedJson/BoundedJson.h"
#include "Game/Visits/VisitReplies.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json::Value reply;
    if (!bounded_json::ReadJson(text, reply))
        return 0;
    const auto user = game::ReadRandomUser(reply);
    FUZZ_CHECK(!user || (reply.isObject() && reply["data"].isObject()));
    const auto rewards = game::ReadLocationRewards(reply);
    if (!rewards.empty())
    {
        const Json::Value& list = reply["data"]["rewards"];
        FUZZ_CHECK(list.isObject());
        for (const auto& [name, amount] : rewards)
        {
            FUZZ_CHECK(list.isMember(name));
            const Json::Value& value = list[name];
            FUZZ_CHECK((value.type() == Json::intValue || value.type() == Json::uintValue) && value.isInt());
            FUZZ_CHECK(value.asInt() == amount);
        }
    }
    FUZZ_CHECK(game::ReadLocationRewards(reply) == rewards);
    return 0;
}
