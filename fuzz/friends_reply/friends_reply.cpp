// A "get-friends-actions" reply read by the friends holder: any JSON reads without throwing; every
// kept friend has a guid and a name, under its own guid; a refused reply changes nothing, and the
// same reply read again leaves the same friends.

#include "BoundedJson/BoundedJson.h"
#include "Game/Social/CFriendsHolder.h"
#include "Game/Windows/Session/CInternetMonitor.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json::Value reply;
    if (!bounded_json::ReadJson(text, reply))
        return 0;
    // Never polled: the monitor starts no thread.
    game::CInternetMonitor monitor([](const std::string&, const std::string&, std::vector<os::StreamAddress>&)
                                   { return false; });
    game::CFriendsHolder holder(monitor);
    holder.SetClock([] { return int64_t{1'700'000'000}; });
    const game::CFriendsHolder::SyncStatus first = holder.HandleReply(reply);
    FUZZ_CHECK(first != game::CFriendsHolder::kFailed || holder.GetFriends().empty());
    for (const auto& [guid, entry] : holder.GetFriends())
    {
        FUZZ_CHECK(!guid.empty() && guid == entry.info.guid);
        FUZZ_CHECK(!entry.info.name.empty());
        FUZZ_CHECK(entry.info.fake == 0 || entry.info.fake == 1);
    }
    const auto kept = holder.GetFriends();
    const game::CFriendsHolder::SyncStatus second = holder.HandleReply(reply);
    FUZZ_CHECK((second == game::CFriendsHolder::kFailed) == (first == game::CFriendsHolder::kFailed));
    FUZZ_CHECK(holder.GetFriends().size() == kept.size());
    for (const auto& [guid, entry] : kept)
    {
        const auto again = holder.GetFriends().find(guid);
        FUZZ_CHECK(again != holder.GetFriends().end());
        FUZZ_CHECK(again->second.info == entry.info && again->second.visitTime == entry.visitTime &&
                   again->second.actions == entry.actions);
    }
    return 0;
}
