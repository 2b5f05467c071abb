// The "users" of a leaderboard reply: the records are the array's leading objects, one each, in
// order; numbers come only from integer members and names only from text members.

#include "BoundedJson/BoundedJson.h"
#include "Game/Events/EventReplies.h"
#include "fuzz/FuzzCheck.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> bytes(data, data + size);
    Json::Value document;
    if (!bounded_json::ReadJson(bytes.data(), bytes.data() + bytes.size(), document))
        return 0;
    const Json::Value& users = document.isObject() ? document["users"] : document;
    const std::vector<game::EventLeaderboardUser> records = game::ReadLeaderboardUsers(users);
    if (!users.isArray())
    {
        FUZZ_CHECK(records.empty());
        return 0;
    }
    FUZZ_CHECK(records.size() <= users.size());
    if (records.size() < users.size())
        FUZZ_CHECK(!users[static_cast<Json::ArrayIndex>(records.size())].isObject());
    for (size_t i = 0; i < records.size(); ++i)
    {
        const Json::Value& user = users[static_cast<Json::ArrayIndex>(i)];
        FUZZ_CHECK(user.isObject());
        const Json::Value& score = user["score"];
        if (!score.isInt() || score.isBool())
            FUZZ_CHECK(records[i].m_Score == 0);
        if (!user["name"].isString())
            FUZZ_CHECK(records[i].m_Name.empty());
    }
    return 0;
}
