// The alliance client's replies: the leaderboard's "users" read into rows and a score reply. Any
// JSON reads without throwing; every row has a name and there are no more rows than entries.

#include "BoundedJson/BoundedJson.h"
#include "Game/Social/CAllianceClient.h"
#include "Game/Social/CLeaderboardRows.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json::Value reply;
    if (!bounded_json::ReadJson(text, reply))
        return 0;
    const Json::Value users = reply.isObject() ? reply.get("users", Json::Value()) : Json::Value();
    const std::vector<game::CLeaderboardRow> rows = game::ReadLeaderboardRows(users);
    FUZZ_CHECK(rows.size() <= ((users.isArray() || users.isObject()) ? users.size() : 0u));
    for (const game::CLeaderboardRow& row : rows)
    {
        FUZZ_CHECK(!row.name.empty());
        FUZZ_CHECK(row.isPlayer == 0);
    }
    const game::AllianceScoreReply score = game::ReadScoreReply(reply);
    FUZZ_CHECK(score.ok == !reply.isNull());
    FUZZ_CHECK(score.ok || (score.oldScore == 0 && score.currentScore == 0));
    return 0;
}
