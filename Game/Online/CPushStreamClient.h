#pragma once
// game::CPushStreamClient: fetches the messages the game server keeps for the player, offers each new
// one to its subscribers, confirms the batch, and sends the player's outgoing messages waiting in the
// game state. A small state machine ticked once per frame:
//   0 idle, 1 fetch due, 2 waiting for get-messages, 3 processing, 4 confirm due, 5 waiting for
//   mark-messages-received.
// A fetch is due at start, every 300000 ms and when kicked (the guid arrived, a hidden-object round).
//
// Message ids that are both digit strings compare as numbers; other pairs in byte order. Main thread
// only: replies arrive through the client's Poll inside Tick.

#include "Game/Online/CHttpClient.h"

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game
{

class CPushStreamState;
class CPushStreamOutgoingMessageState;

struct PushStreamMessage
{
    std::string id;
    int64_t timestamp = 0;
    std::string message;
    Json::Value additional;
};

class CPushStreamSubscriber
{
public:
    virtual ~CPushStreamSubscriber() = default;
    // True when the message was consumed: no later subscriber sees it.
    virtual bool OnPushMessage(const PushStreamMessage& message) = 0;
};

// The order of message ids: the empty text first, then digit strings as numbers (leading zeros
// ignored, any length), then every other text byte-wise. Negative, zero or positive.
int ComparePushMessageIds(const std::string& a, const std::string& b);

// What one fetched batch gives: the messages to offer, in order, the highest id taken ("" when none)
// and whether the batch had any element at all (then it is confirmed).
struct PushStreamBatch
{
    std::vector<PushStreamMessage> offered;
    std::string maximum;
    bool any = false;
};
// Reads the "messages" of a get-messages reply: ids not above `skipMark` (when not empty) are
// skipped; an element that cannot be read is skipped alone (its id, when it reads, still counts for
// the maximum); "additional" holding a non-text is not offered.
PushStreamBatch ReadPushStreamBatch(const Json::Value& messages, const std::string& skipMark);

class CPushStreamClient
{
public:
    static constexpr int32_t kPollPeriodMs = 300000;
    static constexpr int32_t kReplyWaitMs = 10000;
    static constexpr int32_t kRetryWaitMs = 5000;
    static constexpr int32_t kFetchTimeoutSeconds = 10;

    enum State : int32_t
    {
        Idle = 0,
        FetchDue = 1,
        WaitingForMessages = 2,
        Processing = 3,
        ConfirmDue = 4,
        WaitingForConfirm = 5,
    };

    static CPushStreamClient& Instance();
    static bool Exists();
    // Cancels the requests and deletes the client (program exit).
    static void DestroyInstance();

    // The game state's "network_state"."pushstream" (by default the game state's, when there is one).
    void BindState(CPushStreamState* state) { m_State = state; }
    // Seconds since 1970 UTC; the system clock by default.
    void SetClock(std::function<int64_t()> now);
    // Where the uid comes from every tick: the user manager's guid by default.
    void SetGuidSource(std::function<std::string()> guid) { m_GuidSource = std::move(guid); }
    // Not owned; the subscriber removes itself before it goes.
    void Subscribe(CPushStreamSubscriber* subscriber);
    void Unsubscribe(CPushStreamSubscriber* subscriber);

    // A fetch at the next tick; the period starts again.
    void KickFetch();
    void Tick();
    void Tick(int32_t frameMs);
    void CancelAll() { m_Client->CancelAll(); }

    State GetState() const { return m_Machine; }
    bool IsPollDue() const { return m_PollDue; }
    int32_t GetWaitCountdown() const { return m_WaitMs; }
    const std::string& GetUid() const { return m_Uid; }
    int64_t GetServerTimeOffset() const { return m_ServerTimeOffset; }
    CHttpClient& Client() { return *m_Client; }

private:
    CPushStreamClient();
    CPushStreamState* PushState();
    void StepOutgoing(int32_t frameMs);
    void SendGetMessages();
    void OnGetMessages(const CHttpResponse* response);
    void ProcessMessages();
    void SendMarkReceived();
    void OnMarkReceived(const CHttpResponse* response);
    void SendCreateMessage();
    void OnCreateMessage(const CHttpResponse* response);
    bool CurrentIsValid();
    std::shared_ptr<CHttpRequest> NewRequest(const std::string& action, const std::string& uid);

    std::unique_ptr<CHttpClient> m_Client;
    CPushStreamState* m_State = nullptr;
    std::function<int64_t()> m_Now;
    std::function<std::string()> m_GuidSource;
    std::string m_Uid;
    State m_Machine = FetchDue;
    int32_t m_WaitMs = 0;
    int32_t m_OutgoingMs = 0;
    int32_t m_PollMs = kPollPeriodMs;
    bool m_PollDue = false;
    Json::Value m_Messages;
    int64_t m_ServerTimeOffset = 0;
    std::vector<CPushStreamSubscriber*> m_Subscribers;
    CPushStreamOutgoingMessageState* m_Current = nullptr;
};

} // namespace game
