#pragma once
// game::CEventClient: the game's client of the event server. Every event operation is a signed
// game::CEventRequest on the entry URL; at most one is on the wire at a time and the others wait in
// a queue; a request whose connection fails is sent again where its maximum of attempts allows,
// after a wait of 1 s that doubles up to 15 s on the client's monotonic clock (the waiting retry
// counts as the request on the wire). Replies reach the caller through the request's Succeeded and
// Failed signals with (status, "Response" object). A failed request cancels every other one.
//
// In debug-event mode requests whose canned reply file exists ("json/<action>.json" in the events
// folder) never go out; the caller's DeliverCannedReply answers them.
//
// Main thread only: replies are handled inside Poll, which the events schedule calls every frame.

#include "Game/Online/CHttpClient.h"
#include "Game/Windows/Common/CSignal.h"
#include "netlib/converters/JsonObject.h"
#include "os/clock.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>

namespace game
{

class CEventClient;

struct EventRequestParam
{
    std::string key;
    std::string value;
};

namespace detail
{
// The requests' way back to their client, cleared when the client goes.
struct EventClientLink
{
    CEventClient* client = nullptr;
};
} // namespace detail

class CEventRequest : public CHttpRequest
{
public:
    using ReplySignal = CSignal<int, const netlib::converters::JsonObject&>;

    static constexpr int32_t kTimeoutSeconds = 15;
    static constexpr int32_t kUnlimitedAttempts = 2147483647;

    // "guid" (the player's, unless `withoutGuid` or it is still empty), "appid", "action", then the
    // parameters in order.
    CEventRequest(const std::string& action, CEventClient& client, bool withoutGuid,
                  std::initializer_list<EventRequestParam> params);
    // The form Retry uses: no parameters of its own (it copies the first attempt's).
    CEventRequest(const std::string& action, CEventClient& client, int32_t maxAttempts, int32_t attempt);

    // The reply hook (OnReply).
    void HandleResponse(const CHttpResponse* response) override;
    void OnReply(const CHttpResponse& response);
    // A new request with the same action, parameters (in their order), subscribers and maximum,
    // attempt + 1, sent after the back-off wait.
    void Retry();
    // In debug-event mode with a canned reply for the action: offered to the running event, then
    // Succeeded with status 0 and that reply. Nothing otherwise. The argument is not used.
    void DeliverCannedReply(const std::string& ignored = {});

    const std::string& GetAction() const { return m_Action; }
    int32_t GetAttempt() const { return m_Attempt; }
    int32_t GetMaxAttempts() const { return m_MaxAttempts; }
    void SetMaxAttempts(int32_t maxAttempts) { m_MaxAttempts = maxAttempts; }

    ReplySignal Succeeded;
    ReplySignal Failed;

private:
    CEventClient* Client() const { return m_Link->client; }

    std::string m_Action;
    std::shared_ptr<detail::EventClientLink> m_Link;
    int32_t m_Attempt = 0;
    int32_t m_MaxAttempts = 0;
};

using EventRequestPtr = std::shared_ptr<CEventRequest>;

class CEventClient : public CHttpClient
{
public:
    static constexpr uint64_t kFirstRetryWaitMs = 1000;
    static constexpr uint64_t kLongestRetryWaitMs = 15000;

    // The process-wide client on the entry URL, made on first use; DestroyInstance at shutdown.
    static CEventClient& Instance();
    static void DestroyInstance();

    // `clock` (monotonic; by default the system's) times the retry waits; it must outlive the client.
    explicit CEventClient(std::string baseUrl, os::IClock* clock = nullptr);
    ~CEventClient() override;

    // Queued while a request is on the wire or a retry waits; dropped in debug-event mode when a
    // canned reply for `tag` exists; otherwise sent to the base URL.
    void Send(const std::shared_ptr<CHttpRequest>& request, const std::string& tag) override;
    // Delivers the finished requests, sends a retry whose wait is over, then at most one queued
    // request when nothing is on the wire.
    void Poll() override;
    // Drops the queue, the waiting retry and every request on the wire, raises BusyChanged(false)
    // and lets the running event apply its pending values.
    void CancelAll() override;

    // The "Response" of "json/" + tag + ".json" in the events folder; empty when the file is
    // missing, is not JSON or has no "Response" object.
    netlib::converters::JsonObject LoadCannedReply(const std::string& tag) const;

    const std::string& GetAppId() const { return m_AppId; }
    size_t QueuedCount() const { return m_Queue.size(); }
    bool IsRetryWaiting() const { return m_WaitingRetry != nullptr; }

    // Raised with true when a request is sent again after a lost connection, with false when a
    // reply is handled or the client is cancelled.
    CSignal<bool> BusyChanged;

    // The operations; each returns the sent request for the caller to subscribe to.
    EventRequestPtr StartEvent(const std::string& eventId);
    EventRequestPtr StartEvent(const std::string& eventId, bool boosted);
    EventRequestPtr FinishEvent(const std::string& eventId);
    EventRequestPtr StartHog(const std::string& eventId, const std::string& hogId, int boosted);
    EventRequestPtr FinishHog(const std::string& eventId, const std::string& hogId, int results,
                              const std::string& unique);
    EventRequestPtr DestroyEntity(const std::string& eventId, const std::string& entityId);
    EventRequestPtr EnergyClick(const std::string& eventId);
    EventRequestPtr AddEnergyCheat(const std::string& eventId);
    EventRequestPtr FinishEventCheat(const std::string& eventId);
    EventRequestPtr DestroyEntityCheat(const std::string& eventId, const std::string& entityId);
    EventRequestPtr SetHogsCheat(const std::string& eventId);
    EventRequestPtr SetEntitiesCheat(const std::string& eventId);
    EventRequestPtr AddScoreCheat(const std::string& eventId);
    // "limit" as given.
    EventRequestPtr GetLeaderboard(const std::string& eventId, const std::string& limit);
    // "limit" = "9".
    EventRequestPtr GetLeaderboardOfNine(const std::string& eventId);
    // "limit" = "10", sent without "guid".
    EventRequestPtr GetLeaderboardWithoutGuid(const std::string& eventId);
    EventRequestPtr GetUserScore(const std::string& eventId);
    EventRequestPtr SetTutorialStep(const std::string& eventId, const std::string& step);

private:
    friend class CEventRequest;
    EventRequestPtr Build(const std::string& action, bool withoutGuid,
                          std::initializer_list<EventRequestParam> params, int32_t maxAttempts = 0);
    void SendNow(const EventRequestPtr& request, const std::string& tag);
    void ScheduleRetry(const EventRequestPtr& request);
    static bool IsEnergyBoosted();

    std::string m_AppId;
    os::IClock* m_Clock;
    std::shared_ptr<detail::EventClientLink> m_Link;
    std::deque<EventRequestPtr> m_Queue;
    EventRequestPtr m_WaitingRetry;
    uint64_t m_RetryDueMs = 0;
};

} // namespace game
