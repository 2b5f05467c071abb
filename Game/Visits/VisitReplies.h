#pragma once
// What the visit code reads of the game server's visit replies. Every member is type-checked before
// it is read; anything else reads as absent.

#include "Game/Social/CFriendsHolder.h"

#include <json/value.h>

#include <map>
#include <optional>
#include <string>

namespace game
{

// The player "get-random-user" names: its reply data's "data" object with the texts "guid", "avatar"
// and "name" (a member that is not a text reads as empty); none when "data" is not an object.
std::optional<FriendInfo> ReadRandomUser(const Json::Value& replyData);

// "location-click"'s rewards: every member of the reply data's "data" "rewards" object whose value
// is a JSON integer within 32 bits; nothing when "rewards" is not an object.
std::map<std::string, int> ReadLocationRewards(const Json::Value& replyData);

} // namespace game
