// game::CStandardEvent: the entities the player destroys, the score they drop and the stage rewards
// that the server grants on the way.

#include "Game/Events/Running/CStandardEvent.h"

#include "Game/Events/StandardEventData.h"
#include "Game/Services/EventMapWindows.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/EventStatistics.h"
#include "Game/Services/EventTutorial.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Social/Windows/COvertakeWindow.h"
#include "Game/Windows/Rewards/CDropEntry.h"
#include "Game/Windows/Rewards/CDropManager.h"

#include <climits>
#include <map>
#include <string>

namespace game
{

namespace
{
constexpr char kDestroyFailed[] = "$108";

uintptr_t TagOf(const void* owner)
{
    // The address serves only as a number that tells drop batches apart. The object must stay
    // allocated while its batch runs, or a new object could get the same tag.
    return reinterpret_cast<uintptr_t>(owner);
}
} // namespace

void CStandardEvent::OnEntityTapped(IStandardEntityPlace* place, CStandardEventEntity* entity)
{
    if (IsRoundInProgress() || m_DestroyPending || m_EntityWindowOpen || place == nullptr ||
        entity == nullptr || !entity->IsPresent())
        return;
    // Keeps Update from showing a queued stage reward while the info window is open.
    m_Idle = false;
    Service<IEventScreen>()->FinishEventWindowDrops();
    m_EntityWindowOpen = true;
    const int index = entity->GetIndex();
    // Only the index is captured; the entity is looked up again when the window closes.
    Service<IEventMapWindows>()->OpenEntityInfo(index, Guarded(
                                                           [this, index](int result)
                                                           {
                                                               // Both flags are released before DestroyEntity,
                                                               // which sets m_Idle to false again for the length of
                                                               // its request. Done the other way round, stage
                                                               // rewards could appear while the request is under
                                                               // way.
                                                               m_EntityWindowOpen = false;
                                                               m_Idle = true;
                                                               if (result != 0)
                                                                   DestroyEntity(*m_Entities[index]);
                                                           }));
}

void CStandardEvent::DestroyEntity(CStandardEventEntity& entity)
{
    m_Idle = false;
    // The reply handlers do not clear this flag. Update does, once the client has no request
    // pending, completed, queued or waiting for a retry; until then OnEntityTapped ignores taps.
    m_DestroyPending = true;
    const int index = entity.GetIndex();
    const EventRequestPtr request = GetClient().DestroyEntity(m_Name, entity.GetKey());
    request->SetMaxAttempts(INT32_MAX);
    request->Succeeded.Connect(Guarded(
        [this, index](int status, const netlib::converters::JsonObject& reply)
        {
            m_Idle = true;
            if (status == 0)
            {
                OnDestroyReply(index, reply.GetJsonValue());
                return;
            }
            // The entity window took the requirements already: the player learns of the refusal and
            // sees the server's funds again.
            Service<IEventScreen>()->ShowMessage(u"$108");
            RefreshFunds();
        }));
    request->Failed.Connect(Guarded(
        [this](int, const netlib::converters::JsonObject&)
        {
            // A request that fails for good must restore m_Idle as well, or Update would go on
            // holding back the queued stage rewards.
            m_Idle = true;
            Service<IEventScreen>()->ShowMessage(u"$108");
        }));
    request->DeliverCannedReply();
}

bool CStandardEvent::PayEntityLevel(const StandardEntityLevelData& level)
{
    // Totals per name, so a level listing a name twice is checked against what it takes in all.
    std::map<std::string, int64_t> fire;
    // Entries of 0 or less are left out here and in the taking loop below, so a negative count
    // never turns the payment into a gain. The 64-bit totals leave room for adding several counts.
    // Two entries of 3 and 4 need 7: a holding of 5 covers each alone but is refused.
    for (const CGameResource& resource : level.m_ResourceRequirements)
        if (resource.GetCount() > 0)
            fire[resource.GetName().c_str()] += resource.GetCount();
    std::map<std::string, int64_t> artefacts;
    for (const CEventArtefact& artefact : level.m_ArtefactRequirements.m_Artefacts)
        if (artefact.GetCount() > 0)
            artefacts[artefact.GetName().c_str()] += artefact.GetCount();
    // Both lists are checked in full before anything is taken, which is what makes the payment all
    // or nothing.
    for (const auto& [name, needed] : fire)
    {
        const CGameResource* held = FindResourceByName(m_Resources, name);
        if (held == nullptr || held->GetCount() < needed)
            return false;
    }
    for (const auto& [name, needed] : artefacts)
    {
        const CEventArtefact* held = m_OwnedArtefacts.Find(ob::ShortString(name.c_str()));
        if (held == nullptr || held->GetCount() < needed)
            return false;
    }
    // A level that asks nothing counts as paid, and raises no signal because nothing changed.
    if (fire.empty() && artefacts.empty())
        return true;
    for (const CGameResource& resource : level.m_ResourceRequirements)
        if (resource.GetCount() > 0)
            SubtractResource(m_Resources, resource);
    for (const auto& [name, needed] : artefacts)
        for (CEventArtefact& held : m_OwnedArtefacts.m_Artefacts)
            if (name == held.GetName().c_str())
            {
                // The check above found at least this much held, so the result lies between 0 and
                // the old count and fits 32 bits. An entry that reaches 0 stays in the collection.
                held.SetCount(static_cast<int32_t>(held.GetCount() - needed));
                break;
            }
    resourcesChanged.Emit();
    return true;
}

void CStandardEvent::DestroyEntityCheat(CStandardEventEntity& entity)
{
    m_Idle = false;
    m_DestroyPending = true;
    const int index = entity.GetIndex();
    const EventRequestPtr request = GetClient().DestroyEntityCheat(m_Name, entity.GetKey());
    request->Succeeded.Connect(Guarded(
        [this, index](int status, const netlib::converters::JsonObject& reply)
        {
            m_Idle = true;
            if (status == 0)
                OnDestroyReply(index, reply.GetJsonValue());
        }));
    request->DeliverCannedReply();
}

void CStandardEvent::DestroyEntityByLevel(const std::string& entityId, const StandardEntityLevelData* level)
{
    // Levels are compared by address, so `level` must point to the very record the entity uses,
    // such as GetLevelData returns; an equal copy matches nothing.
    for (const std::unique_ptr<CStandardEventEntity>& entity : m_Entities)
        if (entity->GetData() != nullptr && entityId == entity->GetData()->m_Id.c_str() &&
            entity->GetLevelData() == level)
        {
            DestroyEntity(*entity);
            return;
        }
}

void CStandardEvent::PointAtEntityPlaces()
{
    for (const std::unique_ptr<CStandardEventEntity>& entity : m_Entities)
        if (entity->IsPresent())
            if (IStandardEntityPlace* place = entity->GetPlace())
                place->ShowArrow();
}

void CStandardEvent::OnDestroyReply(int index, const Json::Value& reply)
{
    const Json::Value& data = reply.isObject() ? reply["data"] : Json::Value::nullSingleton();
    if (!data.isObject())
        return;
    CStandardEventEntity& entity = *m_Entities[index];
    // The statistics and the reward read the destroyed entity's level and place, so both come
    // before ReadEntities, which may put another entity in this slot or clear it.
    Service<IEventStatistics>()->SendEventInteraction("event_" + m_Name, GetStageName(),
                                                      entity.GetLevelName());
    if (CWindow* eventWindow = Service<IEventScreen>()->GetEventWindow())
        OpenOvertakeWindow(*eventWindow, data);
    DropEntityReward(entity, data);
    ReadEntities(data);
    entity.Rebind(Guarded(
        [this, index]
        {
            for (const std::unique_ptr<CStandardEventEntity>& other : m_Entities)
                if (other->GetIndex() != index)
                    other->Refresh();
        }));
    Service<IEventScreen>()->RequestPosition();
}

void CStandardEvent::DropEntityReward(CStandardEventEntity& entity, const Json::Value& data)
{
    const StandardEntityLevelData* level = entity.GetLevelData();
    const int32_t amount = level != nullptr ? level->m_Reward : 0;
    // What happens once every score drop of the entity has been collected.
    auto collected = Guarded(
        [this, rewards = data.isMember("rewards") ? data["rewards"] : Json::Value()]
        {
            // The lambda holds its own copy of the rewards, since the reply may be gone by the
            // time the drops are collected.
            if (rewards.isObject())
                QueueStageReward(rewards);
            IEventTutorial& tutorial = *Service<IEventTutorial>();
            tutorial.SetStage("stage_3c");
            if (CountOpenEntities() >= 3)
                tutorial.SetStage("stage_4");
        });
    CDropManager* drops = Service<IEventScreen>()->GetDropManager();
    if (drops == nullptr)
    {
        // With nothing to animate the follow-up runs at once, so the stage reward and the tutorial
        // steps are not lost.
        collected();
        return;
    }
    const uintptr_t tag = TagOf(&entity);
    float x = 0.0f;
    float y = 0.0f;
    // Without a place or its "center_area" child the drop starts at 0, 0, whatever a failed lookup
    // left in the two variables.
    if (IStandardEntityPlace* place = entity.GetPlace();
        place == nullptr || !place->FindChildPosition("center_area", x, y))
        x = y = 0.0f;
    CFund fund;
    fund.m_Resources.push_back(CGameResource(ob::ShortString("eventscore"), amount));
    drops->m_BatchTags.push_back(tag);
    drops->DropFund({x, y}, fund);
    drops->ThrowAll();
    drops->flightStarted.Connect(
        &entity,
        Guarded(
            [drops, tag, amount, owner = &entity](uintptr_t from, ob::misc::FloatVector at, const CDropEntry&)
            {
                // Flights of other batches raise this signal too, so other tags are ignored.
                // Disconnecting at this batch's first flight shows the score text once, however
                // many items fly.
                if (from != tag)
                    return;
                drops->flightStarted.Disconnect(owner);
                const std::string digits = std::to_string(amount);
                Service<IEventScreen>()->PlayClipAt("event_hog_score", at.x, at.y, "text_score_hog_event",
                                                    u"+" + std::u16string(digits.begin(), digits.end()));
            }));
    drops->batchFinished.Connect(&entity,
                                 Guarded(
                                     [drops, tag, owner = &entity, collected](uintptr_t finished) mutable
                                     {
                                         if (finished != tag)
                                             return;
                                         // The entity object is reused for its slot's next entity,
                                         // so its address comes back as a tag. A connection left
                                         // behind would run this follow-up again when that later
                                         // batch finishes.
                                         drops->batchFinished.Disconnect(owner);
                                         collected();
                                     }));
}

void CStandardEvent::ShowStageRewards(const Json::Value& rewards)
{
    const CFund fund = ReadRewardFund(rewards);
    // The stage comes from the score at the moment of showing, not from when the reward was
    // granted.
    const EventCheckpointData* stage = FindStage(m_Score);
    if (fund.m_Resources.empty() && fund.m_Artefacts.empty())
        return;
    Service<IEventMapWindows>()->QueueStageComplete(fund, stage != nullptr ? stage->m_Threshold : 0,
                                                    Guarded(
                                                        [this, fund](int)
                                                        {
                                                            // A fresh heap byte gives each reward its own
                                                            // address as tag. Keeping it in m_StageDropTags
                                                            // holds that address taken, so a later reward cannot
                                                            // get the same one. The window's result is not
                                                            // looked at: the fund drops either way.
                                                            auto tag = std::make_shared<char>();
                                                            m_StageDropTags.push_back(tag);
                                                            DropAtSceneCentre(fund, TagOf(tag.get()));
                                                        }));
}

void CStandardEvent::DropAtSceneCentre(const CFund& fund, uintptr_t tag)
{
    CDropManager* drops = Service<IEventScreen>()->GetDropManager();
    if (drops == nullptr)
    {
        // The signal still goes out, since no batch will finish to raise it.
        resourcesChanged.Emit();
        return;
    }
    const auto [x, y] = Service<IEventScreen>()->GetSceneCentre();
    drops->m_BatchTags.push_back(tag);
    drops->DropFund({x, y}, fund);
    drops->ThrowAll();
    // The tag also serves as the connection's owner, cast back to a pointer that is not
    // dereferenced here, so the handler can later be disconnected by the same value.
    drops->batchFinished.Connect(reinterpret_cast<const void*>(tag),
                                 Guarded(
                                     [this, drops, tag](uintptr_t finished)
                                     {
                                         if (finished != tag)
                                             return;
                                         drops->batchFinished.Disconnect(reinterpret_cast<const void*>(tag));
                                         resourcesChanged.Emit();
                                     }));
}

// Unlike OnStartReply this leaves the energy house, the hogs and the entities alone. A refused
// reply, or one without a data object, changes nothing.
void CStandardEvent::RefreshFunds()
{
    const EventRequestPtr request = GetClient().StartEvent(m_Name);
    request->Succeeded.Connect(Guarded(
        [this](int status, const netlib::converters::JsonObject& reply)
        {
            const Json::Value& response = reply.GetJsonValue();
            const Json::Value& data = response.isObject() ? response["data"] : Json::Value::nullSingleton();
            if (status != 0 || !data.isObject())
                return;
            m_Resources = ParseResources(data);
            resourcesChanged.Emit();
            m_OwnedArtefacts = ReadArtefacts(data, *m_Description);
            // The server counts the round's score into the event's: the HUD shows the score it
            // answers, as the start of the event does (a reply without one keeps the score).
            if (const std::optional<int32_t> score = ReadReplyInt(data, "score"))
                m_Score = *score;
            resourcesChanged.Emit();
        }));
    request->DeliverCannedReply();
}

} // namespace game
