/*
 * Turns event server replies into the running event's score, resources, hidden-object slots and
 * energy house, and drives its reminder. The constructor fills this state from the start reply;
 * later replies reach it either through OnResponse, which parks values until ApplyPending, or
 * through the Read and Update methods, which write at once. Changes to the funds raise
 * resourcesChanged so that listeners redraw. Requests are sent through the shared client with
 * handlers wrapped in Guarded, because an answer may arrive after the event is destroyed. Tick
 * expects to be called regularly, while the level and scene stay null until LoadLevel succeeds.
 */
#include "Game/Events/Running/CGameEvent.h"

#include "Game/Events/Running/CEventsSchedule.h"
#include "Game/Events/Running/CStandardEventEntity.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/EventStates.h"
#include "Game/Services/EventTutorial.h"
#include "Game/Services/EventWindows.h"
#include "Game/Services/ScheduleHost.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CEventState.h"
#include "Game/Triggers/CTriggerManager.h"
#include "engine/fs/CPath.h"
#include "qe/CLevelLoader.h"
#include "qe/CScene.h"
#include "qe/CSceneObject.h"

#include <algorithm>
#include <cstdint>

namespace game
{

namespace
{

// The reminder is checked on the first tick of the program's first event; later only on activation.
bool g_FirstTick = true;

// One loader, built on first use and kept for the rest of the program, serves the levels of
// successive events.
qe::CLevelLoader& EventLevelLoader()
{
    static qe::CLevelLoader loader;
    return loader;
}

// The event level's scene: entity places are its groups that are entity places.
class CLevelScene final : public IEventScene
{
public:
    explicit CLevelScene(qe::CScene& scene) : m_Scene(&scene) {}
    IStandardEntityPlace* FindEntityPlace(const std::string& name) override
    {
        // Null both when the scene has no such group and when the group is of another type, since
        // dynamic_cast passes a null pointer through.
        return dynamic_cast<IStandardEntityPlace*>(m_Scene->GetGroup(ob::ShortString(name.c_str())));
    }
    IEventHogPlace* FindHogPlace(const std::string& name) override
    {
        return dynamic_cast<IEventHogPlace*>(m_Scene->GetGroup(ob::ShortString(name.c_str())));
    }
    void Close() override { m_Scene->Close(false); }
    qe::CScene* GetQuestScene() override { return m_Scene; }

private:
    // Not owned: it belongs to the level the event holds, so the wrapper must not be used after
    // that level is gone.
    qe::CScene* m_Scene;
};

void MergeResource(ResourceList& list, const std::string& name, int32_t quantity)
{
    AddResource(list, CGameResource(ob::ShortString(name.c_str()), quantity));
}

} // namespace

std::optional<int32_t> ReadReplyInt(const Json::Value& object, const char* key)
{
    // Looking up a key in a JSON value that is neither object nor null is an error in the JSON
    // library, so a malformed reply is turned away before the lookup.
    if (!object.isObject())
        return std::nullopt;
    const Json::Value& value = object[key];
    // isInt judges the value, not the way it is written: 3.0 reads as 3, while 3.5 or a number
    // beyond 32 bits counts as absent.
    if (value.isBool() || !value.isInt())
        return std::nullopt;
    return value.asInt();
}

std::optional<std::string> ReadReplyText(const Json::Value& object, const char* key)
{
    if (!object.isObject() || !object[key].isString())
        return std::nullopt;
    return object[key].asString();
}

// Every field is overwritten, so a member missing from this reply falls back to its default and
// does not keep the number of an earlier reply.
void EventEnergyHouseData::Read(const Json::Value& object)
{
    m_Stored = -1;
    // The end time is read as 64 bits, apart from the ReadReplyInt fields, so a value beyond the
    // 32-bit range is kept.
    const Json::Value& end = object.isObject() ? object["time_end"] : Json::Value::nullSingleton();
    m_EndTime = end.isInt64() && !end.isBool() ? end.asInt64() : 0;
    m_TickValue = ReadReplyInt(object, "tick_value").value_or(0);
    m_TickTime = ReadReplyInt(object, "tick_time").value_or(0);
    m_MaxValue = ReadReplyInt(object, "max_value").value_or(0);
    m_Warehouse = ReadReplyInt(object, "warehouse").value_or(5);
}

// ---- CEventHog

void CEventHog::Update(const std::string& key, const Json::Value& slot, const EventData& description,
                       bool force)
{
    // With an unchanged key the slot keeps its earlier mode and state, even if the reply carries
    // new ones; a caller that needs those refreshed passes force.
    if (m_Read && key == m_Key && !force)
        return;
    m_Read = true;
    m_Key = key;
    const std::string id = ReadReplyText(slot, "id").value_or(std::string());
    m_HogDescription = description.FindHogData(id.c_str());
    // The server counts slots from 0 and the scene from 1: id "park" in slot 2 gives m_Slot 3 and
    // the name "park_3". FindHog matches on this name.
    m_Slot = ReadReplyInt(slot, "slot").value_or(0) + 1;
    m_Name = id + "_" + std::to_string(m_Slot);
    // An unknown or missing mode leaves m_ShapeMode as it was, which is text for a slot never read
    // before.
    const std::string mode = ReadReplyText(slot, "mode").value_or(std::string());
    if (mode == "standard_shape")
        m_ShapeMode = true;
    else if (mode == "standard_text")
        m_ShapeMode = false;
    m_Started = ReadReplyText(slot, "state").value_or(std::string()) == "started";
}

std::string HogModeName(int mode)
{
    return mode == 1 ? "shape" : mode == 0 ? "text" : std::string();
}

std::string MakeStageName(const EventCheckpointData* checkpoint)
{
    return "stage_" + std::to_string(checkpoint != nullptr ? checkpoint->m_Threshold : 0);
}

const CGameResource* FindResourceByName(const ResourceList& resources, const std::string& name)
{
    return FindResource(resources, ob::ShortString(name.c_str()));
}

// ---- CGameEvent

CGameEvent::CGameEvent(std::shared_ptr<const EventData> description, const Json::Value& data,
                       std::string name, CEventClient& client)
    : m_Description(description != nullptr ? std::move(description) : std::make_shared<EventData>()),
      m_Name(std::move(name)), m_Client(&client)
{
    m_EventState = Service<IEventStates>()->GetEventState(m_Name);

    const std::string folder = CEventsSchedule::EventsFolder();
    if (!folder.empty())
        m_DifficultySettings =
            CHogDifficultySettings(ob::fs::CPath::FromUtf8(folder + "/event_hog_info.xml"));

    m_Score = ReadReplyInt(data, "score").value_or(0);
    resourcesChanged.Emit();
    m_Resources = ParseResources(data);
    resourcesChanged.Emit();

    m_EnergyHouseData = std::make_shared<EventEnergyHouseData>();
    ReadEnergyHouse(data);

    // The slots must exist before UpdateHogs, which dereferences them unchecked; a slot the reply
    // does not mention stays present but unread, so m_Hogs holds no null.
    for (std::shared_ptr<CEventHog>& hog : m_Hogs)
        hog = std::make_shared<CEventHog>(this);
    UpdateHogs(data, false);

    Service<IEventTutorial>()->SetServerStep(ReadReplyText(data, "tutorialStep").value_or(std::string()));

    m_RemindCountdown.elapsed.Connect(this, [this] { m_RemindDue = true; });
    const int64_t last = m_EventState != nullptr ? m_EventState->m_LastRemindTime.Get() : 0;
    // Resumes the interval across program runs: a reminder shown 5 hours ago leaves 43200000 -
    // 18000000 = 25200000 ms, or 7 hours. A stored time of 0 means none was recorded, and the
    // reminder is due at once.
    if (last != 0)
        m_RemindCountdown.Start(last + kRemindIntervalMs - CClockCountdown::WallClockMs());
    else
        m_RemindDue = true;

    m_Client->GetUserScore(m_Name)->Succeeded.Connect(Guarded(
        [this](int, const netlib::converters::JsonObject& reply)
        { m_Position = ReadReplyInt(reply.GetJsonValue()["data"], "position").value_or(m_Position); }));

    // This handler holds a bare pointer to the event and is not wrapped in Guarded, so the
    // destructor has to disconnect it.
    Service<IScheduleHost>()->ConnectActivation(this, [this](bool) { CheckRemind(); });
}

CGameEvent::~CGameEvent()
{
    Service<IScheduleHost>()->DisconnectActivation(this);
    // Closed here in the body, while m_Level is still alive: members are destroyed afterwards, and
    // the level goes before m_Scene, whose wrapper points into it.
    if (m_SceneLoaded && m_Scene != nullptr)
        m_Scene->Close();
}

std::vector<int32_t> CGameEvent::GetHogFireThresholds() const
{
    std::vector<int32_t> thresholds;
    for (const EventHogFireData& fire : m_Description->m_HogFires)
        thresholds.push_back(fire.m_From);
    return thresholds;
}

int CGameEvent::GetLevelForScore(int total) const
{
    const std::vector<EventHogFireData>& levels = m_Description->m_HogFires;
    // Both bounds are inclusive and the first match wins: with ranges 0-99 and 100-299, a total of
    // 100 gives 2 and a total of 300 gives 0.
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].m_From <= total && total <= levels[i].m_To)
            return static_cast<int>(i) + 1;
    return 0;
}

ResourceList CGameEvent::ParseResources(const Json::Value& data)
{
    ResourceList list;
    if (!data.isObject())
        return list;
    const Json::Value& resources = data["resources"];
    if (resources.isObject())
        for (const std::string& name : resources.getMemberNames())
            if (const std::optional<int32_t> quantity = ReadReplyInt(resources, name.c_str()))
                MergeResource(list, name, *quantity);
    // Premium energy is counted twice on purpose: 10 energy in "resources" and 5 here give
    // "energy" 15 and "energypremium" 5, so the total is spendable energy and the second entry
    // tells the premium share.
    const Json::Value& premium = data["premiumResources"];
    if (const std::optional<int32_t> energy = ReadReplyInt(premium, "energy"))
    {
        MergeResource(list, "energy", *energy);
        MergeResource(list, "energypremium", *energy);
    }
    return list;
}

void CGameEvent::OpenDescription(bool) {}

void CGameEvent::OnResponse(const Json::Value& response)
{
    const Json::Value& data = response.isObject() ? response["data"] : Json::Value::nullSingleton();
    if (data.isNull())
        return;
    // Replies accumulate until applied: if one brings score 120 and the next only resources, both
    // are kept. A newer value of the same kind replaces the older one.
    if (data.isObject() && data.isMember("resources"))
        m_PendingResources = ParseResources(data);
    if (const std::optional<int32_t> score = ReadReplyInt(data, "score"))
        m_PendingScore = score;
    m_Pending = true;
}

bool CGameEvent::ApplyPending()
{
    if (!m_Pending)
        return false;
    // Runs before the assignments, so whatever the drops still add to a fund is replaced by the
    // server's total and not counted on top of it.
    Service<IEventScreen>()->FinishEventWindowDrops();
    if (m_PendingScore)
        m_Score = *m_PendingScore;
    if (m_PendingResources)
        m_Resources = *m_PendingResources;
    // Applied once: a later cancel must not bring back values a newer reply has replaced.
    m_Pending = false;
    m_PendingScore.reset();
    m_PendingResources.reset();
    resourcesChanged.Emit();
    return true;
}

void CGameEvent::Tick()
{
    if (m_Level != nullptr)
        m_Level->Update();
    // When the interval runs out here, only m_RemindDue is set; the reminder itself waits for the
    // next CheckRemind, normally at activation.
    m_RemindCountdown.Update();
    if (g_FirstTick)
    {
        g_FirstTick = false;
        CheckRemind();
    }
    Update();
}

void CGameEvent::ResetFirstTickForTests()
{
    g_FirstTick = true;
}

void CGameEvent::LoadLevel()
{
    // A failed load leaves m_Level null, so the next call tries again. Once the level exists there
    // is no second try, even if its scene was not found and GetScene still returns null.
    if (m_Level != nullptr)
        return;
    qe::CLevelLoader& loader = EventLevelLoader();
    if (!loader.LoadLevel(m_Description->m_Level))
        return;
    m_Level = loader.CreateLevel(this, this);
    if (m_Level == nullptr)
        return;
    if (qe::CScene* scene = m_Level->FindScene(m_Description->m_Scene))
    {
        m_Scene = std::make_shared<CLevelScene>(*scene);
        m_SceneLoaded = true;
    }
}

// Scans all checkpoints, so their order in the description does not matter. With thresholds 300,
// 100 and 200, a score of 250 finds 200 here and 300 in FindNextStage; below 100 this returns
// null, which MakeStageName turns into "stage_0".
const EventCheckpointData* CGameEvent::FindStage(int32_t score) const
{
    const EventCheckpointData* found = nullptr;
    for (const EventCheckpointData& checkpoint : m_Description->m_Checkpoints)
        if (checkpoint.m_Threshold <= score &&
            (found == nullptr || checkpoint.m_Threshold > found->m_Threshold))
            found = &checkpoint;
    return found;
}

const EventCheckpointData* CGameEvent::FindNextStage(int32_t score) const
{
    const EventCheckpointData* found = nullptr;
    for (const EventCheckpointData& checkpoint : m_Description->m_Checkpoints)
        if (checkpoint.m_Threshold > score &&
            (found == nullptr || checkpoint.m_Threshold < found->m_Threshold))
            found = &checkpoint;
    return found;
}

std::shared_ptr<CEventHog> CGameEvent::FindHog(const std::string& name) const
{
    for (const std::shared_ptr<CEventHog>& hog : m_Hogs)
        if (hog->m_Name == name)
            return hog;
    return nullptr;
}

int32_t CGameEvent::GetEnergy() const
{
    const CGameResource* energy = FindResourceByName(m_Resources, "energy");
    return energy != nullptr ? energy->GetCount() : 0;
}

void CGameEvent::AddScore(int32_t n)
{
    // Called before m_Score changes, so an override that asks GetScore still sees the old total
    // and must use its second argument for the new one.
    OnScoreChanged(m_Score, m_Score + n);
    m_Score += n;
    // The saved flag is set the first time the score is nonzero, and the record is saved only on
    // that change, not on each gain.
    if (m_Score != 0 && m_EventState != nullptr && !m_EventState->m_Has.Get())
    {
        m_EventState->m_Has.Set(true);
        Service<IEventStates>()->Save();
    }
    CTriggerManager::Instance().OnEventRating(n);
    // The HUD's counters show the score beside the resources: a round's score landing from its
    // drops refreshes them as a reply does.
    resourcesChanged.Emit();
}

void CGameEvent::AddResources(const ResourceList& resources)
{
    // The qualifier is needed: the member of the same name hides the free function that does the
    // merging.
    game::AddResources(m_Resources, resources);
    resourcesChanged.Emit();
}

void CGameEvent::ReadResources(const Json::Value& data)
{
    // Replaces the whole list and does not merge; data that is not an object empties it.
    m_Resources = ParseResources(data);
    resourcesChanged.Emit();
}

void CGameEvent::ReadEnergyHouse(const Json::Value& data)
{
    if (!data.isObject())
        return;
    const Json::Value& houses = data["resourceHouses"];
    if (!houses.isObject() || !houses.isMember("energy"))
        return;
    m_EnergyHouseData->Read(houses["energy"]);
    resourcesChanged.Emit();
}

void CGameEvent::UpdateHogs(const Json::Value& data, bool force)
{
    if (!data.isObject() || !data["hogs"].isObject())
        return;
    const Json::Value& hogs = data["hogs"];
    for (const std::string& key : hogs.getMemberNames())
    {
        const Json::Value& slot = hogs[key];
        const std::optional<int32_t> index = ReadReplyInt(slot, "slot");
        // The number indexes the array of four, so a missing or out-of-range slot is skipped and
        // the others are still read.
        if (!index || *index < 0 || *index > 3)
            continue;
        m_Hogs[static_cast<size_t>(*index)]->Update(key, slot, *m_Description, force);
    }
}

void CGameEvent::RequestStart(bool on)
{
    // Sends the opposite setting first and the wanted one only after that succeeds: switching on
    // sends false, then true. If the first request does not succeed, the second is not sent. Only
    // the second reply's energy house data is read.
    m_Client->StartEvent(m_Name, !on)
        ->Succeeded.Connect(Guarded(
            [this, on](int, const netlib::converters::JsonObject&)
            {
                m_Client->StartEvent(m_Name, on)
                    ->Succeeded.Connect(Guarded(
                        [this](int, const netlib::converters::JsonObject& reply)
                        {
                            const Json::Value& data = reply.GetJsonValue()["data"];
                            if (data.isObject())
                                ReadEnergyHouse(data);
                        }));
            }));
}

void CGameEvent::RequestStartAfterPurchase()
{
    const EventRequestPtr request = m_Client->StartEvent(m_Name);
    request->SetMaxAttempts(INT32_MAX);
    request->Succeeded.Connect(Guarded(
        [this](int, const netlib::converters::JsonObject& reply)
        {
            const Json::Value& value = reply.GetJsonValue();
            // Without this test, a reply lacking "data" would reach ReadResources and wipe the
            // player's funds.
            if (value.isObject() && value.isMember("data"))
                ReadResources(value["data"]);
        }));
    // Comes after the handler is connected, so a reply delivered within this call still finds it.
    request->DeliverCannedReply();
}

void CGameEvent::CheatAddEnergy()
{
    m_Client->AddEnergyCheat(m_Name)->Succeeded.Connect(
        Guarded([this](int, const netlib::converters::JsonObject& reply)
                { ReadResources(reply.GetJsonValue()["data"]); }));
}

void CGameEvent::CheckRemind()
{
    // Brings the countdown up to date first, since activation can come before the next Tick and
    // the interval may have run out meanwhile.
    m_RemindCountdown.Update();
    // Returning here leaves m_RemindDue set, so a reminder held back by the tutorial or the
    // trigger is tried again at the next check.
    if (Service<IEventTutorial>()->IsActive() || !m_RemindDue || !CEventsSchedule::IsEventTriggerComplete())
        return;
    if (Service<IEventScreen>()->IsEventWindowOpen())
        OpenDescription(true);
    else
        Service<IEventWindows>()->OpenEventReminder(*m_Description, m_Position);
    ResetRemind();
}

void CGameEvent::ResetRemind()
{
    m_RemindDue = false;
    m_RemindCountdown.Start(kRemindIntervalMs);
    // Records the wall-clock time from which the constructor works out the remaining wait when the
    // event is next created.
    if (m_EventState != nullptr)
        m_EventState->m_LastRemindTime.Set(CClockCountdown::WallClockMs());
    Service<IEventStates>()->Save();
}

} // namespace game
