/*
 * Binds a map object to its saved state and configuration, then keeps its visuals, arrow, progress
 * bar and occupier in step with that state. LoadConfig runs BindState first, because
 * LoadCommonConfig reads the state to pick visuals, create the unlock trigger and restore the
 * initial object. The arrow is a chain of queued actions in which each callback starts the next,
 * and m_ArrowAction tells the live action from replaced ones. Clicks, drawing and availability
 * depend on the cluster found at binding. Boosting pays first, then moves the step's start time
 * back so that the step counts as finished.
 */
#include "Game/Map/Building.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Map/CCluster.h"
#include "Game/Map/CMap.h"
#include "Game/Map/COccupier.h"
#include "Game/Map/CProgressBar.h"
#include "Game/Map/MapMinigames.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CMapState.h"

#include "engine/WideFormat.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"
#include "engine/res/CStringsFactory.h"
#include "qe/CScene.h"
#include "qe/SceneObjects.h"
#include "qe/actions/Actions.h"
#include "qe/scripts/Blocks.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace game
{

namespace
{

// One showing of the arrow lasts 250 ms fading in, 3000 ms standing and 250 ms fading out, 3500 ms
// in all.
constexpr uint32_t kArrowFadeMs = 250;
constexpr uint32_t kArrowShownMs = 3000;

// "name_id": a whole number; anything else reads 0 and is logged with the text.
int ReadNameId(const ob::core::CSettingsGroup& element, const ob::ShortString& building)
{
    const std::string& text = element.GetAttributeValue(ob::ShortString("name_id"));
    if (text.empty())
        return 0;
    int value = 0;
    // The end check rejects trailing text: "12a" parses as 12 but stops at the "a", so it reads 0.
    // A number too large for int sets the error and also reads 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
    {
        ob::diag::CLog::Instance().Write("Building", 1, "building '%s': \"name_id\" is no number: '%s'",
                                         building.c_str(), text.c_str());
        return 0;
    }
    return value;
}

// Without a strings factory the text itself is returned, converted from UTF-8.
ob::WString Localize(const std::string& text)
{
    ob::res::CStringsFactory* strings = ob::res::CStringsFactory::Instance();
    return strings != nullptr ? strings->LocalizeAnsi(text) : ob::Utf8ToWide(text);
}

} // namespace

ob::WString MapString(int32_t number)
{
    ob::res::CStringsFactory* strings = ob::res::CStringsFactory::Instance();
    if (strings != nullptr)
        return strings->GetString(number);
    char text[64];
    std::snprintf(text, sizeof text, "! string %i is not found !", number);
    return ob::Utf8ToWide(text);
}

// Null is accepted, so callers pass FindChild results straight in. Play is called on a clip even
// when it was already visible.
void ShowSceneObject(qe::CSceneObject* object)
{
    if (object == nullptr)
        return;
    object->m_Flags &= static_cast<uint16_t>(~qe::kFlagHidden);
    if (object->GetType() == qe::kTypeClip)
        static_cast<qe::CClipObject*>(object)->Play();
}

// Sets the flag only; a playing clip is not stopped here.
void HideSceneObject(qe::CSceneObject* object)
{
    if (object != nullptr)
        object->m_Flags |= qe::kFlagHidden;
}

// The child's position is returned as it stands, without adding the group's own.
ob::misc::FloatVector GetObjectCenter(const qe::CGroupObject& group)
{
    const qe::CSceneObject* center = group.FindChild(ob::ShortString("center"));
    return center != nullptr ? center->GetPosition() : group.GetPosition();
}

Building::Building(qe::CScene* scene) : qe::CGroupObject(scene) {}

// Members not listed take their defaults from the class. m_Visual is null until InitVisual runs,
// which is why the Show methods fall back to the group itself, and m_Alive is a new token, so
// callbacks guarded by the source's token do not follow the copy.
Building::Building(const Building& other)
    : qe::CGroupObject(other), m_ArtefactsList(other.m_ArtefactsList), m_NameId(other.m_NameId),
      m_ConfigId(other.m_ConfigId), m_Description(other.m_Description), m_Icon(other.m_Icon),
      m_QuestDescription(other.m_QuestDescription)
{
}

Building::~Building() = default;

void Building::LoadConfig(const ob::ShortString& name, CBuildingState* state,
                          const ob::core::CSettingsGroup& config)
{
    BindState(name, state);
    LoadCommonConfig(config);
}

void Building::BindState(const ob::ShortString& /*name*/, CBuildingState* state)
{
    m_State = state;
    CMap* current = CMap::Current();
    // False implies that a current map exists; the occupier lookup at the end of this method
    // relies on that.
    m_OnFriendsMap = current == nullptr || current->GetMapScene() != m_Scene;
    if (m_Scene == nullptr)
        return;

    // The "progress" child only marks the place: the bar is a clone of the scene's "progress_bar",
    // inserted at the "house_progressbar_layer" object.
    if (qe::CSceneObject* progress = FindChild(ob::ShortString("progress")))
    {
        m_ProgressBar = m_Scene->CloneObject(ob::ShortString("progress_bar"));
        if (m_ProgressBar != nullptr)
        {
            const ob::misc::FloatVector at = progress->GetPosition();
            m_ProgressBar->SetPosition(at.x, at.y);
            // The whole kFlagsHidden mask is cleared because ShowSceneObject later clears
            // kFlagHidden alone. The bar is then hidden with that one flag until a step runs.
            m_ProgressBar->m_Flags &= static_cast<uint16_t>(~qe::kFlagsHidden);
            m_Scene->InsertObject(m_ProgressBar,
                                  m_Scene->FindObject(ob::ShortString("house_progressbar_layer")), false);
            HideSceneObject(m_ProgressBar);
        }
        else
            ob::diag::CLog::Instance().Write(
                "Building", 1, "building '%s': the scene has no \"progress_bar\"", GetName().c_str());
    }

    // The child clip stays hidden and serves as template and position. The clone in "arrow_layer"
    // is the one ShowArrow fades in; assigning the flags outright drops whatever else the clip had
    // set.
    qe::CClipObject* arrow = GetClip(ob::ShortString("arrow"));
    arrow->m_Flags = qe::kFlagNoInput | qe::kFlagHidden;
    m_Arrow = arrow->Clone();
    m_Arrow->m_Flags = qe::kFlagNoInput | qe::kFlagHidden;
    const ob::misc::FloatVector arrowAt = arrow->GetPosition();
    m_Arrow->SetPosition(arrowAt.x, arrowAt.y);
    m_Scene->InsertObject(m_Arrow, m_Scene->FindObject(ob::ShortString("arrow_layer")), false);

    // The first cluster that contains the centre wins, in the map's order. A building in none
    // keeps null, which counts as a closed cluster: it is not drawn and is not available.
    m_Cluster = nullptr;
    if (CMapBase* map = CMapBase::FindByScene(m_Scene))
    {
        const ob::misc::FloatVector center = GetObjectCenter(*this);
        for (CCluster* cluster : map->GetClusters())
            if (cluster->ContainsPoint(center))
            {
                m_Cluster = cluster;
                break;
            }
    }

    // The saved id names the prototype, and SetOccupier ignores a null one, so an id without a
    // match leaves the building without an occupier.
    if (!m_OnFriendsMap && m_State != nullptr && !m_State->m_OccupierId.Get().Empty())
        SetOccupier(current->FindOccupier(m_State->m_OccupierId.Get().c_str()), true);
}

void Building::LoadCommonConfig(const ob::core::CSettingsGroup& element)
{
    m_ConfigId = element.GetFixedString(ob::ShortString("id"));
    m_NameId = ReadNameId(element, GetName());
    const std::string& descr = element.GetAttributeValue(ob::ShortString("descr"));
    // A "$" goes before the text, the same form as the u"$3773" passed in ShowLockedInfo. An empty
    // "descr" stays empty instead of becoming a lone "$".
    m_Description = descr.empty() ? ob::WString() : u"$" + ob::Utf8ToWide(descr);
    m_ArtefactsList = element.GetFixedString(ob::ShortString("artefacts_list"));
    m_Icon = element.GetFixedString(ob::ShortString("icon"));
    m_QuestDescription = Localize(element.GetAttributeValue(ob::ShortString("quest_descr")));
    if (const ob::core::CSettingsGroup* requirements = element.FindGroup(ob::ShortString("Requirements")))
        if (CFundRates* target = GetRequirementsTarget())
            target->Load(*requirements);

    // Must come before ShowEnabled and ShowWorking, which look for their children under m_Visual.
    InitVisual();
    if (m_State != nullptr)
    {
        // The parameter means disabled, hence the negation. ShowWorking runs second and so decides
        // last: a building both enabled and active ends with "work" shown and "enabled" hidden
        // when it has both children.
        ShowEnabled(!m_State->m_Enabled.Get());
        ShowWorking(m_State->m_Active.Get());
    }
    LoadUnlockTrigger(element);

    if (m_Scene != nullptr)
    {
        // For a building named "mill" this looks up "mill_initial". Its flags are restored from
        // the state, where Update keeps storing them; -1 means none were saved, and the scene's
        // own flags stay.
        const std::string initialName = std::string(GetName().c_str()) + "_initial";
        m_InitialObject = m_Scene->FindObject(ob::ShortString(initialName.c_str()));
        if (m_InitialObject != nullptr && m_State != nullptr && m_State->m_InitialObjectFlags.Get() != -1)
            m_InitialObject->m_Flags = static_cast<uint16_t>(m_State->m_InitialObjectFlags.Get() & 0xffff);
    }
}

// Without a definition, a state or a created trigger, m_UnlockTrigger is not set, and
// IsTriggerComplete treats an empty one as complete.
void Building::LoadUnlockTrigger(const ob::core::CSettingsGroup& element)
{
    const ob::core::CSettingsGroup* definition = element.FindGroup(ob::ShortString("unlock_trigger"));
    if (definition == nullptr || m_State == nullptr)
        return;
    const auto triggers = Service<IMapTriggers>();
    std::shared_ptr<IMapTrigger> trigger = triggers->CreateTrigger(*definition, m_State->m_Trigger);
    if (!trigger)
        return;
    // The building keeps its own reference, since the local one is moved into the trigger service.
    // Conditions are checked once before registration, so those already met count at once.
    m_UnlockTrigger = trigger;
    trigger->CheckConditions();
    triggers->AddTrigger(std::move(trigger));
}

// "work" and "enabled" replace each other only when both exist. If the visual has just one of
// them, that child is never hidden here, so the building does not vanish when work starts or
// stops.
void Building::ShowWorking(bool working)
{
    qe::CGroupObject* visual = m_Visual != nullptr ? m_Visual : this;
    qe::CSceneObject* work = visual->FindChild(ob::ShortString("work"));
    qe::CSceneObject* enabled = visual->FindChild(ob::ShortString("enabled"));
    if (working)
    {
        ShowSceneObject(work);
        if (work != nullptr && enabled != nullptr)
            HideSceneObject(enabled);
    }
    else
    {
        if (work != nullptr && enabled != nullptr)
            HideSceneObject(work);
        ShowSceneObject(enabled);
    }
    if (m_State != nullptr)
        m_State->m_Active.Set(working);
}

// With own = 2, a working building gives 2; one not working gives 1 if enabled and 0 if disabled
// or without a state.
int Building::StateWhenWorking(bool working, int own) const
{
    const bool enabled = m_State != nullptr && m_State->m_Enabled.Get();
    return working ? own : (enabled ? 1 : 0);
}

// While enabled, own = 0 is raised to 1 and own = 3 stays 3. Disabled gives 0 whatever own is.
int Building::StateWhenEnabled(int own) const
{
    const bool enabled = m_State != nullptr && m_State->m_Enabled.Get();
    return enabled ? std::max(own, 1) : 0;
}

// Running is tested first, so it wins if both flags are set. The bar takes seconds: a total of
// 7500 ms is passed as 7.5. A clone that is no CProgressBar is still shown and hidden, but gets no
// time.
void Building::RefreshProgressBar(bool running, bool ended, int totalMs)
{
    if (m_ProgressBar == nullptr)
        return;
    if (running)
    {
        ShowSceneObject(m_ProgressBar);
        if (auto* bar = dynamic_cast<CProgressBar*>(m_ProgressBar))
            bar->SetTotalTime(static_cast<float>(totalMs) / 1000.0f);
    }
    else if (ended)
        HideSceneObject(m_ProgressBar);
}

// 2500 ms of 10000 gives 0.25. A total of 0 gives an empty bar instead of a division by zero, and
// the ratio is not clamped here. The cast of a null bar yields null, so no separate check is
// needed.
void Building::SetProgressFill(int64_t elapsedMs, int totalMs)
{
    if (auto* bar = dynamic_cast<CProgressBar*>(m_ProgressBar))
        bar->SetValue(totalMs == 0 ? 0.0f : static_cast<float>(elapsedMs) / static_cast<float>(totalMs));
}

// Looks in the current map, not the map of the building's own scene. The result points into that
// map's lists, so it must not be kept beyond them.
const std::vector<ob::ShortString>* Building::FindArtefactsList() const
{
    const CMap* map = CMap::Current();
    if (m_ArtefactsList.Empty() || map == nullptr)
        return nullptr;
    const auto& lists = map->GetArtefactsLists().m_Lists;
    const auto list = lists.find(m_ArtefactsList.c_str());
    return list != lists.end() ? &list->second : nullptr;
}

bool Building::ArtefactsListHolds(const std::string& name) const
{
    const std::vector<ob::ShortString>* list = FindArtefactsList();
    return list != nullptr &&
           std::any_of(list->begin(), list->end(),
                       [&](const ob::ShortString& artefact) { return name == artefact.c_str(); });
}

// The parameter is the inverse of the saved flag: ShowEnabled(true) stores m_Enabled as false. As
// in ShowWorking, a child is hidden only when its counterpart exists to take its place.
void Building::ShowEnabled(bool disabled)
{
    qe::CGroupObject* visual = m_Visual != nullptr ? m_Visual : this;
    qe::CSceneObject* enabled = visual->FindChild(ob::ShortString("enabled"));
    qe::CSceneObject* shownDisabled = visual->FindChild(ob::ShortString("disabled"));
    if (!disabled)
    {
        ShowSceneObject(enabled);
        if (enabled != nullptr && shownDisabled != nullptr)
            HideSceneObject(shownDisabled);
    }
    else
    {
        if (enabled != nullptr && shownDisabled != nullptr)
            HideSceneObject(enabled);
        ShowSceneObject(shownDisabled);
    }
    if (m_State != nullptr)
        m_State->m_Enabled.Set(!disabled);
}

void Building::Update()
{
    qe::CGroupObject::Update();
    // Advances the arrow's fades and delay; their callbacks come from this runner.
    m_Runner.Update();
    // Copied on every update, so changes made to the object elsewhere reach the saved state
    // without a call to the building.
    if (m_InitialObject != nullptr && m_State != nullptr)
        m_State->m_InitialObjectFlags.Set(m_InitialObject->m_Flags);

    if (m_ProgressBar == nullptr)
        return;
    const bool decor = Service<IMapScreen>()->IsDecorMode();
    // The flag records that decor mode did the hiding. A bar that was already hidden does not set
    // it, so leaving decor mode brings back only a bar that was visible before.
    if (decor && !m_ProgressHiddenByDecor && !m_ProgressBar->IsHidden())
    {
        HideSceneObject(m_ProgressBar);
        m_ProgressHiddenByDecor = true;
    }
    else if (!decor && m_ProgressHiddenByDecor)
    {
        ShowSceneObject(m_ProgressBar);
        m_ProgressHiddenByDecor = false;
    }
}

// Only drawing is skipped for a closed cluster; Update goes on running.
void Building::DrawImpl(ob::graphics::CRenderer& renderer)
{
    if (IsClusterOpen())
        qe::CGroupObject::DrawImpl(renderer);
}

bool Building::IsClusterOpen() const
{
    return m_Cluster != nullptr && m_Cluster->IsOpen();
}

bool Building::OnClick(const ob::misc::IntVector&)
{
    // A tap dismisses the arrow early. HideArrow then puts its fade-out in m_ArrowAction, so a
    // late callback of the aborted action no longer matches and does nothing.
    if (m_ArrowAction)
    {
        m_ArrowAction->m_Aborted = true;
        HideArrow();
    }
    // Only a disabled building in an open cluster brings up the blocker window.
    if (IsClusterOpen() && m_State != nullptr && !m_State->m_Enabled.Get())
        Service<IMapScreen>()->ShowAfterBlockerWindow(this);
    return false;
}

ob::WString Building::GetTitle() const
{
    return m_NameId == 0 ? ob::WString() : MapString(m_NameId);
}

bool Building::IsTriggerComplete() const
{
    return !m_UnlockTrigger || m_UnlockTrigger->IsComplete();
}

// The enabled flag alone is not enough: the cluster must be open and the unlock trigger, if there
// is one, complete.
bool Building::IsAvailable() const
{
    return m_State != nullptr && m_State->m_Enabled.Get() && IsClusterOpen() && IsTriggerComplete();
}

// Calling it again while the arrow is up aborts the pending action and restarts the whole chain
// from the fade-in.
void Building::ShowArrow()
{
    if (m_Arrow == nullptr)
        return;
    if (m_Arrow->IsHidden())
        ShowSceneObject(m_Arrow);
    if (m_ArrowAction)
        m_ArrowAction->m_Aborted = true;
    // m_ArrowAction identifies the current link of the chain. Each callback compares its action
    // with it, so whoever replaces the pointer also cuts off the earlier chain.
    m_ArrowAction = &m_Runner.Enqueue(new qe::actions::CAlphaAction(m_Arrow, 0.0f, 1.0f, kArrowFadeMs),
                                      &Building::OnArrowShown, this, true);
}

// Fade-in done: queues the delay that keeps the arrow standing. A mismatch means a newer ShowArrow
// or HideArrow has taken over.
void Building::OnArrowShown(void* self, qe::actions::CAction& action)
{
    auto* building = static_cast<Building*>(self);
    if (building->m_ArrowAction.get() != &action)
        return;
    building->m_ArrowAction = &building->m_Runner.Enqueue(new qe::actions::CDelayAction(kArrowShownMs),
                                                          &Building::OnArrowDelayed, self, true);
}

void Building::OnArrowDelayed(void* self, qe::actions::CAction& action)
{
    auto* building = static_cast<Building*>(self);
    if (building->m_ArrowAction.get() == &action)
        building->HideArrow();
}

// Replacing m_ArrowAction also disowns a delay still waiting: its OnArrowDelayed finds another
// action there and does not start a second fade-out.
void Building::HideArrow()
{
    if (m_Arrow == nullptr)
        return;
    m_ArrowAction = &m_Runner.Enqueue(new qe::actions::CAlphaAction(m_Arrow, 1.0f, 0.0f, kArrowFadeMs),
                                      &Building::OnArrowHidden, this, true);
}

void Building::OnArrowHidden(void* self, qe::actions::CAction& action)
{
    auto* building = static_cast<Building*>(self);
    if (building->m_ArrowAction.get() != &action)
        return;
    // The flag is set only once the fade has ended; setting it earlier would cut the fade short.
    // The reset makes IsArrowActionRunning answer false.
    HideSceneObject(building->m_Arrow);
    building->m_ArrowAction.reset();
}

// Dependencies come from the map's script: the block named after this building, and the blocks
// feeding it. The first input still pending is returned, so with several blockers the block's
// input order decides. Null means nothing blocks, or there is no map or block to ask.
Building* Building::FindBlockingBuilding() const
{
    CMap* map = CMap::Current();
    if (map == nullptr)
        return nullptr;
    qe::scripts::CBlockBase* block = map->FindScriptBlock(GetName());
    if (block == nullptr)
        return nullptr;
    for (qe::scripts::CBlockBase* input : block->GetInputsInScene())
    {
        const ob::ShortString name = input->Record().Id();
        if (Building* blocker = map->FindBlocker(name))
        {
            const auto* state = dynamic_cast<const CBlockerState*>(blocker->GetState());
            // A blocker without a blocker state counts as still blocking.
            if (state == nullptr || !state->m_Unblocked.Get())
                return blocker;
        }
        else if (Building* goal = map->FindGoalHouse(name))
        {
            // A goal house blocks only while it has a minigame that is not done; one without a
            // minigame is passed over.
            if (goal->GetMinigame() != nullptr && !goal->GetMinigame()->IsDone())
                return goal;
        }
    }
    return nullptr;
}

// Follows only the first dependent block, even when several depend on this building.
Building* Building::FindNextBuilding() const
{
    CMap* map = CMap::Current();
    qe::scripts::CBlockBase* block = map != nullptr ? map->FindScriptBlock(GetName()) : nullptr;
    if (block == nullptr || block->m_Dependents.empty())
        return nullptr;
    return map->FindBuilding(block->m_Dependents.front()->Record().Id());
}

ob::WString Building::GetDescriptionText() const
{
    return BlockingDescription(2716);
}

// Empty when nothing blocks. Otherwise the blocker's title fills the string's placeholder; that
// title is itself empty for a blocker whose name id is 0.
ob::WString Building::BlockingDescription(int32_t stringId) const
{
    const Building* blocking = FindBlockingBuilding();
    if (blocking == nullptr)
        return {};
    const ob::WString format = MapString(stringId);
    return ob::FormatPlaceholders(1024, format.c_str(), blocking->GetTitle());
}

void Building::Boost()
{
    // Read once and captured below, so the player pays the price that was confirmed even if the
    // cost changes while the window is open.
    const int price = GetBoostCost();
    const auto screen = Service<IMapScreen>();
    if (Service<IMapFunds>()->GetGems() < price)
    {
        screen->ShowCrystalsBank();
        return;
    }
    if (!Service<IMapLocalSettings>()->IsProofPurchase())
    {
        ApplyBoost(price);
        return;
    }
    std::weak_ptr<char> alive = m_Alive;
    screen->ShowPurchaseConfirm(price,
                                [this, alive, price](int result)
                                {
                                    // The token is tested before this is touched, because the
                                    // building may be gone when the window answers. Only result 2
                                    // pays; any other answer leaves everything as it was.
                                    if (!alive.expired() && result == 2)
                                        ApplyBoost(price);
                                });
}

void Building::ApplyBoost(int price)
{
    // All or nothing: crystals that fell while the confirmation was open buy nothing.
    const IMapFunds::GemPayment paid = Service<IMapFunds>()->PayGems(price);
    if (!paid.m_Paid)
    {
        Service<IMapScreen>()->ShowCrystalsBank();
        return;
    }
    // The step is finished before the save call, so the state already holds the new start time
    // when that call is made.
    FinishBoost();
    Service<IMapSaveManager>()->StoreSessionSaveId();
    Service<IMapStatistics>()->SendBoostGemsSpent(Service<IMapQuests>()->GetCurrentStoryQuestId(),
                                                  GetName().c_str(), GetProductName(), paid.m_Gems,
                                                  paid.m_RealGems);
}

// Moves the start back by a full build time: at 100000 ms with a step of 30000 ms the start
// becomes 70000, so the elapsed time equals the whole step.
void Building::FinishBoost()
{
    if (m_State != nullptr)
        m_State->m_StartProgress.Set(WallClockMs() - GetBuildTime());
}

// Looked up by the building's own scene, so a building on a friend's map gets that map's root and
// not the current map's.
const ob::core::CSettingsGroup* Building::GetConfigRoot() const
{
    const CMapBase* map = CMapBase::FindByScene(m_Scene);
    return map != nullptr ? map->GetConfigRoot() : nullptr;
}

// Does not check that the player can afford it; AreRequirementsCovered answers that. Without a
// funds holder the resources are skipped, but the artefacts are still removed.
void Building::PayRequirements(const CFundRates& requirements)
{
    const auto funds = Service<IMapFunds>();
    if (CFundsHolder* holder = CFundsHolder::Instance())
        SubtractResources(holder->GetResources(), requirements.GetBaseResources());
    funds->EmitFundsChanged();
    for (const CGameArtefact& artefact : requirements.GetBaseArtefacts())
        funds->RemoveArtefact(artefact.GetName().c_str(), artefact.GetCount());
    funds->EmitFundsChanged();
}

bool Building::AreRequirementsCovered(const CFundRates& requirements)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    // With no funds to compare against, only an empty requirement counts as covered.
    if (holder == nullptr)
        return requirements.GetBaseResources().empty() && requirements.GetBaseArtefacts().empty();
    return requirements.IsCoveredBy(holder->GetResources(), holder->GetArtefacts());
}

void Building::ShowLockedInfo()
{
    const auto screen = Service<IMapScreen>();
    // The callback captures nothing, so unlike the one in Boost it needs no alive token.
    screen->ShowInfoWindow(m_NameId, m_Icon.c_str(), m_Description, u"$3773",
                           [](int) { Service<IMapScreen>()->RefreshQuestLines(); });
}

void Building::SetOccupier(COccupier* prototype, bool restore)
{
    if (prototype == nullptr || m_Scene == nullptr)
        return;
    m_Occupier = static_cast<COccupier*>(prototype->Clone());
    m_Scene->InsertObject(m_Occupier, prototype, false);
    // The prototype's name is the id that BindState later passes to FindOccupier to bring the
    // occupier back.
    if (m_State != nullptr)
        m_State->m_OccupierId.Set(prototype->GetName());
    const ob::misc::FloatVector center = GetObjectCenter(*this);
    m_Occupier->SetPosition(center.x, center.y);
    // The clone may carry the prototype's hidden flags, so they are cleared before it appears.
    m_Occupier->m_Flags &= static_cast<uint16_t>(~qe::kFlagsHidden);
    m_Occupier->Appear(restore);
}

void Building::ReleaseOccupier()
{
    if (m_Occupier == nullptr)
        return;
    const auto funds = Service<IMapFunds>();
    // Reported first, while the occupier and its name still exist.
    Service<IMapTriggers>()->OnUnlockHouse(GetName().c_str(), m_Occupier->GetName().c_str());
    if (const COccupierLevel* level = m_Occupier->GetCurrentLevel())
        for (const CGameArtefact& artefact : level->m_Requirements.GetBaseArtefacts())
            funds->RemoveArtefact(artefact.GetName().c_str(), artefact.GetCount());
    funds->EmitFundsChanged();
    HideSceneObject(m_Occupier);
    m_Occupier->Leave();
    // A clone still waiting for its insertion comes back to the caller.
    const auto& objects = m_Scene->Objects();
    // Has to be read before RemoveObject, after which an inserted clone could be missing from the
    // list too and would be deleted here by mistake.
    const bool inserted = std::find(objects.begin(), objects.end(), m_Occupier) != objects.end();
    m_Scene->RemoveObject(m_Occupier);
    if (!inserted)
        delete m_Occupier;
    m_Occupier = nullptr;
    // The empty id keeps BindState from putting the occupier back on the next load.
    if (m_State != nullptr)
        m_State->m_OccupierId.Set(ob::ShortString());
}

} // namespace game
