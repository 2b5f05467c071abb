/*
 * Turns the JSON of visit replies into plain values, treating a missing or wrongly typed member as
 * absent instead of failing.
 */
#include "Game/Visits/VisitReplies.h"

#include "engine/TextConv.h"

#include <cstring>

namespace game
{

namespace
{

// JsonCpp's find refuses a value that is neither an object nor null, so the type is tested first.
// Null means there is no such member.
const Json::Value* Member(const Json::Value& object, const char* key)
{
    return object.isObject() ? object.find(key, key + std::strlen(key)) : nullptr;
}

std::string Text(const Json::Value& object, const char* key)
{
    const Json::Value* value = Member(object, key);
    return value != nullptr && value->isString() ? value->asString() : std::string();
}

// A JSON integer, not a real that happens to be whole.
bool IsInteger32(const Json::Value& value)
{
    // isInt() adds the range: 4294967296 has an integer type but does not fit 32 bits, so it is
    // refused.
    return (value.type() == Json::intValue || value.type() == Json::uintValue) && value.isInt();
}

} // namespace

std::optional<FriendInfo> ReadRandomUser(const Json::Value& replyData)
{
    const Json::Value* data = Member(replyData, "data");
    if (data == nullptr || !data->isObject())
        return std::nullopt;
    FriendInfo info;
    info.guid = Text(*data, "guid");
    info.avatar = Text(*data, "avatar");
    info.name = ob::Utf8ToWide(Text(*data, "name"));
    return info;
}

std::map<std::string, int> ReadLocationRewards(const Json::Value& replyData)
{
    std::map<std::string, int> rewards;
    const Json::Value* data = Member(replyData, "data");
    const Json::Value* list = data != nullptr ? Member(*data, "rewards") : nullptr;
    if (list == nullptr || !list->isObject())
        return rewards;
    // A bad member is skipped and the others are kept: {"wood": 5, "gold": "3"} yields wood 5
    // alone.
    for (auto it = list->begin(); it != list->end(); ++it)
        if (IsInteger32(*it))
            rewards[it.name()] = it->asInt();
    return rewards;
}

} // namespace game
