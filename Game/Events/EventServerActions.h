#pragma once
// Every action the event client sends to the event server, with the parameters each carries beyond
// "guid", "appid", "action" and "hash", and the members of the reply's "Response" the game reads.
// One table for the client's tests and for the stand-in server, which answers each of them.
// Header-only and free of dependencies, so the stand-in server includes it without linking the game.
//
// Reply members are paths below "Response", as in Game/Online/GameServerActions.h. "get-leaderboard"
// here is the event form (no "hog_id"); the alliance form is in the game servers' table.

#include <array>
#include <string_view>

namespace game
{

struct EventServerAction
{
    std::string_view action;
    std::array<std::string_view, 4> params; // in the order sent ("" past the end)
    std::array<std::string_view, 6> reply;  // members relied on ("" past the end)
};

inline constexpr EventServerAction kEventServerActions[] = {
    {"start-event",
     {"event_id", "hogs", "boosted"},
     {"data.resources", "data.premiumResources", "data.energy", "data.resourceHouses", "data.score",
      "data.hogs"}},
    {"finish-event", {"event_id"}, {"data.rewards", "data.place"}},
    {"finish-event-cheat", {"event_id"}, {"data.rewards", "data.place"}},
    {"start-hog", {"event_id", "hog_id", "boosted"}, {"data.unique", "data.resources"}},
    {"finish-hog",
     {"event_id", "hog_id", "results", "unique"},
     {"data.rewards.score_percents", "data.rewards.resources", "data.rewards.artifacts", "data.hogs"}},
    {"destroy-entity", {"event_id", "entity_id"}, {"data.entities", "data.resources", "data.score"}},
    {"destroy-entity-cheat", {"event_id", "entity_id"}, {"data.entities", "data.resources", "data.score"}},
    {"energy-click", {"event_id", "boosted"}, {"data.timeEnd", "data.resources"}},
    {"add-energy-cheat", {"event_id"}, {"data.timeEnd", "data.resources"}},
    {"get-user-score", {"event_id"}, {"data.position"}},
    {"get-leaderboard", {"event_id", "limit"}, {"users"}},
    {"set-tutorial-step", {"event_id", "step"}, {}},
    {"set-hogs-cheat", {"event_id"}, {}},
    {"set-entities-cheat", {"event_id"}, {}},
    {"add-score-cheat", {"event_id", "score"}, {}},
};

// The row of an action; null for an action the event client never sends.
constexpr const EventServerAction* FindEventServerAction(std::string_view action)
{
    for (const EventServerAction& row : kEventServerActions)
        if (row.action == action)
            return &row;
    return nullptr;
}

} // namespace game
