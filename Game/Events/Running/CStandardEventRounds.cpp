// game::CStandardEvent: what a hidden-object round of the event costs, how it is paid, and its two
// requests with the rewards they bring.

#include "Game/Events/Running/CStandardEvent.h"

#include "Game/Events/Running/CEventsSchedule.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/EventStatistics.h"
#include "Game/Services/EventTutorial.h"
#include "Game/Services/EventsMapHogs.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Rewards/CDropEntry.h"
#include "Game/Windows/Rewards/CDropManager.h"

#include "engine/sound/CAudioManager.h"

#include <algorithm>
#include <cmath>

namespace game
{

// Gives two prices: what the player pays now and the full one to show beside it. A round already
// started costs nothing in both, and without a booster both stay full. Only the payable price is
// reduced by a booster.
EventHogPrices MakeEventHogPrices(const CFundRates& full, std::optional<int> hogCostValue, bool started)
{
    EventHogPrices prices{full, full};
    if (started)
    {
        CFundRates free;
        for (const CGameResource& resource : full.GetBaseResources())
        {
            // The resource stays in the list with count 0, so a free price still names the
            // resources the full one has.
            CGameResource zero = resource;
            zero.SetCount(0);
            free.AddResource(zero);
        }
        return {free, free};
    }
    if (!hogCostValue)
        return prices;
    CFundRates reduced;
    // The booster value is a percentage. With 30 the factor is about 0.7, and a count of 5 becomes
    // 3.5, rounded up to 4. With 150 the factor is -0.5, and the clamp below turns the negative
    // count into 0.
    const float factor = 1.0f - static_cast<float>(*hogCostValue) * 0.01f;
    for (const CGameResource& resource : full.GetBaseResources())
    {
        CGameResource cheaper = resource;
        // A booster above 100 % makes a round free, never pays the player.
        cheaper.SetCount(std::max<int32_t>(
            0, static_cast<int32_t>(std::ceil(static_cast<float>(resource.GetCount()) * factor))));
        reduced.AddResource(cheaper);
    }
    prices.m_ToPay = reduced;
    return prices;
}

// Works in two passes: every wanted resource is checked before anything is subtracted, so a
// refusal leaves m_Resources untouched and emits no signal. Entries of zero or less are skipped,
// which lets a free price pass even when the player holds none of that resource.
bool CStandardEvent::PayHogPrice(const CFundRates& price)
{
    const ResourceList& wanted = price.GetBaseResources();
    for (const CGameResource& resource : wanted)
    {
        if (resource.GetCount() <= 0)
            continue;
        const CGameResource* held = FindResourceByName(m_Resources, resource.GetName().c_str());
        if (held == nullptr || held->GetCount() < resource.GetCount())
            return false;
    }
    SubtractResources(m_Resources, wanted);
    resourcesChanged.Emit();
    return true;
}

// The counterpart of PayHogPrice. It must get the same price that was paid, which is why the start
// window's handlers carry their own copy instead of working it out again.
void CStandardEvent::RefundHogPrice(const CFundRates& price)
{
    AddResources(price.GetBaseResources());
}

} // namespace game

namespace game
{

namespace
{
void SetEventSoundVolume(float volume)
{
    // Never makes an audio manager: without one there is nothing to mute.
    if (ob::sound::CAudioManager::Exists())
        ob::sound::CAudioManager::Instance()->SetGroupVolume(ob::ShortString("event_sound"), volume);
}

void LeaveEvent()
{
    // The schedule drops the event: the sound of its screen comes back with it.
    SetEventSoundVolume(100.0f);
    if (CEventsSchedule* schedule = CEventsSchedule::Active())
        schedule->Leave(false);
}
} // namespace

// Silences the event's sound group and asks the server to start the round. The price has been paid
// and the round window shown by the time OnHogStartClosed calls this. The slot is captured by the
// reply handler, so it outlives a change of m_CurrentRound.
void CStandardEvent::StartRound(const std::shared_ptr<CEventHog>& slot, int boosted)
{
    if (slot == nullptr)
        return;
    m_CurrentRound = slot;
    SetEventSoundVolume(0.0f);
    const EventRequestPtr request = GetClient().StartHog(m_Name, slot->m_Key, boosted);
    request->Succeeded.Connect(Guarded([this, slot](int status, const netlib::converters::JsonObject& reply)
                                       { OnStartHogReply(slot, status, reply.GetJsonValue()); }));
    request->Failed.Connect(Guarded(
        [this](int, const netlib::converters::JsonObject&)
        {
            // The window is detached before leaving, because leaving may drop the event that the
            // window reports to.
            DetachRoundWindow();
            LeaveEvent();
        }));
    // Called after both handlers are connected, so a reply delivered from inside this call still
    // reaches them.
    request->DeliverCannedReply();
}

void CStandardEvent::OnStartHogReply(const std::shared_ptr<CEventHog>& slot, int status,
                                     const Json::Value& reply)
{
    if (status != 0)
    {
        DetachRoundWindow();
        LeaveEvent();
        return;
    }
    const Json::Value& data = reply.isObject() ? reply["data"] : Json::Value::nullSingleton();
    // The server's token for this round; FinishRound sends it back with the score. A reply without
    // it leaves an empty string.
    slot->m_Unique = ReadReplyText(data, "unique").value_or(std::string());
    // The reply's resources replace the local ones rather than being added to them, so the
    // listeners are told right after.
    m_Resources = ParseResources(data);
    resourcesChanged.Emit();
    ConfirmRoundWindow();
    roundConfirmed.Emit();
}

// Restores the sound and reports the result. Does nothing without a current round. The three score
// parts are kept apart in the result for the finish window, while the request carries their sum:
// 1000, 200 and 50 are sent as 1250.
void CStandardEvent::FinishRound(int32_t score, int32_t timeBonus, int32_t comboBonus)
{
    const std::shared_ptr<CEventHog> slot = m_CurrentRound;
    if (slot == nullptr)
        return;
    Service<IEventsMapHogs>()->DecrementRelaxing(slot->m_HogDescription != nullptr
                                                     ? std::string(slot->m_HogDescription->m_Id.c_str())
                                                     : std::string());
    SetEventSoundVolume(100.0f);
    EventRoundResult result;
    result.m_Score = score;
    result.m_TimeBonus = timeBonus;
    result.m_ComboBonus = comboBonus;
    const EventRequestPtr request =
        GetClient().FinishHog(m_Name, slot->m_Key, score + timeBonus + comboBonus, slot->m_Unique);
    request->Succeeded.Connect(Guarded([this, result](int status, const netlib::converters::JsonObject& reply)
                                       { OnFinishHogReply(result, status, reply.GetJsonValue()); }));
    request->Failed.Connect(Guarded(
        [this](int, const netlib::converters::JsonObject&)
        {
            DetachRoundWindow();
            LeaveEvent();
        }));
    request->DeliverCannedReply();
}

// Stores the outcome in m_LastRound, where OpenFinishWindow and DropRoundRewards pick it up once
// the round window has closed. ConfirmRoundWindow therefore comes after the result is complete,
// since it lets the closing clip end.
void CStandardEvent::OnFinishHogReply(const EventRoundResult& result, int status, const Json::Value& reply)
{
    if (status != 0)
    {
        DetachRoundWindow();
        LeaveEvent();
        return;
    }
    const Json::Value& data = reply.isObject() ? reply["data"] : Json::Value::nullSingleton();
    const Json::Value& rewards = data.isObject() ? data["rewards"] : Json::Value::nullSingleton();
    m_LastRound = result;
    m_LastRound.m_ScorePercents = ReadReplyInt(rewards, "score_percents").value_or(0);
    m_LastRound.m_Resources = ParseResources(rewards);
    const std::string eventName = "event_" + m_Name;
    // Three cases: no resources at all report 0, a reward with "eventfire" reports its count, and
    // a reward of other resources only sends no statistics.
    if (m_LastRound.m_Resources.empty())
        Service<IEventStatistics>()->SendEventHogResult(eventName, GetStageName(), 0);
    else if (const CGameResource* fire = FindResourceByName(m_LastRound.m_Resources, "eventfire"))
        Service<IEventStatistics>()->SendEventHogResult(eventName, GetStageName(), fire->GetCount());
    m_LastRound.m_Artefacts = ReadArtefacts(rewards, *m_Description);
    UpdateHogs(data, false);
    resourcesChanged.Emit();
    ConfirmRoundWindow();
    roundConfirmed.Emit();
}

// After a lost round the hogs are announced as changed at once. After a won one DropRoundRewards
// does that, so the change shows together with the rewards.
void CStandardEvent::EndRound(bool won)
{
    if (!won)
        hogsChanged.Emit(false);
    m_CurrentRound.reset();
}

// Throws the last round's rewards from the round's place on the scene, or from the scene's centre
// when the place is not found. The resource listeners and the funds are refreshed once the whole
// batch has finished.
void CStandardEvent::DropRoundRewards(const std::string& placeName)
{
    // The tutorial's entity steps follow this one: without it the tutorial never goes past the house.
    Service<IEventTutorial>()->SetStage("stage_3a");
    hogsChanged.Emit(false);
    CFund fund;
    for (const CGameResource& resource : m_LastRound.m_Resources)
    {
        // Fire is split into single drops: a count of 3 becomes three entries of 1. Other
        // resources drop as one entry with their full count.
        if (std::string(resource.GetName().c_str()) == "eventfire" && resource.GetCount() > 0)
            for (int32_t i = 0; i < resource.GetCount(); ++i)
                fund.m_Resources.push_back(CGameResource(resource.GetName(), 1));
        else
            fund.m_Resources.push_back(resource);
    }
    CDropManager* drops = Service<IEventScreen>()->GetDropManager();
    // With no drop manager there is no batch to wait for, so the refresh happens immediately.
    if (drops == nullptr)
    {
        resourcesChanged.Emit();
        RefreshFunds();
        return;
    }
    // The address of this small allocation serves as the batch id and as the connection key. The
    // handler below captures the pointer, so the address cannot be reused by another batch while
    // the handler is connected.
    const auto tag = std::make_shared<char>();
    const uintptr_t id = reinterpret_cast<uintptr_t>(tag.get());
    IEventHogPlace* place =
        m_Scene != nullptr && !placeName.empty() ? m_Scene->FindHogPlace(placeName) : nullptr;
    const auto [x, y] = place != nullptr ? place->GetDropPoint() : Service<IEventScreen>()->GetSceneCentre();
    drops->m_BatchTags.push_back(id);
    for (const CGameResource& resource : fund.m_Resources)
        drops->Drop({x, y}, CDropEntry(resource, drops));
    for (const CEventArtefact& artefact : m_LastRound.m_Artefacts.m_Artefacts)
        drops->Drop({x, y}, CDropEntry(artefact, drops));
    drops->ThrowAll();
    drops->batchFinished.Connect(tag.get(), Guarded(
                                                [this, drops, tag, id](uintptr_t finished)
                                                {
                                                    // The signal also reports other batches; only the
                                                    // one thrown here counts. The handler disconnects
                                                    // after it, so it runs its refresh once.
                                                    if (finished != id)
                                                        return;
                                                    drops->batchFinished.Disconnect(tag.get());
                                                    resourcesChanged.Emit();
                                                    RefreshFunds();
                                                }));
}

} // namespace game
