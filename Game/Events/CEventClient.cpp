/*
 * Builds the event server's requests, sends them one at a time and reports each outcome through
 * the request's Succeeded or Failed signal. The action methods go through Build to Send, which
 * queues a request while another is pending or a retry waits. Poll drives the rest: it delivers
 * replies, then sends a due retry, then takes the next request from the queue. An attempt that got
 * no exchange is repeated after a growing wait, while any other failure cancels everything
 * outstanding. Requests reach the client through a shared link, because they can outlive it.
 */
#include "Game/Events/CEventClient.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Events/EventReplies.h"
#include "Game/Online/ServerSettings.h"
#include "Game/Services/EconomyMap.h"
#include "Game/Services/EventsDebugMode.h"
#include "Game/Services/EventsFolder.h"
#include "Game/Services/EventsMapHogs.h"
#include "Game/Services/EventsRunningEvent.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/UserIdentity.h"
#include "kesh/Entry.h"
#include "kesh/filesystem/FileManager.h"

#include <algorithm>

namespace game
{

namespace
{

using netlib::converters::JsonObject;

// The function-local static is created on first use and is shared by Instance and DestroyInstance.
std::unique_ptr<CEventClient>& InstanceSlot()
{
    static std::unique_ptr<CEventClient> s_Instance;
    return s_Instance;
}

// The running event sees every successful reply before the caller does.
void OfferToRunningEvent(const Json::Value& response)
{
    const auto running = Service<IEventRunningReplies>();
    if (running->HasRunningEvent())
        running->OnResponse(response);
}

} // namespace

// ---- requests

CEventRequest::CEventRequest(const std::string& action, CEventClient& client, bool withoutGuid,
                             std::initializer_list<EventRequestParam> params)
    : CHttpRequest(client), m_Action(action), m_Link(client.m_Link)
{
    m_Timeout = kTimeoutSeconds;
    // The guid is left out in two cases: when the caller asks for that, and when there is no user
    // id yet. An empty guid is never sent.
    const std::string guid = Service<IUserIdentity>()->GetUserId();
    if (!withoutGuid && !guid.empty())
        SetParam("guid", guid);
    SetParam("appid", client.GetAppId());
    SetParam("action", action);
    for (const EventRequestParam& param : params)
        SetParam(param.key, param.value);
}

// Used for repeated attempts. It sets no parameters, not even appid or action, because Retry
// copies the full set from the attempt before.
CEventRequest::CEventRequest(const std::string& action, CEventClient& client, int32_t maxAttempts,
                             int32_t attempt)
    : CHttpRequest(client), m_Action(action), m_Link(client.m_Link), m_Attempt(attempt),
      m_MaxAttempts(maxAttempts)
{
    m_Timeout = kTimeoutSeconds;
}

void CEventRequest::HandleResponse(const CHttpResponse* response)
{
    if (response != nullptr)
        OnReply(*response);
}

void CEventRequest::OnReply(const CHttpResponse& response)
{
    CEventClient* client = Client();
    if (client == nullptr)
        return;
    // No exchange (no connection, time-out): sent again while attempts remain.
    if (response.GetStatus() == 0 && m_Attempt < m_MaxAttempts)
    {
        Retry();
        return;
    }
    // Handlers of this signal run arbitrary code and may destroy the client, which is why the
    // failure path below asks Client() again instead of using this pointer.
    client->BusyChanged.Emit(false);
    const EventReply reply = ParseEventReply(response.GetBody());
    // Subscribers get a JSON object in either case; without a response in the reply it is an empty
    // one.
    const JsonObject payload(reply.HasResponse() ? reply.response : Json::Value(Json::objectValue));
    // Status 200 alone is not success: a reply whose body holds no response takes the failure path
    // too. So does status 0 once the attempts are used up.
    if (response.GetStatus() == 200 && reply.HasResponse())
    {
        OfferToRunningEvent(reply.response);
        Succeeded.Emit(reply.status, payload);
        return;
    }
    // This request stays alive through the cancel: the delivering poll holds it.
    if (Client() != nullptr)
        Client()->CancelAll();
    // Emitted after the cancel, so a request that a handler sends from here is not dropped along
    // with the old queue.
    Failed.Emit(reply.status, payload);
}

void CEventRequest::Retry()
{
    CEventClient* client = Client();
    if (client == nullptr)
        return;
    // Each attempt is a new request object with its attempt number raised by one; that number sets
    // both the wait and the point where retrying stops.
    auto next = std::make_shared<CEventRequest>(m_Action, *client, m_MaxAttempts, m_Attempt + 1);
    // Exactly the first attempt's parameters, in their order.
    for (const std::string& key : GetParams().GetKeys())
        next->SetParam(key, GetParams().GetValue(key));
    // The caller connected its handlers to the first request, so they are copied over; without
    // this the outcome of a later attempt would reach nobody.
    next->Succeeded.CopySlotsFrom(Succeeded);
    next->Failed.CopySlotsFrom(Failed);
    client->ScheduleRetry(next);
    // OnReply returns before it emits false, so the busy state holds through the wait for the next
    // attempt.
    client->BusyChanged.Emit(true);
}

// Counterpart of the check in SendNow, which sends nothing when a canned reply exists. The file is
// chosen here by the request's action and there by the tag, so the two must be equal, as they are
// for requests made by Build. The argument is ignored, and without a canned reply no signal is
// emitted.
void CEventRequest::DeliverCannedReply(const std::string&)
{
    CEventClient* client = Client();
    if (client == nullptr || !Service<IEventsDebugMode>()->IsDebugEvent())
        return;
    const JsonObject canned = client->LoadCannedReply(m_Action);
    if (canned.IsEmpty())
        return;
    OfferToRunningEvent(canned.GetJsonValue());
    Succeeded.Emit(0, canned);
}

// ---- the client

CEventClient& CEventClient::Instance()
{
    // The entry URL is read only when the client is created. After DestroyInstance the next call
    // makes a new client with an empty queue.
    auto& slot = InstanceSlot();
    if (!slot)
        slot = std::make_unique<CEventClient>(GetEntryUrl());
    return *slot;
}

void CEventClient::DestroyInstance()
{
    InstanceSlot().reset();
}

// A null clock selects the system clock. A clock passed in is kept by pointer, so it must outlive
// the client.
CEventClient::CEventClient(std::string baseUrl, os::IClock* clock)
    : CHttpClient(std::move(baseUrl), "event_client.log"), m_AppId(kAppId),
      m_Clock(clock != nullptr ? clock : &os::SystemClock()),
      m_Link(std::make_shared<detail::EventClientLink>())
{
    m_Link->client = this;
}

CEventClient::~CEventClient()
{
    // Requests share this link and may still be held by callers. Clearing the pointer lets
    // OnReply, Retry and DeliverCannedReply see that the client is gone and return.
    m_Link->client = nullptr;
}

void CEventClient::Send(const std::shared_ptr<CHttpRequest>& request, const std::string& tag)
{
    // Requests of other types bypass the queue and go straight to the base client.
    auto event = std::dynamic_pointer_cast<CEventRequest>(request);
    if (!event)
    {
        CHttpClient::Send(request, tag);
        return;
    }
    // Event requests go out strictly one after another. A waiting retry blocks new ones as well,
    // so a later action cannot overtake the one being repeated.
    if (PendingCount() > 0 || m_WaitingRetry)
    {
        // The tag is not kept: the action names the request when it leaves the queue.
        m_Queue.push_back(std::move(event));
        return;
    }
    SendNow(event, tag);
}

void CEventClient::SendNow(const EventRequestPtr& request, const std::string& tag)
{
    // Nothing becomes pending in this case, so the queue can move on at the next poll.
    if (Service<IEventsDebugMode>()->IsDebugEvent() && !LoadCannedReply(tag).IsEmpty())
        return; // answered by the caller's DeliverCannedReply
    CHttpClient::Send(request, tag);
}

void CEventClient::Poll()
{
    // Runs first because delivering a reply can free the connection, schedule a retry or cancel
    // the queue, and the two checks below must see the state after that.
    CHttpClient::Poll();
    if (m_WaitingRetry && m_Clock->NowMs() >= m_RetryDueMs && PendingCount() == 0)
    {
        // The slot is emptied before the send, and SendNow is used because the retry keeps its
        // turn ahead of the queue.
        const EventRequestPtr retry = std::move(m_WaitingRetry);
        m_WaitingRetry.reset();
        SendNow(retry, retry->GetAction());
    }
    if (!m_Queue.empty() && PendingCount() == 0 && !m_WaitingRetry)
    {
        // The local copy keeps the request alive after pop_front. The conditions just checked are
        // the ones Send tests, so the request is sent and does not return to the end of the queue.
        const EventRequestPtr next = m_Queue.front();
        m_Queue.pop_front();
        Send(next, next->GetAction());
    }
}

void CEventClient::CancelAll()
{
    // The queue and the retry move into locals first, so the members are already empty while the
    // base client cancels, and the requests themselves live until this method returns.
    std::deque<EventRequestPtr> queued;
    queued.swap(m_Queue);
    const EventRequestPtr retry = std::move(m_WaitingRetry);
    m_WaitingRetry.reset();
    CHttpClient::CancelAll();
    BusyChanged.Emit(false);
    const auto running = Service<IEventRunningReplies>();
    if (running->HasRunningEvent())
        running->ApplyPending();
}

void CEventClient::ScheduleRetry(const EventRequestPtr& request)
{
    // 1 s before the second attempt, doubling, at most 15 s.
    const int32_t shift = std::clamp(request->GetAttempt() - 1, 0, 4);
    // The clamp keeps the shift between 0 and 4, so a request with unlimited attempts cannot shift
    // past the width of the type. Attempt number 3 gives shift 2, four times the first wait; from
    // number 5 on it is sixteen times, unless the longest wait cuts it.
    const uint64_t waitMs = std::min(kFirstRetryWaitMs << shift, kLongestRetryWaitMs);
    // One slot is enough, since Send holds other event requests back while one is pending or
    // waiting.
    m_WaitingRetry = request;
    m_RetryDueMs = m_Clock->NowMs() + waitMs;
}

// Returns the "Response" object of the tag's JSON file in the events folder. Each failure gives an
// empty object, which callers take as "no canned reply", and a file whose "Response" is itself
// empty counts the same.
JsonObject CEventClient::LoadCannedReply(const std::string& tag) const
{
    const std::string folder = Service<IEventsFolder>()->GetEventsFolder();
    const std::shared_ptr<kesh::Entry> entry = kesh::GetEntry();
    const auto files = entry ? entry->GetFileManager() : nullptr;
    // A tag with a slash is refused because it would name a file outside the json folder.
    if (folder.empty() || !files || tag.empty() || tag.find('/') != std::string::npos)
        return JsonObject();
    const std::vector<uint8_t> bytes = files->ReadWholeFile(folder + "/json/" + tag + ".json");
    if (bytes.empty())
        return JsonObject();
    const JsonObject document(netlib::NetworkData(bytes.data(), static_cast<unsigned int>(bytes.size())));
    if (!document.ParseSucceeded())
        return JsonObject();
    const Json::Value& root = document.GetJsonValue();
    // find takes the begin and end of the key, hence + 8 for the eight letters of "Response". It
    // must be called on an object, so the type is checked first, and it returns null when the key
    // is absent.
    const Json::Value* response = root.isObject() ? root.find("Response", "Response" + 8) : nullptr;
    if (response == nullptr || !response->isObject())
        return JsonObject();
    return JsonObject(*response);
}

bool CEventClient::IsEnergyBoosted()
{
    const CFundsHolder* funds = CFundsHolder::Instance();
    // Before the funds or their map boosters exist, the answer is simply "not boosted".
    if (funds == nullptr || !funds->GetMapBoosters())
        return false;
    return funds->GetMapBoosters()->FindActiveByType(kMapBoosterEnergy) != nullptr;
}

EventRequestPtr CEventClient::Build(const std::string& action, bool withoutGuid,
                                    std::initializer_list<EventRequestParam> params, int32_t maxAttempts)
{
    auto request = std::make_shared<CEventRequest>(action, *this, withoutGuid, params);
    // Set before Send, which may dispatch the request at once.
    request->SetMaxAttempts(maxAttempts);
    Send(request, action);
    return request;
}

EventRequestPtr CEventClient::StartEvent(const std::string& eventId)
{
    return StartEvent(eventId, IsEnergyBoosted());
}

EventRequestPtr CEventClient::StartEvent(const std::string& eventId, bool boosted)
{
    // Counted when the request is built; a request that waits in the queue or is repeated still
    // carries this number.
    const int hogs = Service<IEventsMapHogs>()->CountOpenHogEntries();
    return Build("start-event", false,
                 {{"event_id", eventId}, {"hogs", std::to_string(hogs)}, {"boosted", boosted ? "1" : "0"}});
}

EventRequestPtr CEventClient::FinishEvent(const std::string& eventId)
{
    return Build("finish-event", false, {{"event_id", eventId}});
}

EventRequestPtr CEventClient::StartHog(const std::string& eventId, const std::string& hogId, int boosted)
{
    // Unlimited attempts mean the request is repeated until the server answers or CancelAll drops
    // it. Event requests made meanwhile wait in the queue behind it.
    return Build("start-hog", false,
                 {{"event_id", eventId}, {"hog_id", hogId}, {"boosted", std::to_string(boosted)}},
                 CEventRequest::kUnlimitedAttempts);
}

EventRequestPtr CEventClient::FinishHog(const std::string& eventId, const std::string& hogId, int results,
                                        const std::string& unique)
{
    return Build(
        "finish-hog", false,
        {{"event_id", eventId}, {"hog_id", hogId}, {"results", std::to_string(results)}, {"unique", unique}},
        CEventRequest::kUnlimitedAttempts);
}

EventRequestPtr CEventClient::DestroyEntity(const std::string& eventId, const std::string& entityId)
{
    return Build("destroy-entity", false, {{"event_id", eventId}, {"entity_id", entityId}});
}

EventRequestPtr CEventClient::EnergyClick(const std::string& eventId)
{
    // The booster is looked up at the click, so one that expires while the request is queued still
    // counts.
    return Build("energy-click", false, {{"event_id", eventId}, {"boosted", IsEnergyBoosted() ? "1" : "0"}});
}

EventRequestPtr CEventClient::AddEnergyCheat(const std::string& eventId)
{
    return Build("add-energy-cheat", false, {{"event_id", eventId}});
}

EventRequestPtr CEventClient::FinishEventCheat(const std::string& eventId)
{
    return Build("finish-event-cheat", false, {{"event_id", eventId}});
}

EventRequestPtr CEventClient::DestroyEntityCheat(const std::string& eventId, const std::string& entityId)
{
    return Build("destroy-entity-cheat", false, {{"event_id", eventId}, {"entity_id", entityId}});
}

EventRequestPtr CEventClient::SetHogsCheat(const std::string& eventId)
{
    return Build("set-hogs-cheat", false, {{"event_id", eventId}});
}

EventRequestPtr CEventClient::SetEntitiesCheat(const std::string& eventId)
{
    return Build("set-entities-cheat", false, {{"event_id", eventId}});
}

EventRequestPtr CEventClient::AddScoreCheat(const std::string& eventId)
{
    return Build("add-score-cheat", false, {{"event_id", eventId}, {"score", "10000"}});
}

EventRequestPtr CEventClient::GetLeaderboard(const std::string& eventId, const std::string& limit)
{
    return Build("get-leaderboard", false, {{"event_id", eventId}, {"limit", limit}});
}

EventRequestPtr CEventClient::GetLeaderboardOfNine(const std::string& eventId)
{
    // Shares its action with the other leaderboard requests, so in debug mode all of them read the
    // same canned file.
    return Build("get-leaderboard", false, {{"event_id", eventId}, {"limit", "9"}});
}

EventRequestPtr CEventClient::GetLeaderboardWithoutGuid(const std::string& eventId)
{
    // The true leaves the guid out, so this request does not tell the server which player is
    // asking.
    return Build("get-leaderboard", true, {{"event_id", eventId}, {"limit", "10"}});
}

EventRequestPtr CEventClient::GetUserScore(const std::string& eventId)
{
    return Build("get-user-score", false, {{"event_id", eventId}});
}

EventRequestPtr CEventClient::SetTutorialStep(const std::string& eventId, const std::string& step)
{
    return Build("set-tutorial-step", false, {{"event_id", eventId}, {"step", step}});
}

} // namespace game
