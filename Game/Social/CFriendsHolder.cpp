/*
 * Keeps the friends map, keyed by guid, in step with the game server's list. The internet coming
 * back leads to StartSync, which sends one request through RequestFriends; the reply runs through
 * HandleReply and ReadFriend into m_Friends, and the outcome goes out on the sync signal.
 * m_CountdownMs is both the time-out and the busy flag: non-zero means a sync is under way. Tick
 * has to be called each frame, since it runs that countdown and polls the client.
 */
#include "Game/Social/CFriendsHolder.h"

#include "BoundedJson/BoundedJson.h"
#include "Game/Online/ServerSettings.h"
#include "Game/Services/GameClock.h"
#include "Game/Windows/Session/CInternetMonitor.h"

#include "engine/TextConv.h"
#include "engine/core/CTimeSystem.h"
#include "engine/diag/CLog.h"

#include <algorithm>
#include <vector>

namespace game
{

namespace
{

std::unique_ptr<CFriendsHolder> g_Holder;

using bounded_json::Member;

std::string ReadText(const Json::Value& object, const char* key)
{
    return bounded_json::Text(object, key).value_or(std::string());
}

// A missing or null list counts as an empty one, so a reply without "friends" is valid and can
// empty the map. A scalar such as 5 is refused.
bool IsListOrNull(const Json::Value* value)
{
    return value == nullptr || value->isNull() || value->isArray() || value->isObject();
}

// The elements of an array, or the values of an object by ascending key.
std::vector<const Json::Value*> Elements(const Json::Value* value)
{
    // The pointers lead into the reply's own values, so they hold only while that reply lives and
    // stays unchanged.
    std::vector<const Json::Value*> elements;
    if (value == nullptr)
        return elements;
    if (value->isArray())
        for (Json::ArrayIndex i = 0; i < value->size(); ++i)
            elements.push_back(&(*value)[i]);
    else if (value->isObject())
        for (const std::string& key : value->getMemberNames())
            elements.push_back(value->find(key.data(), key.data() + key.size()));
    return elements;
}

} // namespace

CFriendsHolder& CFriendsHolder::Instance()
{
    if (!g_Holder)
        g_Holder = std::make_unique<CFriendsHolder>(CInternetMonitor::Instance());
    return *g_Holder;
}

bool CFriendsHolder::Exists()
{
    return g_Holder != nullptr;
}

void CFriendsHolder::DestroyInstance()
{
    // Moving the pointer out first leaves g_Holder null while the destructor runs, so Exists()
    // already answers false by then. A later Instance() makes a new holder.
    std::unique_ptr<CFriendsHolder> holder = std::move(g_Holder);
}

CFriendsHolder::CFriendsHolder(CInternetMonitor& internet)
    : m_Client(std::make_unique<CHttpClient>(GetEntryUrl(), "friends_holder.log")), m_Internet(internet),
      m_Now([] { return WallClockSeconds(); })
{
    m_Internet.changed.Connect(this, [this](bool online) { OnInternet(online); });
}

CFriendsHolder::~CFriendsHolder()
{
    // The handler connected in the constructor holds a bare `this`, so it must be gone before the
    // holder is.
    m_Internet.changed.Disconnect(this);
    m_Client->CancelAll();
}

void CFriendsHolder::OnInternet(bool online)
{
    if (!online)
        return;
    ob::diag::CLog::Instance().Write("CFriendsHolder", 3, "internet on");
    StartSync();
}

void CFriendsHolder::RequestFriends(std::function<void(SyncStatus)> callback)
{
    const std::string guid = m_Identity.guid ? m_Identity.guid() : std::string();
    if (guid.empty())
    {
        // This callback runs before RequestFriends returns, unlike the one for a reply; callers
        // must have their state ready beforehand.
        if (callback)
            callback(kFailed);
        return;
    }
    auto request = std::make_shared<CHttpRequest>(*m_Client);
    request->SetParam("appid", kAppId);
    request->SetParam("action", "get-friends-actions");
    request->SetParam("guid", guid);
    // The reply's callback tests this before it touches `this`. m_Alive is the last member
    // declared, so it is destroyed first, ahead of the client.
    const std::weak_ptr<char> alive = m_Alive;
    request->m_Completed.Connect(
        [this, alive, callback = std::move(callback)](const CHttpResponse* response)
        {
            if (alive.expired())
                return;
            // No response is handled as a JSON null, which has no timestamp and so ends as
            // kFailed.
            const SyncStatus status =
                HandleReply(response != nullptr ? response->GetResponseJson() : Json::Value());
            if (callback)
                callback(status);
        });
    m_Client->Send(request, "");
}

void CFriendsHolder::ReadFriend(const Json::Value& element, int32_t fake, int64_t offset, bool& changed,
                                std::unordered_map<std::string, bool>& seen)
{
    FriendInfo info;
    info.guid = ReadText(element, "guid");
    info.fbid = ReadText(element, "fbid");
    info.gcid = ReadText(element, "gcid");
    info.pgid = ReadText(element, "pgid");
    info.vid = ReadText(element, "vid");
    info.name = ob::Utf8ToWide(ReadText(element, "name"));
    info.avatar = ReadText(element, "avatar");
    info.fake = fake;
    const int64_t visit = bounded_json::Int64(element, "visit").value_or(0);
    const int32_t actions = bounded_json::Int(element, "actions").value_or(0);
    // An entry skipped here is not put in `seen`, so a known friend who now comes without a name
    // is removed by HandleReply's sweep.
    if (info.guid.empty() || info.name.empty())
        return;
    seen[info.guid] = true;
    auto [entry, inserted] = m_Friends.try_emplace(info.guid);
    if (inserted)
        changed = true;
    // Only FriendInfo decides whether the list changed. A reply that differs just in visit times
    // or action counts stores them and still reports kUnchanged.
    if (entry->second.info != info)
    {
        entry->second.info = std::move(info);
        changed = true;
    }
    // Moves the server's time to the local clock: with a timestamp of 1000 and a local time of
    // 1600 the offset is 600, so a visit at 900 is stored as 1500. A visit of 0 stays 0, which
    // means none.
    entry->second.visitTime = visit != 0 ? visit + offset : 0;
    entry->second.actions = actions;
}

CFriendsHolder::SyncStatus CFriendsHolder::HandleReply(const Json::Value& data)
{
    const std::optional<int64_t> timestamp = bounded_json::Int64(data, "timestamp");
    const Json::Value* friends = Member(data, "friends");
    // Both checks come before m_Friends is touched, so a failed reply leaves the known friends as
    // they were.
    if (!timestamp || !IsListOrNull(friends))
        return kFailed;
    const int64_t offset = m_Now() - *timestamp;
    bool changed = false;
    std::unordered_map<std::string, bool> seen;
    for (const Json::Value* element : Elements(friends))
        ReadFriend(*element, 0, offset, changed, seen);
    const Json::Value* fake = Member(data, "fake");
    // A "fake" of the wrong type does not fail the reply, but its earlier entries are then missing
    // from `seen` and go in the sweep below. It is read after "friends", so a guid in both ends up
    // with fake = 1.
    if (IsListOrNull(fake))
        for (const Json::Value* element : Elements(fake))
            ReadFriend(*element, 1, offset, changed, seen);
    // Drops friends the reply no longer names. erase() returns the next entry, so the iterator is
    // advanced only when nothing was erased.
    for (auto it = m_Friends.begin(); it != m_Friends.end();)
    {
        if (seen.count(it->first) == 0)
        {
            it = m_Friends.erase(it);
            changed = true;
        }
        else
            ++it;
    }
    return changed ? kChanged : kUnchanged;
}

void CFriendsHolder::StartSync()
{
    if (m_CountdownMs != 0)
        return;
    // Must be set before the request: without a guid the callback runs inside RequestFriends and
    // clears it. Set afterwards, it would block further syncs for 60000 ms with nothing sent.
    m_CountdownMs = kReplyTimeoutMs;
    RequestFriends(
        [this](SyncStatus status)
        {
            // Cleared before the signal, so that a subscriber may call StartSync from its handler.
            m_CountdownMs = 0;
            m_Sync.Emit(status);
        });
}

void CFriendsHolder::Tick()
{
    Tick(ob::core::CTimeSystem::Instance().FrameDelta());
}

void CFriendsHolder::Tick(int32_t frameMs)
{
    if (m_CountdownMs != 0)
    {
        // A negative frame time counts as 0, and the result stops at 0: 10 ms left and a 16 ms
        // frame give 0, not -6, which would still read as busy.
        m_CountdownMs = std::max(0, m_CountdownMs - std::max(0, frameMs));
        if (m_CountdownMs == 0)
        {
            // A late reply is never delivered: its request goes with the client's lists.
            m_Client->CancelAll();
            // Emitted after CancelAll, so a request that a subscriber starts in answer is not
            // cancelled with the old one.
            m_Sync.Emit(kFailed);
        }
    }
    m_Client->Poll();
}

} // namespace game
