/*
 * Runs two exchanges over one HTTP client from a per-frame Tick. The inbound one fetches a batch,
 * hands it out and confirms it, timed by m_WaitMs; the outbound one sends the message in
 * m_Current, with its status kept in the game state and its waits in m_OutgoingMs. Tick polls the
 * client first, so a reply handler moves the state before the switch reads it. While m_Current is
 * set, no fetch or confirmation starts. The id marks in the push state keep a batch whose
 * confirmation got lost from being offered twice.
 */
#include "Game/Online/CPushStreamClient.h"

#include "Game/Online/CUserManager.h"
#include "Game/Online/ServerSettings.h"
#include "Game/State/Classes/CNetworkState.h"
#include "Game/State/Root/CGameState.h"
#include "engine/core/CTimeSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

namespace game
{

namespace
{

// Holds the one instance without creating it, so Exists can ask without side effects. As a
// function-local static it is built on first use.
std::unique_ptr<CPushStreamClient>& Slot()
{
    static std::unique_ptr<CPushStreamClient> instance;
    return instance;
}

int64_t SystemNow()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// False for the empty text, signs and spaces, so ReadTimestamp can hand the text to std::stoull
// without a parse error.
bool IsDigits(const std::string& text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The object check comes first because JsonCpp's find accepts only objects and null. The result
// points into the given object and lasts no longer than it.
const Json::Value* Member(const Json::Value& object, const char* key)
{
    return object.isObject() ? object.find(key, key + std::char_traits<char>::length(key)) : nullptr;
}

// Tests the whole part, so 2147483647.9 fits and 2147483648 does not. NaN fails both comparisons
// and is refused.
bool FitsInt32(const Json::Value& value)
{
    if (value.isInt())
        return true;
    if (value.isDouble())
    {
        const double whole = std::trunc(value.asDouble());
        return whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max();
    }
    return false;
}

// Call only after FitsInt32: casting a double outside the int32 range is undefined. The fraction
// is cut toward zero, so -1.9 gives -1.
int32_t AsInt32(const Json::Value& value)
{
    return value.isDouble() ? static_cast<int32_t>(std::trunc(value.asDouble())) : value.asInt();
}

// An id as its text: a text as it is, a number (whole part) or boolean as decimal, missing as "0".
std::optional<std::string> ReadId(const Json::Value* value)
{
    if (value == nullptr || value->isNull())
        return "0";
    if (value->isString())
        return value->asString();
    if (value->isBool())
        return value->asBool() ? "1" : "0";
    // 12.7 becomes "12". The number 3000000000 gives no id, while the text "3000000000" was
    // already taken above as it is.
    if (value->isNumeric() && FitsInt32(*value))
        return std::to_string(AsInt32(*value));
    return std::nullopt;
}

// A missing value reads as 0; a value that cannot be read gives no result, which keeps the record
// from being offered.
std::optional<int64_t> ReadTimestamp(const Json::Value* value)
{
    if (value == nullptr || value->isNull())
        return 0;
    if (value->isString())
    {
        const std::string text = value->asString();
        // Ten digits are enough for any uint32 and keep std::stoull from overflowing. "4294967295"
        // passes, "4294967296" fails the next check, and an eleven-character text is refused even
        // when it is mostly leading zeros.
        if (!IsDigits(text) || text.size() > 10)
            return std::nullopt;
        const uint64_t parsed = std::stoull(text);
        if (parsed > std::numeric_limits<uint32_t>::max())
            return std::nullopt;
        return static_cast<int64_t>(parsed);
    }
    if (value->isBool())
        return value->asBool() ? 1 : 0;
    if (value->isNumeric() && FitsInt32(*value))
        return AsInt32(*value);
    return std::nullopt;
}

// A missing message is an empty text and still offered; a number, array or object gives no result.
std::optional<std::string> ReadText(const Json::Value* value)
{
    if (value == nullptr || value->isNull())
        return std::string();
    if (value->isString())
        return value->asString();
    if (value->isBool())
        return std::string(value->asBool() ? "true" : "false");
    return std::nullopt;
}

// Looks inside arrays only. Null, which is what a record without "additional" holds, and an empty
// array both pass.
bool AdditionalIsOffered(const Json::Value& additional)
{
    if (!additional.isArray())
        return true;
    for (const Json::Value& element : additional)
        if (!element.isString())
            return false;
    return true;
}

} // namespace

PushStreamBatch ReadPushStreamBatch(const Json::Value& messages, const std::string& skipMark)
{
    PushStreamBatch batch;
    if (!messages.isArray())
        return batch;
    // Set before any element is read, so a batch whose elements are all skipped is still
    // confirmed.
    batch.any = !messages.empty();
    for (const Json::Value& element : messages)
    {
        const auto id = ReadId(Member(element, "id"));
        // The object test is needed besides the id: Member gives null for a non-object, which
        // ReadId turns into the valid id "0".
        if (!element.isObject() || !id)
            continue;
        // With the mark "10", ids "9" and "10" are dropped and "11" goes on. Dropped ids do not
        // raise the maximum, so a batch wholly at or below the mark leaves it empty.
        if (!skipMark.empty() && ComparePushMessageIds(*id, skipMark) <= 0)
            continue;
        // The empty start value ranks below every other id, so the first one read replaces it.
        // This stands before the timestamp and text checks so that an unreadable record still
        // moves the mark past itself.
        if (ComparePushMessageIds(*id, batch.maximum) >= 0)
            batch.maximum = *id;
        const auto timestamp = ReadTimestamp(Member(element, "timestamp"));
        const auto text = ReadText(Member(element, "message"));
        if (!timestamp || !text)
            continue;
        PushStreamMessage record;
        record.id = *id;
        record.timestamp = *timestamp;
        record.message = *text;
        if (const Json::Value* additional = Member(element, "additional"))
            record.additional = *additional;
        if (AdditionalIsOffered(record.additional))
            batch.offered.push_back(std::move(record));
    }
    return batch;
}

int ComparePushMessageIds(const std::string& a, const std::string& b)
{
    // One total order, so that the batch maximum is above every id it passed: the empty text
    // first, then digit strings by their value, then every other text byte-wise. Comparing mixed
    // pairs byte-wise would cycle ("1a" < "2" < "10" < "1a").
    const auto rank = [](const std::string& id) { return id.empty() ? 0 : IsDigits(id) ? 1 : 2; };
    const int aRank = rank(a), bRank = rank(b);
    if (aRank != bRank)
        return aRank < bRank ? -1 : 1;
    if (aRank == 1)
    {
        // For a text of zeros only, the search gives npos and std::min turns that into the size,
        // leaving length 0; "0" and "000" therefore compare equal.
        const size_t aStart = std::min(a.find_first_not_of('0'), a.size());
        const size_t bStart = std::min(b.find_first_not_of('0'), b.size());
        const size_t aLength = a.size() - aStart;
        const size_t bLength = b.size() - bStart;
        // Without leading zeros the longer number is the larger: "007" against "12" is length 1
        // against 2, giving -1. At equal length byte order is numeric order, so no conversion that
        // could overflow is needed.
        if (aLength != bLength)
            return aLength < bLength ? -1 : 1;
        const int order = a.compare(aStart, aLength, b, bStart, bLength);
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    const int order = a.compare(b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

CPushStreamClient& CPushStreamClient::Instance()
{
    if (!Slot())
        Slot().reset(new CPushStreamClient());
    return *Slot();
}

bool CPushStreamClient::Exists()
{
    return Slot() != nullptr;
}

// The slot is emptied before the requests are cancelled, so Exists already answers false
// meanwhile. The object itself goes at the end of the scope.
void CPushStreamClient::DestroyInstance()
{
    std::unique_ptr<CPushStreamClient> gone = std::move(Slot());
    if (gone)
        gone->m_Client->CancelAll();
}

// m_Machine starts as FetchDue, so the first tick that has a uid sends a fetch without waiting for
// the poll period.
CPushStreamClient::CPushStreamClient()
    : m_Client(std::make_unique<CHttpClient>(GetEntryUrl(), "pushstream_client.log")), m_Now(SystemNow)
{
}

void CPushStreamClient::SetClock(std::function<int64_t()> now)
{
    m_Now = now ? std::move(now) : std::function<int64_t()>(SystemNow);
}

// Null and repeated pointers are ignored. The order of subscription is the order in which messages
// are offered.
void CPushStreamClient::Subscribe(CPushStreamSubscriber* subscriber)
{
    if (subscriber != nullptr &&
        std::find(m_Subscribers.begin(), m_Subscribers.end(), subscriber) == m_Subscribers.end())
        m_Subscribers.push_back(subscriber);
}

void CPushStreamClient::Unsubscribe(CPushStreamSubscriber* subscriber)
{
    m_Subscribers.erase(std::remove(m_Subscribers.begin(), m_Subscribers.end(), subscriber),
                        m_Subscribers.end());
}

// Only marks the fetch as due; the request waits until the machine is idle and its wait has run
// out.
void CPushStreamClient::KickFetch()
{
    m_PollDue = true;
    m_PollMs = kPollPeriodMs;
}

CPushStreamState* CPushStreamClient::PushState()
{
    if (m_State != nullptr)
        return m_State;
    CGameState* state = CGameState::Get();
    return state != nullptr ? &state->m_NetworkState.m_PushStream : nullptr;
}

// Compares addresses without touching m_Current, which may point at a deleted message. Call it
// before every use of m_Current that follows a possible reload.
bool CPushStreamClient::CurrentIsValid()
{
    // A reload of the game state replaces the list; a message no longer in it is forgotten.
    CPushStreamState* state = PushState();
    if (m_Current == nullptr || state == nullptr)
        return m_Current = nullptr, false;
    for (const auto& element : state->m_OutgoingMsgs)
        if (element.get() == m_Current)
            return true;
    m_Current = nullptr;
    return false;
}

void CPushStreamClient::Tick()
{
    Tick(ob::core::CTimeSystem::Instance().FrameDelta());
}

void CPushStreamClient::Tick(int32_t frameMs)
{
    m_PollMs -= frameMs;
    // The period restarts in full and the overshoot is dropped: 10 ms left and a 16 ms frame give
    // 300000 again.
    if (m_PollMs <= 0)
        KickFetch();
    m_Client->Poll();
    const std::string guid = m_GuidSource             ? m_GuidSource()
                             : CUserManager::Exists() ? CUserManager::Instance().GetGuid()
                                                      : std::string();
    if (guid != m_Uid)
        m_Uid = guid;
    // Without a uid nothing is sent and the waits stand still, though replies and the poll
    // countdown above have already been handled.
    if (m_Uid.empty())
        return;
    if (CurrentIsValid())
        StepOutgoing(frameMs);

    switch (m_Machine)
    {
    case Idle:
    {
        CPushStreamState* state = PushState();
        // Outgoing messages go before a due fetch and do not wait for m_WaitMs. A message taken
        // here is sent by StepOutgoing in the next tick.
        if (m_Current == nullptr && state != nullptr && !state->m_OutgoingMsgs.Empty())
        {
            m_Current = &state->m_OutgoingMsgs.At(0);
            if (m_Current->m_Status.Get() != 0)
            {
                // Saved while being sent: counted as failed, sent again from the next tick.
                m_Current->m_Status.Set(2);
                m_OutgoingMs = 0;
            }
            return;
        }
        if (m_WaitMs > 0)
        {
            m_WaitMs -= frameMs;
            // A wait of 5000 in 16 ms frames ends in frame 313, at -8, and that same tick goes on
            // to the check below.
            if (m_WaitMs > 0)
                return;
        }
        if (m_PollDue)
        {
            m_Machine = FetchDue;
            m_WaitMs = 0;
        }
        break;
    }
    case FetchDue:
        // Does nothing while m_Current is set; the state then stays FetchDue and the call is
        // repeated next tick.
        SendGetMessages();
        break;
    case WaitingForMessages:
    case WaitingForConfirm:
        m_WaitMs -= frameMs;
        if (m_WaitMs <= 0)
        {
            // m_PollDue is left as it was: a fetch that timed out while due is repeated after the
            // retry wait. After a lost confirmation, m_DelMsgId still guards against offering the
            // batch again.
            m_Client->CancelAll();
            m_WaitMs = kRetryWaitMs;
            m_Machine = Idle;
        }
        break;
    case Processing:
        ProcessMessages();
        break;
    case ConfirmDue:
        SendMarkReceived();
        break;
    }
}

// Needs a valid m_Current. Status 0 is to be sent, 1 is awaiting its reply, and any other value
// counts as failed.
void CPushStreamClient::StepOutgoing(int32_t frameMs)
{
    switch (m_Current->m_Status.Get())
    {
    case 0:
        SendCreateMessage();
        break;
    case 1:
        m_OutgoingMs -= frameMs;
        if (m_OutgoingMs <= 0)
        {
            m_Client->CancelAll();
            m_Current->m_Status.Set(2);
            m_OutgoingMs = kRetryWaitMs;
        }
        break;
    default:
        // Failed: picked again once the retry wait is over.
        m_OutgoingMs -= frameMs;
        if (m_OutgoingMs <= 0)
        {
            m_Current->m_Status.Set(0);
            // Letting go gives a held-back fetch its turn: in FetchDue this tick sends it, while
            // in Idle the first message of the list is taken again at once.
            m_Current = nullptr;
        }
        break;
    }
}

// The uid is a parameter because create-message passes the outgoing message's m_Id there instead
// of m_Uid.
std::shared_ptr<CHttpRequest> CPushStreamClient::NewRequest(const std::string& action, const std::string& uid)
{
    auto request = std::make_shared<CHttpRequest>(*m_Client);
    request->SetParam("appid", kAppId);
    request->SetParam("action", action);
    request->SetParam("uid", uid);
    return request;
}

void CPushStreamClient::SendGetMessages()
{
    if (m_Current != nullptr)
        return;
    auto request = NewRequest("get-messages", m_Uid);
    request->m_Timeout = kFetchTimeoutSeconds;
    request->m_Completed.Connect([this](const CHttpResponse* response) { OnGetMessages(response); });
    // State and countdown are in place before Send, so the reply handler has the last word on
    // both.
    m_WaitMs = kReplyWaitMs;
    m_Machine = WaitingForMessages;
    m_Client->Send(request, "pushstream-request");
}

void CPushStreamClient::OnGetMessages(const CHttpResponse* response)
{
    // The outcome of a failure is set first, so each early return below leaves the machine idle
    // with a retry wait.
    m_WaitMs = kRetryWaitMs;
    // Cleared for a failed reply too; the next fetch then needs the poll period or a kick.
    m_PollDue = false;
    m_Machine = Idle;
    const Json::Value reply = response->GetResponseJson();
    if (reply.isNull())
        return;
    const Json::Value* timestamp = Member(reply, "timestamp");
    int64_t serverTime = 0;
    if (timestamp != nullptr && !timestamp->isNull())
    {
        // A boolean, a fraction or a number beyond int32 rejects the whole reply, its messages
        // included.
        if (!timestamp->isIntegral() || timestamp->isBool() || !timestamp->isInt())
            return;
        serverTime = timestamp->asInt();
    }
    // Positive when the local clock is ahead: 1000 here and 990 there give 10. A missing timestamp
    // counts as 0.
    m_ServerTimeOffset = m_Now() - serverTime;
    const Json::Value* messages = Member(reply, "messages");
    m_Messages = messages != nullptr ? *messages : Json::Value();
    // An empty array is not null and goes through Processing, which returns to idle without
    // confirming.
    if (!m_Messages.isNull())
    {
        m_WaitMs = 0;
        m_Machine = Processing;
    }
}

void CPushStreamClient::ProcessMessages()
{
    CPushStreamState* state = PushState();
    const PushStreamBatch batch =
        ReadPushStreamBatch(m_Messages, state != nullptr ? state->m_DelMsgId.Get() : std::string());
    if (!batch.maximum.empty() && state != nullptr)
    {
        state->m_LastMsgId.Set(batch.maximum);
        // Kept until the server answers "OK". If a batch of 8 and 9 is fetched again with 10
        // added, the mark "9" lets only 10 through.
        state->m_DelMsgId.Set(batch.maximum);
    }
    for (const PushStreamMessage& record : batch.offered)
    {
        // A copy: a subscriber may subscribe or leave while it is called.
        const std::vector<CPushStreamSubscriber*> subscribers = m_Subscribers;
        for (CPushStreamSubscriber* subscriber : subscribers)
            if (subscriber->OnPushMessage(record))
                break;
    }
    if (batch.any)
    {
        m_WaitMs = 0;
        m_Machine = ConfirmDue;
    }
    else
    {
        m_WaitMs = kRetryWaitMs;
        m_Machine = Idle;
    }
}

void CPushStreamClient::SendMarkReceived()
{
    if (m_Current != nullptr)
        return;
    auto request = NewRequest("mark-messages-received", m_Uid);
    request->m_Completed.Connect([this](const CHttpResponse* response) { OnMarkReceived(response); });
    m_WaitMs = kReplyWaitMs;
    m_Machine = WaitingForConfirm;
    m_Client->Send(request, "");
}

void CPushStreamClient::OnMarkReceived(const CHttpResponse* response)
{
    m_WaitMs = kRetryWaitMs;
    m_Machine = Idle;
    const Json::Value reply = response->GetResponseJson();
    const Json::Value* message = Member(reply, "message");
    // Any other answer keeps the mark, so the batch is skipped when it comes again, yet confirmed
    // anew.
    if (message != nullptr && message->isString() && message->asString() == "OK")
        if (CPushStreamState* state = PushState())
            state->m_DelMsgId.Set(std::string());
}

void CPushStreamClient::SendCreateMessage()
{
    // Set before sending because the status belongs to the saved state: after a restart, Idle
    // recognises an interrupted send by it.
    m_Current->m_Status.Set(1);
    auto request = NewRequest("create-message", m_Current->m_Id.Get());
    request->SetParam("message", m_Current->m_Text.Get());
    request->SetParam("additional", m_Current->m_Additional.Get());
    request->m_Completed.Connect([this](const CHttpResponse* response) { OnCreateMessage(response); });
    m_OutgoingMs = kReplyWaitMs;
    m_Client->Send(request, "");
}

void CPushStreamClient::OnCreateMessage(const CHttpResponse* response)
{
    // The state may have been reloaded since the request went out, and then there is no message
    // left to update.
    if (!CurrentIsValid())
        return;
    if (response->GetResponseJson().isNull())
    {
        m_Current->m_Status.Set(2);
        m_OutgoingMs = kRetryWaitMs;
        return;
    }
    CPushStreamOutgoingMessageState* sent = m_Current;
    // Cleared before the removal so that the member never points at a message already taken out of
    // the list.
    m_Current = nullptr;
    if (CPushStreamState* state = PushState())
        state->m_OutgoingMsgs.Remove(sent);
}

} // namespace game
