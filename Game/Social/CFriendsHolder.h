#pragma once
// game::CFriendsHolder: the player's social-network friends as the game server reports them
// ("get-friends-actions"), asked again at each login and whenever the internet comes back. A reply
// not come within 60000 ms of map-window time is dropped. Subscribers of the sync signal learn
// whether the list changed (SyncStatus).
//
// Main thread only: the internet monitor hands its changes to the main thread (DispatchChanges), so
// the internet handler, StartSync, the replies, the countdown and the signal all run there.

#include "Game/Online/CHttpClient.h"
#include "Game/Social/CAllianceClient.h"
#include "Game/Windows/Common/CSignal.h"

#include "engine/WChar.h"

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace game
{

class CInternetMonitor;

struct FriendInfo
{
    std::string guid;
    std::string fbid;
    std::string gcid;
    std::string pgid;
    std::string vid;
    ob::WString name;
    std::string avatar;
    int32_t fake = 0; // 1 for an entry of "fake"

    bool operator==(const FriendInfo& other) const = default;
};

struct FriendEntry
{
    FriendInfo info;
    int64_t visitTime = 0; // local seconds since 1970, 0 = none
    int32_t actions = 0;
};

class CFriendsHolder
{
public:
    enum SyncStatus : int32_t
    {
        kUnchanged = 0,
        kChanged = 1,
        kFailed = 2,
    };
    static constexpr int32_t kReplyTimeoutMs = 60000;

    // The holder of the game, on the game's internet monitor; made on first use.
    static CFriendsHolder& Instance();
    static bool Exists();
    static void DestroyInstance();

    explicit CFriendsHolder(CInternetMonitor& internet);
    ~CFriendsHolder();
    CFriendsHolder(const CFriendsHolder&) = delete;
    CFriendsHolder& operator=(const CFriendsHolder&) = delete;

    void SetIdentity(PlayerIdentity identity) { m_Identity = std::move(identity); }
    // Seconds since 1970 of this machine (the game clock by default).
    void SetClock(std::function<int64_t()> now) { m_Now = std::move(now); }

    CSignal<SyncStatus>& SyncSignal() { return m_Sync; }
    const std::unordered_map<std::string, FriendEntry>& GetFriends() const { return m_Friends; }

    // Without a guid the callback gets kFailed at once and nothing is sent.
    void RequestFriends(std::function<void(SyncStatus)> callback);
    // Reads the reply's data ({"timestamp", "friends", "fake"}); a bad reply changes nothing.
    SyncStatus HandleReply(const Json::Value& data);
    // One request at a time: the 60000 ms countdown starts; while it runs this does nothing.
    void StartSync();
    bool IsWaiting() const { return m_CountdownMs != 0; }
    int32_t GetCountdown() const { return m_CountdownMs; }
    // The frame's time off the countdown (a time-out drops the request and emits kFailed), then the
    // client's poll.
    void Tick();
    void Tick(int32_t frameMs);

    CHttpClient& Client() { return *m_Client; }

private:
    void OnInternet(bool online);
    void ReadFriend(const Json::Value& element, int32_t fake, int64_t offset, bool& changed,
                    std::unordered_map<std::string, bool>& seen);

    CSignal<SyncStatus> m_Sync;
    std::unordered_map<std::string, FriendEntry> m_Friends;
    int32_t m_CountdownMs = 0;
    std::unique_ptr<CHttpClient> m_Client;
    CInternetMonitor& m_Internet;
    PlayerIdentity m_Identity = PlayerIdentity::FromUserManager();
    std::function<int64_t()> m_Now;
    // Callbacks of replies that arrive after the holder went do nothing.
    std::shared_ptr<char> m_Alive = std::make_shared<char>();
};

} // namespace game
