#pragma once
// Every action the game sends to its game servers, with the parameters each carries beyond "appid",
// "action", the player's id and "hash", and the members of the unwrapped "Response" that the game
// reads. One table for the clients and for the stand-in server, which answers each of them.
// Header-only and free of dependencies, so the stand-in server includes it without linking the game.
//
// Reply members are paths below "Response": "data.guid" is the member "guid" of the object "data";
// "data[].id" is the member "id" of every element of the array "data".

#include <array>
#include <string_view>

namespace game
{

struct GameServerAction
{
    std::string_view action;
    std::string_view sender;                // the client that sends it (a second row of one action)
    std::string_view player;                // the key of the player's id: "guid" or "uid"
    std::array<std::string_view, 4> params; // further parameters, in the order sent ("" past the end)
    std::array<std::string_view, 5> reply;  // members relied on ("" past the end)
};

inline constexpr GameServerAction kGameServerActions[] = {
    {"get-user-id", "user manager", "adid", {}, {"data.guid"}},
    {"update-user", "user manager", "guid", {"name"}, {}},
    {"get-messages", "push messages", "uid", {}, {"timestamp", "messages"}},
    {"mark-messages-received", "push messages", "uid", {}, {"message"}},
    {"create-message", "push messages", "uid", {"message", "additional"}, {}},
    {"update-user", "alliance", "guid", {"photo", "name", "lang"}, {}},
    {"get-leaderboard", "alliance", "uid", {"event_id", "hog_id", "limit"}, {"users"}},
    {"update-user-score", "alliance", "uid", {"event_id", "hog_id", "score"}, {"old_score", "cur_score"}},
    {"get-friends-actions", "friends", "guid", {}, {"timestamp", "friends", "fake"}},
    {"get-random-user", "visits", "guid", {"exclude"}, {"data.guid", "data.avatar", "data.name"}},
    {"location-info", "visits", "guid", {"fguid"}, {}},
    {"location-click", "visits", "guid", {"fguid", "house"}, {"data.rewards"}},
    {"remove-limiters-cheat", "visits", "guid", {}, {}},
    {"get-sales",
     "sales",
     "guid",
     {},
     {"data[].id", "data[].scheduleId", "data[].duration", "data[].cooldown", "data[].filters"}},
};

// The first row of an action; null for an action the game never sends.
constexpr const GameServerAction* FindGameServerAction(std::string_view action)
{
    for (const GameServerAction& row : kGameServerActions)
        if (row.action == action)
            return &row;
    return nullptr;
}

} // namespace game
