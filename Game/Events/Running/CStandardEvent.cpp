/*
 * Turns the server's replies about a running event into funds, score and entities held in memory,
 * and answers lookups on them. The constructor creates four entity objects once; ReadEntities
 * refills those same objects from a reply that lists entities, so a pointer to one survives the
 * reply. Start sends a request whose reply replaces resources, artefacts, score and entities,
 * while OnResponse parks artefacts until ApplyPending swaps them in. Update does a frame's work:
 * countdowns, at most one queued stage reward, and the release of the destroy-pending flag.
 */
#include "Game/Events/Running/CStandardEvent.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Hog/Windows/CHogWindow.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/EventStates.h"
#include "Game/Services/EventStatistics.h"
#include "Game/Services/EventTutorial.h"
#include "Game/Services/EventWindows.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CEventState.h"

#include <charconv>

namespace game
{

namespace
{

std::shared_ptr<const EventData> MakeDescription(const ob::core::CSettingsGroup& element)
{
    return std::make_shared<const StandardEventData>(element);
}

// A score below every threshold counts as threshold 0.
int32_t StageThreshold(const EventCheckpointData* checkpoint)
{
    return checkpoint != nullptr ? checkpoint->m_Threshold : 0;
}

} // namespace

EventArtefactsCollection ReadArtefacts(const Json::Value& data, const EventData& description)
{
    EventArtefactsCollection result;
    // Without an "artifacts" object the result is empty. OnStartReply assigns it as it is, so such
    // a reply leaves the event with no artefacts.
    if (!data.isObject() || !data["artifacts"].isObject())
        return result;
    const Json::Value& artefacts = data["artifacts"];
    const CFundsHolder* holder = CFundsHolder::Instance();
    for (const std::string& id : artefacts.getMemberNames())
    {
        const int32_t count = ReadReplyInt(artefacts, id.c_str()).value_or(0);
        if (count <= 0)
            continue;
        if (holder != nullptr && holder->FindArtefact(ob::ShortString(id.c_str())) != nullptr)
            continue;
        CEventArtefact artefact = description.MakeEventArtefact(id);
        artefact.SetCount(count);
        result.AddArtefact(artefact);
    }
    return result;
}

CFund ReadRewardFund(const Json::Value& rewards)
{
    CFund fund;
    fund.m_Resources = CGameEvent::ParseResources(rewards);
    if (rewards.isObject() && rewards["artifacts"].isObject())
    {
        const Json::Value& artefacts = rewards["artifacts"];
        // Looser than ReadArtefacts: only an unreadable count is dropped here, while 0, negative
        // counts and ids the funds holder knows go on to AddArtefact.
        for (const std::string& id : artefacts.getMemberNames())
            if (const std::optional<int32_t> count = ReadReplyInt(artefacts, id.c_str()))
                AddArtefact(fund.m_Artefacts, CGameArtefact(ob::ShortString(id.c_str()), *count));
    }
    return fund;
}

CStandardEvent::CStandardEvent(const ob::core::CSettingsGroup& element, const Json::Value& data,
                               std::string scheduleId, CEventClient& client)
    : CGameEvent(MakeDescription(element), data, std::move(scheduleId), client),
      m_StandardDescription(std::static_pointer_cast<const StandardEventData>(m_Description)),
      m_HogState(nullptr, ob::ShortString("hog_state"))
{
    // The entities must exist before ReadEntities runs, since it uses the server's slot number, 0
    // to 3, as an index into this vector.
    for (int index = 0; index < 4; ++index)
        m_Entities.push_back(std::make_unique<CStandardEventEntity>(*this, index));
    m_OwnedArtefacts = ReadArtefacts(data, *m_Description);
    ReadEntities(data);
}

CStandardEvent::~CStandardEvent() = default;

// ---- the server's view

void CStandardEvent::Start()
{
    const EventRequestPtr request = GetClient().StartEvent(m_Name);
    request->Succeeded.Connect(Guarded([this](int status, const netlib::converters::JsonObject& reply)
                                       { OnStartReply(status, reply.GetJsonValue()); }));
    request->DeliverCannedReply();
    for (const std::unique_ptr<CStandardEventEntity>& entity : m_Entities)
        entity->Refresh();
    hogsChanged.Emit(true);
}

void CStandardEvent::OnStartReply(int status, const Json::Value& reply)
{
    // A refused refresh would zero the resources, the score and the artefacts.
    const Json::Value& data = reply.isObject() ? reply["data"] : Json::Value::nullSingleton();
    if (status != 0 || !data.isObject())
        return;
    m_Resources = ParseResources(data);
    // Raised before the artefacts and the score are read: listeners see the new resources beside
    // the old values of both until the next signal.
    resourcesChanged.Emit();
    m_OwnedArtefacts = ReadArtefacts(data, *m_Description);
    // A reply without a score sets 0 here, whereas RefreshFunds keeps the old one. The plain
    // assignment does not go through OnScoreChanged, so it sends no stage statistics.
    m_Score = ReadReplyInt(data, "score").value_or(0);
    resourcesChanged.Emit();
    ReadEnergyHouse(data);
    UpdateHogs(data, false);
    ReadEntities(data);
    resourcesChanged.Emit();
    hogsChanged.Emit(false);
}

void CStandardEvent::OnResponse(const Json::Value& response)
{
    CGameEvent::OnResponse(response);
    const Json::Value& data = response.isObject() ? response["data"] : Json::Value::nullSingleton();
    // A later reply with "artifacts" overwrites a set still parked here; one without it leaves the
    // parked set waiting.
    if (data.isObject() && !data.empty() && data.isMember("artifacts"))
        m_PendingArtefacts = ReadArtefacts(data, *m_Description);
}

bool CStandardEvent::ApplyPending()
{
    if (!CGameEvent::ApplyPending())
        return false;
    // The exchange empties the optional as it hands the set over, so a set is applied once. It
    // replaces the owned one: 2 owned and 5 parked of an id give 5, not 7.
    if (m_PendingArtefacts)
        m_OwnedArtefacts = *std::exchange(m_PendingArtefacts, std::nullopt);
    resourcesChanged.Emit();
    return true;
}

void CStandardEvent::ReadEntities(const Json::Value& data)
{
    // With no "entities" member the slots keep their contents. A member that is there but empty,
    // or is no object, clears all four.
    if (!data.isObject() || !data.isMember("entities"))
        return;
    // Presence doubles as a mark: all slots are unmarked, entries that pass the checks mark theirs
    // again, and the last loop clears those left unmarked.
    for (const std::unique_ptr<CStandardEventEntity>& entity : m_Entities)
        entity->SetPresent(false);
    const Json::Value& entities = data["entities"];
    if (entities.isObject())
        for (const std::string& key : entities.getMemberNames())
        {
            const Json::Value& member = entities[key];
            const std::optional<int32_t> slot = ReadReplyInt(member, "slot");
            if (!slot || *slot < 0 || *slot > 3)
                continue;
            const std::string id = ReadReplyText(member, "id").value_or(std::string());
            const StandardEntityData* found = nullptr;
            for (const StandardEntityData& entityData : m_StandardDescription->m_Entities)
                if (id == entityData.m_Id.c_str())
                {
                    found = &entityData;
                    break;
                }
            if (found == nullptr)
                continue;
            CStandardEventEntity& entity = *m_Entities[static_cast<size_t>(*slot)];
            // The member name becomes the key that destroy requests send back to the server. If
            // two entries name one slot, the later in member-name order wins.
            entity.Set(key, found, member);
            entity.SetPresent(true);
            if (ReadReplyInt(member, "new").value_or(0) == 1)
                AnnounceEntity(entity);
        }
    for (const std::unique_ptr<CStandardEventEntity>& entity : m_Entities)
        if (!entity->IsPresent())
            entity->Clear();
}

void CStandardEvent::AnnounceEntity(const CStandardEventEntity& entity)
{
    if (Service<IEventScreen>()->IsEventWindowOpen())
        Service<IEventStatistics>()->SendShowEvent("event_" + m_Name, GetStageName(), entity.GetLevelName());
    else if (m_EventState != nullptr)
        m_EventState->m_EntitiesWillShow.Append() = ob::ShortString(entity.GetLevelName().c_str());
}

// ---- per frame

void CStandardEvent::Update()
{
    for (const std::unique_ptr<CStandardEventEntity>& entity : m_Entities)
        if (entity->IsPresent() && entity->GetData() != nullptr)
            entity->GetCountdown().Update();
    if (!m_StageRewards.empty() && Service<IEventScreen>()->IsEventWindowOpen() &&
        !Service<IEventScreen>()->HasDropsInFlight() && m_Idle && !Service<IEventTutorial>()->IsShowingStep())
    {
        // Copied before pop_front, which destroys the element that front refers to.
        const Json::Value rewards = m_StageRewards.front();
        m_StageRewards.pop_front();
        ShowStageRewards(rewards);
    }
    // A reply that arrived but was not delivered yet still counts as pending.
    const CEventClient& client = GetClient();
    // The flag waits for the whole client to run dry, not just for the destroy request, so other
    // traffic keeps entity taps blocked too.
    if (m_DestroyPending && client.PendingCount() == 0 && client.CompletedCount() == 0 &&
        client.QueuedCount() == 0 && !client.IsRetryWaiting())
        m_DestroyPending = false;
}

void CStandardEvent::OpenDescription(bool queued)
{
    Service<IEventWindows>()->OpenEventDescription(*m_Description, m_Position, queued);
}

bool CStandardEvent::HasAction()
{
    if (GetEnergy() > 0 || m_EnergyHouseData->m_Stored > 0)
        return true;
    for (const std::unique_ptr<CStandardEventEntity>& entity : m_Entities)
        if (entity->IsPresent() && entity->CanDestroy())
            return true;
    return false;
}

void CStandardEvent::OnScoreChanged(int32_t oldScore, int32_t newScore)
{
    const int32_t oldThreshold = StageThreshold(FindStage(oldScore));
    const int32_t newThreshold = StageThreshold(FindStage(newScore));
    // A change within a stage, or down to a lower one, reports nothing. Going from threshold 100
    // to 300 reports "stage_100" with false and "stage_300" with true; a stage jumped over gets no
    // event.
    if (oldThreshold >= newThreshold)
        return;
    const std::string eventName = "event_" + m_Name;
    const std::string oldStage = "stage_" + std::to_string(oldThreshold);
    IEventStatistics& statistics = *Service<IEventStatistics>();
    statistics.SendStepEvent(eventName, oldStage, false);
    statistics.SendStepEvent(eventName, "stage_" + std::to_string(newThreshold), true);
    std::vector<std::pair<std::string, int>> items;
    for (const CGameResource& resource : m_Resources)
        items.emplace_back(resource.GetName().c_str(), resource.GetCount());
    for (const CEventArtefact& artefact : m_OwnedArtefacts.m_Artefacts)
        items.emplace_back(artefact.GetName().c_str(), artefact.GetCount());
    // The funds held at this moment are filed under the stage just left, not the new one.
    statistics.SendEventArtAndRes(eventName, oldStage, items);
}

void CStandardEvent::AddArtefact(const CEventArtefact& artefact)
{
    m_OwnedArtefacts.AddArtefact(artefact);
    resourcesChanged.Emit();
}

// ---- lookups

std::vector<CStandardEventEntity*> CStandardEvent::GetEntities() const
{
    std::vector<CStandardEventEntity*> entities;
    for (const std::unique_ptr<CStandardEventEntity>& entity : m_Entities)
        entities.push_back(entity.get());
    return entities;
}

std::vector<const StandardEntityData*> CStandardEvent::GetEntityDescriptions() const
{
    std::vector<const StandardEntityData*> descriptions;
    for (const StandardEntityData& data : m_StandardDescription->m_Entities)
        descriptions.push_back(&data);
    return descriptions;
}

int CStandardEvent::GetDifficultyIndex() const
{
    const std::vector<uint32_t>& thresholds = m_DifficultySettings.needed_score_for_difficulty;
    if (thresholds.empty())
        return 0;
    const int count = static_cast<int>(thresholds.size());
    // The first threshold is never compared, so a score below the second gives 0. With 0, 100 and
    // 300, a score of 99 gives 0, 100 gives 1 and 300 gives 2. The 64-bit casts keep a negative
    // score from turning into a large unsigned number.
    for (int i = 0; i + 1 < count; ++i)
        if (static_cast<int64_t>(m_Score) < static_cast<int64_t>(thresholds[static_cast<size_t>(i) + 1]))
            return i;
    return count - 1;
}

const StandardEntityLevelData* CStandardEvent::FindEntityLevel(const std::string& entityId) const
{
    for (const std::unique_ptr<CStandardEventEntity>& entity : m_Entities)
        if (entity->IsPresent() && entity->GetData() != nullptr &&
            entityId == entity->GetData()->m_Id.c_str())
            return entity->GetLevelData();
    for (const StandardEntityData& data : m_StandardDescription->m_Entities)
    {
        if (entityId != data.m_Id.c_str())
            continue;
        const StandardEntityLevelData* found = nullptr;
        // No early exit: the last level in container order whose rate the score has reached wins.
        // With rates 0, 50 and 200 in that order, a score of 120 picks the one of 50. Null when no
        // rate is reached.
        for (const auto& [key, level] : data.m_Levels)
            if (level.m_Rate <= m_Score)
                found = &level;
        return found;
    }
    return nullptr;
}

int CStandardEvent::FindHogFireIndex(int32_t value) const
{
    const std::vector<EventHogFireData>& fires = m_Description->m_HogFires;
    for (size_t i = 0; i < fires.size(); ++i)
        if (fires[i].m_From <= value && value <= fires[i].m_To)
            return static_cast<int>(i) + 1;
    return 0;
}

// The highest numeric key among the present entities less how many are present. Keys 5, 6 and 8
// give 8 - 3 = 5, the count of numbers from 1 to 8 that no present entity holds.
int CStandardEvent::CountOpenEntities() const
{
    int highest = 0;
    int present = 0;
    for (const std::unique_ptr<CStandardEventEntity>& entity : m_Entities)
    {
        if (!entity->IsPresent())
            continue;
        ++present;
        // A key that is no decimal number counts 0.
        const std::string& key = entity->GetKey();
        int value = 0;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
        // from_chars stops at the first non-digit without an error, so "12a" would pass as 12 if
        // the end were not checked.
        if (error != std::errc() || end != key.data() + key.size())
            value = 0;
        highest = std::max(highest, value);
    }
    return highest - present;
}

} // namespace game
